#include "msimilarfiguresoptions.h"

#include "framework/topic/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MSimilarFiguresSettings::fields()
{
    using namespace topickit;
    using S = MSimilarFiguresSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nNumRange), 0, 9),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 2), flag(KELBOR_FIELD(S, m_bTriangles), 1, 1),
            flag(KELBOR_FIELD(S, m_bRectangles), 1, 1), flag(KELBOR_FIELD(S, m_bQuad), 1, 1),
            flag(KELBOR_FIELD(S, m_bExtraInfo)), flag(KELBOR_FIELD(S, m_bSameOrientation), 1, 1)});
    return table;
}

int MSimilarFiguresSettings::maxValueFor(int size)
{
    static const int values[] = {3, 5, 8, 10, 12, 14, 20, 50, 100, 1000};
    return size >= 0 && size <= 9 ? values[size] : 13;
}

void MSimilarFiguresSettings::normaliseRules()
{
    if (!m_bTriangles && !m_bRectangles && !m_bQuad)
        m_bTriangles = 1;
}

namespace {

using S = MSimilarFiguresSettings;
using topickit::set;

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
    m_numRange = size.slider;
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"}}, &m_format, "buttonGroup19"));
    auto* figures = new QGroupBox(tr("Figures to use"), this);
    figures->setObjectName(QStringLiteral("groupBox_Figures_to_use_"));
    auto* column = new QVBoxLayout(figures);
    m_triangles = box(figures, "IDC_TRIANGLES", "Triangles");
    m_rectangles = box(figures, "IDC_RECTANGLES", "Rectangles");
    m_quad = box(figures, "IDC_QUAD", "Random quadrilaterals");
    for (QCheckBox* b : {m_triangles, m_rectangles, m_quad})
        column->addWidget(b);
    row->addWidget(figures);
    form.column->addLayout(row);
    m_extraInfo = box(this, "IDC_EXTRAINFO", "Provide extra information");
    m_sameOrientation = box(this, "IDC_SAMEORIENTATION", "Figures have the same orientation");
    form.column->addWidget(m_extraInfo);
    form.column->addWidget(m_sameOrientation);
    initCommonControls();
}

void MSimilarFiguresOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    exchangeSliderInt(fromControls, m_numRange, m_nNumRange);
    exchangeRadioGroupIndex(fromControls, m_format, m_nNumberFormat);
    exchangeCheckBoxInt(fromControls, m_triangles, m_bTriangles);
    exchangeCheckBoxInt(fromControls, m_rectangles, m_bRectangles);
    exchangeCheckBoxInt(fromControls, m_quad, m_bQuad);
    exchangeCheckBoxInt(fromControls, m_extraInfo, m_bExtraInfo);
    exchangeCheckBoxInt(fromControls, m_sameOrientation, m_bSameOrientation);
}

void MSimilarFiguresOptions::updateRangeLabel()
{
    syncData(true);
    m_rangeLabel->setText(QString::number(maxValue()));
    if (!m_bTriangles && !m_bRectangles && !m_bQuad) {
        m_bTriangles = 1;
        syncData(false);
    }
}

void MSimilarFiguresOptions::optionsChanged()
{
    updateRangeLabel();
    syncData(true);
    updateExamples();
}
