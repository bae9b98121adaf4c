#!/usr/bin/env python3
# Judges the polynomial questions from what a student reads: the printed problem and choices
# (AsciiMath) are read by an own reader (mixed numbers "2 1/3", fractions, decimals, letters with
# powers, sums and groups), then SymPy decides.
#   POLY <label> <problem> <correct> <shown> <choice 0> ... <choice 4>
# Checks: the key equals the problem in value; it is written as a student writes a simplified
# polynomial (no groups, one term per monomial, terms in descending degree, each letter once per
# term, no exponent 0 or 1, no coefficient 1 or 0 shown, fractions proper and in lowest terms);
# every wrong choice has that form too; no choice equals another in value; no two problems of a
# set are printed alike.
import re
import sys
from fractions import Fraction

import sympy

TOKEN = re.compile(r"\s*(\d+ \d+/\d+|\d+/\d+|\d+\.\d+|\d+|[a-z]|\S)")


def number(text):
    m = re.fullmatch(r"(\d+) (\d+)/(\d+)", text)
    if m:
        whole, top, bottom = (int(g) for g in m.groups())
        if top >= bottom or bottom < 2 or sympy.gcd(top, bottom) != 1:
            raise ValueError("mixed number %s not proper or not in lowest terms" % text)
        return sympy.Integer(whole) + sympy.Rational(top, bottom)
    m = re.fullmatch(r"(\d+)/(\d+)", text)
    if m:
        top, bottom = int(m.group(1)), int(m.group(2))
        if bottom < 2 or sympy.gcd(top, bottom) != 1:
            raise ValueError("fraction %s not in lowest terms" % text)
        return sympy.Rational(top, bottom)
    return sympy.Rational(text)


class Reader:
    def __init__(self, text):
        self.tokens = [m.group(1) for m in TOKEN.finditer(text)]
        self.at = 0
        self.groups = 0

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else None

    def take(self, want=None):
        t = self.peek()
        if t is None or (want is not None and t != want):
            raise ValueError("expected %r at %d in %s" % (want, self.at, " ".join(self.tokens)))
        self.at += 1
        return t

    def read(self):
        e = self.expr()
        if self.peek() is not None:
            raise ValueError("trailing " + self.peek())
        return e

    def expr(self):
        sign = 1
        if self.peek() == "-":
            self.take()
            sign = -1
        value = sign * self.term()
        while self.peek() in ("+", "-"):
            op = self.take()
            t = self.term()
            value = value + t if op == "+" else value - t
        return value

    def term(self):
        value = self.unit()
        while self.peek() is not None and self.peek() not in ("+", "-", ")"):
            value = value * self.unit()
        return value

    def unit(self):
        t = self.take()
        if t == "(":
            self.groups += 1
            base = self.expr()
            self.take(")")
        elif t[0].isdigit():
            base = number(t)
        elif t.isalpha():
            base = sympy.Symbol(t)
        else:
            raise ValueError("unexpected " + t)
        if self.peek() == "^":
            self.take()
            n = int(self.take())
            return base ** n
        return base


TERM = re.compile(r"([+-]?)(\d+ \d+/\d+|\d+/\d+|\d+\.\d+|\d+)?((?:[a-z](?:\^\d+)?)*)")


def form_fault(text):
    """Why text is not a simplified polynomial in descending degree, or None."""
    if "(" in text:
        return "a group in the answer"
    spaced = text.replace(" ", "\0")
    parts = re.findall(r"[+-]?[^+-]+", spaced)
    if not parts:
        return "empty"
    monomials = []
    degrees = []
    for index, raw in enumerate(parts):
        part = raw.replace("\0", " ").strip()
        if index > 0 and part[0] not in "+-":
            return "terms not joined by signs"
        m = TERM.fullmatch(part)
        if not m:
            return "term %s unreadable" % part
        coefficient, letters = m.group(2), m.group(3)
        if coefficient is not None and letters and number(coefficient) == 1:
            return "coefficient 1 shown in %s" % part
        if coefficient is not None and number(coefficient) == 0:
            return "a zero term"
        if coefficient is None and not letters:
            return "a bare sign"
        powers = {}
        for letter, exponent in re.findall(r"([a-z])(?:\^(\d+))?", letters):
            if letter in powers:
                return "letter %s twice in %s" % (letter, part)
            if exponent and int(exponent) < 2:
                return "exponent %s shown" % exponent
            powers[letter] = int(exponent) if exponent else 1
        monomial = tuple(sorted(powers.items()))
        if monomial in monomials:
            return "like terms left in %s" % text
        monomials.append(monomial)
        degrees.append(sum(powers.values()))
    if any(a < b for a, b in zip(degrees, degrees[1:])):
        return "terms not in descending degree"
    return None


def read(text):
    return sympy.expand(Reader(text).read())


def main():
    checked = wrong = 0
    problems = {}
    for line in open(sys.argv[1], encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if fields[0] != "POLY":
            continue
        _, label, problem, correct, shown = fields[:5]
        choices = fields[5:10]
        checked += 1
        why = None
        try:
            p = read(problem)
            correct = int(correct)
            key_text = choices[correct]
            k = read(key_text)
            if sympy.expand(p - k) != 0:
                why = "key %s is not the problem's value" % key_text
            else:
                why = form_fault(key_text)
                why = why and "key " + why
            values = [k]
            for i in range(int(shown)):
                if i == correct:
                    continue
                fault = form_fault(choices[i])
                if fault:
                    why = why or "choice %s: %s" % (choices[i], fault)
                w = read(choices[i])
                if w == 0:
                    why = why or "choice 0"
                if any(sympy.expand(w - v) == 0 for v in values):
                    why = why or "choice %s equals the key or another choice" % choices[i]
                values.append(w)
            if int(shown) != 5:
                why = why or "%s choices shown" % shown
        except (ValueError, ZeroDivisionError, TypeError) as e:
            why = "unreadable: %s" % e
        set_name = label
        if problem in problems.setdefault(set_name, set()):
            why = why or "problem printed twice in one set"
        problems[set_name].add(problem)
        if why:
            wrong += 1
            print("WRONG", why, "|", line.strip())
    print("checked %d wrong %d" % (checked, wrong))


main()
