#!/usr/bin/python3
"""Writes the demo product: a small deterministic tree of generated files, the product's own
programs (built beforehand into one folder) and its manifest.

  make_demo.py OUTDIR --programs DIR   ->  OUTDIR/tree/... and OUTDIR/manifest.json
"""
import argparse
import hashlib
import json
import os
import sys

BASE_TIME = 1733011200          # 2024-12-01 00:00:00 UTC: build date of qzb.exe
WORDS = ("probe", "gain", "depth", "focus", "frame", "doppler", "preset", "image", "study", "patient",
         "linear", "convex", "sector", "color", "power", "harmonic", "zoom", "freeze", "cine", "report")


def noise(seed, n):
    """n incompressible bytes, the same for the same seed."""
    out = bytearray()
    i = 0
    while len(out) < n:
        out += hashlib.sha256(b"%s:%d" % (seed.encode(), i)).digest()
        i += 1
    return bytes(out[:n])


def text(seed, n):
    """About n bytes of compressible text lines."""
    h = noise(seed, max(16, n // 4))
    lines = []
    size = 0
    k = 0
    while size < n:
        line = "%s %s = %d; %s\r\n" % (WORDS[h[k % len(h)] % 20], WORDS[h[(k + 1) % len(h)] % 20],
                                       h[(k + 2) % len(h)] * 7 + k, WORDS[k % 20])
        lines.append(line)
        size += len(line)
        k += 3
    return "".join(lines).encode("ascii")[:n]


def exe(seed, n):
    """A file shaped like a program: header, code-like noise, padding and strings."""
    head = b"MZ\x90\x00" + b"\x00" * 60 + b"PE\x00\x00"
    return (head + noise(seed, n // 2) + b"\x00" * (n // 4) + text(seed + "s", n))[:n]


# (package, name, destination, kind, size[, compress]); kind "program" is the built file of that
# name (size unused). Rows are only added at the end: each row's time follows from its place.
FILES = [
    (0, "qzb.exe", 1, "program", 0),
    (0, "qzb.ini", 1, "text", 1500),
    (0, "empty.dat", 1, "text", 0),
    (1, "qzdicom.exe", 1, "exe", 20000),
    (1, "dicom\\acrnema.tpl", 16, "text", 2500),
    (2, "qzhttp.exe", 1, "exe", 16000),
    (2, "www\\index.htm", 1, "text", 3000),
    (2, "www\\img\\logo.bin", 1, "raw", 4096),
    (3, "filters\\qzsrc.ax", 1, "exe", 12000),
    (3, "filters\\qzrender.ax", 1, "exe", 9000),
    (4, "models\\probe3d\\linear.mdl", 6, "raw", 20000),
    (4, "models\\probe3d\\convex.mdl", 6, "raw", 12000),
    (4, "anatomy.lst", 7, "text", 6000, False),
    (5, "qzdrvhlp.sy_", 1, "raw", 3000),
    (5, "codec\\qzvc.dll", 1, "exe", 10000),
    (6, "e\\fetal.e", 8, "text", 4000),
    (6, "aux1.bin", 9, "raw", 1024),
    (7, "aux2.txt", 10, "text", 800),
    (7, "spool\\readme.txt", 11, "text", 300),
    (8, "media\\intro.avi", 12, "raw", 30000),
    (8, "swap.tmp", 13, "text", 0),
    (9, "tables\\lut0.tbl", 14, "raw", 2048),
    (9, "tables\\lut1.tbl", 14, "text", 5000),
    (10, "manual.txt", 15, "text", 25000),
    (10, "notes.txt", 0, "text", 200),
    (11, "dicom.ini", 16, "text", 900),
    (11, "temp.txt", 17, "text", 10),
    (11, "patients.idx", 4, "raw", 512),
    (11, "d_dbase.ini", 5, "text", 260),
    (12, "nm.txt", 18, "text", 100), (12, "ct.txt", 19, "text", 100), (12, "mr.txt", 20, "text", 100),
    (12, "us.txt", 21, "text", 100), (12, "um.txt", 22, "text", 100), (12, "cr.txt", 23, "text", 100),
    (13, "sc.txt", 24, "text", 100), (13, "ov.txt", 25, "text", 100), (13, "cu.txt", 26, "text", 100),
    (13, "lu.txt", 27, "text", 100), (13, "vo.txt", 28, "text", 100), (13, "xa.txt", 29, "text", 100),
    (14, "un.txt", 30, "text", 100),
    (14, "helmpacs.cfg", 31, "text", 700),
    (14, "images\\sample.dcm", 32, "raw", 18000),
    (15, "Interesting\\case1.sty", 3, "text", 3500),
    (15, "case2.sty", 33, "text", 1200),
    (16, "Project1\\project.txt", 34, "text", 400),
    (16, "setup.log", 35, "text", 64),
    (16, "qzb64.dll", 40, "exe", 14000),
    (17, "Halcyra VARN.url", 50, "text", 120),
    (17, "Media.url", 51, "text", 90),
    (17, "changes.txt", 1, "text", 7000),
    (18, "default.cnf", 1, "text", 2200),
    (18, "presets\\abdomen.sty", 2, "text", 3000),
    (18, "presets\\cardiac.sty", 2, "text", 3000, False),
] + [(18, "presets\\probe%02d.sty" % i, 2, "text", 150 + 10 * i) for i in range(30)] + [
    (19, "REPORT MODEL.txt", 1, "text", 1800),
    (19, "user\\favorites.sty", 3, "raw", 2500),
    (3, "mryrend.ax", 1, "program", 0),
    (3, "qzbdump.ax", 1, "program", 0),
    (3, "qzxlat.ax", 1, "program", 0),
    (5, "regcodec.exe", 1, "program", 0),
]

MAKERS = {"text": text, "raw": noise, "exe": exe}


def program(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def main(argv):
    parser = argparse.ArgumentParser(prog="make_demo.py")
    parser.add_argument("outdir")
    parser.add_argument("--programs", required=True, help="folder holding the built programs")
    args = parser.parse_args(argv[1:])
    out = args.outdir
    packages = [[] for _ in range(20)]
    changed = False
    for i, row in enumerate(FILES):
        p, name, dest, kind, size = row[:5]
        rel = "tree/%02d/%s" % (p, name.replace("\\", "/"))
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = program(args.programs, name) if kind == "program" else MAKERS[kind](name, size)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            changed = True
            with open(path, "wb") as f:
                f.write(data)
        item = {"name": name, "dest": dest, "mtime": BASE_TIME - i * 86400, "file": rel}
        if len(row) > 5:
            item["compress"] = row[5]
        packages[p].append(item)
    text_out = json.dumps({"packages": packages}, indent=1) + "\n"
    mpath = os.path.join(out, "manifest.json")
    # A changed file also renews the manifest, so that the packages are built again.
    if changed or not os.path.exists(mpath) or open(mpath).read() != text_out:
        with open(mpath, "w") as f:
            f.write(text_out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
