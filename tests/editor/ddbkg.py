"""A form over a background picture in modes 1-5 on the DirectDraw window, and a light, up, transparent button
on it: the form's inner area, read from the surface, against the zoom oracle of tests/draw/ref_zoom.py (its
functions, loaded without running its cases); the button shows the same pixels."""
import ast
import os
import subprocess
import sys
import tempfile

prog = sys.argv[1]
src_dir = os.environ["VARN_SOURCE"]
wine_run = os.path.join(src_dir, "scripts", "wine-run")

# The oracle's functions only (the module runs its own program when executed).
oracle_path = os.path.join(src_dir, "tests", "draw", "ref_zoom.py")
tree = ast.parse(open(oracle_path).read())
keep = [n for n in tree.body if isinstance(n, ast.FunctionDef) and
        n.name in ("T", "channel", "sample", "clip", "trunc_step", "ref_zoom")]
oracle = {}
exec(compile(ast.Module(body=keep, type_ignores=[]), oracle_path, "exec"), oracle)
ref_zoom = oracle["ref_zoom"]


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(b"\n", 3)
    w, h = map(int, parts[1].split())
    px = parts[3]
    return w, h, [[px[3 * (y * w + x)] << 16 | px[3 * (y * w + x) + 1] << 8 | px[3 * (y * w + x) + 2]
                   for x in range(w)] for y in range(h)]


# The zoom factors the form passes for each mode (None: stretch that way to the box).
ZOOM = {1: (None, None), 2: (0.0, None), 3: (None, 0.0), 4: (1.0, None), 5: (None, 1.0)}
failures = []
with tempfile.TemporaryDirectory() as tmp:
    env = {k: v for k, v in os.environ.items() if k not in ("DBLBUFF", "USEGDI", "FULLSCREEN", "SYSTEMMEMORY")}
    win_dir = subprocess.run(["winepath", "-w", tmp], capture_output=True, text=True,
                             env=env).stdout.strip() or tmp
    out = subprocess.run([wine_run, prog, win_dir], env=env, capture_output=True, text=True, timeout=120)
    line = out.stdout.split()
    if out.returncode != 0 or len(line) != 8 or line[0] != "button":
        print("FAIL: the program ran:", out.returncode, out.stdout)
        sys.exit(1)
    bx0, bx1, by0, by1, gt, gb = map(int, [line[1], line[2], line[3], line[4], line[6], line[7]])
    pw, ph, pic = read_ppm(os.path.join(tmp, "pic.ppm"))
    src = [[0xFF000000 | v for v in row] for row in pic]
    for mode in range(1, 6):
        w, h, got = read_ppm(os.path.join(tmp, "mode%d.ppm" % mode))
        zx, zy = ZOOM[mode]
        want = ref_zoom(src, pw, ph, [[0] * w for _ in range(h)], w, h, (0, pw, 0, ph), (0, w, 0, h), 0, None, 0, 0,
                        zx, zy)
        form_bad = button_bad = 0
        for y in range(h):
            for x in range(w):
                on_button = bx0 <= x < bx1 and by0 <= y < by1
                if on_button and gt <= y < gb:
                    continue  # the label's text line
                if got[y][x] != want[y][x] & 0xFFFFFF:
                    if on_button:
                        button_bad += 1
                    else:
                        form_bad += 1
        print("mode %d: form %d, button %d pixels differ" % (mode, form_bad, button_bad))
        if form_bad:
            failures.append("mode %d: the form's background against the oracle" % mode)
        if button_bad:
            failures.append("mode %d: the button shows the form's background" % mode)
for f in failures:
    print("FAIL:", f)
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
