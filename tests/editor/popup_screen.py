#!/usr/bin/env python3
"""The message prompt on the real DirectDraw window: the surface dumps equal the golden pictures
(tests/editor/golden/prompt*.png, compared by ImageMagick) and the X screen shows the surface; the
prompt's geometry (CUA border 0x210D, one-cell shadow, centred, OK two rows below the text and centred);
a posted Enter and a posted click on OK close it. --update (or VARN_UPDATE_GOLDEN=1) rewrites the goldens."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VARN_SOURCE"], "tests", "display"))
from ddcheck import check, finish, wine_run  # noqa: E402
from ddshot import CONVERT, read_ppm, screenshot  # noqa: E402

prog, golden_dir = sys.argv[1], sys.argv[2]
update = "--update" in sys.argv or os.environ.get("VARN_UPDATE_GOLDEN") == "1"
keep = os.path.join(os.environ["VARN_BUILD"], "scratch", "editor_popup_screen")
os.makedirs(keep, exist_ok=True)


def winpath(p):
    return "Z:" + p.replace("/", "\\")


def golden(tmp, name):
    ppm, got, want = os.path.join(tmp, name + ".ppm"), os.path.join(keep, name + ".png"), \
        os.path.join(golden_dir, "prompt_" + name + ".png")
    subprocess.run([CONVERT, ppm, got], check=True)
    if update:
        subprocess.run([CONVERT, ppm, want], check=True)
        print("wrote", want)
        return
    cmp = subprocess.run(["/usr/bin/compare", "-metric", "AE", got, want, os.path.join(keep, name + "_diff.png")],
                         capture_output=True, text=True)
    check(cmp.stderr.strip() == "0", "%s equals its golden (%s pixels differ, %s)" % (name, cmp.stderr.strip(), got))


with tempfile.TemporaryDirectory() as tmp:
    child = subprocess.Popen([wine_run, prog, winpath(tmp)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    g = child.stdout.readline().split()
    c = child.stdout.readline().split()
    lit = child.stdout.readline().split()
    if not check(len(g) == 21 and g[0] == "geometry" and len(c) == 3, "the prompt opened: " + " ".join(g + c)):
        child.kill()
        child.wait()
        finish(1)
    W, H, cw, ch, x0, x1, y0, y1, ix0, ix1, iy0, iy1, sx, sy = map(int, g[1:15])
    features, cua, nfields, okrow, okcol, cols = g[15], int(g[16]), int(g[17]), int(g[18]), int(g[19]), int(g[20])
    check((cw, ch) == (8, 17), "the display font has 8x17 cells (%d x %d)" % (cw, ch))
    check(cua == 1 and features == "210D", "CUA border with features 0x210D (%s)" % features)
    check((sx, sy) == (cw, ch), "one-cell shadow (%d, %d)" % (sx, sy))
    check(abs((x0 + x1) - W) < 2 * cw, "centred across, to the cell: %d..%d on %d" % (x0, x1, W))
    rows = H // ch
    check(abs((y0 // ch) * 2 + (y1 - y0) // ch - rows) <= 1 and y0 % ch == 0,
          "centred in rows: %d..%d on %d rows" % (y0, y1, rows))
    check(nfields == 1 and okrow == 2 and okcol == (cols - 4) // 2,
          "OK field two rows below the text, centred: row %d col %d of %d" % (okrow, okcol, cols))
    check(lit == ["literal", "fields", "1"], "the markup text made no field: " + " ".join(lit))
    golden(tmp, "literal")
    _, _, surface = read_ppm(os.path.join(tmp, "literal.ppm"))
    shot = screenshot(tmp, int(c[1]), int(c[2]), W, H)
    check(shot[2] == surface, "the X screen shows the surface")
    child.stdin.write("\n")
    child.stdin.flush()
    r = child.stdout.readline().split()
    check(r == ["running", "1"], "the running prompt was dumped: " + " ".join(r))
    if r == ["running", "1"]:
        golden(tmp, "prompt")
    e = child.stdout.readline().split()
    check(e == ["enter", "0"], "Enter closed the prompt: " + " ".join(e))
    k = child.stdout.readline().split()
    check(k == ["click", "0", "0"], "the click on OK closed it, the click on the text did not: " + " ".join(k))
    check(child.wait(timeout=60) == 0, "clean exit")
finish(1)
