"""Shared by the screenshot drivers: PPM reading and a screenshot of part of the X screen."""
import os
import subprocess

CONVERT = "/usr/bin/convert"


def xenv():
    """The environment with the test X display."""
    with open(os.path.join(os.environ["VARN_BUILD"], "testenv", "display")) as f:
        return dict(os.environ, DISPLAY=f.read().strip())


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # Header: magic, width, height, maximum, each token after blanks or comments.
    pos, tokens = 0, []
    while len(tokens) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        tokens.append(data[pos:end])
        pos = end
    w, h = int(tokens[1]), int(tokens[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


def screenshot(tmp, left, top, w, h):
    """The w x h part of the X screen at (left, top), as read_ppm gives it."""
    shot = os.path.join(tmp, "shot.xwd")
    with open(shot, "wb") as f:
        subprocess.run(["xwd", "-root", "-silent"], env=xenv(), stdout=f, check=True)
    out = os.path.join(tmp, "crop.ppm")
    subprocess.run([CONVERT, "xwd:" + shot, "-crop", "%dx%d+%d+%d" % (w, h, left, top), "+repage",
                    "-depth", "8", "ppm:" + out], check=True)
    return read_ppm(out)
