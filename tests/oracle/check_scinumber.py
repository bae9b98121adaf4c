#!/usr/bin/env python3
# Judges scientific-notation numbers in exact decimals.  Each line is tab separated:
#   mul|div|pow  m1  e1  arg  e2  m  e   arithmetic: m1 and arg are decimal texts (arg is the integer
#                                        power for pow); m and e are the program's result
#   txt  m1  e1  text                    the program's decimal notation of m1 x 10^e1
# The exact result is brought into [1, 10), rounded half up to three decimals and brought into
# [1, 10) again (9.9995 becomes 1 x 10^1).  The text keeps max(3 - e, 0) decimals, e the exponent of
# the normal form, rounded half up, with trailing zeros and a bare point removed.
import sys
from fractions import Fraction


def normalise(m, e):
    if m <= 0:
        raise ValueError("mantissa %s is outside the domain" % m)
    while m >= 10:
        m /= 10
        e += 1
    while m < 1:
        m *= 10
        e -= 1
    return m, e


def half_up(x):
    return (x + Fraction(1, 2)).numerator // (x + Fraction(1, 2)).denominator


def decimal_text(value, places):
    negative = value < 0
    units = half_up(abs(value) * 10**places)
    digits = str(units).rjust(places + 1, "0")
    whole, frac = digits[: len(digits) - places], digits[len(digits) - places :]
    frac = frac.rstrip("0")
    text = whole + ("." + frac if frac else "")
    return "-" + text if negative and text != "0" else text


checked = wrong = ties = 0
for line in open(sys.argv[1]):
    fields = line.rstrip("\n").split("\t")
    op = fields[0]
    if op == "txt":
        m1, e1, ours = Fraction(fields[1]), int(fields[2]), fields[3]
        _, ne = normalise(abs(m1), e1)
        want = decimal_text(m1 * Fraction(10) ** e1, max(3 - ne, 0))
        checked += 1
        if want != ours:
            wrong += 1
            print("WRONG", line.strip(), "expected", want)
        continue
    _, m1, e1, arg, e2, ours_m, ours_e = fields
    a = Fraction(m1)
    e1 = int(e1)
    if op == "mul":
        m, e = a * Fraction(arg), e1 + int(e2)
    elif op == "div":
        m, e = a / Fraction(arg), e1 - int(e2)
    else:
        n = int(arg)
        m, e = a**n, e1 * n
    m, e = normalise(m, e)
    scaled = m * 1000
    if scaled.denominator == 2:
        ties += 1
    checked += 1
    rounded, e = normalise(Fraction(half_up(scaled), 1000), e)
    if Fraction(ours_m) != rounded or e != int(ours_e):
        wrong += 1
        print("WRONG", line.strip(), "expected", float(rounded), e)
print("checked %d wrong %d ties %d" % (checked, wrong, ties))
