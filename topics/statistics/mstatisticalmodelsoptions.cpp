/*
 * Describes the settings of the statistical-models topic and builds the dialog that edits them.
 * The field table ties each flag to the name of a check box, and the constructor creates the boxes
 * under those same names. When the user changes something, the dialog reads the boxes into the
 * settings, mends a choice with no question kind, and refreshes the examples. The presets are rows
 * of assignments to the same flags, handed to the base class at construction.
 */
#include "mstatisticalmodelsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>

// The names passed to to() equal the object names the constructor gives its check boxes, so a
// rename has to be made in both places. The table is static, built at the first call and shared by
// all later ones.
const topickit::FieldTable& MStatisticalModelsSettings::fields()
{
    using namespace topickit;
    using S = MStatisticalModelsSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        byteFlag(KELBOR_FIELD(S, m_bProvideData)).to("provideData"),
        byteFlag(KELBOR_FIELD(S, m_bProvideScatterPlot)).to("provideScatterPlot"),
        byteFlag(KELBOR_FIELD(S, m_bExplainSlope)).to("explainSlope"),
        byteFlag(KELBOR_FIELD(S, m_bExplainYIntercept)).to("explainYIntercept"),
        byteFlag(KELBOR_FIELD(S, m_bInterpolate)).to("interpolate"),
        byteFlag(KELBOR_FIELD(S, m_bExtrapolate)).to("extrapolate"),
        byteFlag(KELBOR_FIELD(S, m_bApproximateXGivenY)).to("approximateXGivenY")});
    return table;
}

// With every kind off there would be nothing to ask, so the slope is switched on; any other
// combination is left as it is.
void MStatisticalModelsSettings::normaliseRules()
{
    if (kindCount() == 0)
        m_bExplainSlope = 1;
}

// The default branch answers for XGivenY, and so for any number outside the enum as well.
bool MStatisticalModelsSettings::asks(int kind) const
{
    switch (kind) {
    case Slope:
        return m_bExplainSlope != 0;
    case YIntercept:
        return m_bExplainYIntercept != 0;
    case Interpolate:
        return m_bInterpolate != 0;
    case Extrapolate:
        return m_bExtrapolate != 0;
    default:
        return m_bApproximateXGivenY != 0;
    }
}

int MStatisticalModelsSettings::kindCount() const
{
    int n = 0;
    for (int k = 0; k < kKindCount; ++k)
        n += asks(k) ? 1 : 0;
    return n;
}

namespace {

using S = MStatisticalModelsSettings;
using topickit::set;

// The arguments follow the order of the fields in the table. A row assigns all seven flags, on or
// off, so no flag keeps its value from an earlier preset; m_nQuestionType is not touched.
topickit::AssignList presetRow(
    bool data, bool plot, bool slope, bool intercept, bool inter, bool extra, bool x)
{
    return {set(&S::m_bProvideData, data ? 1 : 0), set(&S::m_bProvideScatterPlot, plot ? 1 : 0),
        set(&S::m_bExplainSlope, slope ? 1 : 0), set(&S::m_bExplainYIntercept, intercept ? 1 : 0),
        set(&S::m_bInterpolate, inter ? 1 : 0), set(&S::m_bExtrapolate, extra ? 1 : 0),
        set(&S::m_bApproximateXGivenY, x ? 1 : 0)};
}

const topickit::DialogPresets kPresets {
    presetRow(true, true, false, true, false, false, false),
    presetRow(true, true, false, true, true, false, false),
    presetRow(false, false, false, false, false, true, true),
};

QString trModels(const char* text)
{
    return QCoreApplication::translate("MApplyingStatModelsQMROptions", text);
}

QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(trModels(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MApplyingStatModelsQMROptions::MApplyingStatModelsQMROptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Using Statistical Models", 420);
    auto* options = new QGroupBox(trModels("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* presentation = new QVBoxLayout(options);
    checkBox(this, presentation, "provideData", "Provide a table of data");
    checkBox(this, presentation, "provideScatterPlot", "Provide a scatter plot with model");
    form.column->addWidget(options);

    auto* complexity = new QGroupBox(trModels("Complexity"), this);
    complexity->setObjectName(QStringLiteral("groupBox_Complexity"));
    auto* kinds = new QVBoxLayout(complexity);
    // The entries stand in the order of the Kind enum, and the loop below runs to kKindCount, so a
    // new kind needs its row here too.
    static const std::pair<const char*, const char*> kKinds[] = {{"explainSlope", "Explain meaning of slope"},
        {"explainYIntercept", "Explain the meaning of the y-intercept"},
        {"interpolate", "Interpolate a value"}, {"extrapolate", "Extrapolate a value"},
        {"approximateXGivenY", "Approximate X for given Y"}};
    for (int k = 0; k < kKindCount; ++k)
        checkBox(this, kinds, kKinds[k].first, kKinds[k].second);
    form.column->addWidget(complexity);
    initCommonControls();
    // Wide enough at once for the data table and the long model question beside the options.
    resize(1009, 452);
}

// The boxes are read first, because kindCount looks at the settings and not at the widgets. Only
// when the last kind was cleared are the mended settings written back, which makes the slope box
// show as ticked again; the examples come last so that they use the final values.
void MApplyingStatModelsQMROptions::optionsChanged()
{
    syncData(true);
    if (kindCount() == 0) {
        normaliseRules();
        syncData(false);
    }
    updateExamples();
}
