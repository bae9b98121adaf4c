#!/usr/bin/env python3
"""Judges questions of the inequality topics as a student reads them: the printed inequality (its
AsciiMath) read by the equation checker's own reader into SymPy and solved by SymPy over the reals;
the key must be the solution set, written with the letter alone on the left and a number of the
question's kind on the right; in the graph mode every choice's number line, read back from its drawn
data (end points, open or closed, direction), must show the set its choice writes (a line that
contradicts its own inequality is a choice no student can weigh), the answer's line must show the
solution, and the student's blank line
must be empty and span the answer's range.  No wrong choice is the solution, no two choices are the
same as written or as graphs, no two problems of a set print the same.

The two- and multi-step topics are judged the same way; a multi-step inequality may hold for every
number (written ALL, its line covered end to end) or for none (NONE, its line blank).  Graphing an
inequality: every choice is a number line over -b-1 .. b+1; writing one for a graph: the problem is
the line and the key must write its set.  Linear inequalities in x and y: each choice plane is read
back from its drawing (the boundary's dashing and the shading polygons in graph units); the key must
be dashed exactly when strict, shade only where the inequality holds and cover every point of the
window where it holds clearly; no wrong plane may show the same.

Input lines (tab separated):
  ONE|TWO|MULTI|GRAPH|LINEAR <set> <format> <parens> <graphing> <printed> <work line> <correct>
      <written 0..4> <drawn 0..4> <text 0..4>
A line is "-" or "min,max,n" followed by n groups "lowClosed,low,high,highClosed"; a problem that
is a line is "LINE " and its data; a plane is "d|x,y;x,y...|..." (see planeData).  Prints one
"WRONG ..." line per wrong question and "checked N wrong M".
"""
import os
import re
import sys

import sympy
from sympy.solvers.inequalities import solve_poly_inequality

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_topics_equations import X, Reader, number_form_ok, print_faults, read  # noqa: E402

INFINITY = 9999999.0
RELATION = re.compile(r"\s*(lt=|<=|>=|le|ge|lt|<|>)\s*")
RELATIONS = {"lt": "<", "lt=": "<=", "<": "<", ">": ">", "<=": "<=", "le": "<=", ">=": ">=", "ge": ">="}


def split(text):
    parts = RELATION.split(text)
    if len(parts) != 3:
        raise ValueError("not one inequality: " + text)
    return parts[0], RELATIONS[parts[1]], parts[2]


def solution_set(left, rel, right):
    """SymPy's solution of left rel right over the reals, by its polynomial inequality solver."""
    parts = solve_poly_inequality(sympy.Poly(sympy.expand(left - right), X), rel)
    return sympy.Union(*parts)


def ray(rel, v):
    """The set of x rel v, written directly (the solver is kept for the problems)."""
    if rel in ("<", "<="):
        return sympy.Interval(-sympy.oo, v, right_open=rel == "<")
    return sympy.Interval(v, sympy.oo, left_open=rel == ">")


SPECIAL = {"NONE": sympy.S.EmptySet, "ALL": sympy.S.Reals}


def holds(value, rel):
    return {"<": value < 0, "<=": value <= 0, ">": value > 0, ">=": value >= 0}[rel]


def written_set(ascii_text):
    """(set, number as written) of a solved choice "x rel number", or of NONE and ALL."""
    if ascii_text in SPECIAL:
        return SPECIAL[ascii_text], ascii_text
    left, rel, right = split(ascii_text)
    if not re.fullmatch(r"[a-z]", left.strip()):
        raise ValueError("the letter is not alone on the left: " + ascii_text)
    value, _, letters = read(right)
    if letters:
        raise ValueError("a letter on the right: " + ascii_text)
    return ray(rel, sympy.Rational(value)), right.strip()


def drawn(line):
    if line == "-":
        return None
    f = line.split(",")
    lo, hi, n = int(f[0]), int(f[1]), int(f[2])
    intervals = []
    for i in range(n):
        lc, a, b, hc = f[3 + 4 * i: 7 + 4 * i]
        intervals.append((lc == "1", float(a), float(b), hc == "1"))
    return lo, hi, intervals


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a))


def drawn_matches(intervals, want):
    """The drawn line shows the SymPy set want: a half line, nothing, or the whole line."""
    if want == sympy.S.EmptySet:
        return not intervals
    if want == sympy.S.Reals:
        return len(intervals) == 1 and intervals[0][1] <= -INFINITY and intervals[0][2] >= INFINITY
    if len(intervals) != 1 or not isinstance(want, sympy.Interval):
        return False
    lc, a, b, hc = intervals[0]
    if want.start == -sympy.oo:
        return a <= -INFINITY and close(b, float(want.end)) and hc == (not want.right_open)
    if want.end == sympy.oo:
        return b >= INFINITY and close(a, float(want.start)) and lc == (not want.left_open)
    return False


def graph_reading(intervals):
    if not intervals:
        return ("blank",)
    lc, a, b, hc = intervals[0]
    return (round(a, 9), round(b, 9), lc, hc)


