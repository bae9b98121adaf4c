/*
 * Holds the rules of the angle measuring settings and builds the dialog that edits them. Settings
 * and controls meet in exchangeData, and a change of options goes through optionsChanged, which
 * mends the ray list, reads the controls, caps the quantity and updates the examples. The ray
 * combo has a list for drawing and a shorter one for measuring, so the list has to suit the mode
 * before an index is set in it.
 */
#include "manglemeasureoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/topic/mquantitycap.h"
#include "topics/geometry/manglemeasuregenerator.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

const topickit::FieldTable& MAngleMeasureSettings::fields()
{
    using namespace topickit;
    using S = MAngleMeasureSettings;
    // The three radio groups name their first button, which must match the object names given in
    // the constructor; the ray has no such name because exchangeData handles its combo. The counts
    // 4, 5 and 3 go with the tables of steps and lengths and the branches of the angle types.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nAnglesAre), 4, 2).to("IDC_ANY"), choice(KELBOR_FIELD(S, m_nRay), 5, 2),
        choice(KELBOR_FIELD(S, m_nAngleTypes), 3, 2).to("IDC_ACUTE"),
        choice(KELBOR_FIELD(S, m_nComplexity), 2).to("IDC_DRAW")});
    return table;
}

int MAngleMeasureSettings::rayLengthFor(int ray)
{
    // In twips, 1440 to the inch: 3600 is 2.5 inches. The order is that of the combo's entries,
    // with 0 for its None.
    static const int lengths[] = {3600, 2880, 2160, 1440, 0};
    return ray >= 0 && ray <= kNoRay ? lengths[ray] : 0;
}

int MAngleMeasureSettings::stepFor(int anglesAre)
{
    static const int steps[] = {1, 2, 5, 10};
    return anglesAre >= 0 && anglesAre <= 3 ? steps[anglesAre] : 5;
}

void MAngleMeasureSettings::normaliseRules()
{
    if (m_nComplexity == Measure && m_nRay > 3)
        m_nRay = 3;
}

namespace {

using S = MAngleMeasureSettings;
using topickit::set;

const topickit::DialogPresets kPresets {
    {set(&S::m_nAnglesAre, 3), set(&S::m_nRay, 1), set(&S::m_nAngleTypes, 2), set(&S::m_nComplexity, 1)},
    {set(&S::m_nAnglesAre, 1), set(&S::m_nRay, 2), set(&S::m_nAngleTypes, 2), set(&S::m_nComplexity, 0)},
    {set(&S::m_nAnglesAre, 0), set(&S::m_nRay, 2), set(&S::m_nAngleTypes, 2), set(&S::m_nComplexity, 0)},
};

} // namespace

MAngleMeasureOptions::MAngleMeasureOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Drawing and Measuring Angles");
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(options);
    row->addWidget(topicform::radioGroupBox(options, "Angles are", "groupBox_Angles_are_",
                       {{"IDC_ANY", "Any angle"}, {"IDC_TWO", "Multiples of 2\u00B0"},
                           {"IDC_FIVE", "Multiples of 5\u00B0"}, {"IDC_TEN", "Multiples of 10\u00B0"}},
                       nullptr, "buttonGroup1"),
        1);
    auto* column = new QVBoxLayout;
    auto* rayRow = new QHBoxLayout;
    m_rayLabel = new QLabel(tr("Provide a ray:"), options);
    m_rayLabel->setObjectName(QStringLiteral("IDC_RAYSTATIC"));
    m_rayCombo = new QComboBox(options);
    m_rayCombo->setObjectName(QStringLiteral("IDC_RAYCOMBO"));
    rayRow->addWidget(m_rayLabel);
    rayRow->addWidget(m_rayCombo, 1);
    column->addLayout(rayRow);
    column->addSpacing(6);
    column->addWidget(topicform::radioGroupBox(options, "Angle types", "groupBox_Angle_types",
        {{"IDC_ACUTE", "Just acute"}, {"IDC_OBTUSE", "Just obtuse"}, {"IDC_EITHER", "Either"}}, nullptr,
        "buttonGroup2"));
    row->addLayout(column, 1);
    form.column->addWidget(options);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_DRAW", "Draw an angle"}, {"IDC_MEASURE", "Measure an angle"}}, nullptr, "buttonGroup3"));
    fillRayCombo(Draw);
    initCommonControls();
}

void MAngleMeasureOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    // Values going into the controls may come back from a cancelled switch of mode: the list must be
    // the one of the mode that comes with them, or the ray's index points past its end.
    if (!fromControls)
        fillRayCombo(m_nComplexity);
    // Reading leaves the list alone, since the index belongs to the entries still shown; after a
    // switch to measuring it can be 4 until updateRayCombo lowers it.
    exchangeComboIndex(fromControls, m_rayCombo, m_nRay);
}

void MAngleMeasureOptions::fillRayCombo(int complexity)
{
    const bool drawing = complexity == Draw;
    // The two lists differ in length.
    if (m_rayCombo->count() == (drawing ? 5 : 4))
        return;
    // Clearing and refilling moves the current index, which would otherwise signal a change in the
    // middle of the work. The caller has to set the index afterwards.
    const QSignalBlocker blocker(m_rayCombo);
    m_rayCombo->clear();
    if (drawing) {
        m_rayLabel->setText(tr("Provide a ray:"));
        for (const char* text :
            {"2.5 inches long", "2 inches long", "1.5 inches long", "1 inch long", "None"})
            m_rayCombo->addItem(tr(text));
    } else {
        m_rayLabel->setText(tr("Angle size:"));
        for (const char* text : {"2.5 inches", "2 inches", "1.5 inches", "1 inch"})
            m_rayCombo->addItem(tr(text));
    }
}

void MAngleMeasureOptions::updateRayCombo()
{
    syncData(true);
    const QSignalBlocker blocker(m_rayCombo);
    fillRayCombo(m_nComplexity);
    // None has no entry in the measuring list, so index 4 becomes 3, the 1-inch size.
    if (m_nComplexity != Draw && m_nRay > 3)
        m_nRay = 3;
    m_rayCombo->setCurrentIndex(m_nRay);
}

void MAngleMeasureOptions::optionsChanged()
{
    updateRayCombo();
    // Read again, because the combo was changed with its signals blocked. The capacity then comes
    // from settled settings: acute multiples of 10 run from 10 to 80, so there are 8 questions.
    syncData(true);
    topicquantity::capQuantity(*this, MAngleMeasureGenerator::questionCapacity(*this));
    updateExamples();
}
