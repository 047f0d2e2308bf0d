#!/usr/bin/env python3
"""Fixtures of the install and verify tests, built with the packaging tool.

    install_fixtures.py OUTDIR

OUTDIR/<fixture>_<mode>/ (mode file or inline) holds packages.bundle and, in
mode file, setup_varn_online.bin; OUTDIR/src/ the fixtures' source files.
Package 0 of "small": a.txt (text, dest 1), sub\\b.bin (raw, dest 1),
zero.dat (empty, dest 1), skip.txt (dest 0), name10.txt (dest 2).
Package 0 of "pathlen": name10.txt (dest 2) only. Packages 1-19 hold one
file each with destination 0.
"""
import hashlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PACKTOOL = os.path.join(HERE, "..", "..", "tools", "packtool.py")
MTIME = 1700000000

FIXTURES = {
    "small": [
        ("a.txt", 1, b"alpha beta gamma\r\n" * 40),
        ("sub\\b.bin", 1, hashlib.sha256(b"b").digest() * 100),
        ("zero.dat", 1, b""),
        ("skip.txt", 0, b"not installed\r\n"),
        ("name10.txt", 2, b"ten characters in the name\r\n"),
    ],
    "pathlen": [
        ("name10.txt", 2, b"boundary\r\n"),
    ],
}


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    out = os.path.abspath(argv[1])
    src = os.path.join(out, "src")
    for fixture, files in FIXTURES.items():
        packages = [[] for _ in range(20)]
        for i, (name, dest, data) in enumerate(files):
            rel = "%s/%d.dat" % (fixture, i)
            write_if_changed(os.path.join(src, rel), data)
            packages[0].append({"name": name, "dest": dest, "mtime": MTIME + 3600 * i,
                                "file": rel, "compress": i % 2 == 0})
        for p in range(1, 20):
            rel = "%s/pkg%02d.dat" % (fixture, p)
            write_if_changed(os.path.join(src, rel), b"package %d\r\n" % p)
            packages[p].append({"name": "pkg%02d.txt" % p, "dest": 0, "mtime": MTIME, "file": rel})
        manifest = os.path.join(src, fixture + ".json")
        write_if_changed(manifest, json.dumps({"packages": packages}, indent=1).encode())
        for mode in ("file", "inline"):
            subprocess.run([sys.executable, PACKTOOL, "build", manifest,
                            os.path.join(out, "%s_%s" % (fixture, mode)), "--mode", mode],
                           check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
