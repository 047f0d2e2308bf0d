#!/usr/bin/env python3
"""Links planted in the install tree under Wine: the folder step, the write
rule, the presets install, the backup, the temp package and the country file
never write through them; what the links point to is checked from Linux."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps_fixture import DEMO, Scratch, check, finish, listing, run  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_links")
VICTIM = {"keep.txt": "the user's file"}


def victim_whole(base, what):
    left = listing(os.path.join(base, "victim"))
    check(left == {"keep.txt"} and open(os.path.join(base, "victim", "keep.txt")).read() == "the user's file",
          "%s: the link's target is untouched: %s" % (what, sorted(left)))


# The folder step, modes 0 and 1: a linked row is refused with the verify text, and nothing is
# made inside the link's target (Wine shows a folder link as a reparse point; below it, the
# rows are told by their final paths).
for case, link, first in (("sty", "sty", "\\sty"), ("dicom", "dicom", "\\dicom"),
                          ("deep", "dicom/helmpacs", "\\dicom\\helmpacs")):
    for mode in ("0", "1"):
        name = "%s%s" % (case, mode)
        tree = {"victim": dict(VICTIM), "wmz": {}}
        base = S.case(name, tree)
        wmz = os.path.join(base, "wmz")
        if mode == "1" or "/" in link:
            run(PROG, "folders", S.win(name, "wmz"), "0")
            shutil.rmtree(os.path.join(wmz, *link.split("/")))
        os.symlink(os.path.relpath(os.path.join(base, "victim"), os.path.dirname(os.path.join(wmz, link))),
                   os.path.join(wmz, *link.split("/")))
        calls, r = run(PROG, "folders", S.win(name, "wmz"), mode)
        check(r["result"] is False and r["first"] == "Error verifying directory " + S.win(name, "wmz") + first,
              "%s mode %s: refused with the verify text: %r" % (link, mode, r["first"]))
        victim_whole(base, "%s mode %s" % (link, mode))

# The write rule: a file link (a plain file to Wine's attributes) and a linked folder above
# the file are refused after the ten attempts; a plain file is written.
for case, tree, target in (
        ("filelink", {"wmz": {"a.sty": ("link", "../victim/keep.txt")}}, "a.sty"),
        ("folderlink", {"wmz": {"sty": ("link", "../victim")}}, "sty\\keep.txt"),
        ("innerlink", {"wmz": {"sty": {"presets": ("link", "../../victim")}}}, "sty\\presets\\keep.txt")):
    base = S.case(case, dict(tree, victim=dict(VICTIM)))
    path = S.win(case, "wmz", target)
    calls, r = run(PROG, "write", path, "written")
    check(r["result"] is False and r["first"] == "Error writing file " + path,
          "%s: the write is refused: %r" % (case, r["first"]))
    victim_whole(base, case)
base = S.case("plain", {"wmz": {"a.sty": "old"}})
calls, r = run(PROG, "write", S.win("plain", "wmz", "a.sty"), "new")
check(r["result"] is True and open(os.path.join(base, "wmz", "a.sty")).read() == "new",
      "a plain file is written: %r" % r["first"])

# The presets install: a link in the folder of one of its sub-folders fails the install and
# writes nothing into the link's target.
for case, tree in (("presets_row", {"sty": ("link", "../victim")}),
                   ("presets_sub", {"sty": {"presets": ("link", "../../victim")}})):
    base = S.case(case, {"wmz": tree, "victim": dict(VICTIM)})
    shutil.copyfile(os.path.join(DEMO, "setup_varn_online.bin"), os.path.join(base, "setup_varn_online.bin"))
    calls, r = run(PROG, "presets", S.win(case, "wmz"), S.win(case, "setup_varn_online.bin"), "0", answers=[0])
    check(r["result"] is False, "%s: the presets install fails: %r" % (case, r["first"]))
    victim_whole(base, case)

# The backup with cnf a link: refused, nothing copied into the target.
base = S.case("backup", {"wmz": {"a.cnf": "a", "cnf": ("link", "../victim")}, "victim": dict(VICTIM)})
calls, r = run(PROG, "backup", S.win("backup", "wmz"))
check(r["result"] is False and r["first"] == "Error verifying directory " + S.win("backup", "wmz", "cnf"),
      "the backup through a linked cnf is refused: %r" % r["first"])
victim_whole(base, "backup")

# The temp package of a rebuild: a link in its place is refused before a byte is written.
base = S.case("temp", {"wmz": {}, "setup_varn_online.bit": ("link", "victim/keep.txt"), "victim": dict(VICTIM)})
calls, r = run(PROG, "presets", S.win("temp", "wmz"), S.win("temp", "setup_varn_online.bin"), "0", answers=[0])
check(r["result"] is False and r["first"] == "Error creating temp package for " + S.win("temp", "setup_varn_online.bin"),
      "a linked temp package is refused: %r" % r["first"])
victim_whole(base, "temp package")

# The country file: a link in its place is refused; a plain one gets the code.
base = S.case("country", {"wmz": {"qzb_country.dat": ("link", "../victim/keep.txt")}, "victim": dict(VICTIM)})
calls, r = run(PROG, "country", S.win("country", "wmz"), "44")
check(r["result"] is False, "a linked qzb_country.dat is refused")
victim_whole(base, "country file")
base = S.case("country_plain", {"wmz": {"qzb_country.dat": "old!"}})
calls, r = run(PROG, "country", S.win("country_plain", "wmz"), "44")
check(r["result"] is True and open(os.path.join(base, "wmz", "qzb_country.dat"), "rb").read() == b"\x2c\0\0\0",
      "a plain qzb_country.dat gets the code")

finish()
