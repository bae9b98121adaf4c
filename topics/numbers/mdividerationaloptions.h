/*
 * Holds the division choices as integers that one table describes, and lets the form inherit them
 * and pass them on to its range label and examples.
 */
#pragma once
// The settings and options form of "Dividing Rational Numbers".
#include "framework/dialogs/mtopicoptions.h"
#include "topics/numbers/mrationaloperands.h"

struct MDivideRationalSettings : rationaloperands::SettingsRules<MDivideRationalSettings>
{
    static constexpr qint32 kVersion = 2;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 3;
    qint32 m_nNumberFormat = 0;
    // 0 writes a fraction line, 1 a division sign.
    qint32 m_nDivisionStyle = 1;
    qint32 m_bAvoidAllPositive = 0;
    // Applies to the dividend; the divisor is nonzero either way.
    qint32 m_bAllowZero = 0;
    qint32 m_bOnlyPositive = 0;
};

class MDivideRationalOptions : public MTopicOptions<MDivideRationalSettings>
{
public:
    explicit MDivideRationalOptions(QWidget* parent = nullptr);
    void optionsChanged() override;

private:
    rationaloperands::Form m_form;
};
