#!/usr/bin/env python3
"""Judges questions of the expression topics as the teacher sees them: its own reader of the phrase
words and of the bracket text, exact values with fractions.Fraction at three points, and SymPy's
reading of the first keys as a second opinion.

Input lines (tab separated; texts as the questions show them, expressions in bracket text):
  VERBAL <set> <complexity> <problem> <correct> <available> <choice0> ... <choice4>
  DIVIS  <set> <complexity> <instruction> <problem> <correct> <available> <choice0> ... <choice4>
  ORDER  <set> <format> <avoid negatives> <problem> <correct> <available> <choice0> ... <choice4> <printed>
         [<parentheses> <division style>]
         (<printed>: the AsciiMath of the expression, read with the signs and parentheses a student sees;
         <parentheses> 1: negative numbers asked in parentheses, so no operation sign stands right
         before a minus ("y - -2y/x", "xy xx -10/y"); <division style> 1: the division sign asked, so a
         fraction line stands only in a number, "3/4" or "(-3)/4")
For every question: the key (choice <correct>) is recomputed from the problem, no other shown choice
equals it, the shown choices are distinct, and no problem repeats within one set.  Prints one
"WRONG ..." line per wrong question and "checked N wrong M"; exit status 0 unless the file is
unreadable.
"""
import ast
import re
import sys
from fractions import Fraction

import sympy

OPERAND = r"(a number|\d+|[a-z])"
EXPONENT = r"(\d+(?:st|nd|rd|th)|[a-z]th|a number|\d+|[a-z])"
RELATIONS = [
    ("is greater than or equal to", ">="),
    ("is less than or equal to", "<="),
    ("is greater than", ">"),
    ("is less than", "<"),
    ("is equal to", "="),
    ("is", "="),
]


# Three assignments of every letter: equal at all three means the same expression here (the
# phrases are one operation on two operands, where chance agreement at three points cannot occur).
LETTERS = "abcdefghijklmnopqrstuvwxyz"
POINTS = [{c: Fraction(7 + 2 * ((i + k) % 5)) for i, c in enumerate(LETTERS)} for k in range(3)]


def power(a, e):
    if e.denominator != 1:
        raise ValueError("fractional exponent")
    return a ** int(e)


def operand(text):
    """A function of the point."""
    if text == "a number":
        return lambda p: p["n"]
    m = re.fullmatch(r"(\d+)(?:st|nd|rd|th)?", text)
    if m:
        value = Fraction(int(m.group(1)))
        return lambda p: value
    m = re.fullmatch(r"([a-z])th", text)
    if m:
        return lambda p: p[m.group(1)]
    return lambda p: p[text]


def ordinal_ok(text):
    m = re.fullmatch(r"(\d+)(st|nd|rd|th)", text)
    if not m:
        return True
    n = int(m.group(1))
    want = "th" if 11 <= n % 100 <= 13 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return m.group(2) == want


# (pattern, value over the operands in the order they appear in the words)
PHRASES = [
    (r"the sum of {A} and {B}", lambda a, b: a + b),
    (r"the product of {A} and {B}", lambda a, b: a * b),
    (r"the difference of {A} and {B}", lambda a, b: a - b),
    (r"the quotient of {A} and {B}", lambda a, b: a / b),
    (r"the {E} power of {A}", lambda e, a: power(a, e)),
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
    (r"{A} to the {E}", lambda a, e: power(a, e)),
]
COMPILED = [(re.compile(p.replace("{A}", OPERAND).replace("{B}", OPERAND).replace("{E}", EXPONENT)), f)
            for p, f in PHRASES]


class Reading:
    """A phrase or statement: its relation (None for a bare expression), its values at the points,
    the number on the right, and whether it names a variable."""

    def __init__(self, relation, values, right, symbolic, sympy_text=None):
        self.relation, self.values, self.right, self.symbolic = relation, values, right, symbolic
        self.sympy_text = sympy_text


def read_words(text):
    relation, right = None, None
    for words, sign in RELATIONS:
        m = re.fullmatch(r"(.*) " + words + r" (\d+)", text)
        if m:
            text, relation, right = m.group(1), sign, Fraction(int(m.group(2)))
            break
    for pattern, build in COMPILED:
        m = pattern.fullmatch(text)
        if m:
            parts = m.groups()
            if not all(ordinal_ok(p) for p in parts):
                return None
            # "the n power of 3" is no English: the exponent of this phrase is an ordinal.
            if pattern.pattern.startswith("the ") and " power of " in pattern.pattern \
                    and not re.fullmatch(r"\d+(st|nd|rd|th)|[a-z]th", parts[0]):
                return None
            operands = [operand(p) for p in parts]
            values = tuple(build(*[f(p) for f in operands]) for p in POINTS)
            symbolic = any(re.fullmatch(r"[a-z]|a number", p) for p in parts)
            return Reading(relation, values, right, symbolic)
    return None


