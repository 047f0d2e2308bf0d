"""The editor's golden gallery and its shadow, rendered under Wine, against tests/editor/golden/*.png.

ImageMagick compares the pixels (AE = number of differing pixels). --update rewrites the golden files.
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
r = subprocess.run([os.path.join(source, "scripts", "wine-run"), exe, "T:\\editor_gallery"])
if r.returncode != 0:
    print("0 passed, 1 failed: renderer exited with", r.returncode)
    sys.exit(1)
failed = 0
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
print("%d passed, %d failed" % (len(names) - failed, failed))
sys.exit(1 if failed else 0)
