"""Picture windows on the real DirectDraw window under Xvfb: the program checks its surface against a model;
here the surface dump is compared with a screenshot of the X screen (xwd, cropped by ImageMagick)."""
import os
import subprocess
import sys
import tempfile

prog = sys.argv[1]
build = os.environ["VARN_BUILD"]
wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
with open(os.path.join(build, "testenv", "display")) as f:
    xenv = dict(os.environ, DISPLAY=f.read().strip())
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


with tempfile.TemporaryDirectory() as tmp:
    dump = os.path.join(tmp, "dump.ppm")
    env = {k: v for k, v in os.environ.items() if k not in ("DBLBUFF", "USEGDI", "FULLSCREEN", "SYSTEMMEMORY")}
    child = subprocess.Popen([wine_run, prog, dump], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    model = child.stdout.readline().split()
    client = child.stdout.readline().split()
    check(model == ["model", "0"], "surface against the model: " + " ".join(model))
    if len(client) == 5 and client[0] == "client":
        left, top, right, bottom = map(int, client[1:])
        shot = os.path.join(tmp, "shot.xwd")
        with open(shot, "wb") as f:
            subprocess.run(["xwd", "-root", "-silent"], env=xenv, stdout=f, check=True)
        crop = os.path.join(tmp, "crop.ppm")
        subprocess.run(["/usr/bin/convert", "xwd:" + shot, "-crop",
                        "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", "-depth", "8",
                        "ppm:" + crop], check=True)
        cmp = subprocess.run(["/usr/bin/compare", "-metric", "AE", dump, crop, "null:"], capture_output=True,
                             text=True)
        check(cmp.stderr.strip() == "0", "screen equals the surface (%s pixels differ)" % cmp.stderr.strip())
    else:
        check(False, "the program opened: " + " ".join(model + client))
    child.stdin.write("\n")
    child.stdin.flush()
    check(child.wait(timeout=60) == 0, "clean exit")
print("%d passed, %d failed" % (0 if failures else 1, len(failures)))
sys.exit(1 if failures else 0)