def evaluate(node, point):
    if isinstance(node, ast.Expression):
        return evaluate(node.body, point)
    if isinstance(node, ast.Constant) and isinstance(node.value, int):
        return Fraction(node.value)
    if isinstance(node, ast.Name) and node.id in point:
        return point[node.id]
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
        return -evaluate(node.operand, point)
    if isinstance(node, ast.BinOp):
        a, b = evaluate(node.left, point), evaluate(node.right, point)
        ops = {ast.Add: lambda: a + b, ast.Sub: lambda: a - b, ast.Mult: lambda: a * b, ast.Div: lambda: a / b,
               ast.Pow: lambda: power(a, b)}
        for kind, f in ops.items():
            if isinstance(node.op, kind):
                return f()
    raise ValueError("unreadable bracket text")


def read_bracket(text):
    text = text.strip()
    if text.startswith("[") and text.endswith("]"):
        text = text[1:-1].strip()
    relation, right = None, None
    m = re.fullmatch(r"(.*?)\s*(>=|<=|<|>|=)\s*(-?\d+)", text)
    if m:
        text, relation, right = m.group(1), m.group(2), Fraction(int(m.group(3)))
    python = text.replace("^", "**")
    tree = ast.parse(python, mode="eval")
    values = tuple(evaluate(tree, p) for p in POINTS)
    symbolic = any(isinstance(n, ast.Name) for n in ast.walk(tree))
    return Reading(relation, values, right, symbolic, python)


def same(p, q):
    if p is None or q is None:
        return False
    return p.relation == q.relation and p.right == q.right and p.values == q.values


def sympy_agrees(reading, want):
    """SymPy's own verdict on a key given in bracket text against the checker's values."""
    expr = sympy.sympify(reading.sympy_text, locals={c: sympy.Symbol(c) for c in LETTERS}, rational=True)
    for point, value in zip(POINTS, want.values):
        if expr.subs({sympy.Symbol(c): sympy.Rational(v.numerator, v.denominator) for c, v in point.items()}) \
                != sympy.Rational(value.numerator, value.denominator):
            return False
    return True


SYMPY_CHECKS = [0]


def judge_verbal(complexity, problem, correct, shown):
    if complexity == 1:
        want = read_bracket(problem)
        read = [read_words(c) for c in shown]
    else:
        want = read_words(problem)
        if want is None:
            return "unreadable problem"
        if complexity == 2 and (want.relation is not None or want.symbolic):
            return "an evaluation with a variable or a relation"
        read = [read_bracket(c) for c in shown]
    if any(r is None for r in read):
        return "unreadable choice"
    if not same(read[correct], want):
        return "key does not say the problem"
    if complexity != 1 and SYMPY_CHECKS[0] < 200:
        SYMPY_CHECKS[0] += 1
        if not sympy_agrees(read[correct], want):
            return "SymPy reads the key otherwise"
    for i, r in enumerate(read):
        if i != correct and same(r, want):
            return "wrong choice %d equals the answer" % i
    if complexity == 1:
        if len(set(shown)) != len(shown):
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


