#!/usr/bin/env python3
"""Judges equations and expanded forms of numbers past 64 bits with SymPy, exactly.

Input lines (tab separated):
  S <family> <lhs> <rhs> <state> <values>   state LIST, ALL or REFUSED; values are our solutions as
                                            SymPy text (";" between them).  The sides are read with
                                            their decimals as the fractions they are written as.
  E <family> <input> <output>               output claims to equal input exactly
Our numbers are read as written: a float in them is a rounded value, never an exact answer, so it
is wrong.  A refusal is not wrong; it is counted.
Prints "checked N wrong M refused R" and one line per wrong case.
"""
import sys

from sympy import Eq, FiniteSet, Float, Rational, S, Symbol, cancel, preorder_traversal, solveset, sympify

x = Symbol('x', real=True)
NAMES = {'x': x, 'Rational': Rational}


def typed(text):
    return sympify(text, locals=NAMES, rational=True)


def ours(text):
    e = sympify(text, locals=NAMES)
    if any(isinstance(n, Float) for n in preorder_traversal(e)):
        raise ValueError('rounded digits in %s' % text)
    return e


def check(parts):
    kind, family = parts[0], parts[1]
    if kind == 'S':
        lhs, rhs, state = parts[2], parts[3], parts[4]
        values = parts[5] if len(parts) > 5 else ''
        if state == 'REFUSED':
            return 'refused'
        theirs = solveset(Eq(typed(lhs), typed(rhs)), x, S.Reals)
        if state == 'ALL':
            return theirs == S.Reals
        found = [ours(v) for v in values.split(';') if v]
        return isinstance(theirs, FiniteSet) and len(found) == len(set(found)) and set(found) == set(theirs)
    if kind == 'E':
        return cancel(typed(parts[2]) - ours(parts[3])) == 0
    return False


def main(path):
    with open(path) as f:
        lines = [line.rstrip('\n') for line in f if line.strip()]
    wrong = refused = 0
    for line in lines:
        parts = line.split('\t')
        try:
            verdict = check(parts)
        except Exception as exc:  # a case SymPy cannot read, or rounded digits: wrong, not a crash
            verdict = False
            parts.append('error: %s' % exc)
        if verdict == 'refused':
            refused += 1
        elif not verdict:
            wrong += 1
            print('WRONG ' + ' | '.join(parts))
    print('checked %d wrong %d refused %d' % (len(lines), wrong, refused))


if __name__ == '__main__':
    main(sys.argv[1])
