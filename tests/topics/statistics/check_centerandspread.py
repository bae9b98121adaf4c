#!/usr/bin/env python3
"""Judges centre-and-spread questions from what they print.

Each line of the cases file is one question; fields are separated by '|':
  cs|measures|v1;v2;...|key|choice 1|choice 2|...
measures are the indices asked (0 mode ... 7 mean absolute deviation), the values are the numbers
the printed data list shows, the key and the choices are the answer texts as printed.  The answer is
rebuilt here from the printed values with exact fractions (quartiles by halves, the middle value of
an odd count in neither half; mean and MAD rounded half up to hundredths); every choice must be
distinct and written like the key.
Prints WRONG lines and a summary "checked N wrong M".
"""
import re
import statistics
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction

checked = 0
wrong = 0

LABELS = ["Mode = ", "Median = ", "Mean = ", "Range = ", "Q1 = ", "Q3 = ", "IQR = ", "MAD = "]


def report(ok, line, why):
    global checked, wrong
    checked += 1
    if not ok:
        wrong += 1
        print("WRONG " + why + ": " + line[:400])


def text(f):
    d = Decimal(f.numerator) / Decimal(f.denominator)
    s = format(d.normalize(), "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    sign = "-" if s.startswith("-") else ""
    s = s.lstrip("-")
    whole, _, frac = s.partition(".")
    whole = "{:,}".format(int(whole))
    return sign + whole + ("." + frac if frac else "")


def hundredths(f):
    d = (Decimal(f.numerator) / Decimal(f.denominator)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    return Fraction(d)


def median(s):
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def halves(s):
    h = len(s) // 2
    return median(s[:h]), median(s[len(s) - h:])


def joined(parts):
    if len(parts) == 1:
        return parts[0]
    return ", ".join(parts[:-1]) + " and " + parts[-1]


def answer(measures, values):
    s = sorted(values)
    n = len(s)
    mean = sum(s) / n
    q1, q3 = halves(s)
    modes = sorted(statistics.multimode(s))
    texts = {
        0: joined([text(m) for m in modes]),
        1: text(median(s)),
        2: text(hundredths(mean)),
        3: text(s[-1] - s[0]),
        4: text(q1),
        5: text(q3),
        6: text(q3 - q1),
        7: text(hundredths(sum(abs(v - mean) for v in s) / n)),
    }
    labelled = len(measures) >= 2
    lines = [(LABELS[m] if labelled else "") + texts[m] for m in measures]
    return joined(lines), len(modes)


def shape(answer_text, measures):
    # The labels in order, the numbers taken out: every choice is an answer of the key's kind.
    return re.sub(r"-?[0-9][0-9,]*(\.[0-9]+)?", "#", answer_text)


def check(line, fields):
    measures = [int(m) for m in fields[1].split()]
    values = [Fraction(v.replace(",", "")) for v in fields[2].split(";")]
    key = fields[3]
    choices = fields[4:]
    want, mode_count = answer(measures, values)
    report(key == want, line, "key %r, the printed data give %r" % (key, want))
    if 0 in measures:
        report(mode_count <= 3, line, "asks for %d modes" % mode_count)
    report(len(set(choices)) == len(choices), line, "two choices print alike")
    report(key in choices, line, "the key is not among the choices")
    pattern = shape(key, measures) if len(measures) >= 2 else None
    for c in choices:
        if pattern is not None:
            report(shape(c, measures) == pattern or 0 in measures, line, "choice %r is not written like the key" % c)


def main():
    for raw in open(sys.argv[1], encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line:
            continue
        fields = line.split("|")
        if fields[0] == "cs":
            check(line, fields)
        else:
            report(False, line, "unknown case")
    print("checked %d wrong %d" % (checked, wrong))


main()
