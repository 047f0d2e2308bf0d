#!/usr/bin/env python3
"""After test_demo_programs, read from Linux: the three filter registrations
and the codec key in the prefix's system.reg, qzb.exe's log in drive C."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import winereg  # noqa: E402

prefix = os.environ["VARN_PREFIX"]
keys = winereg.read(os.path.join(prefix, "system.reg"))
failed = []


def key(path):
    return winereg.find(keys, "Software\\Classes\\Wow6432Node\\" + path, "Software\\Wow6432Node\\Classes\\" + path,
                        "Software\\Classes\\" + path)


for name, clsid in (("mryrend.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E101}"),
                    ("qzbdump.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E102}"),
                    ("qzxlat.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E103}")):
    server = key("CLSID\\%s\\InprocServer32" % clsid)
    if server is None or server.get("", "").lower() != "c:\\demo\\" + name:
        failed.append("%s: InprocServer32 %r" % (name, server))
    inst = key("CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\%s" % clsid)
    if inst is None or inst.get("clsid") != clsid:
        failed.append("%s: filter entry %r" % (name, inst))
codec = key("CLSID\\{1F73E9B1-8C3A-11D0-A3BE-00A0C9244436}")
if codec is None or not codec.get("commandline", "").lower().endswith("\\regcodec.exe -blind"):
    failed.append("codec key %r" % codec)
with open(os.path.join(prefix, "drive_c", "qzbrun", "qzb.log"), "rb") as f:
    log = f.read().decode("latin-1").split("\n")
if log[:4] != ['started\t"c:\\qzbrun\\qzb.exe" first', "folder\tc:\\qzbrun", "country\tnone", "mark\ttaken"]:
    failed.append("qzb.log %r" % log[:4])
for f in failed:
    print("FAIL: " + f)
if not failed:
    print("filter, codec keys and the product's log as written")
sys.exit(1 if failed else 0)