def judge_one(fmt, parens, graphing, printed, work, correct, asciis, lines, texts, seen):
    left_text, rel, right_text = split(printed)
    # Each side alone: "1lt" is a 1 before the relation, not a unit coefficient.
    faults = print_faults(left_text, parens) + print_faults(right_text, parens)
    left, _, l1 = read(left_text)
    right, _, l2 = read(right_text)
    if len(l1 | l2) != 1:
        faults.append("not one letter")
    poly = sympy.Poly(sympy.expand(left - right), X)
    if poly.degree() == 1:
        solution = solution_set(left, rel, right)
    elif poly.degree() <= 0:
        # The letter cancels: the numbers left hold for every number or for none.
        solution = sympy.S.Reals if holds(sympy.expand(left - right), rel) else sympy.S.EmptySet
    else:
        return faults + ["not a linear inequality"]
    key, written = written_set(asciis[correct])
    if key != solution:
        faults.append("key %s but the solution is %s" % (asciis[correct], solution))
    if written not in SPECIAL and not number_form_ok(written, fmt):
        faults.append("key %s not written for format %d" % (written, fmt))
    shown_written = []
    shown_graphs = []
    for i, a in enumerate(asciis):
        if not a:
            continue
        s, w = written_set(a)
        shown_written.append(s)
        if i != correct and s == solution:
            faults.append("wrong choice %s is the solution" % a)
        if fmt == 0 and w not in SPECIAL and not re.fullmatch(r"-?\d+", w):
            faults.append("wrong choice %s is not an integer" % a)
        if fmt == 2 and "/" in w:
            faults.append("wrong choice %s is not a decimal" % a)
        line = drawn(lines[i])
        if not graphing:
            if line is not None:
                faults.append("a number line in the solve-only mode")
            continue
        if line is None:
            faults.append("choice %s has no number line" % a)
            continue
        lo, hi, intervals = line
        if hi - lo < 10:
            faults.append("choice %s: its line spans %d units" % (a, hi - lo))
        if len(intervals) != (0 if s == sympy.S.EmptySet else 1):
            faults.append("choice %s: %d intervals drawn" % (a, len(intervals)))
            continue
        shown_graphs.append(graph_reading(intervals))
        ends = [e for iv in intervals for e in iv[1:3] if -INFINITY < e < INFINITY]
        if any(not lo < e < hi for e in ends):
            end = ends[0]
            faults.append("choice %s: the end %s lies off its line %d..%d" % (a, end, lo, hi))
        if i == correct:
            if not drawn_matches(intervals, solution):
                faults.append("the key's line %s does not show %s" % (lines[i], solution))
        else:
            if drawn_matches(intervals, solution):
                faults.append("wrong choice %s graphs the solution" % a)
            if not drawn_matches(intervals, s):
                faults.append("wrong choice %s: its line %s shows another set than it writes" % (a, lines[i]))
    for t in texts:
        if re.search(r"\{[^{}]*\.\s*\}", t):
            faults.append("a sentence inside braces: %s" % t)
    if len(set(shown_written)) != len(shown_written):
        faults.append("two choices are equal as written")
    if len(set(shown_graphs)) != len(shown_graphs):
        faults.append("two choices are equal as graphs")
    blank = drawn(work)
    if not graphing and blank is not None:
        faults.append("a work line in the solve-only mode")
    if blank is not None:
        lo, hi, intervals = blank
        if intervals:
            faults.append("the student's line is not blank")
        key_line = drawn(lines[correct])
        if key_line and (key_line[0], key_line[1]) != (lo, hi):
            faults.append("the student's line %d..%d is not the key's range" % (lo, hi))
    norm = re.sub(r"\s+", "", printed)
    if norm in seen:
        faults.append("printed twice in one set")
    seen[norm] = printed
    return faults


GRAPH_BOUNDS = {0: 6, 1: 2, 2: 3}


