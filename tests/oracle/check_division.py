#!/usr/bin/env python3
"""Judges the program's polynomial division with SymPy's div over the rationals.

Input lines (tab separated):
  D <dividend> <divisor> <quotient> <remainder>   the program divided: both parts must match div
  T <input> <output>                              operation 603's result must keep the value
Prints "checked N wrong M" and one line per wrong case.
"""
import sys

from sympy import Rational, Symbol, cancel, div, expand, sympify

x = Symbol('x')
NAMES = {'x': x, 'Rational': Rational}


def parse(text):
    return sympify(text, locals=NAMES)


def check(line):
    parts = line.rstrip('\n').split('\t')
    try:
        if parts[0] == 'D':
            f, g, q, r = (parse(p) for p in parts[1:5])
            eq, er = div(expand(f), expand(g), x)
            ok = expand(q - eq) == 0 and expand(r - er) == 0
        elif parts[0] == 'T':
            a, b = parse(parts[1]), parse(parts[2])
            ok = cancel(a - b) == 0
        else:
            ok = False
            parts.append('unknown line')
    except Exception as exc:  # a case SymPy cannot read is a wrong case, not a crash
        ok = False
        parts.append('error: %s' % exc)
    return None if ok else 'WRONG ' + ' | '.join(parts)


def main(path):
    with open(path) as f:
        lines = [line for line in f if line.strip()]
    verdicts = [check(line) for line in lines]
    wrong = [v for v in verdicts if v]
    for v in wrong:
        print(v)
    print('checked %d wrong %d' % (len(lines), len(wrong)))


if __name__ == '__main__':
    main(sys.argv[1])
