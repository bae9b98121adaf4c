/*
 * Holds the stored fields, presets and dialog for choosing which of markup, discount and tax a
 * question uses. Fields and checkboxes are matched by object name. At least one modifier must stay
 * on: normaliseRules enforces this on plain settings and optionsChanged on the dialog, both by
 * turning discount on.
 */
#include "mmarkupdiscounttaxoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

const topickit::FieldTable& MMarkupDiscountTaxSettings::fields()
{
    using namespace topickit;
    using S = MMarkupDiscountTaxSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), flag(KELBOR_FIELD(S, m_bMarkup)).to("IDC_MARKUP"),
            flag(KELBOR_FIELD(S, m_bDiscount), 1, 1).to("IDC_DISCOUNT"),
            flag(KELBOR_FIELD(S, m_bTax)).to("IDC_TAX"),
            flag(KELBOR_FIELD(S, m_bUseNames), 1, 1).to("IDC_USENAMES")});
    return table;
}

void MMarkupDiscountTaxSettings::normaliseRules()
{
    if (!m_bMarkup && !m_bDiscount && !m_bTax)
        m_bDiscount = 1;
}

namespace {

using S = MMarkupDiscountTaxSettings;
using topickit::set;

// Each row adds a modifier: discount, then tax, then markup. Discount is on in all three, so the
// fallback is not needed.
const topickit::DialogPresets kPresets {
    {set(&S::m_bMarkup, 0), set(&S::m_bDiscount, 1), set(&S::m_bTax, 0), set(&S::m_bUseNames, 1)},
    {set(&S::m_bMarkup, 0), set(&S::m_bDiscount, 1), set(&S::m_bTax, 1), set(&S::m_bUseNames, 1)},
    {set(&S::m_bMarkup, 1), set(&S::m_bDiscount, 1), set(&S::m_bTax, 1), set(&S::m_bUseNames, 1)},
};

// name has to equal the string passed to to() in the field table.
QCheckBox* box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QObject::tr(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

MMarkupDiscountTaxOptions::MMarkupDiscountTaxOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Markup, Discount, and Tax", 450);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(options);
    auto* modifiers = new QGroupBox(tr("Modifiers"), options);
    modifiers->setObjectName(QStringLiteral("groupBox_Modifiers"));
    auto* column = new QVBoxLayout(modifiers);
    column->addWidget(box(modifiers, "IDC_MARKUP", "Markup"));
    // Kept in a member because optionsChanged ticks this box when the last modifier is cleared.
    m_discount = box(modifiers, "IDC_DISCOUNT", "Discount");
    column->addWidget(m_discount);
    column->addWidget(box(modifiers, "IDC_TAX", "Tax"));
    row->addWidget(modifiers);
    row->addWidget(box(options, "IDC_USENAMES", "Name the objects for sale"));
    form.column->addWidget(options);
    initCommonControls();
}

void MMarkupDiscountTaxOptions::optionsChanged()
{
    syncData(true);
    if (!m_bMarkup && !m_bDiscount && !m_bTax) {
        // The box must change along with the field, or the second syncData(true) would read the
        // cleared box back into m_bDiscount.
        m_discount->setChecked(true);
        m_bDiscount = 1;
    }
    syncData(true);
    updateExamples();
}
