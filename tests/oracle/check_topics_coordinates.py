#!/usr/bin/env python3
"""Judges questions of the coordinate-plane topics as a student reads them: the printed points and
equations (their AsciiMath) read by an own reader, the drawn planes read back from their dots and
the ends of their plotted lines, and the answer recomputed with SymPy's exact rationals: the midpoint
of the two ends, the slope through two points or of a written line (reduced, or "Undefined" for a
vertical line; parallel and perpendicular slopes by their rules).  The key must be that answer in the
asked form (thousandths for decimal answers, mixed numbers in lowest terms for exact ones); no wrong
choice may have the answer's value; no two choices may have the same value; no two questions of one
set may print the same problem; no printed zero is a fraction.

Input lines (tab separated):
  MID   <set> <format> <decimal> <complexity> <problem> <plane> <correct> <ascii 0..4> <text 0..4>
  SLOPE <set> <complexity> <form> <points> <problem> <plane> <correct> <ascii 0..4> <text 0..4>
  SUB   <set> <x only> <complexity> <N> <equation 1> <equation 2> <correct> <ascii 0..4> <text 0..4>
  LIN   <set> <given> <form> <problem items, " ;; " between> <plane> <correct> <ascii 0..4>
  GL    <set> <complexity> <problem items> <answer plane> <correct> <plane 0..4>
  GSYS  <set> <x only> <form> <r> <equation 1> <equation 2> <answer plane> <correct> <ascii 0..4> <text 0..4>
  PTS   <set> <complexity> <n> <R> <first quadrant> <problem> <problem plane> <answer plane> <correct>
        <reading 0..4> <plane 0..4>
Stacked lines read "[line / line]"; a lettered point reads "A(3,4)".
Systems are solved by SymPy's linsolve; one printed equation (both with complexity 0) must be y
alone on the left, solved for y.
Plain words ("Undefined") have no AsciiMath and are read from the text.
A plane is "-" or "x,y;x,y...|x,y;x,y..." (dots | ends of the plotted lines, in graph units).
Prints one "WRONG ..." line per wrong question and "checked N wrong M".
"""
import os
import re
import sys
from fractions import Fraction

import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_topics_equations import Reader  # noqa: E402

XS, YS = sympy.Symbol("x"), sympy.Symbol("y")
ZERO_FRACTION = re.compile(r"(?<![\d.])\(?0\)?/\(?\d")


class XYReader(Reader):
    """The equation checker's reader with x and y kept apart."""

    def atom(self):
        token = self.peek()
        if token in ("x", "y"):
            self.take()
            self.letters.add(token)
            return XS if token == "x" else YS
        return super().atom()


def value_of(text):
    r = XYReader(text)
    value, _ = r.read()
    if r.letters:
        raise ValueError("a letter in a number: " + text)
    return sympy.Rational(value)


def split_top(text, sep=","):
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "({":
            depth += 1
        elif ch in ")}":
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return parts


def pairs_of(text):
    """Every top-level "(a, b)" of a printed line, as written strings; only commas and spaces may
    stand between them."""
    out, depth, start, between = [], 0, 0, ""
    for i, ch in enumerate(text):
        if ch == "(":
            if depth == 0:
                start = i
                if between.strip(", "):
                    raise ValueError("not pairs: " + text)
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth == 0:
                inner = split_top(text[start + 1:i])
                if len(inner) != 2:
                    raise ValueError("not a pair: " + text[start:i + 1])
                out.append((inner[0].strip(), inner[1].strip()))
                between = ""
        elif depth == 0:
            between += ch
    if depth != 0 or between.strip(", "):
        raise ValueError("not pairs: " + text)
    return out


def points_of(text):
    """"a,b;c,d" as exact rationals (a drawn lattice point reads back within a thousandth)."""
    out = []
    for item in text.split(";"):
        if item:
            x, y = item.split(",")
            out.append((Fraction(x).limit_denominator(1000), Fraction(y).limit_denominator(1000)))
    return out


def plane_of(text):
    if text == "-":
        return None, None
    dots, _, ends = text.partition("|")
    return points_of(dots), points_of(ends)


