#!/usr/bin/env python3
"""Judges the proportion and percent topics from their printed text with exact fractions.

Input lines (tab separated):
  <TOPIC> <label> <setting> <problem> <correct index> <choice 0> ... <choice n-1>
The problem is the printed items joined by "|", stacked lines by "#".  TOPIC is one of
  INTEREST  "$5,000 at 6% for |2 1/2| years" or "$5,000 at 6% compounded#quarterly for |2 1/2| years"
  MARKUP    "Original price of a hat: $7.95#Markup: 40%#Discount: 15%#Tax: 6%" (Cost when marked up)
  PERCENT   the sentence; setting 1 when the amounts carry units
  CHANGE    "From 40 to 50"; setting 0 nearest percent, 1 nearest tenth
  CHECK     "9/8|  and  |3/4"
Money keys are whole cents rounded half up and written "$1,234.56"; no wrong money choice lies within a
cent of the key; no percent-problem choice reads 0; percents and amounts are written in full (no
exponent); choices differ; a set asks nothing twice.  Prints one "WRONG ..." line per wrong case and
"checked N wrong M".
"""
import re
import sys
from fractions import Fraction

UNITS = {"minute": "minutes", "ft": "ft", "m": "m", "gram": "grams", "ton": "tons", "inch": "inches",
         "mile": "miles", "hour": "hours"}


def half_up(x, places):
    step = Fraction(1, 10 ** places)
    return (x / step + Fraction(1, 2)).__floor__() * step


