#!/usr/bin/env python3
"""Judges the greatest-common-factor and least-common-multiple questions as a teacher reads them.

Input lines (tab separated):
  GCF|LCM <label> <set> <problem text> <correct index> <choice 0> ... <choice n-1>
The problem is the numbers or monomials with ", " between them, each written as a coefficient and
letters ("42uuv", "12x^2y"). Checks that the marked choice is the GCF (LCM), that no other choice
equals it, that the choices differ, that every monomial names its letters alphabetically, and that no
two questions of a set ask about the same numbers.
Prints one "WRONG ..." line per wrong case and "checked N wrong M"; exit status 0 unless the file is
unreadable.
"""
import math
import re
import sys
from collections import Counter

TERM = re.compile(r"^(-?\d*)((?:[a-zA-Z](?:\^\d+)?)*)$")


def monomial(text):
    """(coefficient, Counter of letter exponents) of a monomial text."""
    text = text.replace(" ", "").replace("*", "")
    m = TERM.match(text)
    if not m or (m.group(1) in ("", "-") and not m.group(2)):
        raise ValueError("not a monomial: %r" % text)
    digits = m.group(1)
    coefficient = int(digits) if digits not in ("", "-") else (-1 if digits == "-" else 1)
    powers = Counter()
    for letter, exponent in re.findall(r"([a-zA-Z])(?:\^(\d+))?", m.group(2)):
        powers[letter] += int(exponent) if exponent else 1
    return coefficient, powers


def letters_in_order(text):
    """A monomial names its letters alphabetically ("54a^2b^2", not "54b^2a^2")."""
    letters = re.findall(r"[a-zA-Z]", text)
    return letters == sorted(letters)


def gcf(terms):
    c = 0
    letters = None
    for coefficient, powers in terms:
        c = math.gcd(c, abs(coefficient))
        letters = Counter(powers) if letters is None else letters & powers
    return c, +letters


def lcm(terms):
    c = 1
    letters = Counter()
    for coefficient, powers in terms:
        c = c * abs(coefficient) // math.gcd(c, abs(coefficient))
        letters = letters | powers
    return c, +letters


def canonical(term):
    return (term[0], tuple(sorted((+term[1]).items())))


def main(path):
    checked = wrong = 0
    seen = {}
    with open(path) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 6:
                continue
            kind, label, set_id, problem, correct = parts[:5]
            choices = parts[5:]
            checked += 1
            problems = []
            try:
                terms = [monomial(t) for t in problem.split(",")]
                answer = gcf(terms) if kind == "GCF" else lcm(terms)
                shown = [canonical(monomial(c)) for c in choices]
            except ValueError as error:
                wrong += 1
                print("WRONG %s unreadable: %s" % (label, error))
                continue
            k = int(correct)
            for text in problem.split(",") + choices:
                if not letters_in_order(text):
                    problems.append("letters out of order in %s" % text.strip())
            if shown[k] != canonical(answer):
                problems.append("key %s, expected %s" % (choices[k], answer))
            for i, s in enumerate(shown):
                if i != k and s == canonical(answer):
                    problems.append("wrong choice %d equals the answer" % i)
            if len(set(shown)) != len(shown):
                problems.append("choices repeat")
            numbers = tuple(sorted(canonical(t) for t in terms))
            set_id = kind + " " + set_id
            if (set_id, numbers) in seen:
                problems.append("same numbers as %s" % seen[(set_id, numbers)])
            seen[(set_id, numbers)] = label
            if problems:
                wrong += 1
                print("WRONG %s %s: %s" % (label, problem, "; ".join(problems)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
