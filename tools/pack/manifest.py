r"""Manifest reading and the refusals.

A manifest is JSON: {"packages": [20 lists]}, packages 0-17 the product, 18 and 19 the presets; each list
holds the package's entries in install order:
  {"name": "sub\\file.txt", "dest": 3, "mtime": 1700000000, "file": "relative/path", "compress": true}
name: path below the destination folder, '\' between folders (1-128 bytes in code page 1252);
dest: destination number 0-255 (0 = not installed); mtime: seconds since 1970 UTC; file: the source file,
relative to the manifest's folder; compress (optional, default true): bzip2 when that is shorter.
"""
import json
import os
import re

from .formats import MAX_NAME
from .settings import PACKAGE_COUNT


class ManifestError(Exception):
    pass


class Entry:
    __slots__ = ("name", "dest", "mtime", "path", "compress", "text")

    def __init__(self, name, dest, mtime, path, compress, text):
        self.name, self.dest, self.mtime, self.path, self.compress, self.text = \
            name, dest, mtime, path, compress, text

    def read(self):
        with open(self.path, "rb") as f:
            return f.read()


_DRIVE = re.compile(r"^[A-Za-z]:")
# Names Windows takes for devices in any folder, with any extension.
_DEVICE = re.compile(r"^(con|prn|aux|nul|com[1-9]|lpt[1-9])$", re.IGNORECASE)


def check_name(text):
    """The 8-bit name of an entry, or ManifestError naming what is wrong with it."""
    if not isinstance(text, str) or text == "":
        raise ManifestError("empty name")
    try:
        name = text.encode("cp1252")
    except UnicodeEncodeError:
        raise ManifestError("name %r is not representable in code page 1252" % text)
    if len(name) > MAX_NAME:
        raise ManifestError("name %r is longer than %d characters" % (text, MAX_NAME))
    if b"\0" in name:
        raise ManifestError("name %r holds a NUL character" % text)
    if _DRIVE.match(text):
        raise ManifestError("name %r starts with a drive" % text)
    if text[0] in "\\/":
        raise ManifestError("name %r starts with a backslash" % text)
    if ".." in re.split(r"[\\/]", text):
        raise ManifestError("name %r has a '..' component" % text)
    if ":" in text:
        raise ManifestError("name %r holds a ':' (an alternate data stream on Windows)" % text)
    if "/" in text:
        raise ManifestError("name %r holds a '/' (folders are separated by '\\')" % text)
    if text.endswith("\\"):
        raise ManifestError("name %r ends in a backslash" % text)
    parts = text.split("\\")
    if "" in parts:
        raise ManifestError("name %r has an empty component" % text)
    for part in parts:
        if _DEVICE.match(part.split(".")[0].rstrip(" ")):
            raise ManifestError("name %r uses the DOS device name %r" % (text, part))
    return name


def _int(obj, key, lo, hi, where):
    v = obj.get(key)
    if isinstance(v, bool) or not isinstance(v, int) or not lo <= v <= hi:
        raise ManifestError("%s: %s must be an integer %d-%d" % (where, key, lo, hi))
    return v


def parse(obj, base):
    """Checks a manifest object; file paths are relative to base. Returns 20 lists of Entry."""
    pkgs = obj.get("packages") if isinstance(obj, dict) else None
    if not isinstance(pkgs, list) or len(pkgs) != PACKAGE_COUNT:
        raise ManifestError("manifest needs \"packages\": a list of %d package lists" % PACKAGE_COUNT)
    seen = {}
    out = []
    for p, items in enumerate(pkgs):
        if not isinstance(items, list):
            raise ManifestError("package %d is not a list" % p)
        if not items:
            raise ManifestError("package %d is empty" % p)
        entries = []
        for e, item in enumerate(items):
            where = "package %d entry %d" % (p, e)
            if not isinstance(item, dict):
                raise ManifestError("%s is not an object" % where)
            try:
                name = check_name(item.get("name"))
            except ManifestError as err:
                raise ManifestError("%s: %s" % (where, err))
            dest = _int(item, "dest", 0, 255, where)
            mtime = _int(item, "mtime", 0, 0xFFFFFFFF, where)
            rel = item.get("file")
            if not isinstance(rel, str) or rel == "":
                raise ManifestError("%s: file missing" % where)
            path = os.path.join(base, rel.replace("\\", "/"))
            if not os.path.isfile(path):
                raise ManifestError("%s: file %s not found" % (where, path))
            compress = item.get("compress", True)
            if not isinstance(compress, bool):
                raise ManifestError("%s: compress must be true or false" % where)
            # Windows names ignore case: two entries for one file would overwrite each other.
            key = (name.lower(), dest)
            if key in seen:
                raise ManifestError("%s: same name and destination as %s (%s, %d)"
                                    % (where, seen[key], item["name"], dest))
            seen[key] = where
            entries.append(Entry(name, dest, mtime, path, compress, item["name"]))
        out.append(entries)
    return out


def load(path):
    try:
        with open(path, "r", encoding="utf-8") as f:
            obj = json.load(f)
    except (OSError, ValueError) as e:
        raise ManifestError("cannot read manifest %s: %s" % (path, e))
    return parse(obj, os.path.dirname(os.path.abspath(path)))
