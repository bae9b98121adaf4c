#pragma once
// "Multiplying Rational Numbers": the product of two to four integers, decimals, fractions or mixed
// numbers, written with a times sign, parentheses or a centred dot.
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/mmultiplyrationaloptions.h"

class MExpression;

class MMultiplyRationalGenerator : public MTopicGenerator<MMultiplyRationalSettings, MMultiplyRationalOptions>
{
    KELBOR_DECLARE_SERIAL(MMultiplyRationalGenerator)
public:
    static constexpr int kKind = 105;

    MMultiplyRationalGenerator();
    MQuestion* generateQuestion() override;

    // The largest factor for a slider position; the fraction and mixed formats stop at 20.
    static int sizeLimit(int index, int format, int complexity);

private:
    void randomFactor(MExpression& out) const;
    bool buildProduct(MExpression& product, int keys[4], MExpression& sum);
};
