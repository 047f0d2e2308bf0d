"""The drawing manager's golden scene, rendered under Wine, against tests/draw/golden/drawmgr_scene.png.

ImageMagick compares the pixels (AE = number of differing pixels). --update rewrites the golden file.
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
