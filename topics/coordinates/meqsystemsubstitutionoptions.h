#pragma once
// The settings and options dialog of the systems-by-substitution topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MEqSystemSubstitutionSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nComplexity = 1;
    qint32 m_nNumberSize = 2;
    qint32 p_bXOnly = 0;
    qint32 m_bIncludeSpecial = 1;
    qint32 m_bIncludeHorizontal = 1;

    enum Complexity : qint32 { BothSolved = 0, OneSolved = 1 };

    // The size of the numbers for a size index (13 for any other index).
    static int numberSizeFor(int index);
    int numberSize() const { return numberSizeFor(m_nNumberSize); }
};

class MEqSystemSubstitutionOptions : public MTopicOptions<MEqSystemSubstitutionSettings>
{
public:
    explicit MEqSystemSubstitutionOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_special = nullptr;
};
