#!/usr/bin/env python3
"""Runs a Windows test program beside the local HTTPS test server.

    update_driver.py --name NAME --rootcert ROOTCERT.exe PROG.exe [ARGS...]

Makes (once per build) a certificate for 127.0.0.1, adds it to the Root store
of the build's Wine prefix, starts tests/package/https_server.py with its
served folder and its state folder under the scratch drive (T:\\NAME\\server,
T:\\NAME\\state), runs PROG under Wine with VARN_HTTPS_PORT and VARN_HTTPS_DIR
(T:\\NAME) in its environment, stops the server and exits with PROG's code.
"""
import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def build_dir():
    return os.environ["VARN_BUILD"]


def wine_run():
    return os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")


def ensure_cert(build):
    """Certificate and key for 127.0.0.1, made once per build. The name is in the
    SAN both as IP and as DNS name: Wine's SSL policy matches only DNS names."""
    d = os.path.join(build, "scratch", "https_ca")
    os.makedirs(d, exist_ok=True)
    cert, key, der = (os.path.join(d, n) for n in ("cert.pem", "key.pem", "cert.der"))
    with open(os.path.join(d, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (os.path.exists(cert) and os.path.exists(key) and os.path.exists(der)):
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                            "-keyout", key + ".tmp", "-out", cert + ".tmp", "-days", "30",
                            "-subj", "/CN=127.0.0.1",
                            "-addext", "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1",
                            "-addext", "extendedKeyUsage=serverAuth",
                            "-addext", "basicConstraints=critical,CA:TRUE"],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["openssl", "x509", "-in", cert + ".tmp", "-outform", "der",
                            "-out", der + ".tmp"], check=True)
            os.replace(key + ".tmp", key)
            os.replace(der + ".tmp", der)
            os.replace(cert + ".tmp", cert)
    return cert, key, der


def trust(rootcert_exe, der):
    """Adds the certificate to the prefix's Root store (replacing it if there)."""
    r = subprocess.run([wine_run(), rootcert_exe, "Z:" + der.replace("/", "\\")],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        sys.stderr.write("update_driver: trusting the certificate failed: %s\n" % r.stdout)
        sys.exit(1)


def start_server(root, state, cert, key, delay_ms=0):
    port_file = os.path.join(state, "port")
    if os.path.exists(port_file):
        os.remove(port_file)
    log = open(os.path.join(state, "server.err"), "w")
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, "https_server.py"),
                             "--root", root, "--state", state, "--cert", cert,
                             "--key", key, "--lifetime", "1800", "--delay", str(delay_ms)],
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
    env = dict(os.environ, VARN_HTTPS_PORT=str(port), VARN_HTTPS_DIR="T:\\" + a.name)
    try:
        rc = subprocess.run([wine_run(), a.prog] + a.args, env=env).returncode
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
    return rc


if __name__ == "__main__":
    sys.exit(main())
