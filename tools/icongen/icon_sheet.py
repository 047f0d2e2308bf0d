#!/usr/bin/python3
# Draws the icon sheet graphics.pcx, its C++ icon table and the logo logovarn_online.icn.
# Usage: icon_sheet.py FONT_DATA.cpp TABLE.cpp DIR...
# FONT_DATA.cpp is the kit's 8x9 glyph table (its labels are drawn with it); the
# sheet and the logo are written as 24-bit PCX by ImageMagick into every DIR.
import os
import re
import subprocess
import sys

import numpy as np

CONVERT = "/usr/bin/convert"
SHEET_W, SHEET_H = 1538, 430

# Icon sizes (width x height) by runs of ids; "png" rows lie on the PNG sheet.
SIZES = """
0-4 20-23: 13x13; 5-16 57-59 62-73 86-91 138-143 157-159 179-184: 72x24; 17-19 45-56 209-211: 14x14;
24-29 60-61 104-105 128-129 160-163 165-166: 104x24; 30-35: 14x7; 36-41 122-127 167-172: 23x24;
42 189-190: 62x8; 43-44: 15x32; 74-85 92-103 252: 24x24; 106 164 276: 4x14;
107-121 132-135 148-149 173-178 247 254-255 261: 16x30; 130-131: 54x48; 136-137: 9x9;
144-147 248-251: 14x30; 150-156 256: 156x64; 185-188 321-324: 30x30; 191: 357x29; 192-193: 22x46;
194-201 212-215 243-246: 20x20; 202-207 266-268: 29x29; 208: 51x29; 216-233: 33x29; 234-239: 25x11;
240: 69x10; 241-242: 19x50; 253 257: 41x82; 258: 14x8; 259-260: 229x67; 262-265: 45x45; 269-275: 75x36;
277-278: 150x36; 279: 30x28; 280: 20x42; 281-283 285-287: 100x25; 284: 300x60; 288-290: 35x35;
295-300: 40x69; 301: 25x48; 302-305 325-330: 30x30 png; 306: 40x29; 307-316: 22x24; 317-320 331: 27x27 png
"""
COLOUR_FACES = {291: (80, 120, 180, 128), 292: (120, 120, 80, 128), 293: (0, 120, 180, 128),
                294: (255, 80, 180, 128)}
TALL = {(16, 30), (14, 30), (15, 32), (22, 46), (19, 50), (20, 42), (41, 82)}


def parse_sizes():
    sizes, png = {}, set()
    for part in SIZES.replace("\n", " ").split(";"):
        ids, size = part.split(":")
        fields = size.split()
        w, h = map(int, fields[0].split("x"))
        for run in ids.split():
            a, _, b = run.partition("-")
            for i in range(int(a), int(b or a) + 1):
                sizes[i] = (w, h)
                if len(fields) > 1:
                    png.add(i)
    return sizes, png


def read_glyphs(path):
    text = open(path).read()
    body = re.sub(r"//[^\n]*", "", text[text.index("{") + 1:text.index("};")])
    data = [int(v, 16) for v in re.findall(r"0x([0-9a-fA-F]{2})", body)]
    return [data[c * 8:c * 8 + 8] for c in range(256)]