class BracketReader:
    """Exact values of the bracket text of an expression: numbers, letters, + - * / ^, abs( ),
    parentheses, and side-by-side factors as products.  Records every intermediate result and
    every quotient, so the rules of the order-of-operations topic can be judged."""

    # A term is written without spaces: "6n", "10p", "xy" are one factor each.
    TOKEN = re.compile(r"\s*(?:(abs\()|(\d+(?:\.\d+)?[a-z]*|[a-z]+)|(.))")

    def __init__(self, text, values):
        self.tokens = []
        for m in self.TOKEN.finditer(text):
            if m.group(0).strip():
                self.tokens.append(next(g for g in m.groups() if g is not None))
        self.at = 0
        self.values = values
        self.results = []
        self.quotients = []
        self.letters = set()
        self.negative_numbers = False

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else None

    def take(self, want=None):
        token = self.peek()
        if token is None or (want is not None and token != want):
            raise ValueError("expected %r at %d" % (want, self.at))
        self.at += 1
        return token

    def read(self):
        value = self.sum()
        if self.peek() is not None:
            raise ValueError("trailing text")
        return value

    def sum(self):
        value = self.product()
        while self.peek() in ("+", "-"):
            op = self.take()
            right = self.term_of_sum()
            value = value + right if op == "+" else value - right
            self.results.append(value)
        return value

    def term_of_sum(self):
        # "a + (-8 (b - c))" and "a + (-1 * b)" are how a subtraction is written: the minus that
        # opens a later term (bracketed or not) is the operation, not a negative number.
        if self.peek() == "(" and self.tokens[self.at + 1:self.at + 2] == ["-"]:
            start = self.at
            self.take("(")
            self.take("-")
            value = self.product_rest(self.power())
            if self.peek() == ")":
                self.take(")")
                return -value
            self.at = start
        return self.product()

    def starts_factor(self, token):
        return token is not None and (token == "(" or token == "abs(" or token[0].isdigit() or token[0].isalpha())

    def product(self):
        return self.product_rest(self.unary())

    def product_rest(self, value):
        while True:
            token = self.peek()
            if token in ("*", "/"):
                self.take()
                right = self.unary()
                if token == "/":
                    self.quotients.append((value, right))
                    value = value / right
                else:
                    value = value * right
            elif self.starts_factor(token):
                value = value * self.power()
            else:
                return value
            self.results.append(value)

    def unary(self):
        if self.peek() == "-":
            self.take()
            value = self.unary()
            if value > 0:
                self.negative_numbers = True
            return -value
        return self.power()

    def power(self):
        base = self.atom()
        if self.peek() == "^":
            self.take()
            exponent = self.unary()
            base = power(base, exponent)
            self.results.append(base)
        return base

    def atom(self):
        token = self.take()
        if token == "(":
            value = self.sum()
            self.take(")")
            return value
        if token == "abs(":
            value = abs(self.sum())
            self.take(")")
            return value
        m = re.fullmatch(r"(\d+(?:\.\d+)?)?([a-z]*)", token)
        if not m or not token:
            raise ValueError("unexpected " + token)
        value = Fraction(m.group(1)) if m.group(1) else Fraction(1)
        for letter in m.group(2):
            self.letters.add(letter)
            if letter not in self.values:
                raise ValueError("no value for " + letter)
            value *= self.values[letter]
        return value


def bracket_value(text, values=None):
    text = text.strip()
    if text.startswith("[") and text.endswith("]"):
        text = text[1:-1]
    reader = BracketReader(text, values or {})
    return reader.read(), reader


class PrintedReader:
    """Exact value of an expression as a student reads it in print (its AsciiMath): side-by-side
    factors multiply, a minus after an operand subtracts, "/" is a fraction line (tighter than any
    operation), "-:" divides, |...| is an absolute value."""

    # A mixed number "2 1/3" is one token.
    TOKEN = re.compile(r"\s*(-:|xx|cdot|\d+ \d+/\d+|\d+(?:\.\d+)?|[a-z]|\S)")

    def __init__(self, text, values):
        self.tokens = [m.group(1) for m in self.TOKEN.finditer(text) if m.group(1)]
        self.at = 0
        self.values = values
        self.bars = 0

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else None

    def take(self, want=None):
        token = self.peek()
        if token is None or (want is not None and token != want):
            raise ValueError("printed text: expected %r at %d" % (want, self.at))
        self.at += 1
        return token

    def read(self):
        value = self.sum()
        if self.peek() is not None:
            raise ValueError("printed text: trailing " + self.peek())
        return value

    def sum(self):
        value = self.term()
        while self.peek() in ("+", "-"):
            op = self.take()
            right = self.term()
            value = value + right if op == "+" else value - right
        return value

    def starts_factor(self, token):
        if token is None:
            return False
        if token == "|":
            return self.bars == 0
        return token == "(" or token[0].isdigit() or token[0].isalpha() and token not in ("xx", "cdot")

    def term(self):
        value = self.signed()
        while True:
            token = self.peek()
            if token in ("*", "xx", "cdot"):
                self.take()
                value = value * self.signed()
            elif token == "-:":
                self.take()
                value = value / self.signed()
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
            base = power(base, self.atom())
        return base

    def atom(self):
        token = self.take()
        if token == "-":
            return -self.atom()
        if token in ("(", "{"):
            value = self.sum()
            self.take(")" if token == "(" else "}")
            return value
        if token == "|":
            outer = self.bars
            self.bars = outer + 1
            value = abs(self.sum())
            self.take("|")
            self.bars = outer
            return value
        if token[0].isdigit():
            whole, _, part = token.partition(" ")
            return Fraction(whole) + (Fraction(part) if part else 0)
        if token in self.values:
            return self.values[token]
        raise ValueError("printed text: unexpected " + token)


