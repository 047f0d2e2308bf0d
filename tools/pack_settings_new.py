#!/usr/bin/python3
"""Writes a fresh pack_settings.json with random scramble table, keys and vectors.

Run by hand only when new settings are wanted; the build uses the committed file.
"""
import json
import os
import sys

PACKAGE_COUNT = 20


def new_settings():
    return {
        "PackScrambleTable": os.urandom(256).hex(),
        "PackFileKey": os.urandom(16).hex(),
        "PackFileIv": os.urandom(8).hex(),
        "packages": [{"key": os.urandom(32).hex(), "iv": os.urandom(8).hex()}
                     for _ in range(PACKAGE_COUNT)],
    }


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: pack_settings_new.py OUT.json\n")
        return 2
    if os.path.exists(argv[1]):
        sys.stderr.write("%s exists; refusing to overwrite\n" % argv[1])
        return 1
    with open(argv[1], "w") as f:
        json.dump(new_settings(), f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
