#!/usr/bin/env python3
"""The installer program itself in a private prefix, with the local HTTPS demo
server on the download URL's port: quiet runs, checked from Linux.

    e2e_quiet.py SETUP.EXE ROOTCERT.EXE STANDIN.EXE CASE

CASE: bad-switches (rows the switch scan refuses: exit 1, no window ever
appears), quiet-as (no package file: the whole file fetched in ranges, a no-sys
install, country file 07 00 00 00, the product started through explorer) or
server-404 (the update fails: no country file, no start, exit 1).
"""
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "package"))
import winprefix  # noqa: E402
import update_driver  # noqa: E402

PORT = 47443


def fail(msg):
    print("e2e_quiet: FAIL: " + msg)
    sys.exit(1)


def check(cond, msg):
    if not cond:
        fail(msg)
    print("ok: " + msg)


def server_log(state):
    path = os.path.join(state, "requests.log")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [l.rstrip("\n").split("\t") for l in f if l.strip()]


def start_server(root, state, cert, key):
    """The server on the download URL's port; while another build's test holds
    the port, it tries again for up to five minutes."""
    err = os.path.join(state, "server.err")
    deadline = time.time() + 300
    while True:
        with open(err, "w") as log:
            proc = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "package", "https_server.py"),
                                     "--root", root, "--state", state, "--cert", cert, "--key", key,
                                     "--port", str(PORT), "--lifetime", "900"],
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        for _ in range(200):
            if os.path.exists(os.path.join(state, "port")):
                return proc
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
        proc.wait()
        if "Address already in use" not in open(err).read() or time.time() > deadline:
            fail("the HTTPS server did not start on port %d" % PORT)
        time.sleep(2)


