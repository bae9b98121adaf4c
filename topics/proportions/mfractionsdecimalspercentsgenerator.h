#pragma once
// "Fractions, Decimals, and Percents": one number written in the source form as the problem and in
// the target form as the key, with repeating decimals overlined, fractional parts of a percent or
// rounding half up from the exact value; the wrong choices model the usual slips.
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/mfractionsdecimalspercentsoptions.h"

#include <QtGlobal>

class MMathList;

class MFractionsDecimalsPercentsGenerator
    : public MTopicGenerator<MFractionsDecimalsPercentsSettings, MFractionsDecimalsPercentsOptions>
{
    KELBOR_DECLARE_SERIAL(MFractionsDecimalsPercentsGenerator)
public:
    static constexpr int kKind = 162;

    // An exact non-negative value n / d in lowest terms, d > 0.
    struct Value
    {
        qint64 n = 0;
        qint64 d = 1;
    };
    static Value reduced(qint64 n, qint64 d);

    MFractionsDecimalsPercentsGenerator();
    MQuestion* generateQuestion() override;

    // The digits of the repeating block of r / d (0 < r < d, gcd 1, d free of 2 and 5): the block
    // of the smallest k <= 9 with d dividing 10^k - 1, zero-padded; false when there is none.
    static bool repeatingDigits(qint64 r, qint64 d, CString& out);
    // value written as one whole number, a fraction or mixed number (asFraction), or a decimal:
    // whole part, ".", the digits that end and the repeating block overlined.  False when the
    // repeating block would be longer than nine digits (nothing honest to print).
    static bool writeNumber(const Value& value, MMathList& out, bool asFraction);
    // value rounded half up to places decimals, as text with trailing zeros dropped.
    static CString roundedText(const Value& value, int places);

    // The value in the target form of the settings (false as writeNumber).
    bool writeTarget(const Value& value, MMathList& out) const;
    bool writeSource(const Value& value, MMathList& out) const;

    void updateTexts();

private:
    Value randomValue() const;
    Value randomDecimalValue(int size) const;
    Value randomSpecialValue(int size) const;
    Value randomFractionValue(int size, bool toFractions) const;
    Value roundedSource(const Value& v) const;
    bool makeWrongChoice(const Value& value, MMathList& out) const;
    // v as the target's rounded text reads it (v itself without rounding).
    Value shownValue(const Value& v) const;
    // Neither v nor its shown value lies in a size the settings leave out (above 100 %, below 1 %).
    bool admitted(const Value& v) const;
};
