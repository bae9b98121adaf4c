/*
 * Builds a product of two to four random factors and offers it with four wrong answers.
 * buildProduct() redraws until the factors meet the settings, and hands back the written product,
 * one key per factor and the sum of the factors. generateQuestion() turns the product into both
 * problem and answer, uses the keys to detect duplicates and keeps the sum as a typical mistake.
 * Factors for the problem and for the wrong answers come from randomFactor(), so both follow the
 * same settings.
 */
#include "mmultiplyrationalgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mrationaloperands.h"
#include "values/mtransformop.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MMultiplyRationalGenerator, CObject, 1)

using rationaloperands::valueOf;

namespace {

int keyOf(const MExpression& e)
{
    return rationaloperands::keyOf(e, 1000);
}

} // namespace

MMultiplyRationalGenerator::MMultiplyRationalGenerator()
{
    setStandardDirections("Find each product.");
    setDescription("Multiplying Rational Numbers");
}

// The two tables agree up to index 5 and part from index 6: index 7 gives 35 for format 0 but 18
// for format 2. An index outside 0 to 8 gives 13, as does a complexity outside 0 to 2 in formats 2
// and 3, the only formats for which complexity is looked at.
int MMultiplyRationalGenerator::sizeLimit(int index, int format, int complexity)
{
    static const int wholeLimits[9] = {4, 6, 8, 10, 12, 14, 20, 35, 50};
    static const int fractionLimits[9] = {4, 6, 8, 10, 12, 14, 16, 18, 20};
    if (index < 0 || index > 8)
        return 13;
    if (format == 2 || format == 3)
        return complexity >= 0 && complexity <= 2 ? fractionLimits[index] : 13;
    return wholeLimits[index];
}

void MMultiplyRationalGenerator::randomFactor(MExpression& out) const
{
    rationaloperands::drawOperand(out, sizeLimit(m_nNumberSize, m_nNumberFormat, m_nComplexity),
        m_bOnlyPositive, m_nNumberFormat, !m_bAllowZero, 1);
}

// Returns false when no attempt within the draw limit fits the settings; the output arguments are
// then not to be used. The number of factors is m_nComplexity + 2, so complexity 2 fills all four
// keys.
bool MMultiplyRationalGenerator::buildProduct(MExpression& product, int keys[4], MExpression& sum)
{
    for (int attempt = 0; attempt < topickit::kMaxDraws; ++attempt) {
        bool allPositive = true;
        bool fraction = false;
        // Slots beyond the last factor stay 0, so a two-factor problem always has 0 in its last
        // two keys.
        for (int i = 0; i < 4; ++i)
            keys[i] = 0;
        MExpression f;
        int draws = 0;
        // A first factor of 1 or -1 makes the product trivial, so it is drawn again. The draw
        // limit stops this loop when the settings offer little else, and the last draw is then
        // kept.
        do
            randomFactor(f);
        while (std::fabs(valueOf(f)) == 1 && ++draws < topickit::kMaxDraws);
        keys[0] = keyOf(f);
        allPositive = valueOf(f) >= 0;
        fraction = f.kind() == MExpression::Quotient;
        product = f;
        sum = f;
        for (int i = 1; i <= m_nComplexity + 1; ++i) {
            draws = 0;
            // Here 1 is always redrawn, but -1 only when an earlier factor set the fraction flag:
            // 4 times -1 may be asked, 2/3 times -1 is avoided.
            do
                randomFactor(f);
            while ((valueOf(f) == 1 || (fraction && valueOf(f) == -1)) && ++draws < topickit::kMaxDraws);
            // Zero counts as positive here, so 0 times 3 is turned down when all-positive problems
            // are to be avoided.
            allPositive = allPositive && valueOf(f) >= 0;
            const bool quotient = f.kind() == MExpression::Quotient;
            if (quotient || (f.isMixedNumberLeaf() && !f.hasVariables(false)))
                fraction = true;
            // A whole number or mixed number drawn after a fraction is written in front. The keys
            // follow the written order, so the same problem drawn in another order is a duplicate.
            if (quotient || !fraction) {
                product *= f;
                keys[i] = keyOf(f);
            } else {
                product = f * product;
                // Moves the keys from the top down so that none is overwritten before it is
                // copied. If 2/3 is drawn first and 5 second, the problem reads 5 times 2/3 and
                // the key of 5 ends up in slot 0, that of 2/3 in slot 1.
                for (int k = i; k > 0; --k)
                    keys[k] = keys[k - 1];
                keys[0] = keyOf(f);
            }
            sum += f;
        }
        if (allPositive && m_bAvoidAllPositive)
            continue;
        // Formats 2 to 4 are about fractions, so a draw in which no factor set the flag is thrown
        // away whole.
        if (!fraction && m_nNumberFormat > 1)
            continue;
        sum.transform(MTransformOp::ExpandedForm);
        return true;
    }
    return false;
}

