#!/usr/bin/env python3
"""The link cases: written as a table for the link program, and imported
by the check for what each link must hold."""
import sys

TARGET = "C:\\tgt\\app.exe"
TOOL = "C:\\tgt\\tool.exe"
LINKS = "C:\\links\\"
# A link path of 261 characters: one past what the UTF-16 buffer takes.
LONG = LINKS + "x" * (261 - len(LINKS) - 4) + ".lnk"

# name, target, link, description, arguments, working folder, icon file,
# icon index, show, expected result
CASES = [
    ("full", TARGET, LINKS + "full.lnk", "Halcyra VARN", "-q -x", "C:\\tgt",
     TOOL, 2, 3, 1),
    ("bare", TARGET, LINKS + "bare.lnk", "", "", "", "", 5, -1, 1),
    ("spaces", TOOL, LINKS + "with spaces.lnk", "Tool (minimised)",
     '"C:\\My Data\\x.txt" /s', "C:\\My Data", "", 0, 7, 1),
    ("iconzero", TOOL, LINKS + "icon.lnk", "", "", "", TARGET, 0, 0, 1),
    ("notarget", "", LINKS + "notarget.lnk", "d", "", "", "", 0, 1, 0),
    ("nolink", TARGET, "", "d", "", "", "", 0, 1, 0),
    ("long", TARGET, LONG, "d", "", "", "", 0, 1, 0),
]


def main(path):
    with open(path, "w", newline="\r\n") as f:
        for case in CASES:
            f.write("\t".join(str(c) for c in case) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
