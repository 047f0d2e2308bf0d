"""Median and spread of benchmark samples, for the Python benchmark drivers."""


def spread(values):
    """(median, min, max) of a non-empty list of numbers."""
    v = sorted(values)
    n = len(v)
    med = v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2
    return med, v[0], v[-1]


def fmt(label, values, unit="", digits=2):
    """'label median X unit (min-max, N runs)'."""
    med, lo, hi = spread(values)
    u = " " + unit if unit else ""
    return "%s median %.*f%s (%.*f-%.*f, %d runs)" % (label, digits, med, u, digits, lo, digits, hi, len(values))
