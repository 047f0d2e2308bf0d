"""Fault switches: each makes an otherwise valid build with one defect, later digests recomputed."""


class FaultError(Exception):
    pass


# name: (target kind, what it does and the check that fires)
FAULTS = {
    "pkdata-digest": ("P", "descriptor digest differs from its block: \"Data checksum error\""),
    "pkdata-length": ("P", "length trailer L with L + 4 > S: \"Data decoding error\""),
    "pkdata-padding": ("P", "8 more padding bytes before the trailer, S - (L + 4) >= 8: \"Data decoding error\""),
    "pkdata-bzip2": ("P", "one byte of the compressed index changed: \"Data uncompression error 3\""),
    "pkdata-size": ("P", "descriptor unpacked size one more than the table: \"Data uncompression error 4\" "
                         "(3 when the index is stored raw)"),
    "record": ("P.E", "record E's name emptied: \"Data validation error\""),
    "block-head": ("P.E", "file time in the block head one more than the record's: the scan keeps the "
                          "block, the record finds no match, a download fails check (a)"),
    "block-fpos": ("P.E", "position field of the block tail one more than its offset: the scan ends there"),
    "block-data": ("P.E", "one enciphered data byte changed: \"Checksum error reading file\", the scan "
                          "ends there, a download fails check (b)"),
    "block-bzip2": ("P.E", "one byte of the compressed file data changed: \"Error 3 decompressing block\""),
    "block-size": ("P.E", "original size one more in record and tail: \"Error 4 decompressing block\" "
                          "(3 when the entry is stored raw)"),
    "truncate": ("P.E", "package file cut one byte short of the end of the stored data of block P.E "
                        "(of its tail when it has none; default: the last block)"),
}

BLOCK_FAULTS = ("block-head", "block-fpos", "block-data", "block-bzip2", "block-size", "truncate")


def help_text():
    lines = ["fault switches (ARG: P = package 0-19, default 0; P.E = entry E of package P, default 0.0):"]
    for name, (kind, text) in FAULTS.items():
        lines.append("  %-22s %s" % ("%s[=%s]" % (name, kind), text))
    return "\n".join(lines)


class Faults:
    """The parsed switches: name -> (package, entry or None)."""

    def __init__(self, switches=()):
        self.items = {}
        for switch in switches:
            name, _, arg = switch.partition("=")
            if name not in FAULTS:
                raise FaultError("unknown fault %r (see build --help)" % name)
            if name in self.items:
                raise FaultError("fault %s given twice" % name)
            kind = FAULTS[name][0]
            self.items[name] = self._target(name, kind, arg)

    @staticmethod
    def _target(name, kind, arg):
        if arg == "":
            return None
        parts = arg.split(".")
        try:
            nums = [int(x) for x in parts]
        except ValueError:
            nums = None
        if nums is None or len(nums) != (2 if kind == "P.E" else 1) or min(nums) < 0:
            raise FaultError("fault %s: target must be %s, not %r" % (name, kind, arg))
        return tuple(nums) if kind == "P.E" else (nums[0], None)

    def resolve(self, entries):
        """Fills default targets and checks them against the 20 entry lists."""
        for name, target in list(self.items.items()):
            kind = FAULTS[name][0]
            if target is None:
                if name == "truncate":
                    p = max(i for i, e in enumerate(entries) if e)
                    target = (p, len(entries[p]) - 1)
                else:
                    target = (0, 0) if kind == "P.E" else (0, None)
            p, e = target
            if p >= len(entries):
                raise FaultError("fault %s: no package %d" % (name, p))
            if e is not None and e >= len(entries[p]):
                raise FaultError("fault %s: package %d has no entry %d" % (name, p, e))
            self.items[name] = target

    def check_mode(self, file_mode):
        if not file_mode:
            for name in self.items:
                if name in BLOCK_FAULTS:
                    raise FaultError("fault %s needs --mode file" % name)

    def package(self, name, p):
        t = self.items.get(name)
        return t is not None and t[0] == p

    def entry(self, name, p, e):
        return self.items.get(name) == (p, e)

    def __bool__(self):
        return bool(self.items)
