#!/usr/bin/env python3
"""The test certificates of the download tests, made once in a folder with openssl:
  root.pem / root.der        the test root (the build's trusted root)
  server.pem, server.key     for 127.0.0.1, issued by the test root
  otherhost.pem, .key        issued by the test root for another host name
  otherroot.pem, .key        for 127.0.0.1, issued by another root
Usage: test_ca.py FOLDER (makes what is missing; a root that exists is kept)."""
import fcntl
import os
import subprocess
import sys
import tempfile


def _run(*args):
    subprocess.run(["openssl"] + list(args), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _root(d, name, cn):
    _run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", os.path.join(d, name + ".key"),
         "-out", os.path.join(d, name + ".pem"), "-days", "3650", "-subj", "/CN=" + cn,
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def _leaf(d, name, issuer, host):
    key, csr, ext = (os.path.join(d, name + s) for s in (".key", ".csr", ".ext"))
    _run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=" + host)
    # The name goes in the SAN as IP and as DNS name: Wine's SSL policy matches only DNS names.
    alt = ("IP:%s,DNS:%s" % (host, host)) if host[0].isdigit() else "DNS:" + host
    with open(ext, "w") as f:
        f.write("subjectAltName=%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n" % alt)
    _run("x509", "-req", "-in", csr, "-CA", os.path.join(d, issuer + ".pem"), "-CAkey", os.path.join(d, issuer + ".key"),
         "-set_serial", str(int.from_bytes(os.urandom(8), "big")), "-out", os.path.join(d, name + ".pem"),
         "-days", "3650", "-extfile", ext)
    os.remove(csr)
    os.remove(ext)


FILES = ("root.pem", "root.der", "server.pem", "otherhost.pem", "otherroot.pem")


def make(folder):
    """Makes the missing certificates; returns the folder."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if all(os.path.exists(os.path.join(folder, n)) for n in FILES):
            return folder
        with tempfile.TemporaryDirectory(dir=folder) as t:
            if os.path.exists(os.path.join(folder, "root.pem")):
                for n in ("root.pem", "root.key"):
                    with open(os.path.join(folder, n), "rb") as src, open(os.path.join(t, n), "wb") as dst:
                        dst.write(src.read())
            else:
                _root(t, "root", "Halcyra VARN test root")
            _run("x509", "-in", os.path.join(t, "root.pem"), "-outform", "der", "-out", os.path.join(t, "root.der"))
            _root(t, "other", "Another test root")
            _leaf(t, "server", "root", "127.0.0.1")
            _leaf(t, "otherhost", "root", "otherhost.invalid")
            _leaf(t, "otherroot", "other", "127.0.0.1")
            for n in os.listdir(t):
                if n.split(".")[0] in ("root", "server", "otherhost", "otherroot"):
                    os.replace(os.path.join(t, n), os.path.join(folder, n))
    return folder


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    make(sys.argv[1])
