#!/usr/bin/env python3
"""Judges the program's derivatives with SymPy.

Input lines (tab separated):
  D <function> <derivative>    the derivative by x after the expanded form ("ILLEGAL" when the program
                               found none)
  R <function> <derivative>    as D, sampled at negative x as well (negative radicands are real there)
A case is right when the derivative agrees with SymPy's diff at real points where the function is
defined; where no such point is found, when simplify(d1 - d2) == 0; otherwise it is undecided.
Prints "checked N wrong M undecided U" and one line per wrong case; exit status 0 unless the file is
unreadable.
"""
import random
import sys

import mpmath

from sympy import (Abs, Derivative, DiracDelta, E, I, Rational, Symbol, acos, acot, acsc, asec, asin, atan, cos, cot, csc, diff, log,
                   lambdify, nan, pi, root, sec, sign, simplify, sin, sympify, tan, zoo)

x = Symbol('x', real=True)


def real_root(a, n):
    """The program's roots are real: an odd root of a negative number is negative."""
    if n.is_Integer and int(n) % 2 == 1:
        return sign(a) * Abs(a) ** (1 / n)
    return root(a, n)


NAMES = {'x': x, 'Abs': Abs, 'E': E, 'I': I, 'Rational': Rational, 'log': log, 'pi': pi, 'root': real_root,
         'sin': sin, 'cos': cos, 'tan': tan, 'sec': sec, 'csc': csc, 'cot': cot, 'asin': asin, 'acos': acos,
         'atan': atan, 'acot': acot, 'asec': asec, 'acsc': acsc, 'Symbol': Symbol}
rng = random.Random(7)


def parse(text):
    return sympify(text, locals=NAMES)


mpmath.mp.dps = 30


def evaluator(e):
    # lambdify over mpmath: subs and evalf on the large derivatives take seconds per point.
    return lambdify(x, e, modules=['mpmath'])


def real_value(fn, px):
    try:
        v = complex(fn(mpmath.mpf(px)))
    except (TypeError, ValueError, ZeroDivisionError, OverflowError, NameError):
        return None
    if v != v or abs(v) == float('inf') or abs(v.imag) > 1e-12 * max(1.0, abs(v.real)):
        return None
    return v.real


def close(p, q):
    return abs(p - q) <= 1e-8 * max(1.0, abs(p), abs(q))


def check(numbered):
    """None when right, 'undecided' or a WRONG line."""
    index, line = numbered
    rng.seed(index)
    parts = line.rstrip('\n').split('\t')
    try:
        f = parse(parts[1])
        if f.has(zoo, nan):
            # Divides by zero as written: the program must find no derivative.
            return None if parts[2] == 'ILLEGAL' else 'WRONG ' + ' | '.join(parts) + ' | undefined function'
        # The sign factor of a real odd root is constant where it is differentiable.
        reference = diff(f, x).replace(
            lambda e: isinstance(e, DiracDelta) or (isinstance(e, Derivative) and e.expr.func == sign),
            lambda e: 0)
        claimed = None if parts[2] == 'ILLEGAL' else parse(parts[2])
        ef, er = evaluator(f), evaluator(reference)
        ec = None if claimed is None else evaluator(claimed)
        good = 0
        for _ in range(40):
            if good >= 4:
                break
            px = rng.randint(150, 1850) / 1000
            if parts[0] == 'R' and rng.random() < 0.5:
                px = -px
            fv, rv = real_value(ef, px), real_value(er, px)
            if fv is None or rv is None:
                continue
            good += 1
            cv = None if ec is None else real_value(ec, px)
            if cv is None or not close(rv, cv):
                return 'WRONG ' + ' | '.join(parts) + ' | at x=%s: sympy %r, program %r' % (px, rv, cv)
        if good >= 2:
            return None
        # simplify can take minutes on a large difference; small ones only.
        if claimed is not None and (reference - claimed).count_ops() < 80 and simplify(reference - claimed) == 0:
            return None
        return 'undecided'
    except Exception as exc:  # a case SymPy cannot read is a wrong case, not a crash
        return 'WRONG ' + ' | '.join(parts) + ' | error: %s' % exc


def main(path):
    with open(path) as f:
        lines = [line for line in f if line.strip()]
    verdicts = [check(item) for item in enumerate(lines)]
    wrong = [v for v in verdicts if v and v != 'undecided']
    undecided = sum(1 for v in verdicts if v == 'undecided')
    for v in wrong:
        print(v)
    print('checked %d wrong %d undecided %d' % (len(lines), len(wrong), undecided))


if __name__ == '__main__':
    main(sys.argv[1])
