/*
 * Describes the triangle topic's settings to the framework and builds the dialog that edits them.
 * The field table ties setting members to named controls, so the names given to the widgets here
 * must match the names in that table. After a change, the dialog syncs its members from the
 * controls, shows the number limit for the chosen size and enables the slider only for
 * solve-for-x.
 */
#include "mtriangleclassificationsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MTriangleClassificationsSettings::fields()
{
    using namespace topickit;
    using S = MTriangleClassificationsSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nSizeOfNumbers), 0, 9).to("numRange"),
        choice(KELBOR_FIELD(S, m_nComplexity), 5, 2).to("IDC_SIDES"),
        choice(KELBOR_FIELD(S, m_nClassifyUsing), 3).to("IDC_APPEARANCE")});
    return table;
}

// Maps a slider position to a limit, so the default position 4 gives 12. The bounds test must
// change with the table's length, and the slider's range 0 to 9 with both.
int MTriangleClassificationsSettings::maxNumberFor(int position)
{
    static const int largest[] = {3, 5, 8, 10, 12, 14, 20, 50, 100, 400};
    return position >= 0 && position <= 9 ? largest[position] : 13;
}

namespace {

using S = MTriangleClassificationsSettings;
using topickit::set;

// Each preset sets size, complexity and classification, and leaves the question type alone. The
// third picks solve-for-x at position 5, a limit of 14.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSizeOfNumbers, 3), set(&S::m_nComplexity, 2), set(&S::m_nClassifyUsing, 0)},
    {set(&S::m_nSizeOfNumbers, 3), set(&S::m_nComplexity, 3), set(&S::m_nClassifyUsing, 0)},
    {set(&S::m_nSizeOfNumbers, 5), set(&S::m_nComplexity, 4), set(&S::m_nClassifyUsing, 0)},
};

QFrame* separator(QWidget* parent, const char* name)
{
    // The parent widget owns the line, so callers need not delete it.
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

MTriangleClassificationsOptions::MTriangleClassificationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Triangle Classifications and Angle Sum");
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_2", "1 to 200", 9);
    m_numRange = size.slider;
    m_rangeLabel = size.rangeLabel;
    form.column->addWidget(topicform::radioGroupBox(this, "Classify using", "groupBox_Classify_using",
        {{"IDC_APPEARANCE", "Appearance only"}, {"IDC_DIAGRAM", "Diagram markings"},
            {"IDC_ANGLEMEASURE", "Angle measures"}},
        nullptr, "buttonGroup5"));

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName(QStringLiteral("groupBox_Complexity"));
    auto* column = new QVBoxLayout(complexity);
    column->setSpacing(6);
    auto* group = new QButtonGroup(complexity);
    group->setObjectName(QStringLiteral("buttonGroup6"));
    // The order matters: a button's place here becomes its group id, and ids 0 to 4 line up with
    // the Complexity enum.
    const std::pair<const char*, const char*> buttons[] = {{"IDC_SIDES", "Classify by sides"},
        {"IDC_ANGLES", "Classify by angles"}, {"IDC_BOTH", "Classify by sides and angles"},
        {"IDC_MEASUREMENT", "Find the missing angle"}, {"IDC_VALUE", "Solve for x"}};
    int index = 0;
    for (const auto& [name, text] : buttons) {
        // The lines fall before ids 3 and 4, setting the three classifying choices apart from the
        // two that ask for a value.
        if (index == 3)
            column->addWidget(separator(complexity, "line"));
        if (index == 4)
            column->addWidget(separator(complexity, "line_2"));
        auto* button = new QRadioButton(tr(text), complexity);
        button->setObjectName(QString::fromLatin1(name));
        group->addButton(button, index);
        column->addWidget(button);
        if (index == 0)
            button->setChecked(true);
        ++index;
    }
    form.column->addWidget(complexity);
    initCommonControls();
}

void MTriangleClassificationsOptions::optionsChanged()
{
    // This comes first because both the limit and the solve-for-x test below read the synced
    // members.
    syncData(true);
    m_rangeLabel->setText(QString::number(maxNumberForSize()));
    // Greyed out, the slider keeps its position for the next solve-for-x set.
    m_numRange->setEnabled(m_nComplexity == SolveForX);
    updateExamples();
}
