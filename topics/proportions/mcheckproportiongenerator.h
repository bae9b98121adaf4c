#pragma once
// "Testing for a Proportion": two ratios, half of them equivalent and the others a near miss with
// multipliers one or two apart; the key "Yes" or "No" comes from the exact cross products.
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/mcheckproportionoptions.h"

#include <QtGlobal>

class MCheckProportionGenerator : public MTopicGenerator<MCheckProportionSettings, MCheckProportionOptions>
{
    KELBOR_DECLARE_SERIAL(MCheckProportionGenerator)
public:
    static constexpr int kKind = 163;

    // Terms in tenths (23 is 2.3): first ratio n1 : d1, second n2 : d2.
    struct Ratios
    {
        qint64 n1 = 0;
        qint64 d1 = 0;
        qint64 n2 = 0;
        qint64 d2 = 0;
    };

    MCheckProportionGenerator();
    MQuestion* generateQuestion() override;

    // The bound of the base ratio's terms for a largest number: the rounded square root, at least 4.
    static int termBound(int largest);
    static bool isProportion(const Ratios& r) { return r.n1 * r.d2 == r.n2 * r.d1; }

    void updateTexts();

private:
    qint64 randomTerm(int s) const;
};
