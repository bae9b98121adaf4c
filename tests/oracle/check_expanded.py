#!/usr/bin/env python3
"""Judges the program's expanded forms and equality answers with SymPy.

Input lines (tab separated):
  E <input> <output>     output claims to equal input ("ILLEGAL" when the program found it undefined)
  X <input> <output>     as E, and output must be exact: no circular function left in it
  Q <a> <b> <0|1>        the program's answer to a == b
Prints "checked N wrong M" and one line per wrong case; exit status 0 unless the file is unreadable.
"""
import random
import sys

from sympy import (preorder_traversal, Abs, E, I, Rational, Symbol, expand, log, nan, pi, root, sin, cos, tan,
                   sec, csc, cot, sympify, zoo, oo)

x, y = Symbol('x'), Symbol('y')
NAMES = {'x': x, 'y': y, 'Abs': Abs, 'E': E, 'I': I, 'Rational': Rational, 'log': log, 'pi': pi,
         'root': root, 'sin': sin, 'cos': cos, 'tan': tan, 'sec': sec, 'csc': csc, 'cot': cot,
         'Symbol': Symbol}
CIRCULAR = ('sin(', 'cos(', 'tan(', 'sec(', 'csc(', 'cot(')
rng = random.Random(12)


def parse(text):
    return sympify(text, locals=NAMES)


def has_zero_division(text):
    """True when the tree as written divides by zero, takes 0^0 or a log of 0 (SymPy may fold
    x/(y/0) to 0 once evaluated, so this reads the unevaluated tree)."""
    tree = sympify(text, locals=NAMES, evaluate=False)
    for node in preorder_traversal(tree):
        if node.is_Pow:
            base = expand(node.base.doit())
            ex = node.exp.doit()
            if base == 0 and (ex.is_zero or ex.is_negative):
                return True
        elif isinstance(node, log) or (node.func == log):
            if any(expand(a.doit()) == 0 for a in node.args):
                return True
    return False


def values(e, points):
    out = []
    for px, py in points:
        try:
            v = complex(e.subs({x: px, y: py}).evalf(20))
        except (TypeError, ValueError, ZeroDivisionError):
            return None
        if v != v or abs(v) == float('inf'):
            return None
        out.append(v)
    return out


def undefined(e, text):
    if has_zero_division(text) or e.has(zoo, nan, oo):
        return True
    points = [(rng.uniform(0.3, 2.7), rng.uniform(0.3, 2.7)) for _ in range(3)]
    return values(e, points) is None


def close(p, q):
    return abs(p - q) <= 1e-8 * max(1.0, abs(p), abs(q))


def is_real(v):
    return abs(v.imag) <= 1e-12 * max(1.0, abs(v))


def real_at(e, point):
    """Every part of e is real at point: sqrt(-x) sqrt(-x) at x = 1 is not a real value."""
    for node in preorder_traversal(e):
        if node.free_symbols:
            v = values(node, [point])
            if v is None or not is_real(v[0]):
                return False
    return True


def same_over_reals(a, b):
    """The program's roots of a radicand of unknown sign hold for real letters only: where the
    principal branch makes a side complex, SymPy's sqrt(-x) sqrt(-x) = -x is no verdict on the
    program's |x|.  So b must give a's value at every sampled point of either sign where every
    part of a is real, and where a is real nowhere, b must be real nowhere too."""
    points = [(sx * rng.uniform(0.3, 2.7), sy * rng.uniform(0.3, 2.7))
              for sx in (1, -1) for sy in (1, -1) for _ in range(3)]
    a_real_anywhere = b_real_anywhere = False
    for point in points:
        pa, pb = values(a, [point]), values(b, [point])
        a_real = pa is not None and is_real(pa[0]) and real_at(a, point)
        b_real = pb is not None and is_real(pb[0]) and real_at(b, point)
        if a_real and not (b_real and close(pa[0], pb[0])):
            return False
        a_real_anywhere = a_real_anywhere or a_real
        b_real_anywhere = b_real_anywhere or b_real
    return a_real_anywhere or not b_real_anywhere


def same(a, b, both_signs=False, over_reals=False):
    """With both_signs, points with negative letters count too wherever both sides are real
    there: positive points alone cannot tell sqrt(x^2) from x.  With over_reals, where a part of
    a side is complex at those points, the verdict is over the reals (same_over_reals)."""
    d = a - b
    if d.has(zoo, nan):
        return False
    if expand(d) == 0:
        return True
    points = [(rng.uniform(0.3, 2.7), rng.uniform(0.3, 2.7)) for _ in range(4)]
    va, vb = values(a, points), values(b, points)
    if va is None or vb is None:
        return False
    if over_reals and not all(real_at(a, p) and real_at(b, p) for p in points):
        return same_over_reals(a, b)
    if not all(close(p, q) for p, q in zip(va, vb)):
        return False
    if all(max(abs(p), abs(q)) < 1e-6 for p, q in zip(va, vb)):
        # Values this small cannot tell a from 2a: ask for an exact verdict where there is one.
        exact = d.equals(0)
        if exact is not None:
            return bool(exact)
    if both_signs:
        for px, py in [(-rng.uniform(0.3, 2.7), rng.uniform(0.3, 2.7)) for _ in range(2)] + \
                      [(rng.uniform(0.3, 2.7), -rng.uniform(0.3, 2.7)) for _ in range(2)]:
            pa, pb = values(a, [(px, py)]), values(b, [(px, py)])
            if pa is None or pb is None or abs(pa[0].imag) > 1e-12 or abs(pb[0].imag) > 1e-12:
                continue
            if not close(pa[0], pb[0]):
                return False
    return True


def check(numbered):
    index, line = numbered
    rng.seed(index)
    parts = line.rstrip('\n').split('\t')
    try:
        if parts[0] in ('E', 'X'):
            a = parse(parts[1])
            bad = undefined(a, parts[1])
            ok = bad if parts[2] == 'ILLEGAL' else (not bad and same(a, parse(parts[2]), over_reals=True))
            # An exact value read as text: sin(pi/12) left standing is no answer.
            if parts[0] == 'X' and any(f in parts[2] for f in CIRCULAR):
                ok = False
        else:
            a, b = parse(parts[1]), parse(parts[2])
            # Identical trees are equal even when undefined (x/0 against x/0), as the program
            # rules; otherwise an undefined side is never equal to anything.
            equal = parts[1] == parts[2] or (not undefined(a, parts[1]) and not undefined(b, parts[2]) and same(a, b, True))
            ok = equal == (parts[3] == '1')
    except Exception as exc:  # a case SymPy cannot read is a wrong case, not a crash
        ok = False
        parts.append('error: %s' % exc)
    return None if ok else 'WRONG ' + ' | '.join(parts)


def main(path, check=check):
    """Judges every line of path with check((index, line)), which returns None or a WRONG line."""
    with open(path) as f:
        lines = [line for line in f if line.strip()]
    # One process: worker pools measured slower here than the checks themselves.
    verdicts = [check(item) for item in enumerate(lines)]
    wrong = [v for v in verdicts if v]
    for v in wrong:
        print(v)
    print('checked %d wrong %d' % (len(lines), len(wrong)))


if __name__ == '__main__':
    main(sys.argv[1])
