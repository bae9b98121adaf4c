#pragma once
// The settings and options dialog of writing a number as a fraction, a decimal or a percent.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QRadioButton;

struct MFractionsDecimalsPercentsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    // Forms: 0 percents, 1 decimals, 2 fractions.
    enum Form : qint32 { Percents = 0, Decimals = 1, Fractions = 2 };
    // 0 repeating decimals, 1 fractional parts, 2 tenths of a percent (thousandths), 3 whole
    // percents (hundredths).
    enum Accuracy : qint32 { Repeating = 0, FractionalParts = 1, RoundTenths = 2, RoundWhole = 3 };

    qint32 m_nQuestionType = 0;
    qint32 m_nAccuracy = Repeating;
    qint32 m_nChangeFrom = Fractions;
    qint32 m_nChangeInto = Percents;
    qint32 m_bBigPercents = 0;
    qint32 m_bSmallPercents = 1;
    qint32 m_bSpecial = 1;

    // The dialog's rules: a target equal to the source steps back one form, and an accuracy the
    // pair cannot use becomes the one the dialog selects instead.
    void normaliseRules();
};

class MFractionsDecimalsPercentsOptions : public MTopicOptions<MFractionsDecimalsPercentsSettings>
{
public:
    explicit MFractionsDecimalsPercentsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
    void updateControls();

private:
    QRadioButton* m_accuracy[4] = {};
    QRadioButton* m_from[3] = {};
    QRadioButton* m_into[3] = {};
    QCheckBox* m_big = nullptr;
    QCheckBox* m_small = nullptr;
    QCheckBox* m_special = nullptr;
};
