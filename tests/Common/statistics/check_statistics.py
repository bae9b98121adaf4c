#!/usr/bin/env python3
"""Judges the statistics model against Python's statistics module, NumPy and SciPy.

Each line of the cases file is one case; fields are separated by '|':
  stats|v1 v2 ...|mean var sd median q1 q3 iqr mad range|modes ...|outliers ...
  fit|kind|x1 x2 ...|y1 y2 ...|fitted c0 c1 [c2]|r2        (kind linear, quadratic, exponential, logarithmic)
  sample|kind|parameters ...|v1 v2 ...                       (kind uniform, normal, right, left)
  model|kind|x ...|y ...|digits|x1 v1 x2 v2 ...               (a fit with coefficients to digits)
Prints WRONG lines and a summary "checked N wrong M".
"""
import math
import statistics
import sys

import numpy as np
from scipy import stats as sps

checked = 0
wrong = 0


def report(ok, line, why):
    global checked, wrong
    checked += 1
    if not ok:
        wrong += 1
        print("WRONG " + why + ": " + line[:300])


def close(a, b, rel=1e-9, abs_=1e-9):
    return math.isclose(a, b, rel_tol=rel, abs_tol=abs_)


def halves(values):
    s = sorted(values)
    h = len(s) // 2
    return statistics.median(s[:h]), statistics.median(s[len(s) - h:])


def check_stats(line, fields):
    values = [float(v) for v in fields[1].split()]
    got = [float(v) for v in fields[2].split()]
    modes = [float(v) for v in fields[3].split()]
    outs = [float(v) for v in fields[4].split()]
    q1, q3 = halves(values)
    m = statistics.fmean(values)
    want = [m, statistics.pvariance(values), statistics.pstdev(values), statistics.median(values), q1, q3,
            q3 - q1, float(np.mean(np.abs(np.array(values) - m))), max(values) - min(values)]
    names = "mean var sd median q1 q3 iqr mad range".split()
    for name, g, w in zip(names, got, want):
        report(close(g, w), line, name + " %r != %r" % (g, w))
    report(sorted(statistics.multimode(values)) == modes, line, "modes")
    lo, hi = q1 - 1.5 * (q3 - q1), q3 + 1.5 * (q3 - q1)
    report([v for v in values if v < lo or v > hi] == outs, line, "outliers")


def r_squared(y, fitted):
    y = np.array(y)
    sst = float(np.sum((y - y.mean()) ** 2))
    sse = float(np.sum((y - np.array(fitted)) ** 2))
    return 1.0 - sse / sst


def check_fit(line, fields):
    kind = fields[1]
    x = np.array([float(v) for v in fields[2].split()])
    y = np.array([float(v) for v in fields[3].split()])
    parts = fields[4].split()
    fitted = parts[0] == "1"
    coefficients = [float(v) for v in parts[1:]]
    r2 = float(fields[5])
    if kind in ("linear", "quadratic"):
        degree = 1 if kind == "linear" else 2
        want = list(np.polyfit(x, y, degree))[::-1]  # ascending powers
        want_r2 = r_squared(y, np.polyval(want[::-1], x))
        if kind == "linear":
            want_r2_scipy = sps.linregress(x, y).rvalue ** 2
            report(close(want_r2, want_r2_scipy, 1e-9, 1e-9), line, "numpy and scipy disagree")
    elif kind == "exponential":
        if np.any(y <= 0):
            report(not fitted, line, "fitted through a value that is not positive")
            return
        slope, intercept = np.polyfit(x, np.log(y), 1)
        want = [math.exp(intercept), math.exp(slope)]
        want_r2 = sps.linregress(x, np.log(y)).rvalue ** 2
    else:
        slope, intercept = np.polyfit(np.log(x), y, 1)
        want = [intercept, slope]
        want_r2 = sps.linregress(np.log(x), y).rvalue ** 2
    report(fitted, line, "refused a fit that exists")
    if not fitted:
        return
    scale = max(1.0, float(np.max(np.abs(y))))
    for i, (g, w) in enumerate(zip(coefficients, want)):
        report(close(g, w, 1e-6, 1e-7 * scale), line, "coefficient %d %r != %r" % (i, g, w))
    report(close(r2, want_r2, 1e-6, 1e-8), line, "r2 %r != %r" % (r2, want_r2))


def check_sample(line, fields):
    kind = fields[1]
    p = [float(v) for v in fields[2].split()]
    values = np.array([float(v) for v in fields[3].split()])
    if kind == "uniform":
        lo, hi = p
        grid = np.arange(lo, hi + 1)
        counts = np.array([np.sum(values == g) for g in grid])
        report(int(counts.sum()) == len(values), line, "values off the grid")
        report(sps.chisquare(counts).pvalue > 1e-4, line, "not uniform by chi-square")
        return
    if kind == "normal":
        dist = sps.norm(loc=p[0], scale=p[1])
    elif kind == "right":
        dist = sps.gumbel_r(loc=p[0], scale=p[1])
    else:
        dist = sps.gumbel_l(loc=p[0], scale=p[1])
    n = len(values)
    # The draw is on a grid of whole numbers inside +-3 sd (skewed) or +-10 sd (normal): compare the
    # moments with the truncated distribution's within sampling error.
    width = 10.0 if kind == "normal" else 3.0
    lo, hi = dist.mean() - width * dist.std(), dist.mean() + width * dist.std()
    t = sps.truncnorm((lo - p[0]) / p[1], (hi - p[0]) / p[1], loc=p[0], scale=p[1]) if kind == "normal" else None
    mean = t.mean() if t else dist.expect(lambda v: v, lb=lo, ub=hi, conditional=True)
    sd = dist.std()
    report(abs(values.mean() - mean) < 5 * sd / math.sqrt(n), line, "mean %r far from %r" % (values.mean(), mean))
    report(abs(values.std() - sd) < 0.1 * sd + 0.5, line, "sd %r far from %r" % (values.std(), sd))
    skew = sps.skew(values)
    want_sign = {"normal": 0, "right": 1, "left": -1}[kind]
    if want_sign:
        report(skew * want_sign > 0.5, line, "skewness %r on the wrong side" % skew)
    else:
        report(abs(skew) < 0.3, line, "skewness %r of a normal sample" % skew)
    report(values.min() >= lo - 1 and values.max() <= hi + 1, line, "values outside the interval")


def significant(c, digits):
    if c == 0:
        return 0.0
    p = math.floor(math.log10(abs(c))) - digits + 1
    return round(c / 10 ** p) * 10 ** p


def check_model(line, fields):
    kind = fields[1]
    x = np.array([float(v) for v in fields[2].split()])
    y = np.array([float(v) for v in fields[3].split()])
    digits = int(fields[4])
    probes = [float(v) for v in fields[5].split()]
    if kind == "exponential":
        slope, intercept = np.polyfit(x, np.log(y), 1)
        a, b = significant(math.exp(intercept), digits), significant(math.exp(slope), digits)
        f = lambda t: a * b ** t
    else:
        c = [significant(float(v), digits) for v in np.polyfit(x, y, 1 if kind == "linear" else 2)]
        f = lambda t: float(np.polyval(c, t))
    for t, got in zip(probes[0::2], probes[1::2]):
        want = f(t)
        report(close(got, want, 1e-6, 1e-6 * max(1.0, abs(want))), line, "model at %r: %r != %r" % (t, got, want))


def main():
    with open(sys.argv[1]) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line:
                continue
            fields = line.split("|")
            {"stats": check_stats, "fit": check_fit, "sample": check_sample, "model": check_model}[fields[0]](line, fields)
    print("checked %d wrong %d" % (checked, wrong))


main()
