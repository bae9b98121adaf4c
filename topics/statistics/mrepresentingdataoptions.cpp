/*
 * Describes, presets and edits four options of a charting topic: data set size, sorting, chart
 * kind and presentation. The field table names a control for each of them, so the dialog needs no
 * exchange code of its own. A change is read into the settings first, and the examples are renewed
 * after that.
 */
#include "mrepresentingdataoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MRepresentingDataSettings::fields()
{
    using namespace topickit;
    using S = MRepresentingDataSettings;
    // For a radio group the name is that of its first button, the one for value 0; the buttons
    // below are listed in enum order.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nDataSize), 3, Medium).to("smallSize"),
        byteFlag(KELBOR_FIELD(S, m_bSortData)).to("sortValues"),
        choice(KELBOR_FIELD(S, m_nChartKind), 3).to("dotPlot"),
        choice(KELBOR_FIELD(S, m_nDataPresentation), 3, Either).to("justNumbers")});
    return table;
}

namespace {

using S = MRepresentingDataSettings;
using topickit::set;

// Each row sets all four options, so nothing is left over from an earlier preset; m_nQuestionType
// is not touched.
const topickit::DialogPresets kPresets {
    {set(&S::m_nDataSize, S::Small), set(&S::m_bSortData, 1), set(&S::m_nChartKind, S::DotPlot),
        set(&S::m_nDataPresentation, S::ListOfNumbers)},
    {set(&S::m_nDataSize, S::Medium), set(&S::m_bSortData, 0), set(&S::m_nChartKind, S::StemAndLeafPlot),
        set(&S::m_nDataPresentation, S::Either)},
    {set(&S::m_nDataSize, S::Large), set(&S::m_bSortData, 0), set(&S::m_nChartKind, S::BoxAndWhiskerPlot),
        set(&S::m_nDataPresentation, S::Either)},
};

} // namespace

MRepresentingDataOptions::MRepresentingDataOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Visualizing Data", 380);
    auto* options = new QGroupBox(QObject::tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(options);
    row->addWidget(topicform::radioGroupBox(this, "Size of data set", "groupBox_Size",
        {{"smallSize", "Small"}, {"mediumSize", "Medium"}, {"largeSize", "Large"}}, nullptr, "buttonGroup1"));
    auto* middle = new QVBoxLayout;
    middle->addWidget(topicform::radioGroupBox(this, "Presentation", "groupBox_Presentation",
        {{"justNumbers", "List of numbers"}, {"tabular", "Tabular"}, {"either", "Either"}}, nullptr,
        "buttonGroup2"));
    // No pointer is kept: the object name, the same as in the field table, is the link to
    // m_bSortData.
    auto* sort = new QCheckBox(QObject::tr("Sort the data"), this);
    sort->setObjectName(QStringLiteral("sortValues"));
    middle->addWidget(sort);
    row->addLayout(middle);
    // Despite its object name, this group holds the chart kind, m_nChartKind.
    row->addWidget(topicform::radioGroupBox(this, "Draw", "groupBox_Complexity",
        {{"dotPlot", "Dot plot"}, {"stemAndLeafPlot", "Stem-and-leaf plot"},
            {"boxAndWhiskerPlot", "Box-and-whisker plot"}},
        nullptr, "buttonGroup3"));
    form.column->addWidget(options);
    initCommonControls();
}

void MRepresentingDataOptions::optionsChanged()
{
    // No option here restricts another, so the settings are not corrected or written back to the
    // controls.
    syncData(true);
    updateExamples();
}
