/*
 * Defines the stored settings of the square root topic and the dialog that edits them. Each
 * control change is read into the fields, forced into a permitted combination, and then used to
 * cap the number of questions at what MSquareRootGenerator::questionCapacity reports. The cap and
 * the examples come last because both depend on the corrected settings.
 */
#include "msquarerootoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/topic/mquantitycap.h"
#include "topics/geometry/msquarerootgenerator.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

const topickit::FieldTable& MSquareRootSettings::fields()
{
    using namespace topickit;
    using S = MSquareRootSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 9).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nAccuracy), 3).to("IDC_PERFECT"),
        flag(KELBOR_FIELD(S, m_bUseNeg)).to("IDC_USENEG")});
    return table;
}

int MSquareRootSettings::maxValueFor(int position)
{
    // Position 4 gives 150, so perfect squares there have roots from 0 to 12. The table needs an
    // entry for each position that fields() permits.
    static const int largest[] = {20, 40, 70, 100, 150, 200, 260, 330, 500, 1000};
    return position >= 0 && position <= 9 ? largest[position] : 13;
}

void MSquareRootSettings::normaliseRules()
{
    if (m_nNumberFormat == Fractions)
        m_nAccuracy = Perfect;
}

namespace {

using S = MSquareRootSettings;
using topickit::set;

// The three rows go from exact integer roots up to 100, through whole-number rounding up to 200,
// to exact fractions; the last two also use negative roots.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 3), set(&S::m_nNumberFormat, 0), set(&S::m_nAccuracy, 0), set(&S::m_bUseNeg, 0)},
    {set(&S::m_nNumRange, 5), set(&S::m_nNumberFormat, 0), set(&S::m_nAccuracy, 1), set(&S::m_bUseNeg, 1)},
    {set(&S::m_nNumRange, 6), set(&S::m_nNumberFormat, 1), set(&S::m_nAccuracy, 0), set(&S::m_bUseNeg, 1)},
};

} // namespace

MSquareRootOptions::MSquareRootOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Squares and Square Roots", 367);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_6", "1 to 200", 9);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup8"));
    row->addWidget(topicform::radioGroupBox(this, "Accuracy", "groupBox_Accuracy",
        {{"IDC_PERFECT", "Use only perfect squares"}, {"IDC_WHOLE", "Round to nearest whole number"},
            {"IDC_TENTHS", "Round to nearest tenth"}},
        &m_perfect, "buttonGroup9"));
    form.column->addLayout(row);
    // radioGroupBox hands back only the first button, so the other two are looked up by object
    // name. This has to follow the creation of the group, and the names must match those given
    // there.
    m_whole = findChild<QRadioButton*>(QStringLiteral("IDC_WHOLE"));
    m_tenths = findChild<QRadioButton*>(QStringLiteral("IDC_TENTHS"));

    auto* useNeg = new QCheckBox(tr("Use the negative square root as well as the positive"), this);
    useNeg->setObjectName(QStringLiteral("IDC_USENEG"));
    form.column->addWidget(useNeg);
    initCommonControls();
}

void MSquareRootOptions::optionsChanged()
{
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("0 to %1").arg(maxValue()));
    const bool fractions = m_nNumberFormat == Fractions;
    if (fractions) {
        // Checking the button matters as well as setting the field: the second syncData(true)
        // reads the controls again and would otherwise restore a rounding choice that is still
        // checked.
        m_perfect->setChecked(true);
        m_nAccuracy = Perfect;
    }
    m_whole->setEnabled(!fractions);
    m_tenths->setEnabled(!fractions);
    syncData(true);
    // Runs after the second read, since the accuracy and the negative root option both change the
    // capacity.
    topicquantity::capQuantity(*this, MSquareRootGenerator::questionCapacity(*this));
    updateExamples();
}
