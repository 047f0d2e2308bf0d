"""Build settings shared with the installer: scramble table, package-file key and vector, package keys."""
import json

PACKAGE_COUNT = 20


class SettingsError(Exception):
    pass


def _hex(obj, name, nbytes):
    text = obj.get(name) if isinstance(obj, dict) else None
    if not isinstance(text, str):
        raise SettingsError("setting %s missing" % name)
    try:
        value = bytes.fromhex(text)
    except ValueError:
        raise SettingsError("setting %s is not hex" % name)
    if len(value) != nbytes:
        raise SettingsError("setting %s must be %d bytes, not %d" % (name, nbytes, len(value)))
    return value


class Settings:
    """Parsed settings: scramble (256), file_key (16), file_iv (8), keys[20] (32), ivs[20] (8)."""

    def __init__(self, obj):
        self.scramble = _hex(obj, "PackScrambleTable", 256)
        self.file_key = _hex(obj, "PackFileKey", 16)
        self.file_iv = _hex(obj, "PackFileIv", 8)
        pkgs = obj.get("packages")
        if not isinstance(pkgs, list) or len(pkgs) != PACKAGE_COUNT:
            raise SettingsError("settings need %d package keys" % PACKAGE_COUNT)
        self.keys = [_hex(p, "key", 32) for p in pkgs]
        self.ivs = [_hex(p, "iv", 8) for p in pkgs]


def load(path):
    try:
        with open(path, "r") as f:
            obj = json.load(f)
    except (OSError, ValueError) as e:
        raise SettingsError("cannot read settings %s: %s" % (path, e))
    return Settings(obj)
