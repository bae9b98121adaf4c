#pragma once
// The operations of MExpression::transform, which tells what each one does.  The values are fixed:
// an options record holds them as plain integers (MTransformOptions::exponentOperation).

enum class MTransformOp : int {
    ExpandedForm = 600, // products multiplied out, one common denominator
    FactoredForm = 601, // sums factored, quotients reduced and rationalised
    ExpandedFormWithDivision = 603, // the expanded form, quotients of polynomials divided out
    ShortestForm = 604, // the least complex of 600, 603 and 601
    TidyLeaves = 605, // sums and products flattened, term leaves normalised
    TidyProducts = 606, // sums and products flattened, products tidied
    ExpandedFormWithExponentRules = 607, // 600 distributing powers, keeping rational exponents
    Normalize = 610, // the bottom-up canonical form alone
    ArrangeFactors = 630, // the numeric factors of each product merged, fractions first
    ArrangeFactorsMultiplyingTerms = 631, // as 630, the top product's term leaves multiplied
    ArrangeNumeratorFactors = 632, // 630 on the numerator of a quotient only
    // The exponent forms: roots of variables as fractional powers, equal bases collected.  Positive
    // forms put negative exponents below the bar, negative forms bring denominators up as negative
    // exponents.  "KeepingSums" splits the one fraction back into terms when a sum was given,
    // "SplitOverTerms" always splits a numerator sum, the plain form never does.
    PositiveExponentsKeepingSums = 641,
    NegativeExponentsKeepingSums = 642,
    PositiveExponents = 643,
    PositiveExponentsSplitOverTerms = 644,
    NegativeExponents = 646,
    NegativeExponentsSplitOverTerms = 647,
    RemoveDoubleNegation = 660, // -(-a) becomes a
    ExponentFormWithoutRoots = 670, // roots as powers, negative exponents below the bar, tidied
    FactoredFormNoRationalizing = 671, // 601 without the quotient step, even-root bars, middle terms
    FactoredExponentForm = 672, // 601, then powers cancelled across the bar to a fixed point, as roots
    NormalizeLeaves = 700, // term leaves normalised
    DropIdentities = 710, // adding 0, multiplying by 1 and exponent 1 removed
};

// The operation a code names: true with out set, false with out untouched for any other code
// (0 included).  For codes that come as plain integers, such as an options record's field.
constexpr bool transformOpFromCode(int code, MTransformOp& out)
{
    const auto op = static_cast<MTransformOp>(code);
    // No default: a new operation that is not listed here is a compiler warning.
    switch (op) {
    case MTransformOp::ExpandedForm:
    case MTransformOp::FactoredForm:
    case MTransformOp::ExpandedFormWithDivision:
    case MTransformOp::ShortestForm:
    case MTransformOp::TidyLeaves:
    case MTransformOp::TidyProducts:
    case MTransformOp::ExpandedFormWithExponentRules:
    case MTransformOp::Normalize:
    case MTransformOp::ArrangeFactors:
    case MTransformOp::ArrangeFactorsMultiplyingTerms:
    case MTransformOp::ArrangeNumeratorFactors:
    case MTransformOp::PositiveExponentsKeepingSums:
    case MTransformOp::NegativeExponentsKeepingSums:
    case MTransformOp::PositiveExponents:
    case MTransformOp::PositiveExponentsSplitOverTerms:
    case MTransformOp::NegativeExponents:
    case MTransformOp::NegativeExponentsSplitOverTerms:
    case MTransformOp::RemoveDoubleNegation:
    case MTransformOp::ExponentFormWithoutRoots:
    case MTransformOp::FactoredFormNoRationalizing:
    case MTransformOp::FactoredExponentForm:
    case MTransformOp::NormalizeLeaves:
    case MTransformOp::DropIdentities:
        out = op;
        return true;
    }
    return false;
}

// The code of an operation, for records and messages.
constexpr int transformCode(MTransformOp op)
{
    return static_cast<int>(op);
}
