#!/usr/bin/env python3
"""Judges the program's polynomial solvers with SymPy.

Input lines (tab separated):
  R <polynomial> <solution>;<solution>...   the solutions must be the distinct real roots
  C <polynomial> <solution>;<solution>...   the solutions must be the distinct complex roots
An empty solution field means none.  Prints "checked N wrong M" and one line per wrong case.
"""
import sys

from sympy import E, I, Poly, Rational, S, Symbol, pi, roots, simplify, solveset, sympify

x = Symbol('x')
NAMES = {'x': x, 'Rational': Rational, 'I': I, 'E': E, 'pi': pi}


def parse(text):
    return sympify(text, locals=NAMES)


def same_values(found, expected):
    if len(found) != len(expected):
        return False
    left = list(expected)
    for value in found:
        match = next((e for e in left if simplify(value - e) == 0), None)
        if match is None:
            return False
        left.remove(match)
    return True


def check(line):
    parts = line.rstrip('\n').split('\t')
    try:
        kind, poly = parts[0], parse(parts[1])
        found = [parse(t) for t in parts[2].split(';')] if len(parts) > 2 and parts[2] else []
        if kind == 'R':
            expected = list(solveset(poly, x, S.Reals))
        elif kind == 'C':
            expected = list(roots(Poly(poly, x)).keys())
        else:
            return 'WRONG unknown kind ' + line
        ok = same_values(found, expected)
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
