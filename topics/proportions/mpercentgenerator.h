#pragma once
// "Percent Problems": find the percent, the part or the whole in one sentence, the numbers with or
// without a unit.  Quantities are held in hundredths and percents in hundredths of a percent, so
// every answer is rounded half up from its exact value.
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/mpercentoptions.h"

#include <QtGlobal>

class MPercentGenerator : public MTopicGenerator<MPercentSettings, MPercentOptions>
{
    KELBOR_DECLARE_SERIAL(MPercentGenerator)
public:
    static constexpr int kKind = 134;

    // One drawn problem: kind 0 percent, 1 part, 2 whole; percent in hundredths of a percent
    // (2550 is 25.5 %), part and whole in hundredths.
    struct Problem
    {
        int kind = -1;
        int unit = -1;
        qint64 percent = 0;
        qint64 part = 0;
        qint64 whole = 0;
        CString sentence;
        CString answer;
    };

    MPercentGenerator();
    MQuestion* generateQuestion() override;

    // The percent part / whole in hundredths of a percent: tenths above 2 %, else hundredths.
    static qint64 percentOf(qint64 part, qint64 whole);
    // percent of whole, and the whole of which part is percent, in hundredths: money to the cent,
    // other amounts to tenths above 2.
    static qint64 partOf(qint64 percent, qint64 whole, int unit);
    static qint64 wholeOf(qint64 percent, qint64 part, int unit);

    void updateTexts();

private:
    bool makeProblem(Problem& p) const;
    qint64 randomPercent() const;
    qint64 randomQuantity(CString& text, int& unit) const;
    CString amountText(qint64 hundredths, int& unit) const;
};
