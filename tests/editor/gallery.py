"""The editor's golden gallery and its shadow, rendered under Wine, against tests/editor/golden/*.png.

ImageMagick compares the pixels (AE = number of differing pixels). --update rewrites the golden files.
Key pixels the renderer names ("key x y rrggbb what": a face's colour by its family's ids and state) are
checked in the rendering and in the golden picture alike, so a golden file cannot hold a wrong face.
"""
import os
import subprocess
import sys

exe, golden_dir = sys.argv[1], sys.argv[2]
build, source = os.environ["VARN_BUILD"], os.environ["VARN_SOURCE"]
out = os.path.join(build, "scratch", "editor_gallery")
os.makedirs(out, exist_ok=True)
names = ["gallery", "gallery_shadow"]
for n in names:
    if os.path.exists(os.path.join(out, n + ".ppm")):
        os.remove(os.path.join(out, n + ".ppm"))
r = subprocess.run([os.path.join(source, "scripts", "wine-run"), exe, "T:\\editor_gallery"],
                   stdout=subprocess.PIPE, text=True)
keys = [line.split(None, 4) for line in r.stdout.splitlines() if line.startswith("key ")]
if r.returncode != 0:
    print("0 passed, 1 failed: renderer exited with", r.returncode)
    sys.exit(1)


def ppm_pixels(path):
    """Width, height and the RGB bytes of a binary PPM (P6, maxval 255, no comments)."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:]


def key_misses(ppm):
    w, h, px = ppm_pixels(ppm)
    bad = []
    for _, x, y, want, what in keys:
        x, y = int(x), int(y)
        got = px[3 * (y * w + x):3 * (y * w + x) + 3].hex()
        if got != want:
            bad.append("%s at %d,%d: %s, want %s" % (what, x, y, got, want))
    return bad


failed = 0
if len(keys) < 7:
    print("the renderer named %d key pixels, want 7" % len(keys))
    failed += 1
for label, ppm in [("rendering", os.path.join(out, "gallery.ppm"))]:
    for miss in key_misses(ppm):
        print("%s: %s" % (label, miss))
        failed += 1
golden_ppm = os.path.join(out, "golden_gallery.ppm")
subprocess.run(["/usr/bin/convert", os.path.join(golden_dir, "gallery.png"), golden_ppm], check=True)
for miss in key_misses(golden_ppm):
    print("golden: %s" % miss)
    failed += 1
for n in names:
    ppm, got, golden = os.path.join(out, n + ".ppm"), os.path.join(out, n + ".png"), os.path.join(golden_dir, n + ".png")
    subprocess.run(["/usr/bin/convert", ppm, got], check=True)
    if "--update" in sys.argv:
        subprocess.run(["/usr/bin/convert", ppm, golden], check=True)
        print("wrote", golden)
        continue
    cmp = subprocess.run(["/usr/bin/compare", "-metric", "AE", got, golden, os.path.join(out, n + "_diff.png")],
                         capture_output=True, text=True)
    if cmp.stderr.strip() != "0":
        print("%s: %s pixels differ (%s)" % (n, cmp.stderr.strip(), got))
        failed += 1
print("%d passed, %d failed" % (max(len(names) - failed, 0), failed))
sys.exit(1 if failed else 0)
