#pragma once
// The distributive property: simplify like terms, a product to distribute, a product and a term, or
// two products; the answer is the simplified polynomial.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/equations/mdistributivepropoptions.h"

#include <array>
#include <vector>

class MDistributivePropGenerator : public MTopicGenerator<MDistributivePropSettings, MDistributivePropOptions>
{
    KELBOR_DECLARE_SERIAL(MDistributivePropGenerator)
public:
    // c[0] + c[1] x + c[2] x^2.
    using Poly = std::array<equationkit::Rational, 3>;
    struct PolyTerm
    {
        MExpression expr;
        Poly value;
    };

    MDistributivePropGenerator();

    MQuestion* generateQuestion() override;

    // The printed terms of one problem of the form of the settings, with their exact values.
    std::vector<PolyTerm> buildProblem(const MExpression& x, int keys[6]) const;
    // The polynomial written as its simplified form: highest power first.
    static MExpression polynomialExpression(const MExpression& x, const Poly& p, int format);
};
