#pragma once
// The settings and options dialog of the squares and square roots topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MSquareRootSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 4;
    qint32 m_nNumberFormat = 0;
    qint32 m_nAccuracy = 0;
    qint32 m_bUseNeg = 0;

    enum NumberFormat : qint32 { Integers = 0, Fractions = 1, Decimals = 2 };
    enum Accuracy : qint32 { Perfect = 0, Whole = 1, Tenths = 2 };

    // The largest number under the root sign for a size position (13 for any other position).
    static int maxValueFor(int position);
    int maxValue() const { return maxValueFor(m_nNumRange); }

    // Fractions are always exact roots of perfect squares, as the dialog makes them.
    void normaliseRules();
};

class MSquareRootOptions : public MTopicOptions<MSquareRootSettings>
{
public:
    explicit MSquareRootOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_perfect = nullptr;
    QRadioButton* m_whole = nullptr;
    QRadioButton* m_tenths = nullptr;
};
