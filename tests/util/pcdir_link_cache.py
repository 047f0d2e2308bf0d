#!/usr/bin/env python3
"""Folders found plain are kept by the write checks of one process: a folder made later in a kept
one is written when it is plain, and refused when a level above was swapped for a link since or
the new level is a link itself; what the links point to is checked from the Linux side."""
import os
import shutil
import subprocess
import sys

PROG = sys.argv[1]
BUILD = os.environ["VARN_BUILD"]
WINE_RUN = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
ROOT = os.path.join(BUILD, "scratch", "pcdir_link_cache")
WROOT = "T:\\pcdir_link_cache"
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)


shutil.rmtree(ROOT, ignore_errors=True)
for d in ("tree/a", "tree/b", "victim"):
    os.makedirs(os.path.join(ROOT, d))
proc = subprocess.Popen([WINE_RUN, PROG], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def write(rel):
    proc.stdin.write(WROOT + "\\" + rel + "\n")
    proc.stdin.flush()
    return proc.stdout.readline().strip()


def victim():
    return sorted(os.path.relpath(os.path.join(d, f), os.path.join(ROOT, "victim"))
                  for d, _, files in os.walk(os.path.join(ROOT, "victim")) for f in files)


try:
    # a and b are found plain and kept.
    check(write("tree\\a\\one.txt") == "ok", "a file in a plain folder is written")
    check(write("tree\\b\\one.txt") == "ok", "a file in a second plain folder is written")
    # A plain folder made in a kept one.
    os.makedirs(os.path.join(ROOT, "tree", "b", "new"))
    check(write("tree\\b\\new\\two.txt") == "ok", "a file in a plain folder made in a kept one is written")
    check(open(os.path.join(ROOT, "tree", "b", "new", "two.txt")).read() == "written", "its bytes are there")
    # a swapped for a link since it was kept; a folder below it that was never looked at.
    os.rename(os.path.join(ROOT, "tree", "a"), os.path.join(ROOT, "tree", "a.old"))
    os.symlink(os.path.join(ROOT, "victim"), os.path.join(ROOT, "tree", "a"))
    os.makedirs(os.path.join(ROOT, "victim", "new"))
    check(write("tree\\a\\new\\two.txt") == "refused", "a folder below a kept one swapped for a link is refused")
    check(write("tree\\a\\three.txt") == "refused", "the kept folder swapped for a link is refused")
    # The new level itself a link, in a kept folder.
    os.symlink(os.path.join(ROOT, "victim", "new"), os.path.join(ROOT, "tree", "b", "lnk"))
    check(write("tree\\b\\lnk\\four.txt") == "refused", "a link made in a kept folder is refused")
    check(victim() == [], "nothing is written into the links' target: %s" % victim())
finally:
    proc.stdin.close()
    proc.wait(timeout=60)
check(proc.returncode == 0, "the probe ends well")
print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
