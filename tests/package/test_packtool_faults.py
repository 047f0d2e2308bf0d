"""Fault switches of the packaging tool: each fixture has exactly its one defect, found by the intended check."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_packtool import SETTINGS, make_fixture, read_all, run_tool, scratch, write_manifest  # noqa: E402
from pack import formats, reader  # noqa: E402


class FaultTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = scratch("faults")
        cls.manifest = write_manifest(cls.root, make_fixture(cls.root))
        cls.clean = os.path.join(cls.root, "clean")
        r = run_tool("build", cls.manifest, cls.clean)
        assert r.returncode == 0, r.stderr
        cls.descs = reader.read_bundle(os.path.join(cls.clean, "packages.bundle"))
        cls.recs = [reader.load_records(d, True) for d in cls.descs]

    def ref(self, p, e):
        return self.recs[p][e].ref

    def build(self, *switches, mode="file"):
        out = os.path.join(self.root, "f")
        args = ["build", self.manifest, out, "--mode", mode]
        for s in switches:
            args += ["--fault", s]
        return run_tool(*args), out

    def test_each_fault_has_exactly_its_defect(self):
        u1 = self.descs[1]["unpacked"]
        r00, r03, r190 = self.ref(0, 0), self.ref(0, 3), self.ref(19, 0)
        rows = [
            # fault, the problems the installer meets, descriptors changed, package file changed
            ("pkdata-digest", [("package 0", "Data checksum error")], {0}, False),
            ("pkdata-length=3", [("package 3", "Data decoding error")], {3}, False),
            ("pkdata-padding=4", [("package 4", "Data decoding error")], {4}, False),
            ("pkdata-bzip2=1", [("package 1", "Data uncompression error 3 (size:%d)" % u1)], {1}, False),
            ("pkdata-size=1", [("package 1", "Data uncompression error 4 (size:%d)" % (u1 + 1))], {1}, False),
            ("record=1.5", [("package 1", "Data validation error")], {1}, False),
            ("block-head=0.3", [("entry 0.3", "no matching block")], set(), True),
            ("block-fpos=0.3", [("scan", "invalid block at pos %d" % r03.fpos)], set(), True),
            ("block-data=0.0", [("scan", "invalid block at pos 0"),
                                ("entry 0.0", "Checksum error reading file (pos:0 size:%d)" % r00.size)], set(), True),
            ("block-bzip2=0.3", [("entry 0.3", "Error 3 decompressing block of file (pos:%d size:%d)"
                                  % (r03.fpos, r03.size))], {0}, True),
            ("block-size=0.0", [("entry 0.0", "Error 4 decompressing block of file (pos:0 size:%d)"
                                 % (r00.size + 1))], {0}, True),
            ("truncate", [("scan", "short block at pos %d" % r190.fpos),
                          ("entry 19.0", "Error reading file (pos:%d size:%d)" % (r190.fpos, r190.size))], set(), True),
        ]
        clean = read_all(self.clean)
        for switch, problems, changed, pkg_changed in rows:
            with self.subTest(fault=switch):
                r, out = self.build(switch)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(sorted(reader.check_all(out, SETTINGS)), sorted(problems))
                descs = reader.read_bundle(os.path.join(out, "packages.bundle"))
                differ = {i for i, (a, b) in enumerate(zip(descs, self.descs))
                          if {k: v for k, v in a.items() if k != "block"} != {k: v for k, v in b.items() if k != "block"}}
                self.assertEqual(differ, changed)
                got = read_all(out)
                self.assertEqual(got["setup_varn_online.bin"] != clean["setup_varn_online.bin"], pkg_changed)

    def test_truncate_cuts_inside_the_stored_data(self):
        rec = self.recs[0][3]
        r, out = self.build("truncate=0.3")
        self.assertEqual(r.returncode, 0, r.stderr)
        cut = rec.ref.fpos + len(rec.name) + formats.FILE_RECORD_EXTRA + rec.ref.stored - 1
        self.assertEqual(os.path.getsize(os.path.join(out, "setup_varn_online.bin")), cut)

    def test_unusable_switches_are_refused(self):
        cases = [
            (("block-data",), "inline", "needs --mode file"),
            (("no-such",), "file", "unknown fault"),
            (("record=0.9",), "file", "package 0 has no entry 9"),
            (("pkdata-digest=20",), "file", "no package 20"),
            (("record=1",), "file", "target must be P.E"),
            (("pkdata-bzip2=5",), "file", "stored raw"),
            (("block-bzip2=0.1",), "file", "stored raw"),
            (("block-data=0.2",), "file", "has no data"),
        ]
        for switches, mode, message in cases:
            with self.subTest(switches=switches):
                r, _ = self.build(*switches, mode=mode)
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr.decode())

    def test_help_lists_the_faults(self):
        r = run_tool("build", "--help")
        for name in ("pkdata-digest", "pkdata-length", "pkdata-padding", "pkdata-bzip2", "pkdata-size", "record",
                     "block-head", "block-fpos", "block-data", "block-bzip2", "block-size", "truncate"):
            self.assertIn(name + "[=", r.stdout.decode())


if __name__ == "__main__":
    unittest.main()
