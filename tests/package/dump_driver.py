#!/usr/bin/python3
"""Compares pkdump (the engine) with packtool.py dump (the tool's own reader) on several builds.

  dump_driver.py PACKTOOL PKDUMP.exe DEMO_MANIFEST
The demo product (raw and compressed entries, an empty file, sub-folders, all 20 packages) is built
in file and inline mode, plus builds with a damaged block and a truncated package file.
"""
import difflib
import os
import shutil
import subprocess
import sys

BUILD = os.environ["VARN_BUILD"]
SOURCE = os.environ["VARN_SOURCE"]
ROOT = os.path.join(BUILD, "scratch", "package_dump")

BUILDS = {
    "file": [],
    "inline": ["--mode", "inline"],
    "block-data": ["--fault", "block-data=0.1"],
    "truncate": ["--fault", "truncate"],
    "pkdata-digest": ["--fault", "pkdata-digest=3"],
}


def main():
    packtool, pkdump, manifest = sys.argv[1:4]
    shutil.rmtree(ROOT, ignore_errors=True)
    failed = 0
    for name, args in BUILDS.items():
        out = os.path.join(ROOT, name)
        subprocess.run([sys.executable, packtool, "build", manifest, out] + args, check=True)
        want = subprocess.run([sys.executable, packtool, "dump", out], check=True, capture_output=True).stdout
        win = "T:\\package_dump\\" + name
        got = subprocess.run([os.path.join(SOURCE, "scripts", "wine-run"), pkdump, win],
                             check=True, capture_output=True).stdout
        lines = want.count(b"\n")
        if got != want:
            failed += 1
            diff = difflib.unified_diff(want.decode("latin-1").splitlines(), got.decode("latin-1").splitlines(),
                                        "packtool", "pkdump", lineterm="", n=1)
            print("%s: dumps differ\n%s" % (name, "\n".join(list(diff)[:40])))
        else:
            print("%s: %d lines equal" % (name, lines))
        if lines < 22:
            failed += 1
            print("%s: dump too short" % name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
