#pragma once
// The settings and options form of "Decimal Places and Rounding".
#include "framework/dialogs/mtopicoptions.h"

#include <array>

class QCheckBox;
class QRadioButton;

struct MRoundingSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    // The place flags run from billions (0) down to millionths (15).
    static constexpr int kOnes = 9;

    qint32 m_nQuestionType = 0;
    std::array<qint32, 16> m_nUsePlace {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
    qint32 m_nIndicateBy = 1;
    qint32 m_nComplexity = 1;
    qint32 m_bUseCommas = 1;
    qint32 m_bUseSpaces = 0;
};

class MRoundingOptions : public MTopicOptions<MRoundingSettings>
{
public:
    explicit MRoundingOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    std::array<QCheckBox*, 16> m_places {};
    QRadioButton* m_byName = nullptr;
    QRadioButton* m_byUnderline = nullptr;
};
