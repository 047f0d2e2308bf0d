#!/usr/bin/env python3
"""Oracle for the zoomed blit, the Porter-Duff blend, the bilinear scalers and the
blend table: random cases are written to a file, the Windows program runs them,
and every output pixel is compared with a reference written here from the
formulas (numpy for the 16 MB table)."""
import os
import random
import struct
import subprocess
import sys

import numpy as np

EXE = sys.argv[1]
BUILD = os.environ["VARN_BUILD"]
SRC = os.environ["VARN_SOURCE"]
WORK = os.path.join(BUILD, "scratch", "draw_ref_zoom")
WIN = "T:\\draw_ref_zoom\\"
os.makedirs(WORK, exist_ok=True)
rng = random.Random(20261218)


def T(a, s, d):
    return (a * s + (255 - a) * d) // 255


# ---------------------------------------------------------------- bilinear
def channel(p, pr, q, qr, fx, fy, right):
    top = p << 15
    bot = q << 15
    if right:
        top += fx * (pr - p)
        bot += fx * (qr - q)
    v = top + fy * ((bot - top) >> 15)
    return 0 if v < 0 else min(v >> 15, 255)


def sample(img, w, h, X, Y, x0=0, y0=0):
    """Filtered ARGB at 16.16 (X, Y) of the w x h area of img starting at (x0, y0)."""
    sy = 0 if Y < 0 else Y >> 16
    fy = 0 if Y < 0 else (Y >> 1) & 0x7FFF
    sx = X >> 16
    fx = (X >> 1) & 0x7FFF
    right = X < ((w - 1) << 16)
    below = Y < ((h - 1) << 16) and sy + 1 < h  # a 1-row source has no next row
    p = img[y0 + sy][x0 + sx]
    pr = img[y0 + sy][x0 + sx + 1] if right else p
    q = img[y0 + sy + 1][x0 + sx] if below else p
    qr = (img[y0 + sy + 1][x0 + sx + 1] if right else q) if below else pr
    out = 0
    for sh in (0, 8, 16, 24):
        c = channel((p >> sh) & 255, (pr >> sh) & 255, (q >> sh) & 255, (qr >> sh) & 255, fx, fy, right)
        out |= c << sh
    return out


def clip(c, b):
    """Intersection of half-open boxes (xmin, xmax, ymin, ymax), or None."""
    r = (max(c[0], b[0]), min(c[1], b[1]), max(c[2], b[2]), min(c[3], b[3]))
    return r if r[0] < r[1] and r[2] < r[3] else None


def trunc_step(z):
    v = int(z * 65536.0)
    return max(-2147483647, min(2147483647, v))


def ref_zoom(src, sw_, sh_, dst, dw_, dh_, sbox, dbox, mode, clipbox, fill, fillpx, zx, zy):
    dst = [row[:] for row in dst]
    dw, dh = dbox[1] - dbox[0], dbox[3] - dbox[2]
    if dw <= 0 or dh <= 0:
        return dst
    sw = max(0, sbox[1] - sbox[0])
    sh = max(0, sbox[3] - sbox[2])
    stx = trunc_step(zx) if zx not in (None, 0.0) else (sw << 16) // dw
    sty = trunc_step(zy) if zy not in (None, 0.0) else (sh << 16) // dh
    if zx == 0.0 and zy == 0.0:
        stx = sty = 0x10000
    elif zx == 0.0:
        stx = sty
    elif zy == 0.0:
        sty = stx
    area = (0, dw_, 0, dh_)
    if clipbox is not None:
        area = clip(area, clipbox)
        if area is None:
            return dst
    X0 = (area[0] - dbox[0]) * stx if dbox[0] < area[0] else 0
    Y0 = (area[2] - dbox[2]) * sty if dbox[2] < area[2] else 0
    d = clip(area, dbox)
    if d is None:
        return dst
    if fill:
        for y in range(d[2], d[3]):
            for x in range(d[0], d[1]):
                dst[y][x] = fillpx
        return dst
    if sw == 0 or sh == 0:
        return dst
    r = clip((0, sw_, 0, sh_), sbox)  # samples only from inside the picture
    if r is None:
        return dst
    rw, rh = r[1] - r[0], r[3] - r[2]
    offx, offy = (r[0] - sbox[0]) << 16, (r[2] - sbox[2]) << 16
    Y = Y0 - offy
    for y in range(d[2], d[3]):
        if Y < -0xFFFF or Y >= rh << 16:
            for x in range(d[0], d[1]):
                dst[y][x] = 0
        else:
            X = X0 - offx
            for x in range(d[0], d[1]):
                if X < 0 or X >= rw << 16:
                    if mode != 2:
                        dst[y][x] = 0
                else:
                    v = sample(src, rw, rh, X, Y, r[0], r[2])
                    if mode == 1:
                        dst[y][x] = v
                    elif mode == 2:
                        a = v >> 24
                        dv = dst[y][x]
                        dst[y][x] = (T(a, (v >> 16) & 255, (dv >> 16) & 255) << 16 |
                                     T(a, (v >> 8) & 255, (dv >> 8) & 255) << 8 | T(a, v & 255, dv & 255))
                    else:
                        dst[y][x] = v & 0xFFFFFF
                X += stx
        Y += sty
    return dst


