/*
 * Holds the settings of the similar figures topic and the dialog that edits them. The field table
 * ties settings to control names, and the constructor gives its widgets those same names, so a
 * name changed in one place must be changed in the other. A change in the dialog is read into the
 * settings, corrected if no figure kind is left, and then shown in the range label and the
 * examples.
 */
#include "msimilarfiguresoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

const topickit::FieldTable& MSimilarFiguresSettings::fields()
{
    using namespace topickit;
    using S = MSimilarFiguresSettings;
    // The table is built on the first call and shared after that. The limits 0 to 9 of m_nNumRange
    // match the ten entries in maxValueFor.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 9).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 2).to("IDC_INTEGERS"),
        flag(KELBOR_FIELD(S, m_bTriangles), 1, 1).to("IDC_TRIANGLES"),
        flag(KELBOR_FIELD(S, m_bRectangles), 1, 1).to("IDC_RECTANGLES"),
        flag(KELBOR_FIELD(S, m_bQuad), 1, 1).to("IDC_QUAD"),
        flag(KELBOR_FIELD(S, m_bExtraInfo)).to("IDC_EXTRAINFO"),
        flag(KELBOR_FIELD(S, m_bSameOrientation), 1, 1).to("IDC_SAMEORIENTATION")});
    return table;
}

// Turns the size step into the largest value: 0 gives 3, the default 4 gives 12 and 9 gives 1000.
// A step outside the table gives 13, so the result is never zero and the generator can divide by
// it.
int MSimilarFiguresSettings::maxValueFor(int size)
{
    static const int values[] = {3, 5, 8, 10, 12, 14, 20, 50, 100, 1000};
    return size >= 0 && size <= 9 ? values[size] : 13;
}

void MSimilarFiguresSettings::normaliseRules()
{
    // With all three kinds off, the generator could draw no figure and would refuse each question.
    if (!m_bTriangles && !m_bRectangles && !m_bQuad)
        m_bTriangles = 1;
}

namespace {

using S = MSimilarFiguresSettings;
using topickit::set;

// Each preset sets the same seven fields, so none of them carries over from an earlier choice;
// m_nQuestionType is left alone. The size steps 2, 4 and 5 stand for largest values of 8, 12 and
// 14.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 2), set(&S::m_nNumberFormat, 0), set(&S::m_bTriangles, 0),
        set(&S::m_bRectangles, 1), set(&S::m_bQuad, 0), set(&S::m_bExtraInfo, 1),
        set(&S::m_bSameOrientation, 1)},
    {set(&S::m_nNumRange, 4), set(&S::m_nNumberFormat, 0), set(&S::m_bTriangles, 1),
        set(&S::m_bRectangles, 0), set(&S::m_bQuad, 1), set(&S::m_bExtraInfo, 0),
        set(&S::m_bSameOrientation, 1)},
    {set(&S::m_nNumRange, 5), set(&S::m_nNumberFormat, 1), set(&S::m_bTriangles, 1),
        set(&S::m_bRectangles, 0), set(&S::m_bQuad, 1), set(&S::m_bExtraInfo, 1),
        set(&S::m_bSameOrientation, 0)},
};

QCheckBox* box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QObject::tr(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

MSimilarFiguresOptions::MSimilarFiguresOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Similar Figures");
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_10", "(\u00B15)", 9);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    // The buttons stand in the order of the m_nNumberFormat values, 0 for whole sides and 1 for
    // tenths.
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"}}, nullptr, "buttonGroup19"));
    auto* figures = new QGroupBox(tr("Figures to use"), this);
    figures->setObjectName(QStringLiteral("groupBox_Figures_to_use_"));
    auto* column = new QVBoxLayout(figures);
    for (QCheckBox* b : {box(figures, "IDC_TRIANGLES", "Triangles"),
             box(figures, "IDC_RECTANGLES", "Rectangles"), box(figures, "IDC_QUAD", "Random quadrilaterals")})
        column->addWidget(b);
    row->addWidget(figures);
    form.column->addLayout(row);
    form.column->addWidget(box(this, "IDC_EXTRAINFO", "Provide extra information"));
    form.column->addWidget(box(this, "IDC_SAMEORIENTATION", "Figures have the same orientation"));
    // Comes last, once every named control has been created.
    initCommonControls();
}

void MSimilarFiguresOptions::updateRangeLabel()
{
    // The controls are read first, as maxValue() would otherwise work from the old size step. If
    // the user has cleared all three figure boxes, triangles are switched on and written back, so
    // the dialog shows what will be used.
    syncData(true);
    m_rangeLabel->setText(QString::number(maxValue()));
    if (!m_bTriangles && !m_bRectangles && !m_bQuad) {
        m_bTriangles = 1;
        syncData(false);
    }
}

void MSimilarFiguresOptions::optionsChanged()
{
    // This runs before the examples are renewed, so they are made from settings that have at least
    // one figure kind.
    updateRangeLabel();
    syncData(true);
    updateExamples();
}
