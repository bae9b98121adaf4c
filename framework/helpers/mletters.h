#pragma once
// Letters of variables and vertices: one letter, a pair or a triple of variable letters drawn from a
// pool (a pool repeats letters to weight them), and runs of capital letters that name a figure's
// vertices while avoiding the letters the question already uses.
#include "foundation/text/cstring.h"

class MExpression;

// The built-in pools: x 4/14, n 3/14 and a, b, m, k, v, r, p 1/14 each; the pairs (x, y) 4/7 and (m, n),
// (a, b), (u, v); the triples (x, y, z) 4/9 and (a, b, c), (m, n, p), (p, q, r), (h, j, k), (m, p, q).
extern const char* const kDefaultLetterPool;
extern const char* const kDefaultPairPool;
extern const char* const kDefaultTriplePool;

// letters[programRand() % length], from the default pool when letters is null or empty: always one draw.
char randomVariableLetter(const char* letters = nullptr);
MExpression randomVariableExpression(const char* letters = nullptr);
// One draw picks a pair, even from a pool of one pair; a null, empty or odd-length pool is the default.
void randomVariablePair(MExpression& first, MExpression& second, const char* pairs = nullptr);
// A null or empty pool, or one whose length is not a multiple of 3, is the default; a pool of one
// group decides without a draw.
void randomVariableTriple(MExpression& a, MExpression& b, MExpression& c, const char* triples = nullptr);

// A copy whose every term names its letters in alphabetical order, as a monomial is written
// ("54a²b²", not "54b²a²"); products of terms keep their order.
MExpression withLettersInOrder(MExpression e);

// count consecutive capital letters without "O" and without any letter of avoid (case ignored), reversed
// with a chance of 30 %. The longest such runs are A to N and P to Z, so a count above 14 or below 1,
// or an avoided text that leaves no run free, gives "" without a draw.
CString randomVertexLetters(int count, const CString& avoid = CString());
// Some byte occurs more than once.
bool hasRepeatedCharacter(const CString& text);
