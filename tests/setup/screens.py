#!/usr/bin/env python3
"""Drives tests/setup/screens.exe on the build's Xvfb display with real input
(xdotool), captures the window (xwd, ImageMagick) and compares each capture
exactly with its golden in tests/setup/golden/. A mismatch keeps the actual
image and a difference image in BUILD/screens-out. VARN_UPDATE_GOLDEN=1
writes missing goldens instead (each is then reviewed by eye once)."""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import winprefix  # noqa: E402

prog = sys.argv[1]
build = os.environ["VARN_BUILD"]
source = os.environ["VARN_SOURCE"]
wine_run = os.path.join(source, "scripts", "wine-run")
golden_dir = os.path.join(source, "tests", "setup", "golden")
out_dir = os.path.join(build, "screens-out")
with open(os.path.join(build, "testenv", "display")) as f:
    DISPLAY = f.read().strip()
CONVERT = "/usr/bin/convert"
COMPARE = "/usr/bin/compare"
CAPTION = "Halcyra VARN Online Installer"
UPDATE = os.environ.get("VARN_UPDATE_GOLDEN") == "1"
PROGDIR = "Z:" + build.replace("/", "\\")

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)
    return cond


def xenv(display=None):
    e = dict(os.environ, DISPLAY=display or DISPLAY, PROG=PROGDIR, FONTPATH=PROGDIR)
    return e


class Scene:
    """One run of the program: its output lines and the client rectangle."""

    def __init__(self, name, env=None, display=None):
        self.name = name
        self.display = display or DISPLAY
        e = xenv(self.display)
        e.update(env or {})
        # A prefix of its own (another X server) runs wine directly.
        cmd = ["wine", prog, name] if "WINEPREFIX" in (env or {}) else [wine_run, prog, name]
        self.child = subprocess.Popen(cmd, env=e, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = []
        self.client = None

    def until(self, prefix):
        """Output lines up to and including the first one starting with prefix."""
        while True:
            line = self.child.stdout.readline()
            if not line:
                return None
            line = line.rstrip("\n")
            self.lines.append(line)
            if line.startswith("client "):
                v = line.split()
                self.client = tuple(map(int, v[1:5]))
            if line.startswith(prefix):
                return line

    def value(self, key):
        for line in self.lines:
            if line.startswith(key + " "):
                return line.split()[1:]
        return None

    def window(self):
        for _ in range(100):
            r = subprocess.run(["xdotool", "search", "--name", CAPTION], env=xenv(self.display),
                               capture_output=True, text=True)
            ids = r.stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        return None

    def keys(self, *keys):
        w = self.window()
        if w is None:
            return
        for k in keys:
            subprocess.run(["xdotool", "key", "--window", w, k], env=xenv(self.display),
                           stderr=subprocess.DEVNULL)

    def close(self):
        """WM_CLOSE to the window, as its close button sends it."""
        subprocess.run([wine_run, os.path.join(os.path.dirname(prog), "close_window.exe"), CAPTION],
                       env=xenv(self.display), stderr=subprocess.DEVNULL)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=xenv(self.display),
                       stderr=subprocess.DEVNULL)

    def go_on(self):
        self.child.stdin.write("\n")
        self.child.stdin.flush()

    def finish(self):
        """The rest of the output (through the same buffered reader as until) and the exit code;
        a program still running after 60 s is killed."""
        timer = threading.Timer(60, self.child.kill)
        timer.start()
        try:
            self.child.stdin.close()
        except OSError:
            pass
        rest = self.child.stdout.read()
        code = self.child.wait()
        timer.cancel()
        self.lines += rest.splitlines()
        return code


