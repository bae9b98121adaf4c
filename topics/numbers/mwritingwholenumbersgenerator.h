#pragma once
// "Reading & Writing Numbers": a whole or decimal number given as a numeral, to be written in words,
// or in words, to be written as a numeral.
#include "foundation/text/cstring.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/mwritingwholenumbersoptions.h"

#include <array>

class MWritingWholeNumbersGenerator
    : public MTopicGenerator<MWritingWholeNumbersSettings, MWritingWholeNumbersOptions>
{
    KELBOR_DECLARE_SERIAL(MWritingWholeNumbersGenerator)
public:
    static constexpr int kKind = 165;
    // Width of the word-wrapped words, in twips.
    static constexpr int kWordsWidth = 4320;

    MWritingWholeNumbersGenerator();
    MQuestion* generateQuestion() override;

    // The chance in percent that a digit after the first is 0.
    static int zeroPercent(int numberComplexity);
    // Six key values from the digits without the point.
    static std::array<int, 6> duplicateKeyOf(const CString& digits);

private:
    void buildNumber();
    // digits: the wrong number's digits, or empty where only its words are changed.
    CString makeWrongAnswer(CString& digits) const;
    CString numeral(const CString& digits) const;

    CString m_strDigits;
    int m_nWholeDigits = 0;
    int m_nDecimalDigits = 0;
};
