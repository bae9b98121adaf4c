#pragma once
// The options record that MExpression::transform hands down to its simplification passes.
// Callers outside the expression engine pass none; the engine then uses a default record.
#include "values/mtransformop.h"

#include <QtGlobal>

class MTransformOptions
{
public:
    MTransformOptions();
    MTransformOptions(const MTransformOptions& other) = default;
    MTransformOptions& operator=(const MTransformOptions& other) = default;

    bool operator==(const MTransformOptions& other) const;
    bool operator!=(const MTransformOptions& other) const { return !(*this == other); }

    // The budget rule of the two simplifiers: entering a node takes one level, leaving gives it
    // back.  enterLevel() is false when the budget is spent (the node becomes illegal); a
    // negative budget never runs out.  Every successful enterLevel() pairs with one leaveLevel().
    bool enterLevel();
    void leaveLevel();
    bool isUnlimited() const { return budget < 0; }

    // 0: b^(p/q) with constant p and q stays a power instead of becoming a root of b^p.
    qint32 exponentsToRoots;
    // Set: (f1 ... fn)^e may become f1^e ... fn^e.
    qint32 distributeOverProducts;
    // Set: a power of a term leaf with variables may be taken into the term.
    qint32 distributeOverTerms;
    // 0: powers of sums are not multiplied out (unless the exponent is 1).
    qint32 expandPowersOfSums;
    // The MTransformOp code for the summed exponent when equal factors are gathered; 0, or a code
    // that names no operation, canonicalizes.
    qint32 exponentOperation;
    // Levels the simplifiers may still descend; negative is unlimited.
    qint32 budget;
    // Set: quotient factors are not cancelled, and a power may be distributed over a quotient.
    qint32 separateQuotientParts;
    // 0: the quotient step leaves quotient nodes alone.
    qint32 quotientStep;
    // Set: an odd power taken out of an even root is wrapped in an absolute value.
    qint32 absForEvenRoots;
    // Handed unchanged to the integer-polynomial factor search.
    qint32 factoringOption;
};
