/*
 * Declares the four stored choices that shape a question and the form through which they are
 * edited.
 */
#pragma once
// The settings and options form of "Simplifying Numeric Fractions".
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MSimplifyingNumericFractionsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    // An index into the generator's size table, not a size: 2 means a limit of 8.
    qint32 m_nNumberSize = 2;
    qint32 m_nFormat = 0;
    qint32 m_nComplexity = 1;
};

class MSimplifyingNumericFractionsOptions : public MTopicOptions<MSimplifyingNumericFractionsSettings>
{
public:
    explicit MSimplifyingNumericFractionsOptions(QWidget* parent = nullptr);
    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
