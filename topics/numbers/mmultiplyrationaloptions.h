/*
 * Holds the values the generator draws by and the form that edits them; the defaults describe a
 * two-factor integer problem.
 */
#pragma once
// The settings and options form of "Multiplying Rational Numbers".
#include "framework/dialogs/mtopicoptions.h"
#include "topics/numbers/mrationaloperands.h"

struct MMultiplyRationalSettings : rationaloperands::SettingsRules<MMultiplyRationalSettings>
{
    static constexpr qint32 kVersion = 2;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nMultiplicationStyle = 0;
    // On by default, which requires m_bOnlyPositive to start at 0.
    qint32 m_bAvoidAllPositive = 1;
    qint32 m_bAllowZero = 0;
    // Two less than the number of factors: 0 asks for two, 2 for four.
    qint32 m_nComplexity = 0;
    qint32 m_bOnlyPositive = 0;
};

class MMultiplyRationalOptions : public MTopicOptions<MMultiplyRationalSettings>
{
public:
    explicit MMultiplyRationalOptions(QWidget* parent = nullptr);
    void optionsChanged() override;

private:
    rationaloperands::Form m_form;
};
