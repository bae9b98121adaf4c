/*
 * Ties the settings of the polynomial topic to the widgets of its dialog. The link is the object
 * name: a string in the field table has to equal the name a widget gets in the constructor, or the
 * setting loses its control. The constructor builds the form from top to bottom and sets up the
 * common controls last, once the widgets exist. After a change the dialog is read back into the
 * members first, and then the range label and the examples are refreshed from them.
 */
#include "maddpolynomialoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

// A radio setting names just the first button of its run, and the stored number counts the buttons
// from 0: IDC_INTEGERS stands for Integers, Fractions and Decimals as 0, 1 and 2. Reordering
// buttons in the constructor would therefore change what saved numbers mean.
const topickit::FieldTable& MAddPolynomialSettings::fields()
{
    using namespace topickit;
    using S = MAddPolynomialSettings;
    // Built on the first call and shared by later ones. Where choice has a third argument, it
    // equals the member's initializer in the header; keep the two in step.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nOperations), 3, MixedOperations).to("IDC_ADDONLY"),
            flag(KELBOR_FIELD(S, m_bLeadCoefPositive)).to("IDC_LEADCOEFPOS"),
            flag(KELBOR_FIELD(S, m_bUseParentheses)).to("IDC_USEPAREN"),
            flag(KELBOR_FIELD(S, m_bTwoVariables)).to("IDC_TWOVAR"),
            choice(KELBOR_FIELD(S, m_nMaxDegree), 3, 1).to("IDC_MAXDEGREE"),
            choice(KELBOR_FIELD(S, m_nTerms1), 2).to("IDC_TWOTERMS1"),
            choice(KELBOR_FIELD(S, m_nTerms2), 2).to("IDC_TWOTERMS2"),
            choice(KELBOR_FIELD(S, m_nTerms3), 3).to("IDC_NONE")});
    return table;
}

// The size is the slider position: 2, the initial setting, gives 8, and 5 gives 14. A position
// outside 0 to 8 gives 13 instead of reading past the table.
int MAddPolynomialSettings::numberBoundFor(int size)
{
    static const int bounds[] = {3, 5, 8, 10, 12, 14, 20, 50, 100};
    return size >= 0 && size <= 8 ? bounds[size] : 13;
}

namespace {

using S = MAddPolynomialSettings;
using topickit::set;

// The question type and the number format stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nOperations, S::MixedOperations), set(&S::m_bLeadCoefPositive, 1),
        set(&S::m_bUseParentheses, 1), set(&S::m_bTwoVariables, 0), set(&S::m_nMaxDegree, 1),
        set(&S::m_nTerms1, 0), set(&S::m_nTerms2, 0), set(&S::m_nTerms3, 0)},
    {set(&S::m_nSize, 5), set(&S::m_nOperations, S::MixedOperations), set(&S::m_bLeadCoefPositive, 0),
        set(&S::m_bUseParentheses, 1), set(&S::m_bTwoVariables, 0), set(&S::m_nMaxDegree, 2),
        set(&S::m_nTerms1, 1), set(&S::m_nTerms2, 1), set(&S::m_nTerms3, 0)},
    {set(&S::m_nSize, 5), set(&S::m_nOperations, S::MixedOperations), set(&S::m_bLeadCoefPositive, 0),
        set(&S::m_bUseParentheses, 1), set(&S::m_bTwoVariables, 1), set(&S::m_nMaxDegree, 1),
        set(&S::m_nTerms1, 0), set(&S::m_nTerms2, 1), set(&S::m_nTerms3, 1)},
};

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

MAddPolynomialOptions::MAddPolynomialOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Adding and Subtracting Polynomials", 360);
    // The 8 at the end is the last slider position and must agree with the range in fields() and
    // the last index of the bounds table. The label text is the bound for the initial size 2.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_2", "\u00B18", 8);
    m_rangeLabel = size.rangeLabel;

    auto* formats = new QHBoxLayout;
    formats->addWidget(topicform::radioGroupBox(this, "Number format", "groupBox_Number_format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup25"));
    formats->addWidget(topicform::radioGroupBox(this, "Operations to use", "groupBox_Operations_to_use",
        {{"IDC_ADDONLY", "Addition only"}, {"IDC_SUBTRACTONLY", "Subtraction only"},
            {"IDC_ADDANDSUBTRACT", "Mix addition and subtraction"}},
        nullptr, "buttonGroup26"));
    form.column->addLayout(formats);

    auto* optionsRow = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box : {checkBox(this, "IDC_LEADCOEFPOS", tr("Leading coefficients are positive")),
             checkBox(this, "IDC_USEPAREN", tr("Put each addend in parentheses")),
             checkBox(this, "IDC_TWOVAR", tr("Use two variables"))})
        boxes->addWidget(box);
    optionsRow->addLayout(boxes);
    auto* degreeLabel = new QLabel(tr("Maximum degree:"), this);
    degreeLabel->setObjectName(QStringLiteral("label_MaxDegree"));
    auto* maxDegree = new QComboBox(this);
    maxDegree->setObjectName(QStringLiteral("IDC_MAXDEGREE"));
    maxDegree->addItems({tr("3"), tr("4"), tr("5")});
    // Index 1 shows degree 4, matching the initial m_nMaxDegree. The degree is the index plus 3,
    // so the items must stay consecutive and ascending.
    maxDegree->setCurrentIndex(1);
    optionsRow->addWidget(degreeLabel);
    optionsRow->addWidget(maxDegree);
    form.column->addLayout(optionsRow);

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName(QStringLiteral("groupBox_Complexity"));
    auto* columns = new QHBoxLayout(complexity);
    auto column = [&](topicform::NamesAndTexts names, const char* group) {
        auto* c = new QVBoxLayout;
        topicform::addRadioRun(this, c, names, group);
        columns->addLayout(c);
    };
    auto plus = [&] { columns->addWidget(new QLabel(QStringLiteral("+"), this)); };
    column({{"IDC_TWOTERMS1", "Two terms"}, {"IDC_THREETERMS1", "Three terms"}}, "buttonGroup22");
    plus();
    column({{"IDC_TWOTERMS2", "Two terms"}, {"IDC_THREETERMS2", "Three terms"}}, "buttonGroup23");
    plus();
    // The extra (None) button shifts the numbering: two terms is 1 here but 0 in the first two
    // columns, and three terms is 2 instead of 1.
    column({{"IDC_NONE", "(None)"}, {"IDC_TWOTERMS3", "Two terms"}, {"IDC_THREETERMS3", "Three terms"}},
        "buttonGroup24");
    form.column->addWidget(complexity);
    initCommonControls();
}

void MAddPolynomialOptions::optionsChanged()
{
    // Has to come first: the label below is computed from m_nSize, which holds the old position
    // until the dialog is read.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBoundFor(m_nSize)));
    updateExamples();
}
