#!/usr/bin/env python3
"""Runs the built installer under Wine against the local HTTPS demo server.

    run_installer.py [switches...]
    run_installer.py --walk
    run_installer.py --renew-goldens

Once, it makes a private prefix under <build>/run/ (the test prefix's recipe,
the Quick Launch folder present as on Windows, the explorer stand-in, the
server's certificate trusted). Then it serves the demo's package file under
/installer/ on the download URL's port, 47443, and runs setup_varn_online.exe
with a placeholder first argument and the switches, on $DISPLAY or, without
one, on an Xvfb of its own. It prints the exit code and the server's requests.

--walk plays the walk-through on an Xvfb and a fresh prefix of its own
(tests/setup/e2e_walk.py walk): install, readme, reset presets, verify, verify
after a changed file and a damaged block, uninstall; each screen waits for its
golden and is kept as a PNG under <build>/run/shots; it prints each step and
the server's requests, and exits 0 when every check held.
--renew-goldens runs every case of e2e_walk.py writing its goldens anew
(tests/setup/golden/walk_*); look at them before committing.
"""
import os
import shutil
import subprocess
import sys
import time

BUILD = os.environ["VARN_BUILD"]
SOURCE = os.environ["VARN_SOURCE"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "setup"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "package"))
import winprefix  # noqa: E402
import update_driver  # noqa: E402
import e2e_walk  # noqa: E402

PORT = 47443
RUN = os.path.join(BUILD, "run")
PREFIX = os.path.join(RUN, "prefix")


def make_prefix(env, der):
    if os.path.exists(os.path.join(PREFIX, ".varn-run-ready")):
        return
    print("run: making the private prefix %s" % PREFIX)
    shutil.rmtree(PREFIX, ignore_errors=True)
    winprefix.make_base()
    winprefix.copy_prefix(PREFIX)
    os.makedirs(env["HOME"], exist_ok=True)
    winprefix.install_explorer(PREFIX, os.path.join(BUILD, "tests", "setup_explorer_standin.exe"))
    os.makedirs(os.path.join(winprefix.user_folder(PREFIX), "AppData", "Roaming", "Microsoft",
                             "Internet Explorer", "Quick Launch"), exist_ok=True)
    r = subprocess.run(["wine", os.path.join(BUILD, "tests", "update_rootcert.exe"),
                        "Z:" + der.replace("/", "\\")], env=env)
    subprocess.run(["wineserver", "-w"], env=env)
    if r.returncode != 0:
        sys.exit("run: trusting the certificate failed")
    open(os.path.join(PREFIX, ".varn-run-ready"), "w").close()


def start_server(cert, key):
    root, state = os.path.join(RUN, "server"), os.path.join(RUN, "state")
    shutil.rmtree(root, ignore_errors=True)
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(root)
    os.makedirs(state)
    shutil.copy2(os.path.join(BUILD, "demo", "setup_varn_online.bin"), root)
    proc = subprocess.Popen([sys.executable, os.path.join(SOURCE, "tests", "package", "https_server.py"),
                             "--root", root, "--state", state, "--cert", cert, "--key", key,
                             "--port", str(PORT), "--lifetime", "3600"],
                            stdin=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(os.path.join(state, "port")):
            return proc, state
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    proc.kill()
    sys.exit("run: the HTTPS server did not start on port %d (is another run using it?)" % PORT)


def main():
    if sys.argv[1:] == ["--walk"]:
        return e2e_walk.run("walk")
    if sys.argv[1:] == ["--renew-goldens"]:
        rc = 0
        for case in e2e_walk.CASES:
            rc |= subprocess.run([sys.executable, e2e_walk.__file__, "--renew", case]).returncode
        return rc
    cert, key, der = update_driver.ensure_cert(BUILD)
    xvfb = None
    display = os.environ.get("DISPLAY", "")
    if not display:
        xvfb, display = winprefix.start_display()
        print("run: no DISPLAY; using a private Xvfb %s" % display)
    env = winprefix.wine_env(PREFIX, os.path.join(PREFIX, "home"), display)
    try:
        make_prefix(env, der)
        server, state = start_server(cert, key)
        try:
            rc = subprocess.run(["wine", os.path.join(BUILD, "setup_varn_online.exe"), "X"] + sys.argv[1:],
                                env=env).returncode
            subprocess.run(["wineserver", "-w"], env=env)
        finally:
            server.terminate()
            server.wait()
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print("run: the installer exited %d" % rc)
    log = os.path.join(state, "requests.log")
    lines = open(log).read().splitlines() if os.path.exists(log) else []
    print("run: %d requests to the server" % len(lines))
    for line in lines:
        print("  " + line)
    return rc


if __name__ == "__main__":
    sys.exit(main())
