#!/usr/bin/env python3
"""The preset packages 18 and 19 of the demo product under Wine, checked from
the Linux side against the manifest: the question, declining it, the
overwriting reset and the keep-existing install step."""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from steps_fixture import DEMO, Scratch, check, cp437, finish, listing, run, text_bytes  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_presets")
with open(os.path.join(DEMO, "src", "manifest.json")) as f:
    MANIFEST = json.load(f)
FOLDER = {1: "", 2: "sty", 3: "d_sty"}   # the destinations the presets use
TITLE = cp437(" Warning: This procedure will replace ALL configurations with factory defaults|"
              "Atención: Este proceso pone todas las configuraciones en su valor original")
CHOICES = [cp437("Continue|Continuar"), cp437("Return to menu|Volver al menú")]
OLD = {"default.cnf": ("time", "the user's own settings", 1500000000)}


def expected(package):
    out = {}
    for e in MANIFEST["packages"][package]:
        rel = os.path.join(FOLDER[e["dest"]], *e["name"].split("\\"))
        out[rel] = e
    return out


PRESETS = {**expected(18), **expected(19)}


def case(name, answers, keep, tree=None):
    base = S.case(name, {"wmz": tree or {}})
    shutil.copyfile(os.path.join(DEMO, "setup_varn_online.bin"), os.path.join(base, "setup_varn_online.bin"))
    calls, r = run(PROG, "presets", S.win(name, "wmz"), S.win(name, "setup_varn_online.bin"), "1" if keep else "0",
                   answers=answers)
    return os.path.join(base, "wmz"), calls, r


def installed(wmz, rel):
    """(bytes, mtime) of an installed file, or None."""
    p = os.path.join(wmz, rel)
    if not os.path.isfile(p):
        return None
    return open(p, "rb").read(), int(os.stat(p).st_mtime)


def source(e):
    return open(os.path.join(DEMO, "src", e["file"]), "rb").read(), e["mtime"]


def question_shown(calls, answer):
    return (len(calls) == 2 and calls[0] == {"call": "SetDefaultChoice", "n": 1} and
            calls[1]["call"] == "Choose" and text_bytes(calls[1]["title"]) == TITLE and
            [text_bytes(c) for c in calls[1]["choices"]] == CHOICES and calls[1]["answer"] == answer)


# Declining (Return, Escape, the quit key) installs nothing and is no failure.
for answer in (1, -1, -2):
    wmz, calls, r = case("decline%d" % (answer + 2), [answer], False, OLD)
    check(r["result"] is True and r["first"] == "", "answer %d gives true without error" % answer)
    check(question_shown(calls, answer), "answer %d: default 1, the exact title and choices: %s" % (answer, calls))
    files = {p for p in listing(wmz) if not p.endswith("/")}
    check(files == {"default.cnf"} and installed(wmz, "default.cnf")[1] == 1500000000,
          "answer %d installs nothing: %s" % (answer, sorted(files)))

# Continue: both packages, every file overwritten with the manifest's bytes and times, 18 before 19.
wmz, calls, r = case("reset", [0], False, OLD)
check(r["result"] is True and r["first"] == "", "the reset succeeds: %r" % r["first"])
check(question_shown(calls, 0), "the question is asked once: %s" % calls)
bad = [rel for rel, e in PRESETS.items() if installed(wmz, rel) != source(e)]
check(not bad, "all %d preset files hold the manifest's bytes and times: %s" % (len(PRESETS), bad))
ctime = lambda rel: os.stat(os.path.join(wmz, rel)).st_ctime_ns
check(max(ctime(rel) for rel in expected(18)) < min(ctime(rel) for rel in expected(19)),
      "package 18 is written before package 19")
files = {p for p in listing(wmz) if not p.endswith("/") and os.path.dirname(p).split("/")[0] in ("", "sty", "d_sty")}
check(files == set(PRESETS), "nothing but the presets is written: %s" % sorted(files ^ set(PRESETS)))

# The install step keeps an existing preset as it is, asks nothing, installs the rest.
wmz, calls, r = case("keep", None, True, OLD)
check(r["result"] is True and calls == [], "keepExisting asks nothing: %s" % calls)
check(installed(wmz, "default.cnf") == (b"the user's own settings", 1500000000), "the existing preset stays")
bad = [rel for rel, e in PRESETS.items() if rel != "default.cnf" and installed(wmz, rel) != source(e)]
check(not bad, "the other presets are installed: %s" % bad)

finish()
