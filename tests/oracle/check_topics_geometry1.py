#!/usr/bin/env python3
"""Judges questions of the square-root and angle topics as a student reads them.

Roots: the printed root (its AsciiMath, "sqrt(9/4)", "-sqrt(13)") is read into SymPy; with exact
answers the key must be SymPy's root, written as a whole number, a decimal or a fraction in lowest
terms (a mixed number when improper); rounded keys must be the root rounded half away from zero to
the place the directions ask, and the instruction reads as a sentence ("... tenth: ", never ". :").  No wrong choice has the key's value, no two choices are equal, wrong
choices carry the key's sign and are whole where the key must be whole.

Angles: the rays are read back from the drawn figures (their end points in twips).  Measuring: the
key is the printed angle's measure, to the degree.  Drawing: the red ray of the key, and the figure of
the correct choice, show the printed measure.  Every wrong choice is more than 10 degrees off.
No two problems of a set print the same (for angles: the same drawn measure and mode).

Distances: the two points are read from the printed pairs, or, for a graph, from the drawn segment's
end points taken back to graph units (they must be lattice points of the window -5..5, never
neighbours).  Exact keys must equal SymPy's distance in simplest radical form (a square-free
radicand, no root of a fraction); rounded keys the distance rounded half away from zero to tenths.
No wrong choice is 0 or of the key's value, no two choices are equal, and no two questions of a set
show the same two points (in either order).

Pythagorean theorem: the lengths are read from the printed measurements or from the triangle's side
labels; the drawn triangle must have its right angle between sides 1 and 2, both acute angles of at
least 15 degrees and every side in proportion to its printed length (the missing one to its exact
value).  A missing side's key is the root rounded half away from zero to tenths, written without an
exponent and without a point when whole, and the red label shows it; a check's key is "Yes" exactly
when a^2 + b^2 = c^2 for the printed lengths.  Directions that ask for tenths allow a whole key
("if necessary").  Wrong choices are positive and distinct.

Triangles: the angles are measured on the drawn triangle.  No wrong classification may be true of
it (an equilateral triangle is isosceles and acute too).  A classification key must name what the
drawing shows (sides equal within half a degree of their opposite angles, a right angle within half
a degree); printed measures must be the drawn ones; a missing angle b is 180 less the printed ones;
for x, SymPy solves "sum of the printed angles = 180", which must have exactly the key as solution,
never 0; at every wrong x each labelled angle must stay above 0 and below 180 degrees, and a label of
more than one term is bracketed before its degree sign.  A wrong b is between 0 and 180 degrees.

Quadrilaterals: the four vertices are read from the drawn figure; the name key must be the one that
best describes it (square, rectangle, rhombus, parallelogram, trapezoid from its parallel sides, equal
sides and right angles, else quadrilateral); the angle questions are judged as the triangles' with
the angle sum 360.

Angle relationships: every drawn line is read back; each label belongs to the nearest vertex the
figure is built on, and the angle it names is the opening between the two drawn rays at that vertex
around it.  The relationship is told from the drawing alone: two openings at one vertex that share a
ray make 90 (complementary, with the right-angle mark), 180 (supplementary) or neither (adjacent),
openings whose rays point opposite ways are vertical, and openings at the two crossings of a
transversal are corresponding, alternate interior or alternate exterior by their sides of the
transversal and of their parallel.  A naming key must be that name (and among the directions); a
measure of b must be the drawn b and follow from the printed a (and the printed rest of the turn);
for x, SymPy solves the equation the relationship gives from the printed labels, which must have
exactly the key as solution, and each label must give its drawn angle at that x; a wrong x must give
each label an angle the diagram allows (above 0, below 90 for a part of a right angle, below 360 for
the rest of a turn, else below 180).

Input lines (tab separated):
  ROOT <set> <format> <accuracy> <printed> <correct> <ascii 0..4> <instruction>
  DIST <set> <give> <printed> <segment> <correct> <ascii 0..4>
  TRI <set> <complexity> <drawn a1,a2,a3> <corner 1> <corner 2> <corner 3> <correct> <text 0..4>
    (a corner is "-" for nothing, "R" for a right-angle bracket, else the label's AsciiMath)
  QUAD <set> <complexity> <x1,y1,...,x4,y4> <corner 1> ... <corner 4> <correct> <text 0..4>
  PYTH <set> <complexity> <printed> <labels l1|l2|l3 or -> <drawn d1,d2,d3 or -> <red label> <correct> <text 0..4>
       <directions>
  ANGLE <set> <complexity> <printed> <work ray> <key ray> <correct> <choice 0..4>
  AREL <set> <complexity> <vertices x,y;...> <lines x1,y1,x2,y2;...> <right-angle marks> <label a> <a x,y>
       <label b> <b x,y> <reflex label> <reflex x,y> <directions> <correct> <text 0..4>
    (a missing label is "-" with "-" for its place)
A ray is "x1,y1,x2,y2" or "-"; a choice is "m:<text>" (a measure) or "f:<ray>" (the second ray of a
figure).  Prints one "WRONG ..." line per wrong question and "checked N wrong M".
"""
import math
import re
import sys
from fractions import Fraction

