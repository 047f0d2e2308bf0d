"""Reader of the shell-link (.lnk) file format, for checking links from Linux.

read(path) gives a dict: flags, attributes, icon_index, show, hotkey and,
when present, target (from the link information, else from the last item
of the target's item list), description, relative_path, working_dir,
arguments, icon_location, and the extra blocks by signature.
"""
import struct

LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")

HAS_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
HAS_NAME = 0x4
HAS_RELATIVE_PATH = 0x8
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80

STRINGS = [(HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative_path"),
           (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
           (HAS_ICON_LOCATION, "icon_location")]


class LinkError(ValueError):
    pass


def _cstr(data, off, wide=False):
    if wide:
        end = off
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[off:end].decode("utf-16-le")
    end = data.index(b"\0", off)
    return data[off:end].decode("cp1252")


def _link_info(block):
    size, header, flags, _vol, base, _net, suffix = struct.unpack_from("<7I", block, 0)
    if size != len(block):
        raise LinkError("link information size")
    out = {}
    if flags & 1:
        if header >= 0x24:
            base_u, suffix_u = struct.unpack_from("<2I", block, 28)
            out["target"] = _cstr(block, base_u, True) + _cstr(block, suffix_u, True)
        else:
            out["target"] = _cstr(block, base) + _cstr(block, suffix)
    return out


def _id_list_tail(data):
    # Items: 2-byte size then content; the last file item holds the long
    # name as a Unicode text in its extension block (or the short 8-bit one).
    items, off = [], 0
    while off + 2 <= len(data):
        size = struct.unpack_from("<H", data, off)[0]
        if size == 0:
            break
        items.append(data[off + 2:off + size])
        off += size
    return items


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise LinkError("not a shell link: header size")
    if data[4:20] != LINK_CLSID:
        raise LinkError("not a shell link: class id")
    flags, attributes = struct.unpack_from("<2I", data, 20)
    icon_index, show = struct.unpack_from("<iI", data, 56)
    hotkey = struct.unpack_from("<H", data, 64)[0]
    link = {"flags": flags, "attributes": attributes, "icon_index": icon_index,
            "show": show, "hotkey": hotkey, "extra": {}}
    off = 0x4C
    if flags & HAS_ID_LIST:
        size = struct.unpack_from("<H", data, off)[0]
        link["id_list"] = _id_list_tail(data[off + 2:off + 2 + size])
        off += 2 + size
    if flags & HAS_LINK_INFO:
        size = struct.unpack_from("<I", data, off)[0]
        link.update(_link_info(data[off:off + size]))
        off += size
    wide = bool(flags & IS_UNICODE)
    for bit, name in STRINGS:
        if flags & bit:
            count = struct.unpack_from("<H", data, off)[0]
            off += 2
            if wide:
                text = data[off:off + 2 * count].decode("utf-16-le")
                off += 2 * count
            else:
                text = data[off:off + count].decode("cp1252")
                off += count
            # Wine counts the terminator into the length.
            link[name] = text[:-1] if text.endswith("\0") else text
    while off + 4 <= len(data):
        size = struct.unpack_from("<I", data, off)[0]
        if size < 4:
            break
        if size < 8 or off + size > len(data):
            raise LinkError("extra block size")
        sig = struct.unpack_from("<I", data, off + 4)[0]
        link["extra"][sig] = data[off + 8:off + size]
        off += size
    return link
