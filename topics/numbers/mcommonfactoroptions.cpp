/*
 * Builds one form for two topics, with the title, the word, a label name and the presets passed in
 * by two thin subclasses. The shared constructor creates the size slider and two columns of radio
 * buttons, whose object names have to match the field table, and then initializes the common
 * controls. Later changes go through optionsChanged, which reads the controls before it shows the
 * new limit and redraws the examples.
 */
#include "mcommonfactoroptions.h"

#include "framework/dialogs/mtopicform.h"
#include "topics/numbers/mcommonfactors.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

const topickit::FieldTable& MCommonFactorSettings::fields()
{
    using namespace topickit;
    using S = MCommonFactorSettings;
    // Each two-way setting is bound to the first button of its pair, so 0 means the first button
    // and 1 the second: m_bThree is 0 for IDC_TWO and 1 for IDC_THREE.
    static const FieldTable table({range(KELBOR_FIELD(S, m_nNumberSize), 0, 9).to("numRange"),
        flag(KELBOR_FIELD(S, m_bThree)).to("IDC_TWO"), flag(KELBOR_FIELD(S, m_bMonomials)).to("IDC_NUMBERS"),
        flag(KELBOR_FIELD(S, m_nQuestionType))});
    return table;
}

namespace {

using S = MCommonFactorSettings;
using topickit::set;

// The sizes are slider positions: 2 and 5 stand for limits of 40 and 80 in
// commonfactors::sizeLimit.
const topickit::DialogPresets kGCFPresets {
    {set(&S::m_nNumberSize, 2), set(&S::m_bThree, 0), set(&S::m_bMonomials, 0)},
    {set(&S::m_nNumberSize, 5), set(&S::m_bThree, 0), set(&S::m_bMonomials, 1)},
    {set(&S::m_nNumberSize, 5), set(&S::m_bThree, 1), set(&S::m_bMonomials, 1)},
};

// Positions 0 and 4 give limits of 20 and 60, lower than the other topic's at each level.
const topickit::DialogPresets kLCMPresets {
    {set(&S::m_nNumberSize, 0), set(&S::m_bThree, 0), set(&S::m_bMonomials, 0)},
    {set(&S::m_nNumberSize, 4), set(&S::m_bThree, 0), set(&S::m_bMonomials, 0)},
    {set(&S::m_nNumberSize, 4), set(&S::m_bThree, 1), set(&S::m_bMonomials, 1)},
};

} // namespace

MCommonFactorOptions::MCommonFactorOptions(QWidget* parent, const char* title, const char* word,
    const char* sizeLabelName, const topickit::DialogPresets* presets)
    : MTopicOptions(parent, presets)
{
    const topicform::Form form = topicform::buildForm(this, title);
    // The top position 9 has to agree with the range in fields() and with the ten entries of the
    // limit table.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, sizeLabelName, "(\u00B15)", 9);
    m_rangeLabel = size.rangeLabel;

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* columns = new QHBoxLayout(complexity);
    auto* kindColumn = new QVBoxLayout;
    // The comparison is exact, so a word other than "GCF" selects the LCM texts.
    const bool gcf = qstrcmp(word, "GCF") == 0;
    topicform::addRadioRun(complexity, kindColumn,
        {{"IDC_NUMBERS", gcf ? "GCF of numbers" : "LCM of numbers"},
            {"IDC_MONOMIAL", gcf ? "GCF of monomials" : "LCM of monomials"}});
    auto* line = new QFrame(complexity);
    line->setObjectName("line");
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* countColumn = new QVBoxLayout;
    topicform::addRadioRun(complexity, countColumn,
        {{"IDC_TWO", "Two numbers/monomials"}, {"IDC_THREE", "Three numbers/monomials"}});
    columns->addLayout(kindColumn);
    columns->addWidget(line);
    columns->addLayout(countColumn);
    form.column->addWidget(complexity);
    // Runs once the radio buttons exist, since the controls are found by their object names.
    initCommonControls();
}

void MCommonFactorOptions::optionsChanged()
{
    syncData(true);
    m_rangeLabel->setText(QString::number(commonfactors::sizeLimit(m_nNumberSize)));
    updateExamples();
}

MGCFOptions::MGCFOptions(QWidget* parent)
    : MCommonFactorOptions(parent, "Greatest Common Factor", "GCF", "label_6", &kGCFPresets)
{
}

MLCMOptions::MLCMOptions(QWidget* parent)
    : MCommonFactorOptions(parent, "Least Common Multiple", "LCM", "label_7", &kLCMPresets)
{
}
