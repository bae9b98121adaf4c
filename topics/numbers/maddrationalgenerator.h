#pragma once
// "Adding and Subtracting Rational Numbers": the value of a sum or difference of two to four
// integers, decimals, fractions or mixed numbers.
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/maddrationaloptions.h"

class MExpression;

class MAddRationalGenerator : public MTopicGenerator<MAddRationalSettings, MAddRationalOptions>
{
    KELBOR_DECLARE_SERIAL(MAddRationalGenerator)
public:
    static constexpr int kKind = 104;

    MAddRationalGenerator();
    MQuestion* generateQuestion() override;

    // The largest number for a slider position; the fraction and mixed formats stop at 200.
    static int sizeLimit(int index, int format);

private:
    void randomOperand(MExpression& out, int denominator) const;
    bool buildExpression(MExpression& e, int keys[7]);
};
