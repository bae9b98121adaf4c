#!/usr/bin/env python3
"""Judges equation and linear inequality answers with SymPy over the reals.

Input lines (tab separated):
  E <family> <lhs> <rhs> <state> <values>   state LIST, ALLEXCEPT, ALL or FAILED; values are the
                                            real solutions (or exceptions) as decimals, comma separated
  I <family> <lhs> <op> <rhs> <op'> <value> our answer x op' value; op' FAILED when not solved
  EX and IX, the same with the decimals of the sides read as the fractions they are written as, and
  our values as exact SymPy text (";" between values): the answers must be those very rationals
Prints "checked N wrong M" and one line per wrong case.
"""
import sys

from sympy import Complement, Eq, FiniteSet, Interval, S, Symbol, oo, solve_univariate_inequality, solveset, sympify

x = Symbol('x', real=True)
TOL = 1e-9


def values(text):
    return sorted(float(v) for v in text.split(',') if v)


def same_values(ours, theirs):
    if len(ours) != len(theirs):
        return False
    return all(abs(a - b) <= TOL * max(1.0, abs(b)) for a, b in zip(ours, theirs))


def finite_values(s):
    if s == S.EmptySet:
        return []
    if not isinstance(s, FiniteSet):
        return None
    return sorted(float(v) for v in s)


def exact(text):
    return sympify(text, locals={'x': x}, rational=True)


def check_exact_equation(parts):
    _, family, lhs, rhs, state, vals = parts
    theirs = solveset(Eq(exact(lhs), exact(rhs)), x, S.Reals)
    ours = [exact(v) for v in vals.split(';') if v]
    if state != 'LIST' or not (theirs == S.EmptySet or isinstance(theirs, FiniteSet)):
        return False
    return len(ours) == len(set(ours)) and set(ours) == set(theirs)


def check_exact_inequality(parts):
    _, family, lhs, op, rhs, our_op, our_value = parts
    a, b = exact(lhs), exact(rhs)
    relation = {'<': a < b, '<=': a <= b, '>': a > b, '>=': a >= b}[op]
    theirs = solve_univariate_inequality(relation, x, relational=False)
    if our_op == 'FAILED':
        return False
    ours = expected_set(our_op, exact(our_value))
    return ours is not None and ours == theirs


def check_equation(parts):
    _, family, lhs, rhs, state, vals = parts
    theirs = solveset(Eq(sympify(lhs, locals={'x': x}), sympify(rhs, locals={'x': x})), x, S.Reals)
    ours = values(vals)
    if state == 'ALL':
        return theirs == S.Reals
    if state == 'ALLEXCEPT':
        rest = finite_values(Complement(S.Reals, theirs))
        return rest is not None and same_values(ours, rest)
    if state == 'LIST':
        found = finite_values(theirs)
        return found is not None and same_values(ours, found)
    return False


def expected_set(op, v):
    v = sympify(v)
    return {
        '<': Interval.open(-oo, v),
        '<=': Interval(-oo, v),
        '>': Interval.open(v, oo),
        '>=': Interval(v, oo),
    }.get(op)


def check_inequality(parts):
    _, family, lhs, op, rhs, our_op, our_value = parts
    sides = sympify(lhs, locals={'x': x}), sympify(rhs, locals={'x': x})
    relation = {'<': sides[0] < sides[1], '<=': sides[0] <= sides[1],
                '>': sides[0] > sides[1], '>=': sides[0] >= sides[1]}[op]
    theirs = solve_univariate_inequality(relation, x, relational=False)
    if our_op == 'FAILED':
        return False
    if our_op == '<>':
        rest = finite_values(Complement(S.Reals, theirs))
        return rest is not None and same_values([float(our_value)], rest)
    ours = expected_set(our_op, float(our_value))
    if ours is None or not isinstance(theirs, Interval):
        return False
    ends = [e for e in (theirs.inf, theirs.sup) if e.is_finite]
    our_ends = [e for e in (ours.inf, ours.sup) if e.is_finite]
    return (len(ends) == 1 and len(our_ends) == 1 and same_values([float(our_ends[0])], [float(ends[0])])
            and theirs.left_open == ours.left_open and theirs.right_open == ours.right_open
            and theirs.inf.is_finite == ours.inf.is_finite)


checked = wrong = 0
for line in open(sys.argv[1]):
    parts = line.rstrip('\n').split('\t')
    checked += 1
    try:
        ok = {'E': check_equation, 'I': check_inequality, 'EX': check_exact_equation,
              'IX': check_exact_inequality}[parts[0]](parts)
    except Exception as error:  # a case SymPy cannot read is a fault of the test
        ok = False
        parts.append('error: %s' % error)
    if not ok:
        wrong += 1
        print('WRONG', *parts)
print('checked %d wrong %d' % (checked, wrong))