def judge_graph(fmt, graphing, printed, work, correct, asciis, lines, seen):
    """Graphing an inequality on a fixed line, or writing the inequality a line shows."""
    faults = []
    b = GRAPH_BOUNDS[fmt]
    if graphing:
        left_text, rel, right_text = split(printed)
        left, _, l1 = read(left_text)
        right, _, l2 = read(right_text)
        if len(l1 | l2) != 1:
            faults.append("not one letter")
        solution = solution_set(left, rel, right)
        pictures = []
        for i, data in enumerate(lines):
            line = drawn(data)
            if line is None:
                faults.append("choice %d has no number line" % i)
                continue
            lo, hi, intervals = line
            if (lo, hi) != (-b - 1, b + 1):
                faults.append("choice %d: line %d..%d" % (i, lo, hi))
            shows = drawn_matches(intervals, solution)
            if i == correct and not shows:
                faults.append("the key's line %s does not show %s" % (data, solution))
            if i != correct and shows:
                faults.append("wrong choice %d graphs the solution" % i)
            if len(intervals) == 1:
                pictures.append(graph_reading(intervals))
        if len(set(pictures)) != len(pictures):
            faults.append("two choices are equal as graphs")
        blank = drawn(work)
        if blank is not None and (blank[2] or (blank[0], blank[1]) != (-b - 1, b + 1)):
            faults.append("the student's line is not blank over the choices' range")
    else:
        if not printed.startswith("LINE "):
            return ["the problem is not a graph"]
        lo, hi, intervals = drawn(printed[5:])
        if len(intervals) != 1:
            return ["the problem's line draws %d intervals" % len(intervals)]
        lc, a, bb, hc = intervals[0]
        if a <= -INFINITY:
            solution = ray("<=" if hc else "<", sympy.nsimplify(bb))
        else:
            solution = ray(">=" if lc else ">", sympy.nsimplify(a))
        sets = []
        for i, text in enumerate(asciis):
            s, w = written_set(text)
            sets.append(s)
            if not number_form_ok(w, fmt):
                faults.append("choice %s not written for format %d" % (text, fmt))
            if i == correct and s != solution:
                faults.append("key %s but the graph shows %s" % (text, solution))
            if i != correct and s == solution:
                faults.append("wrong choice %s writes the graph" % text)
        if len(set(sets)) != len(sets):
            faults.append("two choices are equal as written")
        if work != "-":
            faults.append("a line to draw on when writing")
    norm = re.sub(r"\s+", "", printed)
    if norm in seen:
        faults.append("printed twice in one set")
    seen[norm] = printed
    return faults


class PlaneReader(Reader):
    """The printed reader with x and y kept apart."""

    def atom(self):
        token = self.peek()
        if token is not None and token.isalpha() and len(token) == 1:
            self.take()
            self.letters.add(token)
            return sympy.Symbol(token)
        return super().atom()


XY = (sympy.Symbol("x"), sympy.Symbol("y"))
WINDOW = 6


def plane(data):
    if data == "-":
        return None
    parts = data.split("|")
    polygons = []
    for p in parts[1:]:
        pts = [tuple(float(v) for v in q.split(",")) for q in p.split(";") if q]
        if pts:
            polygons.append(pts)
    return parts[0] == "1", polygons


def inside(pt, polygon):
    x, y = pt
    n = len(polygon)
    hit = False
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def shows(drawing, f, rel):
    """The plane draws f rel 0: dashed exactly when strict, shaded only where it holds, and every
    point of the window where it holds clearly shaded."""
    dashed, polygons = drawing
    if dashed != (rel in ("<", ">")):
        return False
    fx = sympy.lambdify(XY, f)
    gx, gy = [float(f.diff(v)) for v in XY]
    slack = 0.03 * (abs(gx) + abs(gy))
    sign = -1 if rel in ("<", "<=") else 1
    for poly in polygons:
        if any(sign * fx(px, py) < -slack for px, py in poly):
            return False
    for i in range(-WINDOW * 2, WINDOW * 2 + 1):
        for j in range(-WINDOW * 2, WINDOW * 2 + 1):
            pt = (i / 2 + 0.13, j / 2 + 0.07)
            if max(abs(pt[0]), abs(pt[1])) >= WINDOW - 0.05:
                continue
            if sign * fx(*pt) > 4 * slack + 0.05 and not any(inside(pt, p) for p in polygons):
                return False
    return True


def judge_linear(printed, work, correct, drawings, seen):
    faults = []
    left_text, rel, right_text = split(printed)
    left = PlaneReader(left_text).read()[0]
    right = PlaneReader(right_text).read()[0]
    f = sympy.expand(left - right)
    if sympy.Poly(f, *XY).total_degree() != 1:
        return ["not a linear inequality in x and y"]
    readings = []
    for i, data in enumerate(drawings):
        drawing = plane(data)
        if drawing is None:
            faults.append("choice %d draws no inequality" % i)
            continue
        readings.append(data)
        ok = shows(drawing, f, rel)
        if i == correct and not ok:
            faults.append("the key's plane does not show %s" % printed)
        if i != correct and ok:
            faults.append("wrong plane %d shows %s" % (i, printed))
    if len(set(readings)) != len(readings):
        faults.append("two planes are drawn the same")
    norm = re.sub(r"\s+", "", printed)
    if norm in seen:
        faults.append("printed twice in one set")
    seen[norm] = printed
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_topics_inequalities.py CASES")
        return 2
    checked = 0
    wrong = 0
    seen = {}
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t")
            topic, label, fmt, parens, graphing, printed, work, correct = fields[:8]
            asciis = fields[8:13]
            lines = fields[13:18]
            texts = fields[18:23]
            try:
                if topic == "GRAPH":
                    faults = judge_graph(int(fmt), graphing == "1", printed, work, int(correct), asciis, lines,
                                         seen.setdefault(label, {}))
                elif topic == "LINEAR":
                    faults = judge_linear(printed, work, int(correct), lines, seen.setdefault(label, {}))
                else:
                    faults = judge_one(int(fmt), parens == "1", graphing == "1", printed, work, int(correct),
                                       asciis, lines, texts, seen.setdefault(label, {}))
            except Exception as e:  # an unreadable question is a wrong one
                faults = ["unreadable: %s" % e]
            checked += 1
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, printed, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main())
