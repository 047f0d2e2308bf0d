#!/usr/bin/env python3
"""Checks the links that link_tool made: each saved link read from Linux with
our reader of the link format and, through the tool's lines, with
IShellLinkA::Load; failed cases leave no file."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import links_table  # noqa: E402
import shlink  # noqa: E402

prefix = os.environ["VARN_PREFIX"]
results_path = os.path.join(os.environ["VARN_OUT"], "links.txt")
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def linux_path(win):
    assert win[:3].upper() == "C:\\"
    return os.path.join(prefix, "drive_c", *win[3:].split("\\"))


with open(results_path, newline="") as f:
    results = {}
    for line in f.read().splitlines():
        cells = line.split("\t")
        results[cells[0]] = cells[1:]

for (name, target, link, desc, args, wd, icon, index, show, expect) in links_table.CASES:
    got = results.get(name)
    check(got is not None, "%s: a result line" % name)
    if got is None:
        continue
    check(int(got[0]) == expect, "%s: result %s, expected %d" % (name, got[0], expect))
    if not expect:
        check(not link or not os.path.exists(linux_path(link)),
              "%s: no file after a failure" % name)
        continue
    path = linux_path(link)
    check(os.path.isfile(path), "%s: link file on disk" % name)
    if not os.path.isfile(path):
        continue
    lnk = shlink.read(path)
    want_show = 1 if show < 0 else show
    # Our reader of the format.
    check(lnk.get("target", "").lower() == target.lower(),
          "%s: target %r" % (name, lnk.get("target")))
    for key, value in (("description", desc), ("arguments", args), ("working_dir", wd),
                       ("icon_location", icon)):
        if value:
            check(lnk.get(key) == value, "%s: %s %r, expected %r" % (name, key, lnk.get(key), value))
        else:
            check(key not in lnk, "%s: %s left unset, found %r" % (name, key, lnk.get(key)))
    check(lnk["icon_index"] == (index if icon else 0),
          "%s: icon index %d" % (name, lnk["icon_index"]))
    check(lnk["show"] == want_show, "%s: show %d, expected %d" % (name, lnk["show"], want_show))
    # The shell's own reading of the same file.
    loaded = got[1:]
    check(len(loaded) == 7, "%s: IShellLinkA::Load read the link (%r)" % (name, loaded))
    if len(loaded) == 7:
        # The show command is left out: Wine's Load does not restore it (the
        # file's own was checked above).
        lpath, ldesc, largs, lwd, licon, lindex, _show = loaded
        check(lpath.lower() == target.lower(), "%s: loaded path %r" % (name, lpath))
        check((ldesc, largs, lwd, licon) == (desc, args, wd, icon),
              "%s: loaded texts %r" % (name, (ldesc, largs, lwd, licon)))
        check(int(lindex) == (index if icon else 0), "%s: loaded icon index %s" % (name, lindex))

print("links: %d cases, %d failures" % (len(links_table.CASES), len(failures)))
sys.exit(1 if failures else 0)
