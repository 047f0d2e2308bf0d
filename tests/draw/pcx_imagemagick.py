"""PCX files against ImageMagick (/usr/bin/convert from Debian).

Fixtures: 24-bit and 8-bit files written by ImageMagick; 1-, 2- and 4-bit and
four-plane files written here (each first checked to decode in ImageMagick as
this script means it). `pcx_tool` loads them under Wine through the pixel-map
file hook; the pixels must equal ImageMagick's decoding. Files that pcx_tool
saves must decode in ImageMagick to the pixels that were saved.
"""
import os
import struct
import subprocess
import sys

CONVERT = "/usr/bin/convert"
tool = sys.argv[1]
build = os.environ["VARN_BUILD"]
wine = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
scratch = os.path.join(build, "scratch", "draw_pcx_im")
os.makedirs(scratch, exist_ok=True)
failures = []


def lin(name):
    return os.path.join(scratch, name)


def win(name):
    return "T:\\draw_pcx_im\\" + name


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)
    return cond


# --- ImageMagick side -------------------------------------------------------

def im_decode(name, missing_trailer=False):
    """(width, height, [(r, g, b)...]) as ImageMagick reads the file.

    ImageMagick decodes an 8-bit file without the 256-colour trailer through the
    header palette but then reports the end of the file (exit status 1):
    `missing_trailer` accepts that one complaint."""
    def run(args, text):
        r = subprocess.run([CONVERT, lin(name)] + args, capture_output=True, text=text)
        complaint = r.stderr if text else r.stderr.decode()
        if r.returncode != 0 and not (missing_trailer and "unexpected end-of-file" in complaint):
            raise RuntimeError("%s: %s" % (name, complaint))
        return r.stdout
    size = run(["-format", "%w %h", "info:"], True).split()
    w, h = int(size[0]), int(size[1])
    raw = run(["-depth", "8", "rgb:-"], False)
    assert len(raw) == w * h * 3, (name, len(raw))
    return w, h, [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def write_ppm(name, w, h, pixels):
    with open(lin(name), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(bytes(c for p in pixels for c in p))


def source_image(w, h, colours):
    """Blocks and stripes with runs of equal pixels, from a fixed set of colours."""
    out = []
    for y in range(h):
        for x in range(w):
            k = ((x // 3) * 7 + (y // 2) * 5 + (x * y) % 3) % len(colours)
            out.append(colours[k])
    return out


def pcx_header(name):
    d = open(lin(name), "rb").read(128)
    return {"version": d[1], "bits": d[3], "planes": d[65], "bpl": d[66] | d[67] << 8,
            "width": (d[8] | d[9] << 8) - (d[4] | d[5] << 8) + 1}


def has_trailer(name):
    d = open(lin(name), "rb").read()
    return len(d) > 128 + 769 and d[-769] == 0x0C


# --- our own PCX writer for the formats ImageMagick does not write ------------

def encode_line(line):
    out, i = bytearray(), 0
    while i < len(line):
        run = 1
        while i + run < len(line) and run < 63 and line[i + run] == line[i]:
            run += 1
        if run > 1 or line[i] >= 0xC0:
            out += bytes([0xC0 | run, line[i]])
        else:
            out.append(line[i])
        i += run
    return bytes(out)


def write_pcx(name, w, h, bits, planes, indices, palette, version=5, trailer=None):
    """Index pixels split into `planes` planes of `bits` bits, MSB first."""
    bpl = (w * bits + 15) // 16 * 2
    hdr = bytearray(128)
    hdr[0], hdr[1], hdr[2], hdr[3] = 0x0A, version, 1, bits
    struct.pack_into("<HHHH", hdr, 4, 0, 0, w - 1, h - 1)
    for i, (r, g, b) in enumerate(palette[:16]):
        hdr[16 + 3 * i:19 + 3 * i] = bytes([r, g, b])
    hdr[65] = planes
    struct.pack_into("<HH", hdr, 66, bpl, 1)
    body = bytearray()
    for y in range(h):
        for p in range(planes):
            line = bytearray(bpl)
            for x in range(w):
                v = (indices[y * w + x] >> (p * bits)) & ((1 << bits) - 1)
                bit = x * bits
                line[bit // 8] |= v << (8 - bits - bit % 8)
            body += encode_line(line)
    if trailer is not None:
        body += bytes([0x0C]) + bytes(c for p in trailer for c in p) + bytes(768 - 3 * len(trailer))
    open(lin(name), "wb").write(bytes(hdr) + bytes(body))


# --- pcx_tool -----------------------------------------------------------------

def tool_run(*args):
    r = subprocess.run([wine, tool] + list(args), capture_output=True, text=True)
    return r.returncode


def parse_dump(name):
    lines = open(lin(name)).read().split("\n")
    if lines[0] == "fail":
        return None
    _, w, h, bits = lines[0].split()
    w, h = int(w), int(h)
    parts = lines[1].split()[1:]
    cmap = None
    if parts[0] != "none":
        cmap = [tuple(int(v) for v in e.split(",")) for e in parts[1:]]
    pixels = [int(v, 16) for row in lines[2:2 + h] for v in row.split()]
    return {"w": w, "h": h, "bits": int(bits), "map": cmap, "pixels": pixels}


def load(name, bits, is565=0):
    out = name + ".%d.%d.txt" % (bits, is565)
    if tool_run("load", win(name), str(bits), str(is565), win(out)) != 0:
        return None
    return parse_dump(out)


def convert(name):
    out = name + ".conv.txt"
    if tool_run("convert", win(name), win(out)) != 0:
        return None
    return parse_dump(out)


def rgb32(p):
    return (p[0] << 16) | (p[1] << 8) | p[2]


def pack565(p):
    return (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3


def pack555(p):
    return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | p[2] >> 3


def first_diff(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "pixel %d: %r != %r" % (i, x, y)
    return "lengths %d, %d" % (len(a), len(b))


def expect_pixels(got, want, what):
    if check(got is not None, what + ": loads"):
        check(got["pixels"] == want, what + ": " + first_diff(got["pixels"], want))


PALETTE = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 160, 0), (0, 0, 255), (250, 200, 10), (120, 30, 200),
           (33, 66, 99), (200, 100, 50), (10, 250, 250), (128, 128, 128), (90, 0, 30), (1, 2, 3), (240, 240, 200),
           (60, 200, 120), (222, 111, 0)]
PALETTE40 = PALETTE + [((i * 37) % 256, (i * 91) % 256, (i * 53 + 7) % 256) for i in range(24)]

# --- true colour files by ImageMagick -----------------------------------------------

for w, h in ((37, 23), (13, 7)):
    name = "im24_%dx%d.pcx" % (w, h)
    write_ppm("src.ppm", w, h, source_image(w, h, PALETTE40))
    subprocess.run([CONVERT, lin("src.ppm"), "-type", "truecolor", lin(name)], check=True)
    hd = pcx_header(name)
    check((hd["bits"], hd["planes"]) == (8, 3), name + ": ImageMagick wrote 24 bits")
    _, _, im = im_decode(name)
    expect_pixels(load(name, 32), [rgb32(p) for p in im], name + " into 32 bits")
    expect_pixels(load(name, 16, 1), [pack565(p) for p in im], name + " into 16 bits 565")
    expect_pixels(load(name, 16, 0), [pack555(p) for p in im], name + " into 16 bits 555")
    conv = convert(name)
    expect_pixels(conv, [rgb32(p) for p in im], name + " on-board and converted")
    if conv:
        check(conv["map"] is None, name + ": no colour map")

# --- 8-bit palette files by ImageMagick ---------------------------------------------

for w, h, colours in ((37, 23, PALETTE40), (64, 5, PALETTE)):
    name = "im8_%dx%d.pcx" % (w, h)
    write_ppm("src.ppm", w, h, source_image(w, h, colours))
    subprocess.run([CONVERT, lin("src.ppm"), "-type", "palette", lin(name)], check=True)
    hd = pcx_header(name)
    check((hd["bits"], hd["planes"]) == (8, 1) and has_trailer(name), name + ": ImageMagick wrote 8 bits + trailer")
    _, _, im = im_decode(name)
    got = load(name, 8)
    if check(got is not None and got["map"] is not None and len(got["map"]) == 256, name + " into 8 bits"):
        looked_up = [got["map"][i][1:] for i in got["pixels"]]
        check(looked_up == im, name + " 8 bits through its palette: " + first_diff(looked_up, im))
    expect_pixels(convert(name), [rgb32(p) for p in im], name + " on-board and converted")

# --- a one-bit file by ImageMagick (from a two-colour GIF) -----------------------------------
# ImageMagick writes one-bit files with the header palette black, white but stores white
# pixels as 0, and reads them back so; by the header palette the bits are the inverse.
w, h = 21, 6
write_ppm("src.ppm", w, h, source_image(w, h, [(0, 0, 0), (255, 255, 255)]))
subprocess.run([CONVERT, lin("src.ppm"), lin("src2.gif")], check=True)
subprocess.run([CONVERT, lin("src2.gif"), lin("im1_21x6.pcx")], check=True)
hd = pcx_header("im1_21x6.pcx")
if check((hd["bits"], hd["planes"]) == (1, 1), "im1_21x6.pcx: ImageMagick wrote one bit"):
    _, _, im = im_decode("im1_21x6.pcx")
    bits = [0 if p == (255, 255, 255) else 1 for p in im]
    head = open(lin("im1_21x6.pcx"), "rb").read(22)
    hpal = [tuple(head[16:19]), tuple(head[19:22])]
    expect_pixels(load("im1_21x6.pcx", 8), bits, "im1_21x6.pcx into 8 bits (indices)")
    expect_pixels(convert("im1_21x6.pcx"), [rgb32(hpal[b]) for b in bits], "im1_21x6.pcx through the header palette")

# --- 1, 2 and 4 bits and four planes, written here, decoded by ImageMagick -------------


def index_image(w, h, n):
    return [((x // 2) * 3 + y * 5 + (x ^ y)) % n for y in range(h) for x in range(w)]


# a trailer after a file of up to 16 colours is not its palette: the header is
cases = [
    ("b1_13x5.pcx", 13, 5, 1, 1, 2, False),
    ("b1t_13x5.pcx", 13, 5, 1, 1, 2, True),
    ("b2_7x4.pcx", 7, 4, 2, 1, 4, False),
    ("b4_11x6.pcx", 11, 6, 4, 1, 16, False),
    ("b4t_11x6.pcx", 11, 6, 4, 1, 16, True),
    ("p4_19x5.pcx", 19, 5, 1, 4, 16, False),
]
for name, w, h, bits, planes, n, trailer in cases:
    idx = index_image(w, h, n)
    pal = PALETTE[:n]
    write_pcx(name, w, h, bits, planes, idx, pal, version=5 if trailer else 2,
              trailer=PALETTE40[::-1] if trailer else None)
    want = [pal[i] for i in idx]
    iw, ih, im = im_decode(name)
    if bits == 1 and planes == 1:
        # ImageMagick reads one-bit files as monochrome, 0 white and 1 black, whatever
        # the header palette says: it vouches for the bits, the palette rule is the format's
        check((iw, ih) == (w, h) and [0 if p == (255, 255, 255) else 1 for p in im] == idx,
              name + ": ImageMagick reads the fixture's bits as meant")
        im = want
    elif not check((iw, ih) == (w, h) and im == want, name + ": ImageMagick reads the fixture as meant"):
        continue
    expect_pixels(convert(name), [rgb32(p) for p in im], name + " on-board and converted")
    expect_pixels(load(name, 8), idx, name + " into 8 bits (indices)")
    got = load(name, 8)
    if got and check(got["map"] is not None and len(got["map"]) == n, name + ": colour map of %d" % n):
        check([e[1:] for e in got["map"]] == pal, name + ": header palette")

# version 3: the default 16-colour table instead of the header palette
DEFAULT16 = [(0, 0, 0), (0, 0, 0xAB), (0, 0xAB, 0), (0, 0xAB, 0xAB), (0xAB, 0, 0), (0xAB, 0, 0xAB), (0xAB, 0x57, 0),
             (0xAB, 0xAB, 0xAB), (0x57, 0x57, 0x57), (0x57, 0x57, 0xFF), (0x57, 0xFF, 0x57), (0x57, 0xFF, 0xFF),
             (0xFF, 0x57, 0x57), (0xFF, 0x57, 0xFF), (0xFF, 0xFF, 0x57), (0xFF, 0xFF, 0xFF)]
idx = index_image(9, 3, 16)
write_pcx("v3_9x3.pcx", 9, 3, 4, 1, idx, PALETTE, version=3)
expect_pixels(convert("v3_9x3.pcx"), [rgb32(DEFAULT16[i]) for i in idx], "version 3 gets the default table")

# 8 bits: the 256-colour trailer is required
idx = index_image(10, 4, 40)
write_pcx("t8_10x4.pcx", 10, 4, 8, 1, idx, PALETTE40, trailer=PALETTE40)
expect_pixels(convert("t8_10x4.pcx"), [rgb32(PALETTE40[i]) for i in idx], "8 bits with the trailer")
# 8 bits without the trailer (as saved for up to 16 colours): the header's colours, as ImageMagick reads it
idx16 = index_image(11, 4, 16)
write_pcx("n8_11x4.pcx", 11, 4, 8, 1, idx16, PALETTE)
check(not has_trailer("n8_11x4.pcx") and im_decode("n8_11x4.pcx", True)[2] == [PALETTE[i] for i in idx16],
      "n8_11x4.pcx: ImageMagick reads the header palette")
expect_pixels(convert("n8_11x4.pcx"), [rgb32(PALETTE[i]) for i in idx16], "8 bits without the trailer")
write_pcx("v2_10x4.pcx", 10, 4, 8, 1, idx, PALETTE40, version=2, trailer=PALETTE40)
check(load("v2_10x4.pcx", 8) is None, "a 256-colour file of version 2 is refused")

# --- files saved by pcx_tool, read by ImageMagick ---------------------------------------


def save(name, w, h, bits, is565, cmap, pixels):
    src = name + ".in.txt"
    with open(lin(src), "w") as f:
        f.write("%d %d %d %d\nmap " % (w, h, bits, is565))
        f.write("none\n" if cmap is None else "%d %s\n" % (len(cmap), " ".join("%d,%d,%d" % c for c in cmap)))
        for y in range(h):
            f.write(" ".join("%x" % p for p in pixels[y * w:(y + 1) * w]) + "\n")
    return tool_run("save", win(src), win(name)) == 0


w, h = 37, 23
src = source_image(w, h, PALETTE40)
if check(save("s32.pcx", w, h, 32, 0, None, [rgb32(p) for p in src]), "save 32 bits"):
    hd = pcx_header("s32.pcx")
    check((hd["bits"], hd["planes"], hd["bpl"]) == (8, 3, 38), "s32.pcx: 24-bit header, even line length")
    check(im_decode("s32.pcx")[2] == src, "s32.pcx: ImageMagick reads the saved pixels")
    expect_pixels(load("s32.pcx", 32), [rgb32(p) for p in src], "s32.pcx read back")

idx = index_image(w, h, 40)
if check(save("s8.pcx", w, h, 8, 0, PALETTE40, idx), "save 8 bits, 40 colours"):
    check(has_trailer("s8.pcx"), "s8.pcx: 256-colour trailer")
    check(im_decode("s8.pcx")[2] == [PALETTE40[i] for i in idx], "s8.pcx: ImageMagick reads the saved pixels")
    expect_pixels(load("s8.pcx", 8), idx, "s8.pcx read back")

# up to 16 colours: no trailer, the colours in the header; ImageMagick and our reader agree
w5, h5 = 13, 5
idx = index_image(w5, h5, 5)
if check(save("s8c5.pcx", w5, h5, 8, 0, PALETTE[:5], idx), "save 8 bits, 5 colours"):
    check(not has_trailer("s8c5.pcx"), "s8c5.pcx: no trailer")
    check(im_decode("s8c5.pcx", True)[2] == [PALETTE[i] for i in idx], "s8c5.pcx: ImageMagick reads the saved pixels")
    got = load("s8c5.pcx", 8)
    expect_pixels(got, idx, "s8c5.pcx read back")
    if got and check(got["map"] is not None and len(got["map"]) == 16, "s8c5.pcx: 16 header colours"):
        check([e[1:] for e in got["map"][:5]] == PALETTE[:5], "s8c5.pcx: the saved colours")
    expect_pixels(convert("s8c5.pcx"), [rgb32(PALETTE[i]) for i in idx], "s8c5.pcx on-board and converted")


def widen565(p):
    if p == 0:
        return (0, 0, 0)
    return ((p >> 8 & 0xF8) | 7, (p >> 3 & 0xFC) | 3, (p << 3 | 7) & 0xFF)


px565 = [pack565(p) for p in src]
if check(save("s16.pcx", w, h, 16, 1, None, px565), "save 16 bits 565"):
    check(im_decode("s16.pcx")[2] == [widen565(p) for p in px565], "s16.pcx: ImageMagick reads the widened pixels")
    expect_pixels(load("s16.pcx", 16, 1), px565, "s16.pcx read back into 565")

for f in failures:
    print("FAIL:", f)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
