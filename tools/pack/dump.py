"""Plain-text dump of a build directory (packages.bundle, and setup_varn_online.bin when present).

One line an item, fields separated by one space, numbers in decimal, digests, keys and vectors in
lower-case hex; the name is always the last field and runs to the end of the line (its 8-bit bytes
as stored, it may hold spaces and backslashes). Lines end in "\\n".

  bundle count=<descriptors> mode=<file|inline>
then for each descriptor p (0, 1, ...):
  descriptor <p> size=<S> unpacked=<U> digest=<hex> key=<hex> iv=<hex> entries=<n>
or, when its index fails to load (n is then not known):
  descriptor <p> size=<S> unpacked=<U> digest=<hex> key=<hex> iv=<hex> error
followed by one line for each record e of the loaded index, in table order:
  inline mode: record <p>.<e> dest=<d> mtime=<t> size=<bytes> data=<md5> name=<name>
  file mode:   record <p>.<e> dest=<d> mtime=<t> size=<original> stored=<stored> fpos=<pos> digest=<hex> data=<md5> name=<name>
where data is the MD5 of the file's bytes as the installer reads them (a file-mode entry with stored
size 0 has no bytes), or "-" when they cannot be read. The mode is "file" when the directory holds
the package file. In file mode the package-file scan follows: one line for each valid block from
offset 0 on, in file order,
  block <k> pos=<offset> length=<block length> dest=<d> mtime=<t> size=<original> stored=<stored> digest=<hex> name=<name>
and a last line
  blocks count=<valid blocks> end=<offset where the scan stopped> filesize=<bytes>
"""
from . import cipher
from .formats import FormatError
from .reader import PackageFile, load_records, open_outdir, scan


def dump(outdir, settings):
    """The dump text as bytes."""
    descs, pkg_path = open_outdir(outdir)
    file_mode = pkg_path is not None
    pkg = PackageFile(pkg_path, settings) if file_mode else None
    out = []

    def line(text, name=None):
        out.append(text.encode("ascii") + (b" name=" + name if name is not None else b"") + b"\n")

    try:
        line("bundle count=%d mode=%s" % (len(descs), "file" if file_mode else "inline"))
        for p, d in enumerate(descs):
            head = "descriptor %d size=%d unpacked=%d digest=%s key=%s iv=%s" % (
                p, d["size"], d["unpacked"], d["digest"].hex(), d["key"].hex(), d["iv"].hex())
            try:
                recs = load_records(d, file_mode)
            except FormatError:
                line(head + " error")
                continue
            line(head + " entries=%d" % len(recs))
            for e, r in enumerate(recs):
                if file_mode:
                    ref = r.ref
                    try:
                        body = pkg.read_entry(r)
                    except FormatError:
                        body = None
                    data = "-" if body is None else cipher.md5(body).hex()
                    line("record %d.%d dest=%d mtime=%d size=%d stored=%d fpos=%d digest=%s data=%s" % (
                        p, e, r.dest, r.mtime, ref.size, ref.stored, ref.fpos, ref.digest.hex(), data), r.name)
                else:
                    line("record %d.%d dest=%d mtime=%d size=%d data=%s" % (
                        p, e, r.dest, r.mtime, len(r.body), cipher.md5(r.body).hex()), r.name)
        if file_mode:
            blocks, stop, _ = scan(pkg)
            for k, b in enumerate(blocks):
                line("block %d pos=%d length=%d dest=%d mtime=%d size=%d stored=%d digest=%s" % (
                    k, b.pos, b.length, b.dest, b.mtime, b.ref.size, b.ref.stored, b.ref.digest.hex()), b.name)
            line("blocks count=%d end=%d filesize=%d" % (len(blocks), stop, pkg.size))
    finally:
        if pkg:
            pkg.close()
    return b"".join(out)