def money_text(cents):
    return "$" + "{:,}".format(cents // 100) + ".%02d" % (cents % 100)


def money(text):
    if not re.fullmatch(r"\$\d{1,3}(,\d{3})*(\.\d\d)?", text):
        raise ValueError("not money: %r" % text)
    return Fraction(text[1:].replace(",", ""))


def number(text):
    """A printed number: "12", "12.5", "2 1/2", "17/2"."""
    t = text.strip()
    m = re.fullmatch(r"(-?\d+) (\d+)/(\d+)", t)
    if m:
        return int(m.group(1)) + Fraction(int(m.group(2)), int(m.group(3)))
    m = re.fullmatch(r"(-?[\d.]+) ?/ ?([\d.]+)", t)
    if m:
        return Fraction(m.group(1)) / Fraction(m.group(2))
    if not re.fullmatch(r"-?\d+(\.\d+)?", t):
        raise ValueError("not a number: %r" % text)
    return Fraction(t)


def shown(value, places):
    """value in full with at most places decimals, trailing zeros dropped."""
    v = half_up(value, places)
    text = ("%d" % v.numerator) if v.denominator == 1 else format(float(v), ".%df" % places).rstrip("0").rstrip(".")
    return text


def amount(text):
    """(value, unit) of "$12.50", "3 inches", "12.5"."""
    if text.startswith("$"):
        if not re.fullmatch(r"\$\d+(\.\d\d)?", text):
            raise ValueError("bad money %r" % text)
        return Fraction(text[1:]), "$"
    parts = text.split(" ")
    value = number(parts[0])
    unit = parts[1] if len(parts) > 1 else ""
    if unit:
        singular = [k for k, v in UNITS.items() if v == unit or k == unit]
        if not singular:
            raise ValueError("unknown unit %r" % text)
        if value == 1 and unit != singular[0]:
            raise ValueError("1 takes the singular: %r" % text)
        if value != 1 and unit != UNITS[singular[0]]:
            raise ValueError("plural expected: %r" % text)
        unit = singular[0]
    return value, unit


def interest(problem):
    m = re.fullmatch(r"\$([\d,]+) at ([\d.]+)% (?:for |compounded#(\w+) for )\|([^|]+)\| years?", problem)
    if not m:
        raise ValueError("unread interest problem %r" % problem)
    p = Fraction(m.group(1).replace(",", ""))
    r = Fraction(m.group(2)) / 100
    t = number(m.group(4))
    if m.group(3) is None:
        value = p + p * r * t
    else:
        n = {"annually": 1, "semiannually": 2, "quarterly": 4, "monthly": 12, "daily": 365}[m.group(3)]
        periods = n * t
        if periods.denominator != 1:
            raise ValueError("not a whole number of periods: %r" % problem)
        value = p * (1 + r / n) ** int(periods)
    if t == 1 and (m.group(3) is None or m.group(3) == "annually"):
        raise ValueError("one year with one period: %r" % problem)
    return value


def markup(problem):
    lines = problem.split("#")
    m = re.fullmatch(r"(Cost|Original price)(?: of [^:]+)?: (\$[\d,.]+)", lines[0])
    if not m:
        raise ValueError("unread price line %r" % lines[0])
    value = money(m.group(2))
    marked = False
    for line in lines[1:]:
        k = re.fullmatch(r"(Markup|Discount|Tax): (\d+)%", line)
        if not k:
            raise ValueError("unread modifier %r" % line)
        rate = Fraction(int(k.group(2)), 100)
        value *= (1 - rate) if k.group(1) == "Discount" else (1 + rate)
        marked = marked or k.group(1) == "Markup"
    if marked != (m.group(1) == "Cost"):
        raise ValueError("the price line's label does not follow the markup")
    return value


def judge_money(value, choices, k, faults):
    cents = int(half_up(value * 100, 0))
    if choices[k] != money_text(cents):
        faults.append("key %s, expected %s" % (choices[k], money_text(cents)))
    for i, c in enumerate(choices):
        try:
            v = money(c)
        except ValueError as e:
            faults.append(str(e))
            continue
        if i != k and abs(v * 100 - cents) <= 1:
            faults.append("wrong choice %s within a cent of the key" % c)


def percent_problem(problem, units):
    forms = [
        (r"(.+) is what percent of (.+)\?", "pct", (0, 1)),
        (r"What percent of (.+) is (.+)\?", "pct", (1, 0)),
        (r"What is ([\d.]+)% of (.+)\?", "part", None),
        (r"([\d.]+)% of (.+) is what\?", "part", None),
        (r"([\d.]+)% of what is (.+)\?", "whole", None),
        (r"(.+) is ([\d.]+)% of what\?", "whole2", None),
    ]
    for pattern, kind, order in forms:
        m = re.fullmatch(pattern, problem)
        if not m:
            continue
        if kind == "pct":
            part, pu = amount(m.group(1 + order[0]))
            whole, wu = amount(m.group(1 + order[1]))
            if pu != wu:
                raise ValueError("the two amounts have different units")
            p = part * 100 / whole
            return ("%", half_up(p, 1 if p > 2 else 2), None)
        if kind == "part":
            pct = Fraction(m.group(1))
            whole, unit = amount(m.group(2))
            v = pct * whole / 100
        elif kind == "whole":
            pct = Fraction(m.group(1))
            part, unit = amount(m.group(2))
            v = part * 100 / pct
        else:
            part, unit = amount(m.group(1))
            pct = Fraction(m.group(2))
            v = part * 100 / pct
        places = 2 if (unit == "$" or v <= 2) else 1
        return ("q", half_up(v, places), unit)
    raise ValueError("unread percent problem %r" % problem)


def change(problem, round_to):
    m = re.fullmatch(r"From (\S+(?: \w+)?) to (\S+(?: \w+)?)", problem)
    if not m:
        raise ValueError("unread change %r" % problem)
    a, ua = amount(m.group(1))
    b, ub = amount(m.group(2))
    if ua != ub:
        raise ValueError("units differ")
    if b != b.__floor__() and ub == "$":
        raise ValueError("a final amount with a tenth carries money")
    p = abs(b - a) * 100 / a
    return shown(half_up(p, 0 if round_to == 0 else 1), 1) + "%" + (" increase" if b > a else " decrease")


def main(path):
    checked = wrong = 0
    seen = {}
    with open(path) as cases:
        for line in cases:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 7:
                continue
            topic, label, setting, problem, k = fields[0], fields[1], int(fields[2]), fields[3], int(fields[4])
            choices = fields[5:]
            faults = []
            checked += 1
            try:
                if "e+" in problem or any("e+" in c for c in choices):
                    faults.append("exponent form")
                if topic == "INTEREST":
                    judge_money(interest(problem), choices, k, faults)
                elif topic == "MARKUP":
                    judge_money(markup(problem), choices, k, faults)
                elif topic == "PERCENT":
                    kind, want, unit = percent_problem(problem, setting)
                    if kind == "%":
                        expected = shown(want, 2) + "%"
                    elif unit == "$":
                        expected = "$%d" % want if want.denominator == 1 else "$" + format(float(want), ".2f")
                    else:
                        expected = shown(want, 2) + ((" " + (unit if want == 1 else UNITS[unit])) if unit else "")
                    if choices[k] != expected:
                        faults.append("key %s, expected %s" % (choices[k], expected))
                    if want == 0:
                        faults.append("the key rounds to 0")
                    for c in choices:
                        if re.fullmatch(r"\$?0(\.0+)?%?( \w+)?", c):
                            faults.append("a choice of 0: %s" % c)
                elif topic == "CHANGE":
                    expected = change(problem, setting)
                    if choices[k] != expected:
                        faults.append("key %s, expected %s" % (choices[k], expected))
                    if expected.startswith("0%"):
                        faults.append("a change of 0%")
                elif topic == "CHECK":
                    parts = problem.split("|")
                    a, b = number(parts[0]), number(parts[2])
                    expected = "Yes" if a == b else "No"
                    if choices[k] != expected:
                        faults.append("key %s, expected %s" % (choices[k], expected))
                    if a == 1 or b == 1:
                        faults.append("a ratio of 1")
                else:
                    faults.append("unknown topic")
            except (ValueError, ZeroDivisionError, KeyError) as e:
                faults.append(str(e))
            if len(set(choices)) != len(choices):
                faults.append("choices repeat")
            key = (topic, label, problem)
            if key in seen:
                faults.append("asked twice")
            seen[key] = True
            if faults:
                wrong += 1
                print("WRONG %s %s %r: %s" % (topic, label, problem, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
