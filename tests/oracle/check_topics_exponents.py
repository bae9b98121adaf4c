#!/usr/bin/env python3
# Judges the properties-of-exponents questions from what a student reads: the printed problem and
# choices (AsciiMath) are read by an own reader (side-by-side factors multiply, "/" takes the
# groups on each side, "^" a number, letter or group), then SymPy decides.
#   EXP <label> <numeric> <problem> <correct> <shown> <choice 0> ... <choice 4>
# Checks: the key equals the problem in value; it is simplified (one coefficient in lowest terms
# over letters that appear once, on one side of the bar, with positive exponents other than 1; a
# numeric key is a power of the base or its reciprocal); a numeric problem writes one base, the
# key's; no problem is printed as its own answer; no wrong choice equals the key or another choice in value; no
# two problems of a set are printed alike.
import re
import sys
from fractions import Fraction

import sympy

TOKEN = re.compile(r"\s*(\d+|[a-z]|\S)")


class Reader:
    # With a point, letters read as its exact values and the result is a Fraction.
    def __init__(self, text, point=None):
        self.point = point
        self.tokens = [m.group(1) for m in TOKEN.finditer(text)]
        self.at = 0
        self.exponents = []

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else None

    def take(self, want=None):
        t = self.peek()
        if t is None or (want is not None and t != want):
            raise ValueError("expected %r at %d in %s" % (want, self.at, "".join(self.tokens)))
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
        value = self.factor()
        while self.peek() is not None and self.peek() not in ("+", "-", ")"):
            if self.peek() == "*":
                self.take()
            value = value * self.factor()
        return value

    def factor(self):
        value = self.unit()
        if self.peek() == "/":
            self.take()
            value = value / self.unit()
        return value

    def unit(self):
        base = self.primary()
        if self.peek() == "^":
            self.take()
            if self.peek() == "-":
                self.take()
                n = -int(self.take())
            elif self.peek() == "(":
                self.take()
                n = self.expr()
                self.take(")")
            else:
                n = int(self.take())
            self.exponents.append(n)
            if self.point is not None:
                return Fraction(base) ** int(n)
            return sympy.Pow(base, n)
        return base

    def primary(self):
        t = self.take()
        if t == "(":
            e = self.expr()
            self.take(")")
            return e
        if t.isdigit():
            return Fraction(int(t)) if self.point is not None else sympy.Integer(int(t))
        if t.isalpha():
            return self.point[t] if self.point is not None else sympy.Symbol(t)
        if t == "-":
            return -self.unit()
        raise ValueError("unexpected " + t)


# Rational points where no two distinct monomial quotients of these sizes agree: unlike primes.
POINTS = [{c: Fraction(p, q) for c, p, q in zip("abcdefghijklmnopqrstuvwxyz", primes, reversed(primes))}
          for primes in ([3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89,
                          97, 101, 103],
                         [107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181, 191, 193,
                          197, 199, 211, 223, 227, 229, 233, 239, 241])]


def values_at_points(text):
    return tuple(Reader(text, point).read() for point in POINTS)


def same_value(a, b):
    """Equal in value: texts with their exact values at two points of unlike primes; only when those
    agree does SymPy's cancel decide."""
    if a[1] != b[1]:
        return False
    return sympy.cancel(a[0] - b[0]) == 0


def read(text):
    r = Reader(text)
    return r.read(), r


def simplified_form(text, reader, value, numeric):
    """Why the key is not written as simplified, or None."""
    if any(isinstance(n, int) and n < 0 for n in reader.exponents):
        return "negative exponent"
    if re.search(r"\^[01](?!\d)", text):
        return "exponent 0 or 1 shown"
    if numeric:
        return None if re.fullmatch(r"-?\(?-?\d+\)?(\^\d+)?|-?1/\(?-?\d+\)?(\^\d+)?|-?\d+/\(?-?\d+\)?(\^\d+)?", text) \
            else "not one power of the base"
    top, bottom = sympy.fraction(sympy.together(value))
    seen = []
    coefficients = []
    for part in (top, bottom):
        coefficient, factors = part.as_coeff_mul()
        coefficients.append(coefficient)
        for f in factors:
            base, exponent = f.as_base_exp()
            if not isinstance(base, sympy.Symbol) or not exponent.is_Integer or exponent < 1:
                return "factor %s is not a letter power" % f
            seen.append(base)
    if len(seen) != len(set(seen)):
        return "a letter twice"
    # Letters appear once in the text too (x x^2 unmultiplied would pass SymPy).
    letters = re.findall(r"[a-z]", text)
    if len(letters) != len(set(letters)):
        return "a letter written twice"
    if sympy.gcd(coefficients[0], coefficients[1]) != 1:
        return "coefficient not in lowest terms"
    return None


def bases(text):
    """The numbers a numeric problem or key writes as bases or factors (not its exponents, not 1)."""
    tokens = [m.group(1) for m in TOKEN.finditer(text)]
    out = set()
    for i, t in enumerate(tokens):
        if not t.isdigit() or t == "1":
            continue
        j = i - 1
        while j >= 0 and tokens[j] in ("(", "-"):
            j -= 1
        if j >= 0 and tokens[j] == "^":
            continue
        out.add(int(t))
    return out


def numeric_text_fault(problem, key_text):
    """Why a numeric problem reads wrong to a student, or None: one base throughout (a 16 beside a
    4, or a power printed as its value, asks for another skill)."""
    b = bases(problem)
    if len(b) > 1:
        return "the problem mixes the bases %s" % sorted(b)
    k = bases(key_text)
    if b and k and b != k:
        return "the problem's base %s is not the key's %s" % (sorted(b), sorted(k))
    return None


def own_answer(problem, key_text):
    """A problem already written as its simplified answer leaves nothing to do."""
    strip = lambda t: re.sub(r"[\s()]", "", t)
    return "the problem prints its own answer" if strip(problem) == strip(key_text) else None


def main():
    checked = wrong = 0
    problems = {}
    for line in open(sys.argv[1], encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if fields[0] != "EXP":
            continue
        _, label, numeric, problem, correct, shown = fields[:6]
        choices = fields[6:11]
        checked += 1
        why = None
        try:
            p, _ = read(problem)
            correct = int(correct)
            key_text = choices[correct]
            k, key_reader = read(key_text)
            if sympy.cancel(p - k) != 0:
                why = "key %s is not the problem's value" % key_text
            else:
                why = simplified_form(key_text, key_reader, k, numeric == "1")
            if numeric == "1":
                why = why or numeric_text_fault(problem, key_text)
            why = why or own_answer(problem, key_text)
            values = [(k, values_at_points(key_text))]
            for i in range(int(shown)):
                if i == correct:
                    continue
                w = (read(choices[i])[0], values_at_points(choices[i]))
                if any(same_value(w, v) for v in values):
                    why = why or "choice %s equals the key or another choice" % choices[i]
                values.append(w)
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
