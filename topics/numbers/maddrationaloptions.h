/*
 * The settings are plain integers, flags included, so one table can describe them, and the form
 * uses them directly as its own members.
 */
#pragma once
// The settings and options form of "Adding and Subtracting Rational Numbers".
#include "framework/dialogs/mtopicoptions.h"
#include "topics/numbers/mrationaloperands.h"

class QCheckBox;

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
    void optionsChanged() override;

private:
    rationaloperands::Form m_form;
    // Kept after construction because optionsChanged turns it on or off with the number format.
    QCheckBox* m_likeDenominators = nullptr;
};
