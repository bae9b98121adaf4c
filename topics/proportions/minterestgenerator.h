#pragma once
// "Simple and Compound Interest": the final amount of a principal after a time at a yearly rate,
// with simple interest or interest compounded 1, 2, 4, 12 or 365 times a year, keyed in whole cents.
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/minterestoptions.h"

#include <QtGlobal>

class MInterestGenerator : public MTopicGenerator<MInterestSettings, MInterestOptions>
{
    KELBOR_DECLARE_SERIAL(MInterestGenerator)
public:
    static constexpr int kKind = 167;

    // One drawn investment: the principal in dollars, the rate in thousandths (60 is 6 %), the
    // periods a year (1 for simple interest) and the time as the fraction timeNum / timeDen years.
    struct Investment
    {
        qint64 principal = 0;
        int rateThousandths = 0;
        int periodsPerYear = 1;
        int timeNum = 1;
        int timeDen = 1;
        bool compound = false;
    };

    MInterestGenerator();
    MQuestion* generateQuestion() override;

    // The final amount in cents, rounded half up from the exact value: principal plus interest for
    // simple interest, principal * (1 + r/n)^(n t) for compound interest.
    static qint64 finalCents(const Investment& inv);
    // principal * (a / b)^(num / den) in cents, half up; exact whenever the integers allow it.
    static qint64 growthCents(qint64 principal, qint64 a, qint64 b, qint64 num, qint64 den);
    // The amounts of the typical mistakes, in the order they are offered (cents; -1 for one that is
    // left out).
    static void mistakeCents(const Investment& inv, qint64 out[5]);

    void updateTexts();

private:
    bool drawInvestment(Investment& inv) const;
};
