#!/usr/bin/env python3
"""Judges scatter-plot and statistical-model questions from what they print.

Each line of the cases file is one question; fields are separated by '|'.

  sp|config|figure|key|shown|choice 1|...
    figure: the problem's first figure as "x@y@text" entries joined by ';' (labels at their
    anchors, dots as text "."): a table of X and Y, or a plot with its axis numbers.
    key: the answer text, lines joined by '/'.  The choices follow when they are text.
  sm|kinds|problem|figure|work|answers|key|choice 1|...
    kinds: five 0/1 flags (slope, y-intercept, interpolate, extrapolate, x for y); problem: the
    problem's text; figure, work, answers: labels as above of the problem's figure, the questions
    beneath it and the red answers.

The points are read back (a table row by row; a plot's dots mapped through its axis numbers), the
correlation, the fits and the line of best fit are made with numpy, the model's predictions from
the printed model and the rounding each question asks for.
Prints WRONG lines and a summary "checked N wrong M".
"""
import math
import re
import sys
from decimal import Decimal
from fractions import Fraction

import numpy as np
import sympy

checked = 0
wrong = 0

NUMBER = re.compile(r"^-?\$?[0-9][0-9,]*(\.[0-9]+)?$")


def report(ok, line, why):
    global checked, wrong
    checked += 1
    if not ok:
        wrong += 1
        print("WRONG " + why + ": " + line[:600])


def value(t):
    return float(t.replace(",", "").replace("$", ""))


def labels(field):
    out = []
    if not field:
        return out
    for entry in field.split(";"):
        parts = entry.split("@", 2)
        if len(parts) == 3:
            out.append((float(parts[0]), float(parts[1]), parts[2]))
    return out


def rows_of_numbers(entries, tolerance=40):
    """Numeric labels grouped into rows by their anchors' height, top row first, each left to right."""
    rows = []
    for x, y, t in sorted((e for e in entries if NUMBER.match(e[2].strip())), key=lambda e: -e[1]):
        if rows and abs(rows[-1][0] - y) <= tolerance:
            rows[-1][1].append((x, value(t.strip())))
        else:
            rows.append([y, [(x, value(t.strip()))]])
    return [[v for _, v in sorted(r[1])] for r in rows]


def table_points(entries):
    xs, ys = [], []
    for row in rows_of_numbers(entries):
        if len(row) % 2:
            return None
        xs += row[0::2]
        ys += row[1::2]
    return np.array(xs), np.array(ys)


def plot_points(entries):
    """The dots mapped back through the axis numbers: those sharing a height number the x axis,
    those sharing a left edge the y axis."""
    dots = [(x, y) for x, y, t in entries if t == "."]
    nums = [(x, y, value(t.strip())) for x, y, t in entries if NUMBER.match(t.strip())]
    def axis(key, pos):
        groups = {}
        for n in nums:
            groups.setdefault(round(n[key]), []).append(n)
        best = max(groups.values(), key=len)
        if len(best) < 2:
            return 1.0, 0.0, len(best)
        p = np.array([n[pos] for n in best])
        v = np.array([n[2] for n in best])
        a, b = np.polyfit(p, v, 1)
        return a, b, len(best)
    ax, bx, nx = axis(1, 0)
    ay, by, ny = axis(0, 1)
    if ny < 2:
        return None
    if nx < 2:
        # An x axis with a single number: the positions themselves serve, as the correlation and
        # every fit's r-squared judged here stay the same under a change of scale in x.
        ax, bx = 1.0, 0.0
    xs = np.array([ax * x + bx for x, _ in dots])
    ys = np.array([ay * y + by for _, y in dots])
    return xs, ys


def r_squared(y, fitted):
    sst = np.sum((y - y.mean()) ** 2)
    return 1 - np.sum((y - fitted) ** 2) / sst if sst > 0 else 1.0


