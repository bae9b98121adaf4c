#pragma once
// The settings and options dialog of the Pythagorean theorem topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MPythagoreanSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumbersGiven = 1;
    qint32 m_nGiven = 0;
    qint32 m_nComplexity = 2;
    qint32 m_nNumRange = 4;

    enum NumbersGiven : qint32 { Integers = 0, Decimals = 1 };
    enum Given : qint32 { Triangle = 0, Measurements = 1 };
    enum Complexity : qint32 { Hypotenuse = 0, Leg = 1, AnySide = 2, Verify = 3 };

    // The largest length for a size position (13 for any other position).
    static int maxValueFor(int position);
    int maxValue() const { return maxValueFor(m_nNumRange); }
};

class MPythagoreanOptions : public MTopicOptions<MPythagoreanSettings>
{
public:
    explicit MPythagoreanOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
