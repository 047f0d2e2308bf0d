#!/usr/bin/env python3
"""Failed opens of the DirectDraw display in a child process: the real message box
is read and closed from the Windows side; the open answers 0, no window stays, the
record is zeroed and a later open succeeds; a lock failing for five seconds ends
the child with its fatal box and exit status 1."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddcheck import check, finish, wine_run  # noqa: E402

prog = sys.argv[1]


# (mode, environment, box title, box text, expected child lines, exit status)
CASES = [
    ("disabled", {"WINEDLLOVERRIDES": "ddraw=d;mscoree,mshtml="}, "Tarnwick Application",
     "DirectDraw Init FAILED", ["open=0", "window=0", "record=0", "again=1"], 0),
    ("fakefail", {}, "Tarnwick Application", "DirectDraw Init FAILED",
     ["open=0", "window=0", "record=0", "again=1"], 0),
    ("lockfatal", {}, "Program Error", "VESK: Error Number 1008.", ["VESK: Error Number 1008."], 1),
]

for mode, env, title, text, lines, status in CASES:
    print("--", mode)
    child = subprocess.Popen([wine_run, prog, mode], env=dict(os.environ, **env), stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    r = subprocess.run([wine_run, prog, "read", title], capture_output=True, text=True, timeout=120)
    seen = dict(l.split("=", 1) for l in r.stdout.splitlines() if "=" in l)
    print("   box:", seen)
    check(seen.get("text") == text, "%s: box text %r" % (mode, seen.get("text")))
    if mode != "lockfatal":
        check(seen.get("owner") == "1", "%s: the box belongs to the window" % mode)
    try:
        out, _ = child.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        child.kill()
        out, _ = child.communicate()
    got = [l.strip() for l in out.splitlines() if l.strip()]
    print("   child:", got, "status", child.returncode)
    check(got == lines, "%s: child said %r" % (mode, got))
    check(child.returncode == status, "%s: exit status %s" % (mode, child.returncode))

finish(len(CASES))
