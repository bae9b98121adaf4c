#!/usr/bin/env python3
"""Writes bench/expression/reference_corpus.txt: the teacher inputs the side-by-side benchmark times,
one line each, "kind<TAB>text", in the shapes the topics build.  Seeded: the same file every run.
The text is the program's linear text (degrees by default, root(index, radicand), log(base,
argument)); the benchmark writes the outside library's input from the tree the program reads, so
that both sides are given one expression.  A system's equations are separated by ";" and its
unknowns follow "|".

  python3 scripts/bench-corpus.py            # rewrite the file
  python3 scripts/bench-corpus.py --check    # exit 1 when the file is not what the script writes
"""
import pathlib
import random
import sys

SEED = 20260
PER_KIND = 40
OUT = pathlib.Path(__file__).resolve().parent.parent / "bench" / "expression" / "reference_corpus.txt"


def nz(rng, lo, hi):
    while True:
        v = rng.randint(lo, hi)
        if v != 0:
            return v


def signed(v):
    return f"+{v}" if v >= 0 else f"{v}"


def polynomials(rng):
    out = []
    for _ in range(PER_KIND):
        a, b, c, d = (nz(rng, -9, 9) for _ in range(4))
        shape = rng.randint(0, 5)
        if shape == 0:
            t = f"({a}x{signed(b)})({c}x{signed(d)})"
        elif shape == 1:
            t = f"({a}x^2{signed(b)}x{signed(c)})+({d}x^2{signed(a)}x{signed(b)})"
        elif shape == 2:
            t = f"({a}x{signed(b)}y)^{rng.randint(2, 4)}"
        elif shape == 3:
            t = f"{a}x({b}x^2{signed(c)}x{signed(d)})"
        elif shape == 4:
            t = f"(x{signed(a)})(x{signed(b)})(x{signed(c)})"
        else:
            t = f"({a}x^2{signed(b)})-({c}x^2{signed(d)}x{signed(a)})"
        out.append(t)
    return out


def rationals(rng):
    out = []
    for _ in range(PER_KIND):
        a, b, c, d = (nz(rng, -9, 9) for _ in range(4))
        shape = rng.randint(0, 4)
        if shape == 0:
            t = f"{a}/(x{signed(b)}){signed(c)}/(x{signed(d)})"
        elif shape == 1:
            t = f"(x^2{signed(-b * b)})/(x{signed(b)})"
        elif shape == 2:
            t = f"({a}x{signed(b)})/({c}x)*{d}x^2/(x{signed(a)})"
        elif shape == 3:
            t = f"{a}/{abs(b) + 1}x{signed(c)}/{abs(d) + 1}"
        else:
            t = f"(x{signed(a)})/(x{signed(b)}){signed(-c)}/(x{signed(b)})"
        out.append(t)
    return out


def radicals(rng):
    out = []
    squares = [4, 9, 16, 25, 36, 49]
    for _ in range(PER_KIND):
        free = rng.choice([2, 3, 5, 6, 7, 10])
        a, b, c = (nz(rng, -6, 6) for _ in range(3))
        s = rng.choice(squares)
        shape = rng.randint(0, 7)
        if shape == 0:
            t = f"sqrt({s * free})"
        elif shape == 1:
            t = f"{a}sqrt({free}){signed(b)}sqrt({s * free})"
        elif shape == 2:
            t = f"sqrt({free})sqrt({s * free})"
        elif shape == 3:
            t = f"{abs(a)}/sqrt({free})"
        elif shape == 4:
            t = f"sqrt({s}x^2){signed(b)}x"
        elif shape == 5:
            t = f"root(3,{rng.choice([8, 27, 64, 125]) * free})"
        elif shape == 6:
            t = f"({a}+sqrt({free}))({b}-sqrt({free}))"
        else:
            # The distance formula as the coordinate topics build it.
            t = f"sqrt(({a}{signed(-b)})^2+({c}{signed(a)})^2)"
        out.append(t)
    return out


