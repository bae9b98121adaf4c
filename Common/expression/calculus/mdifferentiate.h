#pragma once
// Builders and the node dispatcher shared by the derivative rules (mdifferentiate.cpp,
// mdifferentiatemodes.cpp). Every builder makes a new tree from copies of its operands and leaves
// them untouched; a result is raw (state 850), for the caller to simplify.

class MExpression;

// The operand is c when it holds no variable (an imaginary coefficient is not one) and equals the
// integer c mathematically.
bool isConstantValue(const MExpression& e, int c);

// a·b; 0 when either is 0; the other when one is 1.
MExpression& multiplySimplified(MExpression& out, const MExpression& a, const MExpression& b);
// a + b; the other when one is 0.
MExpression& addSimplified(MExpression& out, const MExpression& a, const MExpression& b);
// a - b as the sum [a, -1·b]; -b when a is 0, a when b is 0.
MExpression& subtractSimplified(MExpression& out, const MExpression& a, const MExpression& b);
// a/b; a when b is 1.
MExpression& divideSimplified(MExpression& out, const MExpression& a, const MExpression& b);
// a^b; a when b is 1, 1 when b is 0.
MExpression& powerSimplified(MExpression& out, const MExpression& a, const MExpression& b);

// multiplySimplified, addSimplified and powerSimplified taking their operands over: a rule that
// builds its result from parts it made itself hands each part on once instead of copying it.
MExpression productTaking(MExpression&& a, MExpression&& b);
MExpression sumTaking(MExpression&& a, MExpression&& b);
MExpression powerTaking(MExpression&& a, MExpression&& b);
// The same on nodes of the caller's (taken out of a tree or made for the result): each takes both
// over and returns a node of its own, so that the nodes themselves go into the result instead of
// being moved into new ones.
MExpression* productAdopting(MExpression* a, MExpression* b);
MExpression* sumAdopting(MExpression* a, MExpression* b);
MExpression* powerAdopting(MExpression* a, MExpression* b);

// One-argument nodes with default display options around a copy of the argument.
MExpression makeUnary(int kind, const MExpression& argument);
MExpression makeSin(const MExpression& argument);
MExpression makeCos(const MExpression& argument);
MExpression makeTan(const MExpression& argument);
MExpression makeSec(const MExpression& argument);
MExpression makeCsc(const MExpression& argument);
MExpression makeCot(const MExpression& argument);
// The logarithm with base e (the term leaf the linear text reads from "e").
MExpression makeNaturalLog(const MExpression& argument);
bool isEulerLeaf(const MExpression& e);

// Replaces e by its derivative by the letter with the rule of its kind; a kind without a rule
// becomes the illegal node. The letter is taken as given: the checks belong to
// MExpression::differentiate.
void differentiateNode(MExpression& e, char letter, int errorMode);

// A random integer from lo to hi (the error modes' stand-in answers) as a term leaf.
MExpression randomIntegerLeaf(int lo, int hi);