# ---------------------------------------------------------------- blend
def ref_pixel(s, d, ga, op, unpre, usa, uda):
    Sa = (s >> 24) if usa else 255
    if ga != 255:
        Sa = Sa * (ga + 1) >> 8
    S = [(s >> sh) & 255 for sh in (0, 8, 16)]
    if Sa != 255:
        S = [c * (Sa + 1) >> 8 for c in S]
    Da = (d >> 24) if uda else 255
    D = [(d >> sh) & 255 for sh in (0, 8, 16)]
    if Da != 255:
        D = [c * (Da + 1) >> 8 for c in D]
    P, L, Q = 255 - Sa, Sa + 1, 255 - Da
    if op > 11:
        op = 0
    col = {
        0: lambda sc, dc: sc,
        1: lambda sc, dc: dc,
        2: lambda sc, dc: 0,
        3: lambda sc, dc: sc + (dc * P >> 8) if Sa != 255 else sc,
        4: lambda sc, dc: (sc * Q >> 8) + dc,
        5: lambda sc, dc: sc * (Da + 1) >> 8,
        6: lambda sc, dc: dc * L >> 8,
        7: lambda sc, dc: sc * Q >> 8,
        8: lambda sc, dc: dc * P >> 8,
        9: lambda sc, dc: (dc * P + sc * (Da + 1)) >> 8,
        10: lambda sc, dc: (sc * Q + dc * L) >> 8,
        11: lambda sc, dc: (dc * P + sc * Q) >> 8,
    }[op]
    A = {
        0: Sa, 1: Da, 2: 0,
        3: Sa + ((Da + 1) * P >> 8) if Sa != 255 else Sa,
        4: Da + (L * Q >> 8), 5: Sa * (Da + 1) >> 8, 6: Da * L >> 8, 7: Sa * Q >> 8,
        8: Da * P >> 8, 9: Da, 10: Sa, 11: (Da * P + Sa * Q) >> 8,
    }[op]
    C = [col(S[i], D[i]) for i in range(3)]
    if unpre and A != 255:
        C = [(c << 8) // (A + 1) for c in C]
    return (A << 24 | C[2] << 16 | C[1] << 8 | C[0]) & 0xFFFFFFFF


def ref_blend(src, sw_, sh_, dst, dw_, dh_, sb, db, ga, key, lim, op, unpre, usa, uda):
    dst = [row[:] for row in dst]
    if sb[1] - sb[0] != db[1] - db[0] or sb[3] - sb[2] != db[3] - db[2]:
        return 0, dst
    cs = clip((0, sw_, 0, sh_), sb)
    if cs is None:
        return 1, dst
    dx, dy = db[0] - sb[0], db[2] - sb[2]
    cd = clip((0, dw_, 0, dh_), (cs[0] + dx, cs[1] + dx, cs[2] + dy, cs[3] + dy))
    if cd is None:
        return 1, dst
    for y in range(cd[2], cd[3]):
        for x in range(cd[0], cd[1]):
            s = src[y - dy][x - dx]
            d = dst[y][x]
            if key and (s | 0xFF000000) <= key:
                continue
            if lim and (d | 0xFF000000) > lim:
                continue
            if op == 3 and not key and not lim and ga == 255 and usa and not uda and unpre:
                a = s >> 24
                dst[y][x] = (T(a, (s >> 16) & 255, (d >> 16) & 255) << 16 |
                             T(a, (s >> 8) & 255, (d >> 8) & 255) << 8 | T(a, s & 255, d & 255))
            elif op == 0 and not key and not lim and ga == 255 and not usa and not uda and unpre:
                dst[y][x] = s
            else:
                dst[y][x] = ref_pixel(s, d, ga, op, unpre, usa, uda)
    return 1, dst


# ---------------------------------------------------------------- scalers
def ref_scale(which, src, sw, sh, dst, dw, dh, out32, is565, x0, y0, stx, sty):
    out = bytearray()
    for j in range(dh):
        Y = y0 + j * sty
        rowbytes = bytearray()
        if Y < -0xFFFF or Y >= sh << 16:
            rowbytes = bytearray(dw * (4 if out32 else 2))
        else:
            for i in range(dw):
                X = x0 + i * stx
                inside = 0 <= X < sw << 16
                v = sample(src, sw, sh, X, Y) if inside else 0
                if which == 2:
                    d = dst[j][i]
                    if inside:
                        a = v >> 24
                        d = (T(a, (v >> 16) & 255, (d >> 16) & 255) << 16 |
                             T(a, (v >> 8) & 255, (d >> 8) & 255) << 8 | T(a, v & 255, d & 255))
                    rowbytes += struct.pack("<I", d)
                elif out32:
                    rowbytes += struct.pack("<I", v if which == 1 else v & 0xFFFFFF)
                else:
                    R, G, B = (v >> 16) & 255, (v >> 8) & 255, v & 255
                    p = ((R & 0xF8) << 8 | (G & 0xFC) << 3 | B >> 3) if is565 else \
                        ((R & 0xF8) << 7 | (G & 0xF8) << 2 | B >> 3)
                    rowbytes += struct.pack("<H", p if inside else 0)
        out += rowbytes
    if not out32 and which != 2:
        # the rest of the 4-byte-per-pixel buffer keeps the destination's bytes
        tail = bytearray()
        for row in dst:
            for v in row:
                tail += struct.pack("<I", v)
        out += tail[len(out):]
    return bytes(out)


# ---------------------------------------------------------------- cases
def rand_img(w, h, alpha=True):
    return [[rng.getrandbits(32) if alpha else rng.getrandbits(24) for _ in range(w)] for _ in range(h)]


def pack_img(img):
    h, w = len(img), len(img[0])
    b = struct.pack("<II", w, h)
    for row in img:
        b += struct.pack("<%dI" % w, *row)
    return b


def pack_box(b):
    return struct.pack("<4i", *b)


cases = bytearray()
expect = []  # (kind, payload)

# 2 x 1 into 4 x 1, mode 0: steps 0x8000, samples at X = 0, 0.5, 1.0, 1.5.
fixed = [([[0x00000000, 0x00FF00FF]], (0, 2, 0, 1), [[0x11111111] * 4], (0, 4, 0, 1), 0, None, 0, 0, None, None),
         # a destination box 3 pixels left of the drawable area: sampling starts at 3 * step_x
         ([[0x000000, 0x102030, 0x405060, 0x708090]], (0, 4, 0, 1), [[0] * 6], (-3, 5, 0, 1), 0, None, 0, 0,
          None, None),
         # zoom_x 0.0 takes zoom_y's step 0.5
         ([[0x000000, 0x808080], [0xFFFFFF, 0x202020]], (0, 2, 0, 2), [[0] * 5] * 4, (0, 5, 0, 4), 1, None, 0, 0,
          0.0, 0.5)]
for _ in range(140):
    sw_, sh_ = rng.randint(1, 12), rng.randint(1, 10)
    dw_, dh_ = rng.randint(1, 16), rng.randint(1, 14)
    src = rand_img(sw_, sh_)
    dst = rand_img(dw_, dh_)
    sx0 = rng.randint(-3, sw_ - 1)
    sy0 = rng.randint(-3, sh_ - 1)
    sbox = (sx0, sx0 + rng.randint(0, sw_ + 3), sy0, sy0 + rng.randint(0, sh_ + 3))
    dx0 = rng.randint(-5, dw_)
    dy0 = rng.randint(-5, dh_)
    dbox = (dx0, dx0 + rng.randint(-1, 20), dy0, dy0 + rng.randint(-1, 18))
    mode = rng.choice([0, 1, 2, 2, 5])
    cl = None
    if rng.random() < 0.3:
        c0 = rng.randint(-2, dw_)
        c2 = rng.randint(-2, dh_)
        cl = (c0, c0 + rng.randint(0, 12), c2, c2 + rng.randint(0, 12))
    fill = 1 if rng.random() < 0.1 else 0
    zx = zy = None
    r = rng.random()
    if r < 0.15:
        zx = rng.choice([0.0, 0.5, 0.75, 1.5, 0.33])
    elif r < 0.3:
        zy = rng.choice([0.0, 0.5, 2.0])
    elif r < 0.4:
        zx, zy = 0.0, 0.0
    elif r < 0.5:
        zx, zy = 0.0, 0.5
    fixed.append((src, sbox, dst, dbox, mode, cl, fill, rng.getrandbits(32), zx, zy))

# The known results of the first case.
assert ref_zoom(*(lambda f: (f[0], 2, 1, f[2], 4, 1, f[1], f[3], 0, None, 0, 0, None, None))(fixed[0]))[0] == \
    [0x00000000, 0x007F007F, 0x00FF00FF, 0x00FF00FF]
for (src, sbox, dst, dbox, mode, cl, fill, fpx, zx, zy) in fixed:
    cases += struct.pack("<I", 1) + pack_img(src) + pack_img(dst) + pack_box(sbox) + pack_box(dbox)
    cases += struct.pack("<iI", 32, mode)
    cases += struct.pack("<I", 1 if cl else 0) + pack_box(cl or (0, 0, 0, 0))
    cases += struct.pack("<II", fill, fpx)
    cases += struct.pack("<Id", 1 if zx is not None else 0, zx or 0.0)
    cases += struct.pack("<Id", 1 if zy is not None else 0, zy or 0.0)
    ref = ref_zoom(src, len(src[0]), len(src), dst, len(dst[0]), len(dst), sbox, dbox, mode, cl, fill, fpx, zx, zy)
    expect.append(("zoom", 1, ref, (sbox, dbox, mode, cl, fill, zx, zy)))

for _ in range(700):
    sw_, sh_ = rng.randint(1, 8), rng.randint(1, 8)
    dw_, dh_ = rng.randint(1, 8), rng.randint(1, 8)
    src = rand_img(sw_, sh_)
    dst = rand_img(dw_, dh_)
    for row in src:  # some opaque and transparent pixels
        for i in range(len(row)):
            k = rng.random()
            if k < 0.2:
                row[i] |= 0xFF000000
            elif k < 0.3:
                row[i] &= 0x00FFFFFF
    w, h = rng.choice([0] + [rng.randint(1, 6)] * 9), rng.randint(1, 6)
    sx, sy = rng.randint(-1, sw_ - 1), rng.randint(-1, sh_ - 1)
    dx, dy = rng.randint(-1, dw_ - 1), rng.randint(-1, dh_ - 1)
    sb = (sx, sx + w, sy, sy + h)
    db = (dx, dx + w + (1 if rng.random() < 0.05 else 0), dy, dy + h)
    op = rng.choice(list(range(12)) + [3, 3, 0, 0, 13])
    ga = rng.choice([255, 255, 128, 0, 77])
    key = rng.choice([0, 0, 0, 0xFF000000, 0xFF808080])
    lim = rng.choice([0, 0, 0, 0xFF7F7F7F])
    unpre, usa, uda = rng.randint(0, 1), rng.randint(0, 1), rng.randint(0, 1)
    if rng.random() < 0.2:  # the fast paths
        ga, key, lim, unpre = 255, 0, 0, 1
        op, usa, uda = rng.choice([(3, 1, 0), (0, 0, 0)])
    cases += struct.pack("<I", 2) + pack_img(src) + pack_img(dst) + pack_box(sb) + pack_box(db)
    cases += struct.pack("<7I", ga, key, lim, op, unpre, usa, uda)
    res, ref = ref_blend(src, sw_, sh_, dst, dw_, dh_, sb, db, ga, key, lim, op, unpre, usa, uda)
    expect.append(("blend", res, ref, (sb, db, op, ga, key, lim, unpre, usa, uda)))

for _ in range(40):
    which = rng.choice([0, 1, 2])
    sw_, sh_ = rng.randint(1, 9), rng.randint(1, 9)
    dw_, dh_ = rng.randint(1, 12), rng.randint(1, 12)
    src = rand_img(sw_, sh_)
    dst = rand_img(dw_, dh_)
    out32 = 1 if which == 2 else rng.randint(0, 1)
    is565 = rng.randint(0, 1)
    x0 = rng.randint(-0x20000, 0x20000)
    y0 = rng.randint(-0x20000, 0x20000)
    stx = rng.randint(0x2000, 0x30000)
    sty = rng.randint(0x2000, 0x30000)
    cases += struct.pack("<II", 4, which) + pack_img(src) + pack_img(dst)
    cases += struct.pack("<II4i", out32, is565, x0, y0, stx, sty)
    ref = ref_scale(which, src, sw_, sh_, dst, dw_, dh_, out32, is565, x0, y0, stx, sty)
    expect.append(("scale", None, ref, (which, out32, is565, x0, y0, stx, sty)))

cases += struct.pack("<I", 3)
expect.append(("table", None, None, None))

with open(os.path.join(WORK, "cases.bin"), "wb") as f:
    f.write(cases)
run = subprocess.run([os.path.join(SRC, "scripts", "wine-run"), EXE, WIN + "cases.bin", WIN + "out.bin"],
                     capture_output=True, text=True, timeout=600)
if run.returncode != 0:
    print(run.stdout, run.stderr)
    sys.exit("the program failed: %d" % run.returncode)
data = open(os.path.join(WORK, "out.bin"), "rb").read()

pos = 0
bad = 0
for kind, res, ref, info in expect:
    if kind in ("zoom", "blend"):
        got_res = struct.unpack_from("<i", data, pos)[0]
        pos += 4
        h, w = len(ref), len(ref[0])
        got = struct.unpack_from("<%dI" % (w * h), data, pos)
        pos += 4 * w * h
        want = [v for row in ref for v in row]
        if got_res != res or list(got) != want:
            bad += 1
            if bad <= 5:
                print("MISMATCH", kind, info, "result", got_res, res)
                for i, (g, e) in enumerate(zip(got, want)):
                    if g != e:
                        print("  at", i % w, i // w, hex(g), "want", hex(e))
                        break
    elif kind == "scale":
        got = data[pos:pos + len(ref)]
        pos += len(ref)
        if got != ref:
            bad += 1
            if bad <= 5:
                print("MISMATCH scale", info)
    else:
        t = np.frombuffer(data, dtype=np.uint8, count=1 << 24, offset=pos)
        pos += 1 << 24
        a = np.arange(256, dtype=np.int64).reshape(256, 1, 1)
        s = np.arange(256, dtype=np.int64).reshape(1, 256, 1)
        d = np.arange(256, dtype=np.int64).reshape(1, 1, 256)
        want = np.clip((a * s + (255 - a) * d) // 255, 0, 255).astype(np.uint8).reshape(-1)
        if not np.array_equal(t, want):
            bad += 1
            idx = int(np.nonzero(t != want)[0][0])
            print("MISMATCH table at", idx >> 16, (idx >> 8) & 255, idx & 255)
        for (aa, ss, dd, v) in ((0, 9, 77, 77), (255, 9, 77, 9), (128, 255, 0, 128), (1, 255, 0, 1),
                                (254, 0, 255, 1)):
            if t[aa << 16 | ss << 8 | dd] != v:
                bad += 1
                print("MISMATCH table edge", aa, ss, dd)
if pos != len(data):
    sys.exit("output length %d, expected %d" % (len(data), pos))
print(len(expect), "cases,", bad, "mismatches")
sys.exit(1 if bad else 0)
