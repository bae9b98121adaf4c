#pragma once
// Arithmetic on doubles and 32-bit integers shared by the whole program: the one tolerance rule for
// comparing doubles, rounding, divisors, primes, combinatorial counts and exact fractions.
// Stateless; safe from any thread.

// Equal when |a - b| < max(1e-13, |a + b| * DBL_EPSILON * n), or |a - b| < DBL_MIN.
// n is in units of the last place of the sum: 4 for ordinary equality, 400 for whole-number tests of
// values that went through trigonometry or division. A NaN on either side is never equal.
bool approxEqual(const double& a, const double& b, double n = 4.0);
// -tol < a - b < tol.
bool withinTolerance(const double& a, const double& b, double tol);
// approxEqual(x, roundToInt(x), n).
bool isNearInteger(double x, double n = 4.0);

// Halves go away from zero (2.5 -> 3, -2.5 -> -3). Values beyond the int range saturate, NaN gives 0.
int roundToInt(double x);
int floorToInt(double x);
int ceilToInt(double x);
// step * roundToInt(x / step).
double roundToMultiple(double x, double step);
// Rounds the fractional part of x to a multiple of 1 / scale (100: two decimal places); x itself for
// scale <= 0.
double roundToScale(double x, int scale);
// 1234.5 with 2 digits gives 1200, 0.012345 gives 0.012; 0, infinities and NaN come back unchanged.
double roundToSignificantDigits(double x, int digits);
// x is exactly a whole number that k divides; false for k == 0 and for x outside the int range.
bool isIntegralMultiple(double x, int k);

double radiansToDegrees(double x);
double degreesToRadians(double x);
// The angle brought into [0, 360): -30 -> 330, -360 -> 0, 725 -> 5.
double normalizeDegrees(double a);

// Positive greatest common divisor; 1 when either argument is 0 (so callers may always divide by it),
// and 1 for gcd(INT_MIN, INT_MIN), whose value 2^31 has no int.
int gcd(int a, int b);
// The largest perfect square dividing |n|; 1 for n = 0.
int largestSquareFactor(int n);
// Trial division with the program's long-standing conventions: 1 and negative numbers free of the
// factors 2 ... 23 count as prime (callers such as the factoring topics depend on 1 counting as prime);
// 0 is not prime.
bool isPrime(int n);
// a * b / c rounded half away from zero with a 64-bit intermediate; -1 when c = 0 or the quotient does
// not fit in an int.
int scaleRounded(int a, int b, int c);
// C(n, k); 1 for k = 0 (also C(0, 0)); 0 for n < 0, k < 0, k > n or a value beyond the int range.
int binomial(int n, int k);
// n! / (n - k)!; 1 for k = 0; 0 for n < 0, k < 0, k > n or a value beyond the int range.
int permutationCount(int n, int k);
// n!; 1 for 0 and 1; 0 for n < 0 and from 13! on (beyond 32 bits).
int factorial(int n);
// Comparator for sorting ints from largest to smallest: negative when *a > *b. Never overflows.
int compareDescending(const int* a, const int* b);
// The same comparator in the form the C library's qsort takes.
int compareDescendingVoid(const void* a, const void* b);

// The continued-fraction convergent of x that equals x by approxEqual, in lowest terms with a positive
// denominator. False (outputs possibly changed to the last convergent tried) when x is not finite, lies
// outside [2^-31, 2^31 - 1] in magnitude, needs more than 20 steps or a convergent leaves the int range.
bool toFraction(double x, int& numerator, int& denominator);
// Steps (p, q) to the neighbouring factor pair of the product |p * q|: from (1, 12) the pairs run
// (2, 6), (3, 4), (4, 3), (6, 2), (12, 1). Both values are made non-negative first. False when either is
// 0, after the last pair (q = 1), or when the product does not fit in an int.
bool nextDivisorPair(int& p, int& q);
// The stepping of the factorisations of an integer product whose factors may carry the imaginary unit:
// the factor a runs through 1 ... |P|, then -1 ... -|P|, then i ... |P|i, then -i ... -|P|i, and b is
// always P / a. a and b are the factors' integer values with their imaginary flags. False when P = 0,
// when P leaves the int range, and after the last factorisation (a = -|P| i).
bool nextFactorPair(int& a, bool& aImaginary, int& b, bool& bImaginary);
