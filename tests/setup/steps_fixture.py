"""Shared helpers of the installer-step drivers: a private Wine prefix per
driver (tests/setup/winprefix.py) with the scratch drive T:, fixture trees,
the step runner, and listings from the Linux side."""
import atexit
import json
import os
import shutil
import stat
import subprocess
import sys

import winprefix

BUILD = os.environ["VARN_BUILD"]
SOURCE = os.environ["VARN_SOURCE"]
DEMO = os.environ.get("VARN_DEMO", os.path.join(BUILD, "demo"))
GOLDEN = os.path.join(SOURCE, "tests", "setup", "golden")
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)
    return cond


PREFIX = None


def finish():
    if PREFIX:
        PREFIX.close(keep=bool(failures))
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("all passed")


class Scratch:
    """T:\\<name> and its Linux path, in a private prefix of the same name
    whose wineserver runs until finish()."""

    def __init__(self, name):
        global PREFIX
        self.name = name
        self.root = os.path.join(BUILD, "scratch", name)
        wipe(self.root)
        os.makedirs(self.root)
        winprefix.make_base()
        self.prefix = os.path.join(winprefix.SETUP, "run", name)
        winprefix.copy_prefix(self.prefix)
        home = os.path.join(self.prefix, "home")
        os.makedirs(home)
        os.symlink(os.path.join(BUILD, "scratch"), os.path.join(self.prefix, "dosdevices", "t:"))
        self.env = winprefix.wine_env(self.prefix, home)
        # The server and the services start here, holding none of our pipes.
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-p"], env=self.env, **quiet)
        atexit.register(subprocess.run, ["wineserver", "-k"], env=self.env, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, **quiet)
        self.user = winprefix.user_folder(self.prefix)
        PREFIX = self

    def drive(self, letter, target):
        """Maps a drive letter of the prefix to a Linux folder."""
        link = os.path.join(self.prefix, "dosdevices", letter.lower() + ":")
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(target, link)

    def close(self, keep):
        subprocess.run(["wineserver", "-k"], env=self.env)
        subprocess.run(["wineserver", "-w"], env=self.env)
        if not keep:
            shutil.rmtree(self.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def win(self, *parts):
        return "\\".join(("T:\\" + self.name,) + parts)

    def case(self, case, tree):
        base = self.path(case)
        wipe(base)
        make(base, tree)
        return base


def wipe(base):
    if not os.path.lexists(base):
        return
    for dirpath, dirs, files in os.walk(base):
        for n in dirs + files:
            p = os.path.join(dirpath, n)
            if not os.path.islink(p):
                os.chmod(p, 0o755)
    shutil.rmtree(base)


def make(base, tree):
    """tree: {name: None | str | bytes (file) | dict (folder) | ('link', target) | ('ro', text)
    | ('time', text, mtime)}"""
    os.makedirs(base, exist_ok=True)
    for name, v in tree.items():
        p = os.path.join(base, name)
        if isinstance(v, dict):
            make(p, v)
        elif isinstance(v, tuple) and v[0] == "link":
            os.symlink(v[1], p)
        elif isinstance(v, tuple) and v[0] == "ro":
            write(p, v[1])
            os.chmod(p, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        elif isinstance(v, tuple) and v[0] == "time":
            write(p, v[1])
            os.utime(p, (v[2], v[2]))
        else:
            write(p, v)


def write(p, v):
    with open(p, "wb") as f:
        f.write(v if isinstance(v, bytes) else (v or "").encode())


def listing(base):
    """Every path below base, relative, folders with a trailing '/', links with '@'."""
    out = set()
    for dirpath, dirs, files in os.walk(base):
        rel = os.path.relpath(dirpath, base)
        for n in dirs + files:
            full = os.path.join(dirpath, n)
            p = os.path.normpath(os.path.join(rel, n))
            if os.path.islink(full):
                out.add(p + "@")
            elif os.path.isdir(full):
                out.add(p + "/")
            else:
                out.add(p)
    return out


def golden(name):
    with open(os.path.join(GOLDEN, name)) as f:
        return [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]


def run(prog, *args, answers=None, cwd=None, env=None):
    """Runs the step runner; (calls, result) from its JSON lines."""
    cmd = ["wine", prog]
    if answers is not None:
        cmd += ["--answers", ",".join(str(a) for a in answers)]
    if cwd is not None:
        cmd += ["--cwd", cwd]
    r = subprocess.run(cmd + list(args), capture_output=True, timeout=300,
                       env=dict(PREFIX.env, **(env or {})))
    lines = [l for l in r.stdout.decode("latin-1").splitlines() if l.strip()]
    try:
        objs = [json.loads(l) for l in lines]
    except ValueError:
        objs = []
    if r.returncode != 0 or not objs or "result" not in objs[-1]:
        failures.append("run %s: rc %d out %r err %r" % (args, r.returncode, r.stdout[-2000:], r.stderr[-2000:]))
        return [], {"result": None, "first": None, "last": None}
    return objs[:-1], objs[-1]


def cp437(s):
    """The bytes of a text as the program stores it."""
    return s.encode("cp437")


def text_bytes(v):
    """A text of the runner's output back as bytes."""
    return None if v is None else v.encode("latin-1")


def prompt(text, title):
    """The centred modal prompt the steps show, as the runner logs it."""
    return {"call": "Notify", "text": text, "title": title, "x": -10000, "y": -10000, "icon": 0, "message": False}


def as_logged(b):
    return None if b is None else b.decode("latin-1")
