#pragma once
// The settings and options dialog of simple and compound interest.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MInterestSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nComplexity = 0; // 0 simple, 1 compound
    qint32 m_bWholeYears = 1;
    qint32 m_bWholePercents = 1;
    // Compounding once, twice, 4, 12 and 365 times a year.
    qint32 m_bAnnually = 1;
    qint32 m_bSemiannually = 1;
    qint32 m_bQuarterly = 0;
    qint32 m_bMonthly = 0;
    qint32 m_bDaily = 0;

    // A record with no compounding allowed draws yearly compounding, as the dialog would.
    void normaliseRules();
    // The compounding flag of index 1 (yearly) to 5 (daily); 0 for any other index.
    qint32 compoundingAllowed(int index) const;
};

class MInterestOptions : public MTopicOptions<MInterestSettings>
{
public:
    explicit MInterestOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
    void updateControls();

private:
    QCheckBox* m_periods[5] = {};
};
