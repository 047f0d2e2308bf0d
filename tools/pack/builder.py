"""Builds the enciphered package indexes and the package file from a checked manifest."""
import os
import struct

from . import cipher
from .faults import FaultError, Faults
from .formats import (FILE_RECORD_EXTRA, INLINE_MAX_FILE, PACKAGE_FILE_LIMIT, BlockRef, block_head,
                      bzip2_unpack, pack_payload, pad8, record_file, record_inline, scramble)


class BuildError(Exception):
    pass


class Descriptor:
    """One built package: the enciphered block and the descriptor fields."""
    __slots__ = ("block", "digest", "key", "iv", "unpacked")

    def __init__(self, block, digest, key, iv, unpacked):
        self.block, self.digest, self.key, self.iv, self.unpacked = block, digest, key, iv, unpacked


def corrupt_bzip2(stream, size):
    """One byte of a bzip2 stream changed so that the installer's unpack rule fails."""
    for off in range(len(stream) // 2, len(stream)):
        b = bytearray(stream)
        b[off] ^= 0x55
        if bzip2_unpack(bytes(b), size)[1] == 3:
            return bytes(b)
    raise FaultError("cannot corrupt the bzip2 stream")


def _flip(data, off):
    b = bytearray(data)
    b[off] ^= 0x01
    return bytes(b)


def encode_pkdata(table, key, iv, faults, p):
    """Record table -> Descriptor: payload (bzip2 when shorter), padding, length trailer, Blowfish-CBC."""
    unpacked = len(table)
    payload = pack_payload(table, True)
    if faults.package("pkdata-bzip2", p):
        if len(payload) == unpacked:
            raise FaultError("fault pkdata-bzip2: the index of package %d is stored raw" % p)
        payload = corrupt_bzip2(payload, unpacked)
    n = len(payload)
    size = pad8(n + 4)
    if faults.package("pkdata-padding", p):
        size += 8
    trailer = size - 3 if faults.package("pkdata-length", p) else n
    plain = payload + b"\0" * (size - 4 - n) + struct.pack("<I", trailer)
    block = cipher.encrypt_cbc(key, iv, plain)
    digest = cipher.md5(block)
    if faults.package("pkdata-digest", p):
        digest = bytes([digest[0] ^ 0xFF]) + digest[1:]
    if faults.package("pkdata-size", p):
        unpacked += 1
    return Descriptor(block, digest, key, iv, unpacked)


class PackageFileWriter:
    """Appends scrambled, enciphered blocks; keeps the file below 2 GiB."""

    def __init__(self, path, settings):
        self.path = path
        self.settings = settings
        self.pos = 0
        self.f = open(path, "wb")

    def add(self, entry, data, faults, p, e):
        s = self.settings
        name = entry.name
        stored_bytes = pack_payload(data, entry.compress)
        if faults.entry("block-bzip2", p, e):
            if len(stored_bytes) == len(data):
                raise FaultError("fault block-bzip2: entry %d.%d is stored raw" % (p, e))
            stored_bytes = corrupt_bzip2(stored_bytes, len(data))
        size = len(data) + (1 if faults.entry("block-size", p, e) else 0)
        if size > 0xFFFFFFFF:
            raise BuildError("%s: file too large" % entry.text)
        stored = len(stored_bytes)
        enc = cipher.encrypt_cbc(s.file_key, s.file_iv, stored_bytes + b"\0" * (pad8(stored) - stored))
        digest = cipher.md5(enc[:stored])
        if faults.entry("block-data", p, e):
            if stored == 0:
                raise FaultError("fault block-data: entry %d.%d has no data" % (p, e))
            enc = _flip(enc, stored // 2)
        length = len(name) + FILE_RECORD_EXTRA + len(enc)
        if self.pos + length >= PACKAGE_FILE_LIMIT:
            raise BuildError("package file would reach 2 GiB at %s" % entry.text)
        ref = BlockRef(digest, self.pos, size, stored)
        tail = BlockRef(digest, self.pos + (1 if faults.entry("block-fpos", p, e) else 0), size, stored)
        mtime = (entry.mtime + 1) & 0xFFFFFFFF if faults.entry("block-head", p, e) else entry.mtime
        head = block_head(length, mtime, entry.dest, name, tail)
        self.f.write(scramble(s.scramble, head))
        self.f.write(enc)
        self.pos += length
        return ref

    def close(self):
        self.f.close()


def build(entries, settings, file_mode, faults, package_path=None):
    """Returns the 20 Descriptors; in file mode also writes the package file to package_path."""
    faults = faults or Faults()
    faults.resolve(entries)
    faults.check_mode(file_mode)
    writer = PackageFileWriter(package_path, settings) if file_mode else None
    cut = None
    try:
        descriptors = []
        for p, items in enumerate(entries):
            records = []
            for e, entry in enumerate(items):
                data = entry.read()
                if writer:
                    start = writer.pos
                    ref = writer.add(entry, data, faults, p, e)
                    rec = record_file(entry.name, entry.mtime, entry.dest, ref)
                    if faults.entry("truncate", p, e):
                        data_start = start + len(entry.name) + FILE_RECORD_EXTRA
                        cut = data_start + ref.stored - 1 if ref.stored else data_start - 1
                else:
                    if len(data) > INLINE_MAX_FILE:
                        raise BuildError("%s: file too large for an inline record" % entry.text)
                    rec = record_inline(entry.name, entry.mtime, entry.dest, data)
                if faults.entry("record", p, e):
                    rec = rec[:9] + b"\0" + rec[10:]
                records.append(rec)
            descriptors.append(encode_pkdata(b"".join(records), settings.keys[p], settings.ivs[p], faults, p))
    except BaseException:
        if writer:
            writer.close()
            os.remove(package_path)
        raise
    if writer:
        writer.close()
        if cut is not None:
            os.truncate(package_path, cut)
    return descriptors
