#!/usr/bin/env python3
"""The shortcut step under Wine in a private prefix: the links read back from
Linux with the shell-link reader, the earlier generation's desktop items,
and the failure prompts."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shlink  # noqa: E402
from steps_fixture import Scratch, check, finish, listing, make, prompt, run, wipe  # noqa: E402

PROG = sys.argv[1]
S = Scratch("setup_steps_shortcuts")
USER_DESKTOP = os.path.join(S.user, "Desktop")
COMMON = os.path.join(S.prefix, "drive_c", "users", "Public", "Desktop")
COMMON_WIN = "C:\\users\\Public\\Desktop"
QL_REL = os.path.join("AppData", "Roaming", "Microsoft", "Internet Explorer", "Quick Launch")
QL = os.path.join(S.user, *QL_REL.split(os.sep))
QL_WIN = "C:\\users\\%s\\%s" % (os.path.basename(S.user), QL_REL.replace(os.sep, "\\"))
LANGUAGES = [("English.lnk", "-1"), ("English-UK.lnk", "-44"), ("German.lnk", "-49"), ("French.lnk", "-33"),
             ("Italian.lnk", "-39"), ("Spanish.lnk", "-54"), ("Spanish-MX.lnk", "-52"), ("Russian.lnk", "-7"),
             ("Chinese.lnk", "-86"), ("Portuguese.lnk", "-55"), ("Japanese.lnk", "-81"), ("Ukrainian.lnk", "-380"),
             ("Halcyra VARN (offline).lnk", "-offline")]
USER_ITEMS = {"TESSALY.lnk": "L", "TESSALY PRO 2009.lnk": "L", "TESSALY PRO 1999.lnk": "L",
              "TESSALY LITE 2005.lnk": "L", "TESSALY LITE.pif": "P", "TESSALY.old": {"in.lnk": "L"},
              "unrelated.lnk": "L"}
USER_ALL = {k for k, v in USER_ITEMS.items() if not isinstance(v, dict)} | {"TESSALY.old/", "TESSALY.old/in.lnk"}
USER_LEFT = {"TESSALY PRO 1999.lnk", "TESSALY.old/", "TESSALY.old/in.lnk", "unrelated.lnk"}


def fresh(case, common=None, ql=True):
    for folder in (USER_DESKTOP, COMMON, QL):
        wipe(folder)
    make(USER_DESKTOP, USER_ITEMS)
    make(COMMON, common if common is not None else {"TESSALY PRO 1999.lnk": "L", "other.lnk": "L"})
    if ql:
        make(QL, {})
    base = S.case(case, {"wmz": {"qzb.exe": "MZ", "media": {}}})
    return os.path.join(base, "wmz"), S.win(case, "wmz")


def link_ok(path, target, args, wd, desc):
    """The link's properties as the reader sees them; '' for an unset text."""
    if not os.path.isfile(path):
        return "no link %s" % path
    lnk = shlink.read(path)
    got = (lnk.get("target", "").lower(), lnk.get("arguments", ""), lnk.get("working_dir", ""),
           lnk.get("description", ""), "icon_location" in lnk, lnk["icon_index"], lnk["show"])
    want = (target.lower(), args, wd, desc, False, 0, 1)
    return True if got == want else "%s: %r, want %r" % (os.path.basename(path), got, want)


def product_link(path, install, args=""):
    return link_ok(path, install + "\\qzb.exe", args, install, "Halcyra VARN Software")


# Everything: desktop link, 13 language links, install-folder link, media link; earlier items removed.
wmz, install = fresh("all")
calls, r = run(PROG, "shortcuts", install, COMMON_WIN, QL_WIN, "0", "1")
check(calls == [], "no prompt: %s" % calls)
check(r.get("background") not in (None, 0), "without the wallpaper the desktop colour stays: %s" % r.get("background"))
check(product_link(os.path.join(COMMON, "Halcyra VARN.lnk"), install) is True, "the desktop link: %s"
      % product_link(os.path.join(COMMON, "Halcyra VARN.lnk"), install))
