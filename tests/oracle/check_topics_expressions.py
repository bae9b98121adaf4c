#!/usr/bin/env python3
"""Judges questions of the expression topics as the teacher sees them, with its own reader of the
phrase words, fractions.Fraction and SymPy.

Input lines (tab separated; texts as the questions show them, expressions in bracket text):
  VERBAL <set> <complexity> <problem> <correct> <available> <choice0> ... <choice4>
  DIVIS  <set> <complexity> <instruction> <problem> <correct> <available> <choice0> ... <choice4>
For every question: the key (choice <correct>) is recomputed from the problem, no other shown choice
equals it, the shown choices are distinct, and no problem repeats within one set.  Prints one
"WRONG ..." line per wrong question and "checked N wrong M"; exit status 0 unless the file is
unreadable.
"""
import re
import sys
from fractions import Fraction

import sympy

OPERAND = r"(a number|\d+|[a-z])"
EXPONENT = r"(\d+(?:st|nd|rd|th)|a number|\d+|[a-z])"
RELATIONS = [
    ("is greater than or equal to", ">="),
    ("is less than or equal to", "<="),
    ("is greater than", ">"),
    ("is less than", "<"),
    ("is equal to", "="),
    ("is", "="),
]


def operand(text):
    if text == "a number":
        return sympy.Symbol("n")
    m = re.fullmatch(r"(\d+)(?:st|nd|rd|th)?", text)
    if m:
        return sympy.Integer(int(m.group(1)))
    return sympy.Symbol(text)


def ordinal_ok(text):
    m = re.fullmatch(r"(\d+)(st|nd|rd|th)", text)
    if not m:
        return True
    n = int(m.group(1))
    want = {2: "nd", 3: "rd"}.get(n, "th")
    return m.group(2) == want


# (pattern, builder over the operands in the order they appear in the words)
PHRASES = [
    (r"the sum of {A} and {B}", lambda a, b: sympy.Add(a, b, evaluate=False)),
    (r"the product of {A} and {B}", lambda a, b: sympy.Mul(a, b, evaluate=False)),
    (r"the difference of {A} and {B}", lambda a, b: a - b),
    (r"the quotient of {A} and {B}", lambda a, b: a / b),
    (r"the {E} power of {A}", lambda e, a: a ** e),
    (r"twice {A}", lambda a: 2 * a),
    (r"half of {A}", lambda a: a / 2),
    (r"{A} increased by {B}", lambda a, b: a + b),
    (r"{B} more than {A}", lambda b, a: a + b),
    (r"{A} plus {B}", lambda a, b: a + b),
    (r"{A} times {B}", lambda a, b: a * b),
    (r"{A} decreased by {B}", lambda a, b: a - b),
    (r"{B} less than {A}", lambda b, a: a - b),
    (r"{A} minus {B}", lambda a, b: a - b),
    (r"{A} divided by {B}", lambda a, b: a / b),
    (r"{A} squared", lambda a: a ** 2),
    (r"{A} cubed", lambda a: a ** 3),
    (r"{A} to the {E}", lambda a, e: a ** e),
]
COMPILED = [(re.compile(p.replace("{A}", OPERAND).replace("{B}", OPERAND).replace("{E}", EXPONENT)), f)
            for p, f in PHRASES]


def read_words(text):
    """(relation or None, left sympy expression, right number or None), or None when unreadable."""
    relation, right = None, None
    for words, sign in RELATIONS:
        m = re.fullmatch(r"(.*) " + words + r" (\d+)", text)
        if m:
            text, relation, right = m.group(1), sign, sympy.Integer(int(m.group(2)))
            break
    for pattern, build in COMPILED:
        m = pattern.fullmatch(text)
        if m:
            parts = m.groups()
            if not all(ordinal_ok(p) for p in parts):
                return None
            with sympy.evaluate(True):
                return relation, sympy.nsimplify(build(*[operand(p) for p in parts])), right
    return None


def read_bracket(text):
    """The same triple from a choice or problem in bracket text."""
    text = text.strip()
    if text.startswith("[") and text.endswith("]"):
        text = text[1:-1].strip()
    relation, right = None, None
    m = re.fullmatch(r"(.*?)\s*(>=|<=|<|>|=)\s*(-?\d+)", text)
    if m:
        text, relation, right = m.group(1), m.group(2), sympy.Integer(int(m.group(3)))
    expr = sympy.sympify(text.replace("^", "**"), locals={c: sympy.Symbol(c) for c in "abcdefghijklmnopqrstuvwxyz"},
                         rational=True)
    return relation, expr, right


