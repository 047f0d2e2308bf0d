#!/usr/bin/env python3
"""The configuration backup under Wine, checked from the Linux side: which
files are saved, their times, the folder named by Python's local time under
the same TZ, the failure prompt and two backups in one second."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps_fixture import Scratch, check, finish, golden, listing, prompt, run  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_backup")
TZ = "XYZ-3"          # three hours east of UTC, no summer time
os.environ["TZ"] = TZ
time.tzset()
T0 = 1700000000

FIXTURE = {"a.cnf": ("time", "a", T0), "SETUP.CNF": ("time", "setup", T0 - 100), ".cnf": ("time", "dot", T0),
           "x.cnf": {}, "Dicom.INI": ("time", "dicom", T0 - 200), "acrnema.map": ("time", "map", T0 - 300),
           "REPORT MODEL.txt": ("time", "report", T0 - 400), "other.txt": ("time", "other", T0),
           "sub": {"b.cnf": ("time", "b", T0)}}
SAVED = ["a.cnf", "SETUP.CNF", "Dicom.INI", "acrnema.map", "REPORT MODEL.txt"]


def stamps(r):
    """The folder names a backup made between the runner's two clock readings may have."""
    return {time.strftime("%Y-%m-%d_%H-%M-%S", time.localtime(t)) for t in range(r["before"], r["after"] + 1)}


def backups(base):
    d = os.path.join(base, "cnf", "backups")
    return sorted(os.listdir(d)) if os.path.isdir(d) else []


# After the folder step, one backup: exactly five files, with their times.
base = S.case("one", {"wmz": FIXTURE})
install = S.win("one", "wmz")
calls, r = run(PROG, "folders", install, "0")
calls, r = run(PROG, "backup", install, env={"TZ": TZ})
check(r["result"] is True and calls == [], "the backup succeeds silently: %s %s" % (r["first"], calls))
wmz = os.path.join(base, "wmz")
names = backups(wmz)
check(len(names) == 1 and names[0] in stamps(r), "one backup folder named by the local time: %s vs %s"
      % (names, sorted(stamps(r))))
stamp = names[0] if names else "none"
check(r.get("backup") == install + "\\cnf\\backups\\" + stamp + "\\", "destination 52 names it: %r" % r.get("backup"))
folder = os.path.join(wmz, "cnf", "backups", stamp)
check(sorted(os.listdir(folder)) == sorted(SAVED) if os.path.isdir(folder) else False,
      "exactly the five configuration files are saved")
for n in SAVED:
    src, dst = os.path.join(wmz, n), os.path.join(folder, n)
    if os.path.isfile(dst):
        check(open(src, "rb").read() == open(dst, "rb").read() and
              int(os.stat(dst).st_mtime) == int(os.stat(src).st_mtime), "%s copied with its time" % n)
tree = {l.replace("STAMP", stamp) for l in golden("tree_backup.txt")}
tree |= set(golden("install_tree.txt"))
check(listing(wmz) == tree, "the tree equals the golden tree with the backup: %s" % sorted(listing(wmz) ^ tree))

# A file named cnf: one prompt with no title, false, the first error kept.
base = S.case("blocked", {"wmz": {"cnf": "not a folder", "a.cnf": "a"}})
install = S.win("blocked", "wmz")
calls, r = run(PROG, "backup", install, env={"TZ": TZ})
check(r["result"] is False, "a file named cnf fails the backup")
check(calls == [prompt("Error making backup of configuration files", None)], "one prompt without title: %s" % calls)
check(r["first"] == "Error creating directory " + install + "\\cnf", "the first error stays set: %r" % r["first"])
check(listing(os.path.join(base, "wmz")) == {"cnf", "a.cnf"}, "nothing is created")

# A copy that cannot be written (a folder named a.cnf waits in every folder the backup may
# take): the prompt and false, the engine's error kept, and the listing goes on past it.
now = int(time.time())
blocked = {time.strftime("%Y-%m-%d_%H-%M-%S", time.localtime(t)): {"a.cnf": {}} for t in range(now, now + 30)}
base = S.case("unwritable", {"wmz": dict(FIXTURE, cnf={"backups": blocked})})
calls, r = run(PROG, "backup", S.win("unwritable", "wmz"), env={"TZ": TZ})
check(r["result"] is False and calls == [prompt("Error making backup of configuration files", None)],
      "a failed copy fails the backup with the prompt: %s" % calls)
check("a.cnf" in (r["first"] or ""), "its engine error stays set: %r" % r["first"])
folder = os.path.join(base, "wmz", "cnf", "backups", (r.get("backup") or "").rstrip("\\").split("\\")[-1])
saved = sorted(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n))) if r.get("backup") else []
check(saved == sorted(set(SAVED) - {"a.cnf"}), "the other four are still saved: %s" % saved)

# Two backups in one second share one folder; the second copies over the first.
for attempt in range(5):
    base = S.case("twice", {"wmz": FIXTURE})
    calls, r = run(PROG, "backup2", S.win("twice", "wmz"), env={"TZ": TZ})
    if r.get("before") == r.get("after"):
        break
wmz = os.path.join(base, "wmz")
names = backups(wmz)
check(r["result"] is True and r.get("before") == r.get("after"), "both backups ran within one second")
check(len(names) == 1, "they share one folder: %s" % names)
if names:
    saved = os.path.join(wmz, "cnf", "backups", names[0], "a.cnf")
    check(open(saved, "rb").read() == b"second backup\r\n", "the second backup's a.cnf replaced the first")

finish()
