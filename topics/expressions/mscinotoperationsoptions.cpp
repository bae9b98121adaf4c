/*
 * Joins the settings for operations in scientific notation to their dialog. The field table and
 * the constructor share widget names, and the size index becomes the largest power of ten that the
 * generator draws with and the label shows.
 */
#include "mscinotoperationsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>

const topickit::FieldTable& MSciNotOperationsSettings::fields()
{
    using namespace topickit;
    using S = MSciNotOperationsSettings;
    // The operation is given no widget name, and the constructor adds no control for it; the easy
    // and hard presets set it to Multiplication.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"), choice(KELBOR_FIELD(S, m_nOperation), 4),
        flag(KELBOR_FIELD(S, m_bUnsimplified)).to("IDC_UNSIMPLIFIED")});
    return table;
}

int MSciNotOperationsSettings::maxExponentFor(int size)
{
    // Size 4 gives 6, for example; a size outside 0 to 8 falls back to 5.
    return size >= 0 && size <= 8 ? size + 2 : 5;
}

namespace {

using S = MSciNotOperationsSettings;
using topickit::set;

// Medium keeps the operation; the question type stays as it is.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nOperation, S::Multiplication), set(&S::m_bUnsimplified, 0)},
    {set(&S::m_nSize, 4), set(&S::m_bUnsimplified, 0)},
    {set(&S::m_nSize, 6), set(&S::m_nOperation, S::Multiplication), set(&S::m_bUnsimplified, 1)},
};

} // namespace

MSciNotOperationsOptions::MSciNotOperationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Operations in Scientific Notation", 400);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_4", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* unsimplified = new QCheckBox(
        tr("Include numbers that are almost in scientific notation, like 17 x 10\u00B2"), this);
    unsimplified->setObjectName(QStringLiteral("IDC_UNSIMPLIFIED"));
    form.column->addWidget(unsimplified);
    initCommonControls();
}

void MSciNotOperationsOptions::optionsChanged()
{
    // Must come first, so that the label and the examples use the size just chosen.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(maxExponentFor(m_nSize)));
    updateExamples();
}
