#!/usr/bin/env python3
"""Raises a fatal error in a child process and checks the real message box:
found by its caption on the test display, its text read from the Windows side,
closed with the Enter key; then the child's exit status and standard output."""
import os
import subprocess
import sys
import time

prog = sys.argv[1]
build = os.environ["VARN_BUILD"]
wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
with open(os.path.join(build, "testenv", "display")) as f:
    display = f.read().strip()
xenv = dict(os.environ, DISPLAY=display)

# (mode, arguments, text); with a hook that returns, the hook's line comes
# first and the box and the exit still follow.
CASES = [
    ("raise", (0, 1001, 0), "VESK: Error Number 1001."),
    ("raise", (1, 61, 3), "PELL: Error Number 61 in menu_Printf() 3."),
    ("raise-hooked", (7, 12, 0), "QZ: Error 12 in module 7."),
]

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def find_boxes():
    r = subprocess.run(["xdotool", "search", "--name", "^Program Error$"],
                       env=xenv, capture_output=True, text=True)
    return r.stdout.split()


for mode, args, text in CASES:
    check(not find_boxes(), "no box left over before %s" % (args,))
    child = subprocess.Popen([wine_run, prog, mode] + [str(a) for a in args],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True)
    boxes = []
    deadline = time.time() + 60
    while time.time() < deadline and not boxes and child.poll() is None:
        boxes = find_boxes()
        if not boxes:
            time.sleep(0.2)
    if not boxes:
        child.kill()
        check(False, "box shown for %s (child status %s)" % (args, child.poll()))
        continue
    # The box holds the process until it is closed.
    time.sleep(0.5)
    check(child.poll() is None, "child waits on the box for %s" % (args,))

    r = subprocess.run([wine_run, prog, "read"], capture_output=True, text=True,
                       timeout=60)
    seen = dict(line.split("=", 1) for line in r.stdout.splitlines() if "=" in line)
    print("box:", seen)
    check(seen.get("text") == text, "box text %r == %r" % (seen.get("text"), text))
    check(seen.get("buttons") == "OK", "one OK button, got %r" % seen.get("buttons"))
    check(seen.get("owner") == "0", "box has no owner window")

    win = boxes[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", win], env=xenv,
                   capture_output=True, timeout=30)
    subprocess.run(["xdotool", "key", "Return"], env=xenv, capture_output=True,
                   timeout=30)
    try:
        out, _ = child.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        child.kill()
        out, _ = child.communicate()
        check(False, "child ends after the box is closed for %s" % (args,))
    lines = [l.rstrip("\r") for l in out.splitlines() if l.strip()]
    print("exit:", child.returncode, "stdout:", lines)
    check(child.returncode == 1, "exit status 1 for %s, got %s" % (args, child.returncode))
    want = ["hook: " + text, text] if mode == "raise-hooked" else [text]
    check(lines == want, "stdout %r == %r" % (lines, want))
    check(not find_boxes(), "box closed for %s" % (args,))

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all fatal boxes checked")
