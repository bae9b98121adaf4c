#!/usr/bin/env python3
"""Judges statistics questions from what they print and draw.

Each line of the cases file is one question; fields are separated by '|':
  cs|measures|v1;v2;...|key|choice 1|choice 2|...
  chart|given|measures|drawing|key|choice 1|choice 2|...
  vis|kind|v1;v2;...|correct index|drawing 1|...|drawing 5
measures are the indices asked (0 mode ... 7 mean absolute deviation), the values are the numbers
the printed data list shows, the key and the choices are the answer texts as printed.  The answer is
rebuilt here from the printed values with exact fractions (quartiles by halves, the middle value of
an odd count in neither half; mean and MAD rounded half up to hundredths); every choice must be
distinct and written like the key.

A drawing is the base64 of a JSON list of what a figure draws, in twips with y up: texts ("T", at
their anchor with their alignment), dots ("D"), polygons ("P"), segments ("L") and polylines ("C").
For "chart" lines the data are read back from the drawing of the given chart (2 dot plot, 3
stem-and-leaf plot, 4 bar graph, 5 line graph, 6 frequency table) the way a student reads it: the
positions of dots, bar tops and line points against the printed numbers of the axis, the stems and
leaves through the plot's key, the rows of the table.  For "vis" lines (0 dot plot, 1 stem-and-leaf
plot, 2 box-and-whisker plot to draw) every choice's chart is read back: the key must show the
printed data (stems and leaves rounded to the leaf unit by hand, halves away from zero; the box plot's five numbers and outliers by
the 1.5 IQR rule), no wrong choice may show what the key or another wrong choice shows, every choice
is drawn on the key's scale (the numbers of its number line, or its stems), and every box plot's
median must show (one on an edge of the box reaches out of it or is drawn heavier).
Prints WRONG lines and a summary "checked N wrong M".
"""
import base64
import json
import re
import statistics
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction

checked = 0
wrong = 0

LABELS = ["Mode = ", "Median = ", "Mean = ", "Range = ", "Q1 = ", "Q3 = ", "IQR = ", "MAD = "]


def report(ok, line, why):
    global checked, wrong
    checked += 1
    if not ok:
        wrong += 1
        print("WRONG " + why + ": " + line[:400])


