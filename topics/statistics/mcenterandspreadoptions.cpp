/*
 * Stores, checks and edits a data set size, a sort flag and two rows of on/off flags: how data may
 * be given and what to find. Size and sort flag are tied to their controls by name through the
 * field table, while exchangeData copies the two arrays box by box. On a change optionsChanged
 * reads the controls, applies normaliseRules, writes back if the rules altered something, and
 * renews the examples.
 */
#include "mcenterandspreadoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

const topickit::FieldTable& MCenterAndSpreadSettings::fields()
{
    using namespace topickit;
    using S = MCenterAndSpreadSettings;
    // Built once, on the first call. The strings passed to to() are object names given to controls
    // in the constructor; the two arrays have none, so exchangeData must carry them.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nDataSize), 3, Medium).to("smallSize"),
        byteFlag(KELBOR_FIELD(S, m_bSortData)).to("sortValues"),
        byteFlag(member(&S::m_bGiven, "m_bGiven", 0, kGivenCount)),
        byteFlag(member(&S::m_bFind, "m_bFind", 0, kMeasureCount))});
    return table;
}

void MCenterAndSpreadSettings::normaliseRules()
{
    bool anyGiven = false;
    for (qint32 g : m_bGiven)
        anyGiven = anyGiven || g != 0;
    if (!anyGiven)
        m_bGiven[List] = 1;
    if (measureCount() == 0)
        m_bFind[Mode] = 1;
    if (onlyLineGraph())
        m_bSortData = 0;
}

int MCenterAndSpreadSettings::measureCount() const
{
    int n = 0;
    for (qint32 f : m_bFind)
        n += f != 0 ? 1 : 0;
    return n;
}

bool MCenterAndSpreadSettings::onlyLineGraph() const
{
    // Compares the flags with the pattern 0, 0, 0, 0, 0, 1, 0 and stops at the first difference:
    // Table beside LineGraph fails at i = 1, and no flag at all fails at i = 5.
    for (int i = 0; i < kGivenCount; ++i) {
        if ((m_bGiven[i] != 0) != (i == LineGraph))
            return false;
    }
    return true;
}

namespace {

using S = MCenterAndSpreadSettings;
using topickit::set;

// The lists name just the flags that are on, but the row assigns every flag, zeros included, so
// that a preset also clears earlier ticks. That makes 2 + 7 + 8 = 17 assignments; m_nQuestionType
// is not among them.
topickit::AssignList presetRow(
    qint32 size, bool sort, std::initializer_list<int> given, std::initializer_list<int> find)
{
    topickit::AssignList row {set(&S::m_nDataSize, size), set(&S::m_bSortData, sort ? 1 : 0)};
    for (int i = 0; i < S::kGivenCount; ++i) {
        const bool on = std::find(given.begin(), given.end(), i) != given.end();
        row.push_back(topickit::setRun(&S::m_bGiven, i, 1, on ? 1 : 0));
    }
    for (int i = 0; i < S::kMeasureCount; ++i) {
        const bool on = std::find(find.begin(), find.end(), i) != find.end();
        row.push_back(topickit::setRun(&S::m_bFind, i, 1, on ? 1 : 0));
    }
    return row;
}

// Each row already meets normaliseRules: the sorted medium row may keep its line graph because
// five other forms stand beside it.
const topickit::DialogPresets kPresets {
    presetRow(S::Small, true, {S::List}, {S::Range}),
    presetRow(S::Medium, true, {S::List, S::Table, S::DotPlot, S::StemAndLeafPlot, S::BarGraph, S::LineGraph},
        {S::Median, S::Mean, S::Range, S::LowerQuartile, S::UpperQuartile, S::InterquartileRange}),
    presetRow(S::Large, false, {S::FrequencyTable}, {S::Mean, S::MeanAbsoluteDeviation}),
};

QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MCenterAndSpreadOptions::MCenterAndSpreadOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Center and Spread of Data", 380);
    auto* options = new QGroupBox(QObject::tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* optionsRow = new QHBoxLayout(options);

    auto* sizeColumn = new QVBoxLayout;
    sizeColumn->addWidget(topicform::radioGroupBox(this, "Size of data set", "groupBox_Size",
        {{"smallSize", "Small"}, {"mediumSize", "Medium"}, {"largeSize", "Large"}}, nullptr, "buttonGroup1"));
    m_sort = checkBox(this, sizeColumn, "sortValues", "Sort the data");
    sizeColumn->addStretch(1);
    optionsRow->addLayout(sizeColumn);

    auto* given = new QGroupBox(QObject::tr("Given one of these..."), this);
    given->setObjectName(QStringLiteral("groupBox_Given"));
    auto* givenColumn = new QVBoxLayout(given);
    // Rows follow the Given enum, as index i picks the row, the box and m_bGiven[i]. A new
    // enumerator needs a row here, or the loop reads past the end; kFind depends on Measure in the
    // same way.
    static const std::pair<const char*, const char*> kGiven[] = {{"list", "List of numbers"},
        {"table", "Table of values"}, {"dotPlot", "Dot plot"}, {"stemAndLeafPlot", "Stem-and-leaf plot"},
        {"barGraph", "Bar graph"}, {"lineGraph", "Line graph"}, {"frequencyTable", "Frequency table"}};
    for (int i = 0; i < kGivenCount; ++i)
        m_given[i] = checkBox(this, givenColumn, kGiven[i].first, kGiven[i].second);
    optionsRow->addWidget(given);

    auto* find = new QGroupBox(QObject::tr("...find all of these"), this);
    find->setObjectName(QStringLiteral("groupBox_Find"));
    auto* findColumn = new QVBoxLayout(find);
    static const std::pair<const char*, const char*> kFind[] = {{"mode", "Mode"}, {"median", "Median"},
        {"mean", "Mean"}, {"range", "Range"}, {"lowerQuartile", "Lower quartile"},
        {"upperQuartile", "Upper quartile"}, {"interquartileRange", "Interquartile range"},
        {"meanAbsoluteDeviation", "Mean absolute deviation"}};
    for (int i = 0; i < kMeasureCount; ++i)
        m_find[i] = checkBox(this, findColumn, kFind[i].first, kFind[i].second);
    optionsRow->addWidget(find);

    form.column->addWidget(options);
    initCommonControls();
}

void MCenterAndSpreadOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    for (int i = 0; i < kGivenCount; ++i)
        exchangeCheckBoxInt(fromControls, m_given[i], m_bGiven[i]);
    for (int i = 0; i < kMeasureCount; ++i)
        exchangeCheckBoxInt(fromControls, m_find[i], m_bFind[i]);
}

void MCenterAndSpreadOptions::optionsChanged()
{
    syncData(true);
    // Copied after the controls are read, so the comparison finds only what the rules changed.
    // Unticking the last measure leaves m_bFind all 0; normaliseRules sets Mode to 1, changed
    // becomes true and the Mode box gets its tick.
    const MCenterAndSpreadSettings before = settings();
    normaliseRules();
    bool changed = false;
    for (int i = 0; i < kGivenCount; ++i)
        changed = changed || before.m_bGiven[i] != m_bGiven[i];
    for (int i = 0; i < kMeasureCount; ++i)
        changed = changed || before.m_bFind[i] != m_bFind[i];
    changed = changed || before.m_bSortData != m_bSortData;
    if (changed)
        syncData(false);
    // Set on every pass, so the box is usable again once another form joins the line graph; the
    // sort flag itself stays 0 until ticked.
    m_sort->setEnabled(!onlyLineGraph());
    updateExamples();
}