import sympy

MIXED = re.compile(r"^(-?)(\d+) (\d+)/(\d+)$")


def read_number(text):
    """(SymPy value, kind) of a printed answer: 'whole', 'decimal', 'fraction', 'mixed'."""
    t = text.strip()
    m = MIXED.match(t)
    if m:
        sign = -1 if m.group(1) else 1
        whole, num, den = int(m.group(2)), int(m.group(3)), int(m.group(4))
        if num >= den or math.gcd(num, den) != 1:
            raise ValueError("a mixed number not in lowest terms: " + t)
        return sign * (sympy.Integer(whole) + sympy.Rational(num, den)), "mixed"
    m = re.fullmatch(r"(-?)(\d+)/(\d+)", t)
    if m:
        num, den = int(m.group(2)), int(m.group(3))
        if math.gcd(num, den) != 1 or den == 1:
            raise ValueError("a fraction not in lowest terms: " + t)
        if num > den:
            raise ValueError("an improper fraction where a mixed number belongs: " + t)
        return (-1 if m.group(1) else 1) * sympy.Rational(num, den), "fraction"
    if re.fullmatch(r"-?\d+", t):
        return sympy.Integer(int(t)), "whole"
    if re.fullmatch(r"-?\d*\.\d+", t):
        return sympy.Rational(Fraction(t)), "decimal"
    raise ValueError("not a number: " + t)


def read_root(text):
    m = re.fullmatch(r"\s*(-?)\s*sqrt\((.*)\)\s*", text)
    if not m:
        raise ValueError("not one square root: " + text)
    inner = m.group(2).strip()
    f = re.fullmatch(r"(\d+)/(\d+)", inner)
    if f:
        radicand = sympy.Rational(int(f.group(1)), int(f.group(2)))
    elif re.fullmatch(r"\d*\.?\d+", inner):
        radicand = sympy.Rational(Fraction(inner))
    else:
        raise ValueError("an unread radicand: " + inner)
    root = sympy.sqrt(radicand)
    return (-root if m.group(1) else root), radicand


def round_half_away(value, scale):
    v = sympy.Rational(value) * scale if value.is_Rational else value * scale
    sign = -1 if v < 0 else 1
    return sign * sympy.floor(abs(v) + sympy.Rational(1, 2)) / scale


def judge_root(fmt, accuracy, printed, correct, asciis, instruction, seen):
    faults = []
    if re.search(r"\.\s*:", instruction):
        faults.append("an instruction that ends with a stop and a colon: " + repr(instruction))
    root, radicand = read_root(printed)
    key, kind = read_number(asciis[correct])
    if accuracy == 0:
        if sympy.simplify(root - key) != 0:
            faults.append("key %s is not %s" % (asciis[correct], root))
        if fmt == 0 and kind != "whole":
            faults.append("a whole root written as " + kind)
        if fmt == 1 and kind == "decimal":
            faults.append("a fraction root written as a decimal")
    else:
        scale = 1 if accuracy == 1 else 10
        want = round_half_away(sympy.N(root, 30), scale)
        if abs(key - want) > sympy.Rational(1, 10**9):
            faults.append("key %s is not %s rounded" % (asciis[correct], want))
        if accuracy == 1 and kind != "whole":
            faults.append("a rounded whole number written as " + kind)
        if accuracy == 1 and abs(sympy.N(root) - key) >= 0.25:
            faults.append("a rounding close to a tie")
    values = []
    for i, a in enumerate(asciis):
        if not a:
            continue
        v, k = read_number(a)
        values.append(v)
        if i == correct:
            continue
        if key != 0 and (v < 0) != (key < 0):
            faults.append("wrong choice %s of the other sign" % a)
        if (accuracy == 1 or (accuracy == 0 and fmt == 0)) and k != "whole":
            faults.append("wrong choice %s not whole" % a)
    if len(set(values)) != len(values):
        faults.append("two choices of one value")
    if printed in seen:
        faults.append("printed twice in the set")
    seen[printed] = True
    return faults


