// The presets of the expression topics: catalogue entries that open a topic with a few settings
// fixed (one property of exponents; one number format or substitution for the order of
// operations).  A row is a class of its
// own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/expressions/mexponentgenerator.h"
#include "topics/expressions/morderofopgenerator.h"

namespace {

using topickit::set;

// Each description is the one the topic gives its properties, so building examples keeps it.
using Exponents = MExponentGenerator::Settings;
const MPresetRecord<MExponentGenerator> kExponents[] = {
    {"MPowerPropertyGenerator", "MExponentGenerator", "The Power Property of Exponents",
        {set(&Exponents::m_bProductProp, 0), set(&Exponents::m_bQuotientProp, 0),
            set(&Exponents::m_bPowerProp, 1)}},
    // No property: single monomials with negative exponents, in two letters.
    {"MNegativeExponentsGenerator", "MExponentGenerator", "Negative Exponents",
        {set(&Exponents::m_bProductProp, 0), set(&Exponents::m_bQuotientProp, 0),
            set(&Exponents::m_bUseNegative, 1), set(&Exponents::m_nNumVariables, 1)}},
    {"MDividingExponentsGenerator", "MExponentGenerator", "Exponents and Division",
        {set(&Exponents::m_bQuotientProp, 1), set(&Exponents::m_bProductProp, 0),
            set(&Exponents::m_bPowerProp, 0)}},
};

// None of them names the set: the topic names it from the format and the complexity.  The topic's
// rule clears the brackets around negatives while negatives are avoided (its default leaves them
// set); each row states the cleared box, so a new preset set stores what it reads back.
using OrderOfOp = MOrderOfOpGenerator::Settings;
const MPresetRecord<MOrderOfOpGenerator> kOrderOfOp[] = {
    {"MOrderOfOpDecimalsGenerator", "MOrderOfOpGenerator", nullptr,
        {set(&OrderOfOp::m_nNumberFormat, OrderOfOp::Decimals),
            set(&OrderOfOp::m_bParenthesizeNegatives, 0)}},
    {"MOrderOfOpFractionsGenerator", "MOrderOfOpGenerator", nullptr,
        {set(&OrderOfOp::m_nNumberFormat, OrderOfOp::AnyFractions),
            set(&OrderOfOp::m_bParenthesizeNegatives, 0)}},
    {"MOrderOfOpMixedNumbersGenerator", "MOrderOfOpGenerator", nullptr,
        {set(&OrderOfOp::m_nNumberFormat, OrderOfOp::MixedNumbers),
            set(&OrderOfOp::m_bParenthesizeNegatives, 0)}},
    {"MOrderOfOpImproperFractionsGenerator", "MOrderOfOpGenerator", nullptr,
        {set(&OrderOfOp::m_nNumberFormat, OrderOfOp::ImproperFractions),
            set(&OrderOfOp::m_bParenthesizeNegatives, 0)}},
    // Substitute values into an algebraic expression.
    {"MEvaluatingExpressionsGenerator", "MOrderOfOpGenerator", nullptr,
        {set(&OrderOfOp::m_nComplexity, 1), set(&OrderOfOp::m_bParenthesizeNegatives, 0)}},
};

} // namespace
