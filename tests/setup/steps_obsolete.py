#!/usr/bin/env python3
"""The obsolete-file step under Wine, checked from the Linux side: the 201
names against the golden list, exactly those deleted (read-only ones too),
decoys kept, a second run harmless, and no clash with the demo product."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps_fixture import DEMO, Scratch, check, finish, golden, listing, run  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_obsolete")
NAMES = golden("obsolete_names.txt")

out = subprocess.run(["wine", PROG, "names"], capture_output=True, env=S.env).stdout.decode().split("\r\n")
got = [l for l in out if l]
check(got == NAMES, "the 201 names in the golden order: %s" % [(i, a, b) for i, (a, b) in enumerate(zip(got, NAMES))
                                                              if a != b][:3])
check(len(NAMES) == 201 and len({n.lower() for n in NAMES}) == 201, "201 distinct names")

tree = {n: (("ro", n) if i % 7 == 0 else n) for i, n in enumerate(NAMES)}
tree.update({"Fetus_Week_32_Diffuse_2K.jpg": "decoy", "models": {"convex_probe.obj": "decoy"}, "qzb.exe": "MZ"})
base = S.case("all", {"wmz": tree})
wmz = os.path.join(base, "wmz")
want = set(golden("tree_obsolete.txt"))
for attempt in (1, 2):
    calls, r = run(PROG, "obsolete", S.win("all", "wmz"))
    check(calls == [] and r["first"] == "", "run %d shows and records nothing" % attempt)
    check(listing(wmz) == want, "run %d: exactly the 201 names are gone, the decoys stay: %s"
          % (attempt, sorted(listing(wmz) ^ want)[:5]))

with open(os.path.join(DEMO, "src", "manifest.json")) as f:
    manifest = json.load(f)
top = {e["name"].lower() for p in manifest["packages"] for e in p if e["dest"] == 1}
check(not top & {n.lower() for n in NAMES}, "no demo entry at destination 1 has an obsolete name")

finish()
