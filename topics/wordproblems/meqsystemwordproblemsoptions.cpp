/*
 * Ties the story settings to named dialog controls, offers three presets and builds the dialog.
 * The field table refers to controls by their IDC_ names and the constructor passes the same names
 * to its widgets, so the two places have to change together. At least one story type stays on:
 * normaliseRules sees to that in the settings and requireOneStoryType in the open dialog, both by
 * falling back to m_bType1.
 */
#include "meqsystemwordproblemsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

// The table is a function-local static, built at the first call and shared by later ones.
// m_nQuestionType is listed without a control name.
const topickit::FieldTable& MEqSystemWordProblemsSettings::fields()
{
    using namespace topickit;
    using S = MEqSystemWordProblemsSettings;
    static const FieldTable table({flag(KELBOR_FIELD(S, m_nQuestionType)),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 2).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nPageWidth), 2, 1).to("IDC_WHOLE"),
        flag(KELBOR_FIELD(S, m_bType1)).to("IDC_TYPE1"), flag(KELBOR_FIELD(S, m_bType2)).to("IDC_TYPE2"),
        flag(KELBOR_FIELD(S, m_bType3)).to("IDC_TYPE3"), flag(KELBOR_FIELD(S, m_bType4)).to("IDC_TYPE4"),
        flag(KELBOR_FIELD(S, m_bType5)).to("IDC_TYPE5")});
    return table;
}

void MEqSystemWordProblemsSettings::normaliseRules()
{
    if (!m_bType1 && !m_bType2 && !m_bType3 && !m_bType4 && !m_bType5)
        m_bType1 = 1;
}

namespace {

using S = MEqSystemWordProblemsSettings;
using topickit::set;

// Each preset writes all five type flags, the zeros included, so that ticks from an earlier choice
// do not linger. None of them names m_nPageWidth.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberFormat, 0), set(&S::m_bType1, 1), set(&S::m_bType2, 1), set(&S::m_bType3, 0),
        set(&S::m_bType4, 0), set(&S::m_bType5, 0)},
    {set(&S::m_nNumberFormat, 0), set(&S::m_bType1, 1), set(&S::m_bType2, 1), set(&S::m_bType3, 1),
        set(&S::m_bType4, 0), set(&S::m_bType5, 0)},
    {set(&S::m_nNumberFormat, 1), set(&S::m_bType1, 0), set(&S::m_bType2, 0), set(&S::m_bType3, 0),
        set(&S::m_bType4, 1), set(&S::m_bType5, 1)},
};

// The box belongs to its parent widget; the layout only places it. The object name has to be the
// one given to the field in fields().
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

QFrame* line(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

MEqSystemWordProblemsOptions::MEqSystemWordProblemsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Systems of Equations Word Problems", 450);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("groupBox_Options");
    auto* column = new QVBoxLayout(options);
    auto* formatRow = new QHBoxLayout;
    topicform::addRadioRun(options, formatRow,
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals when possible"}}, "buttonGroup6");
    column->addLayout(formatRow);
    column->addWidget(line(options, "line", QFrame::HLine));
    auto* widthRow = new QHBoxLayout;
    topicform::addRadioRun(options, widthRow,
        {{"IDC_WHOLE", "Whole page wide"}, {"IDC_HALF", "Half page wide"}}, "buttonGroup7");
    column->addLayout(widthRow);
    column->addWidget(line(options, "line_2", QFrame::HLine));
    auto* typesRow = new QHBoxLayout;
    auto* types = new QVBoxLayout;
    // The one box whose pointer is kept, because requireOneStoryType has to tick it again.
    m_type1 = checkBox(options, types, "IDC_TYPE1", "Animals and legs problems");
    checkBox(options, types, "IDC_TYPE2", "Purchasing two items");
    checkBox(options, types, "IDC_TYPE3", "Transportation");
    checkBox(options, types, "IDC_TYPE4", "Printing press");
    typesRow->addLayout(types);
    typesRow->addWidget(line(options, "line_3", QFrame::VLine));
    auto* example = new QVBoxLayout;
    example->setSpacing(0);
    // The first pair spells out its type so that the type of the whole braced list can be deduced.
    for (const auto& [name, text] :
        {std::pair<const char*, const char*> {"label", "These result in systems like:"},
            {"label_2", "x +   y = 10"}, {"label_3", "2x + 3y = 15"}}) {
        auto* label = new QLabel(tr(text), options);
        label->setObjectName(QString::fromLatin1(name));
        example->addWidget(label);
    }
    example->addStretch();
    typesRow->addLayout(example);
    column->addLayout(typesRow);
    checkBox(options, column, "IDC_TYPE5", "Spoons and forks");
    form.column->addWidget(options);
    initCommonControls();
}

// The boxes are read into the fields before the test. When none is ticked, the field and the box
// are both set; with the field alone, the next syncData(true) would read the empty box back as 0.
void MEqSystemWordProblemsOptions::requireOneStoryType()
{
    syncData(true);
    if (!m_bType1 && !m_bType2 && !m_bType3 && !m_bType4 && !m_bType5) {
        m_bType1 = 1;
        m_type1->setChecked(true);
    }
}

// The examples are updated last, so that they are made from settings that hold at least one story
// type.
void MEqSystemWordProblemsOptions::optionsChanged()
{
    requireOneStoryType();
    syncData(true);
    updateExamples();
}
