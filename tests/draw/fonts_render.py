#!/usr/bin/python3
# Shipped font files: an independent reader renders each file's text and the
# kit's rendering must match it pixel for pixel (plain and bold), with no ink
# past the advance. Writes one specimen PNG per file into the build tree.
# Usage: fonts_render.py RENDER_EXE FONT_LIST PROGRAM_DIR
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fnt_reader  # noqa: E402


def lines():
    out = [bytes(range(c, c + 32)) for c in range(0x20, 0x100, 32)]
    out.append(b"\x01\x02\x1f Missing \x7f!")
    return out


def bold_of(grid):
    """The kit's bold: each row ORed with itself one pixel to the right, one column wider per character."""
    return [[1 if (v or (x > 0 and row[x - 1])) else 0 for x, v in enumerate(row)] for row in grid]


def render(font, text, bold):
    if not bold:
        return font.render(text, font.proportional)
    # Per character: the glyph cell rendered alone, widened by one and ORed.
    rows = font.ascent + font.descent
    out = [[] for _ in range(rows)]
    for c in text:
        cell = font.render(bytes([c]), font.proportional)
        cell = [r + [0] for r in cell]
        cell = bold_of(cell)
        for y in range(rows):
            out[y].extend(cell[y])
    return out


# Frame glyphs that must join their neighbours in a character-cell frame:
# (code, ink on every glyph row, ink in every column of the advance).
JOINS = [(0xB3, True, False), (0xBA, True, False), (0xC4, False, True), (0xCD, False, True),
         (0xC5, True, True), (0xDB, True, True)]


def join_faults(name, font):
    out = []
    for code, rows, cols in JOINS:
        grid = font.render(bytes([code]), font.proportional)
        if rows:
            empty = [y for y, r in enumerate(grid) if not any(r)]
            if empty:
                out.append("%s: 0x%02X has no ink in rows %s" % (name, code, empty))
        if cols and grid:
            empty = [x for x in range(len(grid[0])) if not any(r[x] for r in grid)]
            if empty:
                out.append("%s: 0x%02X has no ink in columns %s" % (name, code, empty))
    return out


def write_specimen(path, rows):
    """Black ink on white, an 8-bit grey PNG."""
    h, w = len(rows), max(len(r) for r in rows)
    raw = b"".join(b"\0" + bytes(0 if (x < len(r) and r[x]) else 255 for x in range(w)) for r in rows)

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    exe, listing, progdir = sys.argv[1:4]
    build = os.environ["VARN_BUILD"]
    source = os.environ["VARN_SOURCE"]
    names = []
    for line in open(listing):
        if line.startswith("#") or not line.split():
            continue
        face, _w, height, _kind = line.split()
        names.append("f%s_%s.fnt" % (face, height))
    out = os.path.join(build, "scratch", "fonts_render")
    os.makedirs(out, exist_ok=True)
    winprog = "Z:" + os.path.abspath(progdir).replace("/", "\\")
    args = [os.path.join(source, "scripts", "wine-run"), exe, "T:\\fonts_render"]
    args += [winprog + "\\" + n for n in names]
    subprocess.run(args, check=True)
    specimens = os.path.join(build, "specimens")
    os.makedirs(specimens, exist_ok=True)
    failures = 0
    for n in names:
        font = fnt_reader.load(os.path.join(progdir, n))
        for fault in join_faults(n, font):
            print(fault)
            failures += 1
        got = open(os.path.join(out, n + ".txt")).read().splitlines()
        pos = 0
        specimen = []
        for bold in (0, 1):
            for text in lines():
                head = got[pos].split()
                pos += 1
                if len(head) != 4:
                    print("%s: %s" % (n, got[pos - 1]))
                    failures += 1
                    break
                kb, width, pen, rows = map(int, head)
                grid = [[int(ch) for ch in got[pos + y]] for y in range(rows)]
                pos += rows
                want = render(font, text, bold)
                wwidth = font.text_width(text, font.proportional) + (len(text) if bold else 0)
                if width != wwidth or pen != wwidth:
                    print("%s bold=%d %r: width %d pen %d, reader %d" % (n, bold, text[:8], width, pen, wwidth))
                    failures += 1
                if grid != want:
                    print("%s bold=%d %r: pixels differ" % (n, bold, text[:8]))
                    failures += 1
                specimen += grid + [[0]]
        write_specimen(os.path.join(specimens, n[:-4] + ".png"), specimen)
    print("%d files, %d failures" % (len(names), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
