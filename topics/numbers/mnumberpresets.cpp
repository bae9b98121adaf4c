// The presets of the number and fraction topics: catalogue entries that open a topic with a few
// settings fixed (decimals for adding, monomials for the GCF...).  A row is a class of its own in
// documents; see framework/topic/mpresetclass.h.  Each chapter keeps the rows over its own topics.
#include "framework/topic/mpresetclass.h"
#include "topics/numbers/maddrationalgenerator.h"
#include "topics/numbers/mdividerationalgenerator.h"
#include "topics/numbers/mfactoringgenerator.h"
#include "topics/numbers/mgcfgenerator.h"
#include "topics/numbers/mlcmgenerator.h"
#include "topics/numbers/mmultiplyrationalgenerator.h"
#include "topics/numbers/mroundinggenerator.h"
#include "topics/numbers/msimplifyingnumericfractionsgenerator.h"
#include "topics/numbers/mwritingwholenumbersgenerator.h"

namespace {

using topickit::set;
using topickit::setRun;

// The number-format radio group shared by adding, multiplying and dividing.
enum NumberFormat : qint32 { Decimals = 1, Fractions = 2, MixedNumbers = 3, ImproperFractions = 4 };

using Add = MAddRationalGenerator::Settings;
const MPresetRecord<MAddRationalGenerator> kAdding[] = {
    {"MAddDecimalsGenerator", "MAddRationalGenerator", "Adding + Subtracting Decimals",
        {set(&Add::m_nNumberFormat, Decimals)}},
    {"MAddFractionsGenerator", "MAddRationalGenerator", nullptr, {set(&Add::m_nNumberFormat, Fractions)}},
    {"MAddMixedNumGenerator", "MAddRationalGenerator", "Adding + Subtracting Mixed Numbers",
        {set(&Add::m_nNumberFormat, MixedNumbers)}},
    {"MAddImproperFractionsGenerator", "MAddRationalGenerator", "Adding + Subtracting Improper Fractions",
        {set(&Add::m_nNumberFormat, ImproperFractions)}},
};

using Multiply = MMultiplyRationalGenerator::Settings;
const MPresetRecord<MMultiplyRationalGenerator> kMultiplying[] = {
    {"MMultiplyDecimalsGenerator", "MMultiplyRationalGenerator", nullptr,
        {set(&Multiply::m_nNumberFormat, Decimals)}},
    {"MMultiplyFractionsGenerator", "MMultiplyRationalGenerator", nullptr,
        {set(&Multiply::m_nNumberFormat, Fractions)}},
    {"MMultiplyMixedNumbersGenerator", "MMultiplyRationalGenerator", nullptr,
        {set(&Multiply::m_nNumberFormat, MixedNumbers)}},
    {"MMultiplyImproperFractionsGenerator", "MMultiplyRationalGenerator", nullptr,
        {set(&Multiply::m_nNumberFormat, ImproperFractions)}},
};

using Divide = MDivideRationalGenerator::Settings;
const MPresetRecord<MDivideRationalGenerator> kDividing[] = {
    {"MDivideDecimalsGenerator", "MDivideRationalGenerator", nullptr,
        {set(&Divide::m_nNumberFormat, Decimals)}},
    {"MDivideFractionsGenerator", "MDivideRationalGenerator", nullptr,
        {set(&Divide::m_nNumberFormat, Fractions)}},
    {"MDivideMixedNumbersGenerator", "MDivideRationalGenerator", nullptr,
        {set(&Divide::m_nNumberFormat, MixedNumbers)}},
    {"MDivideImproperFractionsGenerator", "MDivideRationalGenerator", nullptr,
        {set(&Divide::m_nNumberFormat, ImproperFractions)}},
};

// Places: "Tenths" is 5 of the highest places and "Hundred thousandths" 5 of the lowest; the
// direction 0 writes words for a numeral, 1 a numeral for words.
using Writing = MWritingWholeNumbersGenerator::Settings;
const MPresetRecord<MWritingWholeNumbersGenerator> kWriting[] = {
    {"MWritingDecimalsGenerator", "MWritingWholeNumbersGenerator", nullptr,
        {set(&Writing::m_nHighestPlace, 5), set(&Writing::m_nLowestPlace, 5), set(&Writing::m_nComplexity, 0),
            set(&Writing::m_bUseCommas, 1), set(&Writing::m_bUseSpaces, 0)}},
    {"MReadingWholeNumbersGenerator", "MWritingWholeNumbersGenerator", nullptr,
        {set(&Writing::m_nHighestPlace, 2), set(&Writing::m_nLowestPlace, 0), set(&Writing::m_nComplexity, 1),
            set(&Writing::m_bUseCommas, 1), set(&Writing::m_bUseSpaces, 0)}},
    {"MReadingDecimalsGenerator", "MWritingWholeNumbersGenerator", nullptr,
        {set(&Writing::m_nHighestPlace, 5), set(&Writing::m_nLowestPlace, 5), set(&Writing::m_nComplexity, 1),
            set(&Writing::m_bUseCommas, 1), set(&Writing::m_bUseSpaces, 0)}},
};

using Simplifying = MSimplifyingNumericFractionsGenerator::Settings;
const MPresetRecord<MSimplifyingNumericFractionsGenerator> kSimplifying[] = {
    {"MSimplifyMixedNumbersGenerator", "MSimplifyingNumericFractionsGenerator", nullptr,
        {set(&Simplifying::m_nFormat, 1)}},
    {"MSimplifyImproperFractionsGenerator", "MSimplifyingNumericFractionsGenerator", nullptr,
        {set(&Simplifying::m_nFormat, 4)}},
};

// The sixteen place flags run from billions (0) to millionths (15); tens is 8.
using Rounding = MRoundingGenerator::Settings;
const MPresetRecord<MRoundingGenerator> kRounding[] = {
    {"MRoundingIntegersGenerator", "MRoundingGenerator", nullptr,
        {setRun(&Rounding::m_nUsePlace, 0, 9, 1), setRun(&Rounding::m_nUsePlace, 9, 7, 0),
            set(&Rounding::m_nIndicateBy, 1), set(&Rounding::m_nComplexity, 1),
            set(&Rounding::m_bUseCommas, 1), set(&Rounding::m_bUseSpaces, 0)}},
    // Every place, naming the place indicated.
    {"MNamingPlacesGenerator", "MRoundingGenerator", nullptr,
        {setRun(&Rounding::m_nUsePlace, 0, 16, 1), set(&Rounding::m_nComplexity, 0)}},
};

const MPresetRecord<MGCFGenerator> kGCF[] = {
    {"MGCFMonomialsGenerator", "MGCFGenerator", nullptr, {set(&MCommonFactorSettings::m_bMonomials, 1)}},
};
const MPresetRecord<MLCMGenerator> kLCM[] = {
    {"MLCMMonomialsGenerator", "MLCMGenerator", nullptr, {set(&MCommonFactorSettings::m_bMonomials, 1)}},
};

// "Factor a" monomial (1) with prime factorisation without exponents (1).
using Factoring = MFactoringGenerator::Settings;
const MPresetRecord<MFactoringGenerator> kFactoring[] = {
    {"MFactoringMonomialsGenerator", "MFactoringGenerator", nullptr,
        {set(&Factoring::m_nFactorKind, 1), set(&Factoring::m_nComplexity, 1)}},
};

} // namespace
