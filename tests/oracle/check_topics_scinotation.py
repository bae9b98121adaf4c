#!/usr/bin/env python3
# Judges the scientific-notation questions from their printed problem and choices, in exact
# decimals.  Lines (tab separated):
#   SCIW <label> <notation> <problem> <correct> <shown> <choice 0> ... <choice 4>
#   SCIO <label> <problem> <correct> <shown> <choice 0> ... <choice 4>
# A number prints as a decimal ("0.0000345") or as "m xx 10^n".  Writing: the key has the
# problem's exact value; in scientific notation (notation 0) it is m xx 10^n with 1 <= m < 10 and
# the digits of the number (no rounding); in standard notation (1) a plain decimal without
# trailing zeros.  Operations: the key is the exact result normalised, its mantissa rounded half up
# to three decimals (9.9995 is 1 xx 10^1), printed without trailing zeros.  No wrong choice equals
# the key or another choice in value; no set prints a problem twice.
import re
import sys
from fractions import Fraction

SCI = re.compile(r"^(-?\d+(?:\.\d+)?)xx10\^(-?\d+)$")
DECIMAL = re.compile(r"^-?\d+(?:\.\d*[1-9])?$")


def number(text):
    text = text.strip()
    m = SCI.match(text)
    if m:
        return Fraction(m.group(1)) * Fraction(10) ** int(m.group(2))
    if DECIMAL.match(text):
        return Fraction(text)
    raise ValueError("not a number: %r" % text)


def scientific_form(text):
    m = SCI.match(text)
    if not m:
        return None
    mantissa = m.group(1)
    value = Fraction(mantissa)
    if not (1 <= abs(value) < 10):
        return None
    if "." in mantissa and mantissa.endswith("0"):
        return None
    return mantissa, int(m.group(2))


def normal_rounded(value):
    e = 0
    m = abs(value)
    while m >= 10:
        m /= 10
        e += 1
    while m < 1:
        m *= 10
        e -= 1
    scaled = m * 1000 + Fraction(1, 2)
    r = Fraction(scaled.numerator // scaled.denominator, 1000)
    if r >= 10:
        r /= 10
        e += 1
    return r, e


def operands(problem):
    m = re.fullmatch(r"\((.+?)\)\((.+?)\)", problem)
    if m:
        return number(m.group(1)) * number(m.group(2))
    m = re.fullmatch(r"\((.+?)\)/\((.+?)\)", problem)
    if m:
        return number(m.group(1)) / number(m.group(2))
    m = re.fullmatch(r"\((.+?)\)\^(-?\d+)", problem)
    if m:
        n = int(m.group(2))
        if n in (0, 1):
            raise ValueError("power %d" % n)
        return number(m.group(1)) ** n
    raise ValueError("unreadable problem %r" % problem)


def main():
    checked = wrong = 0
    problems = {}
    for line in open(sys.argv[1], encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if fields[0] not in ("SCIW", "SCIO"):
            continue
        checked += 1
        why = None
        try:
            if fields[0] == "SCIW":
                _, label, notation, problem, correct, shown = fields[:6]
                choices = [c.replace(" ", "") for c in fields[6:11]]
                problem = problem.replace(" ", "")
                key = choices[int(correct)]
                if number(key) != number(problem):
                    why = "key %s is not the value of %s" % (key, problem)
                elif notation == "0" and not scientific_form(key):
                    why = "key %s is not in scientific notation" % key
                elif notation == "1" and not DECIMAL.match(key):
                    why = "key %s is not a plain decimal" % key
            else:
                _, label, problem, correct, shown = fields[:5]
                choices = [c.replace(" ", "") for c in fields[5:10]]
                problem = problem.replace(" ", "")
                key = choices[int(correct)]
                want_m, want_e = normal_rounded(operands(problem))
                form = scientific_form(key)
                if not form:
                    why = "key %s is not in scientific notation" % key
                elif Fraction(form[0]) != want_m or form[1] != want_e:
                    why = "key %s, want %s xx 10^%d" % (key, want_m, want_e)
                elif len(form[0].partition(".")[2]) > 3:
                    why = "key %s has more than three decimals" % key
            values = []
            for c in choices[: int(shown)]:
                v = number(c)
                if v in values:
                    why = why or "choice %s repeats a value" % c
                values.append(v)
        except (ValueError, ZeroDivisionError) as e:
            why = "unreadable: %s" % e
        seen = problems.setdefault(label, set())
        if problem in seen:
            why = why or "problem printed twice in one set"
        seen.add(problem)
        if why:
            wrong += 1
            print("WRONG", why, "|", line.strip())
    print("checked %d wrong %d" % (checked, wrong))


main()