def run_installer(exe, args, env, answer_prompts):
    """Runs the installer; a quiet run still waits at its error prompt, which
    Return (sent to the installer's window by xdotool) answers."""
    p = subprocess.Popen(["wine", exe] + args, env=env)
    deadline = time.time() + 200
    while p.poll() is None and time.time() < deadline:
        time.sleep(1)
        if answer_prompts:
            subprocess.run(["xdotool", "search", "--name", "Halcyra VARN Online Installer",
                            "windowfocus", "key", "Return"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
    if p.poll() is None:
        subprocess.run(["wineserver", "-k"], env=env)
        p.wait()
        fail("the installer did not end")
    return p.returncode


def bad_switches(exe, env):
    for row in (["-0"], ["-1000"], ["foo"], ["-p"], ["-p", "-q"], ["-q", "-Q"]):
        p = subprocess.Popen(["wine", exe, "X"] + row, env=env)
        seen = False
        deadline = time.time() + 60
        while p.poll() is None and time.time() < deadline:
            r = subprocess.run(["xdotool", "search", "--name", "Halcyra VARN"], env=env,
                               capture_output=True, text=True)
            seen = seen or bool(r.stdout.strip())
        try:
            p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            fail("%s did not end" % row)
        check(p.returncode == 1 and not seen, "%s: exit 1 (got %d), no window" % (row, p.returncode))
    return 0


def check_install(root, users, demo):
    """Every file of packages 0-17 is in the install tree (the desktop and Quick
    Launch ones under the users' folders) with the manifest's bytes and time."""
    with open(os.path.join(demo, "src", "manifest.json")) as f:
        manifest = json.load(f)
    found = {}
    for top in (root, users):
        for d, _, files in os.walk(top):
            for n in files:
                found.setdefault(n.lower(), []).append(os.path.join(d, n))
    count = 0
    for pkg in manifest["packages"][:18]:
        for e in pkg:
            if e["dest"] == 0:   # entries kept only in the package file
                continue
            with open(os.path.join(demo, "src", e["file"]), "rb") as f:
                want = f.read()
            name = e["name"].split("\\")[-1].lower()
            if e["dest"] == 1:
                paths = [os.path.join(root, *e["name"].split("\\"))]
            else:
                paths = found.get(name, [])
            ok = [p for p in paths if os.path.isfile(p) and open(p, "rb").read() == want
                  and int(os.stat(p).st_mtime) == e["mtime"]]
            if not ok:
                fail("%s (destination %d) not installed with its bytes and time" % (e["name"], e["dest"]))
            count += 1
    return count


def main():
    setup_exe, rootcert, standin, case = sys.argv[1:5]
    build = os.environ["VARN_BUILD"]
    demo = os.path.join(build, "demo")
    cert, key, der = update_driver.ensure_cert(build)

    winprefix.make_base()
    prefix = os.path.join(winprefix.SETUP, "run", "e2e_" + case)
    winprefix.copy_prefix(prefix)
    home = os.path.join(prefix, "home")
    os.makedirs(home)
    winprefix.install_explorer(prefix, standin)
    # A fresh prefix has no Quick Launch folder: the install makes it.

    base = os.path.join(build, "scratch", "e2e_" + case)
    shutil.rmtree(base, ignore_errors=True)
    root, state = os.path.join(base, "server"), os.path.join(base, "state")
    os.makedirs(root)
    os.makedirs(state)
    if case != "server-404":
        shutil.copy2(os.path.join(demo, "setup_varn_online.bin"), root)

    wmz = os.path.join(prefix, "drive_c", "wmz")
    if case == "server-404":
        os.makedirs(wmz)
        with open(os.path.join(wmz, "qzb_country.dat"), "wb") as f:
            f.write(b"\x05\0\0\0")

    xvfb, display = winprefix.start_display()
    env = winprefix.wine_env(prefix, home, display)
    proc = start_server(root, state, cert, key)
    try:
        r = subprocess.run(["wine", rootcert, "Z:" + der.replace("/", "\\")], env=env,
                           capture_output=True, text=True)
        check(r.returncode == 0, "certificate trusted in the prefix (%s)" % r.stdout.strip())
        if case == "bad-switches":
            return bad_switches(setup_exe, env)
        # The first argument is never examined.
        args = {"quiet-as": ["X", "-as", "-7", "-p", "c:\\wmz"],
                "server-404": ["X", "-a", "-p", "c:\\wmz"]}[case]
        rc = run_installer(setup_exe, args, env, answer_prompts=(case == "server-404"))
        subprocess.run(["wineserver", "-w"], env=env)
    finally:
        proc.terminate()
        proc.wait()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    log = server_log(state)
    standin_log = os.path.join(prefix, "drive_c", "windows", "explorer_standin.log")
    country = os.path.join(wmz, "qzb_country.dat")
    if case == "quiet-as":
        check(rc == 0, "exit code 0 (got %d)" % rc)
        size = os.path.getsize(os.path.join(root, "setup_varn_online.bin"))
        ranges = [l for l in log if l[0] == "GET" and l[2] != "-" and l[3] == "206"]
        check(len(ranges) >= 1 and all(l[1] == "/installer/setup_varn_online.bin" for l in ranges),
              "the package file fetched in %d ranged requests" % len(ranges))
        got = open(os.path.join(wmz, "setup_varn_online.bin"), "rb").read()
        check(got == open(os.path.join(root, "setup_varn_online.bin"), "rb").read(),
              "the local package file equals the server's (%d bytes)" % size)
        n = check_install(wmz, os.path.join(prefix, "drive_c", "users"), demo)
        check(n > 0, "%d product files installed as the manifest says" % n)
        check(open(country, "rb").read() == b"\x07\0\0\0", "country file 07 00 00 00")
        lines = open(standin_log).read().splitlines()
        check(lines[:2] == ["args\t\"c:\\wmz\\qzb.exe\"", "cwd\tc:\\wmz"],
              "explorer got the quoted product in the install folder: %r" % lines[:2])
        qzb = open(os.path.join(wmz, "qzb.log"), encoding="latin-1").read().splitlines()
        check(len(qzb) == 4 and qzb[0].startswith("started\t") and "c:\\wmz\\qzb.exe" in qzb[0].lower() and
              qzb[1:] == ["folder\tc:\\wmz", "country\t7", "mark\ttaken"],
              "qzb.exe started once in c:\\wmz with country 7 and took its mark: %r" % qzb)
    else:
        check(rc == 1, "exit code 1 (got %d)" % rc)
        check(any(l[3] == "404" for l in log), "the server answered 404")
        check(open(country, "rb").read() == b"\x05\0\0\0", "the old country file is untouched")
        check(not os.path.exists(standin_log) and not os.path.exists(os.path.join(wmz, "qzb.log")),
              "nothing started")
    shutil.rmtree(prefix, ignore_errors=True)
    print("e2e_quiet: %s passed" % case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