def number_ok(written, decimal):
    """A decimal answer has at most three places; an exact one is whole or a fraction in lowest
    terms, improper fractions as mixed numbers."""
    written = written.strip()
    if decimal:
        return re.fullmatch(r"-?\d+(\.\d{1,3})?", written) is not None
    if "." in written:
        return False
    m = re.fullmatch(r"-?(?:(\d+) )?(\d+)/(\d+)", written)
    if m:
        whole, num, den = m.group(1), int(m.group(2)), int(m.group(3))
        if sympy.gcd(num, den) != 1 or den == 1:
            return False
        if whole is None and num >= den:
            return False
        if whole is not None and num >= den:
            return False
        return True
    return re.fullmatch(r"-?\d+", written) is not None


def judge_midpoint(fields, seen):
    label, fmt, decimal, complexity, problem, plane, correct = fields[:7]
    asciis = fields[7:12]
    decimal, complexity, correct = int(decimal), int(complexity), int(correct)
    faults = []
    if complexity == 1:
        dots, _ = plane_of(plane)
        if dots is None or len(dots) != 2:
            return ["the plane does not show two ends"]
        (x1, y1), (x2, y2) = [(sympy.Rational(p[0]), sympy.Rational(p[1])) for p in dots]
        if any(abs(v) > 5 or v != int(v) for v in (x1, y1, x2, y2)):
            faults.append("an end off the lattice window")
        if (x1, y1) == (x2, y2) or (x2 - x1) ** 2 + (y2 - y1) ** 2 == 1:
            faults.append("ends equal or neighbours in a line")
        key = ("graph", x1, y1, x2, y2)
    else:
        ends = pairs_of(problem)
        if len(ends) != 2:
            return ["not two endpoints: " + problem]
        (x1, y1), (x2, y2) = [(value_of(a), value_of(b)) for a, b in ends]
        if int(fmt) == 0 and any(v != int(v) for v in (x1, y1, x2, y2)):
            faults.append("a non-integer end in an integer question")
        key = problem.replace(" ", "")
    if key in seen:
        faults.append("the same problem twice in a set")
    seen.add(key)
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    values = []
    for i, text in enumerate(asciis):
        try:
            (a, b), = pairs_of(text)
            va, vb = value_of(a), value_of(b)
        except ValueError as e:
            faults.append("choice %d unreadable: %s" % (i, e))
            continue
        if i == correct:
            if not (number_ok(a, decimal) and number_ok(b, decimal)):
                faults.append("the key is not in the asked form: " + text)
            tol = sympy.Rational(1, 2000) if decimal else 0
            if abs(va - mx) > tol or abs(vb - my) > tol:
                faults.append("the key %s is not the midpoint (%s, %s)" % (text, mx, my))
        values.append((va, vb))
    if len(set(values)) != len(values):
        faults.append("two choices of the same value")
    return faults


def slope_of_points(p, q):
    if p[0] == q[0]:
        return None
    return sympy.Rational(q[1] - p[1]) / sympy.Rational(q[0] - p[0])


def slope_of_equation(text):
    parts = text.split("=")
    if len(parts) != 2:
        raise ValueError("not one equation: " + text)
    left, _ = XYReader(parts[0]).read()
    right, _ = XYReader(parts[1]).read()
    d = sympy.expand(left - right)
    a, b = d.coeff(XS), d.coeff(YS)
    if sympy.expand(d - a * XS - b * YS).free_symbols:
        raise ValueError("not a line: " + text)
    if a == 0 and b == 0:
        raise ValueError("no line: " + text)
    return None if b == 0 else -a / b


