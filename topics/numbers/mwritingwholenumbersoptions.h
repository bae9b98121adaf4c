#pragma once
// The settings and options form of "Reading & Writing Numbers".
#include "framework/dialogs/mtopicoptions.h"

class QComboBox;

struct MWritingWholeNumbersSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    // "Tenths" on top with "Ones" below leaves no digit: the lowest place goes to hundredths.
    void normaliseRules();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberComplexity = 5;
    qint32 m_nHighestPlace = 2;
    qint32 m_nLowestPlace = 0;
    qint32 m_bUseCommas = 1;
    qint32 m_bUseSpaces = 0;
    qint32 m_nComplexity = 0;
};

class MWritingWholeNumbersOptions : public MTopicOptions<MWritingWholeNumbersSettings>
{
public:
    explicit MWritingWholeNumbersOptions(QWidget* parent = nullptr);
    // The two places stay a number with at least one digit: "Tenths" on top needs hundredths or
    // lower below it, "Ones" at the bottom needs hundreds or higher on top.
    void onHighestPlaceChanged();
    void onLowestPlaceChanged();

private:
    QComboBox* m_high = nullptr;
    QComboBox* m_low = nullptr;
};
