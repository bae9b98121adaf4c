#pragma once
// The settings and options dialog of the systems-by-graphing topic.
#include "framework/dialogs/mtopicoptions.h"

struct MEqSystemGraphingSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nAnswerRange = 0;
    qint32 m_bProvideGraph = 0;
    qint32 m_bIncludeSpecial = 1;
    qint32 p_bXOnly = 0;
    qint32 m_nEquationForm = 1;

    enum Form : qint32 { StandardForm = 0, SlopeInterceptForm = 1, AnyForm = 2 };

    // The range of the solution and of the plane: 5, 10 or 20 units (5 for any other value).
    static int rangeFor(int answerRange);
    int range() const { return rangeFor(m_nAnswerRange); }
};

class MEqSystemGraphingOptions : public MTopicOptions<MEqSystemGraphingSettings>
{
public:
    explicit MEqSystemGraphingOptions(QWidget* parent = nullptr);

    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
};
