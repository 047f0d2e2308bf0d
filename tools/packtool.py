#!/usr/bin/python3
"""Packaging tool of the installer: builds the package indexes, the descriptor table and the package file.

  packtool.py build MANIFEST.json OUTDIR [--settings F] [--mode file|inline] [--fault NAME[=ARG]]...
  packtool.py dump MANIFEST.json|OUTDIR [--settings F] [--mode file|inline]
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pack import dump, faults, manifest, output, settings  # noqa: E402
from pack.builder import BuildError  # noqa: E402
from pack.formats import TABLE_SOURCE_NAME, FormatError  # noqa: E402

DEFAULT_SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pack_settings.json")


def _args(argv):
    ap = argparse.ArgumentParser(prog="packtool.py")
    sub = ap.add_subparsers(dest="command", required=True)
    b = sub.add_parser("build", help="build OUTDIR from a manifest",
                       formatter_class=argparse.RawDescriptionHelpFormatter,
                       description="Writes OUTDIR/pack_table.cpp, OUTDIR/packages.bundle and, in mode file, "
                                   "OUTDIR/setup_varn_online.bin.",
                       epilog=faults.help_text())
    b.add_argument("manifest")
    b.add_argument("outdir")
    b.add_argument("--settings", default=DEFAULT_SETTINGS)
    b.add_argument("--mode", choices=("file", "inline"), default="file")
    b.add_argument("--fault", action="append", default=[], metavar="NAME[=ARG]")
    b.add_argument("--depfile", help="write a make-style list of the build's inputs for the build system")
    d = sub.add_parser("dump", help="print every descriptor, record and block")
    d.add_argument("source", help="a manifest (built in a scratch folder first) or a build directory")
    d.add_argument("--settings", default=DEFAULT_SETTINGS)
    d.add_argument("--mode", choices=("file", "inline"), default="file")
    return ap.parse_args(argv)


def _escape(path):
    return os.path.abspath(path).replace("\\", "/").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")


def write_depfile(path, target, inputs):
    with open(path, "w") as f:
        f.write(_escape(target) + ":")
        for i in inputs:
            f.write(" \\\n  " + _escape(i))
        f.write("\n")


def main(argv):
    a = _args(argv)
    try:
        s = settings.load(a.settings)
        if a.command == "build":
            f = faults.Faults(a.fault)
            entries = manifest.load(a.manifest)
            output.build_outputs(entries, s, a.outdir, a.mode == "file", f)
            if a.depfile:
                inputs = [a.manifest, a.settings] + [e.path for items in entries for e in items]
                write_depfile(a.depfile, os.path.join(a.outdir, TABLE_SOURCE_NAME), inputs)
        elif os.path.isdir(a.source):
            sys.stdout.buffer.write(dump.dump(a.source, s))
        else:
            entries = manifest.load(a.source)
            with tempfile.TemporaryDirectory() as tmp:
                output.build_outputs(entries, s, tmp, a.mode == "file")
                sys.stdout.buffer.write(dump.dump(tmp, s))
    except (settings.SettingsError, manifest.ManifestError, faults.FaultError, BuildError, FormatError) as e:
        sys.stderr.write("packtool: %s\n" % e)
        return 1
    except OSError as e:
        sys.stderr.write("packtool: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
