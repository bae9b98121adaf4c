/*
 * Holds the choices behind the quadrilateral questions and lets the user edit them: which kinds
 * may appear, how large the numbers get and what is asked. The dialog carries the settings itself,
 * so reading its controls fills the same fields that the generator is asked about. On a change it
 * reads the controls, makes sure some kind is on, caps the quantity to what those kinds can supply
 * and refreshes the examples last.
 */
#include "mquadrilateraloptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/topic/mquantitycap.h"
#include "topics/geometry/mquadrilateralgenerator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

const topickit::FieldTable& MQuadrilateralSettings::fields()
{
    using namespace topickit;
    using S = MQuadrilateralSettings;
    std::vector<Field> list {choice(KELBOR_FIELD(S, m_nQuestionType), 2)};
    // Each kind is a field of its own. None of them names a control, which is why exchangeData
    // moves these flags itself.
    for (int i = 0; i < kKinds; ++i)
        list.push_back(flag(KELBOR_FIELD_AT(S, m_bUse, i), 1, 1));
    list.push_back(range(KELBOR_FIELD(S, m_nSizeOfNumbers), 0, 9).to("numRange"));
    list.push_back(choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_NAME"));
    static const FieldTable table(list);
    return table;
}

int MQuadrilateralSettings::maxNumberFor(int position)
{
    static const int largest[] = {3, 5, 8, 10, 12, 14, 20, 50, 100, 200};
    // The range test guards the lookup: position 10 gives 13 instead of reading past the table,
    // and the default position 4 gives 12.
    return position >= 0 && position <= 9 ? largest[position] : 13;
}

void MQuadrilateralSettings::normaliseRules()
{
    // One flag that is not zero is enough to leave the selection untouched.
    for (qint32 use : m_bUse)
        if (use)
            return;
    m_bUse[0] = 1;
}

namespace {

using S = MQuadrilateralSettings;
using topickit::set;
using topickit::setRun;

// setRun takes a first index, a count and a value, so 4, 2, 1 turns on trapezoids and general
// quadrilaterals. Each preset covers all six flags, so no kind stays on from an earlier selection.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSizeOfNumbers, 2), set(&S::m_nComplexity, 0), setRun(&S::m_bUse, 0, 6, 1)},
    {set(&S::m_nSizeOfNumbers, 4), set(&S::m_nComplexity, 1), setRun(&S::m_bUse, 0, 4, 0),
        setRun(&S::m_bUse, 4, 2, 1)},
    {set(&S::m_nSizeOfNumbers, 5), set(&S::m_nComplexity, 2), setRun(&S::m_bUse, 0, 4, 0),
        setRun(&S::m_bUse, 4, 2, 1)},
};

} // namespace

MQuadrilateralsOptions::MQuadrilateralsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Quadrilaterals", 450);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_3", "1 to 200", 9);
    m_rangeLabel = size.rangeLabel;

    auto* kinds = new QGroupBox(tr("Quadrilaterals to use"), this);
    kinds->setObjectName(QStringLiteral("groupBox_Quadrilaterals_to_use"));
    auto* columns = new QHBoxLayout(kinds);
    // Same order as m_bUse, since the index i ties a box to its flag.
    const std::pair<const char*, const char*> boxes[kKinds]
        = {{"IDC_SQUARES", "Squares"}, {"IDC_RECTANGLES", "Rectangles"}, {"IDC_RHOMBUSES", "Rhombuses"},
            {"IDC_PARALLELOGRAMS", "Parallelograms"}, {"IDC_TRAPEZOIDS", "Trapezoids"},
            {"IDC_QUAD", "General quadrilaterals"}};
    QVBoxLayout* column = nullptr;
    for (int i = 0; i < kKinds; ++i) {
        // A new column starts at 0 and at 3, giving two columns of three boxes.
        if (i % 3 == 0) {
            column = new QVBoxLayout;
            columns->addLayout(column);
        }
        m_use[i] = new QCheckBox(tr(boxes[i].second), kinds);
        m_use[i]->setObjectName(QString::fromLatin1(boxes[i].first));
        column->addWidget(m_use[i]);
    }
    form.column->addWidget(kinds);
    // The buttons follow the order of the Complexity values 0, 1 and 2.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_NAME", "Identify the quadrilateral"}, {"IDC_MEASURE", "Find the missing angle measure"},
            {"IDC_VALUE", "Find the value of x"}},
        nullptr, "buttonGroup7"));
    initCommonControls();
}

void MQuadrilateralsOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    // The boxes are matched to the flags by index, in both directions.
    for (int i = 0; i < kKinds; ++i)
        exchangeCheckBoxInt(fromControls, m_use[i], m_bUse[i]);
}

void MQuadrilateralsOptions::optionsChanged()
{
    syncData(true);
    m_rangeLabel->setText(QString::number(maxNumberForSize()));
    normaliseRules();
    // Squares are the one flag normaliseRules can change, so only this box needs to be brought
    // back in line.
    m_use[0]->setChecked(m_bUse[0] != 0);
    // The capacity depends on the kinds, so it is worked out after the rule has settled them.
    topicquantity::capQuantity(*this, MQuadrilateralsGenerator::questionCapacity(*this));
    updateExamples();
}
