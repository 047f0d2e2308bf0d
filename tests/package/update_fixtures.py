#!/usr/bin/env python3
"""Fixtures of the online-update tests, built with the packaging tool's library.

    update_fixtures.py OUTDIR

OUTDIR/base/    bundle and package file the server offers (BASE below)
OUTDIR/dup/     the same with one file held twice, in packages 2 and 3 (the
                manifest check of the tool refuses that; the library does not)
OUTDIR/long/    BASE, 1020 small files and two of 8.5 MB: runs of missing blocks
                end at 1024 blocks (block 1023) and, with runs held to 16 MiB, before block 1046
OUTDIR/local_*.bin  local package files of the scenarios, each checked to
                differ from base only as intended:
  local_extra    base followed by the blocks of two more files
  local_corrupt  one data byte of block CORRUPT changed
  local_fpos     position field of block CORRUPT one off
  local_case     the file MixedCase.txt named mixedcase.txt
  local_moved    every block moved by one extra block in front
OUTDIR/blocks.txt  "CORRUPT <global index>" and "CASE <global index>".
"""
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path.insert(0, TOOLS)

from pack import faults as pfaults  # noqa: E402
from pack import manifest, output, settings  # noqa: E402

MTIME = 1710000000


def noise(seed, n):
    out = bytearray()
    i = 0
    while len(out) < n:
        out += hashlib.sha256(b"%s:%d" % (seed.encode(), i)).digest()
        i += 1
    return bytes(out[:n])


def text(seed, n):
    line = ("%s line of text for the update tests\r\n" % seed).encode()
    return (line * (n // len(line) + 1))[:n]


# (package, name, dest, bytes, compress[, mtime])
BASE = [
    (0, "a.txt", 1, text("a", 2000), True),
    (0, "big.bin", 1, noise("big", 40000), False),
    (0, "empty.dat", 1, b"", True),
    (0, "c.txt", 1, text("c", 700), True),
    (1, "d.bin", 2, noise("d", 5000), False),
    (1, "MixedCase.txt", 2, text("m", 300), True),
    (1, "sub\\e.txt", 2, text("e", 900), True),
] + [(p, "p%02d.txt" % p, 3, text("p%d" % p, 100 + 10 * p), True) for p in range(2, 20)]
BASE = [r + (MTIME + 60 * i,) for i, r in enumerate(BASE)]   # times stay with their files
CORRUPT = 3     # c.txt
CASE = 5        # MixedCase.txt


def entries_of(rows, src):
    packages = [[] for _ in range(20)]
    for i, row in enumerate(rows):
        p, name, dest, data, compress = row[:5]
        mtime = row[5] if len(row) > 5 else MTIME + 60 * i
        path = os.path.join(src, "%d.dat" % i)
        if not (os.path.exists(path) and open(path, "rb").read() == data):
            with open(path, "wb") as f:
                f.write(data)
        packages[p].append(manifest.Entry(manifest.check_name(name), dest, mtime, path, compress, name))
    return packages


def build(rows, out, name, st, fault=None):
    src = os.path.join(out, "src", name)
    os.makedirs(src, exist_ok=True)
    d = os.path.join(out, name)
    f = pfaults.Faults([fault]) if fault else None
    output.build_outputs(entries_of(rows, src), st, d, True, f)
    with open(os.path.join(d, "setup_varn_online.bin"), "rb") as fh:
        pkg = fh.read()
    with open(os.path.join(d, "packages.bundle"), "rb") as fh:
        bundle = fh.read()
    return pkg, bundle


def where(rows, index):
    p = rows[index][0]
    return "%d.%d" % (p, [i for i, r in enumerate(rows) if r[0] == p].index(index))


def save(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def main(argv):
    out = os.path.abspath(argv[1])
    st = settings.load(os.path.join(TOOLS, "pack_settings.json"))
    base_pkg, base_bundle = build(BASE, out, "base", st)

    extra = BASE + [(19, "zz1.bin", 3, noise("zz1", 3000), False, MTIME),
                    (19, "zz2.txt", 3, text("zz", 500), True, MTIME)]
    pkg, _ = build(extra, out, "tmp_extra", st)
    assert pkg.startswith(base_pkg) and len(pkg) > len(base_pkg)
    save(out, "local_extra.bin", pkg)

    for kind in ("block-data", "block-fpos"):
        pkg, bundle = build(BASE, out, "tmp_" + kind, st, "%s=%s" % (kind, where(BASE, CORRUPT)))
        assert bundle == base_bundle and pkg != base_pkg and len(pkg) == len(base_pkg)
        save(out, "local_corrupt.bin" if kind == "block-data" else "local_fpos.bin", pkg)

    case = list(BASE)
    case[CASE] = case[CASE][:1] + ("mixedcase.txt",) + case[CASE][2:]
    pkg, _ = build(case, out, "tmp_case", st)
    assert len(pkg) == len(base_pkg) and pkg != base_pkg
    save(out, "local_case.bin", pkg)

    moved = [(0, "first.bin", 1, noise("first", 1000), False, MTIME)] + BASE
    pkg, _ = build(moved, out, "tmp_moved", st)
    assert pkg.endswith(base_pkg[-64:]) and len(pkg) > len(base_pkg)
    save(out, "local_moved.bin", pkg)

    same = text("same", 1200)
    dup = BASE + [(2, "same.txt", 4, same, True, MTIME), (3, "same.txt", 4, same, True, MTIME)]
    dup.sort(key=lambda r: r[0])   # the two copies at the ends of packages 2 and 3
    build(dup, out, "dup", st)

    long = BASE + [(19, "s%04d.txt" % i, 3, text("s%d" % i, 20 + i % 7), True, MTIME) for i in range(1020)] + \
        [(19, "big%d.bin" % i, 3, noise("long%d" % i, 8500000), False, MTIME) for i in range(2)]
    build(long, out, "long", st)

    with open(os.path.join(out, "blocks.txt"), "w") as f:
        f.write("CORRUPT %d\nCASE %d\n" % (CORRUPT, CASE))
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
