"""The tool's own reader of its outputs: the installer's checks, written independently of the C++ engine.

Every failed check raises FormatError with the installer's message for it.
"""
import os
import struct

from . import cipher
from .formats import (BUNDLE_MAGIC, BUNDLE_NAME, DESCRIPTOR_SIZE, FILE_RECORD_EXTRA, MAX_NAME,
                      PACKAGE_FILE_NAME, REF_SIZE, BlockRef, FormatError, bzip2_unpack, descriptor_unpack,
                      pad8, parse_table, scramble)


def read_bundle(path):
    """Descriptor dicts (block, size, digest, key, iv, unpacked, data) of a packages.bundle."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:8] != BUNDLE_MAGIC or len(raw) < 12:
        raise FormatError("%s: not a package bundle" % path)
    count, = struct.unpack_from("<I", raw, 8)
    if 12 + count * DESCRIPTOR_SIZE > len(raw):
        raise FormatError("%s: descriptors run past the end" % path)
    out = []
    for i in range(count):
        d = descriptor_unpack(raw[12 + i * DESCRIPTOR_SIZE:12 + (i + 1) * DESCRIPTOR_SIZE])
        if d["block"] + d["size"] > len(raw):
            raise FormatError("%s: block of descriptor %d runs past the end" % (path, i))
        d["data"] = raw[d["block"]:d["block"] + d["size"]]
        out.append(d)
    return out


def decode_pkdata(desc):
    """Checked, deciphered and unpacked record table of one descriptor."""
    block = desc["data"]
    if not block:
        raise FormatError("Not enough memory")
    if cipher.md5(block) != desc["digest"]:
        raise FormatError("Data checksum error")
    s = len(block)
    if s % 8:
        raise FormatError("Data decoding error")
    plain = cipher.decrypt_cbc(desc["key"], desc["iv"], block)
    n, = struct.unpack_from("<I", plain, s - 4)
    if n + 4 > s or s - (n + 4) >= 8:
        raise FormatError("Data decoding error")
    table, code = bzip2_unpack(plain[:n], desc["unpacked"])
    if table is None:
        raise FormatError("Data uncompression error %d (size:%u)" % (code, desc["unpacked"]))
    return table


def load_records(desc, file_mode):
    return parse_table(decode_pkdata(desc), file_mode)


class PackageFile:
    """Reads file data of records from a package file, as the installer does."""

    def __init__(self, path, settings):
        self.path = path
        self.settings = settings
        self.f = open(path, "rb")
        self.size = os.fstat(self.f.fileno()).st_size

    def close(self):
        self.f.close()

    def read_entry(self, rec):
        ref = rec.ref
        if ref.stored == 0:
            return b"" if ref.size == 0 else None
        pad = pad8(ref.stored) - ref.stored
        self.f.seek(ref.fpos + len(rec.name) + FILE_RECORD_EXTRA)
        buf = self.f.read(ref.stored + pad)
        if len(buf) != ref.stored + pad:
            raise FormatError("Error reading file (pos:%u size:%u)" % (ref.fpos, ref.size))
        if cipher.md5(buf[:ref.stored]) != ref.digest:
            raise FormatError("Checksum error reading file (pos:%u size:%u)" % (ref.fpos, ref.size))
        plain = cipher.decrypt_cbc(self.settings.file_key, self.settings.file_iv, buf)
        data, code = bzip2_unpack(plain[:ref.stored], ref.size)
        if data is None:
            raise FormatError("Error %d decompressing block of file (pos:%u size:%u)" % (code, ref.fpos, ref.size))
        return data


class ScannedBlock:
    __slots__ = ("pos", "length", "mtime", "dest", "name", "ref")

    def __init__(self, pos, length, mtime, dest, name, ref):
        self.pos, self.length, self.mtime, self.dest, self.name, self.ref = pos, length, mtime, dest, name, ref

    def matches(self, rec):
        """The update's match rule: name (case-sensitive), digest, file time, destination, original size."""
        r = rec.ref
        return (self.name == rec.name and self.ref.digest == r.digest and self.mtime == rec.mtime
                and self.dest == rec.dest and self.ref.size == r.size)