def judge_slope(fields, seen):
    label, complexity, form, points, problem, plane, correct = fields[:7]
    asciis = fields[7:12]
    texts = fields[12:17]
    complexity, correct, points = int(complexity), int(correct), int(points)
    faults = []
    if complexity == 0:
        dots, ends = plane_of(plane)
        if not ends or len(ends) < 2:
            return ["no line read from the plane"]
        # The first run is the line itself; arrowheads follow it.
        m = slope_of_points(ends[0], ends[1])
        if m is not None:
            m = sympy.Rational(Fraction(m.p, m.q).limit_denominator(10))
        if points:
            if len(dots) != 2:
                return ["%d dots drawn, two asked" % len(dots)]
            dm = slope_of_points(dots[0], dots[1])
            if dm != m:
                faults.append("the dots do not lie on the drawn line")
        elif dots:
            faults.append("dots drawn though none were asked")
        key = ("graph", plane)
    elif complexity == 1:
        (a, b), (c, d) = pairs_of(problem)
        m = slope_of_points((value_of(a), value_of(b)), (value_of(c), value_of(d)))
        key = problem.replace(" ", "")
    else:
        m = slope_of_equation(problem)
        if complexity == 4:
            m = sympy.Integer(0) if m is None else (None if m == 0 else -1 / m)
        key = problem.replace(" ", "")
    if key in seen:
        faults.append("the same problem twice in a set")
    seen.add(key)
    values = []
    for i, text in enumerate(asciis):
        undefined = not text.strip() and texts[i].strip() == "Undefined"
        if undefined:
            v = None
        else:
            try:
                v = value_of(text)
            except ValueError as e:
                faults.append("choice %d unreadable: %s" % (i, e))
                continue
            if "." in text:
                faults.append("a decimal slope: " + text)
        if i == correct and v != m:
            faults.append("the key %s is not the slope %s" % (text, "undefined" if m is None else m))
        values.append(v)
    if len(set(values)) != len(values):
        faults.append("two choices of the same value")
    return faults


NO_SOLUTION = "No solution"
INFINITELY_MANY = "Infinite number of solutions"


def equation_of(text):
    parts = text.split("=")
    if len(parts) != 2:
        raise ValueError("not one equation: " + text)
    left, _ = XYReader(parts[0]).read()
    right, _ = XYReader(parts[1]).read()
    return parts[0].strip(), sympy.expand(left - right)


def judge_graphing(fields, seen):
    label, x_only, form, r, eq1, eq2, plane, correct = fields[:8]
    rest = fields[8:]
    faults = []
    r = int(r)
    if plane != "-":
        dots, _ = plane_of(plane)
        (_, d1), (_, d2) = equation_of(eq1), equation_of(eq2)
        result = sympy.linsolve([d1, d2], [XS, YS])
        point = None
        if result != sympy.EmptySet:
            (sx, sy), = list(result)
            if not (sx.free_symbols or sy.free_symbols):
                point = (sx, sy)
        if point is None and dots:
            faults.append("a point drawn for a system without one")
        if point is not None:
            if len(dots) != 1 or (sympy.Rational(dots[0][0]), sympy.Rational(dots[0][1])) != point:
                faults.append("the key's point %s is not the solution %s" % (dots, point))
            if abs(point[0]) > r or abs(point[1]) > r:
                faults.append("the solution lies outside the plane")
    texts = rest[5:10]
    if int(form) != 2 and texts[int(correct)].strip() == INFINITELY_MANY:
        faults.append("the same line twice in a fixed form")
    return faults + judge_substitution([label, x_only, "-1", str(r), eq1, eq2, correct] + rest, seen)


def judge_substitution(fields, seen):
    label, x_only, complexity, n, eq1, eq2, correct = fields[:7]
    asciis, texts = fields[7:12], fields[12:17]
    x_only, complexity, correct = int(x_only), int(complexity), int(correct)
    faults = []
    (l1, d1), (l2, d2) = equation_of(eq1), equation_of(eq2)
    solved = [l == "y" and not sympy.diff(d, YS).free_symbols and d.coeff(YS) != 0 and
              not (d - d.coeff(YS) * YS).has(YS) for l, d in ((l1, d1), (l2, d2))]
    if complexity == 0 and not all(solved):
        faults.append("both equations should be solved for y")
    if complexity >= 0 and not any(solved):
        faults.append("no equation solved for y")
    for d in (d1, d2):
        if sympy.Poly(d, XS, YS).total_degree() != 1:
            faults.append("not a line: %s" % d)
    key = (eq1.replace(" ", ""), eq2.replace(" ", ""))
    if key in seen:
        faults.append("the same problem twice in a set")
    seen.add(key)
    result = sympy.linsolve([d1, d2], [XS, YS])
    if result == sympy.EmptySet:
        answer = NO_SOLUTION
    else:
        (sx, sy), = list(result)
        if sx.free_symbols or sy.free_symbols:
            answer = INFINITELY_MANY
            if complexity == 0:
                faults.append("a special system with both equations solved")
        else:
            answer = sx if x_only else (sx, sy)
    values = []
    for i in range(5):
        words = texts[i].strip()
        if words in (NO_SOLUTION, INFINITELY_MANY):
            v = words
        else:
            try:
                if x_only:
                    v = value_of(asciis[i])
                else:
                    (a, b), = pairs_of(asciis[i])
                    v = (value_of(a), value_of(b))
            except ValueError as e:
                faults.append("choice %d unreadable: %s" % (i, e))
                continue
        if i == correct and v != answer:
            faults.append("the key %s is not the solution %s" % (v, answer))
        values.append(v)
    if len(set(values)) != len(values):
        faults.append("two choices of the same value")
    return faults


