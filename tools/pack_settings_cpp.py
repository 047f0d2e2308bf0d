#!/usr/bin/python3
"""Writes the C++ source of the package-file settings: pack_settings_cpp.py SETTINGS.json OUT.cpp"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pack import cppgen, settings  # noqa: E402


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: pack_settings_cpp.py SETTINGS.json OUT.cpp\n")
        return 2
    try:
        s = settings.load(argv[1])
    except settings.SettingsError as e:
        sys.stderr.write("pack_settings_cpp: %s\n" % e)
        return 1
    cppgen.write_if_changed(argv[2], cppgen.settings_source(s))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
