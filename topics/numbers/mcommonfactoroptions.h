#pragma once
// The settings and options form of the greatest-common-factor and least-common-multiple topics:
// the two dialogs differ only in their texts and presets.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MCommonFactorSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nNumberSize = 3;
    qint32 m_bThree = 0;
    qint32 m_bMonomials = 0;
    qint32 m_nQuestionType = 0;
};

class MCommonFactorOptions : public MTopicOptions<MCommonFactorSettings>
{
public:
    // word is "GCF" or "LCM"; sizeLabelName the object name of the "Size of numbers:" label.
    MCommonFactorOptions(QWidget* parent, const char* title, const char* word, const char* sizeLabelName,
        const topickit::DialogPresets* presets);
    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};

class MGCFOptions : public MCommonFactorOptions
{
public:
    explicit MGCFOptions(QWidget* parent = nullptr);
};

class MLCMOptions : public MCommonFactorOptions
{
public:
    explicit MLCMOptions(QWidget* parent = nullptr);
};
