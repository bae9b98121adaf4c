#pragma once
// The settings and options form of "Adding and Subtracting Rational Numbers".
#include "framework/topic/mtopicoptions.h"
#include "topics/numbers/mrationaloperands.h"

class QCheckBox;
class QRadioButton;

struct MAddRationalSettings : rationaloperands::SettingsRules<MAddRationalSettings>
{
    static constexpr qint32 kVersion = 2;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 1;
    qint32 m_nNumberFormat = 0;
    qint32 m_nOperations = 2;
    qint32 m_bParenthesizeNegatives = 1;
    qint32 m_nComplexity = 0;
    qint32 m_bAvoidAllPositive = 1;
    qint32 m_bAllowZero = 0;
    qint32 m_bOnlyPositive = 0;
    qint32 m_bLikeDenominators = 0;
};

class MAddRationalOptions : public MTopicOptions<MAddRationalSettings>
{
public:
    explicit MAddRationalOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    rationaloperands::Form m_form;
    QRadioButton* m_addOnly = nullptr;
    QRadioButton* m_twoNumbers = nullptr;
    QCheckBox* m_likeDenominators = nullptr;
    QCheckBox* m_negativesInParentheses = nullptr;
    QCheckBox* m_avoidAddPos = nullptr;
    QCheckBox* m_allPositive = nullptr;
    QCheckBox* m_canUseZero = nullptr;
};
