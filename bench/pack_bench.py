#!/usr/bin/env python3
"""Package benchmarks, one command each (figures on standard output):

    pack_bench.py BUILD install [--mb 200 --files 3000] [--dest DIR,...]
    pack_bench.py BUILD update  [--mb 200 --files 3000] [--delay 0,20]

install: the scaled-up product installed from a local package file, against
the floor of deciphering and unpacking the same blocks into memory, five runs
side by side; once for each destination folder (default: the build's scratch
drive and /dev/shm), with the file system it lies on; then the same files
written by the Win32 calls alone, call by call.
update: the update from no package file against the local HTTPS server
versus one plain GET of the whole file, and the update of an exact file
versus one read of it with MD5; once for each server delay given (milliseconds
before every answer, a network's round trip; 0 = loopback as it is).
The fixture is built once into BUILD/bench/pack (a minute or so) and kept.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "package"))


SHM = "/dev/shm/pack_bench"


def win_path(build, path):
    """The Windows path of path: under the scratch drive T: or the memory drive S: (SHM) when it
    lies there, so that the install's checks find its folders reached through no link (Wine shows
    a mount point such as /dev as a link); elsewhere on Z:."""
    path = os.path.abspath(path)
    for top, drive in ((os.path.join(build, "scratch"), "T:"), (SHM, "S:")):
        if path == top or path.startswith(top + "/"):
            if drive == "S:":
                os.makedirs(SHM, exist_ok=True)
                link = os.path.join(build, "wine", "dosdevices", "s:")
                if os.path.realpath(link) != SHM:
                    if os.path.lexists(link):
                        os.remove(link)
                    os.symlink(SHM, link)
            rest = path[len(top):].replace("/", "\\")
            return drive + (rest if rest else "\\")
    return "Z:" + path.replace("/", "\\")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("what", choices=("install", "update"))
    ap.add_argument("--mb", type=int, default=200)
    ap.add_argument("--files", type=int, default=3000)
    ap.add_argument("--dest", help="install folders, comma-separated (Linux paths; default: the build's "
                    "scratch drive and /dev/shm/pack_bench/root)")
    ap.add_argument("--delay", default="0,20", help="server delays in ms, comma-separated (update)")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    os.environ["VARN_BUILD"] = build
    os.environ.setdefault("VARN_SOURCE", os.path.abspath(os.path.join(HERE, "..")))
    source = os.environ["VARN_SOURCE"]
    testenv = os.path.join(source, "scripts", "testenv")
    wine_run = os.path.join(source, "scripts", "wine-run")
    subprocess.run([testenv, "start", build], check=True)

    fixture = os.path.join(build, "bench", "pack")
    subprocess.run([sys.executable, os.path.join(HERE, "pack_bench_fixture.py"), fixture,
                    "--mb", str(a.mb), "--files", str(a.files)], check=True)
    win = lambda p: win_path(build, p)
    scratch = os.path.join(build, "scratch", "pack_bench")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    if a.what == "install":
        exe = os.path.join(build, "bench", "bench_pack_install.exe")
        pkg = os.path.join(scratch, "setup_varn_online.bin")
        shutil.copyfile(os.path.join(fixture, "setup_varn_online.bin"), pkg)
        dests = a.dest.split(",") if a.dest else [os.path.join(scratch, "root"), os.path.join(SHM, "root")]
        rc = 0
        for dest in dests:
            dest = os.path.abspath(dest)
            shutil.rmtree(dest, ignore_errors=True)
            os.makedirs(dest)
            fs = subprocess.run(["findmnt", "-n", "-o", "FSTYPE", "-T", dest], stdout=subprocess.PIPE,
                                text=True).stdout.split()[-1]
            print("-- destination %s (%s)" % (dest, fs), flush=True)
            try:
                rc = rc or subprocess.run([wine_run, exe, win(os.path.join(fixture, "packages.bundle")), win(pkg),
                                           win(dest)]).returncode
                shutil.rmtree(dest, ignore_errors=True)
                os.makedirs(dest)
                # What the same Win32 calls cost alone, call by call.
                rc = rc or subprocess.run([wine_run, os.path.join(build, "bench", "bench_pack_write.exe"),
                                           win(os.path.join(fixture, "packages.bundle")), win(dest)]).returncode
            finally:
                shutil.rmtree(dest, ignore_errors=True)
        return rc

    import update_driver
    cert, key, der = update_driver.ensure_cert(build)
    update_driver.trust(os.path.join(build, "tests", "update_rootcert.exe"), der)
    rc = 0
    for delay in [int(x) for x in a.delay.split(",")]:
        # Other work on the machine moves these figures: its load is printed beside them.
        print("-- server delay %d ms per request (load %.2f %.2f %.2f)" % ((delay,) + os.getloadavg()), flush=True)
        rc = rc or run_update(build, fixture, scratch, cert, key, delay, wine_run, win)
        print("load after %.2f %.2f %.2f" % os.getloadavg(), flush=True)
    return rc


def run_update(build, fixture, scratch, cert, key, delay, wine_run, win):
    import update_driver
    root, state = os.path.join(scratch, "server"), os.path.join(scratch, "state")
    shutil.rmtree(root, ignore_errors=True)
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(root)
    os.makedirs(state)
    shutil.copyfile(os.path.join(fixture, "setup_varn_online.bin"), os.path.join(root, "setup_varn_online.bin"))
    proc, port = update_driver.start_server(root, state, cert, key, delay)
    try:
        exe = os.path.join(build, "bench", "bench_pack_update.exe")
        rc = subprocess.run([wine_run, exe, win(os.path.join(fixture, "packages.bundle")),
                             "https://127.0.0.1:%d/installer" % port, "T:\\pack_bench"]).returncode
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    ports = set()
    with open(os.path.join(state, "requests.log")) as f:
        lines = f.read().splitlines()
    ranged = [line for line in lines if line.split("\t")[2] != "-"]   # the plain GETs have no range
    for line in ranged:
        ports.add(line.split("\t")[4])
    print("ranged requests %d over %d connection(s), in all rounds" % (len(ranged), len(ports)))
    return rc


if __name__ == "__main__":
    sys.exit(main())
