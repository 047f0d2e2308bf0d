"""Tests of the packaging tool: cipher byte order, refusals, determinism, round trip, bundle, C++ table, dump."""
import bz2
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, TOOLS)

from pack import builder, cipher, formats, manifest, output, reader, settings  # noqa: E402

PACKTOOL = os.path.join(TOOLS, "packtool.py")
SETTINGS = settings.load(os.path.join(TOOLS, "pack_settings.json"))


def scratch(name):
    """A fresh folder for one test class, under the build's scratch drive when run by ctest."""
    build = os.environ.get("VARN_BUILD")
    base = os.path.join(build, "scratch", "package_packtool") if build else tempfile.mkdtemp()
    path = os.path.join(base, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def noise(n, seed=b"x"):
    out = b""
    i = 0
    while len(out) < n:
        out += hashlib.sha256(seed + b"%d" % i).digest()
        i += 1
    return out[:n]


TEXT = b"gain depth focus frame doppler preset\r\n" * 200


def make_fixture(root):
    """A small tree for all 20 packages; returns the manifest object (files relative to root)."""
    files = {"text.txt": TEXT, "noise.bin": noise(3000), "empty.dat": b"", "sub/deep/a.cfg": TEXT[:500],
             "plain.txt": TEXT[:2000]}
    for i in range(30):
        files["p/%02d.sty" % i] = TEXT[: 100 + i]
    for rel, data in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    pk = [[] for _ in range(20)]
    pk[0] = [{"name": "qzb.exe", "dest": 1, "mtime": 1700000000, "file": "text.txt"},
             {"name": "noise.bin", "dest": 12, "mtime": 1700000001, "file": "noise.bin"},
             {"name": "empty.dat", "dest": 1, "mtime": 1700000002, "file": "empty.dat"},
             {"name": "sub\\deep\\a.cfg", "dest": 16, "mtime": 1700000003, "file": "sub/deep/a.cfg"},
             {"name": "plain.txt", "dest": 40, "mtime": 1700000004, "file": "plain.txt", "compress": False}]
    pk[1] = [{"name": "presets\\%02d.sty" % i, "dest": 2, "mtime": 1600000000 + i, "file": "p/%02d.sty" % i}
             for i in range(30)]
    for p in range(2, 20):
        pk[p] = [{"name": "f%d.txt" % p, "dest": p, "mtime": 1650000000 + p, "file": "p/%02d.sty" % p}]
    return {"packages": pk}


def write_manifest(root, obj, name="manifest.json"):
    path = os.path.join(root, name)
    with open(path, "w") as f:
        json.dump(obj, f)
    return path


def run_tool(*args):
    return subprocess.run([sys.executable, PACKTOOL] + list(args), capture_output=True)


def read_all(outdir):
    out = {}
    for name in os.listdir(outdir):
        with open(os.path.join(outdir, name), "rb") as f:
            out[name] = f.read()
    return out


class CipherTest(unittest.TestCase):
    # Published Blowfish vectors rewritten in the installer's memory order: each 4-byte half of
    # key-independent blocks stored little-endian (the key bytes are used as given).
    ECB = [
        ("0000000000000000", "0000000000000000", "4597f94e78dd9861"),  # 0000.. -> 4EF997456198DD78
        ("ffffffffffffffff", "ffffffffffffffff", "d56f86518acb5eb8"),  # FFFF.. -> 51866FD5B85ECB8A
        ("3000000000000000", "0000001001000000", "9a6f857df2633061"),  # 1000000000000001 -> 7D856F9A613063F2
        ("f0e1d2c3b4a5968778695a4b3c2d1e0f", "98badcfe10325476", "872814935ce13bee"),
        ("f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "98badcfe10325476", "624b0405" "80d052fa"),
    ]

    def test_ecb_vectors_in_program_word_order(self):
        for key, pt, ct in self.ECB:
            with self.subTest(key=key):
                self.assertEqual(cipher.encrypt_ecb(bytes.fromhex(key), bytes.fromhex(pt)).hex(), ct)

    def test_cbc_vector_in_program_word_order(self):
        # Eric Young's CBC vector ("7654321 Now is the time for \0", iv FEDCBA9876543210), halves little-endian.
        key = bytes.fromhex("0123456789abcdeff0e1d2c3b4a59687")
        iv = bytes.fromhex("98badcfe10325476")
        pt = bytes.fromhex("343536372031323320776f4e742073697420656820656d6920726f6600000000")
        ct = bytes.fromhex("d6b4776be6de0630e256b10593970374e7b9de58d91646152b65f159cc92ffd5")
        self.assertEqual(cipher.encrypt_cbc(key, iv, pt), ct)
        self.assertEqual(cipher.decrypt_cbc(key, iv, ct), pt)

    def test_whole_key_is_used(self):
        key = bytes([7, 1, 2, 3, 4, 0]) + bytes(range(50, 76))      # 32 bytes, a zero at offset 5
        block = bytes(8)
        self.assertEqual(len(key), 32)
        self.assertNotEqual(cipher.encrypt_ecb(key, block), cipher.encrypt_ecb(key[:5], block))
        self.assertNotEqual(cipher.encrypt_ecb(key, block), cipher.encrypt_ecb(key[:16], block))


class UnpackRuleTest(unittest.TestCase):
    def test_codes_of_the_installer(self):
        z = bz2.compress(TEXT, 9)
        bad = bytearray(z)
        bad[len(z) // 2] ^= 0x55
        cases = [
            (z, len(z), z, 0),                  # lengths agree: raw, even for a bzip2 stream
            (z, len(TEXT), TEXT, 0),
            (bytes(bad), len(TEXT), None, 3),
            (z, len(TEXT) - 1, None, 3),        # the stream gives more than the block holds
            (z, len(TEXT) + 1, None, 4),
            (bz2.compress(b""), 0, None, 2),    # size 0: no output block
        ]
        for data, size, out, code in cases:
            with self.subTest(size=size, code=code):
                self.assertEqual(formats.bzip2_unpack(data, size), (out, code))


class BuildTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = scratch("build")
        cls.obj = make_fixture(cls.root)
        cls.manifest = write_manifest(cls.root, cls.obj)
        cls.out = os.path.join(cls.root, "out")
        r = run_tool("build", cls.manifest, cls.out)
        assert r.returncode == 0, r.stderr

    def test_determinism(self):
        again = os.path.join(self.root, "again")
        r = run_tool("build", self.manifest, again)
        self.assertEqual(r.returncode, 0, r.stderr)
        first, second = read_all(self.out), read_all(again)
        self.assertEqual(sorted(first), ["pack_table.cpp", "packages.bundle", "setup_varn_online.bin"])
        self.assertEqual(first, second)

    def test_round_trip_file_mode(self):
        descs, pkg_path = reader.open_outdir(self.out)
        self.assertEqual(len(descs), 20)
        pkg = reader.PackageFile(pkg_path, SETTINGS)
        try:
            fpos = 0
            for p, items in enumerate(self.obj["packages"]):
                recs = reader.load_records(descs[p], True)
                self.assertEqual([(r.name.decode(), r.dest, r.mtime) for r in recs],
                                 [(i["name"], i["dest"], i["mtime"]) for i in items])
                for r, item in zip(recs, items):
                    with open(os.path.join(self.root, item["file"]), "rb") as f:
                        data = f.read()
                    self.assertEqual(pkg.read_entry(r), data, item["name"])
                    ref = r.ref
                    self.assertEqual(ref.size, len(data))
                    self.assertEqual(ref.fpos, fpos)   # blocks in entry order, back to back
                    fpos += len(r.name) + 38 + formats.pad8(ref.stored)
            self.assertEqual(fpos, pkg.size)
            self.assertEqual(reader.check_all(self.out, SETTINGS), [])
        finally:
            pkg.close()

    def test_raw_and_compressed_storage(self):
        descs, _ = reader.open_outdir(self.out)
        recs = {r.name: r.ref for r in reader.load_records(descs[0], True)}
        self.assertLess(recs[b"qzb.exe"].stored, len(TEXT))                 # compressible: bzip2
        self.assertEqual(recs[b"noise.bin"].stored, 3000)                  # bzip2 not shorter: raw
        self.assertEqual(recs[b"plain.txt"].stored, 2000)                  # compress false: raw
        self.assertEqual((recs[b"empty.dat"].size, recs[b"empty.dat"].stored), (0, 0))
        # pkdata: package 1's table compresses, a one-entry table is stored raw (L = unpacked size).
        for p, compressed in ((1, True), (5, False)):
            d = descs[p]
            plain = cipher.decrypt_cbc(d["key"], d["iv"], d["data"])
            n, = struct.unpack("<I", plain[-4:])
            self.assertTrue(n + 4 <= d["size"] < n + 12)
            self.assertEqual(n < d["unpacked"], compressed)
            table = bz2.decompress(plain[:n]) if compressed else plain[:n]
            self.assertEqual(len(table), d["unpacked"])

    def test_block_layout_by_hand(self):
        # The first block of the package file, decoded here without the tool's reader.
        with open(os.path.join(self.out, "setup_varn_online.bin"), "rb") as f:
            raw = f.read()
        name = b"qzb.exe"
        head = bytes(b ^ SETTINGS.scramble[i] for i, b in enumerate(raw[:len(name) + 38]))
        length, mtime, dest = struct.unpack_from("<IIB", head)
        self.assertEqual((mtime, dest, head[9:9 + len(name) + 1]), (1700000000, 1, name + b"\0"))
        digest = head[len(name) + 10:len(name) + 26]
        fpos, size, stored = struct.unpack_from("<III", head, len(name) + 26)
        self.assertEqual((fpos, size, length), (0, len(TEXT), len(name) + 38 + formats.pad8(stored)))
        enc = raw[len(name) + 38:length]
        self.assertEqual(hashlib.md5(enc[:stored]).digest(), digest)
        plain = cipher.decrypt_cbc(SETTINGS.file_key, SETTINGS.file_iv, enc)
        self.assertEqual(bz2.decompress(plain[:stored]), TEXT)

    def test_bundle_layout(self):
        with open(os.path.join(self.out, "packages.bundle"), "rb") as f:
            raw = f.read()
        self.assertEqual(raw[:8], b"PKBUNDLE")
        self.assertEqual(struct.unpack_from("<I", raw, 8)[0], 20)
        offset = 12 + 72 * 20
        for i in range(20):
            block, size, digest, key, iv, unpacked, reserved = struct.unpack_from("<II16s32s8sII", raw, 12 + 72 * i)
            self.assertEqual((block, reserved, size % 8), (offset, 0, 0))
            self.assertEqual(hashlib.md5(raw[block:block + size]).digest(), digest)
            self.assertEqual((key, iv), (SETTINGS.keys[i], SETTINGS.ivs[i]))
            offset += size
        self.assertEqual(offset, len(raw))

    def test_cpp_table_matches_bundle(self):
        with open(os.path.join(self.out, "pack_table.cpp")) as f:
            src = f.read()
        self.assertIn('#include "package/pack_table.h"', src)
        arrays = {int(m.group(1)): bytes(int(x, 16) for x in re.findall(r"0x([0-9a-f]{2})", m.group(3)))
                  for m in re.finditer(r"pkdata(\d+)\[(\d+)\] = \{([^}]*)\}", src)}
        entries = re.findall(r"\{pkdata(\d+), (\d+)u,\s*\{([^}]*)\},\s*\{([^}]*)\},\s*\{([^}]*)\},\s*(\d+)u, 0u\}", src)
        descs = reader.read_bundle(os.path.join(self.out, "packages.bundle"))
        self.assertEqual(len(entries), 20)
        for i, (n, size, digest, key, iv, unpacked) in enumerate(entries):
            d = descs[i]
            hexb = lambda s: bytes(int(x, 16) for x in re.findall(r"0x([0-9a-f]{2})", s))  # noqa: E731
            self.assertEqual((int(n), int(size), int(unpacked)), (i, d["size"], d["unpacked"]))
            self.assertEqual((arrays[i], hexb(digest), hexb(key), hexb(iv)), (d["data"], d["digest"], d["key"], d["iv"]))
        self.assertEqual(len(re.findall(r"&PackDescriptorTable\[\d+\]", src)), 20)
        self.assertRegex(src, r"PackDescriptorList\[21\] = \{[^}]*nullptr,\s*\};")

    def test_inline_mode(self):
        out = os.path.join(self.root, "inline")
        os.makedirs(out, exist_ok=True)
        open(os.path.join(out, "setup_varn_online.bin"), "wb").close()   # left by an earlier build
        r = run_tool("build", self.manifest, out, "--mode", "inline")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(out, "setup_varn_online.bin")))
        descs, pkg = reader.open_outdir(out)
        self.assertIsNone(pkg)
        recs = reader.load_records(descs[0], False)
        self.assertEqual([r.body for r in recs[:3]], [TEXT, noise(3000), b""])
        self.assertEqual(recs[0].length, len("qzb.exe") + 10 + len(TEXT))
        self.assertEqual(reader.check_all(out, SETTINGS), [])

    def test_dump(self):
        r = run_tool("dump", self.out)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, run_tool("dump", self.manifest).stdout)   # manifest dump builds first
        lines = r.stdout.decode("latin-1").splitlines()
        self.assertEqual(lines[0], "bundle count=20 mode=file")
        self.assertEqual(sum(1 for x in lines if x.startswith("descriptor ")), 20)
        recs = [x for x in lines if x.startswith("record ")]
        blocks = [x for x in lines if x.startswith("block ")]
        self.assertEqual(len(recs), 5 + 30 + 18)
        self.assertEqual(len(blocks), len(recs))
        self.assertIn("record 0.3 dest=16 mtime=1700000003 size=500 ", recs[3])
        self.assertTrue(recs[3].endswith(" data=%s name=sub\\deep\\a.cfg" % hashlib.md5(TEXT[:500]).hexdigest()))
        size = os.path.getsize(os.path.join(self.out, "setup_varn_online.bin"))
        self.assertEqual(lines[-1], "blocks count=%d end=%d filesize=%d" % (len(blocks), size, size))


