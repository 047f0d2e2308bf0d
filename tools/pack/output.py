"""Writes a build's outputs: the bundle for test harnesses, the C++ table source, the package file."""
import os
import struct

from . import builder, cppgen
from .formats import (BUNDLE_MAGIC, BUNDLE_NAME, DESCRIPTOR_SIZE, PACKAGE_FILE_NAME, TABLE_SOURCE_NAME,
                      descriptor_pack)


def bundle_bytes(descriptors):
    """Magic, count, descriptors whose block field is the block's offset in the bundle, then the blocks."""
    offset = len(BUNDLE_MAGIC) + 4 + DESCRIPTOR_SIZE * len(descriptors)
    head = [BUNDLE_MAGIC, struct.pack("<I", len(descriptors))]
    for d in descriptors:
        head.append(descriptor_pack(offset, len(d.block), d.digest, d.key, d.iv, d.unpacked))
        offset += len(d.block)
    return b"".join(head + [d.block for d in descriptors])


def _write(path, data):
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def build_outputs(entries, settings, outdir, file_mode=True, faults=None):
    """Builds into outdir; a refused build leaves no package file behind."""
    os.makedirs(outdir, exist_ok=True)
    pkg = os.path.join(outdir, PACKAGE_FILE_NAME)
    part = pkg + ".part"
    descriptors = builder.build(entries, settings, file_mode, faults, part if file_mode else None)
    if file_mode:
        os.replace(part, pkg)
    elif os.path.exists(pkg):
        os.remove(pkg)      # an inline build has no package file; drop one left by an earlier build
    _write(os.path.join(outdir, BUNDLE_NAME), bundle_bytes(descriptors))
    cppgen.write_if_changed(os.path.join(outdir, TABLE_SOURCE_NAME), cppgen.table_source(descriptors))
    return descriptors
