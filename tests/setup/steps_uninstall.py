#!/usr/bin/env python3
"""The uninstall under Wine, checked from the Linux side: what goes and what
stays, declined questions, and the folder check that keeps it inside a
product folder (roots, unmarked and relative folders, links)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps_fixture import Scratch, check, cp437, finish, golden, listing, prompt, run, text_bytes  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_uninstall")
CHOICES = [cp437(" Continue| Continuar"), cp437(" Return to menu| Volver al menú")]
TITLES = [cp437(" Warning: This procedure will erase all programs| Atención: Este proceso borra todos los programas"),
          cp437(" Do you really want to erase all programs?| Realmente desea borrar todos los programas?")]
STATUS = cp437("Uninstalling Halcyra VARN ...|Desinstalando Halcyra VARN ...")
REFUSED = [prompt("Halcyra VARN is not installed in this folder; nothing was removed", "Setup Error")]


def product(markers=("qzb.exe", "setup_varn_online.bin"), link=False):
    wmz = {"qzb_country.dat": "\x07\0\0\0", "Halcyra VARN.lnk": "L", "ro.dll": ("ro", "MZ"),
           "spool": {"job.txt": "j", "ro.txt": ("ro", "r"), "sub": {"deep.txt": "d"}},
           "swp": {"a.swp": "a"}, "tbl": {"b.tbl": "b"}, "doc": {"c.txt": "c", "ro.txt": ("ro", "r")},
           "odbc": {"d.ini": "d"}, "sty": {"s.sty": "s"}, "d_sty": {"s.sty": "s"}, "dbase": {"x.db": "x"},
           "media": {"m.avi": "m"}, "dicom": {"NM": {"n.dcm": "n"}},
           "cnf": {"backups": {"2024-01-01_00-00-00": {"a.cnf": "a"}}}}
    for m in markers:
        wmz[m] = "MZ"
    if link:
        wmz["spool"]["link"] = ("link", "../../outside")
    return {"wmz": wmz, "outside": {"keep.txt": "k", "inner": {"k.txt": "k"}},
            "desktop": {"Halcyra VARN.lnk": "L", "Halcyra VARN.txt": "user's note", "Halcyra VARNISH.lnk": "L",
                        "unrelated.lnk": "L",
                        "Halcyra VARN Languages": {"English.lnk": "L", "Halcyra VARN (offline).lnk": "L"}},
            "ql": {"Shortcut to MEDIA.lnk": "L", "Shortcut to D_STY.lnk": "L", "other.lnk": "L"}}


def uninstall(case, tree, answers, install=None, cwd=None):
    base = S.case(case, tree)
    before = listing(base)
    calls, r = run(PROG, "uninstall", install or S.win(case, "wmz"), S.win(case, "desktop"), S.win(case, "ql"),
                   answers=answers, cwd=cwd)
    return base, before, calls


def asked(calls, answers):
    want = [{"call": "SetDefaultChoice", "n": 1}]
    for title, answer in zip(TITLES, answers):
        want.append(("Choose", title, CHOICES, answer))
    got = [calls[0]] + [(c["call"], text_bytes(c["title"]), [text_bytes(x) for x in c["choices"]], c["answer"])
                        for c in calls[1:] if c["call"] == "Choose"]
    return got == want


# Both questions answered Continue: the golden tree, read-only files and links' targets included.
for markers in (("qzb.exe", "setup_varn_online.bin"), ("qzb.exe",), ("setup_varn_online.bin",)):
    base, before, calls = uninstall("yes", product(markers), [0, 0])
    want = set(golden("tree_uninstall.txt"))
    left = listing(base)
    check(left == want, "markers %s: the golden tree after the uninstall: %s" % (markers, sorted(left ^ want)))
    check(asked(calls, [0, 0]) and calls[-1] == {"call": "SetStatus", "text": STATUS.decode("latin-1")}
          and len(calls) == 4, "markers %s: default 1, two questions, then the status: %s" % (markers, calls))

# Empty desktop and Quick Launch folders: their links are not touched, the product folder is cleaned.
base = S.case("nolinks", product())
before = listing(base)
calls, r = run(PROG, "uninstall", S.win("nolinks", "wmz"), "-", "-", answers=[0, 0])
left = listing(base)
check({p for p in left if not p.startswith("wmz")} == {p for p in before if not p.startswith("wmz")} and
      {p for p in left if p.startswith("wmz")} == {p for p in golden("tree_uninstall.txt") if p.startswith("wmz")},
      "without desktop and Quick Launch only the product folder changes: %s" % sorted(left ^ before))

# A link inside spool (a reparse point under Wine) is never entered: its target keeps its files.
# Wine cannot remove a link as a link, so the link itself and its folder may stay.
base, before, calls = uninstall("link", product(link=True), [0, 0])
left = listing(base)
check(left - {"wmz/spool/", "wmz/spool/link@"} == set(golden("tree_uninstall.txt")),
      "with a link in spool: the golden tree, the link's target whole: %s" % sorted(left ^ set(golden("tree_uninstall.txt"))))
print("note: left of spool under Wine: %s" % sorted(p for p in left if p.startswith("wmz/spool")))

# An install folder that is a link, or lies under one: refused before any question, and the
# work folders in the link's target stay (Wine shows the folder link as a reparse point; the
# folder below it only by its final path).
for case, install, link, target in (("islink", "wmzlink", "wmzlink", "wmz"),
                                    ("underlink", "up\\wmz", "up", ".")):
    base = S.case(case, product())
    os.symlink(target, os.path.join(base, link))
    before = listing(base)
    calls, r = run(PROG, "uninstall", S.win(case, install), S.win(case, "desktop"), S.win(case, "ql"), answers=[0, 0])
    check(calls == REFUSED, "%s: one refusal before any question: %s" % (install, calls))
    check(listing(base) == before, "%s: nothing removed through the link: %s" % (install, sorted(before ^ listing(base))))

# Declining either question, Escape or the quit key: nothing changes, no status.
for answers in ([1], [-1], [-2], [0, 1], [0, -1], [0, -2]):
    base, before, calls = uninstall("no", product(), answers)
    check(listing(base) == before, "answers %s remove nothing" % answers)
    check(asked(calls, answers) and all(c["call"] != "SetStatus" for c in calls),
          "answers %s: the questions only: %s" % (answers, calls))

# The folder check: roots, folders without the product's marker, relative and dotted paths.
tree = product()
tree["udrive"] = {"qzb.exe": "MZ", "spool": {"x.txt": "x"}, "a.txt": "a"}
tree["bare"] = {"spool": {"x.txt": "x"}, "a.txt": "a", "qzb.exe": {"in.txt": "a folder, not the program"}}
base = S.case("guard", tree)
S.drive("u", os.path.join(base, "udrive"))
before = listing(base)
for install, cwd in (("U:\\", None), ("U:", None), (S.win("guard", "bare"), None), ("wmz", S.win("guard")),
                     ("guard\\wmz", "T:\\" + S.name), (S.win("guard", "wmz", "spool", ".."), None),
                     (S.win("guard", "wmz") + "\\\\", None), ("T:" + S.name + "\\guard\\wmz", None)):
    calls, r = run(PROG, "uninstall", install, S.win("guard", "desktop"), S.win("guard", "ql"), answers=[0, 0],
                   cwd=cwd)
    check(calls == REFUSED, "%r: one refusal before any question: %s" % (install, calls))
    check(listing(base) == before, "%r: nothing removed, links included" % install)

finish()
