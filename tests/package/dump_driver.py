#!/usr/bin/python3
"""Compares pkdump (the engine) with packtool.py dump (the tool's own reader) on several builds.

  dump_driver.py PACKTOOL PKDUMP.exe DEMO_MANIFEST
The demo product (raw and compressed entries, an empty file, sub-folders, all 20 packages) is built
in file and inline mode, plus builds with a damaged block and a truncated package file, and a file build
with extra valid blocks appended by hand (an empty name, a name of 128 characters) that no record uses.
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
    "extra-blocks": [],
    "inline": ["--mode", "inline"],
    "block-data": ["--fault", "block-data=0.1"],
    "truncate": ["--fault", "truncate"],
    "pkdata-digest": ["--fault", "pkdata-digest=3"],
}


def append_blocks(packtool, path):
    """Appends valid blocks the scan must list though the tool never writes them."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(packtool)))
    from pack import cipher, formats, settings
    s = settings.load(os.path.join(os.path.dirname(os.path.abspath(packtool)), "pack_settings.json"))
    with open(path, "ab") as f:
        for name, data in ((b"", b"no name"), (b"n" * formats.MAX_NAME, b"longest scrambled run")):
            pos = f.tell()
            enc = cipher.encrypt_cbc(s.file_key, s.file_iv, data + b"\0" * (formats.pad8(len(data)) - len(data)))
            ref = formats.BlockRef(cipher.md5(enc[:len(data)]), pos, len(data), len(data))
            length = len(name) + formats.FILE_RECORD_EXTRA + len(enc)
            f.write(formats.scramble(s.scramble, formats.block_head(length, 1700000000, 7, name, ref)) + enc)


def main():
    packtool, pkdump, manifest = sys.argv[1:4]
    shutil.rmtree(ROOT, ignore_errors=True)
    failed = 0
    for name, args in BUILDS.items():
        out = os.path.join(ROOT, name)
        subprocess.run([sys.executable, packtool, "build", manifest, out] + args, check=True)
        if name == "extra-blocks":
            append_blocks(packtool, os.path.join(out, "setup_varn_online.bin"))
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
        if name == "extra-blocks" and not (b"stored=7 digest=" in want and b" name=\n" in want
                                            and b" name=" + b"n" * 128 + b"\n" in want):
            failed += 1
            print("%s: the appended blocks are not listed" % name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
