/*
 * Joins the settings for writing scientific notation to their dialog. The size setting is an
 * index, which maxExponentFor() turns into the largest power of ten for both the generator and the
 * range label. The field table finds widgets by the object names used when the dialog is built, so
 * a name changed in one place must be changed in the other.
 */
#include "mscientificnotationoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MScientificNotationSettings::fields()
{
    using namespace topickit;
    using S = MScientificNotationSettings;
    // Sizes run from 0 to 8, the same top value the constructor passes to addSizeRow.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNotation), 2).to("IDC_SCINOT"),
            flag(KELBOR_FIELD(S, m_bUnsimplified)).to("IDC_UNSIMPLIFIED")});
    return table;
}

int MScientificNotationSettings::maxExponentFor(int size)
{
    // Size 0 gives 2 and size 8 gives 10. A size outside the range gives 5, the same as the
    // default size 3.
    return size >= 0 && size <= 8 ? size + 2 : 5;
}

namespace {

using S = MScientificNotationSettings;
using topickit::set;

// The question type stays as it is.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nNotation, S::Standard), set(&S::m_bUnsimplified, 0)},
    {set(&S::m_nSize, 4), set(&S::m_nNotation, S::Scientific), set(&S::m_bUnsimplified, 1)},
    {set(&S::m_nSize, 6), set(&S::m_nNotation, S::Scientific), set(&S::m_bUnsimplified, 1)},
};

} // namespace

MScientificNotationOptions::MScientificNotationOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Writing Scientific Notation", 400);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_23", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* unsimplified = new QCheckBox(
        tr("Include numbers that are almost in scientific notation, like 17 x 10\u00B2"), this);
    unsimplified->setObjectName(QStringLiteral("IDC_UNSIMPLIFIED"));
    form.column->addWidget(unsimplified);
    // Button order follows the Notation enum: Scientific is 0, Standard is 1.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_SCINOT", "Write numbers in scientific notation"},
            {"IDC_STANDARDNOT", "Write numbers in standard notation"}},
        nullptr, "buttonGroup53"));
    initCommonControls();
}

void MScientificNotationOptions::optionsChanged()
{
    // Read the widgets first; the label below is worked out from the new m_nSize.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(maxExponentFor(m_nSize)));
    updateExamples();
}
