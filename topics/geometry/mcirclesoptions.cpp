/*
 * Keeps the circle settings consistent and builds the dialog that edits them. Two combinations are
 * ruled out: asking for the quantity that is already given, and asking for an exact answer from a
 * measured drawing. normaliseRules() repairs them in the settings, while optionsChanged() disables
 * the matching buttons, both using findGivenBy() to relate a given to a quantity. Radio buttons
 * stand for setting codes by their position in the group, so the order in the constructor has to
 * follow the enumerations.
 */
#include "mcirclesoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

const topickit::FieldTable& MCirclesSettings::fields()
{
    using namespace topickit;
    using S = MCirclesSettings;
    // For a radio group the name in to() is that of its first button, as with IDC_SCALE for the
    // seven givens.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nGiven), GivenCount, RadiusDiagram).to("IDC_SCALE"),
        choice(KELBOR_FIELD(S, m_nRounding), 3, Tenths).to("IDC_ROUNDEXACT"),
        choice(KELBOR_FIELD(S, m_nFind), FindCount).to("IDC_FINDAREA"),
        range(KELBOR_FIELD(S, m_nSize), 0, 9).to("numRange")});
    return table;
}

// A labelled diagram and a value in text give the same quantity, so both map to one Find code. A
// drawing to be measured gives -1, which matches no Find code and therefore blocks none.
int MCirclesSettings::findGivenBy(int given)
{
    switch (given) {
    case RadiusDiagram:
    case GivenRadius:
        return FindRadius;
    case DiameterDiagram:
    case GivenDiameter:
        return FindDiameter;
    case GivenCircumference:
        return FindCircumference;
    case GivenArea:
        return FindArea;
    default:
        return -1;
    }
}

void MCirclesSettings::normaliseRules()
{
    // The replacement never clashes with the given: a given area moves the question to
    // circumference, and any other clash moves it to area.
    if (m_nFind == findGivenBy(m_nGiven))
        m_nFind = m_nFind == FindArea ? FindCircumference : FindArea;
    // A ruler gives tenths of a centimetre, never an exact multiple of pi.
    if (m_nGiven == DiagramToMeasure && m_nRounding == Exact)
        m_nRounding = Tenths;
}

int MCirclesSettings::numberBoundFor(int size)
{
    // Sizes 0 to 9 index the table, matching the range in fields(); any other size gives 13.
    static const int bounds[] = {3, 5, 8, 10, 12, 14, 20, 50, 100, 1000};
    return size >= 0 && size <= 9 ? bounds[size] : 13;
}

namespace {

using S = MCirclesSettings;
using topickit::set;

// The question type stays as it is.
const topickit::DialogPresets kPresets {
    {set(&S::m_nGiven, S::RadiusDiagram), set(&S::m_nFind, S::FindCircumference),
        set(&S::m_nRounding, S::Tenths), set(&S::m_nSize, 3)},
    {set(&S::m_nGiven, S::DiameterDiagram), set(&S::m_nFind, S::FindArea), set(&S::m_nRounding, S::Tenths),
        set(&S::m_nSize, 5)},
    {set(&S::m_nGiven, S::GivenArea), set(&S::m_nFind, S::FindCircumference), set(&S::m_nRounding, S::Exact),
        set(&S::m_nSize, 5)},
};

// Finds a button through the group of its first member, with index counting in the order the
// buttons were listed. It returns null when there is no first button, no group or no such index,
// so callers test the result.
QAbstractButton* button(QRadioButton* first, int index)
{
    QButtonGroup* group = first ? first->group() : nullptr;
    return group ? group->buttons().value(index, nullptr) : nullptr;
}

} // namespace

MCirclesOptions::MCirclesOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Circles", 400);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_5", "12", 9);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    // The order of these buttons is the order of the Given codes, since optionsChanged() looks
    // them up by code. The address passed at the end receives the first button, the handle that
    // button() needs; the same holds for the two groups below.
    row->addWidget(topicform::radioGroupBox(this, "Given", "groupBox_Given",
        {{"IDC_SCALE", "Diagram to measure"}, {"IDC_RADIUSDIAG", "Diagram with radius labeled"},
            {"IDC_DIAMDIAG", "Diagram with diameter labeled"}, {"IDC_RADIUS", "Radius"},
            {"IDC_DIAMETER", "Diameter"}, {"IDC_CIRCUMFERENCE", "Circumference"}, {"IDC_AREA", "Area"}},
        &m_given, "buttonGroup10"));
    auto* right = new QVBoxLayout;
    right->addWidget(topicform::radioGroupBox(this, "Round to", "groupBox_Round_to",
        {{"IDC_ROUNDEXACT", "Exact"}, {"IDC_WHOLE", "Nearest whole"}, {"IDC_TENTHS", "Nearest tenth"}},
        &m_rounding, "buttonGroup9"));
    right->addWidget(topicform::radioGroupBox(this, "Find", "groupBox_Find",
        {{"IDC_FINDAREA", "Area"}, {"IDC_FINDCIRCUMFERENCE", "Circumference"}, {"IDC_FINDRADIUS", "Radius"},
            {"IDC_FINDDIAMETER", "Diameter"}},
        &m_find, "buttonGroup11"));
    right->addStretch();
    row->addLayout(right);
    form.column->addLayout(row);
    initCommonControls();
}

void MCirclesOptions::optionsChanged()
{
    // Brings the settings up to date with the controls before the label and the enabled states are
    // derived from them.
    syncData(true);
    m_rangeLabel->setText(QString::number(numberBoundFor(m_nSize)));
    // A disabled button keeps its check: the teacher's choice stands until another is picked.
    for (int f = 0; f < FindCount; ++f)
        if (QAbstractButton* b = button(m_find, f))
            b->setEnabled(f != findGivenBy(m_nGiven));
    // The reverse of the loop above: when the radius is asked for, both the diagram with a
    // labelled radius and the radius in text are disabled.
    for (int g = 0; g < GivenCount; ++g)
        if (QAbstractButton* b = button(m_given, g))
            b->setEnabled(findGivenBy(g) != m_nFind);
    if (QAbstractButton* exact = button(m_rounding, Exact)) {
        exact->setEnabled(m_nGiven != DiagramToMeasure);
        // Disabling Exact does not uncheck it, so the setting moves to tenths and is written back
        // to the controls. Without that write, the read below would bring Exact back.
        if (m_nGiven == DiagramToMeasure && m_nRounding == Exact) {
            m_nRounding = Tenths;
            syncData(false);
        }
    }
    syncData(true);
    updateExamples();
}
