/*
 * Keeps the settings as plain qint32 fields, described by one static table, and hands them to the
 * dialog through its MTopicOptions base.
 */
#pragma once
// The settings and options dialog of the graphing linear inequalities topic.
#include "framework/dialogs/mtopicoptions.h"

struct MGraphLinearInequalitySettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nComplexity = 1;
    qint32 m_bProvideGraph = 1;

    // These are the values m_nComplexity takes, so its initial 1 means slope-intercept form.
    enum Form : qint32 { StandardForm = 0, SlopeInterceptForm = 1 };
};

class MGraphLinearInequalityOptions : public MTopicOptions<MGraphLinearInequalitySettings>
{
public:
    explicit MGraphLinearInequalityOptions(QWidget* parent = nullptr);
};
