#!/usr/bin/env python3
"""Judges plotted graphs with SymPy: sampled points on the curve, holes and vertical asymptotes.

Input lines (tab separated, functions in SymPy syntax of the variable x):
  S <f> <t> <v>                       a sample: f(t) must be real and equal v
  D <f> <lo> <hi> <holes> <poles>     the removable points (x:y pairs, comma separated) and the
                                      poles (x values) the program marks within [lo, hi]
A D case is right when SymPy finds exactly those points: the zeros of the denominator of f (tan,
sec, csc and cot written with sin and cos) within [lo, hi], a hole where both one-sided limits agree
and are finite, else a pole.
Prints one "WRONG ..." line per wrong case and "checked N wrong M"; exit status 0 unless the file is
unreadable.
"""
import sys

import sympy
from sympy.parsing.sympy_parser import parse_expr

X = sympy.Symbol("x", real=True)
NAMES = {"x": X, "floor": sympy.floor, "sqrt": sympy.sqrt, "tan": sympy.tan, "sin": sympy.sin,
         "cos": sympy.cos, "pi": sympy.pi, "Abs": sympy.Abs}


def parse(text, evaluate=True):
    return parse_expr(text, local_dict=dict(NAMES), evaluate=evaluate)


def close(a, b, tol=1e-9):
    return abs(a - b) <= tol * max(1.0, abs(a), abs(b))


def check_sample(f, t, v):
    value = sympy.N(parse(f).subs(X, sympy.Float(t, 40)), 30)
    if not value.is_real:
        return False, "not real: %s" % value
    return close(float(value), float(v)), "sympy %s" % value


def quotient_form(f):
    circular = {sympy.tan: lambda a: sympy.sin(a) / sympy.cos(a), sympy.cot: lambda a: sympy.cos(a) / sympy.sin(a),
                sympy.sec: lambda a: 1 / sympy.cos(a), sympy.csc: lambda a: 1 / sympy.sin(a)}
    for fn, rewrite in circular.items():
        f = f.replace(fn, rewrite)
    return f


def check_discontinuities(f, lo, hi, holes, poles):
    e = parse(f)
    lo, hi = float(lo), float(hi)
    # Read unevaluated, so that a common factor of numerator and denominator is not cancelled away.
    _, den = sympy.fraction(quotient_form(parse(f, evaluate=False)))
    points = sympy.solveset(den, X, sympy.Interval(lo, hi))
    if points == sympy.S.EmptySet:
        points = []
    elif not isinstance(points, sympy.FiniteSet):
        return False, "sympy gives no finite set: %s" % points
    want_holes, want_poles = [], []
    for a in points:
        left = sympy.limit(e, X, a, "-")
        right = sympy.limit(e, X, a, "+")
        if left.is_finite and right.is_finite and sympy.simplify(left - right) == 0:
            want_holes.append((float(a), float(left)))
        else:
            want_poles.append(float(a))
    got_holes = [tuple(float(c) for c in h.split(":")) for h in holes.split(",") if h]
    got_poles = [float(p) for p in poles.split(",") if p]

    def same(a, b, key):
        return len(a) == len(b) and all(any(key(p, q) for q in b) for p in a)

    ok = (same(got_poles, want_poles, close) and same(want_poles, got_poles, close)
          and same(got_holes, want_holes, lambda p, q: close(p[0], q[0], 1e-6) and close(p[1], q[1], 1e-6)))
    return ok, "sympy holes %s poles %s" % (want_holes, want_poles)


def main():
    checked = wrong = 0
    with open(sys.argv[1]) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            try:
                if parts[0] == "S" and len(parts) == 4:
                    ok, said = check_sample(*parts[1:])
                elif parts[0] == "D" and len(parts) == 6:
                    ok, said = check_discontinuities(*parts[1:])
                else:
                    continue
            except Exception as error:  # a case SymPy cannot handle counts as wrong
                ok, said = False, "error: %s" % error
            checked += 1
            if not ok:
                wrong += 1
                print("WRONG %s | %s" % (line.strip(), said))
    print("checked %d wrong %d" % (checked, wrong))


if __name__ == "__main__":
    main()
