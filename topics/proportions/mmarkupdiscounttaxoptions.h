#pragma once
// The settings and options dialog of markup, discount and tax.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MMarkupDiscountTaxSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_bMarkup = 0;
    qint32 m_bDiscount = 1;
    qint32 m_bTax = 0;
    qint32 m_bUseNames = 1;

    // A record with no modifier discounts, as the dialog would.
    void normaliseRules();
};

class MMarkupDiscountTaxOptions : public MTopicOptions<MMarkupDiscountTaxSettings>
{
public:
    explicit MMarkupDiscountTaxOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QCheckBox* m_discount = nullptr;
};
