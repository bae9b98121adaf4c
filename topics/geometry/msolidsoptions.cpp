/*
 * Holds the rules and the dialog for questions on solids: which of the fourteen kinds can be
 * asked, how large dimensions get, and which controls are live. A control change reaches
 * optionsChanged, which runs updateControls to read the controls into the inherited setting
 * fields, apply normaliseRules, and write the result back before the examples are redrawn.
 * kindUsable is the shared test, used both to clear flags and to grey out check boxes, so the two
 * cannot disagree. Flags, boxes and check box pointers share one index, the kind minus 1.
 */
#include "msolidsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

const topickit::FieldTable& MSolidsSettings::fields()
{
    using namespace topickit;
    using S = MSolidsSettings;
    // The figure flags name no control here, unlike the ranges and choices with a to(), so
    // exchangeData moves them by hand.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 9).to("numRange"),
            choice(KELBOR_FIELD(S, m_nGiven), 2).to("IDC_DIAGRAM"),
            flag(member(&S::m_bFigures, "m_bFigures", 0, KindCount)),
            choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_IDENTIFY")});
    return table;
}

// The tests run from loosest to strictest. Identify admits all fourteen kinds, a description
// admits six whatever the measure, a diagram admits nine for volume and eight for surface area.
bool MSolidsSettings::kindUsable(int kind, int complexity, int given)
{
    if (kind < 1 || kind > KindCount)
        return false;
    if (complexity == Identify)
        return true;
    if (given == Description)
        return kind == SquarePrism || kind == RectangularPrism || kind == SquarePyramid || kind == Cylinder
            || kind == Cone || kind == Sphere;
    switch (kind) {
    case TrapezoidalPrism:
    case PentagonalPrism:
    case HexagonalPrism:
    case PentagonalPyramid:
    case HexagonalPyramid:
        return false;
    // Passes for volume only, so it is the one kind whose answer differs between the two measures
    // on a diagram.
    case RectangularPyramid:
        return complexity == Volume;
    default:
        return true;
    }
}

void MSolidsSettings::normaliseRules()
{
    // A name is drawn, not read from a sentence.
    if (m_nComplexity == Identify)
        m_nGiven = Diagram;
    // Tracks whether a flag survives the clearing; kinds that are usable but switched off do not
    // count.
    bool any = false;
    for (int k = 1; k <= KindCount; ++k) {
        if (!kindUsable(k, m_nComplexity, m_nGiven))
            m_bFigures[k - 1] = 0;
        any = any || m_bFigures[k - 1];
    }
    // The square prism passes kindUsable for every combination of measure and presentation, so
    // this fallback cannot bring back a kind the loop has just cleared.
    if (!any)
        m_bFigures[SquarePrism - 1] = 1;
}

int MSolidsSettings::numberBoundFor(int size)
{
    // One entry for each position 0 to 9, matching the range in fields(); position 4 gives 12.
    // Adding a position means changing the table, the check below and that range together.
    static const int bounds[] = {5, 6, 8, 10, 12, 14, 20, 30, 50, 100};
    return size >= 0 && size <= 9 ? bounds[size] : 13;
}

namespace {

using S = MSolidsSettings;
using topickit::set;
using topickit::setRun;

// The answer format and the quantity stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 2), set(&S::m_nGiven, S::Diagram), set(&S::m_nComplexity, S::Identify),
        setRun(&S::m_bFigures, 0, S::KindCount, 1)},
    {set(&S::m_nSize, 3), set(&S::m_nGiven, S::Diagram), set(&S::m_nComplexity, S::Volume),
        setRun(&S::m_bFigures, 0, S::KindCount, 1)},
    {set(&S::m_nSize, 6), set(&S::m_nGiven, S::Diagram), set(&S::m_nComplexity, S::SurfaceArea),
        setRun(&S::m_bFigures, 0, S::KindCount, 1)},
};

// Finds a radio button by its place in the group of the first one, so the dialog need keep only
// that pointer. Gives null for a null or ungrouped first button and for an index past the end.
QAbstractButton* button(QRadioButton* first, int index)
{
    QButtonGroup* group = first ? first->group() : nullptr;
    return group ? group->buttons().value(index, nullptr) : nullptr;
}