def text(f):
    d = Decimal(f.numerator) / Decimal(f.denominator)
    s = format(d.normalize(), "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    sign = "-" if s.startswith("-") else ""
    s = s.lstrip("-")
    whole, _, frac = s.partition(".")
    whole = "{:,}".format(int(whole))
    return sign + whole + ("." + frac if frac else "")


def hundredths(f):
    d = (Decimal(f.numerator) / Decimal(f.denominator)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    return Fraction(d)


def median(s):
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def halves(s):
    h = len(s) // 2
    return median(s[:h]), median(s[len(s) - h:])


def joined(parts):
    if len(parts) == 1:
        return parts[0]
    return ", ".join(parts[:-1]) + " and " + parts[-1]


def answer(measures, values):
    s = sorted(values)
    n = len(s)
    mean = sum(s) / n
    q1, q3 = halves(s)
    modes = sorted(statistics.multimode(s))
    texts = {
        0: joined([text(m) for m in modes]),
        1: text(median(s)),
        2: text(hundredths(mean)),
        3: text(s[-1] - s[0]),
        4: text(q1),
        5: text(q3),
        6: text(q3 - q1),
        7: text(hundredths(sum(abs(v - mean) for v in s) / n)),
    }
    labelled = len(measures) >= 2
    lines = [(LABELS[m] if labelled else "") + texts[m] for m in measures]
    return joined(lines), len(modes)


def shape(answer_text, measures):
    # The labels in order, the numbers taken out: every choice is an answer of the key's kind.
    # Thousands are grouped by commas; a comma after a number is the list's.
    return re.sub(r"-?[0-9]{1,3}(?:,[0-9]{3})+(?:\.[0-9]+)?|-?[0-9]+(?:\.[0-9]+)?", "#", answer_text)


def check(line, fields):
    measures = [int(m) for m in fields[1].split()]
    values = [Fraction(v.replace(",", "")) for v in fields[2].split(";")]
    key = fields[3]
    choices = fields[4:]
    want, mode_count = answer(measures, values)
    report(key == want, line, "key %r, the printed data give %r" % (key, want))
    if 0 in measures:
        report(mode_count <= 3, line, "asks for %d modes" % mode_count)
    report(len(set(choices)) == len(choices), line, "two choices print alike")
    report(key in choices, line, "the key is not among the choices")
    pattern = shape(key, measures) if len(measures) >= 2 else None
    for c in choices:
        if pattern is not None:
            report(shape(c, measures) == pattern or 0 in measures, line, "choice %r is not written like the key" % c)


NUMBER = re.compile(r"^-?[0-9][0-9,]*(\.[0-9]+)?$")


def decoded(field):
    return json.loads(base64.b64decode(field).decode("utf-8"))


def exact(v, places=4):
    return Fraction(Decimal(repr(v)).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP))


def numeric_texts(items):
    return [t for t in items if t["k"] == "T" and NUMBER.match(t["t"])]


def value_of(t):
    return Fraction(t["t"].replace(",", ""))


def linear_map(pairs):
    """The map from a coordinate to the value the printed numbers give it, and the value of one
    twip; None when they do not lie on one straight scale.  Number-line ticks sit on whole twips,
    so a number may stand up to a twip from where the scale puts it."""
    pairs = sorted(set(pairs))
    if len(pairs) < 2 or pairs[0][0] == pairs[-1][0]:
        return None
    (p0, v0), (p1, v1) = pairs[0], pairs[-1]
    slope = (float(v1) - float(v0)) / (p1 - p0)
    f = lambda p: float(v0) + (p - p0) * slope
    if any(abs(f(p) - float(v)) > 1.01 * abs(slope) for p, v in pairs):
        return None
    return f, abs(slope)


def axis_of(items, coordinate, other):
    """The value axis: the largest group of printed numbers that share the other coordinate."""
    groups = {}
    for t in numeric_texts(items):
        groups.setdefault(round(t[other]), []).append((t[coordinate], value_of(t)))
    best = max(groups.values(), key=lambda g: len(set(p for p, _ in g)), default=[])
    return linear_map(best)


def rows_by_y(texts, slack=40):
    """Texts in rows: a text within slack twips of a row's first text joins that row."""
    rows = []
    for t in sorted(texts, key=lambda t: -t["y"]):
        if rows and abs(rows[-1][0]["y"] - t["y"]) <= slack:
            rows[-1].append(t)
        else:
            rows.append([t])
    return rows


def rectangle(p):
    """The x sides and y sides of an axis-aligned rectangle (one y side for a flat one), or None."""
    pts = p.get("p", []) if p["k"] == "P" else []
    if len(pts) != 4:
        return None
    xs = sorted(set(round(x, 3) for x, _ in pts))
    ys = sorted(set(round(y, 3) for _, y in pts))
    return (xs, ys) if len(xs) <= 2 and len(ys) <= 2 else None


def read_dot_plot(items):
    """Whole values: each dot's position read on the number line, to within two twips."""
    axis = axis_of(items, "x", "y")
    if axis is None:
        return None
    f, twip = axis
    values = [f(d["x"]) for d in items if d["k"] == "D"]
    if not values or any(abs(v - round(v)) > min(2 * twip, 0.25) for v in values):
        return None
    return [Fraction(round(v)) for v in values]


def read_stem_and_leaf(items):
    """Values from stems and leaves through the key: either the stems count tens of leaf units
    ("3|4 = 34" for a unit of 1, "3|4 = 3.4" for a tenth) or the stems print their own value
    ("0.3|4 = 0.34")."""
    texts = [t for t in items if t["k"] == "T"]
    key = [t["t"] for t in texts if t["t"].startswith("Key: ")]
    leaf_header = [t for t in texts if t["t"] == "Leaf"]
    if len(key) != 1 or len(leaf_header) != 1:
        return None
    m = re.match(r"^Key: (-?[0-9.]+)\|([0-9]) = (-?[0-9.,]+)$", key[0])
    if not m:
        return None
    stem, leaf, value = Fraction(m.group(1)), int(m.group(2)), Fraction(m.group(3).replace(",", ""))
    negative = m.group(1).startswith("-")

    def power_of_ten(u):
        return u > 0 and any(u == Fraction(10) ** k for k in range(-8, 7))

    counted = abs(stem) * 10 + leaf
    unit_tens = abs(value) / counted if counted else None
    unit_own = (abs(value) - abs(stem)) / leaf if leaf else None
    if unit_tens is not None and power_of_ten(unit_tens) and unit_tens >= Fraction(1, 10):
        unit, own = unit_tens, False
    elif unit_own is not None and power_of_ten(unit_own):
        unit, own = unit_own, True
    else:
        return None
    if negative != (value < 0):
        return None
    leaf_x = leaf_header[0]["x"]
    cells = [t for t in texts if t is not leaf_header[0] and t["t"] != "Stem" and not t["t"].startswith("Key: ")]
    rows = []
    for group in rows_by_y(cells):
        row = {}
        for t in group:
            row.setdefault("leaf" if abs(t["x"] - leaf_x) < 1 else "stem", []).append(t["t"])
        rows.append(row)
    values = []
    for row in rows:
        stems = row.get("stem", [])
        if len(stems) != 1 or not re.match(r"^-?[0-9.]+$", stems[0]):
            continue
        s_text = stems[0]
        s = abs(Fraction(s_text))
        for leaves in row.get("leaf", []):
            if not leaves.strip():
                continue
            if not re.match(r"^[0-9]( [0-9])*$", leaves):
                return None
            for d in leaves.split(" "):
                magnitude = s + int(d) * unit if own else (s * 10 + int(d)) * unit
                values.append(-magnitude if s_text.startswith("-") else magnitude)
    return values, unit


def read_bar_graph(items):
    axis = axis_of(items, "y", "x")
    if axis is None:
        return None
    f = axis[0]
    values = []
    for p in items:
        sides = rectangle(p)
        if sides is None or len(sides[0]) != 2:
            continue
        ends = [f(y) for y in sides[1]]
        if len(ends) == 1:
            values.append(Fraction(0))
            continue
        zero = [abs(e) < 1e-6 * max(1, abs(ends[0] - ends[1])) for e in ends]
        if zero.count(True) != 1:
            return None
        values.append(exact(ends[1] if zero[0] else ends[0]))
    return values


def read_line_graph(items):
    axis = axis_of(items, "y", "x")
    if axis is None:
        return None
    f = axis[0]
    return [exact(f(d["y"])) for d in items if d["k"] == "D"]


def read_frequency_table(items):
    values = []
    for row in rows_by_y(numeric_texts(items)):
        if len(row) != 2:
            return None
        value, count = sorted(row, key=lambda t: t["x"])
        values += [value_of(value)] * int(value_of(count))
    return values


def read_box_plot(items):
    """The five numbers and the outliers as positions read on the number line, with the value of
    one twip there, and whether the median shows: a median on an edge of the box is seen only
    where it reaches out of the box or is drawn heavier than the box."""
    axis = axis_of(items, "x", "y")
    boxes = [p for p in items if rectangle(p) is not None and len(rectangle(p)[1]) == 2]
    if axis is None or len(boxes) != 1:
        return None
    f, twip = axis
    box = boxes[0]["p"]
    bottom, top = min(y for _, y in box), max(y for _, y in box)
    left, right = min(x for x, _ in box), max(x for x, _ in box)
    mid = (bottom + top) / 2
    sides = sorted(f(x) for x, _ in box)
    q1, q3 = sides[0], sides[-1]
    # A vertical segment across the whole box, from edge to edge or past them.
    medians = [s for s in items if s["k"] == "L" and abs(s["p"][0][0] - s["p"][1][0]) < 1e-6
               and left - 1 <= s["p"][0][0] <= right + 1
               and min(s["p"][0][1], s["p"][1][1]) <= bottom + 1e-6
               and max(s["p"][0][1], s["p"][1][1]) >= top - 1e-6]
    whiskers = [s["p"] for s in items if s["k"] == "L" and abs(s["p"][0][1] - mid) < 1e-6
                and abs(s["p"][1][1] - mid) < 1e-6]
    if len(medians) != 1 or len(whiskers) != 2:
        return None
    median = medians[0]
    mx = median["p"][0][0]
    reach = max(bottom - min(median["p"][0][1], median["p"][1][1]),
                max(median["p"][0][1], median["p"][1][1]) - top)
    heavier = median.get("w", 0) >= 2 * max(1, boxes[0].get("w", 0))
    on_edge = abs(mx - left) < 1 or abs(mx - right) < 1
    shows = not on_edge or reach >= 20 or heavier
    ends = sorted(f(x) for w in whiskers for x, _ in w)
    low, high = ends[0], ends[-1]
    dots = sorted(f(d["x"]) for d in items if d["k"] == "D" and abs(d["y"] - mid) < 1e-6)
    outliers = [v for v in dots if v < low - 1e-6 or v > high + 1e-6]
    return [low, q1, f(mx), q3, high, tuple(outliers)], twip, shows


def same_summary(a, b, slack):
    """Two box plots alike to within slack: the five numbers and the outliers."""
    close = lambda x, y: abs(float(x) - float(y)) <= slack
    return (all(close(x, y) for x, y in zip(a[:5], b[:5])) and len(a[5]) == len(b[5])
            and all(close(x, y) for x, y in zip(a[5], b[5])))


def five_numbers(values):
    s = sorted(values)
    q1, q3 = halves(s)
    iqr = q3 - q1
    outliers = sorted(set(v for v in s if v < q1 - Fraction(3, 2) * iqr or v > q3 + Fraction(3, 2) * iqr))
    rest = [v for v in s if v not in outliers]
    return [rest[0], q1, median(s), q3, rest[-1], tuple(outliers)]


CHART_READERS = {2: read_dot_plot, 4: read_bar_graph, 5: read_line_graph, 6: read_frequency_table}


def check_chart(line, fields):
    given = int(fields[1])
    try:
        items = decoded(fields[3])
    except (ValueError, TypeError):
        report(False, line, "no drawing of the chart")
        return
    if given == 3:
        read = read_stem_and_leaf(items)
        values = read[0] if read else None
    else:
        values = CHART_READERS[given](items)
    if not values:
        report(False, line, "the chart cannot be read back")
        return
    printed = ";".join(text(v) for v in values)
    check(line, ["cs", fields[2], printed] + fields[4:])


def half_away(v, unit):
    """v rounded to a multiple of unit, halves away from zero, exactly."""
    q = abs(v) / unit
    n = (q + Fraction(1, 2)).numerator // (q + Fraction(1, 2)).denominator
    return (n if v >= 0 else -n) * unit


def same_multiset(a, b, slack=Fraction(0)):
    return len(a) == len(b) and all(abs(x - y) <= slack for x, y in zip(sorted(a), sorted(b)))


def scale_of(kind, items):
    """What a chart is drawn against: the numbers along its number line with their spacing, or the
    stems a stem-and-leaf plot lists."""
    texts = [t for t in items if t["k"] == "T"]
    if kind == 1:
        leaf = [t for t in texts if t["t"] == "Leaf"]
        if len(leaf) != 1:
            return None
        stems = [t for t in texts if t["x"] < leaf[0]["x"] - 1 and re.match(r"^-?[0-9.]+$", t["t"])]
        return tuple(t["t"] for t in sorted(stems, key=lambda t: -t["y"]))
    groups = {}
    for t in numeric_texts(items):
        groups.setdefault(round(t["y"]), []).append(t)
    line = sorted(max(groups.values(), key=len, default=[]), key=lambda t: t["x"])
    return tuple((t["t"], round(t["x"] - line[0]["x"])) for t in line)


def check_vis(line, fields):
    kind = int(fields[1])
    printed = [Fraction(v.replace(",", "")) for v in fields[2].split(";")]
    correct = int(fields[3])
    drawings = fields[4:]
    shown = []
    for d in drawings:
        try:
            items = decoded(d)
        except (ValueError, TypeError):
            shown.append(None)
            continue
        if kind == 0:
            shown.append(read_dot_plot(items))
        elif kind == 1:
            shown.append(read_stem_and_leaf(items))
        else:
            shown.append(read_box_plot(items))
    report(all(s is not None for s in shown), line, "a chart cannot be read back")
    if kind == 2:
        for i, s in enumerate(shown):
            if s is not None:
                report(s[2], line, "choice %d draws its median on an edge of the box where it does not show" % i)
    key = shown[correct]
    if key is None:
        return
    if kind == 0:
        report(same_multiset(key, printed), line, "the key's dots show %s" % ";".join(text(v) for v in sorted(key)))
        same = lambda s: same_multiset(s, key)
    elif kind == 1:
        values, unit = key
        # Each printed value to the leaf unit by hand: its decimal, halves away from zero.
        want = [half_away(v, unit) for v in printed]
        report(same_multiset(values, want), line,
               "the key's stems and leaves show %s, the data give %s"
               % (";".join(text(v) for v in sorted(values)), ";".join(text(v) for v in sorted(want))))
        same = lambda s: s[1] == unit and same_multiset(s[0], values)
    else:
        summary, twip, _ = key
        want = five_numbers(printed)
        report(same_summary(summary, want, 2 * twip), line,
               "the key's box plot shows %r, the data give %r" % (summary, [str(v) for v in want[:5]]))
        same = lambda s: same_summary(s[0], summary, 2 * twip)
    for i, s in enumerate(shown):
        if i != correct and s is not None:
            report(not same(s), line, "wrong choice %d shows what the key shows" % i)
    # Five choices a student tells apart by what they show, all drawn against the key's scale.
    if kind == 0:
        alike = same_multiset
    elif kind == 1:
        alike = lambda a, b: a[1] == b[1] and same_multiset(a[0], b[0])
    else:
        alike = lambda a, b: same_summary(a[0], b[0], 2 * max(a[1], b[1]))
    wrong_ones = [i for i, s in enumerate(shown) if i != correct and s is not None]
    for a in wrong_ones:
        for b in wrong_ones:
            if a < b:
                report(not alike(shown[a], shown[b]), line, "wrong choices %d and %d show the same" % (a, b))
    scales = []
    for d in drawings:
        try:
            scales.append(scale_of(kind, decoded(d)))
        except (ValueError, TypeError):
            scales.append(None)
    for i, s in enumerate(scales):
        if i != correct:
            report(s == scales[correct], line, "choice %d is drawn on another scale than the key" % i)


def main():
    for raw in open(sys.argv[1], encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line:
            continue
        fields = line.split("|")
        if fields[0] == "cs":
            check(line, fields)
        elif fields[0] == "chart":
            check_chart(line, fields)
        elif fields[0] == "vis":
            check_vis(line, fields)
        else:
            report(False, line, "unknown case")
    print("checked %d wrong %d" % (checked, wrong))


main()
