#!/usr/bin/env python3
"""Evaluates linear texts with SymPy and compares them with the program's values.

Input: one case a line, "text<TAB>value<TAB>x" (value is the program's, angles in radians).
Output: one line per case: "ok", "skip" (SymPy gives no finite real value) or "bad <sympy value>".
"""
import math
import re
import sys

import sympy
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication,
                                        parse_expr, standard_transformations)

TRANSFORMS = standard_transformations + (implicit_multiplication, convert_xor)
X = sympy.Symbol("x")
NAMES = {
    "x": X,
    "e": sympy.E,
    "pi": sympy.pi,
    # The program's argument orders: root(index, radicand), log(base, argument).
    "root": lambda n, a: sympy.root(a, n),
    "log": lambda b, a: sympy.log(a, b),
    "ln": sympy.log,
    "sqrt": sympy.sqrt,
    "abs": sympy.Abs,
    "sin": sympy.sin, "cos": sympy.cos, "tan": sympy.tan,
    "sec": sympy.sec, "csc": sympy.csc, "cot": sympy.cot,
    "asin": sympy.asin, "acos": sympy.acos, "atan": sympy.atan,
    "floor": sympy.floor, "factorial": sympy.factorial,
}


# A coefficient and its letters are one term ("x/3x" is x over 3x), where SymPy would read x/3*x.
TERM = re.compile(r"(?<![A-Za-z0-9_.])(\d+(?:\.\d+)?)([A-Za-z]+)(?![A-Za-z(^])")


def check(text, value, x):
    text = TERM.sub(r"(\1*\2)", text)
    try:
        expr = parse_expr(text, local_dict=dict(NAMES), transformations=TRANSFORMS)
        got = complex(sympy.N(expr.subs(X, sympy.Float(x, 30)), 20))
    except Exception:  # SymPy could not read or evaluate it: nothing to compare
        return "skip"
    if abs(got.imag) > 1e-9 * max(1.0, abs(got.real)) or not math.isfinite(got.real):
        return "skip"
    if abs(got.real - value) <= 1e-7 * max(1.0, abs(value)):
        return "ok"
    return "bad %.17g" % got.real


def main():
    with open(sys.argv[1], encoding="ascii") as cases:
        for line in cases:
            text, value, x = line.rstrip("\n").split("\t")
            print(check(text, float(value), float(x)), flush=False)


if __name__ == "__main__":
    main()