def capture(scene, tmp, window=False):
    """The client area once two captures in a row agree (the paint has landed). With window, the
    program's own X window is read: on a 16-bit Xvfb the root's image comes with a 24-bit header
    over 16-bit pixels, which shows white as cyan."""
    source = ["-id", scene.window()] if window else ["-root"]
    crop = []
    if not window:
        left, top, right, bottom = scene.client
        crop = ["-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top)]
    prev = None
    for _ in range(50):
        shot = os.path.join(tmp, "shot.xwd")
        with open(shot, "wb") as f:
            subprocess.run(["xwd"] + source + ["-silent"], env=xenv(scene.display), stdout=f, check=True)
        png = os.path.join(tmp, "shot.png")
        subprocess.run([CONVERT, "xwd:" + shot] + crop + ["+repage", "-depth", "8", "png:" + png], check=True)
        rgb = subprocess.run([CONVERT, png, "rgb:-"], capture_output=True, check=True).stdout
        if rgb == prev:
            break
        prev = rgb
        time.sleep(0.1)
    size = subprocess.run([CONVERT, png, "-format", "%w %h", "info:"], capture_output=True, text=True).stdout
    return png, rgb, tuple(map(int, size.split()))


def golden(name, shot):
    png, rgb, size = shot
    path = os.path.join(golden_dir, "screen_%s.png" % name)
    if not os.path.exists(path):
        if UPDATE:
            shutil.copy(png, path)
            print("     wrote", path)
            return True
        return check(False, name + ": golden exists")
    want = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    same = want == rgb
    if not same:
        os.makedirs(out_dir, exist_ok=True)
        actual = os.path.join(out_dir, "screen_%s.png" % name)
        shutil.copy(png, actual)
        subprocess.run([COMPARE, path, actual, os.path.join(out_dir, "screen_%s_diff.png" % name)],
                       stderr=subprocess.DEVNULL)
    return check(same, name + ": capture equals its golden")


def same_at_16bit(shot, name):
    """Whether a 16-bit capture shows the golden's colours at 5-6-5 bits: each channel of the
    capture, widened from its 5 or 6 bits, keeps the golden's top bits."""
    _, rgb, _ = shot
    want = subprocess.run([CONVERT, os.path.join(golden_dir, "screen_%s.png" % name), "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout
    if len(want) != len(rgb):
        return False
    shifts = (3, 2, 3)
    bad = sum(1 for i in range(len(rgb)) if rgb[i] >> shifts[i % 3] != want[i] >> shifts[i % 3])
    if bad:
        print("      %d channel values differ" % bad)
    return bad == 0


def px(shot, x, y):
    _, rgb, (w, _) = shot
    i = (y * w + x) * 3
    return tuple(rgb[i:i + 3])


def bbox(shot, colour):
    """Bounding box (x0, y0, x1, y1, half-open) of the pixels of one colour."""
    _, rgb, (w, h) = shot
    xs, ys = [], []
    for y in range(h):
        row = rgb[y * w * 3:(y + 1) * w * 3]
        if bytes(colour) not in row:
            continue
        for x in range(w):
            if tuple(row[x * 3:x * 3 + 3]) == colour:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


RED = (0x80, 0, 0)      # the current line (attribute 79)
CELL_W, CELL_H = 6, 14  # menu font cell after the width override


def ints(v):
    return list(map(int, v)) if v else None


def menu_checks(s, shot, with_logo):
    cells = ints(s.value("cells"))
    check(cells == [86, 22], "%s: BuildMenu(10, 80, 80) gives 86 x 22 cells (%s)" % (s.name, cells))
    menu = ints(s.value("menu"))
    dw, dh = map(int, s.value("client")[5:7])
    logo = s.value("logowin")
    top = 0
    if with_logo:
        lx, ly, lw, lh = ints(logo)
        top = ly + lh
    else:
        check(logo == ["none"] and s.value("logo") == ["0"], s.name + ": LoadLogo false, no logo window")
    w, h = 86 * CELL_W, 22 * CELL_H
    want = [(dw - w) // 2, top + (dh - top - h) // 2, w, h]
    check(menu == want, "%s: menu box %s where the formula puts it %s" % (s.name, menu, want))
    # The current line in the capture: column 3 of the form, row 3, 80 cells wide.
    bar = bbox(shot, RED)
    wantbar = (want[0] + 3 * CELL_W, want[1] + 3 * CELL_H, want[0] + 83 * CELL_W, want[1] + 4 * CELL_H)
    check(bar == wantbar, "%s: current line found at %s, formula %s" % (s.name, bar, wantbar))


def line_y(s, row):
    menu = ints(s.value("menu"))
    return s.client[1] + menu[1] + row * CELL_H + CELL_H // 2


def line_x(s):
    menu = ints(s.value("menu"))
    return s.client[0] + menu[0] + 10 * CELL_W


def run_menu(tmp, name, with_logo):
    s = Scene(name)
    if not check(s.until("READY") is not None, name + ": window opened"):
        s.finish()
        return
    shot = capture(s, tmp)
    golden(name, shot)
    menu_checks(s, shot, with_logo)
    s.keys("Escape")
    s.until("answer")
    s.finish()
    check(s.value("answer") == ["-1"], name + ": Escape gives -1")


def run_choose(tmp, name, keys, want, click_row=None, capture_name=None, close=False):
    s = Scene(name)
    if not check(s.until("READY " + name) is not None, name + ": window opened"):
        s.finish()
        return None
    if capture_name:
        shot = capture(s, tmp)
        golden(capture_name, shot)
    if click_row is not None:
        capture(s, tmp)
        s.click(line_x(s), line_y(s, click_row))
    s.keys(*keys)
    if close:
        s.close()
    s.until("answer")
    s.finish()
    got = s.value("answer")
    check(got is not None and got[0] == str(want), "%s: %s gives %s (got %s)" % (name, "WM_CLOSE" if close else keys or "click", want, got))
    return s


def run_prompt(tmp, name, capture_name, centre=None):
    s = Scene(name)
    if not check(s.until("READY") is not None, name + ": box built"):
        s.finish()
        return None
    shot = capture(s, tmp)
    if capture_name:
        golden(capture_name, shot)
    b = ints(s.value("box"))
    if b and centre:
        dw, dh = map(int, s.value("client")[5:7])
        cx = dw // 2 if centre[0] <= -10000 else centre[0]
        cy = dh // 2 if centre[1] <= -10000 else centre[1]
        check((b[0] + b[2] // 2, b[1] + b[3] // 2) == (cx, cy),
              "%s: box %s has its centre at %s" % (name, b, (cx, cy)))
    s.keys("Return")
    s.until("closed")
    s.finish()
    check("closed" in s.lines, name + ": Return closes the box")
    return s, shot


SKIN_FILE, BACKGROUND, FACES = "screens_skin.pcx", "screens_bkg.pcx", "screens_faces.pcx"


def write_pcx(name, w, h, pixel):
    img = bytearray(w * h * 3)
    for y in range(h):
        for x in range(w):
            c = pixel(x, y)
            img[(y * w + x) * 3:(y * w + x) * 3 + 3] = bytes(((c >> 16) & 255, (c >> 8) & 255, c & 255))
    subprocess.run([CONVERT, "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:-", "pcx:" + os.path.join(build, name)],
                   input=bytes(img), check=True)


def write_skin_pictures():
    """The skinned look's test pictures, where the scene registers them: the skin, 40 x 163 (top band
    61 rows, sides 3 and 5 columns over 24 rows, prompt band 68, bottom 10), a 400 x 120 background
    and a sheet of eight 84 x 24 button faces side by side."""
    def skin(x, y):
        if y < 61:
            c = 0xC0D0F0 if y == 1 else 0x2850A0 - (y // 4) * 0x010202
        elif y < 85:
            return 0x2850A0 if x < 3 or x >= 35 else 0xFF00FF
        elif y < 153:
            c = 0x304878
        else:
            c = 0x182848
        return 0x102040 if x in (0, 39) or y == 162 else c

    faces = [0x60A060, 0x80C080, 0x90D090, 0x407040, 0x909090, 0x50B0B0, 0x70C0C0, 0xB0B050]

    write_pcx(SKIN_FILE, 40, 163, skin)
    write_pcx(BACKGROUND, 400, 120, lambda x, y: 0x384858 if (x + y) % 16 < 8 else 0x283848)
    write_pcx(FACES, 8 * 84, 24, lambda x, y: 0x203020 if x % 84 in (0, 83) or y in (0, 23) else faces[x // 84])


def depth16(tmp, xv, d16, colour):
    """The 16-bit checks on the Xvfb xv (display d16) with a Wine prefix of their own."""
    p16 = {"WINEPREFIX": os.path.join(tmp, "d16"), "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
    try:
        Scene("spacing", env=p16, display=d16).finish()  # the prefix is made by its first program
        check(colour("need16", env=p16, display=d16) == "1", "depth 16: Need16BitColour true")
        check(colour("need32", env=p16, display=d16) == "0",
              "depth 16: Need32BitColour false with its prompt")
        # The menu in 16-bit colour: the colours of the 24-bit golden at 5-6-5 bits.
        s = Scene("menu", env=p16, display=d16)
        if s.until("READY menu"):
            shot = capture(s, tmp, window=True)
            check(same_at_16bit(shot, "menu"), "depth 16: the menu shows the golden's colours (white %s)" %
                  (px(shot, 2, 100),))
            s.keys("Escape")
        s.finish()
    finally:
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, **p16))
        xv.terminate()
        xv.wait()


def main():
    subprocess.run(["xdotool", "mousemove", "1000", "740"], env=xenv(), stderr=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as tmp:
        # Pure parts: the language pick, the spacing clamp, the file test.
        s = Scene("langtext")
        s.finish()
        want = ["lang 1 [Si]", "lang 2 [Yes]", "lang 0 [Yes]", "lang 0 [A]", "lang 1 [B]",
                "lang 0 [" + "x" * 255 + "]", "lang 0 []", "lang 1 []", "lang 1 []"]
        check(s.lines == want, "LangText rows: %s" % [l[:20] for l in s.lines])
        s = Scene("spacing")
        s.finish()
        check(s.lines == ["spacing 0 1", "spacing 1 1", "spacing 2 2", "spacing 10 10", "spacing 15 10",
                          "spacing -3 1"], "SetLineSpacing clamps to 1..10: %s" % s.lines)
        s = Scene("fileexists")
        s.finish()
        check(s.lines == ["exists 1 0 0"], "scr_FileExists: %s" % s.lines)

        # Start-up.
        s = Scene("fonts")
        s.finish()
        fonts = [l for l in s.lines if l.startswith("font")]
        check([l.split()[1] for l in fonts] == ["6", "6", "12"], "fonts open with cell widths 6, 6, 12: %s" % fonts)
        check(s.value("largewin") == ["1"] and s.value("iconmaker") == ["1"],
              "a window of the large font has it; icon windows use the graphic icon maker")
        fontdir = os.path.join(tmp, "fonts")
        os.makedirs(fontdir)
        shutil.copy(os.path.join(build, "f850_14.fnt"), fontdir)
        s = Scene("fonts", env={"FONTPATH": "Z:" + fontdir.replace("/", "\\")})
        s.finish()
        fonts = [l for l in s.lines if l.startswith("font")]
        # The font layer would answer with its nearest font: the large font stays null instead,
        # and a window of it has the display's font.
        check(fonts == ["font 6 14 %d" % 0x40352, "font 6 14 %d" % 0x50352, "font null"],
              "without f1376_24.fnt the large font is null: %s" % fonts)
        check(s.value("largewin") == ["1"], "a window of the missing large font has the display's font")
        # No mouse: the message box during start-up, then the window opens.
        s = Scene("nomouse")
        if s.until("READY nomouse"):
            time.sleep(0.5)
            golden("nomouse", capture(s, tmp, window=True))
            s.keys("Return")
        s.until("opened")
        s.finish()
        check("opened" in s.lines, "no mouse: \"Mouse Driver not found !\" shown, then start-up goes on")
        # No display at all: a prefix of its own whose Wine has no X server.
        noxprefix = os.path.join(tmp, "nox")
        e = dict(os.environ, WINEPREFIX=noxprefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        e.pop("DISPLAY", None)
        r = subprocess.run(["wine", prog, "nodisplay"], env=e, capture_output=True, text=True, timeout=300)
        subprocess.run(["wineserver", "-k"], env=e)
        out = r.stdout
        check(out.startswith("\nPROGRAM: No se encontro hardware grafico.\nopen 0"),
              "no display: the message and a failed Open (%r)" % out[:60])
        def colour(which, env=None, display=None):
            """Runs one colour check; a prompt it shows is captured and closed with Return."""
            s = Scene(which, env=env, display=display)
            if s.until("READY"):
                capture(s, tmp)
                if s.child.poll() is None:
                    s.keys("Return")
            s.finish()
            v = s.value(which)
            if not v:
                print("     ", s.lines)
            return v[0] if v else None

        check(colour("need32") == "1", "depth 24: Need32BitColour true")
        check(colour("need32", env={"FULLSCREEN": "1"}) == "0", "full screen: Need32BitColour false")
        # Depth 16: an X server and a Wine prefix of its own.
        xv, d16 = winprefix.start_xvfb(16)
        check(xv is not None, "depth 16: an Xvfb of its own started")
        if xv:
            depth16(tmp, xv, d16, colour)

        # The menu, with and without the logo.
        run_menu(tmp, "menu", True)
        run_menu(tmp, "nologo", False)

        # Choose by real input.
        run_choose(tmp, "choose", ["Return"], 0)
        run_choose(tmp, "choose", ["Down", "Down", "Return"], 2)
        run_choose(tmp, "choose", [], 4, click_row=11)
        run_choose(tmp, "choose", ["Escape"], -1)
        run_choose(tmp, "choose", ["alt+F4"], -2)
        run_choose(tmp, "choose", [], -2, close=True)
        s = run_choose(tmp, "confirm", ["Return"], 1, capture_name="confirm")
        run_choose(tmp, "default7", ["Return"], 0)
        s = run_choose(tmp, "twelve", ["Down"] * 12 + ["Return"], 9, capture_name="twelve")
        if s:
            f = s.value("answer")
            check(f and f[2] == "10", "twelve Downs rest on the last shown line (field %s)" % (f and f[2]))

        # The status line: returns at once, a key typed before it stays pending.
        s = Scene("status")
        if s.until("READY type"):
            s.keys("x")
            s.until("READY status")
            golden("status", capture(s, tmp))
            s.go_on()
        s.finish()
        key = s.value("key")
        check("status returned" in s.lines and key is not None and int(key[0], 16) & 0xFFFF == 0x78,
              "SetStatus returns at once and the key typed before it is read afterwards: %s" % s.lines[-4:])

        # Progress bar.
        s = Scene("progress")
        for p in (0, 50, 100):
            if s.until("READY p%d" % p):
                golden("progress%d" % p, capture(s, tmp))
                s.go_on()
        s.finish()
        boxes = [l for l in s.lines if l.startswith("progress")]
        dw, dh = 600, 517
        if s.client:
            dw, dh = s.client[2] - s.client[0], s.client[3] - s.client[1]
        want = "progress %d %d %d %d" % (dw // 8, dh - 30, dw - 2 * (dw // 8), 20)
        check(boxes[:3] == [want] * 3 and boxes[3:] == ["progress none"],
              "progress window box %s, closed afterwards: %s" % (want, boxes))

        # Prompts.
        r = run_prompt(tmp, "wrap", "wrap", centre=(-10000, -10000))
        run_prompt(tmp, "nowrap", "nowrap", centre=(-10000, -10000))
        # One wrap at a soft hyphen as at a blank (two text rows, as the wrap box);
        # no break point: one row, the box narrower by one row.
        soft = run_prompt(tmp, "wrapsoft", None, centre=(-10000, -10000))
        none = run_prompt(tmp, "wrapnone", None, centre=(-10000, -10000))
        if r and soft and none:
            hw = ints(r[0].value("box"))[3]
            check(ints(soft[0].value("box"))[3] == hw, "a text wider than the display wraps at 0xAD")
            check(ints(none[0].value("box"))[3] < hw,
                  "a text with no blank or 0xAD stays one line (box %s)" % none[0].value("box"))
        run_prompt(tmp, "at100", None, centre=(100, 100))
        run_prompt(tmp, "safety", "safety", centre=(-10000, -10000))
        s = Scene("brace")
        if s.until("READY brace"):
            shot = capture(s, tmp)
            golden("brace", shot)
            s.keys("Return")
        s.finish()
        check("alive" in s.lines, "engine text with '{' and '|' shown whole, program alive")

        s = Scene("columns")
        s.finish()
        rows = [ints(l.split()[1:]) for l in s.lines if l.startswith("columns")]
        ok = len(rows) == 6
        for w, c, n, cells in rows:
            want = max(30, math.ceil(w / c) + 2)
            want = min(want, 600 // c) if want * c > 600 else want
            ok = ok and n == want
        check(ok, "plain builder columns ceil(w/c)+2, at least 30: %s" % rows)

        # Message box: shown, then a null text only removes it.
        s = Scene("message")
        if s.until("READY shown"):
            golden("message_shown", capture(s, tmp))
            s.go_on()
        if s.until("READY gone"):
            golden("message_gone", capture(s, tmp))
            s.go_on()
        s.finish()
        check(s.value("null") == ["1"] and s.lines.count("message none") == 1,
              "opc_Message2 with a null text removes the box and returns true")
        s = Scene("notify")
        s.until("READY after")
        s.go_on()
        s.finish()
        check("message none" in s.lines, "Notify as a message leaves no box afterwards")

        # Escape closes the plain prompt but not the skinned one.
        s = Scene("plainesc")
        if s.until("READY"):
            capture(s, tmp)
            s.keys("Escape")
            s.until("closed")
        s.finish()
        check("closed" in s.lines, "Escape closes the plain prompt")
        write_skin_pictures()
        s = Scene("skinned", env={"SKIN_PICTURES": "1"})
        if s.until("READY"):
            before = capture(s, tmp)
            golden("skinned", before)
            s.keys("Escape")
            after = capture(s, tmp)
            check(after[1] == before[1] and s.child.poll() is None, "Escape leaves the skinned prompt open")
            s.keys("Return")
            s.until("closed")
        s.finish()
        check("closed" in s.lines, "Return closes the skinned prompt")
        check(s.value("skinborder") == ["523", "253"] and "skinborder 523 17" in s.lines,
              "the skinned box has the skinned border with icon 253, or the one asked for: %s" %
              [l for l in s.lines if l.startswith("skinborder")])

    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)


main()
