#!/usr/bin/env python3
"""Judges the factoring questions as a teacher reads them.

Input lines (tab separated):
  FACTOR <label> <set> <complexity> <problem> <correct index> <choice 0> ... <choice n-1>
complexity 0: the problem is an integer and the choices are lists "1, 2, 3, 6"; the key must list every
positive factor in ascending order. complexity 1 and 2: the problem is an integer or a monomial
("12x^2*y", "-12") and the choices are products of primes and letters as printed ("(2 * 2) * 3",
"(2 ^ 3) (3 ^ 2) ((n) ^ 2)"); the key must multiply out to the problem, with prime numbers only, each
factor written once (1) or each base once with its exponent (2); a monomial problem is not already
written so (a prime coefficient before letters); letters stand in alphabetical order. No wrong choice may read as the answer
or multiply out to the problem; choices differ; a set asks nothing twice.
Prints one "WRONG ..." line per wrong case and "checked N wrong M".
"""
import re
import sys
from collections import Counter

import sympy

TERM = re.compile(r"^(-?\d*)((?:[a-zA-Z](?:\^\d+)?\*?)*)$")
LETTER = re.compile(r"([a-zA-Z])(?:\^(\d+))?")
FACTOR = re.compile(r"(-?\d+|[a-zA-Z])(?:\s*\^\s*(\d+))?")


def problem_term(text):
    m = TERM.match(text.replace(" ", ""))
    if not m:
        raise ValueError("not a monomial: %r" % text)
    digits = m.group(1)
    coefficient = int(digits) if digits not in ("", "-") else (-1 if digits == "-" else 1)
    # Letters as the linear text writes them: "12x^2*y", or repeated, "12xxy".
    letters = Counter()
    for letter, exponent in LETTER.findall(m.group(2)):
        letters[letter] += int(exponent) if exponent else 1
    return coefficient, letters


def factors(text):
    """The (base, exponent) pairs of a printed product, in order."""
    if re.search(r"[^0-9a-zA-Z\s()*^-]", text):
        raise ValueError("unexpected sign in %r" % text)
    bare = text.replace("(", " ").replace(")", " ")
    return [(b, int(e) if e else 1) for b, e in FACTOR.findall(bare)]


def product(pairs):
    coefficient = 1
    letters = Counter()
    for base, exponent in pairs:
        if base.lstrip("-").isdigit():
            coefficient *= int(base) ** exponent
        else:
            letters[base] += exponent
    return coefficient, letters


def letters_in_order(text):
    """A monomial or a product names its letters alphabetically ("12xxy", not "12yxx")."""
    letters = re.findall(r"[a-zA-Z]", text)
    return letters == sorted(letters)


def divisor_list(n):
    n = abs(n)
    return ", ".join(str(d) for d in range(1, n + 1) if n % d == 0)


def judge(complexity, problem, k, choices):
    faults = []
    if complexity == 0:
        n = int(problem)
        answer = divisor_list(n)
        if choices[k] != answer:
            faults.append("key %s, expected %s" % (choices[k], answer))
        for i, c in enumerate(choices):
            if i != k and c == answer:
                faults.append("wrong choice %d is the answer" % i)
        return faults
    target = problem_term(problem)
    coefficient, letters = target
    for text in [problem] + choices:
        if not letters_in_order(text):
            faults.append("letters out of order in %s" % text)
    if letters and (abs(coefficient) == 1 or sympy.isprime(abs(coefficient))) \
            and (complexity == 2 or all(e == 1 for e in letters.values())):
        faults.append("the problem is already written as its factorization")
    parsed = [factors(c) for c in choices]
    key = parsed[k]
    if product(key) != target:
        faults.append("key %s multiplies to %s, not %s" % (choices[k], product(key), target))
    for base, exponent in key:
        if base.lstrip("-").isdigit() and base != "-1" and not sympy.isprime(int(base)):
            faults.append("%s is not prime" % base)
    if complexity == 1 and any(e != 1 for _, e in key):
        faults.append("exponent in a factorization without exponents")
    if complexity == 2:
        bases = [b for b, _ in key]
        if len(bases) != len(set(bases)):
            faults.append("a base written twice in a prime-power factorization")
    for i, pairs in enumerate(parsed):
        if i != k and product(pairs) == target:
            faults.append("wrong choice %d multiplies to the problem" % i)
    return faults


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
            try:
                faults = judge(int(complexity), problem, int(correct), choices)
            except ValueError as error:
                faults = ["unreadable: %s" % error]
            if len(set(choices)) != len(choices):
                faults.append("choices repeat")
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
