#!/usr/bin/env python3
"""A ddraw.dll planted beside the program is never loaded: the program imports no
ddraw.dll, and with Wine told to prefer a native ddraw the display still opens
through the system's one while the planted library leaves no mark."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ddcheck import check, finish, wine_run  # noqa: E402

prog, objdump = sys.argv[1], sys.argv[2]
folder = os.path.dirname(prog)

imports = subprocess.run([objdump, "-p", prog], capture_output=True, text=True).stdout.lower()
check("dll name: user32.dll" in imports, "the import table is read")
check("ddraw.dll" not in imports, "no import of ddraw.dll")

mark = os.path.join(folder, "planted_loaded")
if os.path.exists(mark):
    os.remove(mark)
check(os.path.exists(os.path.join(folder, "ddraw.dll")), "the planted ddraw.dll is in place")
env = dict(os.environ, WINEDLLOVERRIDES="ddraw=n,b;mscoree,mshtml=")
child = subprocess.Popen([wine_run, prog, os.path.join(folder, "dump.ppm")], cwd=folder, env=env,
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
line = child.stdout.readline().split()
print("child:", line)
check(line[:1] == ["client"], "the display opened through the system's ddraw")
child.stdin.write("\n")
child.stdin.flush()
child.wait(timeout=60)
check(not os.path.exists(mark), "the planted ddraw.dll was not loaded")

finish(1)
