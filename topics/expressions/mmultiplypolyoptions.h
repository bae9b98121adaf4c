#pragma once
// The settings and options dialog of the topic on multiplying polynomials.
#include "framework/topic/mtopicoptions.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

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

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_numberFormat = nullptr;
    QCheckBox* m_twoVariables = nullptr;
    QCheckBox* m_diffOfSquares = nullptr;
    QCheckBox* m_perfectSquares = nullptr;
    QCheckBox* m_leadPositive = nullptr;
    QRadioButton* m_factor1 = nullptr;
    QRadioButton* m_factor2 = nullptr;
};
