#!/usr/bin/env python3
"""Iconifies and restores a CUA window on the real DirectDraw window: the screenshot of the X screen
(xwd -root, converted by ImageMagick) equals the drawing surface with the icon and its label, and
after restoring the surface equals the one before iconifying."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VARN_SOURCE"], "tests", "display"))
from ddcheck import check, finish, wine_run  # noqa: E402
from ddshot import read_ppm, screenshot  # noqa: E402

prog = sys.argv[1]


def winpath(p):
    return "Z:" + p.replace("/", "\\")


def region_differs(a, b, box, w):
    x0, x1, y0, y1 = box
    for y in range(max(y0, 0), y1):
        for x in range(max(x0, 0), x1):
            i = (y * w + x) * 3
            if a[i:i + 3] != b[i:i + 3]:
                return True
    return False


def colours(img, box, w):
    x0, x1, y0, y1 = box
    return {img[(y * w + x) * 3:(y * w + x) * 3 + 3] for y in range(y0, y1) for x in range(x0, x1)}


with tempfile.TemporaryDirectory() as tmp:
    child = subprocess.Popen([wine_run, prog, winpath(tmp)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    line = child.stdout.readline().split()
    if not check(len(line) == 15 and line[0] == "client", "the program iconified (" + " ".join(line) + ")"):
        child.kill()
        child.wait()
        finish(1)
    left, top = int(line[1]), int(line[2])
    icon = tuple(map(int, line[6:10]))
    label = tuple(map(int, line[11:15]))
    w, h, before = read_ppm(os.path.join(tmp, "before.ppm"))
    _, _, withicon = read_ppm(os.path.join(tmp, "icon.ppm"))
    check(region_differs(before, withicon, icon, w), "the icon is drawn")
    check(len(colours(withicon, label, w)) >= 2, "the label shows its text")
    shot = screenshot(tmp, left, top, w, h)
    check(shot[2] == withicon, "the screen shows the icon and its label")
    child.stdin.write("\n")
    child.stdin.flush()
    line = child.stdout.readline().split()
    check(line == ["restored", "1"], "the icon is gone after restoring (" + " ".join(line) + ")")
    _, _, after = read_ppm(os.path.join(tmp, "after.ppm"))
    if after != before:
        print("   %d pixels differ" % sum(1 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3]))
    check(after == before, "after restoring the surface equals the one before")
    shot = screenshot(tmp, left, top, w, h)
    check(shot[2] == after, "the screen equals the surface after restoring")
    child.stdin.write("\n")
    child.stdin.flush()
    check(child.wait(timeout=60) == 0, "clean exit")
finish(1)
