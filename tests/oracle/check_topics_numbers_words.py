#!/usr/bin/env python3
"""Judges the reading-and-writing-numbers questions with a number-word reader of its own.

Input lines (tab separated):
  WORDS <label> <set> <direction> <commas> <problem> <correct index> <choice 0> ... <choice n-1>
direction 0: the problem is a numeral and the choices are words; 1: the problem is words and the
choices are numerals. The key must read as the problem's number (and, as a numeral, be grouped by
threes with commas when asked); a wrong choice must not read as that number; choices must differ
in text and in value;
a set asks no number twice; no text has a space before a comma, two spaces or spaces at an end.
Prints one "WRONG ..." line per wrong case and "checked N wrong M".
"""
import re
import sys
from fractions import Fraction

UNITS = {w: i for i, w in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
    "sixteen seventeen eighteen nineteen".split())}
TENS = {w: 10 * (i + 2) for i, w in enumerate("twenty thirty forty fifty sixty seventy eighty ninety".split())}
SCALES = {"thousand": 10**3, "million": 10**6, "billion": 10**9, "trillion": 10**12,
          "quadrillion": 10**15, "quintillion": 10**18}
PLACES = {"tenth": 1, "hundredth": 2, "thousandth": 3, "ten-thousandth": 4, "hundred-thousandth": 5,
          "millionth": 6, "ten-millionth": 7, "hundred-millionth": 8, "billionth": 9}


def whole_words(text):
    """An integer from words such as "one million, two hundred thirty-four thousand, five"."""
    total = 0
    group = 0
    last_scale = None
    for word in text.replace(",", " ").split():
        if word in UNITS:
            group += UNITS[word]
        elif word in TENS:
            group += TENS[word]
        elif "-" in word and word.split("-")[0] in TENS and word.split("-")[1] in UNITS:
            group += TENS[word.split("-")[0]] + UNITS[word.split("-")[1]]
        elif word == "hundred":
            if group == 0 or group > 9:
                raise ValueError("hundred after %d" % group)
            group *= 100
        elif word in SCALES:
            scale = SCALES[word]
            if group == 0 or (last_scale is not None and scale >= last_scale):
                raise ValueError("period names out of order in %r" % text)
            total += group * scale
            group = 0
            last_scale = scale
        else:
            raise ValueError("unknown word %r" % word)
    return total + group


def read_words(text):
    text = " ".join(text.split())
    whole, _, decimal = text.partition(" and ")
    if not decimal:
        words = text.split(" ")
        last = words[-1].rstrip("s")
        if last in PLACES:
            whole, decimal = "", text
        else:
            return Fraction(whole_words(text))
    place_word = decimal.split(" ")[-1]
    digits = PLACES.get(place_word.rstrip("s")) if place_word.endswith("s") else PLACES.get(place_word)
    if digits is None:
        raise ValueError("no place name in %r" % decimal)
    numerator = whole_words(decimal[: -len(place_word)].strip())
    if (numerator == 1) != (not place_word.endswith("s")):
        raise ValueError("plural of the place name does not fit %r" % decimal)
    return Fraction(whole_words(whole) if whole else 0) + Fraction(numerator, 10**digits)


def read_numeral(text):
    t = text.strip()
    if not re.fullmatch(r"[0-9][0-9, ]*(\.[0-9 ]+)?", t):
        raise ValueError("not a numeral: %r" % text)
    return Fraction(t.replace(",", "").replace(" ", ""))


def grouped(text, commas):
    whole = text.strip().split(".")[0]
    if not commas:
        return "," not in whole
    return re.fullmatch(r"\d{1,3}(,\d{3})*", whole) is not None


def main(path):
    checked = wrong = 0
    seen = {}
    with open(path) as cases:
        for line in cases:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 8:
                continue
            _, label, set_id, direction, commas, problem, correct = parts[:7]
            choices = parts[7:]
            checked += 1
            faults = []
            to_words = direction == "0"
            try:
                value = read_numeral(problem) if to_words else read_words(problem)
            except ValueError as error:
                wrong += 1
                print("WRONG %s unreadable problem: %s" % (label, error))
                continue
            k = int(correct)
            read_values = []
            for i, choice in enumerate(choices):
                try:
                    v = read_words(choice) if to_words else read_numeral(choice)
                except ValueError as error:
                    if i == k:
                        faults.append("key unreadable: %s" % error)
                    continue
                if v in read_values:
                    faults.append("choice %s equals another in value" % choice)
                read_values.append(v)
                if i == k and v != value:
                    faults.append("key %s reads %s, not %s" % (choice, v, value))
                if i == k and not to_words and not grouped(choice, commas == "1"):
                    faults.append("key %s grouped wrongly" % choice)
                if i != k and v == value:
                    faults.append("wrong choice %s reads as the answer" % choice)
            if len(set(choices)) != len(choices):
                faults.append("choices repeat")
            for t in [problem] + choices:
                if " ," in t or "  " in t or t != t.strip():
                    faults.append("spacing of %r" % t)
            if (set_id, value) in seen:
                faults.append("asked before in %s" % seen[(set_id, value)])
            seen[(set_id, value)] = label
            if faults:
                wrong += 1
                print("WRONG %s %s: %s" % (label, problem, "; ".join(faults)))
    print("checked %d wrong %d" % (checked, wrong))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
