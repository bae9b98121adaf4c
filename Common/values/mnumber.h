#pragma once
// MNumber: the exact number of the maths core (integer, fraction, mixed number or real,
// optionally times i, or undefined after a division by zero or a real result beyond the double
// range).
//
// Exact parts are 32-bit.  Arithmetic works on 128-bit intermediates, so every result whose
// reduced parts fit 64 bits is exact.  An exact whole number beyond 32 bits is held as the real
// kind that also keeps its exact 64-bit value: every caller that reads the 32-bit parts sees the
// real it always saw, while sums and products of such numbers stay exact and it is written in full
// digits.  A fraction whose reduced parts leave 32 bits but fit 64 is the real kind that keeps its
// exact parts beside the double while it lives (the record holds the double only): it is never
// taken for a whole number or 0, and products and sums of it stay exact.  A result beyond 64 bits
// is an approximate real, so no result ever wraps.  Values are compared as doubles, the precision
// every stored document was written with, except that two exact numbers compare exactly when
// either holds parts beyond 32 bits.
#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"

#include <QFont>
#include <QtGlobal>

class CArchive;
class QPainter;

class MNumber : public MPrintable
{
public:
    enum Kind : qint32 { Real = 1, Fraction = 2, Integer = 3, Mixed = 4, Undefined = -99 };

    // The integer 1.
    MNumber();
    MNumber(const MNumber& other) = default;
    // Kind 4 when mixed and |denominator| < |numerator|, else kind 2; denominator 0 gives the
    // undefined kind.  Not reduced.
    MNumber(int numerator, int denominator, bool mixed, bool imaginary);
    MNumber(int n, bool imaginary = false);
    // Normalised: a real within tolerance of its truncation becomes that integer; infinity and NaN
    // are the undefined kind.
    MNumber(double value, bool imaginary = false);
    // The integer kind when n fits 32 bits, else the real kind holding n exactly (INT64_MIN, which
    // has no negation, is only approximate).
    static MNumber wholeNumber(qint64 n, bool imaginary = false);
    // Inline, like the copy: numbers are copied and dropped with every term.
    ~MNumber() override = default;

    MNumber& operator=(const MNumber& other) = default;

    // ---- Value and state ----
    int kind() const { return m_kind; }
    bool isUndefined() const
    {
        return m_kind != Real && m_kind != Fraction && m_kind != Integer && m_kind != Mixed;
    }
    bool isFractionKind() const { return m_kind == Fraction || m_kind == Mixed; }
    // numerator / denominator, the real or the integer; 1 for the undefined kind.
    double value() const;
    // Truncated toward zero; 1 for the undefined kind.
    int integerPart() const;
    // Raw fields: only those of the current kind mean anything.
    double real() const { return m_real; }
    int numerator() const { return m_numerator; }
    int denominator() const { return m_denominator; }
    int integer() const { return m_integer; }
    // The whole value of the integer kind, or of a real kind that holds a whole number exactly;
    // false for every other number.  The imaginary flag is not looked at.
    bool wholeValue(qint64& out) const;
    // A real kind that holds a whole number beyond 32 bits exactly.
    bool isWideWhole() const { return m_kind == Real && m_wide != 0 && m_wideDen == 0; }
    // A real kind that holds a fraction beyond 32 bits exactly (reduced, denominator above 1).
    bool isWideFraction() const { return m_kind == Real && m_wideDen > 1; }
    // The exact parts of a wide fraction; false for every other number.
    bool wideFraction(qint64& numerator, qint64& denominator) const;
    // A wide fraction whose exact decimal has at most 12 significant digits (1/50000000000000 is
    // 2e-14): realText's twelve digits write it exactly.
    bool isWideDecimal() const;
    // A real that holds its exact value (a wide whole number or a wide fraction).
    bool isWideExact() const { return isWideWhole() || isWideFraction(); }
    // A real known not to be a whole number or 0: a wide fraction, or the approximation of an
    // exact fraction whose parts left 64 bits.
    bool isKnownNotWhole() const { return m_kind == Real && m_wideDen != 0; }
    // Kind 3 with integer n, not imaginary.
    void setInteger(int n);
    // The numerator or denominator of a fraction kind as a plain integer; 0 for other kinds.
    MNumber numeratorNumber() const;
    MNumber denominatorNumber() const;

    bool isImaginary() const { return m_imaginary != 0; }
    bool isReal() const { return m_imaginary == 0; }
    // No effect on the undefined kind, which is never imaginary.
    void setImaginary() { m_imaginary = isUndefined() ? 0 : 1; }
    void clearImaginary() { m_imaginary = 0; }

    // ---- Normal form ----
    void normalize();
    void reduce();
    // Reduces; true (and the value in out) when the result is a non-imaginary integer.
    bool reduce(int& out);

    // ---- Tests ----
    bool isZero() const;
    bool isNegative() const;
    bool isInteger(int n) const;
    bool isImaginaryUnit() const;
    bool isMinusImaginaryUnit() const;

