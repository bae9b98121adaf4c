#!/usr/bin/env python3
"""Judges the program's evaluation bars, F(upper) - F(lower), with SymPy.

Input lines (tab separated, texts in the program's linear text):
  <F> <variable> <lower> <upper> <difference> <value>
where difference is the program's unsimplified F(upper) - F(lower) and value its number.  A case is
right when SymPy's F(upper) - F(lower), the program's difference read by SymPy and the value agree.
Prints one "WRONG ..." line per wrong case and "checked N wrong M"; exit status 0 unless the file is
unreadable.
"""
import math
import re
import sys

import sympy
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication,
                                        parse_expr, standard_transformations)

TRANSFORMS = standard_transformations + (implicit_multiplication, convert_xor)
NAMES = {
    "e": sympy.E, "E": sympy.E, "pi": sympy.pi, "PI": sympy.pi,
    "root": lambda n, a: sympy.root(a, n),
    "log": lambda b, a: sympy.log(a, b),
    "ln": sympy.log, "sqrt": sympy.sqrt, "abs": sympy.Abs,
    "sin": sympy.sin, "cos": sympy.cos, "tan": sympy.tan,
}
# A coefficient and its letters are one term ("1/2x" is 1/(2x)); before a power they are not.
TERM = re.compile(r"(?<![A-Za-z0-9_.])(\d+(?:\.\d+)?)([A-Za-z]+)(?![A-Za-z(^])")


def parse(text, names):
    return parse_expr(TERM.sub(r"(\1*\2)", text), local_dict=names, transformations=TRANSFORMS)


def main():
    checked = wrong = 0
    with open(sys.argv[1]) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 6:
                continue
            f, var, lower, upper, difference, value = parts
            names = dict(NAMES)
            v = sympy.Symbol(var)
            names[var] = v
            checked += 1
            try:
                F = parse(f, names)
                expected = sympy.N(F.subs(v, parse(upper, names)) - F.subs(v, parse(lower, names)), 30)
                written = sympy.N(parse(difference, names), 30)
                ok = (abs(complex(expected) - float(value)) < 1e-9 * max(1.0, abs(complex(expected)))
                      and abs(complex(written) - complex(expected)) < 1e-9 * max(1.0, abs(complex(expected))))
            except Exception as error:  # a text SymPy cannot read counts as wrong
                ok = False
                expected = "error: %s" % error
            if not ok:
                wrong += 1
                print("WRONG %s | expected %s" % (line.strip(), expected))
    print("checked %d wrong %d" % (checked, wrong))


if __name__ == "__main__":
    main()
