#!/usr/bin/env python3
"""After test_com_register: the fixture filter's class key, read from the
prefix's system.reg, holds the value its DllRegisterServer wrote."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import winereg  # noqa: E402

keys = winereg.read(os.path.join(os.environ["VARN_PREFIX"], "system.reg"))
clsid = "{5A1C0F00-7E57-4A1D-9C0D-0000000000F1}"
key = winereg.find(keys, "Software\\Classes\\Wow6432Node\\CLSID\\" + clsid,
                   "Software\\Classes\\CLSID\\" + clsid)
if key is None:
    print("FAIL: no key %s in system.reg" % clsid)
    sys.exit(1)
if key.get("") != "VARN test filter":
    print("FAIL: default value %r" % key.get(""))
    sys.exit(1)
print("filter key present with its value")
