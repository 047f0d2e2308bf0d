"""Reader of Wine's registry files (system.reg, user.reg) for checks from Linux.

read(path) gives {key path (lower case, single backslashes): {value name
(lower case, "" for the default): value}}; strings are decoded, dwords are
ints, other types stay as their text.
"""
import re

_KEY = re.compile(r'^\[(.*)\](?: \d+)?$')
_VALUE = re.compile(r'^(@|"(?:[^"\\]|\\.)*")=(.*)$')


def _unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _value(raw):
    if raw.startswith('"') and raw.endswith('"'):
        return _unescape(raw[1:-1])
    if raw.startswith("dword:"):
        return int(raw[6:], 16)
    if raw.startswith("str(2):"):
        return _unescape(raw[8:-1])
    return raw


def read(path):
    keys, current = {}, None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = _KEY.match(line)
            if m:
                current = keys.setdefault(_unescape(m.group(1)).lower(), {})
                continue
            m = _VALUE.match(line)
            if m and current is not None:
                name = "" if m.group(1) == "@" else _unescape(m.group(1)[1:-1])
                current[name.lower()] = _value(m.group(2))
    return keys


def find(keys, *paths):
    """The first of paths (any case) that is a key, or None."""
    for p in paths:
        if p.lower() in keys:
            return keys[p.lower()]
    return None
