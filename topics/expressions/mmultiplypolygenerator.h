#pragma once
// Multiplying polynomials: a monomial or binomial times a binomial or trinomial, in one or two
// letters, answered multiplied out with its terms in descending degree.  The wrong choices are the
// slips students make: the cross terms missed (only first times first and last times last), a sign
// changed in one factor, and otherwise products of other numbers of the same shape.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/expressions/mmultiplypolyoptions.h"

#include <vector>

class MMultiplyPolyGenerator : public MTopicGenerator<MMultiplyPolySettings, MMultiplyPolyOptions>
{
    KELBOR_DECLARE_SERIAL(MMultiplyPolyGenerator)
public:
    MMultiplyPolyGenerator();

    MQuestion* generateQuestion() override;

    static CString descriptionFor(int factor1, int factor2, int numberFormat);

    // ---- Builders (public for the tests) ----
    int numberBound() const { return numberBoundFor(m_nSize); }
    // c1 x^2 + c2 x y + c3 y^2 (c1 x^2 + c2 x + c3 with y the number 1), no coefficient 0; for
    // fractions not all three whole.  keys receive the three coefficient keys.
    void randomTrinomial(MExpression& out, int keys[3]) const;

    struct Product
    {
        MExpression problem;
        MExpression first;
        MExpression second;
        // Slots 1 to 6 of the duplicate key: the first factor's coefficients in 1 and 2, the
        // second's in 4 to 6 (a binomial's in 5 and 6); 3 stays 0.
        int keys[6] = {};
    };
    // False when the rule against conjugates left nothing after a bounded number of draws.
    bool buildProduct(Product& out) const;
    // The slips for the factors: cross terms missed, then a sign changed in each factor.
    static std::vector<MExpression> slips(const MExpression& first, const MExpression& second);

    MExpression m_x {1};
    MExpression m_y {1};
};