def read_signed(text):
    """A printed coordinate: integer, decimal, fraction or mixed number, any sign."""
    t = text.strip()
    m = re.fullmatch(r"(-?)(\d+) (\d+)/(\d+)", t)
    if m:
        v = sympy.Integer(int(m.group(2))) + sympy.Rational(int(m.group(3)), int(m.group(4)))
        return -v if m.group(1) else v
    m = re.fullmatch(r"(-?)(\d+)/(\d+)", t)
    if m:
        v = sympy.Rational(int(m.group(2)), int(m.group(3)))
        return -v if m.group(1) else v
    return sympy.Rational(Fraction(t))


def read_pairs(text):
    pairs = re.findall(r"\(([^()]*)\)", text)
    if len(pairs) != 2:
        raise ValueError("not two ordered pairs: " + text)
    out = []
    for p in pairs:
        parts = p.split(",")
        if len(parts) != 2:
            raise ValueError("not an ordered pair: " + p)
        out.append((read_signed(parts[0]), read_signed(parts[1])))
    return out


def read_radical(text):
    """(value, faults) of an exact distance such as 2sqrt(13), (3sqrt(5))/4, sqrt(7)/2, 1 1/2 or 5."""
    faults = []
    t = text.strip()
    for inner in re.findall(r"sqrt\(([^()]*)\)", t):
        if not re.fullmatch(r"\d+", inner.strip()):
            faults.append("a root of a non-integer " + inner)
            continue
        n = int(inner)
        if n < 2 or any(n % (k * k) == 0 for k in range(2, int(math.isqrt(n)) + 1)):
            faults.append("the radicand %d is not square-free" % n)
    if "sqrt" not in t:
        value, _ = read_number(t)
        return value, faults
    expr = re.sub(r"(\d)\s*sqrt", r"\1*sqrt", t)
    return sympy.sympify(expr, rational=True), faults


def judge_distance(give, printed, segment, correct, asciis, seen):
    faults = []
    if segment != "-":
        x1, y1, x2, y2 = (float(v) for v in segment.split(","))
        pts = []
        for v in (x1, y1, x2, y2):
            if abs(v - round(v)) > 1e-6 or abs(v) > 5 + 1e-9:
                faults.append("a drawn end point off the lattice of the window: %g" % v)
            pts.append(sympy.Integer(round(v)))
        (a, b), (c, d) = (pts[0], pts[1]), (pts[2], pts[3])
        if (c - a) ** 2 + (d - b) ** 2 <= 1:
            faults.append("the drawn points are neighbours or one point")
        # A segment is the same from either end.
        what = "graph %s" % sorted([(a, b), (c, d)])
    else:
        (a, b), (c, d) = read_pairs(printed)
        # The same two points the other way round are the same question.
        what = "pairs %s" % sorted(re.findall(r"\([^()]*\)", printed))
    distance = sympy.sqrt((c - a) ** 2 + (d - b) ** 2)
    if give == 0:
        key, more = read_radical(asciis[correct])
        faults += more
        if sympy.simplify(key - distance) != 0:
            faults.append("key %s is not %s" % (asciis[correct], distance))
    else:
        key, _ = read_number(asciis[correct])
        want = round_half_away(sympy.N(distance, 30), 10)
        if abs(key - want) > sympy.Rational(1, 10**9):
            faults.append("key %s is not %s rounded" % (asciis[correct], want))
    values = []
    for i, t in enumerate(asciis):
        if not t:
            continue
        v = read_radical(t)[0] if give == 0 else read_number(t)[0]
        v = sympy.N(v, 20)
        if i != correct and abs(v) < 1e-12:
            faults.append("a wrong choice of 0")
        values.append(v)
    for i in range(len(values)):
        for j in range(i):
            if abs(values[i] - values[j]) < 1e-9:
                faults.append("two choices of one value")
    if what in seen:
        faults.append("printed twice in the set")
    seen[what] = True
    return faults


LENGTH = re.compile(r"\d+(\.\d)?")


def read_length(t):
    t = t.strip()
    if not LENGTH.fullmatch(t):
        raise ValueError("a length not as a student writes it: " + repr(t))
    if t.endswith(".0"):
        raise ValueError("a whole length with a point: " + t)
    return sympy.Rational(Fraction(t))