def scan(pkg):
    """Walks the blocks from offset 0. Returns (blocks, stop position, reason): reason None at a clean end,
    else "short" (the file ends inside a block) or "invalid" (a block check failed)."""
    f, table = pkg.f, pkg.settings.scramble
    blocks = []
    pos = 0
    while True:
        f.seek(pos)
        head = f.read(9)
        if not head:
            return blocks, pos, None
        if len(head) < 9:
            return blocks, pos, "short"
        length, mtime, dest = struct.unpack("<IIB", scramble(table, head))
        name = bytearray()
        while True:
            c = f.read(1)
            if not c:
                return blocks, pos, "short"
            c = c[0] ^ table[9 + len(name)]
            if c == 0:
                break
            name.append(c)
            if len(name) > MAX_NAME:
                return blocks, pos, "invalid"
        tail = f.read(REF_SIZE)
        if len(tail) < REF_SIZE:
            return blocks, pos, "short"
        ref = BlockRef.unpack(scramble(table, tail, 10 + len(name)))
        first = len(name) + FILE_RECORD_EXTRA
        if (ref.fpos != pos or length < first or first + ref.stored > length
                or length - (first + ref.stored) > 7):
            return blocks, pos, "invalid"
        if pos + length > pkg.size:
            return blocks, pos, "short"
        if cipher.md5(f.read(ref.stored)) != ref.digest:
            return blocks, pos, "invalid"
        blocks.append(ScannedBlock(pos, length, mtime, dest, bytes(name), ref))
        pos += length


def open_outdir(outdir):
    """(descriptors, package file path or None) of a build directory."""
    descs = read_bundle(os.path.join(outdir, BUNDLE_NAME))
    pkg = os.path.join(outdir, PACKAGE_FILE_NAME)
    return descs, (pkg if os.path.exists(pkg) else None)


def check_all(outdir, settings):
    """Every defect the installer would meet, as (where, message) pairs; [] for a sound build.

    where: "package P" (index), "entry P.E" (block read or no matching block), "scan" (the package-file scan,
    which hides the entries at and after where it stopped), "file" (blocks beyond the last entry).
    """
    descs, pkg_path = open_outdir(outdir)
    file_mode = pkg_path is not None
    problems = []
    tables = []
    for p, d in enumerate(descs):
        try:
            tables.append(load_records(d, file_mode))
        except FormatError as e:
            problems.append(("package %d" % p, str(e)))
            tables.append(None)
    if not file_mode:
        return problems
    pkg = PackageFile(pkg_path, settings)
    try:
        blocks, stop, reason = scan(pkg)
        if reason:
            problems.append(("scan", "%s block at pos %d" % (reason, stop)))
        by_pos = {b.pos: b for b in blocks}
        expected = 0
        for p, recs in enumerate(tables):
            if recs is None:
                expected = None     # the blocks of an unreadable index are unknown
                continue
            for e, rec in enumerate(recs):
                where = "entry %d.%d" % (p, e)
                ref = rec.ref
                try:
                    pkg.read_entry(rec)
                except FormatError as err:
                    problems.append((where, str(err)))
                if expected is not None and ref.fpos != expected:
                    problems.append((where, "block out of place at pos %d" % ref.fpos))
                expected = ref.fpos + len(rec.name) + FILE_RECORD_EXTRA + pad8(ref.stored)
                if reason and ref.fpos >= stop:
                    continue
                b = by_pos.get(ref.fpos)
                if b is None or not b.matches(rec) or b.ref != ref:
                    problems.append((where, "no matching block"))
        if not reason and expected is not None and expected < pkg.size:
            problems.append(("file", "extra blocks from pos %d" % expected))
    finally:
        pkg.close()
    return problems