def trigonometry(rng):
    out = []
    names = ["sin", "cos", "tan", "sec", "csc", "cot"]
    for _ in range(PER_KIND):
        angle = rng.choice([15 * rng.randint(0, 23), 45 * rng.randint(0, 7) + 22.5])
        angle = int(angle) if angle == int(angle) else angle
        f, g = rng.choice(names), rng.choice(names)
        # Quadrantal angles leave tan, sec, csc or cot undefined: the library throws there.
        if angle % 90 == 0:
            f, g = rng.choice(["sin", "cos"]), rng.choice(["sin", "cos"])
        a, b = nz(rng, -4, 4), nz(rng, -4, 4)
        shape = rng.randint(0, 5)
        if shape == 0:
            t = f"{f}({angle})"
        elif shape == 1:
            t = f"{f}({angle})^2{signed(a)}"
        elif shape == 2:
            t = f"{a}{f}({angle}){signed(nz(rng, -4, 4))}{g}({angle})"
        elif shape == 3:
            t = "sin(x)^2+cos(x)^2"
        elif shape == 4:
            t = f"{a}sin(x)cos(x){signed(b)}{f}({angle})x"
        else:
            t = f"tan(x)cos(x){signed(a)}sin(x)"
        out.append(t)
    return out


def exponentials(rng):
    out = []
    for _ in range(PER_KIND):
        a, b = rng.randint(1, 5), rng.randint(1, 5)
        base = rng.choice([2, 3, 5, 10])
        shape = rng.randint(0, 4)
        if shape == 0:
            t = f"x^{a}x^{b}"
        elif shape == 1:
            t = f"(x^{a})^{b}"
        elif shape == 2:
            t = f"log({base},{base ** a})"
        elif shape == 3:
            t = f"e^({a}x)e^({b}x)"
        else:
            t = f"{a}x^{b}/x"
        out.append(t)
    return out


def linear_systems(rng):
    out = []
    for i in range(PER_KIND):
        n = 2 if i % 4 else 3
        letters = "xyz"[:n]
        sol = [rng.randint(-6, 6) for _ in range(n)]
        eqs = []
        for _ in range(n):
            cs = [nz(rng, -7, 7) for _ in range(n)]
            rhs = sum(c * s for c, s in zip(cs, sol))
            left = "".join(f"{signed(c)}{v}" for c, v in zip(cs, letters)).lstrip("+")
            eqs.append(f"{left}={rhs}")
        out.append(";".join(eqs) + "|" + letters)
    return out


def equations(rng):
    out = []
    for _ in range(PER_KIND):
        a, b, c, d = (nz(rng, -9, 9) for _ in range(4))
        shape = rng.randint(0, 3)
        if shape == 0:
            t = f"x{signed(a)}={b}"
        elif shape == 1:
            t = f"{a}x{signed(b)}={c}"
        elif shape == 2:
            # Unequal coefficients of x on the two sides: one solution, as the topics ask.
            c = c if c != a else a + 1
            t = f"{a}(x{signed(b)})={c}x{signed(d)}"
        else:
            e = a + d + nz(rng, -3, 3)
            t = f"{a}(x{signed(b)}){signed(d)}(x{signed(c)})={e}x{signed(b)}"
        out.append(t + "|x")
    return out


KINDS = [
    ("polynomials", polynomials),
    ("rational expressions", rationals),
    ("radicals", radicals),
    ("trigonometry in degrees", trigonometry),
    ("exponentials and logs", exponentials),
    ("linear systems", linear_systems),
    ("linear equations", equations),
]


def corpus():
    rng = random.Random(SEED)
    lines = []
    for kind, make in KINDS:
        for text in make(rng):
            lines.append(f"{kind}\t{text}")
    return "\n".join(lines) + "\n"


def main():
    text = corpus()
    if "--check" in sys.argv:
        return 0 if OUT.exists() and OUT.read_text() == text else 1
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
