#!/usr/bin/python3
# Golden-image test of the graphic borders: runs the scene renderer under Wine and compares every
# scene pixel-exact with tests/window/golden/*.png.
# Usage: golden.py RENDER_EXE GOLDEN_DIR [--update]   (--update rewrites the PNGs)
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'kit'))
from golden import report, run_scenes  # noqa: E402

SCENES = ['bdcuag', 'lights', 'frames', 'titles', 'bars', 'shadowed', 'mono', 'outlines', 'bdtsh']


def main():
    _, failures = run_scenes(sys.argv[1], sys.argv[2], 'window_golden', SCENES, '--update' in sys.argv[3:])
    return report(failures, 'border scenes match')


if __name__ == '__main__':
    sys.exit(main())
