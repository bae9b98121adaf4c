#!/usr/bin/env python3
"""Judges questions of the equation topics as a student reads them: the printed equation (its
AsciiMath) read by an own reader into SymPy, solved by SymPy over the reals, and compared with the
key; every wrong choice must not be a solution; no two equations of one set may be the same after
moving terms from one side to the other (the letter and the order of terms aside).

Input lines (tab separated):
  EQ   <set> <format> <parens> <printed problem> <correct> <ascii 0..4> <text 0..4>
  DIST <set> <format> <parens> <printed problem> <correct> <ascii 0..4> <text 0..4>
<format> 0 integers, 1 fractions, 2 decimals; <parens> 1 when negative numbers must be in
parentheses (no "+ -" or "- -" in print).  Prints one "WRONG ..." line per wrong question and
"checked N wrong M"; exit status 0 unless the file is unreadable.
"""
import re
import sys
from fractions import Fraction

import sympy

X = sympy.Symbol("x")


class Reader:
    """A printed expression as SymPy: side-by-side factors multiply, "/" is a fraction line
    (tighter than any operation), "2 1/3" is a mixed number; the top-level terms are kept."""

    TOKEN = re.compile(r"\s*(\d+ \d+/\d+|\d+(?:\.\d+)?|[a-z]|\S)")

    def __init__(self, text):
        self.tokens = [m.group(1) for m in self.TOKEN.finditer(text) if m.group(1)]
        self.at = 0
        self.letters = set()

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else None

    def take(self, want=None):
        token = self.peek()
        if token is None or (want is not None and token != want):
            raise ValueError("expected %r at %d in %r" % (want, self.at, self.tokens))
        self.at += 1
        return token

    def read(self):
        value, terms = self.sum()
        if self.peek() is not None:
            raise ValueError("trailing " + self.peek())
        return value, terms

    def sum(self):
        terms = [self.term()]
        while self.peek() in ("+", "-"):
            op = self.take()
            right = self.term()
            terms.append(right if op == "+" else -right)
        return sympy.Add(*terms), terms

    def starts_factor(self, token):
        return token is not None and (token == "(" or token[0].isdigit() or token[0].isalpha())

    def term(self):
        value = self.signed()
        while True:
            token = self.peek()
            if token in ("*", "xx", "cdot"):
                self.take()
                value = value * self.signed()
            elif self.starts_factor(token):
                value = value * self.unit()
            else:
                return value

    def signed(self):
        if self.peek() == "-":
            self.take()
            return -self.signed()
        return self.unit()

    def unit(self):
        value = self.power()
        while self.peek() == "/":
            self.take()
            value = value / self.power()
        return value

    def power(self):
        base = self.atom()
        if self.peek() == "^":
            self.take()
            base = base ** self.atom()
        return base

    def atom(self):
        token = self.take()
        if token == "-":
            return -self.atom()
        if token in ("(", "{"):
            value, _ = self.sum()
            self.take(")" if token == "(" else "}")
            return value
        if token[0].isdigit():
            whole, _, part = token.partition(" ")
            return sympy.Rational(Fraction(whole) + (Fraction(part) if part else 0))
        if token.isalpha() and len(token) == 1:
            self.letters.add(token)
            return X
        raise ValueError("unexpected " + token)


def read(text):
    r = Reader(text)
    value, terms = r.read()
    return value, terms, r.letters


NONE_TEXTS = ("no solution", "no solutions")
ALL_TEXTS = ("all real numbers",)


def read_set(ascii_text, plain_text):
    """('none'|'all'|'one', value, written number) of a choice."""
    low = plain_text.lower()
    if any(t in low for t in ALL_TEXTS) or "all real" in ascii_text.lower():
        return "all", None, None
    if any(t in low for t in NONE_TEXTS) or ascii_text.strip() in ("{}", "O/", "emptyset"):
        return "none", None, None
    m = re.fullmatch(r"\s*\{(.*)\}\s*", ascii_text)
    if not m:
        raise ValueError("not a set: " + ascii_text)
    inner = m.group(1)
    value, _, letters = read(inner)
    if letters:
        raise ValueError("a letter in a value: " + inner)
    return "one", sympy.Rational(value), inner.strip()


def number_form_ok(written, fmt):
    """The key written in the form the numbers ask: whole for integers, a decimal for decimals,
    lowest terms for fractions."""
    if fmt == 0:
        return re.fullmatch(r"-?\d+", written) is not None
    if fmt == 2:
        return re.fullmatch(r"-?\d+(\.\d+)?", written) is not None
    for num, den in re.findall(r"(\d+)/(\d+)", written):
        if sympy.gcd(int(num), int(den)) != 1:
            return False
    return "." not in written


def print_faults(printed, parens):
    faults = []
    if re.search(r"(?<![\d.])1[a-z(]", printed):
        faults.append("a unit coefficient written")
    if parens and re.search(r"\+\s*-|-\s*-", printed):
        faults.append("a negative number without parentheses")
    if re.search(r"\+\s*\+|-\s*\+", printed):
        faults.append("doubled signs")
    return faults


def signature(terms_left, terms_right):
    """The terms of left - right as printed, each expanded, in any order and sign."""
    terms = [sympy.expand(t) for t in terms_left] + [sympy.expand(-t) for t in terms_right]
    a = sorted(sympy.srepr(t) for t in terms)
    b = sorted(sympy.srepr(-t) for t in terms)
    return tuple(min(a, b))


