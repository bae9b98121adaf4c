/*
 * Describes the rounding settings and lets the user edit them: a field table ties settings to
 * named controls, three presets fill them, and a form shows them. Data passes both ways through
 * exchangeData, where the base class does its part and the sixteen place flags are copied by hand.
 * A change runs through optionsChanged, which reads the controls, repairs combinations that make
 * no sense, reads again and then refreshes the examples. The index of a place is the same in the
 * flags, the labels and the check boxes.
 */
#include "mroundingoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

const topickit::FieldTable& MRoundingSettings::fields()
{
    using namespace topickit;
    using S = MRoundingSettings;
    // The names given to "to" are the object names set in the constructor, so renaming a control
    // means changing both. For a radio run it is the first button that is named. m_nUsePlace names
    // no control here because its boxes are handled in exchangeData.
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), flag(member(&S::m_nUsePlace, "m_nUsePlace", 0, 16)),
            flag(KELBOR_FIELD(S, m_nIndicateBy)).to("IDC_BYNAME"),
            flag(KELBOR_FIELD(S, m_bUseCommas)).to("IDC_COMMAS"),
            flag(KELBOR_FIELD(S, m_bUseSpaces)).to("IDC_SPACES"),
            flag(KELBOR_FIELD(S, m_nComplexity)).to("IDC_NAME")});
    return table;
}

namespace {

using S = MRoundingSettings;
using topickit::set;
using topickit::setRun;

// setRun takes a start, a length and a value. The second preset turns on flags 0 to 8, billions to
// tens, and clears 9 to 15 explicitly so that flags from earlier settings do not linger. With ones
// and decimals off, its questions show whole numbers only.
const topickit::DialogPresets kPresets {
    {setRun(&S::m_nUsePlace, 0, 16, 1), set(&S::m_nIndicateBy, 1), set(&S::m_nComplexity, 0),
        set(&S::m_bUseCommas, 1), set(&S::m_bUseSpaces, 0)},
    {setRun(&S::m_nUsePlace, 0, 9, 1), setRun(&S::m_nUsePlace, 9, 7, 0), set(&S::m_nIndicateBy, 1),
        set(&S::m_nComplexity, 1), set(&S::m_bUseCommas, 1), set(&S::m_bUseSpaces, 0)},
    {setRun(&S::m_nUsePlace, 0, 16, 1), set(&S::m_nIndicateBy, 1), set(&S::m_nComplexity, 1),
        set(&S::m_bUseCommas, 1), set(&S::m_bUseSpaces, 0)},
};

// The position is the flag number, and the generator reads flag i as exponent 9 - i: Ones at 9 is
// 0, Thousandths at 12 is -3. Reordering the rows would attach labels to the wrong places.
const std::pair<const char*, const char*> kPlaces[16] = {{"IDC_BILLIONS", "Billions"},
    {"IDC_100MILLION", "Hundred millions"}, {"IDC_10MILLIONS", "Ten millions"}, {"IDC_MILLIONS", "Millions"},
    {"IDC_100THOUSANDS", "Hundred thousands"}, {"IDC_10THOUSANDS", "Ten thousands"},
    {"IDC_THOUSANDS", "Thousands"}, {"IDC_HUNDREDS", "Hundreds"}, {"IDC_TENS", "Tens"}, {"IDC_ONES", "Ones"},
    {"IDC_TENTHS", "Tenths"}, {"IDC_HUNDREDTHS", "Hundredths"}, {"IDC_THOUSANDTHS", "Thousandths"},
    {"IDC_10THOUSANDTHS", "Ten-thousandths"}, {"IDC_100THOUSANDTHS", "Hundred-thousandths"},
    {"IDC_MILLIONTHS", "Millionths"}};

} // namespace

MRoundingOptions::MRoundingOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Decimal Places and Rounding");
    auto* places = new QGroupBox(tr("Use the following places"), this);
    places->setObjectName("groupBox_Use_the_following_places");
    auto* grid = new QGridLayout(places);
    for (int i = 0; i < 16; ++i) {
        m_places[size_t(i)] = new QCheckBox(tr(kPlaces[i].second), places);
        m_places[size_t(i)]->setObjectName(kPlaces[i].first);
        // Billions to hundreds in the first column, tens to millionths in the second.
        grid->addWidget(m_places[size_t(i)], i < 8 ? i : i - 8, i < 8 ? 0 : 1);
    }
    auto* indicate = new QGroupBox(tr("Indicate place to round to"), places);
    indicate->setObjectName("groupBox_Indicate_place_to_round_to");
    auto* indicateColumn = new QVBoxLayout(indicate);
    m_byName = topicform::addRadioRun(
        indicate, indicateColumn, {{"IDC_BYNAME", "By name"}, {"IDC_BYUNDERLINE", "With an underline"}});
    // addRadioRun hands back only one button, the first, so the second is looked up by its object
    // name.
    m_byUnderline = indicate->findChild<QRadioButton*>("IDC_BYUNDERLINE");
    // The place boxes fill rows 0 to 7 of the grid, so the wide rows start at 8.
    grid->addWidget(indicate, 8, 0, 1, 2);
    auto* commas = new QCheckBox(tr("Use commas when writing numbers as in 1,048,576"), places);
    commas->setObjectName("IDC_COMMAS");
    auto* spaces = new QCheckBox(tr("Use spaces in long decimal numbers as in 3.14 159 265 35"), places);
    spaces->setObjectName("IDC_SPACES");
    grid->addWidget(commas, 9, 0, 1, 2);
    grid->addWidget(spaces, 10, 0, 1, 2);
    form.column->addWidget(places);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_NAME", "Name the place indicated"}, {"IDC_ROUND", "Round to the place indicated"}}, nullptr));
    initCommonControls();
}

void MRoundingOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    // true copies the boxes into the flags, false the flags into the boxes.
    for (size_t i = 0; i < 16; ++i)
        exchangeCheckBoxInt(fromControls, m_places[i], m_nUsePlace[i]);
}

void MRoundingOptions::optionsChanged()
{
    // The settings must match the controls before m_nComplexity is tested.
    syncData(true);
    // Naming always shows the digit underlined.
    const bool naming = m_nComplexity == 0;
    m_byName->setEnabled(!naming);
    m_byUnderline->setEnabled(!naming);
    if (naming) {
        // Underline is checked first because Qt refuses to uncheck the checked button of an
        // exclusive group; checking its partner is what releases it.
        m_byUnderline->setChecked(true);
        m_byName->setChecked(false);
    }
    // Something must stay to ask: with every place off the ones come back.
    bool any = false;
    for (qint32 flag : m_nUsePlace)
        any = any || flag != 0;
    if (!any) {
        // The generator would fall back to the ones anyway; setting the flag and writing it to the
        // controls makes the form show that.
        m_nUsePlace[kOnes] = 1;
        syncData(false);
    }
    // Reads the controls once more, since the naming branch may have changed the radio buttons
    // after the first read.
    syncData(true);
    updateExamples();
}
