#pragma once
// A number written as mantissa x 10^exponent, the value of the scientific-notation questions.
// Normal form keeps the mantissa in [1, 10): 10 x 10^n is 1 x 10^(n+1), as a pupil must write it.
// The arithmetic and the decimal text work on the shortest decimal of each mantissa, exactly, so
// halves round up as written (1.15 x 1.15 = 1.3225 gives 1.323) and 8.2 x 10^22 shows its own digits.
//
// The arithmetic assumes positive mantissas.  Outside that domain every operation still ends:
// zero and non-finite mantissas are left as they are by normalize, a negative one is normalised by
// its size with the sign kept, and dividing by a zero mantissa gives a non-finite mantissa that
// isFinite() reports.
#include "foundation/objects/cobject.h"

class CArchive;
class MExpression;
class MMathObject;

class MSciNumber : public CObject
{
    KELBOR_DECLARE_SERIAL(MSciNumber)
public:
    static constexpr qint32 kVersion = 1;

    MSciNumber() = default;
    MSciNumber(double mantissa, int exponent);
    MSciNumber(const MSciNumber& other) = default;
    MSciNumber& operator=(const MSciNumber& other) = default;
    ~MSciNumber() override;

    double mantissa() const { return m_mantissa; }
    int exponent() const { return m_exponent; }
    void setMantissa(double mantissa) { m_mantissa = mantissa; }
    void setExponent(int exponent) { m_exponent = exponent; }
    // Both fields equal, bit for bit in meaning (no normalising, no tolerance).
    bool operator==(const MSciNumber& other) const;
    bool operator!=(const MSciNumber& other) const { return !(*this == other); }

    // Mantissa into [1, 10) with the exponent following; see the class comment for other values.
    void normalize();
    bool isNormalized() const;
    bool isFinite() const;
    // mantissa x 10^exponent as a double (0 or infinity where a double cannot hold it).
    double value() const;

    // New numbers, normalised and rounded half up to three decimals of the mantissa; operands
    // unchanged.
    MSciNumber power(int n) const;
    MSciNumber multiply(const MSciNumber& other) const;
    MSciNumber divide(const MSciNumber& other) const;

    // Of a normalised copy, so 35 x 10^2 and 3.5 x 10^3 hash alike.
    qint32 hash() const;
    // A plausible wrong answer in place: a changed exponent (70 %) or a mantissa ten times too
    // large or too small (not normalised afterwards).
    void makeNearMiss();

    // mantissa x 10^exponent as a product written with a times sign.
    MExpression toExpression() const;
    // The decimal notation as plain text, three decimals of the normal mantissa kept (half up):
    // 2.5 x 10^-5 gives "0.000025".
    MMathObject toDecimalObject() const;
    CString toDecimalText() const;

    // Record: int32 version 1, double mantissa (as stored, normalised or not), int32 exponent.
    void Serialize(CArchive& ar) override;

private:
    // Normalise, round the mantissa to three decimals, normalise again.
    void tidyArithmeticResult();

    double m_mantissa = 0.0;
    qint32 m_exponent = 0;
};

// A random number for the questions: mantissa 2 ... 9, 1.1 ... 9.9 or 1.01 ... 9.99, exponent in
// [-maxExponent, maxExponent].  With percentOutOfRange % the mantissa is moved out of normal form by
// a factor 10 or 100 and the result is true.  out is not normalised.
bool randomSciNumber(MSciNumber& out, int percentOutOfRange, int maxExponent);
