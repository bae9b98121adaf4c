#pragma once
// The settings and options dialog of the distance-formula topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MDistanceSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 3;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nGiveAnswerAs = 0;
    qint32 m_nComplexity = 0;

    enum NumberFormat : qint32 { Integers = 0, Fractions = 1, Decimals = 2 };
    enum GiveAnswerAs : qint32 { Exact = 0, Tenths = 1 };
    enum Complexity : qint32 { OrderedPairs = 0, Graph = 1 };

    // The largest coordinate for a size position and number format (13 for any other position).
    static int maxValueFor(int position, int numberFormat);
    int maxValue() const { return maxValueFor(m_nNumRange, m_nNumberFormat); }

    // Graphs use integers; decimal coordinates give rounded answers.
    void normaliseRules();
    // The first version wrote fractions as 2 and decimals as 1.
    void upgradeFrom(qint32 version);
};

class MDistanceOptions : public MTopicOptions<MDistanceSettings>
{
public:
    explicit MDistanceOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_format = nullptr;
    QRadioButton* m_giveAs = nullptr;
};