# A key or choice: one number as a student would write it (integer, decimal, fraction, mixed).
PLAIN_NUMBER = re.compile(r"\[?\s*-?\(?\s*-?\d+(?:\.\d+)?(?:\s*\+?\s*\d+\s*/\s*\d+|\s*/\s*\d+)?\s*\)?\s*\]?")


SIGNS = ("+", "-", "xx", "cdot", "*", "-:")


def fraction_lines_are_numbers(tokens):
    """Every "/" of the printed tokens stands between the integers of one fraction number."""
    for i, token in enumerate(tokens):
        if token != "/":
            continue
        before, after = tokens[i - 1] if i > 0 else None, tokens[i + 1] if i + 1 < len(tokens) else None
        number_before = before is not None and before.isdigit()
        negative_before = i >= 4 and tokens[i - 4] == "(" and tokens[i - 3] == "-" and tokens[i - 2].isdigit() \
            and before == ")"
        if not (number_before or negative_before) or after is None or not after.isdigit():
            return False
    return True


def judge_order(number_format, avoid, problem, correct, shown, printed=None, parentheses=False,
                division_sign=False):
    m = re.fullmatch(r"\[(.*?)\](?:; use (.*))?", problem)
    if not m:
        return "unreadable problem"
    values = {}
    if m.group(2):
        listed = re.findall(r"\[\s*([a-z])\s*=\s*([^\]]+)\]", m.group(2))
        for letter, text in listed:
            values[letter] = bracket_value(text)[0]
        joined = ["[%s = %s]" % item for item in listed]
        want = joined[0] if len(joined) == 1 else ", ".join(joined[:-1]) + ", and " + joined[-1]
        if re.sub(r"\s+", " ", m.group(2)) != re.sub(r"\s+", " ", want) or len(listed) not in (2, 3):
            return "values not listed as a, b, and c"
    value, reader = bracket_value(m.group(1), values)
    if m.group(2) and reader.letters != set(values):
        return "listed values and used letters differ"
    if m.group(2) and len(reader.letters) < 2:
        return "fewer than two variables"
    answers = []
    for c in shown:
        answers.append(bracket_value(c)[0])
    if answers[correct] != value:
        return "key %s, want %s" % (answers[correct], value)
    if printed:
        shown_reader = PrintedReader(printed, values)
        tokens = [None] + shown_reader.tokens + [None]
        products = ("*", "xx", "cdot")
        for i in range(1, len(tokens) - 1):
            before, token, after = tokens[i - 1], tokens[i], tokens[i + 1]
            if token == "1" and after not in ("/", "^") and before not in ("/", "^", "-") \
                    and (before in products or after in products):
                return "a factor 1 is printed: " + printed
        if parentheses:
            for before, token in zip(tokens, tokens[1:]):
                if before in SIGNS and token == "-":
                    return "a negative after %s without parentheses: %s" % (before, printed)
        if division_sign and not fraction_lines_are_numbers(shown_reader.tokens):
            return "a fraction line where the division sign was asked: " + printed
        read_value = shown_reader.read()
        if read_value != value:
            return "read as printed %s is %s, key %s" % (printed, read_value, value)
    for i, c in enumerate(shown):
        if not PLAIN_NUMBER.fullmatch(c.strip()):
            return "choice %d is not worked out to one number: %s" % (i, c)
    if len(set(answers)) != len(answers):
        return "choices repeat a value"
    if number_format == 0:
        if value.denominator != 1:
            return "an integer question with a fraction for its answer"
        if any((a / b).denominator != 1 for a, b in reader.quotients if not m.group(2) or b.denominator == 1):
            return "an integer quotient that is not whole"
    if avoid:
        if value < 0 or any(a < 0 for a in answers):
            return "a negative answer or choice"
        if any(r < 0 for r in reader.results) or reader.negative_numbers:
            return "a negative number or intermediate result"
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
                if kind == "ORDER":
                    problem, correct, available = parts[4], int(parts[5]), int(parts[6])
                    printed = parts[12] if len(parts) > 12 else None
                    parentheses = len(parts) > 13 and parts[13] == "1"
                    division_sign = len(parts) > 14 and parts[14] == "1"
                    verdict = judge_order(complexity, parts[3] == "1", problem, correct, parts[7:7 + available],
                                          printed, parentheses, division_sign)
                    # A repeat is judged by what is printed: two trees can print alike.
                    if printed:
                        problem = printed + "; use" + problem.partition("; use")[2]
                elif kind == "VERBAL":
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
