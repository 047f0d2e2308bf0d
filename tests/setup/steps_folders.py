#!/usr/bin/env python3
"""The folder tree, the build text and the first-error prompt under Wine,
checked from the Linux side against the golden tree."""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps_fixture import Scratch, check, finish, golden, listing, prompt, run, DEMO  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_folders")

# Destination numbers of the install tree, typed from the product's folder table.
ROWS = [(1, ""), (2, "\\sty"), (3, "\\d_sty"), (4, "\\dbase"), (5, "\\d_dbase"), (6, "\\qz5"), (7, "\\d_qz5"),
        (8, "\\d_qz5\\e"), (9, "\\aux1"), (10, "\\aux2"), (11, "\\spool"), (12, "\\media"), (13, "\\swp"),
        (14, "\\tbl"), (15, "\\doc"), (16, "\\dicom"), (17, "\\dicom\\temp"), (18, "\\dicom\\NM"),
        (19, "\\dicom\\CT"), (20, "\\dicom\\MR"), (21, "\\dicom\\US"), (22, "\\dicom\\UM"), (23, "\\dicom\\CR"),
        (24, "\\dicom\\SC"), (25, "\\dicom\\OV"), (26, "\\dicom\\CU"), (27, "\\dicom\\LU"), (28, "\\dicom\\VO"),
        (29, "\\dicom\\XA"), (30, "\\dicom\\UN"), (31, "\\dicom\\helmpacs"), (32, "\\dicom\\helmpacs\\images"),
        (33, "\\d_sty\\Interesting"), (34, "\\MyProjects"), (35, "\\logs"), (40, "\\amd64")]

# Mode 0 into an empty parent: the golden tree, every destination install + suffix + '\'.
base = S.case("tree", {})
install = S.win("tree", "wmz")
calls, r = run(PROG, "folders", install, "0")
check(r["result"] is True and r["first"] == "", "mode 0 into an empty parent succeeds: %s" % r["first"])
found = subprocess.run(["find", "wmz", "-type", "d"], cwd=base, capture_output=True, text=True).stdout.split()
want = sorted(["wmz"] + ["wmz/" + l.rstrip("/") for l in golden("install_tree.txt")])
check(len(want) == 36 and sorted(found) == want, "find listing equals the golden tree of 36 folders: %s"
      % sorted(set(found) ^ set(want)))
want_dest = {str(n): install + sfx + "\\" for n, sfx in ROWS}
check(r.get("destinations") == want_dest, "GetDestination(n) = install + suffix + '\\' for exactly the 36 rows")
check(calls == [], "the folder step shows nothing")

# Mode 0 again over the existing tree: nothing to do, no error.
calls, r = run(PROG, "folders", install, "0")
check(r["result"] is True and r["first"] == "", "mode 0 over the existing tree succeeds")

# Mode 1 with two folders gone: every row examined, first and last errors name them.
os.rmdir(os.path.join(base, "wmz", "dicom", "helmpacs", "images"))
os.rmdir(os.path.join(base, "wmz", "logs"))
calls, r = run(PROG, "folders", install, "1")
check(r["result"] is False, "mode 1 with missing folders fails")
check(r["first"] == "Error verifying directory " + install + "\\dicom\\helmpacs\\images",
      "first error names images: %r" % r["first"])
check(r["last"] == "Error verifying directory " + install + "\\logs", "last error names logs: %r" % r["last"])
check(sorted(subprocess.run(["find", "wmz", "-type", "d"], cwd=base, capture_output=True,
                            text=True).stdout.split()) == sorted(set(want) - {"wmz/dicom/helmpacs/images", "wmz/logs"}),
      "mode 1 creates nothing")

# Missing parent: row 1 fails first, and every later row is still tried (row 40 last).
base = S.case("noparent", {})
install = S.win("noparent", "missing", "wmz")
calls, r = run(PROG, "folders", install, "0")
check(r["result"] is False, "a missing parent fails")
check(r["first"] == "Error creating directory " + install, "first error names row 1: %r" % r["first"])
check(r["last"] == "Error creating directory " + install + "\\amd64", "last error names row 40: %r" % r["last"])
check(listing(base) == set(), "nothing was created")

# Build text: the UTC date of qzb.exe in package 0's index.
with open(os.path.join(DEMO, "src", "manifest.json")) as f:
    qzb = [e for e in json.load(f)["packages"][0] if e["name"] == "qzb.exe"][0]
t = time.gmtime(qzb["mtime"])
calls, r = run(PROG, "buildstring", "x")
check(r["result"] is True and r.get("build") == " (Build %04d.%02d.%02d)" % (t.tm_year, t.tm_mon, t.tm_mday),
      "build text from qzb.exe's UTC date: %r" % r.get("build"))
# West of UTC the local date of the demo's qzb.exe (a UTC midnight) is the day before.
calls, r = run(PROG, "buildstring", "x", env={"TZ": "XYZ+5"})
check(r.get("build") == " (Build %04d.%02d.%02d)" % (t.tm_year, t.tm_mon, t.tm_mday),
      "build text is UTC under another time zone: %r" % r.get("build"))
calls, r = run(PROG, "buildstring", "-")
check(r["result"] is False and r.get("build") == "" and r["first"] != "",
      "a damaged index gives false, an empty build text and an engine error: %r" % r["first"])

# First-error prompt: the first text, not the last, under "Setup Error".
calls, r = run(PROG, "firsterror")
check(calls == [prompt("first 1", "Setup Error")], "ShowFirstError shows the first error text: %s" % calls)

finish()
