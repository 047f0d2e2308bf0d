#!/usr/bin/env python3
"""A child that ends in a fatal error (default: kb_Read entered again from a mouse handler,
1023) shows the fatal box with its number (read with the util tests' box reader) and exits 1
after it is closed. Arguments: child, box reader[, error number]."""
import os
import subprocess
import sys
import time

child_prog, box_reader = sys.argv[1], sys.argv[2]
expected = "VESK: Error Number %s." % (sys.argv[3] if len(sys.argv) > 3 else "1023")
build = os.environ["VARN_BUILD"]
wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
with open(os.path.join(build, "testenv", "display")) as f:
    xenv = dict(os.environ, DISPLAY=f.read().strip())


def boxes():
    r = subprocess.run(["xdotool", "search", "--name", "^Program Error$"], env=xenv,
                       capture_output=True, text=True)
    return r.stdout.split()


child = subprocess.Popen([wine_run, child_prog], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
found = []
end = time.time() + 60
while time.time() < end and not found and child.poll() is None:
    found = boxes()
    time.sleep(0.2)
if not found:
    child.kill()
    print("FAIL: no box (child status %s)" % child.poll())
    sys.exit(1)
time.sleep(0.5)
r = subprocess.run([wine_run, box_reader, "read"], capture_output=True, text=True, timeout=60)
seen = dict(line.split("=", 1) for line in r.stdout.splitlines() if "=" in line)
print("box:", seen)
subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=xenv, capture_output=True, timeout=30)
subprocess.run(["xdotool", "key", "Return"], env=xenv, capture_output=True, timeout=30)
out, _ = child.communicate(timeout=60)
lines = [l.rstrip("\r") for l in out.splitlines() if l.strip()]
print("exit:", child.returncode, "stdout:", lines)
ok = seen.get("text") == expected and child.returncode == 1 and lines == [expected]
print("fatal error reported" if ok else "FAIL")
sys.exit(0 if ok else 1)
