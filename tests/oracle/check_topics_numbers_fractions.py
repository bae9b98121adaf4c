#!/usr/bin/env python3
"""Judges the simplifying-fractions questions as a teacher reads them, with fractions.Fraction.

Input lines (tab separated):
  SIMPLIFY <label> <set> <instruction> <problem> <correct index> <choice 0> ... <choice n-1>
Numbers read as printed: "6 / 8", "2 6/8" (a mixed number) or "7". The instruction says whether an
improper answer stays improper. Checks that the problem is not in lowest terms, that the key is the
problem in lowest terms written as asked, that no wrong choice is written as the answer, that the
choices read differently, and that a set asks no fraction twice.
Prints one "WRONG ..." line per wrong case and "checked N wrong M".
"""
import re
import sys
from fractions import Fraction
from math import gcd

MIXED = re.compile(r"^(\d+) (\d+)/(\d+)$")
PLAIN = re.compile(r"^(\d+) ?/ ?(\d+)$")
WHOLE = re.compile(r"^(\d+)$")


def written(text):
    """(whole, numerator, denominator) as written; whole 0 for a plain fraction."""
    text = text.strip()
    m = MIXED.match(text)
    if m:
        return int(m.group(1)), int(m.group(2)), int(m.group(3))
    m = PLAIN.match(text)
    if m:
        return 0, int(m.group(1)), int(m.group(2))
    m = WHOLE.match(text)
    if m:
        return int(m.group(1)), 0, 1
    raise ValueError("not a number: %r" % text)


def value(form):
    whole, num, den = form
    return whole + Fraction(num, den)


def expected_form(v, keep_improper):
    if keep_improper or v.numerator < v.denominator:
        return 0, v.numerator, v.denominator
    whole = v.numerator // v.denominator
    return whole, v.numerator - whole * v.denominator, v.denominator


def main(path):
    checked = wrong = 0
    seen = {}
    with open(path) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 7:
                continue
            _, label, set_id, instruction, problem, correct = parts[:6]
            choices = parts[6:]
            checked += 1
            faults = []
            try:
                shown = written(problem)
                forms = [written(c) for c in choices]
            except ValueError as error:
                wrong += 1
                print("WRONG %s unreadable: %s" % (label, error))
                continue
            if gcd(shown[1], shown[2]) == 1:
                faults.append("the problem is already in lowest terms")
            keep = "improper" in instruction
            answer = expected_form(value(shown), keep)
            k = int(correct)
            if forms[k] != answer:
                faults.append("key %s, expected %s" % (choices[k].strip(), answer))
            for i, f in enumerate(forms):
                if i != k and f == answer:
                    faults.append("wrong choice %d is written as the answer" % i)
            if len(set(c.strip() for c in choices)) != len(choices):
                faults.append("choices read the same")
            if (set_id, problem) in seen:
                faults.append("asked before in %s" % seen[(set_id, problem)])
            seen[(set_id, problem)] = label
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, problem, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
