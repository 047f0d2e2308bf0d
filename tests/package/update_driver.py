#!/usr/bin/env python3
"""Runs a Windows test program beside the local HTTPS test server.

    update_driver.py --name NAME --rootcert ROOTCERT.exe PROG.exe [ARGS...]

Adds the build's test root (tests/package/test_ca.py) to the Root store of the
build's Wine prefix, starts tests/package/https_server.py with its served
folder and its state folder under the scratch drive (T:\\NAME\\server,
T:\\NAME\\state), runs PROG under Wine with VARN_HTTPS_PORT and VARN_HTTPS_DIR
(T:\\NAME) in its environment, stops the server and exits with PROG's code.
With --bad-certs two more servers on the same folders present a certificate
of another root and one for another host name (VARN_HTTPS_PORT_OTHERROOT,
VARN_HTTPS_PORT_OTHERHOST).
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import test_ca  # noqa: E402


def build_dir():
    return os.environ["VARN_BUILD"]


def wine_run():
    return os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")


def ensure_cert(build, name="server"):
    """Certificate and key of the test server (issued by the build's test root, see
    test_ca.py) and the root's DER file, made once per build."""
    d = test_ca.make(os.path.join(build, "test_ca"))
    return os.path.join(d, name + ".pem"), os.path.join(d, name + ".key"), os.path.join(d, "root.der")


def trust(rootcert_exe, der):
    """Adds the certificate to the prefix's Root store (replacing it if there)."""
    r = subprocess.run([wine_run(), rootcert_exe, "Z:" + der.replace("/", "\\")],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        sys.stderr.write("update_driver: trusting the certificate failed: %s\n" % r.stdout)
        sys.exit(1)


def start_server(root, state, cert, key, delay_ms=0, port_name="port"):
    port_file = os.path.join(state, port_name)
    if os.path.exists(port_file):
        os.remove(port_file)
    log = open(os.path.join(state, port_name.replace("port", "server") + ".err"), "w")
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, "https_server.py"),
                             "--root", root, "--state", state, "--cert", cert,
                             "--key", key, "--lifetime", "1800", "--delay", str(delay_ms),
                             "--port-file", port_name],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    for _ in range(200):
        if os.path.exists(port_file):
            with open(port_file) as f:
                return proc, int(f.read())
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    proc.kill()
    sys.stderr.write("update_driver: the HTTPS server did not start\n")
    sys.exit(1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--name", required=True)
    ap.add_argument("--rootcert", required=True)
    ap.add_argument("--bad-certs", action="store_true")
    ap.add_argument("prog")
    ap.add_argument("args", nargs=argparse.REMAINDER)
    a = ap.parse_args()

    build = build_dir()
    cert, key, der = ensure_cert(build)
    trust(a.rootcert, der)

    base = os.path.join(build, "scratch", a.name)
    shutil.rmtree(base, ignore_errors=True)
    root, state = os.path.join(base, "server"), os.path.join(base, "state")
    os.makedirs(root)
    os.makedirs(state)
    proc, port = start_server(root, state, cert, key)
    procs = [proc]
    env = dict(os.environ, VARN_HTTPS_PORT=str(port), VARN_HTTPS_DIR="T:\\" + a.name)
    try:
        if a.bad_certs:
            for name in ("otherroot", "otherhost"):
                c, k, _ = ensure_cert(build, name)
                p, n = start_server(root, state, c, k, port_name="port." + name)
                procs.append(p)
                env["VARN_HTTPS_PORT_" + name.upper()] = str(n)
        rc = subprocess.run([wine_run(), a.prog] + a.args, env=env).returncode
    finally:
        for p in procs:
            p.terminate()
        for p in procs:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
    return rc


if __name__ == "__main__":
    sys.exit(main())
