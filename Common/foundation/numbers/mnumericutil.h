#pragma once
// Plain arithmetic and plane geometry shared by the maths values, figures, graphs and statistics: sign
// and root tests, window balancing, angle ranges, modular powers, primes, search and sort, data steps,
// angle-arc radii and a tangent search on a cubic Bezier curve.
#include <QPointF>
#include <QtGlobal>

// Both below 0, both above 0, or both approximately 0 (approxEqual factor 4).
bool haveSameSign(double a, double b);
// Real roots of a x^2 + b x + c = 0: 0 when a is approximately 0 or the discriminant is negative (roots
// untouched); otherwise both roots are stored, (sqrt(D) - b) / 2a and (-sqrt(D) - b) / 2a, and the
// result is 1 when D is approximately 0, else 2.
int solveQuadratic(double& root1, double& root2, double a, double b, double c);
// Makes each range reach past 0 on both sides, then widens the narrower range equally at both ends until
// the two widths differ by at most 1.
void balanceWindowRanges(int& xmin, int& xmax, int& ymin, int& ymax);
// The angle in degrees brought into (-180, 180].
double signedDegrees(double degrees);
// Both ends to (-180, 180]; then 360 is added to the end when it lies below the start.
void normalizeAngleRange(double& start, double& end);
// Radius in twips of the arc that marks an angle: an arc 200 twips long, clamped to [170, 600].
double angleArcRadius(double degrees);
// The step of which a data value is a multiple: 300 -> 100, 12 -> 2, 2500 -> 2500, 35 -> 5, 2.5 -> 0.5,
// 1.75 -> 0.25, 0.3 -> 0.1; 1e7 for 0; -1 when no such step fits.
double valueGranularity(double value);
bool isFiniteDouble(double x);
// Rotated right by count modulo 32.
quint32 rotateRight32(quint32 value, int count);
// base^exponent mod modulus by square-and-multiply on the exponent's 32 bits; a base that reduces to 0
// or 1 is returned whatever the exponent (so powMod(0, 0, m) is 0). Modulus 0 gives 0.
quint32 powMod(quint32 base, int exponent, quint32 modulus);
// The smallest prime above n; 0 when there is none in the int range (n >= 2147483647).
int nextPrime(int n);
// Index of an element equal to key in an ascending array, or -1.
int binarySearch(const int* values, int count, int key);
void sortDescending(int* values, int count);
// Searches t = 0, 0.002, ... 1 of the cubic Bezier curve p0 p1 p2 p3 for a point whose tangent passes
// through target. True with best = 0 when found; otherwise false with found and best holding the closest
// candidate (found unchanged when there was none).
bool bezierTangentPointFrom(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
    const QPointF& target, QPointF& found, double& best);
