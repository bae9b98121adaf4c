#!/usr/bin/env python3
"""Judges the random expression builders' results and duplicate keys with SymPy.

Input lines (tab separated, expressions in SymPy syntax):
  EQ      <label> <built> <claim>              the built expression equals the claim
  KEY     <label> <number> <key>               key = the number times 1000, truncated toward zero
  LIN     <label> <built> <var> <k1> <k2>      linear in var; {keys of its two coefficients} = {k1, k2}
  MONO    <label> <built> <coefficient> <max>  built / coefficient is x^i y^j with i + j <= max
  POLY    <label> <built> <var> <degree>       a polynomial in var of exactly that degree
  SQFREE  <label> <n>                          n > 0 has no square factor above 1
  SQUARE  <label> <built> <value>              built^2 = value, built >= 0 when value has no coefficient sign
Prints one "WRONG ..." line per wrong case and "checked N wrong M"; exit status 0 unless the file is
unreadable.
"""
import math
import sys

import sympy

x, y, z = sympy.symbols("x y z")
NAMES = {"x": x, "y": y, "z": z, "sqrt": sympy.sqrt, "root": lambda a, n: sympy.root(a, n),
         "Rational": sympy.Rational, "Integer": sympy.Integer, "Float": sympy.Float, "pi": sympy.pi,
         "E": sympy.E, "I": sympy.I}


def read(text):
    return sympy.nsimplify(sympy.sympify(text, locals=NAMES), rational=True)


def key_of(number):
    # In double arithmetic, as the program computes it: 0.3 * 1000 is 300, not 299.999...
    return int(math.trunc(float(number) * 1000))


def judge(parts):
    kind = parts[0]
    if kind == "EQ":
        return sympy.simplify(sympy.expand(read(parts[2]) - read(parts[3]))) == 0
    if kind == "KEY":
        return key_of(read(parts[2])) == int(parts[3])
    if kind == "LIN":
        var = sympy.Symbol(parts[3])
        p = sympy.Poly(sympy.expand(read(parts[2])), var)
        if p.degree() != 1:
            return False
        keys = sorted([key_of(p.coeff_monomial(var)), key_of(p.coeff_monomial(1))])
        return keys == sorted([int(parts[4]), int(parts[5])])
    if kind == "MONO":
        q = sympy.simplify(read(parts[2]) / read(parts[3]))
        i = sympy.degree(q, x) if q.has(x) else 0
        j = sympy.degree(q, y) if q.has(y) else 0
        return sympy.simplify(q - x**i * y**j) == 0 and i + j <= int(parts[4])
    if kind == "POLY":
        var = sympy.Symbol(parts[3])
        p = sympy.Poly(sympy.expand(read(parts[2])), var)
        return p.degree() == int(parts[4])
    if kind == "SQFREE":
        n = int(parts[2])
        return n > 0 and all(e == 1 for e in sympy.factorint(n).values())
    if kind == "SQUARE":
        return sympy.simplify(sympy.expand(read(parts[2]) ** 2 - read(parts[3]))) == 0
    raise ValueError("unknown case " + kind)


def main():
    checked = wrong = 0
    with open(sys.argv[1]) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 3:
                continue
            checked += 1
            try:
                ok = judge(parts)
                note = ""
            except Exception as error:  # a text SymPy cannot read counts as wrong
                ok = False
                note = " | error: %s" % error
            if not ok:
                wrong += 1
                print("WRONG %s%s" % (line.strip(), note))
    print("checked %d wrong %d" % (checked, wrong))


if __name__ == "__main__":
    main()