// Where one kind's check box goes and what it is called; the text is untranslated and passes
// through tr() when the box is made.
struct Box
{
    const char* name;
    const char* text;
    int row;
    int column;
};

// By kind; three columns: prisms, pyramids, round solids.
const Box kBoxes[S::KindCount] = {{"IDC_TRIANGULARPRISM", "Triangular prism", 0, 0},
    {"IDC_SQUAREPRISM", "Square prism", 1, 0}, {"IDC_RECTANGULARPRISM", "Rectangular prism", 2, 0},
    {"IDC_TRAPEZOIDALPRISM", "Trapezoidal prism", 3, 0}, {"IDC_PENTAGONALPRISM", "Pentagonal prism", 4, 0},
    {"IDC_HEXAGONALPRISM", "Hexagonal prism", 5, 0}, {"IDC_TRIANGULARPYRAMID", "Triangular pyramid", 0, 1},
    {"IDC_SQUAREPYRAMID", "Square pyramid", 1, 1}, {"IDC_RECTANGULARPYRAMID", "Rectangular pyramid", 2, 1},
    {"IDC_PENTAGONALPYRAMID", "Pentagonal pyramid", 3, 1},
    {"IDC_HEXAGONALPYRAMID", "Hexagonal pyramid", 4, 1}, {"IDC_CYLINDER", "Cylinder", 0, 2},
    {"IDC_CONE", "Cone", 1, 2}, {"IDC_SPHERE", "Sphere", 2, 2}};

} // namespace

MSolidsOptions::MSolidsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solids", 450);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_5", "1 to 200", 9);
    m_rangeLabel = size.rangeLabel;

    form.column->addWidget(topicform::radioGroupBox(this, "Given", "groupBox_Given_",
        {{"IDC_DIAGRAM", "A diagram"}, {"IDC_DESCRIPTION", "A description"}}, &m_given, "buttonGroup6"));

    auto* figures = new QGroupBox(tr("Figures to use"), this);
    figures->setObjectName(QStringLiteral("groupBox_Figures_to_use_"));
    auto* grid = new QGridLayout(figures);
    grid->setObjectName(QStringLiteral("gridLayout"));
    for (int i = 0; i < KindCount; ++i) {
        m_figures[i] = new QCheckBox(tr(kBoxes[i].text), figures);
        m_figures[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
        grid->addWidget(m_figures[i], kBoxes[i].row, kBoxes[i].column);
    }
    form.column->addWidget(figures);

    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_IDENTIFY", "Identify each figure"}, {"IDC_VOLUME", "Find the volume"},
            {"IDC_AREA", "Find the surface area"}},
        nullptr, "buttonGroup7"));
    initCommonControls();
}

void MSolidsOptions::exchangeData(const bool& fromControls)
{
    // The base class moves the fields tied to named controls; the loop then adds the flags in the
    // same direction.
    MTopicOptions::exchangeData(fromControls);
    for (int i = 0; i < KindCount; ++i)
        exchangeCheckBoxInt(fromControls, m_figures[i], m_bFigures[i]);
}

void MSolidsOptions::updateControls()
{
    // The rules must work on what the user has just chosen, so the controls are read first.
    syncData(true);
    m_rangeLabel->setText(QString::number(numberBoundFor(m_nSize)));
    normaliseRules();
    for (int g = 0; g < 2; ++g)
        if (QAbstractButton* b = button(m_given, g))
            b->setEnabled(m_nComplexity != Identify);
    for (int k = 1; k <= KindCount; ++k)
        m_figures[k - 1]->setEnabled(kindUsable(k, m_nComplexity, m_nGiven));
    // Shows the corrected settings. Without it a cleared kind would stay ticked, and the read in
    // optionsChanged would switch its flag on again.
    syncData(false);
}

void MSolidsOptions::optionsChanged()
{
    updateControls();
    syncData(true);
    updateExamples();
}
