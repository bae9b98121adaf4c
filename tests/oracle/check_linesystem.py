#!/usr/bin/env python3
# Judges random systems of two lines.  Each line is
# "outcome<TAB>a1 b1 c1<TAB>a2 b2 c2<TAB>sx sy<TAB>left1<TAB>right1<TAB>left2<TAB>right2":
# the lines a x + b y = c, the outcome the program reported (25 one solution, 30 the same line, 35
# parallel lines), its stated solution, and the two lines' equations as the program writes them in
# another form (SymPy syntax).  SymPy solves the system: 25 must give exactly the stated point, 30 a
# one-parameter family, 35 no solution; each written form must hold exactly on its line.
import sys
from sympy import Eq, linsolve, symbols, sympify, simplify

x, y = symbols("x y")
checked = wrong = 0
for line in open(sys.argv[1]):
    parts = line.rstrip("\n").split("\t")
    outcome = int(parts[0])
    a1, b1, c1 = map(int, parts[1].split())
    a2, b2, c2 = map(int, parts[2].split())
    sx, sy = map(int, parts[3].split())
    forms = [(parts[4], parts[5]), (parts[6], parts[7])]
    checked += 1
    sols = linsolve([a1 * x + b1 * y - c1, a2 * x + b2 * y - c2], x, y)
    ok = True
    if outcome == 25:
        ok = sols == {(sx, sy)}
    elif outcome == 30:
        ok = len(sols) == 1 and any(s.free_symbols for s in next(iter(sols)))
    elif outcome == 35:
        ok = len(sols) == 0
    else:
        ok = False
    # Each written form is the same line: on it, left - right is a multiple of a x + b y - c.
    for (left, right), (a, b, c) in zip(forms, [(a1, b1, c1), (a2, b2, c2)]):
        d = sympify(left, locals={"x": x, "y": y}) - sympify(right, locals={"x": x, "y": y})
        on = (a * x + b * y - c)
        if b != 0:
            at = simplify(d.subs(y, (c - a * x) / b))
        else:
            at = simplify(d.subs(x, sympify(c) / a))
        if at != 0 or simplify(d) == 0:
            ok = False
    if not ok:
        wrong += 1
        print("WRONG", line.strip(), "sympy", sols)
print("checked %d wrong %d" % (checked, wrong))
