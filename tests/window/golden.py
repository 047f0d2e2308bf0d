#!/usr/bin/python3
# Golden-image test of the graphic borders: runs the scene renderer under Wine and compares every
# scene pixel-exact with tests/window/golden/*.png.
# Usage: golden.py RENDER_EXE GOLDEN_DIR [--update]   (--update rewrites the PNGs)
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'kit'))
from golden import read_png, read_ppm, write_png  # noqa: E402

SCENES = ['bdcuag', 'lights', 'frames', 'titles', 'bars', 'shadowed', 'mono', 'outlines']


def main():
    exe, golden = sys.argv[1], sys.argv[2]
    update = '--update' in sys.argv[3:]
    build, source = os.environ['VARN_BUILD'], os.environ['VARN_SOURCE']
    out = os.path.join(build, 'scratch', 'window_golden')
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    r = subprocess.run([os.path.join(source, 'scripts', 'wine-run'), exe, 'T:\\window_golden'])
    if r.returncode != 0:
        print('renderer failed with', r.returncode)
        return 1
    failures = []
    for name in SCENES:
        w, h, pix = read_ppm(os.path.join(out, name + '.ppm'))
        png = os.path.join(golden, name + '.png')
        if update:
            write_png(png, w, h, pix)
            print('wrote', png)
            continue
        gw, gh, gpix = read_png(png)
        if (gw, gh) != (w, h):
            failures.append('%s: size %dx%d, golden %dx%d' % (name, w, h, gw, gh))
            continue
        diff = [(i // 3 % w, i // 3 // w) for i in range(0, len(pix), 3) if pix[i:i + 3] != gpix[i:i + 3]]
        if diff:
            write_png(os.path.join(out, name + '_got.png'), w, h, pix)
            failures.append('%s: %d pixels differ, first at %s' % (name, len(diff), diff[:5]))
    for f in failures:
        print('FAIL', f)
    if not failures:
        print('border scenes match')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
