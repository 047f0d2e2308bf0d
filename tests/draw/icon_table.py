"""The generated default icon table and sheet: ids, files, sizes, boxes, overlaps, the sheet's size.

Sizes are restated here as (first id, last id, width, height) runs.
"""
import os
import re
import subprocess
import sys

build = os.environ["VARN_BUILD"]
table = open(os.path.join(build, "gen", "icons_default.cpp")).read()
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


RUNS = [(0, 4, 13, 13), (20, 23, 13, 13), (5, 16, 72, 24), (57, 59, 72, 24), (62, 73, 72, 24), (86, 91, 72, 24),
        (138, 143, 72, 24), (157, 159, 72, 24), (179, 184, 72, 24), (17, 19, 14, 14), (45, 56, 14, 14),
        (209, 211, 14, 14), (24, 29, 104, 24), (60, 61, 104, 24), (104, 105, 104, 24), (128, 129, 104, 24),
        (160, 163, 104, 24), (165, 166, 104, 24), (30, 35, 14, 7), (36, 41, 23, 24), (122, 127, 23, 24),
        (167, 172, 23, 24), (42, 42, 62, 8), (189, 190, 62, 8), (43, 44, 15, 32), (74, 85, 24, 24),
        (92, 103, 24, 24), (252, 252, 24, 24), (106, 106, 4, 14), (164, 164, 4, 14), (276, 276, 4, 14),
        (107, 121, 16, 30), (132, 135, 16, 30), (148, 149, 16, 30), (173, 178, 16, 30), (247, 247, 16, 30),
        (254, 255, 16, 30), (261, 261, 16, 30), (130, 131, 54, 48), (136, 137, 9, 9), (144, 147, 14, 30),
        (248, 251, 14, 30), (150, 156, 156, 64), (256, 256, 156, 64), (185, 188, 30, 30), (321, 324, 30, 30),
        (191, 191, 357, 29), (192, 193, 22, 46), (194, 201, 20, 20), (212, 215, 20, 20), (243, 246, 20, 20),
        (202, 207, 29, 29), (266, 268, 29, 29), (208, 208, 51, 29), (216, 233, 33, 29), (234, 239, 25, 11),
        (240, 240, 69, 10), (241, 242, 19, 50), (253, 253, 41, 82), (257, 257, 41, 82), (258, 258, 14, 8),
        (259, 260, 229, 67), (262, 265, 45, 45), (269, 275, 75, 36), (277, 278, 150, 36), (279, 279, 30, 28),
        (280, 280, 20, 42), (281, 283, 100, 25), (285, 287, 100, 25), (284, 284, 300, 60), (288, 290, 35, 35),
        (295, 300, 40, 69), (301, 301, 25, 48), (302, 305, 30, 30), (325, 330, 30, 30), (306, 306, 40, 29),
        (307, 316, 22, 24), (317, 320, 27, 27), (331, 331, 27, 27)]
want = {}
for a, b, w, h in RUNS:
    for i in range(a, b + 1):
        want[i] = (w, h)

rows = [r for r in re.findall(r"\{(\d+), (\w+), \{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\}\}", table) if r[1] != "nullptr"]
ids = [int(r[0]) for r in rows]
check(sorted(ids) == list(range(332)), "ids 0-331 once each")
check(table.rstrip().endswith("iconmgr_default_count = 332;") and "{0, nullptr, {0, 0, 0, 0}}" in table,
      "end row and count")
by_file = {"pcx": [], "png": [], "star": []}
for r in rows:
    by_file[r[1]].append((int(r[0]),) + tuple(map(int, r[2:])))
check(len(by_file["pcx"]) == 313, "313 PCX rows")
check(len(by_file["png"]) == 15, "15 PNG rows")
check(sorted(i for i, *_ in by_file["star"]) == [291, 292, 293, 294], "colour faces 291-294")
check(sorted(i for i, *_ in by_file["png"]) == [302, 303, 304, 305, 317, 318, 319, 320] + list(range(325, 332)),
      "PNG ids")
star = {i: b for i, *b in by_file["star"]}
check(star == {291: [80, 120, 180, 128], 292: [120, 120, 80, 128], 293: [0, 120, 180, 128],
               294: [255, 80, 180, 128]}, "colour-face boxes")
boxes = {}
for i, x0, x1, y0, y1 in by_file["pcx"] + by_file["png"]:
    check((x1 - x0, y1 - y0) == want[i], "size of %d: %dx%d" % (i, x1 - x0, y1 - y0))
    boxes[i] = (x0, x1, y0, y1)
for i, x0, x1, y0, y1 in by_file["pcx"]:
    check(0 <= x0 < x1 <= 1538 and 0 <= y0 < y1 <= 430, "%d inside the PCX sheet" % i)
for i, x0, x1, y0, y1 in by_file["png"]:
    check(0 <= x0 < x1 <= 210 and 0 <= y0 < y1 <= 84, "%d inside the PNG sheet" % i)
check(boxes[302] == (0, 30, 0, 30), "PNG sheet starts with 302")
check(boxes[0] == boxes[1] == (0, 13, 0, 13), "ids 0 and 1")
for i in (2, 3, 4):
    check(boxes[i] == (13 * i - 13, 13 * i, 0, 13), "id %d beside 0" % i)
for i in range(5, 17):
    check(boxes[i] == (52 + 72 * (i - 5), 124 + 72 * (i - 5), 0, 24), "id %d along the top" % i)
check(boxes[269] == boxes[273] == boxes[274] == (1088, 1163, 320, 356), "273 and 274 share 269")
shared = {frozenset((0, 1)), frozenset((269, 273)), frozenset((269, 274)), frozenset((273, 274))}
pcx = by_file["pcx"]
for a in range(len(pcx)):
    for b in range(a + 1, len(pcx)):
        i, ax0, ax1, ay0, ay1 = pcx[a]
        j, bx0, bx1, by0, by1 = pcx[b]
        if ax0 < bx1 and bx0 < ax1 and ay0 < by1 and by0 < ay1:
            check(frozenset((i, j)) in shared, "overlap of %d and %d" % (i, j))
for d in (build, os.path.join(build, "tests")):
    out = subprocess.run(["/usr/bin/identify", "-format", "%m %w %h", os.path.join(d, "graphics.pcx")],
                         capture_output=True, text=True).stdout
    check(out == "PCX 1538 430", "sheet in %s: %s" % (d, out))
    logo = subprocess.run(["/usr/bin/identify", "-format", "%m", os.path.join(d, "logovarn_online.icn")],
                          capture_output=True, text=True).stdout
    check(logo == "PCX", "logo in %s" % d)
check(not os.path.exists(os.path.join(build, "graphics.png")), "no PNG sheet")
print("%d passed, %d failed" % (1 if not failures else 0, len(failures)))
sys.exit(1 if failures else 0)