def fits(xs, ys):
    lin = r_squared(ys, np.polyval(np.polyfit(xs, ys, 1), xs))
    quad = r_squared(ys, np.polyval(np.polyfit(xs, ys, 2), xs))
    expo = 0.0
    if np.all(ys > 0):
        ly = np.log(ys)
        expo = r_squared(ly, np.polyval(np.polyfit(xs, ly, 1), xs))
    return lin, quad, expo


def within_rounding(printed, exact):
    """printed is exact rounded at its own last digit."""
    t = printed.replace(",", "")
    decimals = len(t.split(".")[1]) if "." in t else 0
    unit = 10.0 ** (-decimals)
    if "." not in t:
        stripped = t.lstrip("-").rstrip("0")
        unit = 10.0 ** (len(t.lstrip("-")) - len(stripped)) if stripped else 1.0
    return abs(float(t) - exact) <= unit / 2 * (1 + 1e-9) + 1e-12 * abs(exact)


def exact(v):
    """A printed number read back as the decimal it was printed as."""
    return Fraction(Decimal(repr(float(v))))


def half_away(v, unit):
    """v rounded to a multiple of unit, halves away from zero, exactly."""
    q = abs(v) / unit + Fraction(1, 2)
    n = q.numerator // q.denominator
    return (n if v >= 0 else -n) * unit


def printed_unit(t):
    """The place of a printed number's last digit, as a fraction (trailing zeros of a whole number
    not counted)."""
    t = t.replace(",", "")
    if "." in t:
        return Fraction(1, 10 ** len(t.split(".")[1]))
    stripped = t.lstrip("-").rstrip("0")
    return Fraction(10) ** (len(t.lstrip("-")) - len(stripped)) if stripped else Fraction(1)


def exact_least_squares(xs, ys):
    """Slope and intercept of the least-squares line through the printed points, exactly."""
    X = [exact(x) for x in xs]
    Y = [exact(y) for y in ys]
    n = len(X)
    sx, sy = sum(X), sum(Y)
    sxx = sum(x * x for x in X)
    sxy = sum(x * y for x, y in zip(X, Y))
    d = n * sxx - sx * sx
    if d == 0:
        return None
    m = (n * sxy - sx * sy) / d
    return m, (sy - m * sx) / n


def significant(t):
    d = t.replace(",", "").replace("-", "").replace(".", "").lstrip("0")
    return len(d.rstrip("0")) if "." not in t else len(d)


COEFFICIENT = r"[0-9][0-9,]*(?:\.[0-9]+)?"


def read_line(text):
    """The slope and intercept of "y = ..." as (digits as printed, value) each.  Coefficients are
    plain decimals: a power of ten ("e-05", "10^") makes the line unreadable."""
    t = text.replace("\u2212", "-").strip()
    if not t.startswith("y = ") or "10^" in t or re.search(r"[0-9]e[-+]?[0-9]", t):
        return None
    rhs = t[4:]
    try:
        x = sympy.Symbol("x")
        # The letter stands right after its coefficient when the line is set as text.
        e = sympy.sympify(re.sub(r"([0-9.])\s*x", r"\1*x", rhs.replace(",", "")))
        slope = float(e.coeff(x))
        intercept = float(e.subs(x, 0))
    except Exception:
        return None
    tokens = re.findall(COEFFICIENT, rhs.replace(" ", ""))
    def token_for(v):
        for digits in tokens:
            if abs(float(digits.replace(",", "")) - abs(v)) <= 1e-9 * max(1e-300, abs(v)):
                return digits
        return None
    ts, ti = token_for(slope), token_for(intercept)
    if (ts is None and slope != 0) or (ti is None and intercept != 0):
        return None
    return (ts or "0", slope), (ti or "0", intercept)


def coefficient_ok(token, exact_value, noise=0.0, ratio=None):
    """A coefficient printed to at most five significant digits; 0 only for what is rounding noise
    of the fit (noise: far below the data's size).  With the exact least-squares ratio of the printed
    points, the printed digits are that ratio rounded at their last digit, halves away from zero."""
    digits, value = token
    if value == 0:
        return abs(exact_value) <= noise if ratio is None else ratio == 0 or abs(exact_value) <= noise
    if ratio is not None:
        printed = Fraction(digits.replace(",", "")) * (-1 if value < 0 else 1)
        return half_away(ratio, printed_unit(digits)) == printed and significant(digits) <= 5
    return (value < 0) == (exact_value < 0) and within_rounding(digits, abs(exact_value)) \
        and significant(digits) <= 5


