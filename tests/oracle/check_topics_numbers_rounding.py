#!/usr/bin/env python3
"""Judges the decimal-places-and-rounding questions with exact decimals.

Input lines (tab separated):
  ROUND <label> <set> <complexity> <problem parts joined by |> <correct index> <choice 0> ...
The problem is either the number with its marked digit as its own part ("1,2|3|4.5") or the number,
";  " and the place's name. complexity 0 asks the name of the marked place (a lower-case plural); 1
the number rounded half up to it, written with exactly the decimals of that place. No wrong choice may
be the answer (by name, or by value for rounding); choices differ (in value for rounding); a set asks nothing twice.
Prints one "WRONG ..." line per wrong case and "checked N wrong M".
"""
import sys
from fractions import Fraction

NAMES = {0: "one", 1: "ten", 2: "hundred", 3: "thousand", 4: "ten thousand", 5: "hundred thousand",
         6: "million", 7: "ten million", 8: "hundred million", 9: "billion", 10: "ten billion",
         11: "hundred billion", 12: "trillion", 13: "ten trillion", 14: "hundred trillion"}


def place_name(e):
    if e >= 0:
        return NAMES[e] + "s"
    return NAMES[-e].replace(" ", "-") + "ths"


def exponent_of_name(name):
    for e in range(-14, 15):
        if place_name(e) == name:
            return e
    raise ValueError("no place named %r" % name)


def bare(text):
    return text.replace(",", "").replace(" ", "")


def marked_exponent(before, digit, after):
    number = bare(before + digit + after)
    point = number.find(".")
    position = len(bare(before))
    if point < 0:
        point = len(number)
    return point - position - 1 if position < point else point - position


def round_half_up(value, e):
    step = Fraction(10) ** e
    return (value / step + Fraction(1, 2)).__floor__() * step


def decimals_of(text):
    t = bare(text)
    return len(t) - t.index(".") - 1 if "." in t else 0


def main(path):
    checked = wrong = 0
    seen = {}
    with open(path) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 7:
                continue
            _, label, set_id, complexity, problem, correct = parts[:6]
            choices = parts[6:]
            checked += 1
            faults = []
            pieces = problem.split("|")
            try:
                if len(pieces) == 3 and pieces[1] == ";  ":
                    number, e = pieces[0], exponent_of_name(pieces[2])
                else:
                    if len(pieces) == 2:
                        pieces = [""] + pieces if len(pieces[0]) == 1 and pieces[0].isdigit() else pieces + [""]
                    if len(pieces) == 1:
                        pieces = ["", pieces[0], ""]
                    before, digit, after = pieces
                    if len(digit) != 1 or not digit.isdigit():
                        raise ValueError("no single marked digit in %r" % problem)
                    number, e = before + digit + after, marked_exponent(before, digit, after)
                value = Fraction(bare(number))
            except ValueError as error:
                wrong += 1
                print("WRONG %s unreadable: %s" % (label, error))
                continue
            k = int(correct)
            if complexity == "0":
                if choices[k] != place_name(e):
                    faults.append("key %s, expected %s" % (choices[k], place_name(e)))
                for i, c in enumerate(choices):
                    try:
                        exponent_of_name(c)
                    except ValueError:
                        faults.append("choice %r is no place name" % c)
                    if i != k and c == place_name(e):
                        faults.append("wrong choice %d is the answer" % i)
            else:
                answer = round_half_up(value, e)
                try:
                    values = [Fraction(bare(c)) for c in choices]
                except ValueError:
                    values = []
                    faults.append("unreadable choice")
                if values:
                    if values[k] != answer:
                        faults.append("key %s, expected %s" % (choices[k], answer))
                    if decimals_of(choices[k]) != max(0, -e):
                        faults.append("key %s has %d decimals for place %d" % (choices[k], decimals_of(choices[k]), e))
                    for i, v in enumerate(values):
                        if i != k and v == answer:
                            faults.append("wrong choice %s has the answer's value" % choices[i])
                    if len(set(values)) != len(values):
                        faults.append("choices equal in value")
            if len(set(choices)) != len(choices):
                faults.append("choices repeat")
            key = (set_id, problem)
            if key in seen:
                faults.append("asked before in %s" % seen[key])
            seen[key] = label
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, problem, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
