#pragma once
// "Finding Percent Change": from a starting to a final amount, the percent of change and whether
// it is an increase or a decrease, rounded half up from the exact change.
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/mpercentchangeoptions.h"

#include <QtGlobal>

class MPercentChangeGenerator : public MTopicGenerator<MPercentChangeSettings, MPercentChangeOptions>
{
    KELBOR_DECLARE_SERIAL(MPercentChangeGenerator)
public:
    static constexpr int kKind = 135;

    MPercentChangeGenerator();
    MQuestion* generateQuestion() override;

    // "25% increase": the change from one amount to another (tenths: 40 is 4), rounded to whole
    // percents (roundTo 0) or tenths (1), halves up.
    static CString changeText(qint64 from, qint64 to, int roundTo);
    // fraction * 100 percent with the word for the direction, rounded as above.
    static CString fractionChangeText(double fraction, bool increase, int roundTo);

    void updateTexts();
};
