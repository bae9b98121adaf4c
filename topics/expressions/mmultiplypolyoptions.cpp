/*
 * Ties the settings of the polynomial topic to a dialog and gives both their limits. The field
 * table pairs setting members with control object names, and the constructor creates check boxes
 * and radio buttons under those same names, so a name changed on one side has to change on the
 * other. The presets write straight to the same members. When an option changes, the dialog syncs
 * first, then refreshes the range label and the examples from the settings.
 */
#include "mmultiplypolyoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MMultiplyPolySettings::fields()
{
    using namespace topickit;
    using S = MMultiplyPolySettings;
    // A choice field names one control, the first radio button of its run, and gives the number of
    // buttons; IDC_INTEGERS with 3 covers integers, fractions and decimals. The size limits 0 to 8
    // match the nine entries in numberBoundFor, so a longer table needs a wider range here.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            flag(KELBOR_FIELD(S, m_bTwoVariables)).to("IDC_TWOVAR"),
            flag(KELBOR_FIELD(S, m_bDiffOfSquares)).to("IDC_DIFFOFSQUARES"),
            flag(KELBOR_FIELD(S, m_bPerfectSquares)).to("IDC_PERFECTSQUARES"),
            choice(KELBOR_FIELD(S, m_nFactor1), 2).to("IDC_MONOMIAL1"),
            choice(KELBOR_FIELD(S, m_nFactor2), 2).to("IDC_BINOMIAL2"),
            flag(KELBOR_FIELD(S, m_bLeadCoefPositive)).to("IDC_LEADCOEFPOS")});
    return table;
}

// Turns a size step into the largest number: step 2 gives 8, step 8 gives 100. A step outside the
// table falls back to 13 instead of reading past its end.
int MMultiplyPolySettings::numberBoundFor(int size)
{
    static const int bounds[] = {3, 5, 8, 10, 12, 14, 20, 50, 100};
    return size >= 0 && size <= 8 ? bounds[size] : 13;
}

namespace {

using S = MMultiplyPolySettings;
using topickit::set;

// The question type and the number format stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_bTwoVariables, 0), set(&S::m_bDiffOfSquares, 0),
        set(&S::m_bPerfectSquares, 0), set(&S::m_nFactor1, S::Monomial),
        set(&S::m_nFactor2, S::SecondBinomial), set(&S::m_bLeadCoefPositive, 1)},
    {set(&S::m_nSize, 2), set(&S::m_bTwoVariables, 0), set(&S::m_bDiffOfSquares, 1),
        set(&S::m_bPerfectSquares, 1), set(&S::m_nFactor1, S::Monomial), set(&S::m_nFactor2, S::Trinomial),
        set(&S::m_bLeadCoefPositive, 0)},
    {set(&S::m_nSize, 2), set(&S::m_bTwoVariables, 0), set(&S::m_bDiffOfSquares, 1),
        set(&S::m_bPerfectSquares, 1), set(&S::m_nFactor1, S::FirstBinomial),
        set(&S::m_nFactor2, S::SecondBinomial), set(&S::m_bLeadCoefPositive, 0)},
};

// The object name is the link to the field table, so it must equal the name given there.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

MMultiplyPolyOptions::MMultiplyPolyOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Multiplying Polynomials", 375);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_2", "\u00B18", 8);
    // Kept because optionsChanged rewrites the text whenever the size moves.
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup27"));
    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box : {checkBox(this, "IDC_TWOVAR", tr("Use two variables: (x+y)(x-2y)")),
             checkBox(this, "IDC_DIFFOFSQUARES", tr("Include difference of two squares")),
             checkBox(this, "IDC_PERFECTSQUARES", tr("Write perfect squares as (2x+1)\u00B2")),
             checkBox(this, "IDC_LEADCOEFPOS", tr("Leading coefficient always positive"))})
        boxes->addWidget(box);
    row->addLayout(boxes);
    form.column->addLayout(row);

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName(QStringLiteral("groupBox_Complexity"));
    auto* columns = new QHBoxLayout(complexity);
    auto* first = new QVBoxLayout;
    // The buttons stand in the order of FirstFactor, Monomial 0 and then Binomial 1; the second
    // run follows SecondFactor in the same way.
    topicform::addRadioRun(
        this, first, {{"IDC_MONOMIAL1", "Monomial"}, {"IDC_BINOMIAL1", "Binomial"}}, "buttonGroup28");
    columns->addLayout(first);
    columns->addWidget(new QLabel(tr("times"), this));
    auto* second = new QVBoxLayout;
    topicform::addRadioRun(
        this, second, {{"IDC_BINOMIAL2", "Binomial"}, {"IDC_TRINOMIAL2", "Trinomial"}}, "buttonGroup29");
    columns->addLayout(second);
    form.column->addWidget(complexity);
    // Comes last, when the controls named in the field table have been created.
    initCommonControls();
}

void MMultiplyPolyOptions::optionsChanged()
{
    // The label below reads m_nSize, so the sync has to come before it.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBoundFor(m_nSize)));
    updateExamples();
}