def judge_pythagorean(complexity, printed, labels, drawn, red, correct, texts, directions, seen):
    faults = []
    # A whole length is written whole, so directions that ask for tenths must allow it.
    if complexity != 3 and "nearest tenth" in directions and "if necessary" not in directions \
            and "." not in texts[correct]:
        faults.append("directions %r with a whole key %s" % (directions, texts[correct]))
    if labels == "-":
        m = re.fullmatch(r"a = (\S+),  b = (\S+),  c = (\S+)", printed.strip())
        if not m:
            return ["unread measurements: " + printed]
        given = [m.group(1), m.group(2), m.group(3)]
    else:
        given = labels.split("|")
    values = [None if g in ("?", "") else read_length(g) for g in given]
    missing = [i for i, v in enumerate(values) if v is None]
    key = texts[correct]
    if complexity == 3:
        if missing:
            return ["a check with a missing side"]
        a, b, c = values
        want = "Yes" if a * a + b * b == c * c else "No"
        if key != want:
            faults.append("key %s for %s, %s, %s" % (key, a, b, c))
        if sorted(t for t in texts if t) != ["No", "Yes"]:
            faults.append("the choices are not Yes and No")
    else:
        if len(missing) != 1:
            return ["not one missing side"]
        i = missing[0]
        if i == 2:
            exact = sympy.sqrt(values[0] ** 2 + values[1] ** 2)
        else:
            exact = sympy.sqrt(values[2] ** 2 - values[1 - i] ** 2)
        want = round_half_away(sympy.N(exact, 30), 10)
        if read_length(key) != want:
            faults.append("key %s is not %s" % (key, want))
        if labels != "-" and red != key:
            faults.append("the red label %s is not the key" % red)
        values[i] = exact
        seen_values = set()
        for j, t in enumerate(texts):
            if not t:
                continue
            v = read_length(t)
            if v <= 0:
                faults.append("a length of 0")
            if v in seen_values:
                faults.append("two choices of one value")
            seen_values.add(v)
    if drawn != "-":
        d = [float(x) for x in drawn.split(",")]
        if abs(d[0] ** 2 + d[1] ** 2 - d[2] ** 2) > 1e-6 * d[2] ** 2:
            faults.append("the drawn triangle has no right angle between sides 1 and 2")
        for leg in (d[0], d[1]):
            if math.degrees(math.asin(leg / d[2])) < 15 - 1e-9:
                faults.append("an acute angle below 15 degrees")
        if complexity != 3:
            unit = d[2] / float(values[2])
            for j in range(2):
                if abs(d[j] / unit - float(values[j])) > 1e-6 * float(values[j]):
                    faults.append("side %d not drawn to scale" % (j + 1))
        what = "drawn " + labels
    else:
        what = printed
    if what in seen:
        faults.append("printed twice in the set")
    seen[what] = True
    return faults


def quadrilateral_angles(points):
    out = []
    for i in range(4):
        p, v, n = points[i - 1], points[i], points[(i + 1) % 4]
        a = math.atan2(p[1] - v[1], p[0] - v[0])
        b = math.atan2(n[1] - v[1], n[0] - v[0])
        d = abs(math.degrees(a - b)) % 360
        out.append(360 - d if d > 180 else d)
    return out


def quadrilateral_name(points):
    def vec(i):
        a, b = points[i], points[(i + 1) % 4]
        return b[0] - a[0], b[1] - a[1]

    def parallel(i, j):
        u, w = vec(i), vec(j)
        return abs(u[0] * w[1] - u[1] * w[0]) < 1e-6 * math.hypot(*u) * math.hypot(*w)

    sides = [math.hypot(*vec(i)) for i in range(4)]
    angles = quadrilateral_angles(points)
    pairs = int(parallel(0, 2)) + int(parallel(1, 3))
    equal = max(sides) - min(sides) < 1e-6 * max(sides)
    right = all(abs(a - 90) < 1e-6 for a in angles)
    if pairs == 2:
        if right:
            return "Square" if equal else "Rectangle"
        return "Rhombus" if equal else "Parallelogram"
    return "Trapezoid" if pairs == 1 else "Quadrilateral"


def judge_quadrilateral(complexity, drawn, corners, correct, texts, seen):
    v = [float(x) for x in drawn.split(",")]
    points = [(v[2 * i], v[2 * i + 1]) for i in range(4)]
    angles = quadrilateral_angles(points)
    if complexity == 0:
        faults = []
        want = quadrilateral_name(points)
        if texts[correct] != want:
            faults.append("key %s for a drawn %s" % (texts[correct], want))
        if any(c not in ("-", "R") for c in corners):
            faults.append("numbers on a figure to name")
        shown = [t for t in texts if t]
        if len(set(shown)) != len(shown):
            faults.append("two equal choices")
        return faults
    return judge_triangle(complexity + 2, ",".join(repr(a) for a in angles), corners, correct, texts, seen, 360)