MQuestion* MMultiplyRationalGenerator::generateQuestion()
{
    const int kind = fourWayNumberKind(m_nNumberFormat);
    MExpression product, sum;
    int keys[4] = {0, 0, 0, 0};
    const bool built = buildProduct(product, keys, sum);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], 0, 0);
    q->setInstruction("Multiply: ");
    static const char* const descriptions[] = {"Multiplying Integers", "Multiplying Decimals",
        "Multiplying Fractions", "Multiplying Mixed Numbers", "Multiplying Improper Fractions"};
    if (m_nNumberFormat >= 0 && m_nNumberFormat <= 4)
        setDescription(descriptions[m_nNumberFormat]);
    // Checked only after the key and texts are set, but before anything reads the product.
    if (!built)
        return topickit::refuse(std::move(q));
    MExpression problem = product;
    problem.transform(MTransformOp::TidyLeaves);
    static const int styles[3] = {202, 203, 201};
    problem.setDisplayOption(styles[m_nMultiplicationStyle]);
    // Problem and answer start from the same expression: the problem stays written as factors,
    // while expanding the copy multiplies it out and toMixedNumber() puts it in the chosen number
    // format.
    MExpression answer = problem;
    answer.transform(MTransformOp::ExpandedForm);
    toMixedNumber(answer, kind);
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    // Filters wrong answers that would give themselves away: a negative value when only positives
    // are used, or a decimal in a fraction format.
    auto acceptable = [this](const MExpression& w) {
        const double v = valueOf(w);
        return w.isValid() && std::isfinite(v) && !(m_bOnlyPositive && v < 0)
            && !(m_nNumberFormat >= 2 && rationaloperands::hasDecimal(w));
    };
    int index = 1;
    // Some kinds of mistake can fill only one slot, such as the opposite sign. Once it is taken,
    // repeats are refused and later draws have to bring another kind.
    for (int attempt = 0; index < 5; ++attempt) {
        if (attempt >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        MExpression wrong;
        const int r = randomInt(0, 10);
        if (r <= 2) {
            // The opposite sign.
            wrong = -answer;
            wrong.transform(MTransformOp::ExpandedForm);
        } else if (r == 3) {
            // A different product, and its opposite.
            randomFactor(wrong);
            // Starts at 1 because wrong already holds one factor; the result has as many factors
            // as the problem.
            for (int i = 1; i < m_nComplexity + 2; ++i) {
                MExpression f;
                randomFactor(f);
                wrong *= f;
            }
            wrong.transform(MTransformOp::ExpandedForm);
            // The pair is offered only while two slots are free. The first product is placed here,
            // and its opposite goes on to the common check at the end of the loop.
            if (index < 4) {
                MExpression first = wrong;
                toMixedNumber(first, kind);
                if (acceptable(first) && q->setChoice(index, MMathObject(first), false))
                    ++index;
                wrong = -wrong;
                wrong.transform(MTransformOp::ExpandedForm);
            }
        } else if (r <= 5) {
            // Added instead of multiplied.
            wrong = sum;
        } else {
            // A near miss.
            MExpression near;
            randomFactor(near);
            // With an answer of 12 and a drawn factor of 3, this gives 15 or 9.
            wrong = percentChance(50) ? answer + near : answer - near;
            wrong.transform(MTransformOp::ExpandedForm);
        }
        toMixedNumber(wrong, kind);
        if (!acceptable(wrong))
            continue;
        if (q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