def check_scatter(line, f):
    config, figure, key, shown = f[1], labels(f[2]), f[3], int(f[4])
    choices = f[5:]
    points = plot_points(figure) if config in ("correlation", "relationship") else table_points(figure)
    if points is None or len(points[0]) < 6:
        report(False, line, "no points could be read")
        return
    xs, ys = points
    report(len(xs) in (6, 10, 14), line, "%d points" % len(xs))
    parts = key.split("/") if key else []
    r = np.corrcoef(xs, ys)[0, 1]
    lin, quad, expo = fits(xs, ys)
    for p in parts:
        if p == "Positive correlation":
            report(r >= 0.5, line, "positive with r = %.3f" % r)
        elif p == "Negative correlation":
            report(r <= -0.5, line, "negative with r = %.3f" % r)
        elif p == "No correlation":
            report(abs(r) <= 0.4 and len(parts) == 1, line, "none with r = %.3f" % r)
        elif p == "Linear":
            report(lin >= 0.7 and max(quad, expo) - lin <= 0.05, line,
                   "linear with r2 %.3f %.3f %.3f" % (lin, quad, expo))
        elif p == "Nonlinear":
            report(max(quad, expo) - lin >= 0.1, line, "nonlinear with r2 %.3f %.3f %.3f" % (lin, quad, expo))
        elif p.startswith("y ="):
            read = read_line(p)
            if read is None:
                report(False, line, "unreadable line %r" % p)
                continue
            m, b = np.polyfit(xs, ys, 1)
            noise = 1e-9 * max(abs(ys))
            # The points of a printed table are decimals, and the line is judged on them exactly.
            ratios = exact_least_squares(xs, ys) if config not in ("correlation", "relationship") else None
            report(coefficient_ok(read[0], m, noise / max(abs(xs)), ratios[0] if ratios else None), line,
                   "slope %r, least squares %.10g" % (read[0], m))
            report(coefficient_ok(read[1], b, noise, ratios[1] if ratios else None), line,
                   "intercept %r, least squares %.10g" % (read[1], b))
        else:
            report(False, line, "unknown answer line %r" % p)
    if "fit" in config or config == "all":
        report(any(p.startswith("y =") for p in parts) or parts == ["No correlation"], line, "no line in the key")
    if choices:
        report(len(choices) == shown, line, "choices shown")
        report(len(set(choices)) == len(choices), line, "two choices print alike")
        report(key in choices, line, "the key is not among the choices")
    if config == "correlation" and choices:
        report(set(choices) <= {"Positive correlation", "Negative correlation", "No correlation"} and shown == 3,
               line, "the correlation choices")
    if config == "relationship" and choices:
        report(set(choices) == {"Linear", "Nonlinear"}, line, "the relationship choices")


STEPS = [("tenth of a hundred million", 0.1), ("hundredth", 0.01), ("tenth", 0.1), ("hundred", 100)]


def step_of(question):
    m = re.search(r"nearest ([a-z -]+?)\.", " ".join(question.split()))
    if not m:
        return None
    for words, step in STEPS:
        if m.group(1).startswith(words):
            return step
    return 1.0


def given_number(question):
    """The number the question gives: the first one, a sample "of 1,000" aside."""
    body = question.split("Round")[0]
    body = re.sub(r"^[a-e]\) ", "", body)
    for m in re.finditer(r"[0-9][0-9,]*(\.[0-9]+)?", body):
        if m.group(0) == "1,000" and "sample" in body:
            continue
        return value(m.group(0))
    return None


def answer_number(text):
    m = re.search(r"-?[0-9][0-9,]*(\.[0-9]+)?", text)
    return value(m.group(0)) if m else None


