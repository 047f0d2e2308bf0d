#!/usr/bin/python3
# Golden-image test of the kit: runs the scene renderer under Wine, compares
# its scenes pixel-exact with tests/kit/golden/*.png and checks filled ovals of
# every small size against an exact ellipse oracle.
# Usage: golden.py RENDER_EXE GOLDEN_DIR [--update]   (--update rewrites the PNGs)
import os
import struct
import subprocess
import sys
import zlib

SCENES = ['ovals', 'polygons', 'text']


def read_ppm(path):
    data = open(path, 'rb').read()
    parts = data.split(b'\n', 3)
    if parts[0] != b'P6' or parts[2] != b'255':
        raise ValueError('bad PPM ' + path)
    w, h = map(int, parts[1].split())
    pix = parts[3]
    if len(pix) != w * h * 3:
        raise ValueError('short PPM ' + path)
    return w, h, pix


def write_png(path, w, h, rgb):
    raw = b''.join(b'\0' + rgb[y * w * 3:(y + 1) * w * 3] for y in range(h))

    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG ' + path)
    pos, idat = 8, b''
    w = h = 0
    while pos < len(data):
        n, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or ctype != 2 or interlace:
                raise ValueError('need 8-bit RGB non-interlaced: ' + path)
        elif tag == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride, out, prev = w * 3, bytearray(), bytearray(w * 3)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pr) & 0xFF
        out += line
        prev = line
    return w, h, bytes(out)


def check_oval_sizes(path):
    """Pixel (x, y) of a box W x H is inside when its centre satisfies
    ((2x+1-W)/W)^2 + ((2y+1-H)/H)^2 <= 1 (exact integers)."""
    w, h, pix = read_ppm(path)
    errors = []
    for ow in range(1, 13):
        for oh in range(1, 10):
            bx, by = 13 * (ow - 1), 10 * (oh - 1)
            for y in range(10):
                for x in range(13):
                    if bx + x >= w or by + y >= h:
                        continue
                    X, Y = 2 * x + 1 - ow, 2 * y + 1 - oh
                    inside = x < ow and y < oh and X * X * oh * oh + Y * Y * ow * ow <= ow * ow * oh * oh
                    i = ((by + y) * w + bx + x) * 3
                    got = pix[i:i + 3] == b'\0\0\0'
                    if got != inside:
                        errors.append('oval %dx%d pixel %d,%d: got %s' % (ow, oh, x, y, got))
    return errors


def main():
    exe, golden = sys.argv[1], sys.argv[2]
    update = '--update' in sys.argv[3:]
    build, source = os.environ['VARN_BUILD'], os.environ['VARN_SOURCE']
    out = os.path.join(build, 'scratch', 'kit_golden')
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    r = subprocess.run([os.path.join(source, 'scripts', 'wine-run'), exe, 'T:\\kit_golden'])
    if r.returncode != 0:
        print('renderer failed with', r.returncode)
        return 1
    failures = []
    for name in SCENES:
        w, h, pix = read_ppm(os.path.join(out, name + '.ppm'))
        png = os.path.join(golden, name + '.png')
        if update:
            write_png(png, w, h, pix)
            print('wrote', png)
            continue
        gw, gh, gpix = read_png(png)
        if (gw, gh) != (w, h):
            failures.append('%s: size %dx%d, golden %dx%d' % (name, w, h, gw, gh))
            continue
        diff = [(i // 3 % w, i // 3 // w) for i in range(0, len(pix), 3) if pix[i:i + 3] != gpix[i:i + 3]]
        if diff:
            write_png(os.path.join(out, name + '_got.png'), w, h, pix)
            failures.append('%s: %d pixels differ, first at %s' % (name, len(diff), diff[:5]))
    failures += check_oval_sizes(os.path.join(out, 'oval_sizes.ppm'))[:20]
    for f in failures:
        print('FAIL', f)
    if not failures:
        print('golden scenes and oval oracle match')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
