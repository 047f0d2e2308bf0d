#!/usr/bin/env python3
"""deltree and delfile under Wine on fixture trees in T:\\strfile_deltree,
with the results checked from the Linux side of the scratch drive."""
import os
import shutil
import stat
import subprocess
import sys

PROG = sys.argv[1]
BUILD = os.environ["VARN_BUILD"]
WINE_RUN = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
ROOT = os.path.join(BUILD, "scratch", "strfile_deltree")
WROOT = "T:\\strfile_deltree"
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)


def make(base, tree):
    """tree: {name: None (empty file) | str (file text) | dict (folder) | ('link', target) | ('ro', text)}"""
    os.makedirs(base, exist_ok=True)
    for name, v in tree.items():
        p = os.path.join(base, name)
        if isinstance(v, dict):
            make(p, v)
        elif isinstance(v, tuple) and v[0] == "link":
            os.symlink(v[1], p)
        elif isinstance(v, tuple) and v[0] == "rodir":
            make(p, v[1])
            os.chmod(p, 0o555)
        elif isinstance(v, tuple) and v[0] == "ro":
            with open(p, "w") as f:
                f.write(v[1])
            os.chmod(p, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        else:
            with open(p, "w") as f:
                f.write(v or "")


def listing(base):
    """Every path below base, relative, folders with a trailing '/', links as '@'."""
    out = set()
    for dirpath, dirs, files in os.walk(base):
        rel = os.path.relpath(dirpath, base)
        for d in dirs:
            p = os.path.normpath(os.path.join(rel, d))
            out.add(p + ("@" if os.path.islink(os.path.join(dirpath, d)) else "/"))
        for f in files:
            p = os.path.normpath(os.path.join(rel, f))
            out.add(p + ("@" if os.path.islink(os.path.join(dirpath, f)) else ""))
    return out


def run(*args):
    r = subprocess.run([WINE_RUN, PROG] + list(args), capture_output=True, text=True, timeout=120)
    out = r.stdout.strip()
    if r.returncode != 0 or not out.startswith("result "):
        failures.append(f"run {args}: rc {r.returncode} out {out!r} err {r.stderr.strip()!r}")
        return None
    return int(out.split()[1])


def win(*parts):
    return "\\".join((WROOT,) + parts)


def reset(case, tree):
    base = os.path.join(ROOT, case)
    shutil.rmtree(base, ignore_errors=True)
    make(base, tree)
    return base


if os.path.exists(ROOT):
    for dirpath, dirs, files in os.walk(ROOT):
        for n in dirs + files:
            p = os.path.join(dirpath, n)
            if not os.path.islink(p):
                os.chmod(p, 0o755)
    shutil.rmtree(ROOT)

TREE = {"a.txt": "a", "ro.txt": ("ro", "r"), "sub": {"b.txt": "b", "deep": {"c.dat": "c", "ro2": ("ro", "x")}},
        "empty": {}, "rodir": ("rodir", {"in.txt": "i"})}

# Whole tree, read-only files included.
base = reset("c1", {"tree": TREE, "keep.txt": "k"})
check(run("deltree", win("c1", "tree"), "1", "1") == 1, "c1 deltree(tree, 1, 1) returns 1")
check(listing(base) == {"keep.txt"}, f"c1 the tree is gone, its neighbour stays: {sorted(listing(base))}")

# Recursing without removing folders empties them.
base = reset("c2", {"tree": TREE})
check(run("deltree", win("c2", "tree") + "\\", "1", "0") == 1, "c2 deltree(tree\\, 1, 0) returns 1")
check(listing(base) == {"tree/", "tree/sub/", "tree/sub/deep/", "tree/empty/", "tree/rodir/"},
      f"c2 only the folders stay: {sorted(listing(base))}")

# Neither flag: the files of the folder itself.
base = reset("c3", {"tree": TREE})
check(run("deltree", win("c3", "tree"), "0", "0") == 1, "c3 deltree(tree, 0, 0) returns 1")
check(listing(base) == {"tree/", "tree/sub/", "tree/sub/b.txt", "tree/sub/deep/", "tree/sub/deep/c.dat",
                        "tree/sub/deep/ro2", "tree/empty/", "tree/rodir/", "tree/rodir/in.txt"}, f"c3 subfolders untouched: {sorted(listing(base))}")

# A pattern: the matching files only; a matching folder only with recursion.
PAT = {"x.tmp": "", "y.TMP": "", "z.txt": "", "d.tmp": {"in.txt": ""}, "e": {"f.tmp": ""}}
base = reset("c4", PAT)
check(run("deltree", win("c4", "*.tmp"), "0", "1") == 1, "c4 deltree(*.tmp, 0, 1) returns 1")
check(listing(base) == {"z.txt", "d.tmp/", "d.tmp/in.txt", "e/", "e/f.tmp"},
      f"c4 matching files gone, folders kept: {sorted(listing(base))}")
base = reset("c5", PAT)
check(run("deltree", win("c5", "*.tmp"), "1", "1") == 1, "c5 deltree(*.tmp, 1, 1) returns 1")
check(listing(base) == {"z.txt", "e/", "e/f.tmp"}, f"c5 the matching folder is removed whole: {sorted(listing(base))}")

# A pattern without a separator works in the current folder; one starting
# with a backslash works from the root of the drive, not the current folder.
base = reset("c6", {"a.tmp": "", "b.txt": "", "sub": {"c.tmp": ""}})
check(run("deltree", "*.tmp", "0", "0", win("c6")) == 1, "c6 deltree(*.tmp) in the current folder returns 1")
check(listing(base) == {"b.txt", "sub/", "sub/c.tmp"}, f"c6 only the current folder's match: {sorted(listing(base))}")
base = reset("c7", {"a.tmp": "", "b.txt": "", "cwd": {"c.tmp": ""}})
check(run("deltree", "\\strfile_deltree\\c7\\*.tmp", "0", "0", win("c7", "cwd")) == 1,
      "c7 deltree(\\...\\*.tmp) returns 1")
check(listing(base) == {"b.txt", "cwd/", "cwd/c.tmp"}, f"c7 the current folder is untouched: {sorted(listing(base))}")

# Links are never entered and what they point to stays whole. Wine 8 shows a
# Linux folder link as a reparse point but follows it in every call that could
# remove it (RemoveDirectoryA, DeleteFileA, and a handle opened with
# FILE_FLAG_OPEN_REPARSE_POINT, so FileDispositionInfo and DELETE_ON_CLOSE too);
# a file link it shows as a plain file. No call removes the link there: each
# link stays as a link, and the result says that not everything went.
TARGET = {"t.txt": "t", "inner": {"u.txt": "u"}}
TARGET_LISTING = {"target/", "target/t.txt", "target/inner/", "target/inner/u.txt"}
base = reset("c8", {"target": TARGET,
                    "tree": {"a.txt": "", "lnk": ("link", "../target"), "sub": {"lnk2": ("link", "../../target"),
                                                                                 "b.txt": ""}}})
check(run("deltree", win("c8", "tree"), "1", "1") == 0, "c8 deltree over folder links returns 0")
check(listing(base) == TARGET_LISTING | {"tree/", "tree/lnk@", "tree/sub/", "tree/sub/lnk2@"},
      f"c8 the links stay as links, the tree's files go, the target stays whole: {sorted(listing(base))}")

# Emptying without removing folders leaves a linked folder as it is.
base = reset("c8b", {"target": TARGET, "tree": {"a.txt": "", "lnk": ("link", "../target")}})
r = run("deltree", win("c8b", "tree"), "1", "0")
check(r == 1, f"c8b deltree(tree, 1, 0) over a link returns 1 ({r})")
check(listing(base) == TARGET_LISTING | {"tree/", "tree/lnk@"},
      f"c8b the link and its target stay: {sorted(listing(base))}")

# A file link and a link to an empty folder: their targets are never removed
# (the calls that follow the link would delete the file and the empty folder).
base = reset("c8c", {"keep.txt": "k", "hollow": {},
                     "tree": {"a.txt": "", "flnk.txt": ("link", "../keep.txt"), "elnk": ("link", "../hollow")}})
check(run("deltree", win("c8c", "tree"), "1", "1") == 0, "c8c deltree over a file link returns 0")
check(listing(base) == {"keep.txt", "hollow/", "tree/", "tree/flnk.txt@", "tree/elnk@"},
      f"c8c the links stay, their targets too: {sorted(listing(base))}")
keep = os.path.join(base, "keep.txt")
check(os.path.isfile(keep) and open(keep).read() == "k", "c8c the linked file keeps its bytes")
base = reset("c8d", {"keep.txt": "k", "tree": {"a.txt": "", "b.txt": "", "flnk.txt": ("link", "../keep.txt")}})
check(run("deltree", win("c8d", "tree", "*.txt"), "0", "0") == 0, "c8d deltree(*.txt) over a file link returns 0")
check(listing(base) == {"keep.txt", "tree/", "tree/flnk.txt@"},
      f"c8d the pattern's plain files go, the link and its target stay: {sorted(listing(base))}")

base = reset("c9", {"target": TARGET, "lnk": ("link", "target")})
check(run("deltree", win("c9", "lnk"), "1", "1") == 0, "c9 deltree of a link itself returns 0")
check(listing(base) == TARGET_LISTING | {"lnk@"}, f"c9 the link and its target stay: {sorted(listing(base))}")

# Failures are reported.
check(run("deltree", win("nothere"), "1", "1") == 0, "deltree of a missing folder returns 0")
check(run("deltree", win("nothere", "*.tmp"), "0", "0") == 0, "deltree of a pattern in a missing folder returns 0")

# delfile removes a read-only file; a missing one is reported.
base = reset("c10", {"ro.txt": ("ro", "r"), "rw.txt": "w"})
check(run("delfile", win("c10", "ro.txt")) == 1, "delfile of a read-only file returns 1")
check(run("delfile", win("c10", "rw.txt")) == 1, "delfile of a plain file returns 1")
check(run("delfile", win("c10", "ro.txt")) == 0, "delfile of a missing file returns 0")
check(listing(base) == set(), f"c10 both files are gone: {sorted(listing(base))}")

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("all passed")
