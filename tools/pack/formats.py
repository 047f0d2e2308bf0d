"""Byte layouts of the package formats: records, block references, package-file blocks, descriptors, bundle."""
import bz2
import struct

MAX_NAME = 128
REF_SIZE = 28
FILE_RECORD_EXTRA = 38      # length, file time, destination, NUL, block reference
INLINE_RECORD_EXTRA = 10    # length, file time, destination, NUL
INLINE_MAX_FILE = 600000000
DESCRIPTOR_SIZE = 72
PACKAGE_FILE_LIMIT = 1 << 31
BUNDLE_MAGIC = b"PKBUNDLE"
PACKAGE_FILE_NAME = "setup_varn_online.bin"
BUNDLE_NAME = "packages.bundle"
TABLE_SOURCE_NAME = "pack_table.cpp"


class FormatError(Exception):
    """A check of the reader failed; the text is the installer's message for it."""


def pad8(n):
    return (n + 7) & ~7


class BlockRef:
    """PackBlockRef: digest of the stored enciphered bytes, block position, original and stored size."""
    __slots__ = ("digest", "fpos", "size", "stored")

    def __init__(self, digest, fpos, size, stored):
        self.digest, self.fpos, self.size, self.stored = bytes(digest), fpos, size, stored

    def pack(self):
        return self.digest + struct.pack("<III", self.fpos, self.size, self.stored)

    @classmethod
    def unpack(cls, b):
        fpos, size, stored = struct.unpack_from("<III", b, 16)
        return cls(b[:16], fpos, size, stored)

    def __eq__(self, other):
        return isinstance(other, BlockRef) and self.pack() == other.pack()


def record_file(name, mtime, dest, ref):
    return struct.pack("<IIB", len(name) + FILE_RECORD_EXTRA, mtime, dest) + name + b"\0" + ref.pack()


def record_inline(name, mtime, dest, data):
    return struct.pack("<IIB", len(name) + INLINE_RECORD_EXTRA + len(data), mtime, dest) + name + b"\0" + data


class Record:
    """One record of a decoded table; body is the inline bytes or the 28-byte reference."""
    __slots__ = ("offset", "length", "mtime", "dest", "name", "body")

    def __init__(self, offset, length, mtime, dest, name, body):
        self.offset, self.length, self.mtime, self.dest, self.name, self.body = \
            offset, length, mtime, dest, name, body

    @property
    def ref(self):
        return BlockRef.unpack(self.body)


def parse_table(table, file_mode):
    """Walks the record table with the installer's validation rules; raises FormatError."""
    bad = FormatError("Data validation error")
    n = len(table)
    if n <= (FILE_RECORD_EXTRA if file_mode else INLINE_RECORD_EXTRA):
        raise bad
    records = []
    pos = 0
    while pos < n:
        if pos + 9 > n:
            raise bad
        length, mtime, dest = struct.unpack_from("<IIB", table, pos)
        end = pos + length
        if length < 9 or end > n:
            raise bad
        nul = table.find(b"\0", pos + 9, end)
        if nul < 0:
            raise bad
        name = table[pos + 9:nul]
        if not 1 <= len(name) <= MAX_NAME:
            raise bad
        if file_mode:
            if length != len(name) + FILE_RECORD_EXTRA:
                raise bad
        elif not len(name) + INLINE_RECORD_EXTRA <= length <= len(name) + INLINE_RECORD_EXTRA + INLINE_MAX_FILE:
            raise bad
        records.append(Record(pos, length, mtime, dest, name, table[nul + 1:end]))
        pos = end
    return records


def bzip2_unpack(data, size):
    """The installer's unpack rule: raw when the lengths agree, else one bzip2 stream of exactly size bytes.

    Returns (bytes, 0) or (None, code): 2 no output block (size 0 has none), 3 the decompressor fails,
    4 the output length differs.
    """
    if len(data) == size:
        return data, 0
    if size == 0:
        return None, 2
    d = bz2.BZ2Decompressor()
    try:
        out = d.decompress(data)
    except (OSError, ValueError, EOFError):
        return None, 3
    if not d.eof or len(out) > size:
        return None, 3
    if len(out) != size:
        return None, 4
    return out, 0


def pack_payload(data, compress):
    """bzip2 when asked and shorter, else raw (the reader then takes the raw bytes)."""
    if compress and data:
        packed = bz2.compress(data, 9)
        if len(packed) < len(data):
            return packed
    return data


def scramble(table, data, pos=0):
    """XOR data with the scramble table from position pos (the scrambled run never leaves the table)."""
    if pos + len(data) > len(table):
        raise ValueError("scrambled run leaves the table")
    return bytes(b ^ table[pos + i] for i, b in enumerate(data))


def block_head(length, mtime, dest, name, ref):
    """First part of a package-file block, unscrambled: length, file time, destination, name NUL, tail."""
    return struct.pack("<IIB", length, mtime, dest) + name + b"\0" + ref.pack()


def descriptor_pack(block_field, size, digest, key, iv, unpacked):
    return struct.pack("<II16s32s8sII", block_field, size, digest, key, iv, unpacked, 0)


def descriptor_unpack(b):
    block, size, digest, key, iv, unpacked, _ = struct.unpack("<II16s32s8sII", b)
    return {"block": block, "size": size, "digest": digest, "key": key, "iv": iv, "unpacked": unpacked}
