/*
 * Holds the settings rules and the options dialog of the angle relationships topic. A field table
 * binds settings to controls by object name, while the seven relationship switches, held as an
 * array, are carried to and from their check boxes by hand. When an option changes, the dialog
 * reads its controls, refreshes the range label, restores a relationship if none is left on, reads
 * the controls again and then renews the examples.
 */
#include "manglerelationshipsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

// The names given to to() must match the object names set in the dialog's constructor. The seven
// m_bUse entries get no control name here because exchangeData() moves them itself.
const topickit::FieldTable& MAngleRelationshipsSettings::fields()
{
    using namespace topickit;
    using S = MAngleRelationshipsSettings;
    std::vector<Field> list {choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 9).to("numRange"),
        choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_NAME"),
        flag(KELBOR_FIELD(S, m_bSimple)).to("IDC_SIMPLE")};
    for (int i = 0; i < kRelationships; ++i)
        list.push_back(flag(KELBOR_FIELD_AT(S, m_bUse, i), 1, 1));
    // Being static, the table is filled once, from the list of the first call, and callers share
    // that one instance.
    static const FieldTable table(list);
    return table;
}

// Positions 0 to 9 index the table, the same span as the slider and the field's range, so the
// three must change together. Position 2, for example, gives 6.
int MAngleRelationshipsSettings::maxNumberFor(int position)
{
    static const int largest[] = {2, 4, 6, 8, 10, 12, 14, 20, 50, 100};
    return position >= 0 && position <= 9 ? largest[position] : 13;
}

void MAngleRelationshipsSettings::normaliseRules()
{
    // One switch that is on is enough to leave the set untouched; only when the loop finds none is
    // entry 0, complementary, turned on.
    for (qint32 use : m_bUse)
        if (use)
            return;
    m_bUse[0] = 1;
}

namespace {

using S = MAngleRelationshipsSettings;
using topickit::set;
using topickit::setRun;

// Easy leaves the size alone, Hard moves it to position 2; the question type is never touched.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, S::Name), set(&S::m_bSimple, 1), setRun(&S::m_bUse, 0, 4, 1),
        setRun(&S::m_bUse, 4, 3, 0)},
    {set(&S::m_nComplexity, S::Measure), set(&S::m_bSimple, 0), setRun(&S::m_bUse, 0, 7, 1)},
    {set(&S::m_nNumRange, 2), set(&S::m_nComplexity, S::SolveForX), set(&S::m_bSimple, 0),
        setRun(&S::m_bUse, 0, 7, 1)},
};

// A free function has no tr(), so the dialog's class name is passed as the translation context.
// The object name is what the field table and other lookups by name rely on. The box belongs to
// its Qt parent, so callers keep a plain pointer or ignore the result.
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QCoreApplication::translate("MAngleRelationshipsOptions", text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MAngleRelationshipsOptions::MAngleRelationshipsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Angle Relationships", 450);

    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* rows = new QVBoxLayout(options);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = new QLabel(tr("Size of numbers:"), options);
    sizeLabel->setObjectName(QStringLiteral("label_1"));
    // This text is only a placeholder: updateRangeLabel() replaces it with the bound of the
    // current size position.
    m_rangeLabel = new QLabel(QStringLiteral("1 to 200"), options);
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    auto* numRange = new QSlider(Qt::Horizontal, options);
    numRange->setObjectName(QStringLiteral("numRange"));
    numRange->setRange(0, 9);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_rangeLabel);
    sizeRow->addWidget(numRange, 1);
    rows->addLayout(sizeRow);

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    checkBox(options, left, "IDC_SIMPLE", "Simple diagrams");
    left->addSpacing(65);
    left->addStretch(1);
    lower->addLayout(left);
    auto* use = new QGroupBox(tr("Relationships to use"), options);
    use->setObjectName(QStringLiteral("groupBox_Relationships_to_use"));
    auto* columns = new QHBoxLayout(use);
    auto* first = new QVBoxLayout;
    auto* second = new QVBoxLayout;
    // The index in m_use must be the relationship number less one, since exchangeData() pairs
    // m_use[i] with m_bUse[i]. Vertical, relationship 3, is therefore at index 2.
    m_use[0] = checkBox(use, first, "IDC_COMPLEMENTARY", "Complementary");
    m_use[1] = checkBox(use, first, "IDC_SUPPLEMENTARY", "Supplementary");
    first->addSpacing(10);
    m_use[2] = checkBox(use, first, "IDC_VERTICAL", "Vertical");
    m_use[3] = checkBox(use, first, "IDC_ADJACENT", "Adjacent");
    m_use[4] = checkBox(use, second, "IDC_ALTINTERIOR", "Alternate interior");
    m_use[5] = checkBox(use, second, "IDC_CORRESPONDING", "Corresponding");
    m_use[6] = checkBox(use, second, "IDC_ALTEXTERIOR", "Alternate exterior");
    second->addStretch(1);
    columns->addLayout(first);
    columns->addLayout(second);
    lower->addWidget(use, 1);
    rows->addLayout(lower);
    form.column->addWidget(options);

    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_NAME", "Name the relationship"}, {"IDC_MEASURE", "Find the angle measure"},
            {"IDC_VALUE", "Find the value of x"}},
        nullptr, "buttonGroup4"));
    form.column->addSpacing(13);
    // Comes last, when the named controls and the m_use pointers are in place.
    initCommonControls();
}

void MAngleRelationshipsOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    for (int i = 0; i < kRelationships; ++i)
        exchangeCheckBoxInt(fromControls, m_use[i], m_bUse[i]);
}

void MAngleRelationshipsOptions::updateRangeLabel()
{
    // The settings must be current before they are used: the label needs the slider's position and
    // normaliseRules() needs the state of the check boxes.
    syncData(true);
    m_rangeLabel->setText(QString(QChar(0x00B1)) + QString::number(maxNumberForSize()));
    normaliseRules();
    // normaliseRules() changes only the setting, so the box is brought into line here. Otherwise
    // the next read from the controls would clear the relationship again.
    m_use[0]->setChecked(m_bUse[0] != 0);
}

void MAngleRelationshipsOptions::optionsChanged()
{
    updateRangeLabel();
    syncData(true);
    updateExamples();
}
