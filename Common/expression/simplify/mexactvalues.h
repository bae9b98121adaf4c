#pragma once
// Exact values the simplifiers use: roots with perfect powers taken out, trigonometric functions at
// multiples of 15 and 22.5 degrees, logarithms of powers of their base.

class MExpression;

// node is a root whose children are in normal form. Writes outside · root(index, inside) into out
// and returns true when something came out; absolute values guard odd powers out of even roots.
bool extractRootFactors(const MExpression& node, bool absoluteValues, MExpression& out);
// node is a sine ... cotangent whose argument is in normal form, read in the node's angle unit.
// False when the angle is not one of the table's; an undefined value (tan 90°) gives the illegal node.
bool exactTrigValue(const MExpression& node, MExpression& out);
// Where node's value would sit in a table of finished values: function code * 720 plus the angle in
// half degrees of one turn; -1 when node is no circular function of an angle on that grid, and
// kNoExactTrigAngle when its argument is no angle that exactTrigValue could read either.
constexpr int kExactTrigSlots = 6 * 720;
constexpr int kNoExactTrigAngle = -2;
int exactTrigSlot(const MExpression& node);
// The table's value of a slot as the expanded form leaves it, once some tree has made it; nullptr
// before.  A slot, once set, never changes, so the value may be read from any thread.
const MExpression* keptExactTrigValue(int slot);
// Keeps a copy of value for slot unless another thread kept one first.
void keepExactTrigValue(int slot, const MExpression& value);
// The kept value of trig, a sine ... cotangent of a typed number (a leaf of a whole or real, not
// imaginary, number not yet put into normal form), and its slot; null for another angle or before a
// value is kept.  Normalising such a number keeps its value, so the slot is the one the rules read.
const MExpression* keptValueOfTypedAngle(const MExpression& trig, int& slot);
// Counts work kept for every later call (table values, factored radicands): work done again once
// more is kept may spend fewer steps, so its steps are spent again only while the count stays.
void noteKeptWork();
unsigned long keptWorkCount();
// node is a logarithm whose base and argument are positive rational numbers (pi and e may be
// factors of both): k when the argument is the base to the rational power k (log(16, 4) = 1/2).
bool exactLogarithm(const MExpression& node, MExpression& out);

// Exact trigonometric values by function code: 0 sin, 1 cos, 2 tan, 3 csc, 4 sec, 5 cot. Angles are in
// degrees. An undefined value (tan 90, csc 0) is the quotient 1/0 as read from that text.
double referenceAngle(double degrees);
int quadrantOf(double degrees);
// Every multiple of 15 and 30 degrees and every odd multiple of 22.5 degrees; false for other angles.
bool exactTrigValue(int code, MExpression& out, double angle, bool inDegrees);
bool exactTrigPiOver12(int code, double degrees, MExpression& out);
bool exactTrigPiOver8(int code, double degrees, MExpression& out);
// The principal angle in degrees whose exact value equals value; badCode is set when code is not 0-5.
bool exactInverseTrig(int code, double& out, const MExpression& value, bool* badCode);
bool inverseTrigDegrees(int code, double& out, double x, bool* badCode);
bool inverseTrigDegreesOf(int code, double& out, MExpression value, bool* badCode);
// degrees * pi / 180, simplified: 30 gives pi/6.
MExpression degreesAsPiMultiple(double degrees);