MODEL = re.compile(r"y = (?P<rhs>.+?) where")


def check_models(line, f):
    kinds = [c == "1" for c in f[1]]
    shown_data, shown_plot = f[2][0] == "1", f[2][1] == "1"
    unwrap = lambda entries: [(x, y, t.replace("/", " ")) for x, y, t in entries]
    problem, figure, work, answers, key = f[3].replace("/", " "), unwrap(labels(f[4])), unwrap(labels(f[5])), \
        unwrap(labels(f[6])), f[7]
    choices = f[8:]
    everything = " ".join([problem] + [t for _, _, t in figure] + [t for _, _, t in work])
    m = MODEL.search(everything)
    read = read_line("y = " + m.group("rhs")) if m else None
    if read is None:
        report(False, line, "no model found")
        return
    slope, intercept = read[0][1], read[1][1]
    questions = [t for _, _, t in sorted(work, key=lambda e: -e[1]) if "?" in t]
    reds = [t for _, _, t in sorted(answers, key=lambda e: -e[1])]
    asked = [k for k in range(5) if kinds[k]]
    report(len(questions) == len(asked) and len(reds) == len(asked), line,
           "%d questions and %d answers for %d kinds" % (len(questions), len(reds), len(asked)))
    if len(questions) != len(asked) or len(reds) != len(asked):
        return
    for k, q, red in zip(asked, questions, reds):
        if len(asked) > 1:
            report(q.startswith("abcde"[asked.index(k)] + ") "), line, "letter of %r" % q)
        if k < 2:
            continue
        step = step_of(q)
        given = given_number(q)
        got = answer_number(red)
        if step is None or given is None or got is None:
            report(False, line, "unreadable question or answer %r / %r" % (q, red))
            continue
        # The printed model's value at the printed number, exactly, rounded as the question asks.
        s_ = Fraction(read[0][0].replace(",", "")) * (-1 if slope < 0 else 1)
        i_ = Fraction(read[1][0].replace(",", "")) * (-1 if intercept < 0 else 1)
        g = exact(given)
        want = s_ * g + i_ if k < 4 else (g - i_) / s_
        expected = half_away(want, exact(step))
        report(exact(got) == expected, line, "%r gives %r, the model %s" % (q, red, float(want)))
    # The printed model is the line of least squares through the printed table, rounded at the
    # model's own digits: the table is two rows of six numbers under the problem when it stands
    # alone, two columns of six in the left panel beside the plot.
    if shown_data:
        points = None
        if shown_plot:
            points = table_points(figure)
        else:
            rows = [r for r in rows_of_numbers(work) if len(r) == 6]
            if len(rows) == 2:
                points = np.array(rows[0]), np.array(rows[1])
        if points is None or len(points[0]) != 6:
            report(False, line, "the table's six points could not be read")
        else:
            ms, bs = np.polyfit(points[0], points[1], 1)
            ratios = exact_least_squares(points[0], points[1])
            report(coefficient_ok(read[0], ms, 0.0, ratios[0] if ratios else None), line,
                   "slope %r, least squares %.8g" % (read[0], ms))
            report(coefficient_ok(read[1], bs, 0.0, ratios[1] if ratios else None), line,
                   "intercept %r, least squares %.8g" % (read[1], bs))
    # The key's lines hold the red answers in order.
    flat = " ".join(key.replace("/", " ").split())
    for red in reds:
        report(" ".join(red.replace("/", " ").split()) in flat, line, "answer %r not in the key" % red)
    report(len(set(choices)) == len(choices), line, "two choices print alike")
    report(key in choices or any(c.startswith("#") for c in choices), line, "the key is not among the choices")


def main():
    for raw in open(sys.argv[1], encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line:
            continue
        fields = line.split("|")
        if fields[0] == "sp":
            check_scatter(line, fields)
        elif fields[0] == "sm":
            check_models(line, fields)
        else:
            report(False, line, "unknown case")
    print("checked %d wrong %d" % (checked, wrong))


main()
