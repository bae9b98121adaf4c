#pragma once
// The settings and options dialog of the properties-of-exponents topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MExponentSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Complexity : qint32 { Numeric = 0, Algebraic = 1 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 2;
    qint32 m_nComplexity = Algebraic;
    // 0 one letter, 1 two, 2 three (stored only: the dialog offers one or two).
    qint32 m_nNumVariables = 0;
    qint32 m_bProductProp = 1;
    qint32 m_bPowerProp = 0;
    qint32 m_bQuotientProp = 0;
    qint32 m_bUseNegative = 0;
    qint32 m_bUseZero = 0;
    qint32 m_bNoNegative = 1;

    // Without a property and without negative exponents no monomial is a question: the product
    // property comes back on, in the dialog and for a file alike.
    void normaliseRules();

    // The largest number of the size: bases and exponents stay within it.
    static int maxNumberFor(const MExponentSettings& s);
};

class MExponentOptions : public MTopicOptions<MExponentSettings>
{
public:
    explicit MExponentOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_variables = nullptr;
    QRadioButton* m_secondVariables = nullptr;
};
