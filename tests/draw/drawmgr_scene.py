"""The drawing manager's golden scene, rendered under Wine, against tests/draw/golden/drawmgr_scene.png.

First its key pixels are checked against the drawing rules themselves (band, frame, bar and marker
rectangles; which source columns the fitted pieces show), so the golden cannot hold a wrong picture;
then ImageMagick compares every pixel (AE = number of differing pixels). --update rewrites the golden file.
"""
import os
import subprocess
import sys

exe, golden = sys.argv[1], sys.argv[2]
build, source = os.environ["VARN_BUILD"], os.environ["VARN_SOURCE"]
out = os.path.join(build, "scratch", "draw_scene")
os.makedirs(out, exist_ok=True)
ppm = os.path.join(out, "scene.ppm")
if os.path.exists(ppm):
    os.remove(ppm)
r = subprocess.run([os.path.join(source, "scripts", "wine-run"), exe, "T:\\draw_scene\\scene.ppm"])
if r.returncode != 0:
    print("0 passed, 1 failed: renderer exited with", r.returncode)
    sys.exit(1)


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    body = parts[4]
    return lambda x, y: int.from_bytes(body[(y * w + x) * 3:(y * w + x) * 3 + 3], "big")


px = read_ppm(ppm)
BACK = 0xF0F0F0
# (x, y, colour) from the rectangles the operations are defined by.
keys = [
    # DrawFrame {10, 110, 10, 60} width 3: three rows and columns on every side.
    (10, 10, 0x203040), (12, 30, 0x203040), (109, 59, 0x203040), (60, 57, 0x203040), (13, 13, BACK),
    # Draw3dRect {120, 220, 10, 60}, light top 2 / left 2, dark bottom 4 / right 4; right runs the full height.
    (120, 10, 0xFFFFFF), (215, 11, 0xFFFFFF), (216, 10, 0x606060), (121, 40, 0xFFFFFF), (150, 56, 0x606060),
    (219, 59, 0x606060), (122, 12, BACK), (215, 55, BACK),
    # ClearFrame of {230, 330, 10, 60} around {250, 310, 20, 50}.
    (230, 10, 0x3070C0), (249, 30, 0x3070C0), (310, 30, 0x3070C0), (280, 50, 0x3070C0), (250, 20, BACK),
    (309, 49, BACK),
    # DrawProgressBar {340, 500, 20, 44}, frame 2, split at column 400: A left of it, B from it.
    (341, 21, 0x202020), (342, 22, 0x30A050), (399, 41, 0x30A050), (400, 22, 0xD0D0D0), (497, 41, 0xD0D0D0),
    (498, 30, 0x202020), (450, 43, 0x202020),
    # Marker style 0 at (530, 30): body (+2,-1,+6,+1), rim (+3,+1,+7,+2) and (+6,0,+7,+1).
    (532, 29, 0xE02020), (535, 30, 0xE02020), (536, 30, 0x000000), (536, 31, 0x000000), (533, 31, 0x000000),
    (531, 30, BACK),
    # Marker style 1 at (570, 30): outline frame (+2,-1,+9,+1), then body (+3,0,+9,+1).
    (572, 29, 0x000000), (578, 29, 0x000000), (573, 30, 0x2050E0), (578, 30, 0x2050E0), (572, 30, 0x000000),
]
bad = ["(%d, %d) is %06X, not %06X" % (x, y, px(x, y), c) for x, y, c in keys if px(x, y) != c]


def columns_equal(a, b, n, y0, y1):
    return all(px(a + k, y) == px(b + k, y) for k in range(n) for y in range(y0, y1))


# The face {52, 124, 0, 24} (72 columns) fitted into {140, 440, 160, 184}: q = 18, head 54, tail 54,
# middle tiles of 36 from source column 70, so a tile shows what the right piece shows first.
if not columns_equal(194, 386, 36, 160, 184):
    bad.append("fitted: the first middle tile is not source columns 70-105")
# Height-zoomed into {140, 440, 190, 230}: s = 40/24, sw = 120, q = 30, head 90, tail 90; the tiles start
# at source column 52 + 30/s = 70 (in doubles), as the right piece does, at the same scale.
if not columns_equal(230, 350, 60, 190, 230):
    bad.append("height-zoomed: the first middle tile does not start at source column 70")
if not columns_equal(230, 290, 60, 190, 230):
    bad.append("height-zoomed: the middle tiles differ")
if bad and "--update" not in sys.argv:
    print("\n".join(bad))
    print("0 passed, 1 failed: %d key pixels wrong" % len(bad))
    sys.exit(1)

got = os.path.join(out, "scene.png")
subprocess.run(["/usr/bin/convert", ppm, got], check=True)
if "--update" in sys.argv:
    subprocess.run(["/usr/bin/convert", ppm, golden], check=True)
    print("wrote", golden)
    sys.exit(0)
cmp = subprocess.run(["/usr/bin/compare", "-metric", "AE", got, golden, os.path.join(out, "diff.png")],
                     capture_output=True, text=True)
diff = cmp.stderr.strip()
if diff != "0":
    print("0 passed, 1 failed: %s pixels differ (%s)" % (diff, got))
    sys.exit(1)
print("1 passed, 0 failed")
