#pragma once
// The settings and options dialog of the topic on multiplying polynomials.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MMultiplyPolySettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum FirstFactor : qint32 { Monomial = 0, FirstBinomial = 1 };
    enum SecondFactor : qint32 { SecondBinomial = 0, Trinomial = 1 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 2;
    // 0 integers, 1 fractions, 2 decimals.
    qint32 m_nNumberFormat = 0;
    qint32 m_bTwoVariables = 0;
    // A binomial may meet its conjugate; without, such a pair is drawn again.
    qint32 m_bDiffOfSquares = 1;
    // Two equal binomials are written as a square.
    qint32 m_bPerfectSquares = 1;
    qint32 m_nFactor1 = Monomial;
    qint32 m_nFactor2 = SecondBinomial;
    qint32 m_bLeadCoefPositive = 1;

    static int numberBoundFor(int size);
};

class MMultiplyPolyOptions : public MTopicOptions<MMultiplyPolySettings>
{
public:
    explicit MMultiplyPolyOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