def layout(sizes, png):
    """Boxes {id: (x, y, w, h)} on the PCX sheet."""
    occ = np.zeros((SHEET_H, SHEET_W), dtype=np.int32)
    boxes = {}

    def put(i, x, y):
        w, h = sizes[i]
        assert not occ[y:y + h, x:x + w].any(), i
        occ[y:y + h, x:x + w] = 1
        boxes[i] = (x, y, w, h)

    put(0, 0, 0)
    for i in (2, 3, 4):
        put(i, 13 * (i - 1), 0)
    for i in range(5, 17):
        put(i, 52 + 72 * (i - 5), 0)
    put(269, 1088, 320)
    shared = {1: 0, 273: 269, 274: 269}
    rest = [i for i in sizes if i not in png and i not in boxes and i not in shared and i not in COLOUR_FACES]
    rest.sort(key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    for i in rest:
        w, h = sizes[i]
        sat = np.zeros((SHEET_H + 1, SHEET_W + 1), dtype=np.int32)
        sat[1:, 1:] = occ.cumsum(0).cumsum(1)
        win = sat[h:, w:] - sat[:-h, w:] - sat[h:, :-w] + sat[:-h, :-w]
        free = np.argwhere(win == 0)
        if not len(free):
            sys.exit("icon %d does not fit the sheet" % i)
        y, x = free[0]
        put(i, int(x), int(y))
    for i, j in shared.items():
        boxes[i] = boxes[j]
    return boxes


def png_layout(sizes):
    boxes, x = {}, 0
    for i in (302, 303, 304, 305, 325, 326, 327):
        boxes[i] = (x, 0, 30, 30)
        x += 30
    x = 0
    for i in (328, 329, 330):
        boxes[i] = (x, 30, 30, 30)
        x += 30
    for i in (317, 318, 319, 320):
        boxes[i] = (x, 30, 27, 27)
        x += 27
    boxes[331] = (90, 57, 27, 27)
    for i, (bx, by, w, h) in boxes.items():
        assert sizes[i] == (w, h) and bx + w <= 210 and by + h <= 84
    return boxes


class Canvas:
    def __init__(self, w, h, rgb=(0, 0, 0)):
        self.px = np.zeros((h, w, 3), dtype=np.uint8)
        self.px[:, :] = rgb

    def fill(self, x0, y0, x1, y1, rgb):
        self.px[max(y0, 0):max(y1, 0), max(x0, 0):max(x1, 0)] = rgb

    def frame(self, x0, y0, x1, y1, light, dark):
        self.fill(x0, y0, x1, y0 + 1, light)
        self.fill(x0, y0, x0 + 1, y1, light)
        self.fill(x0, y1 - 1, x1, y1, dark)
        self.fill(x1 - 1, y0, x1, y1, dark)

    def text(self, glyphs, x, y, s, rgb, scale=1, clip=None):
        cx0, cy0, cx1, cy1 = clip or (0, 0, self.px.shape[1], self.px.shape[0])
        for n, ch in enumerate(s):
            g = glyphs[ord(ch)]
            for r in range(8):
                for c in range(8):
                    if g[r] & (0x80 >> c):
                        px, py = x + (n * 8 + c) * scale, y + r * scale
                        self.fill(max(px, cx0), max(py, cy0), min(px + scale, cx1), min(py + scale, cy1), rgb)

    def save_pcx(self, path):
        h, w, _ = self.px.shape
        raw = path + ".rgb"
        with open(raw, "wb") as f:
            f.write(self.px.tobytes())
        subprocess.run([CONVERT, "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:" + raw, "-type", "TrueColor",
                        "PCX:" + path], check=True)
        os.remove(raw)


FACE_STATES = [(200, 200, 200), (215, 225, 245), (225, 235, 250), (150, 160, 175), (180, 180, 180),
               (140, 170, 210), (160, 185, 220), (190, 170, 120)]


def draw_face(cv, glyphs, i, x, y, w, h, label=True):
    cv.fill(x, y, x + w, y + h, (180, 190, 205))
    cv.frame(x, y, x + w, y + h, (250, 250, 250), (70, 80, 95))
    if label and h >= 9:
        s = str(i)
        tx = x + max((w - 8 * len(s)) // 2, 1)
        ty = y + (h - 8) // 2
        cv.text(glyphs, tx, ty, s, (20, 30, 60), clip=(x + 1, y + 1, x + w - 1, y + h - 1))


def draw_button_face(cv, glyphs, i, x, y, w, h, state):
    top = FACE_STATES[state % 8]
    bottom = tuple(max(c - 40, 0) for c in top)
    for r in range(h):
        t = r / max(h - 1, 1)
        cv.fill(x, y + r, x + w, y + r + 1, tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    cv.frame(x, y, x + w, y + h, (255, 255, 255), (60, 60, 70))
    s = str(i)
    cv.text(glyphs, x + (w - 8 * len(s)) // 2, y + (h - 8) // 2, s, (30, 30, 40))


def draw_check(cv, i, x, y, radio):
    on, disabled = i in (1, 3, 21, 23), i in (3, 4, 22, 23)
    ring = (120, 120, 120) if disabled else (30, 30, 30)
    inside = (220, 220, 220) if disabled else (255, 255, 255)
    if radio:
        yy, xx = np.mgrid[0:13, 0:13]
        d = (xx - 6) ** 2 + (yy - 6) ** 2
        sub = cv.px[y:y + 13, x:x + 13]
        sub[d <= 36] = ring
        sub[d <= 25] = inside
        if on:
            sub[d <= 6] = ring
    else:
        cv.fill(x, y, x + 13, y + 13, ring)
        cv.fill(x + 1, y + 1, x + 12, y + 12, inside)
        if on:
            for k in range(7):
                yy = y + 3 + k if k < 3 else y + 8 - (k - 3)
                cv.fill(x + 3 + k, yy, x + 4 + k, yy + 2, ring)


def draw_tall(cv, glyphs, i, x, y, w, h):
    """Image in the top half, mask in the bottom half: the image is 0 outside its
    shape, the mask all ones outside and 0 under it."""
    half = h // 2
    yy, xx = np.mgrid[0:half, 0:w]
    cx, cy = (w - 1) / 2, (half - 1) / 2
    shape = ((xx - cx) / (w / 2)) ** 2 + ((yy - cy) / (half / 2)) ** 2 <= 1.0
    img = np.zeros((half, w, 3), dtype=np.uint8)
    hue = (i * 53) % 256
    img[shape] = (hue, 255 - hue, 160)
    img[shape & (yy < half // 3)] = (250, 220, 90)
    mask = np.full((half, w, 3), 255, dtype=np.uint8)
    mask[shape] = 0
    cv.px[y:y + half, x:x + w] = img
    cv.px[y + half:y + 2 * half, x:x + w] = mask


def draw_tablet(cv, glyphs, i, x, y, w, h):
    cv.fill(x, y, x + w, y + h, (40, 44, 52))
    cv.fill(x + 3, y + 3, x + w - 3, y + h - 3, (70, 130, 180))
    cv.fill(x + 5, y + 5, x + w - 5, y + h - 8, (200, 225, 240))
    cv.fill(x + w // 2 - 2, y + h - 6, x + w // 2 + 2, y + h - 4, (230, 230, 230))
    if h >= 20:
        cv.text(glyphs, x + 7, y + 7, str(i), (20, 40, 80))


BUTTON_FACE_SIZES = {(72, 24), (104, 24), (23, 24), (24, 24), (156, 64), (75, 36), (150, 36), (100, 25),
                     (33, 29), (45, 45)}


def draw_sheet(glyphs, sizes, boxes):
    cv = Canvas(SHEET_W, SHEET_H, (0, 0, 0))
    done = set()
    for i in sorted(boxes):
        x, y, w, h = boxes[i]
        if (x, y) in done:
            continue
        done.add((x, y))
        if i <= 4:
            draw_check(cv, i, x, y, False)
        elif 20 <= i <= 23:
            draw_check(cv, i, x, y, True)
        elif i in (259, 260, 266, 267, 268):
            draw_tablet(cv, glyphs, i, x, y, w, h)
        elif (w, h) in TALL:
            draw_tall(cv, glyphs, i, x, y, w, h)
        elif (w, h) in BUTTON_FACE_SIZES:
            draw_button_face(cv, glyphs, i, x, y, w, h, i)
        else:
            draw_face(cv, glyphs, i, x, y, w, h)
    return cv


def draw_logo(glyphs):
    text = "Halcyra VARN"
    scale = 3
    w, h = len(text) * 8 * scale + 24, 8 * scale + 20
    cv = Canvas(w, h, (16, 40, 72))
    cv.frame(0, 0, w, h, (120, 170, 220), (8, 20, 40))
    cv.text(glyphs, 14, 12, text, (0, 0, 0), scale)
    cv.text(glyphs, 12, 10, text, (240, 245, 255), scale)
    return cv


def write_table(path, sizes, png, boxes, pboxes):
    rows = []
    groups = [("check boxes and radio buttons", lambda i: i <= 4 or 20 <= i <= 23),
              ("tablet pictures", lambda i: i in (259, 260, 266, 267, 268)),
              ("image over mask", lambda i: sizes[i] in TALL),
              ("colour faces", lambda i: i in COLOUR_FACES),
              ("PNG sheet", lambda i: i in png),
              ("faces", lambda i: True)]
    seen = set()
    for name, test in groups:
        rows.append("    // %s" % name)
        for i in sorted(sizes):
            if i in seen or not test(i):
                continue
            seen.add(i)
            if i in COLOUR_FACES:
                f, b = "star", COLOUR_FACES[i]
            elif i in png:
                x, y, w, h = pboxes[i]
                f, b = "png", (x, x + w, y, y + h)
            else:
                x, y, w, h = boxes[i]
                f, b = "pcx", (x, x + w, y, y + h)
            rows.append("    {%d, %s, {%d, %d, %d, %d}}," % ((i, f) + tuple(b)))
    out = ["// Default icons of the two picture sheets (generated by tools/icongen/icon_sheet.py).",
           '#include "draw/drawmgr/iconmgr.h"', "",
           'static const char pcx[] = "graphics.pcx";',
           'static const char png[] = "graphics.png";',
           'static const char star[] = "*";', "",
           "IconMgr::iconlist IconMgr::_default_icons[] = {"] + rows + [
           "    {0, nullptr, {0, 0, 0, 0}},", "};", "",
           "const int iconmgr_default_count = %d;" % len(sizes), ""]
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(out))
    os.replace(tmp, path)


def main():
    glyphs = read_glyphs(sys.argv[1])
    sizes, png = parse_sizes()
    for i in COLOUR_FACES:
        sizes[i] = None
    assert sorted(sizes) == list(range(332)), "ids 0-331 once each"
    boxes = layout({i: s for i, s in sizes.items() if s}, png)
    pboxes = png_layout(sizes)
    sheet = draw_sheet(glyphs, sizes, boxes)
    logo = draw_logo(glyphs)
    for d in sys.argv[3:]:
        os.makedirs(d, exist_ok=True)
        sheet.save_pcx(os.path.join(d, "graphics.pcx"))
        logo.save_pcx(os.path.join(d, "logovarn_online.icn"))
    write_table(sys.argv[2], sizes, png, boxes, pboxes)


if __name__ == "__main__":
    main()