def line_of_equation(text):
    """(a, b, c) with a x + b y = c, and the two sides as written."""
    parts = text.split("=")
    if len(parts) != 2:
        raise ValueError("not one equation: " + text)
    left, _ = XYReader(parts[0]).read()
    right, _ = XYReader(parts[1]).read()
    d = sympy.expand(left - right)
    a, b = d.coeff(XS), d.coeff(YS)
    c = -(d - a * XS - b * YS)
    if c.free_symbols or (a == 0 and b == 0):
        raise ValueError("not a line: " + text)
    return (sympy.Rational(a), sympy.Rational(b), sympy.Rational(c)), parts[0].strip(), parts[1].strip()


def line_through(p, q):
    (x1, y1), (x2, y2) = p, q
    a, b = sympy.Rational(y2 - y1), sympy.Rational(x1 - x2)
    return a, b, a * x1 + b * y1


def same_line(u, v):
    return sympy.Matrix([list(u), list(v)]).rank() == 1


def form_faults(text, form):
    (a, b, c), left, right = line_of_equation(text)
    faults = []
    if form == 1:
        if b != 0 and left != "y":
            faults.append("not solved for y: " + text)
        if b == 0 and left != "x":
            faults.append("a vertical line not written x = c: " + text)
        if re.search(r"[xy]", right) and (b == 0 or "y" in right):
            faults.append("a letter left on the right: " + text)
    else:
        if re.search(r"[xy]", right):
            faults.append("a letter on the right of a standard form: " + text)
        if any(v != int(v) for v in (a, b, c)):
            faults.append("a fraction in a standard form: " + text)
        elif sympy.gcd(sympy.gcd(int(a), int(b)), int(c)) != 1:
            faults.append("a standard form not in lowest terms: " + text)
        if a < 0 or (a == 0 and b < 0):
            faults.append("a standard form with a negative lead: " + text)
    return faults


def judge_linear(fields, seen):
    label, given, form, problem, plane, correct = fields[:6]
    asciis = fields[6:11]
    given, form, correct = int(given), int(form), int(correct)
    parts = [p.strip() for p in problem.split(" ;; ")]
    maths = [p for p in parts if p]
    faults = []
    if given == 0:
        _, ends = plane_of(plane)
        if not ends or len(ends) < 2:
            return ["no line read from the plane"]
        p, q = [(Fraction(x).limit_denominator(20), Fraction(y).limit_denominator(20)) for x, y in ends[:2]]
        line = line_through(p, q)
    elif given == 1:
        m, b = value_of(maths[0]), value_of(maths[1])
        if b != int(b) or abs(b) > 5:
            faults.append("a y-intercept off the integers of -5..5")
        line = (-m, sympy.Integer(1), b)
    elif given == 5:
        pts = [(value_of(a), value_of(b)) for a, b in pairs_of("".join(maths))]
        if len(pts) != 2 or pts[0] == pts[1]:
            return ["not two different points: " + problem]
        line = line_through(pts[0], pts[1])
    else:
        line, _, _ = line_of_equation(maths[0])
        if given == 4 and maths[0].replace(" ", "") == asciis[correct].replace(" ", ""):
            faults.append("the problem shows the answer")
    lead = next(w for w in line if w != 0)
    key = (given, tuple(v / lead for v in line))
    if key in seen:
        faults.append("the same line twice in a set")
    seen.add(key)
    lines = []
    for i, text in enumerate(asciis):
        try:
            coefficients, _, _ = line_of_equation(text)
        except ValueError as e:
            faults.append("choice %d unreadable: %s" % (i, e))
            continue
        faults += form_faults(text, form)
        if i == correct and not same_line(coefficients, line):
            faults.append("the key %s is not the line %s" % (text, line))
        if i != correct and same_line(coefficients, line):
            faults.append("a wrong choice is the answer's line: " + text)
        if any(same_line(coefficients, other) for other in lines):
            faults.append("two choices of the same line")
        lines.append(coefficients)
    return faults


