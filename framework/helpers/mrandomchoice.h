#pragma once
// Random choices and small numeric routines that every topic shares: percent draws, weighted choices,
// a pick among enabled options, random divisors, primes and relations, the number-kind codes of the
// options dialogs, ordering, rounding and unit conversions.
//
// Every draw is one programRand() of the calling thread reduced with %, in the order each routine
// states: with a fixed seed a topic reproduces its questions. A routine that can decide without chance
// draws nothing. Only weightedRandomIndex draws from the statistics engine instead.

class CPtrList;

// Number-kind codes shared with randomNumberExpression and the expression builders.
enum MNumberKind : int {
    DecimalKind = 1,
    FractionOrMixedKind = 2, // 4 or 505 at even odds
    IntegerKind = 3,
    MixedNumberKind = 4, // a proper fraction when the whole part is 0
    FractionKind = 505, // possibly improper
};

// Relation codes of MInequality.
enum MRelationCode : int { LessThanCode = 40, GreaterThanCode = 50, AtMostCode = 60, AtLeastCode = 70 };

// No valid choice (bad weights), and the value of an empty slot of the eight-slot weighted choice.
constexpr int kNoChoice = -99;
constexpr int kEmptyChoiceSlot = -89;

// ---- Percent choices: exactly one draw r = programRand() % 100 + 1 each ----
// The result is the smallest i with r <= p0 + ... + pi, or the number of percentages when r exceeds
// their sum: the last outcome takes what the given ones leave.
bool percentChanceFails(int p); // p < r: true with probability (100 - p) %
int threeWayPercentChoice(int p0, int p1);
int fourWayPercentChoice(int p0, int p1, int p2);
int fiveWayPercentChoice(int p0, int p1, int p2, int p3);
int sixWayPercentChoice(int p0, int p1, int p2, int p3, int p4);
int sevenWayPercentChoice(int p0, int p1, int p2, int p3, int p4, int p5);

// ---- Weighted choices among values ----
// kNoChoice without a draw for a negative weight or a total of 0 or less; a total of 1 decides without
// a draw; otherwise r = programRand() % total + 1 picks the first slot whose running total reaches r.
int weightedChoice(int w1, int w2, int c1, int c2);
int weightedChoice(int w1, int w2, int w3, int c1, int c2, int c3);
int weightedChoice(int w1, int w2, int w3, int w4, int c1, int c2, int c3, int c4);
int weightedChoice(int w1, int w2, int w3, int w4, int w5, int w6, int w7, int w8, int c1, int c2, int c3,
    int c4, int c5, int c6, int c7, int c8);

// An index 0 ... 6 whose flag is set, drawn as programRand() % 7 until one is; 0 without a draw when
// no flag is set.
int randomEnabledIndex(bool e0, bool e1, bool e2, bool e3, bool e4, bool e5, bool e6);

// An index drawn with the given weights from the statistics engine (under its lock); 0 without drawing
// for a zero sum or no weights.
int weightedRandomIndex(const unsigned* weights, int count);

// The elements in a random order (shuffle engine); the objects are neither copied nor deleted.
void shuffleList(CPtrList& list);

// A divisor d >= 2 of n (n itself included), or 1 when includeOne; 1 without a draw for n <= 1, n
// without a draw when it is the only candidate.
int randomDivisor(int n, bool includeOne);
// A prime below the first prime above max, from the primes 2 ... 109; 2 without a draw for max <= 3.
int randomPrime(int max);
// One of the four relation codes: 0 <, 1 <=, 2 >, 3 >= for programRand() % 4.  The random lines
// of the maths objects draw it too, so it is defined there (objects/mrandomlines.cpp).
int randomInequalitySign();

// ---- Number-type choices of the options dialogs (no draws) ----
int threeWayNumberKind(int choice); // 0 integer, 1 fraction or mixed, else decimal
int fourWayNumberKind(int choice); // 0 integer, 1 decimal, 2 fraction or mixed, 3 mixed, else fraction
// The number type stored by the first schema of the rational-arithmetic topics: 1 becomes 4, 2 becomes 1.
void convertLegacyNumberType(int& type);

// ---- Ordering (no draws): ascending ----
void orderPair(int& a, int& b);
void orderPair(double& a, double& b);
void orderTriple(int& a, int& b, int& c);
void orderTriple(double& a, double& b, double& c);
void orderQuadruple(int& a, int& b, int& c, int& d);

// ---- Numbers (no draws) ----
// Divides both by their gcd (1 when either is 0) and returns it.
int reduceByGcd(int& num, int& den);
// False for negative n.
bool isPerfectSquare(int n);
// The smallest multiple of m that is at least x, for positive x (10.5 and 5 give 15; 10 gives 10); x
// truncated for m <= 0.
int roundUpToMultiple(double x, int m);
// Rounded half away from zero.
int inchesToTwips(double inches);
int millimetresToTwips(double mm);
