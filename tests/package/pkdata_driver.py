#!/usr/bin/python3
"""Builds the pkdata fixtures with the packaging tool and runs the engine's pkdata test on them.

  pkdata_driver.py PACKTOOL TEST.exe [gtest args...]
Fixtures go to $VARN_BUILD/scratch/package_pkdata (T:\\package_pkdata under Wine): one build a case,
and expected.txt, written from the source files (not from any reader), one line an entry:
  <package> <entry> <dest> <mtime> <size> <md5 of the bytes> <name>
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

BUILD = os.environ["VARN_BUILD"]
SOURCE = os.environ["VARN_SOURCE"]
ROOT = os.path.join(BUILD, "scratch", "package_pkdata")
WIN_ROOT = "T:\\package_pkdata"


def noise(seed, n):
    out = bytearray()
    i = 0
    while len(out) < n:
        out += hashlib.sha256(b"%s/%d" % (seed.encode(), i)).digest()
        i += 1
    return bytes(out[:n])


def text(seed, n):
    words = [w.encode() for w in "gain depth focus probe frame color zoom cine study preset".split()]
    h = noise(seed, n)
    out = bytearray()
    k = 0
    while len(out) < n:
        out += b"%s = %s %d\r\n" % (words[h[k % n] % 10], words[h[(k + 1) % n] % 10], h[(k + 2) % n])
        k += 3
    return bytes(out[:n])


# Package 0 covers raw and compressed entries, an empty file, sub-folders, a blank in a name.
PACKAGE0 = [
    ("qzb.exe", 1, noise("qzb", 5000), True),
    ("readme.txt", 1, text("readme", 30000), True),
    ("sub\\deep\\settings.ini", 3, text("ini", 3000), True),
    ("empty.dat", 2, b"", True),
    ("Media\\My Picture.bmp", 4, text("bmp", 10000), False),
    ("tools\\probe.cfg", 0, b"x", True),
]

# name -> (packtool arguments); the C++ test holds the expected outcome of each.
CASES = {
    "file": [],
    "inline": ["--mode", "inline"],
    "pkdata-digest": ["--mode", "inline", "--fault", "pkdata-digest=0"],
    "pkdata-length": ["--mode", "inline", "--fault", "pkdata-length=0"],
    "pkdata-padding": ["--mode", "inline", "--fault", "pkdata-padding=0"],
    "pkdata-bzip2": ["--mode", "inline", "--fault", "pkdata-bzip2=0"],
    "pkdata-size": ["--mode", "inline", "--fault", "pkdata-size=0"],
    "pkdata-size-raw": ["--mode", "inline", "--fault", "pkdata-size=1"],
    "record": ["--fault", "record=0.2"],
    "block-data": ["--fault", "block-data=0.1"],
    "block-bzip2": ["--fault", "block-bzip2=0.2"],
    "block-size": ["--fault", "block-size=0.1"],
    "block-size-raw": ["--fault", "block-size=0.4"],
    "truncate": ["--fault", "truncate=0.4"],
    "block-first": ["--fault", "block-data=0.0"],
    "two-blocks": ["--fault", "block-bzip2=0.1", "--fault", "block-data=0.2"],
    "block-many": ["--fault", "block-data=19.50"],
}


def main():
    packtool, exe = sys.argv[1], sys.argv[2]
    shutil.rmtree(ROOT, ignore_errors=True)
    src = os.path.join(ROOT, "src")
    os.makedirs(src)
    packages = [PACKAGE0]
    packages.append([("pkg1\\random.bin", 2, noise("p1", 2000), True)])   # an index stored raw
    for p in range(2, 19):
        packages.append([("pkg%d\\file.txt" % p, p + 1, text("p%d" % p, 200 + p), True)])
    # More entries than blocks are decoded ahead at once, raw and compressed.
    packages.append([("pkg19\\f%02d.txt" % k, 20, text("p19/%d" % k, 500 + 37 * k), k % 3 != 0) for k in range(80)])
    manifest = []
    expected = []
    for p, items in enumerate(packages):
        lst = []
        for e, (name, dest, data, compress) in enumerate(items):
            rel = "f%d_%d.bin" % (p, e)
            with open(os.path.join(src, rel), "wb") as f:
                f.write(data)
            mtime = 1700000000 + 1000 * p + e
            lst.append({"name": name, "dest": dest, "mtime": mtime, "file": rel, "compress": compress})
            expected.append("%d %d %d %d %d %s %s" % (p, e, dest, mtime, len(data),
                                                      hashlib.md5(data).hexdigest(), name))
        manifest.append(lst)
    mpath = os.path.join(src, "manifest.json")
    with open(mpath, "w") as f:
        json.dump({"packages": manifest}, f, indent=1)
    with open(os.path.join(ROOT, "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(expected) + "\n")
    for name, args in CASES.items():
        r = subprocess.run([sys.executable, packtool, "build", mpath, os.path.join(ROOT, name)] + args,
                           capture_output=True, text=True)
        if r.returncode != 0:
            sys.stderr.write("packtool failed for %s: %s\n" % (name, r.stderr))
            return 1
    env = dict(os.environ, VARN_PKDATA_DIR=WIN_ROOT)
    wine_run = os.path.join(SOURCE, "scripts", "wine-run")
    return subprocess.run([wine_run, exe] + sys.argv[3:], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
