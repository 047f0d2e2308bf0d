#!/usr/bin/env python3
"""Runs the scene program on the real DirectDraw window in each display setting,
takes a screenshot of the X screen (xwd -root, converted by ImageMagick), crops
the client rectangle the program prints and compares it pixel for pixel with the
surface dump; checks the dump against a model of the scene."""
import os
import subprocess
import sys
import tempfile

prog = sys.argv[1]
build = os.environ["VARN_BUILD"]
wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
with open(os.path.join(build, "testenv", "display")) as f:
    xenv = dict(os.environ, DISPLAY=f.read().strip())
CONVERT = "/usr/bin/convert"

# (name, variables, what reaches the screen: "scene" or "black")
CASES = [
    ("dblbuff unset", {}, "scene", 32),
    ("dblbuff 0", {"DBLBUFF": "0"}, "scene", 32),
    ("dblbuff 2", {"DBLBUFF": "2"}, "scene", 32),
    ("usegdi", {"USEGDI": "1"}, "scene", 32),
    ("full screen", {"FULLSCREEN": "1"}, "scene", 32),
    ("system memory, no double buffer", {"SYSTEMMEMORY": "1", "DBLBUFF": "0"}, "black", 32),
]
DROPPED = ["DBLBUFF", "USEGDI", "FULLSCREEN", "SYSTEMMEMORY", "DDRAW_PIXBITS"]

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)
    return cond


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # Header: magic, width, height, maximum, each token after blanks or comments.
    pos, tokens = 0, []
    while len(tokens) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        tokens.append(data[pos:end])
        pos = end
    w, h = int(tokens[1]), int(tokens[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


def px(img, x, y):
    w, _, d = img
    i = (y * w + x) * 3
    return tuple(d[i:i + 3])


def model_checks(name, img):
    w, h, _ = img
    check(px(img, 5, 5) == (0x20, 0x20, 0x20), name + ": background")
    check(px(img, 24, 24) == (0x30, 0x60, 0xC0), name + ": cleared box")
    grad = all(px(img, 260 + x, 20 + y) == (x * 4, y * 5, 128)
               for y in range(48) for x in range(64))
    check(grad, name + ": pixel-map copy")
    # Masked copy: (gradient AND left half) OR gradient = gradient where both exist.
    masked = all(px(img, 340 + x, 20 + y) == (x * 4, y * 5, 128)
                 for y in range(48) for x in range(32))
    check(masked, name + ": masked copy")
    # Stripes scrolled up by 15; the opened strip keeps its old rows.
    def stripe(y):
        i = (y - 150) // 10
        return (i * 25, 0x40, 255 - i * 25)
    vt = all(px(img, 100, y) == stripe(y + 15 if y < 235 else y) for y in range(150, 250))
    check(vt, name + ": vertical scroll")
    def column(x):
        i = (x - 400) // 10
        return (0x10, i * 12, 0x80)
    hz = all(px(img, x, 190) == column(x - 20 if x >= 420 else x) for x in range(400, 600))
    check(hz, name + ": horizontal scroll")
    copy = all(px(img, 420 + x, 280 + y) == px(img, 20 + x, 20 + y)
               for y in range(0, min(100, h - 280), 3) for x in range(0, min(200, w - 420), 3))
    check(copy, name + ": copy box")
    text = any(px(img, x, y) == (255, 255, 255) for y in range(40, 56) for x in range(30, 130))
    check(text, name + ": white text on the blue box")


def screenshot(tmp, left, top, w, h):
    shot = os.path.join(tmp, "shot.xwd")
    with open(shot, "wb") as f:
        subprocess.run(["xwd", "-root", "-silent"], env=xenv, stdout=f, check=True)
    out = os.path.join(tmp, "crop.ppm")
    subprocess.run([CONVERT, "xwd:" + shot, "-crop", "%dx%d+%d+%d" % (w, h, left, top), "+repage",
                    "-depth", "8", "ppm:" + out], check=True)
    return read_ppm(out)


with tempfile.TemporaryDirectory() as tmp:
    for name, env, screen, depth in CASES:
        print("--", name)
        dumpfile = os.path.join(tmp, "dump.ppm")
        runenv = {k: v for k, v in os.environ.items() if k not in DROPPED}
        runenv.update(env)
        child = subprocess.Popen([wine_run, prog, dumpfile], env=runenv, stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = child.stdout.readline().split()
        if not check(len(line) == 11 and line[0] == "client", name + ": the program opened (" + " ".join(line) + ")"):
            child.kill()
            child.wait()
            continue
        left, top, right, bottom = map(int, line[1:5])
        print("   client", left, top, right, bottom, "mode", line[6], "dblbuf", line[8], "depth", line[10])
        dump = read_ppm(dumpfile)
        model_checks(name, dump)
        w, h, data = dump
        shot = screenshot(tmp, left, top, w, h)
        if screen == "scene":
            same = shot[2] == data
            if not same:
                diff = sum(1 for i in range(0, len(data), 3) if data[i:i + 3] != shot[2][i:i + 3])
                print("   %d pixels differ" % diff)
            check(same, name + ": screen equals the surface")
        else:
            check(shot[2] == bytes(len(data)), name + ": nothing on the screen")
            check(shot[2] != data, name + ": the surface holds the scene")
        child.stdin.write("\n")
        child.stdin.flush()
        check(child.wait(timeout=60) == 0, name + ": clean exit")

print("%d passed, %d failed" % (len(CASES) if not failures else 0, 1 if failures else 0))
sys.exit(1 if failures else 0)
