#!/usr/bin/env python3
"""Installs the demo product under Wine and checks it from the Linux side.

    install_driver.py --cli install_demo.exe --manifest MANIFEST --bundle BUNDLE
                      --package PACKAGEFILE|- --name NAME

The oracle is the manifest and its source files: every installed entry must
hold the source's bytes, the entry's modification time and the engine's start
time as access time, and nothing else may be written. Then one file gets a
flipped byte and another a time one second off, and the verify must report
exactly those two.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys


def fail(msg):
    sys.stderr.write("install_driver: %s\n" % msg)
    sys.exit(1)


def run_cli(cli, bundle, package, win_root, action):
    win = lambda p: p if p == "-" else "Z:" + p.replace("/", "\\")
    wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
    r = subprocess.run([wine_run, cli, win(bundle), win(package), win_root, action],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = [l.rstrip("\r") for l in r.stdout.splitlines()]
    if r.returncode != 0 or "ok" not in lines:
        fail("%s failed (%d): %s" % (action, r.returncode, r.stdout))
    return lines


def main():
    ap = argparse.ArgumentParser()
    for a in ("--cli", "--manifest", "--bundle", "--package", "--name"):
        ap.add_argument(a, required=True)
    a = ap.parse_args()

    scratch = os.path.join(os.environ["VARN_BUILD"], "scratch", a.name)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    root = os.path.join(scratch, "root")
    win_root = "T:\\%s\\root" % a.name
    package = a.package
    if package != "-":   # the update may rewrite it: work on a copy
        package = os.path.join(scratch, "setup_varn_online.bin")
        shutil.copyfile(a.package, package)

    lines = run_cli(a.cli, a.bundle, package, win_root, "install")
    start = int([l for l in lines if l.startswith("start ")][0].split()[1])

    with open(a.manifest) as f:
        manifest = json.load(f)
    base = os.path.dirname(os.path.abspath(a.manifest))
    expected = {}
    for pkg in manifest["packages"]:
        for e in pkg:
            if e["dest"] == 0:
                continue
            rel = os.path.join("d%03d" % e["dest"], *e["name"].split("\\"))
            expected[rel] = e
    checked = 0
    for rel, e in sorted(expected.items()):
        path = os.path.join(root, rel)
        if not os.path.isfile(path):
            fail("missing %s" % rel)
        with open(os.path.join(base, e["file"]), "rb") as f:
            want = f.read()
        st = os.stat(path)
        with open(path, "rb") as f:
            got = f.read()
        if got != want:
            fail("bytes of %s differ (%d vs %d bytes)" % (rel, len(got), len(want)))
        if int(st.st_mtime) != e["mtime"]:
            fail("mtime of %s: %d, want %d" % (rel, st.st_mtime, e["mtime"]))
        if int(st.st_atime) != start:
            fail("atime of %s: %d, want the start time %d" % (rel, st.st_atime, start))
        checked += 1
    written = set()
    for d, _, files in os.walk(root):
        for n in files:
            written.add(os.path.relpath(os.path.join(d, n), root))
    extra = written - set(expected)
    if extra:
        fail("files written that no entry names: %s" % sorted(extra)[:5])

    # Verify: clean first, then exactly the two damaged files.
    lines = run_cli(a.cli, a.bundle, package, win_root, "verify")
    if any(l.startswith("mismatch") for l in lines):
        fail("verify of a clean install: %s" % lines)
    rels = sorted(r for r, e in expected.items() if os.path.getsize(os.path.join(root, r)) > 0)
    flip, late = rels[0], rels[-1]
    p = os.path.join(root, flip)
    st = os.stat(p)
    data = bytearray(open(p, "rb").read())
    data[len(data) // 2] ^= 0x40
    open(p, "wb").write(bytes(data))
    os.utime(p, (st.st_atime, st.st_mtime))
    p = os.path.join(root, late)
    st = os.stat(p)
    os.utime(p, (st.st_atime, st.st_mtime + 1))
    lines = run_cli(a.cli, a.bundle, package, win_root, "verify")
    got = sorted(l for l in lines if l.startswith("mismatch"))
    win = lambda rel: win_root + "\\" + rel.replace("/", "\\")
    want = sorted(["mismatch File %s compare error" % win(flip),
                   "mismatch File %s doesn't match date of original" % win(late)])
    if got != want:
        fail("verify after damage: %s, want %s" % (got, want))
    print("install_driver: %d files installed and checked, verify found the 2 damaged ones" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
