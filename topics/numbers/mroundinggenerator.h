#pragma once
// "Decimal Places and Rounding": a number with one place marked, whose place is to be named or to
// which the number is to be rounded.
#include "foundation/text/cstring.h"
#include "framework/topic/mtopicgenerator.h"
#include "notation/mmathlist.h"
#include "topics/numbers/mroundingoptions.h"

#include <array>

class MRoundingGenerator : public MTopicGenerator<MRoundingSettings, MRoundingOptions>
{
    KELBOR_DECLARE_SERIAL(MRoundingGenerator)
public:
    static constexpr int kKind = 164;
    // The places in flag order: billions (exponent 9) down to millionths (-6).
    static int exponentOfPlace(int flag) { return 9 - flag; }
    static int digitIndexOf(int exponent) { return exponent >= 0 ? 9 - exponent : 10 - exponent; }

    MRoundingGenerator();
    MQuestion* generateQuestion() override;

    // Rounds half up at index i (skipping ".", " " and ","), zeros after it; with truncate a point
    // after i cuts the text before the point, else the text ends at i.
    static CString roundDigitString(const CString& text, int i, bool truncate);
    // The text without leading "0" and ",", trailing zeros and spaces of a decimal, and a final point.
    static CString comparableNumberText(const CString& text);
    // The text with the digit at index underlined.
    static MMathList underlinedDigitList(const CString& text, int index);
    // The duplicate key of a question on the digit text (a point and digits, no separators) and the
    // place: equal for the texts that print the same.
    static std::array<int, 6> duplicateKeyOf(const CString& digits, int placeExponent);

private:
    void choosePlace();
    void trimDigitString();

    CString m_strDigits;
    int m_nPlaceExponent = 0;
    int m_nDigitIndex = 9;
    CString m_strAnswer;
};