def drawn_line(plane):
    """The first plotted run of a plane as a x + b y = c, from its two ends."""
    _, ends = plane_of(plane)
    if not ends or len(ends) < 2:
        return None
    return line_through(*[(Fraction(x).limit_denominator(20), Fraction(y).limit_denominator(20))
                          for x, y in ends[:2]])


def judge_graphline(fields, seen):
    label, complexity, problem, answer_plane, correct = fields[:5]
    planes = fields[5:10]
    complexity, correct = int(complexity), int(correct)
    maths = [p.strip() for p in problem.split(" ;; ") if p.strip()]
    faults = []
    if complexity == 0:
        if len(maths) != 4 or maths[0] != "x" or maths[2] != "y":
            return ["not two intercepts: " + problem]
        p, q = value_of(maths[1]), value_of(maths[3])
        if p == 0 or q == 0:
            faults.append("an intercept of 0")
        line = line_through((p, 0), (0, q))
    else:
        line, _, _ = line_of_equation(maths[0])
    lead = next(w for w in line if w != 0)
    key = (complexity == 0, tuple(v / lead for v in line))
    if key in seen:
        faults.append("the same line twice in a set")
    seen.add(key)
    if answer_plane != "-":
        red = drawn_line(answer_plane)
        if red is None or not same_line(red, line):
            faults.append("the key's red line is not the line")
    drawn = []
    for i, plane in enumerate(planes):
        d = drawn_line(plane)
        if d is None:
            faults.append("choice %d shows no line" % i)
            continue
        if i == correct and not same_line(d, line):
            faults.append("the correct plane shows %s, not %s" % (d, line))
        if i != correct and same_line(d, line):
            faults.append("a wrong plane shows the line")
        if any(same_line(d, other) for other in drawn):
            faults.append("two planes show the same line")
        drawn.append(d)
    return faults


POINT = re.compile(r"([A-Z]?)\((-?\d+),(-?\d+)\)")
NAMED = re.compile(r"([A-Z]): (origin|x-axis|y-axis|IV|III|II|I)")


def quadrant(x, y):
    if x == 0 and y == 0:
        return "origin"
    if x == 0:
        return "y-axis"
    if y == 0:
        return "x-axis"
    if x > 0:
        return "I" if y > 0 else "IV"
    return "II" if y > 0 else "III"


def lettered_points(text):
    return [(m.group(1), int(m.group(2)), int(m.group(3))) for m in POINT.finditer(text.replace(" ", ""))]


def dot_set(plane):
    dots, _ = plane_of(plane)
    return None if dots is None else sorted((int(x), int(y)) for x, y in dots)