def fraction_form(written):
    """'mixed' for 2 1/3, 'improper' for 7/3, None for anything else."""
    text = written.strip().lstrip("-").strip()
    if re.fullmatch(r"\d+ \d+/\d+", text):
        return "mixed"
    m = re.fullmatch(r"\(?(\d+)\)?/\(?(\d+)\)?", text)
    if m and int(m.group(1)) > int(m.group(2)):
        return "improper"
    return None


def giveaway_faults(correct, asciis, texts):
    """A key written in the one fraction form no wrong choice uses stands out at a glance."""
    forms = []
    for i, (a, t) in enumerate(zip(asciis, texts)):
        if not a and not t:
            continue
        k, _, w = read_set(a, t)
        if k == "one":
            forms.append((i, fraction_form(w)))
    key_form = next((f for i, f in forms if i == correct), None)
    wrong_forms = [f for i, f in forms if i != correct and f is not None]
    if key_form and wrong_forms and key_form not in wrong_forms:
        return ["the key is the only %s fraction among the choices" % key_form]
    return []


def judge_equation(fmt, parens, printed, correct, asciis, texts, seen):
    faults = print_faults(printed, parens)
    if printed.count("=") != 1:
        return ["not one equation"]
    left_text, right_text = printed.split("=")
    left, terms_left, l1 = read(left_text)
    right, terms_right, l2 = read(right_text)
    if len(l1 | l2) != 1:
        faults.append("not one letter")
    difference = sympy.expand(left - right)
    poly = sympy.Poly(difference, X)
    if poly.degree() > 1:
        return faults + ["not a linear equation"]
    a, b = poly.coeff_monomial(X), poly.coeff_monomial(1)
    if a == 0:
        solution = sympy.S.Reals if b == 0 else sympy.S.EmptySet
    else:
        solution = sympy.FiniteSet(-b / a)
    kind, value, written = read_set(asciis[correct], texts[correct])
    if kind == "all":
        right_key = solution == sympy.S.Reals
    elif kind == "none":
        right_key = solution == sympy.S.EmptySet
    else:
        right_key = solution == sympy.FiniteSet(value)
        if right_key and not number_form_ok(written, fmt):
            faults.append("key %s not written for format %d" % (written, fmt))
    if not right_key:
        faults.append("key %s but the solution is %s" % (asciis[correct], solution))
    shown = []
    for i, (a, t) in enumerate(zip(asciis, texts)):
        if not a and not t:
            continue
        k, v, w = read_set(a, t)
        shown.append((k, v))
        if i == correct:
            continue
        if k == "all" and solution == sympy.S.Reals or k == "none" and solution == sympy.S.EmptySet:
            faults.append("wrong choice %s is the solution set" % a)
        if k == "one":
            if solution != sympy.S.Reals and difference.subs(X, v) == 0:
                faults.append("wrong choice %s solves the equation" % a)
            if fmt == 0 and not v.is_integer:
                faults.append("wrong choice %s is not an integer" % a)
            if fmt == 2 and "/" in w:
                faults.append("wrong choice %s is not a decimal" % a)
    if len(set(shown)) != len(shown):
        faults.append("two choices are equal")
    faults += giveaway_faults(correct, asciis, texts)
    sig = signature(terms_left, terms_right)
    if sig in seen:
        faults.append("the same equation as %s after moving terms" % seen[sig])
    seen[sig] = printed
    return faults


def judge_distributive(fmt, parens, printed, correct, asciis, texts, seen):
    faults = print_faults(printed, True)
    problem, terms, letters = read(printed)
    if len(letters) != 1:
        faults.append("not one letter")
    want = sympy.expand(problem)
    key, key_terms, _ = read(asciis[correct])
    if sympy.expand(key - want) != 0:
        faults.append("key %s but the problem simplifies to %s" % (asciis[correct], want))
    elif len(key_terms) != len(sympy.Add.make_args(want)):
        faults.append("key %s not simplified" % asciis[correct])
    faults += print_faults(asciis[correct], True)
    values = []
    for i, a in enumerate(asciis):
        if not a:
            continue
        v, _, _ = read(a)
        values.append(sympy.expand(v))
        if i != correct and sympy.expand(v - want) == 0:
            faults.append("wrong choice %s equals the answer" % a)
    if len(set(values)) != len(values):
        faults.append("two choices are equal")
    sig = tuple(sorted(sympy.srepr(sympy.expand(t)) for t in terms))
    if sig in seen:
        faults.append("the same problem as %s" % seen[sig])
    seen[sig] = printed
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_topics_equations.py CASES")
        return 2
    checked = 0
    wrong = 0
    seen = {}
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t")
            topic, label, fmt, parens, printed, correct = fields[:6]
            asciis = fields[6:11]
            texts = fields[11:16]
            judge = judge_equation if topic == "EQ" else judge_distributive
            try:
                faults = judge(int(fmt), parens == "1", printed, int(correct), asciis, texts,
                               seen.setdefault(label, {}))
            except Exception as e:  # an unreadable question is a wrong one
                faults = ["unreadable: %s" % e]
            checked += 1
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, printed, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main())
