"""Shared by the display drivers: the Wine runner, checks that collect failures, the closing line."""
import os
import sys

wine_run = os.path.join(os.environ["VARN_SOURCE"], "scripts", "wine-run")
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)
    return cond


def finish(checked):
    """Prints the closing line for `checked` cases and exits with the result."""
    print("%d passed, %d failed" % (0 if failures else checked, 1 if failures else 0))
    sys.exit(1 if failures else 0)
