#!/usr/bin/env python3
"""Judges the program's conic sections with SymPy, from the general equation alone.

Input lines (tab separated), G = A x^2 + B x + C y^2 + D y + E:
  H A B C D E valid lhs rhs cx cy v1x v1y v2x v2y f1x f1y f2x f2y ecc rising falling
  E A B C D E valid lhs rhs cx cy v1x v1y v2x v2y f1x f1y f2x f2y ecc
  C A B C D E valid lhs rhs cx cy r2
  P A B C D E valid lhs rhs elhs erhs vx vy fx fy dlhs drhs
valid is 1 or 0; an invalid conic has no further fields and must be one that SymPy finds degenerate
or of another class.  For a valid one:
  - the standard equation lhs = rhs is a non-zero constant multiple of G = 0;
  - the centre is where the gradient of G vanishes; vertices lie on the curve;
  - the foci give the constant sum (ellipse) or difference (hyperbola) of distances at a further point
    of the curve, and the eccentricity is c / a from those points;
  - the asymptotes y = rising, y = falling pass through the centre and cancel the x^2 term of G;
  - the parabola's explicit form solves G for its variable, and its focus and directrix are
    equidistant from every point of the curve.
Prints "checked N wrong M" and one line per wrong case.
"""
import sys

from sympy import Rational, Symbol, expand, root, simplify, solve, sqrt, sympify

x = Symbol('x')
y = Symbol('y')
t = Symbol('t')
NAMES = {'x': x, 'y': y, 'Rational': Rational, 'sqrt': sqrt, 'root': root}


def parse(text):
    return sympify(text, locals=NAMES)


def zero(e):
    return simplify(e) == 0


def near(a, b):
    return abs(complex((a - b).evalf(30))) < 1e-20


def dist(p, q):
    return sqrt((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2)


def proportional(lhs, rhs, g):
    q = simplify((lhs - rhs) / g)
    return q != 0 and not (q.free_symbols & {x, y})


def general(a, b, c, d, e):
    return a * x ** 2 + b * x + c * y ** 2 + d * y + e


def expected_valid(kind, a, b, c, d, e):
    n = b ** 2 * c + a * d ** 2 - 4 * a * c * e
    if kind == 'H':
        return a * c < 0 and n != 0
    if kind == 'E':
        return a != 0 and c != 0 and a * c > 0 and n / (4 * a ** 2 * c) > 0
    if kind == 'C':
        return a == c and a != 0 and ((b ** 2 + d ** 2) - 4 * a * e) > 0
    return (a != 0 and c == 0 and d != 0) or (c != 0 and a == 0 and b != 0)


def check_centred(kind, g, f):
    lhs, rhs = parse(f[0]), parse(f[1])
    centre = (parse(f[2]), parse(f[3]))
    v1, v2 = (parse(f[4]), parse(f[5])), (parse(f[6]), parse(f[7]))
    f1, f2 = (parse(f[8]), parse(f[9])), (parse(f[10]), parse(f[11]))
    ecc = parse(f[12])
    problems = []
    if not proportional(lhs, rhs, g):
        problems.append('standard form')
    grad = solve([g.diff(x), g.diff(y)], [x, y], dict=True)
    if len(grad) != 1 or not (zero(grad[0][x] - centre[0]) and zero(grad[0][y] - centre[1])):
        problems.append('centre')
    for v in (v1, v2):
        if not zero(g.subs({x: v[0], y: v[1]})):
            problems.append('vertex off the curve')
    # A further point of the curve, off the axis through the vertices.
    horizontal = zero(v1[1] - v2[1])
    if horizontal:
        xs = solve(g.subs(y, centre[1] + 1) if kind == 'H' else g.subs(x, centre[0]), x if kind == 'H' else y)
        point = (xs[0], centre[1] + 1) if kind == 'H' else (centre[0], xs[0])
    else:
        ys = solve(g.subs(x, centre[0] + 1) if kind == 'H' else g.subs(y, centre[1]), y if kind == 'H' else x)
        point = (centre[0] + 1, ys[0]) if kind == 'H' else (ys[0], centre[1])
    a_len = dist(centre, v1)
    c_len = dist(centre, f1)
    if kind == 'H':
        if not near(abs(dist(point, f1) - dist(point, f2)), 2 * a_len):
            problems.append('foci')
    else:
        if not near(dist(point, f1) + dist(point, f2), 2 * a_len):
            problems.append('foci')
    if not near(ecc, c_len / a_len):
        problems.append('eccentricity')
    if kind == 'H':
        for side in (parse(f[13]), parse(f[14])):
            if not zero(side.subs(x, centre[0]) - centre[1]):
                problems.append('asymptote misses the centre')
            if not zero(expand(g.subs({x: t, y: side.subs(x, t)})).coeff(t, 2)):
                problems.append('asymptote direction')
    return problems


def check_circle(g, a, f):
    lhs, rhs = parse(f[0]), parse(f[1])
    cx, cy, r2 = parse(f[2]), parse(f[3]), parse(f[4])
    problems = []
    if not zero((lhs - rhs) - g / a):
        problems.append('standard form')
    if not zero(g / a - ((x - cx) ** 2 + (y - cy) ** 2 - r2)):
        problems.append('centre and radius')
    return problems


def check_parabola(g, a, b, c, d, e, f):
    lhs, rhs, elhs, erhs = parse(f[0]), parse(f[1]), parse(f[2]), parse(f[3])
    vertex, focus = (parse(f[4]), parse(f[5])), (parse(f[6]), parse(f[7]))
    dlhs, drhs = parse(f[8]), parse(f[9])
    problems = []
    if not proportional(lhs, rhs, g):
        problems.append('vertex form')
    if not proportional(elhs, erhs, g) or erhs.has(elhs):
        problems.append('explicit form')
    if not zero(g.subs({x: vertex[0], y: vertex[1]})):
        problems.append('vertex off the curve')
    vertical = c == 0
    if vertical:
        curve = (t, -(a * t ** 2 + b * t + e) / d)
        to_directrix = curve[1] - drhs
        if dlhs != y:
            problems.append('directrix variable')
    else:
        curve = (-(c * t ** 2 + d * t + e) / b, t)
        to_directrix = curve[0] - drhs
        if dlhs != x:
            problems.append('directrix variable')
    if not zero((curve[0] - focus[0]) ** 2 + (curve[1] - focus[1]) ** 2 - to_directrix ** 2):
        problems.append('focus and directrix')
    return problems


def check(line):
    parts = line.rstrip('\n').split('\t')
    try:
        kind = parts[0]
        a, b, c, d, e = (Rational(p) for p in parts[1:6])
        valid = parts[6] == '1'
        g = general(a, b, c, d, e)
        problems = []
        if valid != expected_valid(kind, a, b, c, d, e):
            problems.append('validity')
        elif valid:
            f = parts[7:]
            if kind in ('H', 'E'):
                problems = check_centred(kind, g, f)
            elif kind == 'C':
                problems = check_circle(g, a, f)
            else:
                problems = check_parabola(g, a, b, c, d, e, f)
    except Exception as exc:  # a case SymPy cannot read is a wrong case, not a crash
        problems = ['error: %s' % exc]
    return None if not problems else 'WRONG ' + ', '.join(problems) + ' | ' + ' | '.join(parts)


def main(path):
    with open(path) as f:
        lines = [line for line in f if line.strip()]
    verdicts = [check(line) for line in lines]
    wrong = [v for v in verdicts if v]
    for v in wrong:
        print(v)
    print('checked %d wrong %d' % (len(lines), len(wrong)))


if __name__ == '__main__':
    main(sys.argv[1])
