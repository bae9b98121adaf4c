#!/usr/bin/env python3
"""Judges exact solutions of linear systems with SymPy.

Input lines (tab separated): n, our outcome (25 one solution, 30 infinitely many, 35 none, 0
refused), the n expressions that are 0 (decimals are the rationals they name), then for outcomes 25
and 30 one value per letter x, y, z (in terms of the free letters for 30).  Our values must be the
very set SymPy finds, with exact rationals: put back, each expression is exactly 0, and for 30 the
free letters are free (as many as SymPy's solution has parameters).
Prints "checked N wrong M" and one line per wrong case.
"""
import sys

from sympy import Rational, S, linsolve, nsimplify, symbols, sympify

letters = symbols('x y z')
checked = wrong = 0


def exact(text):
    # A decimal the program was given stands for the fraction it is written as.
    return nsimplify(sympify(text, locals=dict(zip('xyz', letters)), rational=True), rational=True)


for line in open(sys.argv[1]):
    parts = line.rstrip('\n').split('\t')
    checked += 1
    n, outcome = int(parts[0]), int(parts[1])
    unknowns = letters[:n]
    exprs = [exact(t) for t in parts[2:2 + n]]
    ours = [exact(t) for t in parts[2 + n:]]
    theirs = linsolve(exprs, *unknowns)
    ok = True
    try:
        if outcome == 35:
            ok = theirs == S.EmptySet and not ours
        elif outcome in (25, 30):
            (solution,) = tuple(theirs)
            params = set().union(*[s.free_symbols for s in solution])
            if len(ours) != n:
                ok = False
            elif outcome == 25:
                ok = not params and all(sympify(a - b) == 0 for a, b in zip(ours, solution))
            else:
                mine = set().union(*[v.free_symbols for v in ours])
                ok = len(params) > 0 and len(mine) == len(params) and all(
                    (e.subs(dict(zip(unknowns, ours)))).expand() == 0 for e in exprs)
            ok = ok and all(all(c.is_Rational for c in v.as_coefficients_dict().values()) for v in ours)
        else:
            ok = False
    except Exception as error:  # a line SymPy cannot read is a fault of the test
        ok = False
        parts.append('error: %s' % error)
    if not ok:
        wrong += 1
        print('WRONG', *parts, 'sympy', theirs)
print('checked %d wrong %d' % (checked, wrong))
