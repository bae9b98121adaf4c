/*
 * Defines the settings for number questions, their allowed values and the form that edits them.
 * The two place combos depend on each other, since together they decide how many digits a number
 * has. Each has its own handler, which syncs the settings, corrects the other combo if the pair
 * would not work and only then calls optionsChanged. The index of a list entry is the stored
 * value, so the lists, the counts in the field table and buildNumber must change together.
 */
#include "mwritingwholenumbersoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MWritingWholeNumbersSettings::fields()
{
    using namespace topickit;
    using S = MWritingWholeNumbersSettings;
    // m_nComplexity is the direction of the question, 0 for writing words and 1 for writing
    // numerals; how hard the digits are is set by m_nNumberComplexity.
    static const FieldTable table({flag(KELBOR_FIELD(S, m_nQuestionType)),
        range(KELBOR_FIELD(S, m_nNumberComplexity), 0, 10).to("numRange"),
        choice(KELBOR_FIELD(S, m_nHighestPlace), 6, 2).to("IDC_HIGH"),
        choice(KELBOR_FIELD(S, m_nLowestPlace), 10).to("IDC_LOW"),
        flag(KELBOR_FIELD(S, m_bUseCommas)).to("IDC_COMMAS"),
        flag(KELBOR_FIELD(S, m_bUseSpaces)).to("IDC_SPACES"),
        flag(KELBOR_FIELD(S, m_nComplexity)).to("IDC_WRITE")});
    return table;
}

// Highest place 5 gives no whole digits and lowest place 0 no decimals, so buildNumber would
// produce an empty string. With 2 decimals it gets a number such as 0.47.
void MWritingWholeNumbersSettings::normaliseRules()
{
    if (m_nHighestPlace == 5 && m_nLowestPlace == 0)
        m_nLowestPlace = 2;
}

namespace {

using S = MWritingWholeNumbersSettings;
using topickit::set;

// A number complexity of 1 makes a later digit 0 in 81% of cases, and 5 in 45%. Only the first
// preset asks for numerals, and only the last has decimals.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberComplexity, 1), set(&S::m_nHighestPlace, 3), set(&S::m_nLowestPlace, 0),
        set(&S::m_nComplexity, 1), set(&S::m_bUseCommas, 1), set(&S::m_bUseSpaces, 0)},
    {set(&S::m_nNumberComplexity, 5), set(&S::m_nHighestPlace, 2), set(&S::m_nLowestPlace, 0),
        set(&S::m_nComplexity, 0), set(&S::m_bUseCommas, 1), set(&S::m_bUseSpaces, 0)},
    {set(&S::m_nNumberComplexity, 5), set(&S::m_nHighestPlace, 2), set(&S::m_nLowestPlace, 3),
        set(&S::m_nComplexity, 0), set(&S::m_bUseCommas, 1), set(&S::m_bUseSpaces, 0)},
};

const char* const kHighestPlaces[] = {"Trillions", "Billions", "Millions", "Thousands", "Hundreds", "Tenths"};
// The index equals the number of decimal digits: 0 for ones, 3 for thousandths.
const char* const kLowestPlaces[] = {"Ones", "Tenths", "Hundredths", "Thousandths", "Ten thousandths",
    "Hundred thousandths", "Millionths", "Ten millionths", "Hundred millionths", "Billionths"};

} // namespace

MWritingWholeNumbersOptions::MWritingWholeNumbersOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Reading & Writing Numbers");
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("groupBox_Options");
    auto* grid = new QGridLayout(options);
    auto* numbers = new QLabel(tr("Numbers:"), options);
    numbers->setObjectName("label_1");
    auto* numRange = new QSlider(Qt::Horizontal, options);
    numRange->setObjectName("numRange");
    numRange->setRange(0, 10);
    grid->addWidget(numbers, 0, 0);
    grid->addWidget(numRange, 0, 1, 1, 3);
    const std::pair<const char*, const char*> ticks[]
        = {{"label_3", "Simple"}, {"label_4", "Average"}, {"label_5", "Complex"}};
    // Column 0 holds the captions, so the ticks start at 1, under the slider that spans columns 1
    // to 3.
    int column = 1;
    for (const auto& [name, text] : ticks) {
        auto* tick = new QLabel(tr(text), options);
        tick->setObjectName(name);
        grid->addWidget(tick, 1, column++);
    }
    auto* highLabel = new QLabel(tr("Highest place value:"), options);
    highLabel->setObjectName("label");
    m_high = new QComboBox(options);
    m_high->setObjectName("IDC_HIGH");
    for (const char* item : kHighestPlaces)
        m_high->addItem(tr(item));
    m_high->setCurrentIndex(2);
    auto* lowLabel = new QLabel(tr("Lowest place value:"), options);
    lowLabel->setObjectName("label_2");
    m_low = new QComboBox(options);
    m_low->setObjectName("IDC_LOW");
    for (const char* item : kLowestPlaces)
        m_low->addItem(tr(item));
    m_low->setCurrentIndex(0);
    grid->addWidget(highLabel, 2, 0);
    grid->addWidget(m_high, 2, 1, 1, 3);
    grid->addWidget(lowLabel, 3, 0);
    grid->addWidget(m_low, 3, 1, 1, 3);
    auto* commas = new QCheckBox(tr("Use commas when writing numbers as in 1,048,576"), options);
    commas->setObjectName("IDC_COMMAS");
    auto* spaces = new QCheckBox(tr("Use spaces in long decimal numbers as in 3.14 159 265 35"), options);
    spaces->setObjectName("IDC_SPACES");
    grid->addWidget(commas, 4, 0, 1, 4);
    grid->addWidget(spaces, 5, 0, 1, 4);
    form.column->addWidget(options);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_WRITE", "Write each number with words"}, {"IDC_READ", "Write each number as a numeral"}},
        nullptr));
    initCommonControls();
    // The common combo handling is dropped before the two handlers below are connected, so that a
    // change first corrects the pair and then updates the examples.
    disconnectComboBoxes();
    connect(m_high, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this] { onHighestPlaceChanged(); });
    connect(
        m_low, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onLowestPlaceChanged(); });
}

void MWritingWholeNumbersOptions::onHighestPlaceChanged()
{
    syncData(true);
    // The combo just changed wins and the other gives way: picking Tenths here over Ones moves the
    // lowest place to Hundredths. The silent setter keeps onLowestPlaceChanged from running in the
    // middle of this.
    if (m_nHighestPlace == 5 && m_nLowestPlace <= 1) {
        m_nLowestPlace = 2;
        setComboIndexSilently(m_low, m_nLowestPlace);
    }
    optionsChanged();
}

void MWritingWholeNumbersOptions::onLowestPlaceChanged()
{
    syncData(true);
    // The reverse case: picking Ones under Tenths raises the highest place to Hundreds, which
    // gives a three-digit whole number.
    if (m_nHighestPlace >= 5 && m_nLowestPlace == 0) {
        m_nHighestPlace = 4;
        setComboIndexSilently(m_high, m_nHighestPlace);
    }
    optionsChanged();
}