def judge_points(fields, seen):
    label, complexity, n, units, first, problem, problem_plane, answer_plane, correct = fields[:9]
    readings, planes = fields[9:14], fields[14:19]
    complexity, n, units, first, correct = int(complexity), int(n), int(units), int(first), int(correct)
    faults = []
    if complexity == 2:
        pts = dot_set(problem_plane)
        named = lettered_points(readings[correct])
        letters = "".join(l for l, _, _ in named)
        if pts is None or sorted((x, y) for _, x, y in named) != pts:
            faults.append("the key's coordinates are not the plotted points")
    else:
        named = lettered_points(problem)
        pts = sorted((x, y) for _, x, y in named)
        letters = "".join(l for l, _, _ in named)
    if pts is None or len(pts) != n or len(set(pts)) != n:
        return faults + ["not %d distinct points" % n]
    lo = 0 if first else -units
    if any(not (lo <= v <= units) for p in pts for v in p):
        faults.append("a point outside the range")
    if complexity == 0 and (0, 0) in pts:
        faults.append("the origin in a quadrant question")
    if n > 1 or complexity == 2:
        if len(letters) != n or any(c in "OXY" for c in letters):
            faults.append("letters %r" % letters)
        elif not any("".join(sorted(letters)) in run for run in ("ABCDEFGHIJKLMN", "PQRSTUVW", "Z")):
            faults.append("letters not consecutive: " + letters)
    key = tuple(pts) if complexity == 2 else problem
    if key in seen:
        faults.append("the same problem twice in a set")
    seen.add(key)
    if complexity == 0:
        if n == 1:
            want = quadrant(*pts[0])
            got = [r.strip() for r in readings]
            if got[correct] != want:
                faults.append("the key %s is not %s" % (got[correct], want))
            if "origin" in got:
                faults.append("origin offered")
            if len(set(got)) != 5:
                faults.append("two choices alike")
        else:
            by_letter = {l: quadrant(x, y) for l, x, y in named}
            answers = []
            for i, r in enumerate(readings):
                names = dict(NAMED.findall(r))
                if i == correct and names != by_letter:
                    faults.append("the key %s is not %s" % (names, by_letter))
                if i != correct and names == by_letter:
                    faults.append("a wrong choice names every point right")
                answers.append(tuple(sorted(names.items())))
            if len(set(answers)) != 5:
                faults.append("two choices alike")
    elif complexity == 1:
        if answer_plane != "-" and dot_set(answer_plane) != pts:
            faults.append("the key's red dots are not the points")
        if readings[correct].startswith("Point "):
            if len(set(readings)) != 5:
                faults.append("two choices alike")
        else:
            shown = [dot_set(p) for p in planes]
            if shown[correct] != pts:
                faults.append("the key's plane shows %s, not %s" % (shown[correct], pts))
            if any(i != correct and s == pts for i, s in enumerate(shown)):
                faults.append("a wrong plane shows the points")
            if len(set(tuple(s or []) for s in shown)) != 5:
                faults.append("two planes alike")
    else:
        answers = []
        for i, r in enumerate(readings):
            got = sorted(lettered_points(r))
            if i != correct and sorted((x, y) for _, x, y in got) == pts and got == sorted(named):
                faults.append("a wrong choice gives every point right")
            answers.append(tuple(got))
        if len(set(answers)) != 5:
            faults.append("two choices alike")
    return faults


def main():
    checked = wrong = 0
    seen = {}
    with open(sys.argv[1], encoding="utf-8") as f:
        for raw in f:
            fields = raw.rstrip("\n").split("\t")
            if len(fields) < 3:
                continue
            kind, rest = fields[0], fields[1:]
            bucket = seen.setdefault((kind, rest[0]), set())
            try:
                if kind == "MID":
                    faults = judge_midpoint(rest, bucket)
                elif kind == "GL":
                    faults = judge_graphline(rest, bucket)
                elif kind == "LIN":
                    faults = judge_linear(rest, bucket)
                elif kind == "PTS":
                    faults = judge_points(rest, bucket)
                elif kind == "GSYS":
                    faults = judge_graphing(rest, bucket)
                elif kind == "SUB":
                    faults = judge_substitution(rest, bucket)
                elif kind == "SLOPE":
                    faults = judge_slope(rest, bucket)
                else:
                    faults = ["unknown kind " + kind]
            except (ValueError, ZeroDivisionError) as e:
                faults = ["unreadable: %s" % e]
            # A zero is written 0, never as a fraction ("(4 1/2, 0/8)", "0/5 - (-5/4)").
            for text in rest:
                if ZERO_FRACTION.search(text):
                    faults.append("zero written as a fraction: " + text)
                    break
            checked += 1
            if faults:
                wrong += 1
                print("WRONG " + "; ".join(faults) + " :: " + raw.strip())
    print("checked %d wrong %d" % (checked, wrong))


if __name__ == "__main__":
    main()