def judge_triangle(complexity, drawn, corners, correct, texts, seen, angle_sum=180):
    faults = []
    d = [float(v) for v in drawn.split(",")]
    key = texts[correct]
    shown = [t for t in texts if t]
    if len(set(shown)) != len(shown):
        faults.append("two equal choices")
    if complexity <= 2:
        equal = sum(1 for i in range(3) for j in range(i + 1, 3) if abs(d[i] - d[j]) < 0.5)
        sides = "equilateral" if equal == 3 else "isosceles" if equal == 1 else "scalene"
        big = max(d)
        angles = "right" if abs(big - 90) < 0.5 else "obtuse" if big > 90 else "acute"
        want = [sides, angles, "equilateral" if equal == 3 else angles + " " + sides][complexity]
        if key != want:
            faults.append("key %s for a drawn %s" % (key, want))
        # An equilateral triangle is isosceles too; a name of two words claims both.
        true_words = {sides, angles} | ({"isosceles"} if sides == "equilateral" else set())
        for i, t in enumerate(texts):
            if i != correct and t and all(w in true_words for w in t.split()):
                faults.append("a wrong choice that is true: " + t)
        for i, c in enumerate(corners):
            if c == "R" and abs(d[i] - 90) > 1e-6:
                faults.append("a bracket on a corner of %.1f" % d[i])
            elif c not in ("-", "R"):
                m = re.fullmatch(r"(\d+)\u00b0", c)
                if not m or abs(int(m.group(1)) - d[i]) > 0.5:
                    faults.append("corner %d printed %s, drawn %.2f" % (i + 1, c, d[i]))
    else:
        x = sympy.Symbol("x")
        total = 0
        unknown = None
        for i, c in enumerate(corners):
            if c == "-":
                return ["corner %d has no label" % (i + 1)]
            if c == "R":
                total += 90
                continue
            text = c.replace("\u00b0", "").strip()
            if text == "b":
                unknown = i
                continue
            e = sympy.sympify(re.sub(r"(\d)\s*x", r"\1*x", text), locals={"x": x}, rational=True)
            if e.free_symbols:
                unknown = i
            elif abs(float(e) - d[i]) > 0.5:
                faults.append("corner %d printed %s, drawn %.2f" % (i + 1, c, d[i]))
            total += e
        if unknown is None:
            return faults + ["no unknown corner"]
        if complexity == 3:
            want = angle_sum - total
            m = re.fullmatch(r"(\d+)\u00b0", key)
            if not m or int(m.group(1)) != want:
                faults.append("key %s, the angle sum gives %s" % (key, want))
            if abs(want - d[unknown]) > 2.01:
                faults.append("b is drawn %.2f for %s" % (d[unknown], want))
            for t in shown:
                if not re.fullmatch(r"\d+\u00b0", t) or int(t[:-1]) <= 0:
                    faults.append("a choice that is not an angle: " + t)
                elif int(t[:-1]) >= 180:
                    faults.append("a choice no angle of the figure can be: " + t)
        else:
            solutions = sympy.solve(sympy.Eq(total, angle_sum), x)
            labelled = []
            for c in corners:
                if c not in ("-", "R"):
                    if unbracketed(c):
                        faults.append("a label without brackets: " + c)
                    labelled.append((read_angle_expression(c, x), 180))
            if key == "0":
                faults.append("the answer x = 0")
            for i, t in enumerate(texts):
                if i != correct and t and re.fullmatch(r"-?\d+", t):
                    bad = impossible_angles(labelled, x, int(t), 180)
                    if bad:
                        faults.append("x = %s gives %s" % (t, ", ".join(bad)))
            if len(solutions) != 1 or str(solutions[0]) != key:
                faults.append("key %s, SymPy solves to %s" % (key, solutions))
            else:
                at = float(sympy.sympify(re.sub(r"(\d)\s*x", r"\1*x",
                                                corners[unknown].replace("\u00b0", "")),
                                         locals={"x": x}).subs(x, solutions[0]))
                if abs(at - d[unknown]) > 2.01:
                    faults.append("the unknown corner is drawn %.2f for %g" % (d[unknown], at))
    what = "|".join(corners) + " " + drawn if complexity > 2 else None
    if what is not None:
        if what in seen:
            faults.append("printed twice in the set")
        seen[what] = True
    return faults


def ray(text):
    if text == "-":
        return None
    x1, y1, x2, y2 = (float(v) for v in text.split(","))
    return x1, y1, x2, y2


def degrees(r):
    d = math.degrees(math.atan2(r[3] - r[1], r[2] - r[0]))
    return d + 360.0 if d <= 0 else d


