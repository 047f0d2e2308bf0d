#!/usr/bin/env python3
"""Scaled-up product for the package benchmarks, built with the packaging tool's library.

    pack_bench_fixture.py OUTDIR [--mb 200] [--files 3000]

Writes OUTDIR/packages.bundle, OUTDIR/setup_varn_online.bin and OUTDIR/manifest.json (the
packaging tool's manifest of the same entries, for a build embedding them): about MB
megabytes in FILES entries over the 20 packages, half compressible text, half
incompressible bytes (stored raw), in sub-folders of destinations 1 to 5.
Deterministic; an existing build with the same parameters is kept.
"""
import argparse
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "tools")
sys.path.insert(0, TOOLS)

from pack import manifest, output, settings  # noqa: E402

WORDS = ("probe gain depth focus frame doppler preset image study patient linear convex sector color "
         "power harmonic zoom freeze cine report scan measure calc volume tissue flow").split()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--mb", type=int, default=200)
    ap.add_argument("--files", type=int, default=3000)
    a = ap.parse_args()
    out = os.path.abspath(a.outdir)
    params = {"mb": a.mb, "files": a.files, "version": 2}
    stamp = os.path.join(out, "params.json")
    if os.path.exists(stamp) and json.load(open(stamp)) == params and \
            os.path.exists(os.path.join(out, "setup_varn_online.bin")):
        return 0
    src = os.path.join(out, "src")
    os.makedirs(src, exist_ok=True)
    rng = random.Random(20241201)
    mean = a.mb * 1000000 // a.files
    packages = [[] for _ in range(20)]
    listed = [[] for _ in range(20)]
    total = 0
    for i in range(a.files):
        size = max(0, int(rng.expovariate(1.0 / mean)))
        raw = i % 2 == 1
        if raw:
            data = rng.randbytes(size)
        else:
            words = rng.choices(WORDS, k=size // 6 + 1)
            data = (" ".join(words)).encode()[:size]
        path = os.path.join(src, "%05d.dat" % i)
        with open(path, "wb") as f:
            f.write(data)
        total += size
        name = "dir%02d\\file%05d.%s" % (i % 37, i, "bin" if raw else "txt")
        packages[i % 20].append(manifest.Entry(manifest.check_name(name), 1 + i % 5, 1700000000 + i, path,
                                               not raw, name))
        listed[i % 20].append({"name": name, "dest": 1 + i % 5, "mtime": 1700000000 + i,
                               "file": "src/%05d.dat" % i, "compress": not raw})
    st = settings.load(os.path.join(TOOLS, "pack_settings.json"))
    output.build_outputs(packages, st, out, True, None)
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump({"packages": listed}, f, indent=1)
    json.dump(params, open(stamp, "w"))
    print("pack_bench_fixture: %d files, %.1f MB" % (a.files, total / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
