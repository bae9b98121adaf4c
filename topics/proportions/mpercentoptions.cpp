/*
 * Describes the percent settings as a table of fields and builds the dialog that edits them. The
 * table ties fields to controls by object name and the constructor gives the controls those names,
 * so the two have to agree. When an option changes, the controls are read back before the range
 * label and the examples are renewed.
 */
#include "mpercentoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

const topickit::FieldTable& MPercentSettings::fields()
{
    using namespace topickit;
    using S = MPercentSettings;
    // The complexity is tied to the name of its first radio button; the buttons in the constructor
    // follow the order of the values 0 to 3.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 8).to("numRange"),
        choice(KELBOR_FIELD(S, m_nComplexity), 4, 3).to("IDC_PERCENT"),
        flag(KELBOR_FIELD(S, m_bAbove100), 1, 1).to("IDC_ABOVE100"),
        flag(KELBOR_FIELD(S, m_bBelow1), 1, 1).to("IDC_BELOW1"),
        flag(KELBOR_FIELD(S, m_bUseUnits)).to("IDC_USEUNITS")});
    return table;
}

int MPercentSettings::maxValueFor(int size)
{
    // One entry for each position 0 to 8 that fields() admits; extending the range means changing
    // both, and the limit below.
    static const int values[] = {20, 50, 80, 160, 200, 500, 800, 1000, 10000};
    return size >= 0 && size <= 8 ? values[size] : 13;
}

namespace {

using S = MPercentSettings;
using topickit::set;

// The size positions give maxima of 80, 200 and 500. None of the presets sets the units.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 2), set(&S::m_nComplexity, 3), set(&S::m_bAbove100, 0), set(&S::m_bBelow1, 0)},
    {set(&S::m_nNumRange, 4), set(&S::m_nComplexity, 3), set(&S::m_bAbove100, 1), set(&S::m_bBelow1, 1)},
    {set(&S::m_nNumRange, 5), set(&S::m_nComplexity, 3), set(&S::m_bAbove100, 1), set(&S::m_bBelow1, 1)},
};

QCheckBox* box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QObject::tr(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

MPercentOptions::MPercentOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Percent Problems");
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_11", "0 to 10000", 8);
    m_rangeLabel = size.rangeLabel;
    for (QCheckBox* b :
        {box(this, "IDC_ABOVE100", "Include percents above 100%"),
            box(this, "IDC_BELOW1", "Include percents less than 1%"), box(this, "IDC_USEUNITS", "Use units")})
        form.column->addWidget(b);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_PERCENT", "Find the percent"}, {"IDC_PART", "Find the part"}, {"IDC_WHOLE", "Find the whole"},
            {"IDC_ANY", "Any"}},
        nullptr, "buttonGroup26"));
    // Comes last, when the boxes and radio buttons named in the field table exist.
    initCommonControls();
}

void MPercentOptions::optionsChanged()
{
    // Copies the controls into the settings; without it maxValue() would still use the former
    // position. Position 4 gives "0 to 200".
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("0 to %1").arg(maxValue()));
    updateExamples();
}