def same(p, q):
    if p is None or q is None:
        return False
    if p[0] != q[0] or p[2] != q[2]:
        return False
    return sympy.cancel(p[1] - q[1]) == 0


def judge_verbal(complexity, problem, correct, shown):
    if complexity == 1:
        want = read_bracket(problem)
        read = [read_words(c) for c in shown]
        texts = shown
    else:
        want = read_words(problem)
        if want is None:
            return "unreadable problem"
        if complexity == 2:
            if want[0] is not None or want[1].free_symbols:
                return "an evaluation with a variable or a relation"
            want = (None, Fraction(str(want[1])), None)
        read = []
        for c in shown:
            r = read_bracket(c)
            read.append((r[0], Fraction(str(r[1])), r[2]) if complexity == 2 and not r[1].free_symbols else r)
        texts = shown
    if any(r is None for r in read):
        return "unreadable choice"
    if complexity == 2:
        if read[correct] != want:
            return "key %s, want %s" % (read[correct][1], want[1])
        values = [r[1] for r in read]
        if len(set(values)) != len(values):
            return "choices repeat a value"
        return None
    if not same(read[correct], want):
        return "key does not say the problem"
    for i, r in enumerate(read):
        if i != correct and same(r, want):
            return "wrong choice %d equals the answer" % i
    if complexity == 1:
        if len(set(texts)) != len(texts):
            return "choices repeat"
    else:
        for i in range(len(read)):
            for j in range(i):
                if same(read[i], read[j]):
                    return "choices %d and %d are equal" % (j, i)
    return None


def judge_divis(complexity, instruction, problem, correct, shown):
    numbers = [int(n) for n in re.findall(r"\d+", problem)]
    if complexity == 0:
        if len(numbers) != 2 or " by " not in problem:
            return "unreadable problem"
        m, d = numbers
        if m <= d:
            return "number not above its divisor"
        want = "Yes" if Fraction(m, d).denominator == 1 else "No"
        if sorted(shown) != ["No", "Yes"]:
            return "choices are not Yes and No"
        return None if shown[correct] == want else "key %s, want %s" % (shown[correct], want)
    m = re.fullmatch(r"Which, of ([\d, ]+), are factors of: ", instruction)
    if not m or len(numbers) != 1:
        return "unreadable problem"
    divisors = [int(d) for d in m.group(1).split(", ")]
    n = numbers[0]
    hits = [d for d in divisors if Fraction(n, d).denominator == 1]
    want = ", ".join(str(d) for d in hits) if hits else "None"
    if shown[correct] != want:
        return "key %s, want %s" % (shown[correct], want)
    if len(set(shown)) != len(shown):
        return "choices repeat"
    for c in shown:
        if c != "None" and any(int(d) not in divisors for d in c.split(", ")):
            return "a choice names a divisor not in use: " + c
    return None


def main():
    checked = wrong = 0
    problems = {}
    with open(sys.argv[1], encoding="utf-8") as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 3:
                continue
            checked += 1
            kind, label, complexity = parts[0], parts[1], int(parts[2])
            try:
                if kind == "VERBAL":
                    problem, correct, available = parts[3], int(parts[4]), int(parts[5])
                    verdict = judge_verbal(complexity, problem, correct, parts[6:6 + available])
                else:
                    problem, correct, available = parts[4], int(parts[5]), int(parts[6])
                    verdict = judge_divis(complexity, parts[3], problem, correct, parts[7:7 + available])
                    problem = parts[3] + problem
            except Exception as error:  # an unreadable line is a wrong case, not a crash
                verdict = "error %r" % (error,)
            seen = problems.setdefault(label, set())
            if verdict is None and problem in seen:
                verdict = "repeated problem in its set"
            seen.add(problem)
            if verdict is not None:
                wrong += 1
                print("WRONG", verdict, "|", line.rstrip("\n"))
    print("checked %d wrong %d" % (checked, wrong))


if __name__ == "__main__":
    main()