langs = os.path.join(COMMON, "Halcyra VARN Languages")
check(sorted(os.listdir(langs)) == sorted(n for n, _ in LANGUAGES) if os.path.isdir(langs) else False,
      "the 13 language links by name")
for name, args in LANGUAGES:
    res = product_link(os.path.join(langs, name), install, args)
    check(res is True, "%s with %s: %s" % (name, args, res))
res = product_link(os.path.join(wmz, "Halcyra VARN.lnk"), install)
check(res is True, "the install-folder link: %s" % res)
res = link_ok(os.path.join(QL, "Shortcut to MEDIA.lnk"), install + "\\media", "", "", "Open Halcyra VARN Media folder")
check(res is True, "the Quick Launch media link, no working folder: %s" % res)
check(listing(USER_DESKTOP) == USER_LEFT, "user desktop: exactly the patterned files went: %s"
      % sorted(listing(USER_DESKTOP)))
check(listing(COMMON) - {p for p in listing(COMMON) if p.startswith("Halcyra VARN")} == {"other.lnk"},
      "common desktop: its TESSALY PRO item went, others stay: %s" % sorted(listing(COMMON)))

# A file in the way of the languages folder: the engine's error, then the desktop prompt; no language links.
wmz, install = fresh("blocked", common={"Halcyra VARN Languages": "a file"})
calls, r = run(PROG, "shortcuts", install, COMMON_WIN, QL_WIN, "0", "1")
check(calls == [prompt("Error creating directory " + COMMON_WIN + "\\Halcyra VARN Languages", None),
                prompt("Error creating desktop shortcut(s)", None)], "LastError, then the desktop prompt: %s" % calls)
check(r["first"] != "", "the engine recorded the failure")
check(product_link(os.path.join(wmz, "Halcyra VARN.lnk"), install) is True, "the install-folder link is made")
check(product_link(os.path.join(COMMON, "Halcyra VARN.lnk"), install) is True, "the desktop link is made")
check(os.path.isfile(os.path.join(COMMON, "Halcyra VARN Languages")), "the blocking file stays")

# Quick Launch empty: no media link, no prompt; missing: its prompt.
wmz, install = fresh("noql")
calls, r = run(PROG, "shortcuts", install, COMMON_WIN, "-", "0", "1")
check(calls == [] and listing(QL) == set(), "empty Quick Launch: no media link, no prompt: %s" % calls)
wmz, install = fresh("missingql", ql=False)
calls, r = run(PROG, "shortcuts", install, COMMON_WIN, QL_WIN, "0", "1")
check(calls == [prompt("Error creating Quick Launch shortcut(s)", None)], "missing Quick Launch: %s" % calls)

# No desktop and no Quick Launch: nothing at all; without product links only the install-folder link.
wmz, install = fresh("none")
calls, r = run(PROG, "shortcuts", install, "-", "-", "0", "1")
check(calls == [] and listing(wmz) == {"qzb.exe", "media/"} and listing(USER_DESKTOP) == USER_ALL,
      "both empty: nothing happens")
wmz, install = fresh("noproduct")
calls, r = run(PROG, "shortcuts", install, COMMON_WIN, "-", "0", "0")
check(calls == [] and listing(COMMON) == {"other.lnk"} and listing(USER_DESKTOP) == USER_LEFT,
      "without product links: the earlier items go, no desktop links")
check(product_link(os.path.join(wmz, "Halcyra VARN.lnk"), install) is True, "without product links: the install-folder link")

# With the wallpaper: the desktop colour becomes black (the wallpaper itself needs an active desktop).
wmz, install = fresh("wallpaper")
calls, r = run(PROG, "shortcuts", install, COMMON_WIN, "-", "1", "1")
check(calls == [] and r.get("background") == 0, "the wallpaper branch makes the desktop black: %s" % r.get("background"))

finish()
