#!/usr/bin/env python3
# Judges integer-polynomial factorings: each line is "F<TAB>input<TAB>factors<TAB>cofactor", coefficient
# lists lowest power first, comma-separated, factors separated by ';'. A case is wrong when the product
# of the factors and the cofactor is not the input. Cases where the search stops before SymPy's
# irreducible factors are counted as "stops" (the search is partial by design), not as wrong.
import sys
from sympy import Poly, symbols, factor_list

x = symbols("x")


def poly(text):
    coeffs = [int(c) for c in text.split(",")]
    return Poly(list(reversed(coeffs)), x)


checked = wrong = stops = 0
for line in open(sys.argv[1]):
    kind, source, found, rest = line.rstrip("\n").split("\t")
    checked += 1
    target = poly(source)
    factors = [poly(f) for f in found.split(";")] if found else []
    product = poly(rest)
    for f in factors:
        product = product * f
    if product != target:
        wrong += 1
        print("WRONG", source, found, rest)
        continue
    ours = sum(1 for f in factors if f.degree() >= 1) + (1 if poly(rest).degree() >= 1 else 0)
    theirs = sum(m for f, m in factor_list(target.as_expr())[1])
    if ours < theirs:
        stops += 1
        print("STOPS", source, "ours", ours, "sympy", theirs)
print("checked %d wrong %d stops %d" % (checked, wrong, stops))
