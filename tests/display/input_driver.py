#!/usr/bin/env python3
"""Real keys and mouse for the Win32 input slots: xdotool types and clicks into the probe's
window on the test display; the probe prints what its input slots read."""
import os
import queue
import subprocess
import sys
import threading
import time

probe = sys.argv[1]
build = os.environ["VARN_BUILD"]
wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
with open(os.path.join(build, "testenv", "display")) as f:
    xenv = dict(os.environ, DISPLAY=f.read().strip())

failures = []


def check(cond, what):
    print(("ok:   " if cond else "FAIL: ") + what)
    if not cond:
        failures.append(what)


def xdo(*args):
    return subprocess.run(["xdotool"] + list(args), env=xenv, capture_output=True, text=True, timeout=30).stdout


class Probe:
    def __init__(self, *args):
        self.p = subprocess.Popen([wine_run, probe] + list(args), stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._pump, daemon=True).start()
        check(self.next(60) == "ready", "probe ready " + " ".join(args))
        self.win = None
        for _ in range(100):
            ids = xdo("search", "--name", "^varn input probe$").split()
            if ids:
                self.win = ids[0]
                break
            time.sleep(0.1)
        check(self.win is not None, "probe window found")
        xdo("windowactivate", "--sync", self.win)
        xdo("windowfocus", "--sync", self.win)
        time.sleep(0.3)

    def _pump(self):
        for line in self.p.stdout:
            self.lines.put(line.strip())
        self.lines.put(None)

    def next(self, timeout=10):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def keys_until(self, want, timeout=10):
        """Lines up to the first key line equal to want (mouse lines skipped)."""
        seen = []
        end = time.time() + timeout
        while time.time() < end:
            line = self.next(max(0.1, end - time.time()))
            if line is None:
                break
            seen.append(line)
            if line == want:
                return seen
        return seen

    def mouse_until(self, pred, timeout=10):
        end = time.time() + timeout
        seen = []
        while time.time() < end:
            line = self.next(max(0.1, end - time.time()))
            if line is None:
                break
            seen.append(line)
            if line.startswith("mouse") and pred([int(v, 16) if i == 2 else int(v)
                                                  for i, v in enumerate(line.split()[1:])]):
                return True, seen
        return False, seen

    def close(self):
        xdo("key", "--window", self.win, "Escape") if self.win else None
        xdo("key", "Escape")
        try:
            self.p.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.p.kill()
        return self.p.returncode


def type_char(p, ch, code):
    """xdotool maps a character missing from the keyboard map onto a spare key; Wine may
    read the new map only after a press or two, so the character is typed up to six times."""
    seen = []
    for _ in range(6):
        xdo("type", "--delay", "100", ch)
        seen += p.keys_until("key " + code, timeout=3)
        if seen and seen[-1] == "key " + code:
            return seen
    return seen


p = Probe()
for keys, code in [("alt+x", "002D0000"), ("ctrl+v", "002F0016"), ("Up", "00480000"),
                   ("Down", "00500000"), ("Left", "004B0000"), ("Right", "004D0000"),
                   ("F1", "003B0000"), ("a", "00000061")]:
    xdo("key", keys)
    seen = p.keys_until("key " + code)
    check(seen and seen[-1] == "key " + code, "%s gives %s (read %s)" % (keys, code, seen[-3:]))
seen = type_char(p, "é", "000000E9")
check(seen and seen[-1] == "key 000000E9", "é without conversion gives E9 (read %s)" % seen[-3:])

# The pointer: client coordinates of the window at (260, 180).
xdo("mousemove", "300", "220")
ok, seen = p.mouse_until(lambda r: r[0] == 40 and r[1] == 40)
check(ok, "move to client 40,40 (read %s)" % seen[-3:])
xdo("click", "1")
ok, seen = p.mouse_until(lambda r: r[2] == 0x0004)
check(ok and "mouse 40 40 0004" in seen, "left press at 40,40 not moved (read %s)" % seen[-3:])
ok, seen = p.mouse_until(lambda r: r[2] == 0x0000)
check(ok, "release (read %s)" % seen[-3:])
xdo("click", "4")
ok, seen = p.mouse_until(lambda r: r[2] & 0x0080)
check(ok and seen[-1].split()[1:3] == ["40", "40"] and int(seen[-1].split()[3], 16) & 0xE00 == 0x200,
      "wheel up one step at client 40,40 (read %s)" % seen[-3:])
xdo("click", "5")
ok, seen = p.mouse_until(lambda r: r[2] & 0x0100)
check(ok and seen[-1].split()[1:3] == ["40", "40"], "wheel down at client 40,40 (read %s)" % seen[-3:])
check(p.close() == 0, "probe ends on Escape")

p = Probe("cvt")
seen = type_char(p, "é", "00000082")
check(seen and seen[-1] == "key 00000082", "é with the conversion gives 82 (read %s)" % seen[-3:])
seen = type_char(p, "ñ", "000000A4")
check(seen and seen[-1] == "key 000000A4", "ñ with the conversion gives A4 (read %s)" % seen[-3:])
check(p.close() == 0, "probe ends on Escape")

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all real input checked")
