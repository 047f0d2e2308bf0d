#!/usr/bin/env python3
"""Installer benchmark (scripts/bench setup): a quiet install (X -qs -p ...) in the real window,
timed by its status line, prompts answered and listed; figures on standard output.

    setup_bench.py BUILD [--mb 200 --files 3000]

(a) The demo product from no package file, fetched from the local HTTPS server: seconds in
    start-up, check, update and install, and the install against the floor of unpacking the
    same product into memory (the install benchmark's floor, in the same run).
Each is run five times; every figure is the median with its spread, ratios taken run by run.
(b) The install benchmark's scaled product (its fixture, BUILD/bench/pack) with the package
    file in place, in a second build embedding those 20 packages (BUILD/bench/setup_scaled);
    the check is taken out by its own "Execution time was" lines. Target: the action within
    2x the floor, the install alone within 1.3x.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "package"))
from bench_stats import fmt  # noqa: E402
from pack_bench import win_path  # noqa: E402

RUNS = 5

NO_SERVER = "https://127.0.0.1:9/installer"   # nothing listens: any request would fail


def win(path):
    return win_path(os.environ["VARN_BUILD"], path)


def run(build, exe, url, folder):
    """Runs the benchmark program; its figures, the check's own seconds and the wall time."""
    wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
    t0 = time.monotonic()
    r = subprocess.run([wine_run, exe, url, win(folder)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       text=True, errors="replace", env=dict(os.environ, VARN_BUILD=build))
    wall = time.monotonic() - t0
    out = r.stdout
    for line in out.splitlines():
        if line.startswith(("prompt answered", "product:", "exit code")):
            print("  " + line)
    m = re.search(r"phase seconds: ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)", out)
    if r.returncode != 0 or not m:
        sys.stderr.write("setup_bench: the run failed (%d):\n%s\n" % (r.returncode, out[-3000:]))
        return None
    startup, check, update, install, floor = (float(x) for x in m.groups())
    timed = sum(float(x) for x in re.findall(r"Execution time was ([\d.]+) seconds", out))
    return {"startup": startup, "check": check, "update": update, "install": install, "floor": floor,
            "timed": timed, "wall": wall}


def report(runs):
    """Medians and spreads of the runs' figures; the ratios are taken run by run."""
    col = lambda k: [f[k] for f in runs]
    for label, key in (("start-up", "startup"), ("check", "check"), ("  its own timed passes", "timed"),
                       ("update", "update"), ("install", "install"), ("floor", "floor"),
                       ("process start to exit", "wall")):
        print("  " + fmt("%-24s" % label, col(key), "s"))
    print("  " + fmt("%-24s" % "install/floor", [f["install"] / f["floor"] for f in runs]) + " (target <= 1.3)")


def demo(build, scratch):
    import update_driver
    cert, key, der = update_driver.ensure_cert(build)
    update_driver.trust(os.path.join(build, "tests", "update_rootcert.exe"), der)
    root, state = os.path.join(scratch, "server"), os.path.join(scratch, "state")
    for d in (root, state):
        os.makedirs(d)
    shutil.copyfile(os.path.join(build, "demo", "setup_varn_online.bin"), os.path.join(root, "setup_varn_online.bin"))
    proc, port = update_driver.start_server(root, state, cert, key)
    runs = []
    try:
        for r in range(RUNS):
            folder = os.path.join(scratch, "demo%d" % r)
            f = run(build, os.path.join(build, "bench_setup.exe"), "https://127.0.0.1:%d/installer" % port, folder)
            if not f:
                return None
            runs.append(f)
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    with open(os.path.join(state, "requests.log")) as log:
        requests = log.read().splitlines()
    print("  server: %d request(s), %d ranged, in %d runs" %
          (len(requests), sum(1 for l in requests if l.split("\t")[2] != "-"), RUNS))
    return runs


def scaled(build, scratch, mb, files):
    fixture = os.path.join(build, "bench", "pack")
    subprocess.run([sys.executable, os.path.join(HERE, "pack_bench_fixture.py"), fixture, "--mb", str(mb),
                    "--files", str(files)], check=True)
    second = os.path.join(build, "bench", "setup_scaled")
    source = os.environ["VARN_SOURCE"]
    subprocess.run(["cmake", "-S", source, "-B", second, "-G", "Ninja",
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "mingw-i686.cmake"),
                    "-DBUILD_TESTING=OFF", "-DVARN_PRODUCT_MANIFEST=" + os.path.join(fixture, "manifest.json")],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", second, "--target", "bench_setup"], check=True, stdout=subprocess.DEVNULL)
    runs = []
    for r in range(RUNS):
        folder = os.path.join(scratch, "scaled%d" % r)
        os.makedirs(folder)
        shutil.copyfile(os.path.join(second, "demo", "setup_varn_online.bin"),
                        os.path.join(folder, "setup_varn_online.bin"))
        f = run(build, os.path.join(second, "bench_setup.exe"), NO_SERVER, folder)
        shutil.rmtree(folder, ignore_errors=True)
        if not f:
            return None
        runs.append(f)
    return runs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--mb", type=int, default=200)
    ap.add_argument("--files", type=int, default=3000)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    os.environ["VARN_BUILD"] = build
    os.environ.setdefault("VARN_SOURCE", os.path.abspath(os.path.join(HERE, "..")))
    subprocess.run([os.path.join(os.environ["VARN_SOURCE"], "scripts", "testenv"), "start", build], check=True)
    scratch = os.path.join(build, "scratch", "setup_bench")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    try:
        print("-- (a) demo product, no package file, fetched from the local server", flush=True)
        f = demo(build, scratch)
        if not f:
            return 1
        report(f)
        print("-- (b) scaled product (%d MB, %d files), package file in place" % (a.mb, a.files), flush=True)
        g = scaled(build, scratch, a.mb, a.files)
        if not g:
            return 1
        report(g)
        action = [f["check"] - f["timed"] + f["update"] + f["install"] for f in g]
        print("  " + fmt("%-24s" % "action without the check's timed passes", action, "s"))
        print("  " + fmt("%-24s" % "action/floor", [a / f["floor"] for a, f in zip(action, g)]) + " (target <= 2)")
        print("  " + fmt("%-24s" % "update/floor (the scan reading the file once more)",
                         [f["update"] / f["floor"] for f in g]))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
