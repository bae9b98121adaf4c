#!/usr/bin/env python3
"""Judges questions of the inequality topics as a student reads them: the printed inequality (its
AsciiMath) read by the equation checker's own reader into SymPy and solved by SymPy over the reals;
the key must be the solution set, written with the letter alone on the left and a number of the
question's kind on the right; in the graph mode every choice's number line, read back from its drawn
data (end points, open or closed, direction), must show the set its choice writes (the wrong ones
may show another relation), the answer's line must show the solution, and the student's blank line
must be empty and span the answer's range.  No wrong choice is the solution, no two choices are the
same as written or as graphs, no two problems of a set print the same.

Input lines (tab separated):
  ONE <set> <format> <parens> <graphing> <printed> <work line> <correct> <ascii 0..4> <line 0..4> <text 0..4>
A line is "-" or "min,max,n" followed by n groups "lowClosed,low,high,highClosed".  Prints one
"WRONG ..." line per wrong question and "checked N wrong M".
"""
import os
import re
import sys

import sympy
from sympy.solvers.inequalities import solve_poly_inequality

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_topics_equations import X, number_form_ok, print_faults, read  # noqa: E402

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


def written_set(ascii_text):
    """(set, number as written) of a solved choice "x rel number"."""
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
    """One ray of the drawn line that shows the SymPy set want (a half line)."""
    if len(intervals) != 1 or not isinstance(want, sympy.Interval):
        return False
    lc, a, b, hc = intervals[0]
    if want.start == -sympy.oo:
        return a <= -INFINITY and close(b, float(want.end)) and hc == (not want.right_open)
    if want.end == sympy.oo:
        return b >= INFINITY and close(a, float(want.start)) and lc == (not want.left_open)
    return False


def graph_reading(intervals):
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
    if poly.degree() != 1:
        return faults + ["not a linear inequality"]
    solution = solution_set(left, rel, right)
    key, written = written_set(asciis[correct])
    if key != solution:
        faults.append("key %s but the solution is %s" % (asciis[correct], solution))
    if not number_form_ok(written, fmt):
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
        if fmt == 0 and not re.fullmatch(r"-?\d+", w):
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
        if len(intervals) != 1:
            faults.append("choice %s: %d intervals drawn" % (a, len(intervals)))
            continue
        shown_graphs.append(graph_reading(intervals))
        end = intervals[0][2] if intervals[0][1] <= -INFINITY else intervals[0][1]
        if not lo < end < hi:
            faults.append("choice %s: the end %s lies off its line %d..%d" % (a, end, lo, hi))
        if i == correct:
            if not drawn_matches(intervals, solution):
                faults.append("the key's line %s does not show %s" % (lines[i], solution))
        elif drawn_matches(intervals, solution):
            faults.append("wrong choice %s graphs the solution" % a)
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