def choice_angle(text):
    if text.startswith("m:"):
        m = re.fullmatch(r"(\d+)\u00b0", text[2:].strip())
        if not m:
            raise ValueError("a measure not in degrees: " + text)
        return float(m.group(1))
    if text.startswith("f:"):
        return degrees(ray(text[2:]))
    raise ValueError("an unknown choice: " + text)


def judge_angle(complexity, printed, work, key_ray, correct, choices, seen):
    faults = []
    shown = [c for c in choices if c]
    key = choice_angle(choices[correct])
    if complexity == 1:
        w = ray(work)
        if w is None:
            return ["no angle printed to measure"]
        measured = degrees(w)
        if abs(measured - key) > 0.5:
            faults.append("the printed angle measures %.2f, the key says %g" % (measured, key))
        what = "measure %d" % round(measured)
    else:
        m = re.search(r"(\d+)\u00b0", printed)
        if not m:
            return ["no measure printed: " + printed]
        asked = float(m.group(1))
        if abs(key - asked) > 0.5:
            faults.append("the key figure shows %.2f for %g" % (key, asked))
        k = ray(key_ray)
        if k is not None and abs(degrees(k) - asked) > 0.5:
            faults.append("the red ray shows %.2f for %g" % (degrees(k), asked))
        what = "draw %g" % asked
    angles = [choice_angle(c) for c in shown]
    for i, a in enumerate(angles):
        if i != correct and abs(a - key) <= 10:
            faults.append("wrong choice %g within 10 degrees" % a)
    if len({round(a) for a in angles}) != len(angles):
        faults.append("two choices of one angle")
    if what in seen:
        faults.append("printed twice in the set")
    seen[what] = True
    return faults


RELATIONSHIP_NAMES = ["complementary", "supplementary", "vertical", "adjacent", "alternate interior",
                      "corresponding", "alternate exterior"]


def point_segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def rays_at(v, segments):
    """The directions (degrees in [0, 360)) of the drawn rays leaving v."""
    angles = []
    for a, b in segments:
        if point_segment_distance(v, a, b) > 0.5:
            continue
        for p in (a, b):
            if math.hypot(p[0] - v[0], p[1] - v[1]) > 1.0:
                angles.append(math.degrees(math.atan2(p[1] - v[1], p[0] - v[0])) % 360.0)
    angles.sort()
    out = []
    for a in angles:
        if not out or a - out[-1] > 1e-3:
            out.append(a)
    if len(out) > 1 and out[0] + 360.0 - out[-1] < 1e-3:
        out.pop()
    return out


def opening(v, rays, point):
    """(from, to) of the opening between neighbouring rays at v that holds the point, to > from."""
    d = math.degrees(math.atan2(point[1] - v[1], point[0] - v[0])) % 360.0
    n = len(rays)
    for i in range(n):
        lo = rays[i]
        hi = rays[(i + 1) % n] + (360.0 if i + 1 == n else 0.0)
        dd = d if d >= lo else d + 360.0
        if lo <= dd < hi:
            return lo, hi
    raise ValueError("no opening holds the label")


def same_direction(a, b):
    return abs(((a - b) + 180.0) % 360.0 - 180.0) < 0.01


def cross(u, w):
    return u[0] * w[1] - u[1] * w[0]


def impossible_angles(expressions, x, value, below):
    """The labels that give no angle a figure could have at x = value: 0 degrees or less, or past the
    bound (an expression, then its bound)."""
    out = []
    for e, bound in expressions:
        v = e.subs(x, value)
        if v <= 0 or v >= bound:
            out.append("%s = %s" % (e, v))
    return out


def unbracketed(label):
    """A label of more than one term printed without brackets before its degree sign."""
    t = label.replace("\u00b0", "").replace("\u2212", "-").strip()
    return bool(re.search(r"\S\s*[-+]\s*\S", t)) and not (t.startswith("(") and t.endswith(")"))


def read_angle_expression(text, x):
    t = text.replace("\u00b0", "").replace("\u2212", "-").strip()
    t = re.sub(r"(\d)\s*x", r"\1*x", t)
    return sympy.sympify(t, locals={"x": x}, rational=True)


