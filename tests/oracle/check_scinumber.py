#!/usr/bin/env python3
# Judges scientific-notation arithmetic.  Each line is "op<TAB>m1<TAB>e1<TAB>arg<TAB>e2<TAB>m<TAB>e":
# op is mul, div or pow; m1 and arg are decimal texts (arg is the integer power for pow); m and e are
# the program's result.  The exact result is normalised into [1, 10] (10 itself stays), rounded half
# up to three decimals and normalised again, in exact rational arithmetic.  Results whose exact
# mantissa lies within 1e-6 of a rounding boundary are counted as "border" and not judged: the
# program works in binary floating point there.
import sys
from fractions import Fraction


def normalise(m, e):
    if m <= 0:
        raise ValueError("mantissa %s is outside the domain" % m)
    while m > 10:
        m /= 10
        e += 1
    while m < 1:
        m *= 10
        e -= 1
    return m, e


checked = wrong = border = 0
for line in open(sys.argv[1]):
    op, m1, e1, arg, e2, ours_m, ours_e = line.rstrip("\n").split("\t")
    a = Fraction(m1)
    e1 = int(e1)
    if op == "mul":
        m, e = a * Fraction(arg), e1 + int(e2)
    elif op == "div":
        m, e = a / Fraction(arg), e1 - int(e2)
    else:
        n = int(arg)
        m, e = a ** n, e1 * n
    m, e = normalise(m, e)
    scaled = m * 1000
    frac = scaled - (scaled.numerator // scaled.denominator)
    if abs(frac - Fraction(1, 2)) < Fraction(1, 10**6) or abs(m - 10) < Fraction(1, 10**6):
        border += 1
        continue
    checked += 1
    rounded = Fraction(int(scaled + Fraction(1, 2)), 1000)
    rounded, e = normalise(rounded, e)
    if abs(float(rounded) - float(ours_m)) > 1e-9 or e != int(ours_e):
        wrong += 1
        print("WRONG", line.strip(), "expected", float(rounded), e)
print("checked %d wrong %d border %d" % (checked, wrong, border))
