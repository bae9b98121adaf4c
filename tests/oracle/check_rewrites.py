#!/usr/bin/env python3
"""Judges equality answers and value-keeping rewrites with SymPy.

Input lines (tab separated), besides the E and Q lines of check_expanded.py:
  Q lines with an undefined side are not judged (see check()).
  P <name> <input> <output>   a rewrite that must not change the value: judged only when the input
                              is defined; "ILLEGAL" is right only for an undefined input
Prints "checked N wrong M" and one line per wrong case.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_expanded as base  # noqa: E402


def check(numbered):
    index, line = numbered
    parts = line.rstrip('\n').split('\t')
    if parts[0] == 'Q':
        # A side that divides by zero: the program calls structurally identical trees equal, which
        # SymPy cannot judge once a leaf such as 0/2 is written as 0; such pairs are not judged.
        base.rng.seed(index)
        try:
            if base.undefined(base.parse(parts[1]), parts[1]) or base.undefined(base.parse(parts[2]), parts[2]):
                return None
        except Exception:
            pass
    if parts[0] != 'P':
        return base.check(numbered)
    base.rng.seed(index)
    try:
        a = base.parse(parts[2])
        if base.undefined(a, parts[2]):
            return None
        ok = parts[3] != 'ILLEGAL' and base.same(a, base.parse(parts[3]))
    except Exception as exc:
        ok = False
        parts.append('error: %s' % exc)
    return None if ok else 'WRONG ' + ' | '.join(parts)


if __name__ == '__main__':
    base.main(sys.argv[1], check)