def classify(va, vb, a_open, b_open, a_point, b_point, segments):
    if va == vb:
        (a1, a2), (b1, b2) = a_open, b_open
        wa, wb = a2 - a1, b2 - b1
        if same_direction(a2, b1) or same_direction(b2, a1):
            if abs(wa + wb - 90) < 0.01:
                return "complementary"
            if abs(wa + wb - 180) < 0.01:
                return "supplementary"
            return "adjacent"
        if same_direction(a1 + 180, b1) and same_direction(a2 + 180, b2):
            return "vertical"
        return None
    t = (vb[0] - va[0], vb[1] - va[1])
    if not any(point_segment_distance(va, p, q) < 0.5 and point_segment_distance(vb, p, q) < 0.5
               for p, q in segments):
        return None

    def parallel_at(v):
        for p, q in segments:
            if point_segment_distance(v, p, q) < 0.5:
                u = (q[0] - p[0], q[1] - p[1])
                if abs(cross(u, t)) > 1e-6 * math.hypot(*u) * math.hypot(*t):
                    return u
        return None

    ua, ub = parallel_at(va), parallel_at(vb)
    if ua is None or ub is None or abs(cross(ua, ub)) > 1e-6 * math.hypot(*ua) * math.hypot(*ub):
        return None
    side_a = cross(t, (a_point[0] - va[0], a_point[1] - va[1])) > 0
    side_b = cross(t, (b_point[0] - va[0], b_point[1] - va[1])) > 0
    inner_a = (cross(ua, (a_point[0] - va[0], a_point[1] - va[1])) > 0) == (cross(ua, t) > 0)
    back = (-t[0], -t[1])
    inner_b = (cross(ub, (b_point[0] - vb[0], b_point[1] - vb[1])) > 0) == (cross(ub, back) > 0)
    if side_a == side_b and inner_a != inner_b:
        return "corresponding"
    if side_a != side_b and inner_a and inner_b:
        return "alternate interior"
    if side_a != side_b and not inner_a and not inner_b:
        return "alternate exterior"
    return None


