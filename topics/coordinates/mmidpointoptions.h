#pragma once
// The settings and options dialog of the midpoint topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MMidpointSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_bDecimalAnswer = 0;
    qint32 m_nComplexity = 0;

    enum Format : qint32 { Integers = 0, Fractions = 1, Decimals = 2 };
    enum Complexity : qint32 { OrderedPairs = 0, Graph = 1 };

    // The bound of the coordinates for a size position (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }

    // A segment drawn on the grid has lattice ends; decimal ends have a decimal midpoint.
    void normaliseRules();
};

class MMidpointOptions : public MTopicOptions<MMidpointSettings>
{
public:
    explicit MMidpointOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void enforceRules();

    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_format = nullptr;
    QRadioButton* m_answer = nullptr;
};
