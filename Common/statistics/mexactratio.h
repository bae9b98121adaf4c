#pragma once
// Data values and their statistics as exact ratios.  The published figures and the printed samples
// are decimals (2.55), but a double holds the binary neighbour (2.54999...), and a rounding of that
// neighbour at a half goes the wrong way.  A value read back as the decimal it prints as, and every
// sum, product and quotient of such values, is exact here; a value with no short decimal, or a step
// that would pass 128 bits, makes the ratio invalid and the caller falls back to doubles.
//
// Stateless values; safe from any thread.
#include <QtGlobal>

class MExactRatio
{
public:
    // Invalid.
    MExactRatio() = default;
    explicit MExactRatio(qint64 whole);

    // The decimal the value prints as (at most 12 significant digits); invalid when there is none
    // (a value computed as 1/3) and for infinities and NaN.
    static MExactRatio ofDecimal(double value);
    // 10^exponent; invalid beyond 10^±36.
    static MExactRatio ofPowerOfTen(int exponent);

    bool isValid() const { return m_den != 0; }
    bool isNegative() const { return m_num < 0; }
    bool isZero() const { return isValid() && m_num == 0; }

    MExactRatio operator+(const MExactRatio& other) const;
    MExactRatio operator-(const MExactRatio& other) const;
    MExactRatio operator*(const MExactRatio& other) const;
    // Invalid for a zero divisor.
    MExactRatio operator/(const MExactRatio& other) const;
    MExactRatio absolute() const;
    // -1, 0 or 1; 0 when either side is invalid.
    int compare(const MExactRatio& other) const;

    // The nearest whole number, halves away from zero; false when invalid or beyond 64 bits.
    bool roundedToWhole(qint64& out) const;
    // The whole number at or below; false when invalid or beyond 64 bits.
    bool floorToWhole(qint64& out) const;
    // roundToScale's rule on the exact value: the whole part kept, the fraction f becomes
    // floor(f scale + 0.500001) / scale (mirrored below 0).  Invalid for scale <= 0.
    MExactRatio roundedToScale(int scale) const;
    // The nearest multiple of 10^exponent to digits significant digits, halves away from zero.
    MExactRatio roundedToSignificantDigits(int digits) const;
    // The double nearest the value; NaN when invalid.
    double toDouble() const;

private:
    static MExactRatio make(__int128 num, __int128 den);
    __int128 m_num = 0;
    __int128 m_den = 0; // positive; 0 marks an invalid ratio
};

// x rounded to the nearest multiple of step, halves away from zero, on the decimals both print as:
// 2.55 to the step 0.1 is 2.6.  Where either has no such decimal, step * roundToInt(x / step).
double roundDecimalToMultiple(double x, double step);
// The count of steps in that rounding; false where the decimals cannot give it (the caller's
// binary rounding is then all there is).
bool decimalSteps(double x, double step, qint64& steps);
// roundToScale of the exact value when it is valid, else of the double.
double roundToScaleExactly(const MExactRatio& exact, double value, int scale);
// roundToSignificantDigits of the exact value when it is valid, else of the double.
double roundToSignificantDigitsExactly(const MExactRatio& exact, double value, int digits);
