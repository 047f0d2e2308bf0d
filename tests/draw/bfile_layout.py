"""Block-file layout checked byte for byte from the Linux side.

Runs `pcx_tool bfile` (entries "beta" of 40 bytes and "alpha" of 5 bytes in
16-byte blocks, then "beta" rewritten with 3 bytes) and compares the file with
the layout built here: header text, block size and free head, and every
block's 18-byte header and blank-padded data; then reads it back generically
(directory, chains, free list).
"""
import os
import subprocess
import sys

tool = sys.argv[1]
build = os.environ["VARN_BUILD"]
source = os.environ["VARN_SOURCE"]
scratch = os.path.join(build, "scratch", "draw_bfile_layout")
os.makedirs(scratch, exist_ok=True)
path = os.path.join(scratch, "layout.blk")
if os.path.exists(path):
    os.remove(path)

subprocess.run([os.path.join(source, "scripts", "wine-run"), tool, "bfile", r"T:\draw_bfile_layout\layout.blk"],
               check=True)
data = open(path, "rb").read()

B = 16


def num(v):
    # "% 5d": a blank or minus sign, then the digits right-aligned in five columns
    return ("% 5d" % v).encode()


def block(n, used, nxt, payload):
    assert len(payload) == used
    return b"\n!" + num(n) + num(used) + num(nxt) + b"\n" + payload + b" " * (B - used)


forty = b"0123456789abcdefghijklmnopqrstuvwxyzABCD"
expect = (b"layout test\n".ljust(49) + b"\n" + num(B) + num(2) + b"\n"
          + block(0, 16, 5, b"    4   -7 alpha")          # directory, first block
          + block(1, 3, -3, b"xyz")                       # beta after the rewrite
          + block(2, 16, 3, forty[16:32])                 # freed, head of the free list
          + block(3, 8, -3, forty[32:40])                 # freed, end of the free list
          + block(4, 5, -3, b"hello")                     # alpha
          + block(5, 16, 6, b"\n    1   12 beta")         # directory, second block
          + block(6, 1, -3, b"\n"))                       # directory, third block

failures = []
if data != expect:
    for i, (a, b) in enumerate(zip(data, expect)):
        if a != b:
            failures.append("first difference at byte %d: %r != %r" % (i, data[i:i + 20], expect[i:i + 20]))
            break
    if len(data) != len(expect):
        failures.append("length %d, expected %d" % (len(data), len(expect)))


# Generic reader of the format, independent of the expectation above.
def header(n):
    at = 61 + n * (B + 18)
    h = data[at:at + 18]
    assert h[:2] == b"\n!" and h[17:] == b"\n", h
    return int(h[2:7]), int(h[7:12]), int(h[12:17]), data[at + 18:at + 18 + int(h[7:12])]


def chain(first):
    out, n, seen = b"", first, set()
    while n != -3:
        assert n not in seen
        seen.add(n)
        number, used, nxt, payload = header(n)
        assert number == n
        out += payload
        n = nxt
    return out, seen


if data[62:63] != b"!":
    failures.append("no '!' at byte 62")
if int(data[50:55]) != B:
    failures.append("block size field")
free_head = int(data[55:60])
directory, dir_blocks = chain(0)
entries = {}
for line in directory.split(b"\n"):
    if len(line) > 1:
        entries[line[11:].decode()] = (int(line[0:5]), int(line[5:10]))
if entries != {"alpha": (4, -7), "beta": (1, 12)}:
    failures.append("directory %r" % entries)
contents = {name: chain(first)[0] for name, (first, _) in entries.items()}
if contents != {"alpha": b"hello", "beta": b"xyz"}:
    failures.append("contents %r" % contents)
free, free_blocks = chain(free_head)
if free_blocks != {2, 3}:
    failures.append("free list %r" % free_blocks)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
