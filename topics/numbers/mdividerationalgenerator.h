#pragma once
// "Dividing Rational Numbers": the quotient of two integers, decimals, fractions or mixed numbers,
// written with a fraction line or a division sign.
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/mdividerationaloptions.h"

class MDivideRationalGenerator : public MTopicGenerator<MDivideRationalSettings, MDivideRationalOptions>
{
    KELBOR_DECLARE_SERIAL(MDivideRationalGenerator)
public:
    static constexpr int kKind = 107;

    MDivideRationalGenerator();
    MQuestion* generateQuestion() override;

    static int sizeLimit(int index);
};