class SettingsAndDemoTest(unittest.TestCase):
    def test_settings_source(self):
        out = os.path.join(scratch("settings"), "pack_settings.cpp")
        r = subprocess.run([sys.executable, os.path.join(TOOLS, "pack_settings_cpp.py"),
                            os.path.join(TOOLS, "pack_settings.json"), out], capture_output=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out) as f:
            src = f.read()
        self.assertIn('#include "package/pack_settings.h"', src)
        with open(os.path.join(TOOLS, "pack_settings.json")) as f:
            obj = json.load(f)
        for name, n in (("PackScrambleTable", 256), ("PackFileKey", 16), ("PackFileIv", 8)):
            m = re.search(r"const unsigned char %s\[%d\] = \{([^}]*)\};" % (name, n), src)
            self.assertIsNotNone(m, name)
            self.assertEqual(bytes(int(x, 16) for x in re.findall(r"0x([0-9a-f]{2})", m.group(1))),
                             bytes.fromhex(obj[name]))

    def test_demo_is_deterministic_and_complete(self):
        root = scratch("demo")
        # Stand-ins for the built programs: the tree carries them as they are.
        programs = os.path.join(root, "programs")
        os.makedirs(programs)
        built = ("qzb.exe", "mryrend.ax", "qzbdump.ax", "qzxlat.ax", "regcodec.exe")
        for n in built:
            with open(os.path.join(programs, n), "wb") as f:
                f.write(b"MZ" + n.encode() + noise(300, n.encode()))
        trees = []
        for sub in ("a", "b"):
            d = os.path.join(root, sub)
            subprocess.run([sys.executable, os.path.join(TOOLS, "demo", "make_demo.py"), d, "--programs", programs],
                           check=True)
            files = {}
            for dirpath, _, names in os.walk(d):
                for n in names:
                    with open(os.path.join(dirpath, n), "rb") as f:
                        files[os.path.relpath(os.path.join(dirpath, n), d)] = f.read()
            trees.append(files)
        self.assertEqual(trees[0], trees[1])
        entries = manifest.load(os.path.join(root, "a", "manifest.json"))
        self.assertTrue(all(entries))
        self.assertEqual(entries[0][0].text, "qzb.exe")
        for n in built:
            found = [e for items in entries for e in items if e.text == n]
            self.assertEqual([e.dest for e in found], [1], n)
            self.assertEqual(trees[0][os.path.join("tree", "00" if n == "qzb.exe" else "05" if n == "regcodec.exe"
                                                   else "03", n)], b"MZ" + n.encode() + noise(300, n.encode()))
        # qzb.exe keeps its time: midnight UTC on 2024-12-01.
        self.assertEqual(entries[0][0].mtime, 1733011200)
        dests = {e.dest for items in entries for e in items}
        self.assertLessEqual(set(range(1, 36)) | {40, 50, 51}, dests)
        self.assertLess(sum(len(v) for v in trees[0].values()), 1 << 20)


class RefusalTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = scratch("refuse")
        cls.obj = make_fixture(cls.root)

    def variant(self, change):
        obj = json.loads(json.dumps(self.obj))
        change(obj["packages"])
        return obj

    def check_refused(self, obj, message):
        path = write_manifest(self.root, obj, "bad.json")
        out = os.path.join(self.root, "out")
        shutil.rmtree(out, ignore_errors=True)
        r = run_tool("build", path, out)
        self.assertEqual(r.returncode, 1)
        self.assertIn(message, r.stderr.decode())
        self.assertFalse(os.path.exists(os.path.join(out, "setup_varn_online.bin")))
        self.assertFalse(os.path.exists(os.path.join(out, "packages.bundle")))

    def test_refusals(self):
        def name(n):
            return lambda pk: pk[3][0].update(name=n)
        cases = [
            (name(""), "empty name"),
            (name("x" * 129), "longer than 128"),
            (name("a\\..\\b.txt"), "'..' component"),
            (name("..\\b.txt"), "'..' component"),
            (name("a/../b.txt"), "'..' component"),
            (name("C:b.txt"), "drive"),
            (name("\\b.txt"), "starts with a backslash"),
            (name("/b.txt"), "starts with a backslash"),
            (name("b.txt:stream"), "holds a ':'"),
            (name("sub\\a:b"), "holds a ':'"),
            (name("sub/b.txt"), "holds a '/'"),
            (name("sub\\"), "ends in a backslash"),
            (name("sub\\\\b.txt"), "empty component"),
            (name("con"), "DOS device name 'con'"),
            (name("sub\\aux.txt"), "DOS device name 'aux.txt'"),
            (name("NUL"), "DOS device name 'NUL'"),
            (name("com1"), "DOS device name 'com1'"),
            (name("Lpt9.log"), "DOS device name 'Lpt9.log'"),
            (name("prn .txt"), "DOS device name 'prn .txt'"),
            (name("con.tar.gz\\x"), "DOS device name 'con.tar.gz'"),
            (lambda pk: pk[4].append(dict(pk[0][0], name="QZB.EXE")), "same name and destination"),
            (lambda pk: pk.__setitem__(7, []), "package 7 is empty"),
            (lambda pk: pk.pop(), "list of 20"),
            (lambda pk: pk[2][0].update(dest=256), "dest must be"),
            (lambda pk: pk[2][0].update(file="missing.bin"), "not found"),
        ]
        for change, message in cases:
            with self.subTest(message=message):
                self.check_refused(self.variant(change), message)

    def test_accepted_edges(self):
        obj = self.variant(lambda pk: (pk[3][0].update(name="x" * 128),
                                       pk[4].append(dict(pk[0][0], dest=2)),
                                       pk[5][0].update(name="a..b\\c..\\d.txt"),
                                       pk[6][0].update(name="console.txt"),
                                       pk[7][0].update(name="com10\\auxiliary\\nul_file.txt"),
                                       pk[8][0].update(name="lpt0.txt")))
        r = run_tool("build", write_manifest(self.root, obj, "ok.json"), os.path.join(self.root, "ok"))
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_package_file_limit(self):
        entries = manifest.parse(self.obj, self.root)
        out = os.path.join(self.root, "limit")
        output.build_outputs(entries, SETTINGS, out)
        size = os.path.getsize(os.path.join(out, "setup_varn_online.bin"))
        saved = builder.PACKAGE_FILE_LIMIT
        try:
            builder.PACKAGE_FILE_LIMIT = size + 1            # one byte below the limit: accepted
            output.build_outputs(entries, SETTINGS, out)
            builder.PACKAGE_FILE_LIMIT = size                # reaching it: refused, nothing left behind
            os.remove(os.path.join(out, "setup_varn_online.bin"))
            with self.assertRaisesRegex(builder.BuildError, "2 GiB"):
                output.build_outputs(entries, SETTINGS, out)
            self.assertFalse(any(n.startswith("setup_varn_online") for n in os.listdir(out)))
        finally:
            builder.PACKAGE_FILE_LIMIT = saved
        self.assertEqual(saved, 1 << 31)


if __name__ == "__main__":
    unittest.main()
