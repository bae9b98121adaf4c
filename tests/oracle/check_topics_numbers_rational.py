#!/usr/bin/env python3
"""Judges the rational addition, multiplication and division questions as a teacher reads them, with
fractions.Fraction.

Input lines (tab separated):
  DIVIDE|MULTIPLY|ADD <label> <set> <format> <only positive> <problem> <correct index> <choice 0> ...
The problem and the choices are the printed linear texts: integers, decimals, fractions "3 / 4",
mixed numbers "2 1/8", products written "(1 * -35)" or "1 (1 / 2)". The key must be the exact quotient (product),
written as the format asks (improper fractions stay improper, the other fraction formats write an
improper value as a mixed number, decimals as a decimal); no wrong choice may have the answer's
value, choices must read differently and differ in value, every choice is written in a form of
the question's format (no decimal among fractions), only-positive sets show no negative choice, no
zero is written as a fraction (0 / 5), and a set asks no division twice.
Prints one "WRONG ..." line per wrong case and "checked N wrong M".
"""
import re
import sys
from fractions import Fraction

MIXED = re.compile(r"(-?)(\d+) (\d+)/(\d+)")
ZERO_FRACTION = re.compile(r"(?<![\d.])0 ?/ ?\(?\d")
NUMBER = re.compile(r"(?<![\w.'])(\d+(?:\.\d+)?)(?![\w.'])")


def read(text):
    """The value of a printed expression."""
    if re.search(r"[^0-9 ./*()+-]", text):
        raise ValueError("unexpected sign in %r" % text)
    marked = MIXED.sub(
        lambda m: "(%s(F('%s')+F('%s')/F('%s')))" % (m.group(1), m.group(2), m.group(3), m.group(4)), text)
    marked = NUMBER.sub(lambda m: "F('%s')" % m.group(1), marked)
    # Juxtaposed factors multiply.
    marked = re.sub(r"\)\s+\(", ")*(", marked)
    marked = re.sub(r"\)\s+F", ")*F", marked)
    marked = re.sub(r"F\('([^']*)'\)\s+\(", r"F('\1')*(", marked)
    return eval(marked, {"__builtins__": {}}, {"F": Fraction})


def written_form(text):
    t = text.strip()
    if MIXED.fullmatch(t):
        return "mixed"
    if re.fullmatch(r"-?\d+ / \d+", t):
        return "fraction"
    if re.fullmatch(r"-?\d+\.\d+", t):
        return "decimal"
    if re.fullmatch(r"-?\d+", t):
        return "integer"
    return "other"


def expected_ok(value, fmt, form):
    whole = value.denominator == 1
    if whole:
        return form == "integer"
    if fmt == 0:
        return False
    if fmt == 1:
        return form == "decimal"
    if fmt == 4:
        return form == "fraction"
    return form == ("mixed" if abs(value.numerator) > value.denominator else "fraction")


def main(path):
    checked = wrong = 0
    seen = {}
    with open(path) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 8:
                continue
            operation, label, set_id, fmt, positive, problem, correct = parts[:7]
            choices = parts[7:]
            checked += 1
            faults = []
            try:
                if operation in ("MULTIPLY", "ADD"):
                    answer = read(problem)
                    dividend = divisor = None
                    values = [read(c) for c in choices]
                    raise StopIteration
                expression = problem
                # The top-level division of the problem: the last " / " outside parentheses.
                depth, split = 0, -1
                for i, c in enumerate(expression):
                    depth += c == "("
                    depth -= c == ")"
                    if depth == 0 and expression[i:i + 3] == " / ":
                        split = i
                if split < 0:
                    raise ValueError("no division in %r" % problem)
                dividend = read(expression[:split])
                divisor = read(expression[split + 3:])
                if divisor == 0:
                    raise ValueError("division by zero")
                answer = dividend / divisor
                values = [read(c) for c in choices]
            except StopIteration:
                pass
            except (ValueError, SyntaxError, ZeroDivisionError, TypeError) as error:
                wrong += 1
                print("WRONG %s unreadable: %s" % (label, error))
                continue
            k = int(correct)
            if values[k] != answer:
                faults.append("key %s, expected %s" % (choices[k], answer))
            elif not expected_ok(answer, int(fmt), written_form(choices[k])):
                faults.append("key %s written as %s" % (choices[k], written_form(choices[k])))
            for i, v in enumerate(values):
                if i != k and v == answer:
                    faults.append("wrong choice %d has the answer's value" % i)
                if positive == "1" and v < 0:
                    faults.append("negative choice %s" % choices[i])
            if operation == "DIVIDE" and int(fmt) == 0 and (dividend.denominator != 1 or divisor.denominator != 1 or answer.denominator != 1
                                  or answer == 1 or divisor in (0, 1)):
                faults.append("integer division rules broken")
            if len(set(c.strip() for c in choices)) != len(choices):
                faults.append("choices read the same")
            if len(set(values)) != len(values):
                faults.append("choices equal in value")
            allowed = {0: ("integer",), 1: ("integer", "decimal")}.get(int(fmt), ("integer", "fraction", "mixed"))
            for c in choices:
                if written_form(c) not in allowed:
                    faults.append("choice %s written as %s" % (c, written_form(c)))
            # 0/5 is a zero no teacher writes: in the problem or among the choices.
            # A division's own " / " is its sign, not a fraction bar: its two sides are read apart.
            parts_read = [problem] if operation != "DIVIDE" else [expression[:split], expression[split + 3:]]
            for t in parts_read + choices:
                if ZERO_FRACTION.search(t):
                    faults.append("zero written as a fraction in %s" % t)
            if (set_id, problem) in seen:
                faults.append("asked before in %s" % seen[(set_id, problem)])
            seen[(set_id, problem)] = label
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, problem, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
