"""Seed corpora for the fuzz targets: a few small valid block files and PCX files."""
import os
import struct
import subprocess
import sys

out = sys.argv[1]
os.makedirs(os.path.join(out, "bfile"), exist_ok=True)
os.makedirs(os.path.join(out, "pcx"), exist_ok=True)


def blockfile(B, blocks, free=-3):
    """blocks: list of (used bytes, next block)."""
    data = b"BLOCKFILE\n".ljust(49) + b"\n" + (b"% 5d% 5d\n" % (B, free))
    for n, (payload, nxt) in enumerate(blocks):
        data += b"\n!" + (b"% 5d% 5d% 5d\n" % (n, len(payload), nxt)) + payload.ljust(B)
    return data


seeds = {
    "empty": blockfile(16, [(b"\n", -3)]),
    "two": blockfile(16, [(b"    1    7 a\n", 4), (b"hello world 1234", 2), (b"tail", -3),
                          (b"free", -3), (b"    3    9 b\n", -3)], free=-3),
    "free": blockfile(8, [(b"    1    0 x\n"[:8], 3), (b"abc", -3), (b"", 4), (b"    1 x\n"[:5], -3),
                          (b"zz", -3)], free=2),
}
for name, data in seeds.items():
    open(os.path.join(out, "bfile", name), "wb").write(data)


def pcx(bits, planes, w, h, lines, version=5, tail=b""):
    hdr = bytearray(128)
    hdr[0:4] = bytes([0x0A, version, 1, bits])
    struct.pack_into("<HHHH", hdr, 4, 0, 0, w - 1, h - 1)
    hdr[65] = planes
    struct.pack_into("<H", hdr, 66, len(lines[0]))
    return bytes(hdr) + b"".join(lines) + tail


pal = b"\x0c" + bytes(range(256)) * 3
seeds = {
    "p8": pcx(8, 1, 4, 2, [b"\x01\x02\xc3\x05", b"\xc4\x09"], tail=pal),
    "p8c16": pcx(8, 1, 4, 2, [b"\x01\x02\xc3\x05", b"\xc4\x09"]),
    "p24": pcx(8, 3, 2, 1, [b"\xc2\xff", b"\xff\x00", b"\xc1\xff\x00"]),
    "p4": pcx(4, 1, 3, 2, [b"\x12\xf0", b"\x34\x50"], version=2),
    "p1x4": pcx(1, 4, 9, 1, [b"\x80\x80", b"\x40\x00", b"\xc1\xc0\x00", b"\x01\x80"], version=3),
}
for name, data in seeds.items():
    open(os.path.join(out, "pcx", name), "wb").write(data)
ppm = os.path.join(out, "src.ppm")
with open(ppm, "wb") as f:
    f.write(b"P6\n13 7\n255\n" + bytes((x * 40 + y * 9) % 256 for y in range(7) for x in range(13 * 3)))
for name, args in (("im24", ["-type", "truecolor"]), ("im8", ["-colors", "20", "-type", "palette"])):
    subprocess.run(["/usr/bin/convert", ppm] + args + [os.path.join(out, "pcx", name + ".pcx")], check=True)
os.remove(ppm)
