#!/usr/bin/env python3
"""After test_drv_service: the driver's service entry in system.reg, as
CreateServiceA writes it: kernel driver, automatic start, normal error
control, the driver file in the folder's short form."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import winereg  # noqa: E402

prefix = os.environ["VARN_PREFIX"]
keys = winereg.read(os.path.join(prefix, "system.reg"))
key = winereg.find(keys, "System\\CurrentControlSet\\Services\\QZDRVHLP",
                   "System\\ControlSet001\\Services\\QZDRVHLP")
failures = []
if key is None:
    print("FAIL: no service key QZDRVHLP")
    sys.exit(1)
with open(os.path.join(os.environ["VARN_OUT"], "imagepath.txt")) as f:
    image = f.read()
for name, want in (("type", 1), ("start", 2), ("errorcontrol", 1), ("imagepath", image),
                   ("displayname", "QZDRVHLP")):
    if key.get(name) != want:
        failures.append("%s is %r, expected %r" % (name, key.get(name), want))
for f in failures:
    print("FAIL:", f)
print("service entry:", {k: key[k] for k in sorted(key)})
sys.exit(1 if failures else 0)
