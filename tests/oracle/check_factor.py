#!/usr/bin/env python3
# Judges factored forms: each line is "family<TAB>input<TAB>result" in SymPy syntax. A case is wrong
# when the result does not expand to the input. Where the result has fewer irreducible factors than
# SymPy's factor_list, the strategies stopped early: counted per family, not as a failure.
import sys
from collections import OrderedDict
from sympy import Integer, expand, factor_list, sympify


def our_count(expr):
    count = 0
    for arg in expr.as_ordered_factors():
        base, exponent = arg.as_base_exp()
        if not base.free_symbols:
            continue
        count += int(exponent) if isinstance(exponent, Integer) and exponent > 0 else 1
    return count


families = OrderedDict()
checked = wrong = stops = 0
for line in open(sys.argv[1]):
    family, source, result = line.rstrip("\n").split("\t")
    row = families.setdefault(family, [0, 0, 0])
    row[0] += 1
    checked += 1
    target = sympify(source)
    ours = sympify(result)
    if expand(target - ours) != 0:
        wrong += 1
        print("WRONG", family, source, result)
        continue
    theirs = sum(m for f, m in factor_list(target)[1])
    found = our_count(ours)
    if found > theirs:
        wrong += 1
        print("WRONG-COUNT", family, source, result, found, theirs)
    elif found < theirs:
        stops += 1
        row[2] += 1
        if row[2] <= 3:
            print("STOPS", family, source, "->", result, "ours", found, "sympy", theirs)
    else:
        row[1] += 1
print("%-14s %8s %8s %8s" % ("family", "cases", "agree", "stops"))
for name, (cases, agree, stopped) in families.items():
    print("%-14s %8d %8d %8d" % (name, cases, agree, stopped))
print("checked %d wrong %d stops %d" % (checked, wrong, stops))
