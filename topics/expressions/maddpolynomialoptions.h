#pragma once
// The settings and options dialog of the topic on adding and subtracting polynomials.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MAddPolynomialSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Operations : qint32 { AdditionOnly = 0, SubtractionOnly = 1, MixedOperations = 2 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 2;
    // 0 integers, 1 fractions, 2 decimals.
    qint32 m_nNumberFormat = 0;
    qint32 m_nOperations = MixedOperations;
    qint32 m_bLeadCoefPositive = 1;
    qint32 m_bUseParentheses = 1;
    qint32 m_bTwoVariables = 0;
    // The largest exponent of a letter is this plus 3.
    qint32 m_nMaxDegree = 1;
    // Terms of each polynomial: 0 two, 1 three; the third polynomial 0 none, 1 two, 2 three.
    qint32 m_nTerms1 = 0;
    qint32 m_nTerms2 = 0;
    qint32 m_nTerms3 = 0;

    static int numberBoundFor(int size);
};

class MAddPolynomialOptions : public MTopicOptions<MAddPolynomialSettings>
{
public:
    explicit MAddPolynomialOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
