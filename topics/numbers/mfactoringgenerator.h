#pragma once
// "Factoring": all positive factors of a number, or the prime (or prime-power) factorization of a
// number or a monomial.
#include "expression/mexpression.h"
#include "framework/topic/mquantitycap.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/mfactoringoptions.h"

class MFactoringGenerator : public MTopicGenerator<MFactoringSettings, MFactoringOptions>
{
    KELBOR_DECLARE_SERIAL(MFactoringGenerator)
public:
    static constexpr int kKind = 159;
    // A factor list longer than this is drawn again.
    static constexpr int kLongestList = 55;

    MFactoringGenerator();
    MQuestion* generateQuestion() override;

    static int sizeLimit(int index);
    // How many different questions the settings can make: numbers come from a short range, so a set
    // of them can hold fewer questions than the dialog would otherwise take; kManyQuestions for
    // monomials, whose letters and exponents give more than any set holds.
    static constexpr int kManyQuestions = topicquantity::kMany;
    static int questionCapacity(const MFactoringSettings& settings);
    // The factors of |n| with one number c that does not divide it put in its place ("1, 2, 3,
    // 4, 5, 6, 12" for 12 and 5); "0" for |n| <= 1.
    static CString factorListWithIntruder(int n);

private:
    bool randomTarget(MExpression& out, int& key, int& degree);
    CString wrongList(int n) const;
    bool wrongFactorization(MExpression& work, int& n, MExpression& out);

    MExpression m_x;
    MExpression m_y;
    MExpression m_z;
};