def judge_relationship(complexity, vertices, lines, marks, labels, directions, correct, texts, seen):
    faults = []
    points = [tuple(float(c) for c in v.split(",")) for v in vertices.split(";")]
    segments = []
    for part in lines.split(";"):
        x1, y1, x2, y2 = (float(c) for c in part.split(","))
        segments.append(((x1, y1), (x2, y2)))
    drawn = {}
    for name, (shown, middle) in labels.items():
        if shown == "-":
            continue
        c = tuple(float(v) for v in middle.split(","))
        v = min(points, key=lambda p: math.hypot(p[0] - c[0], p[1] - c[1]))
        lo, hi = opening(v, rays_at(v, segments), c)
        drawn[name] = (shown, c, v, (lo, hi), hi - lo)
    if "A" not in drawn or "B" not in drawn:
        return ["a or b has no label"]
    sa, ca, va, oa, wa = drawn["A"]
    sb, cb, vb, ob, wb = drawn["B"]
    relation = classify(va, vb, oa, ob, ca, cb, segments)
    if relation is None:
        return ["the drawing shows no relationship between a and b"]
    if relation == "complementary" and marks != "1":
        faults.append("complementary angles without a right-angle mark")
    key = texts[correct]
    shown = [t for t in texts if t]
    if len(set(shown)) != len(shown):
        faults.append("two equal choices")
    if complexity == 0:
        if (sa, sb) != ("a", "b"):
            faults.append("labels %s and %s" % (sa, sb))
        if key != relation:
            faults.append("key %s for drawn %s angles" % (key, relation))
        if key not in directions:
            faults.append("the key is not among the directions")
        for t in shown:
            if t not in RELATIONSHIP_NAMES:
                faults.append("a choice that names nothing: " + t)
        if relation in ("complementary", "supplementary") and "adjacent" in shown:
            faults.append("adjacent offered for %s angles" % relation)
    elif complexity == 1:
        m = re.fullmatch(r"(\d+)\u00b0", sa)
        if not m or sb != "b":
            return faults + ["labels %s and %s" % (sa, sb)]
        a = int(m.group(1))
        if abs(a - wa) > 0.5:
            faults.append("a printed %d, drawn %.2f" % (a, wa))
        if relation == "complementary":
            want = 90 - a
        elif relation == "supplementary":
            want = 180 - a
        elif relation == "adjacent":
            if "R" not in drawn:
                return faults + ["adjacent angles without the rest of the turn"]
            sr, _, _, _, wr = drawn["R"]
            mr = re.fullmatch(r"(\d+)\u00b0", sr)
            if not mr or abs(int(mr.group(1)) - wr) > 0.5:
                faults.append("the rest printed %s, drawn %.2f" % (sr, wr))
            want = 360 - a - (int(mr.group(1)) if mr else 0)
        else:
            want = a
        mk = re.fullmatch(r"(\d+)\u00b0", key)
        if not mk or int(mk.group(1)) != want:
            faults.append("key %s, the relationship gives %d" % (key, want))
        if abs(want - wb) > 0.5:
            faults.append("b is drawn %.2f for %d" % (wb, want))
        for t in shown:
            mt = re.fullmatch(r"(\d+)\u00b0", t)
            if not mt or int(mt.group(1)) <= 0:
                faults.append("a choice that is not an angle: " + t)
    else:
        x = sympy.Symbol("x")
        ea, eb = read_angle_expression(sa, x), read_angle_expression(sb, x)
        if relation == "complementary":
            equation = sympy.Eq(ea + eb, 90)
        elif relation == "supplementary":
            equation = sympy.Eq(ea + eb, 180)
        elif relation == "adjacent":
            if "R" not in drawn:
                return faults + ["adjacent angles without the rest of the turn"]
            er = read_angle_expression(drawn["R"][0], x)
            equation = sympy.Eq(ea + eb + er, 360)
        else:
            equation = sympy.Eq(ea, eb)
        solutions = sympy.solve(equation, x)
        part = 90 if relation == "complementary" else 180
        labelled = [(ea, part), (eb, part)]
        if relation == "adjacent":
            labelled.append((er, 360))
        for name in drawn:
            if unbracketed(drawn[name][0]):
                faults.append("a label without brackets: " + drawn[name][0])
        for i, t in enumerate(texts):
            if i != correct and t and re.fullmatch(r"-?\d+", t):
                bad = impossible_angles(labelled, x, int(t), part)
                if bad:
                    faults.append("x = %s gives %s" % (t, ", ".join(bad)))
        if len(solutions) != 1 or str(solutions[0]) != key:
            return faults + ["key %s, SymPy solves %s to %s" % (key, equation, solutions)]
        value = solutions[0]
        for name in drawn:
            shown_text, _, _, _, width = drawn[name]
            got = float(read_angle_expression(shown_text, x).subs(x, value))
            if abs(got - width) > 0.5:
                faults.append("%s is %g at x = %s, drawn %.2f" % (shown_text, got, key, width))
        for t in shown:
            if not re.fullmatch(r"-?\d+", t):
                faults.append("a choice that is not a whole number: " + t)
    what = lines + "|" + "|".join(labels[n][0] for n in sorted(labels))
    if what in seen:
        faults.append("printed twice in the set")
    seen[what] = True
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_topics_geometry1.py CASES")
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
            topic, label = fields[0], fields[1]
            try:
                if topic == "ROOT":
                    fmt, accuracy, printed, correct = fields[2:6]
                    faults = judge_root(int(fmt), int(accuracy), printed, int(correct), fields[6:11],
                                        fields[11], seen.setdefault(label, {}))
                elif topic == "DIST":
                    give, printed, segment, correct = fields[2:6]
                    faults = judge_distance(int(give), printed, segment, int(correct), fields[6:11],
                                            seen.setdefault(label, {}))
                elif topic == "TRI":
                    complexity, drawn = fields[2:4]
                    printed = "|".join(fields[4:7])
                    faults = judge_triangle(int(complexity), drawn, fields[4:7], int(fields[7]), fields[8:13],
                                            seen.setdefault(label, {}))
                elif topic == "QUAD":
                    complexity, drawn = fields[2:4]
                    printed = "|".join(fields[4:8])
                    faults = judge_quadrilateral(int(complexity), drawn, fields[4:8], int(fields[8]), fields[9:14],
                                                 seen.setdefault(label, {}))
                elif topic == "PYTH":
                    complexity, printed, labels, drawn, red, correct = fields[2:8]
                    faults = judge_pythagorean(int(complexity), printed, labels, drawn, red, int(correct),
                                               fields[8:13], fields[13], seen.setdefault(label, {}))
                elif topic == "ANGLE":
                    complexity, printed, work, key_ray, correct = fields[2:7]
                    faults = judge_angle(int(complexity), printed, work, key_ray, int(correct), fields[7:12],
                                         seen.setdefault(label, {}))
                elif topic == "AREL":
                    complexity, vertices, lines, marks = fields[2:6]
                    printed = "AREL %s" % fields[6:12:2]
                    labels = {"A": (fields[6], fields[7]), "B": (fields[8], fields[9]),
                              "R": (fields[10], fields[11])}
                    faults = judge_relationship(int(complexity), vertices, lines, marks, labels, fields[12],
                                                int(fields[13]), fields[14:19], seen.setdefault(label, {}))
                else:
                    faults = ["an unknown topic " + topic]
            except Exception as e:  # an unreadable question is a wrong one
                faults = ["unreadable: %s" % e]
                printed = fields[2:6]
            checked += 1
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, printed, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main())