    // ---- Comparisons ----
    // Within tolerance and with the same imaginary flag.  An undefined number equals only
    // another undefined number.
    bool operator==(const MNumber& other) const;
    bool operator!=(const MNumber& other) const { return !(*this == other); }
    // Alike in every field, bit for bit: two numbers within tolerance may still print or simplify
    // apart.
    bool isSameAs(const MNumber& other) const;
    // Strict, by value, no tolerance; the imaginary flags are not looked at.
    bool operator<(const MNumber& other) const;
    bool operator>(const MNumber& other) const;
    // Greater, or equal within tolerance.
    bool operator>=(const MNumber& other) const;

    // ---- Arithmetic ----
    MNumber operator-() const;
    // False (and unchanged) for the undefined kind.
    bool negate();
    MNumber operator*(const MNumber& other) const;
    MNumber& operator*=(const MNumber& other);
    // Division by zero gives the undefined kind.
    MNumber operator/(const MNumber& other) const;

    // ---- Roots ----
    // outside * inside^(1/index) == this.
    void extractRoot(int index, MNumber& outside, MNumber& inside) const;
    // Whether the index-th root of this number can be simplified.
    bool hasRootFactor(int index) const;

    quint32 hash() const;

    // ---- Text, markup and drawing ----
    // |real| in "%.12g"; all digits of a wide whole number.
    CString realText() const;
    CString text() const;
    // omitSign: the magnitude only; omitUnit: an integer 1 or -1
    // shows no digit (a coefficient in front of variables).
    CString writeMarkup(MarkupFormat format, bool omitSign, bool omitUnit) const;
    CString markup(MarkupFormat format) const override;
    bool hasMarkup(MarkupFormat format) const override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, QFont font, bool omitSign, bool omitUnit,
        bool measureOnly) const;
    // With baseFont() and both flags off.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    // A fraction is drawn as the quotient of the expression layout, which lies above this layer and
    // installs its drawer once; until then a fraction is drawn as "n/d" on one line.
    using FractionDrawer = MBoxSize (*)(QPainter* painter, MIntPoint& origin, const QFont& font,
        int numerator, int denominator, bool omitSign, bool omitUnit, bool measureOnly);
    static void installFractionDrawer(FractionDrawer drawer);
    int decimalPlaces() const;
    int digitCount() const;

private:
    friend void readNumber(CArchive& ar, MNumber& number);
    friend bool addToNumber(MNumber& a, const MNumber& b);

    // Sets this to num / den from exact 64-bit parts: reduced; a whole number beyond 32 bits is a
    // wide whole number, other reduced parts that do not fit in 32 bits give the real kind.
    void setExact(qint64 num, qint64 den);
    // The same from 128-bit parts: reduced first, an approximate real when they still leave 64 bits.
    void setExact128(__int128 num, __int128 den);
    void setReal(double value);
    void setUndefined();

    qint32 m_kind = Integer;
    double m_real = 1.0;
    qint32 m_numerator = 1;
    qint32 m_denominator = 1;
    qint32 m_integer = 1;
    qint32 m_imaginary = 0;
    // With the real kind and m_wideDen 0: its exact whole value when that leaves 32 bits, 0 when the
    // real is approximate.  With m_wideDen above 1: the numerator of a wide fraction.
    qint64 m_wide = 0;
    // With the real kind: the denominator of a wide fraction (above 1), -1 for the approximation of
    // an exact fraction past 64 bits, which is no whole number (nor 0) however near one its double
    // lies, else 0.
    qint64 m_wideDen = 0;
};

// Both or neither imaginary.
bool sameImaginary(const MNumber& a, const MNumber& b);

// out = a + b.  False (out untouched) when exactly one is imaginary and the other is not 0.
bool addNumbers(const MNumber& a, const MNumber& b, MNumber& out);
// a = a + b under the same rules.
bool addToNumber(MNumber& a, const MNumber& b);
// addNumbers(a, -b, out).
bool subtractNumbers(const MNumber& a, const MNumber& b, MNumber& out);

// base^exponent (exponent 0 gives 1); 0 when the power leaves the int range, so that callers
// stepping through powers stop instead of working with a wrapped value.
int intPower(int base, unsigned exponent);

// Rescales a and b to the smallest integers in the same ratio where it can.
void toIntegerRatio(MNumber& a, MNumber& b);

// Digits of n ("%d" without its minus sign).
int digitCount(int n);

// Stored record: int32 tag (1000 + kind, 901 undefined), int32 version 2, int32 imaginary flag,
// then the value of the kind.  A wide whole number of 10^12 or more is written as version 3: the
// double, then its int64 exact value; every other number keeps version 2, where a whole real
// beyond 32 bits and below 10^12 is read as the whole number.  Reading also takes the older record (tag =
// kind <= 100, no version, not imaginary).  A newer version raises MLoadingFutureVersionException; a damaged
// record (unknown kind, zero denominator, data ending inside it) raises MArchiveEndOfFile.
void writeNumber(CArchive& ar, const MNumber& number);
void readNumber(CArchive& ar, MNumber& number);

// nextFactorPair stepping for two integer-kind numbers: false unless both are of the integer kind. On
// success a and b are integers again (b = P / a) and their product is unchanged.
bool nextFactorPair(MNumber& a, MNumber& b);
