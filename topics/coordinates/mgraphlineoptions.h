#pragma once
// The settings and options dialog of the graphing-lines topic.
#include "framework/dialogs/mtopicoptions.h"

struct MGraphLineSettings : MTopicSettings
{
    // Version 2 added the box for vertical and horizontal lines.
    static constexpr qint32 kVersion = 2;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nComplexity = 2;
    qint32 m_bProvideGraph = 1;
    qint32 m_bSpecial = 1;

    enum Complexity : qint32 { Intercepts = 0, StandardForm = 1, SlopeInterceptForm = 2, AnyForm = 3 };
};

class MGraphLineOptions : public MTopicOptions<MGraphLineSettings>
{
public:
    explicit MGraphLineOptions(QWidget* parent = nullptr);
};
