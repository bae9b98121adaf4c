#include "morderofopoptions.h"

#include "mexpressiontopicform.h"
#include "morderofopgenerator.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

MOrderOfOpOptions::MOrderOfOpOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    setWindowTitle(QStringLiteral("The Order of Operations"));
    QBoxLayout* column = expressiontopics::buildCommonForm(this, 397);
    QRadioButton* first = nullptr;

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* optionsLayout = new QVBoxLayout(options);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = new QLabel(QStringLiteral("Size of numbers:"), options);
    sizeLabel->setObjectName(QStringLiteral("label_3"));
    sizeRow->addWidget(sizeLabel);
    m_rangeLabel = new QLabel(QStringLiteral("-30 to 30"), options);
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    sizeRow->addWidget(m_rangeLabel);
    m_numRange = new QSlider(Qt::Horizontal, options);
    m_numRange->setObjectName(QStringLiteral("numRange"));
    m_numRange->setRange(0, 5);
    sizeRow->addWidget(m_numRange, 1);
    optionsLayout->addLayout(sizeRow);

    auto* formatRow = new QHBoxLayout;
    static const char* const formatNames[]
        = {"IDC_INTEGERS", "IDC_DECIMALS", "IDC_FRACTIONS", "IDC_MIXEDNUMBERS", "IDC_IMPROPERFRACTIONS"};
    static const char* const formatTexts[]
        = {"Integers", "Decimals", "Fractions - Any type", "Mixed Numbers", "Improper Fractions"};
    formatRow->addWidget(expressiontopics::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        "buttonGroup16", formatNames, formatTexts, 5, &first));
    first->setChecked(true);
    m_format = first;
    auto* flags = new QVBoxLayout;
    m_noNegatives = new QCheckBox(QStringLiteral("Avoid negative numbers"), options);
    m_noNegatives->setObjectName(QStringLiteral("IDC_NONEG"));
    m_useAbs = new QCheckBox(QStringLiteral("Use absolute value"), options);
    m_useAbs->setObjectName(QStringLiteral("IDC_USEABS"));
    m_useParen = new QCheckBox(QStringLiteral("Put negative numbers in parenthesis"), options);
    m_useParen->setObjectName(QStringLiteral("IDC_USEPAREN"));
    for (QCheckBox* box : {m_noNegatives, m_useAbs, m_useParen})
        flags->addWidget(box);
    flags->addStretch();
    formatRow->addLayout(flags);
    optionsLayout->addLayout(formatRow);

    auto* styleRow = new QHBoxLayout;
    static const char* const multNames[] = {"IDC_MULTX", "IDC_MULTPAREN", "IDC_MULTDOT"};
    static const char* const multTexts[] = {"Write as 2x3", "Write as (2)(3)", "Write as 2\u00B73"};
    styleRow->addWidget(expressiontopics::radioGroupBox(
        this, "Multiplication", "groupBox_Multiplication", "buttonGroup17", multNames, multTexts, 3, &first));
    first->setChecked(true);
    m_multiplication = first;
    static const char* const divNames[] = {"IDC_DIVLINE", "IDC_DIVSIGN"};
    static const char* const divTexts[]
        = {"Write with a fraction line", "Write with the division symbol (\u00F7)"};
    styleRow->addWidget(expressiontopics::radioGroupBox(
        this, "Division", "groupBox_Division", "buttonGroup18", divNames, divTexts, 2, &first));
    m_division = first;
    optionsLayout->addLayout(styleRow);
    column->addWidget(options);

    auto* lowerRow = new QHBoxLayout;
    static const char* const complexityNames[] = {"IDC_NUMERIC", "IDC_ALGEBRAIC"};
    static const char* const complexityTexts[]
        = {"Evaluate a numeric expression", "Substitute values into an algebraic expression"};
    lowerRow->addWidget(expressiontopics::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        "buttonGroup19", complexityNames, complexityTexts, 2, &first));
    first->setChecked(true);
    m_complexity = first;

    auto* steps = new QGroupBox(QStringLiteral("Number of Steps"), this);
    steps->setObjectName(QStringLiteral("groupBox_Number_of_Steps"));
    auto* grid = new QGridLayout(steps);
    auto* stepGroup = new QButtonGroup(this);
    stepGroup->setObjectName(QStringLiteral("buttonGroup20"));
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::number(i + 2), steps);
        radio->setObjectName(QStringLiteral("IDC_NUMOP%1").arg(i + 2));
        stepGroup->addButton(radio);
        grid->addWidget(radio, i % 2, i / 2);
        if (i == 0) {
            radio->setChecked(true);
            m_steps = radio;
        }
    }
    lowerRow->addWidget(steps);
    column->addLayout(lowerRow);
    m_freeResponse = findChild<QRadioButton*>(QStringLiteral("freeResponse"));

    initCommonControls();
}

void MOrderOfOpOptions::exchangeData(const bool& fromControls)
{
    MMFCDialog::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeRadioGroupIndex(fromControls, m_format, m_nNumberFormat);
    exchangeRadioGroupIndex(fromControls, m_multiplication, m_nMultiplicationStyle);
    exchangeRadioGroupIndex(fromControls, m_division, m_nDivisionStyle);
    exchangeCheckBoxInt(fromControls, m_noNegatives, m_bAvoidNegatives);
    exchangeCheckBoxInt(fromControls, m_useAbs, m_bUseAbsoluteValue);
    exchangeRadioGroupIndex(fromControls, m_complexity, m_nComplexity);
    exchangeRadioGroupIndex(fromControls, m_steps, m_nNumberOfSteps);
    exchangeLineEditInt(fromControls, quantityEdit(), m_quantity);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeCheckBoxInt(fromControls, m_useParen, m_bParenthesizeNegatives);
}

void MOrderOfOpOptions::optionsChanged()
{
    syncData(true);
    if (m_bAvoidNegatives) {
        m_bUseAbsoluteValue = 0;
        m_bParenthesizeNegatives = 0;
        m_useAbs->setChecked(false);
        m_useParen->setChecked(false);
    }
    m_useAbs->setEnabled(!m_bAvoidNegatives);
    m_useParen->setEnabled(!m_bAvoidNegatives);
    int lo = 0;
    int hi = 0;
    MOrderOfOpGenerator::numberRangeFor(m_nNumberSize, m_bAvoidNegatives != 0, lo, hi);
    m_rangeLabel->setText(QStringLiteral("%1 to %2").arg(lo).arg(hi));
    updateExamples();
}

namespace {

struct Preset
{
    int multiplication, division, avoidNegatives, absolute, complexity, steps, size, parentheses;
};

const Preset kEasy {0, 1, 1, 0, 0, 0, 1, 0};
const Preset kMedium {0, 0, 0, 0, 0, 1, 2, 1};
const Preset kHard {0, 0, 0, 1, 1, 2, 2, 0};

// The question type and the number format stay as they are.
void applyPreset(MOrderOfOpOptions& d, const Preset& p)
{
    d.m_nMultiplicationStyle = p.multiplication;
    d.m_nDivisionStyle = p.division;
    d.m_bAvoidNegatives = p.avoidNegatives;
    d.m_bUseAbsoluteValue = p.absolute;
    d.m_nComplexity = p.complexity;
    d.m_nNumberOfSteps = p.steps;
    d.m_nNumberSize = p.size;
    d.m_bParenthesizeNegatives = p.parentheses;
}

} // namespace

void MOrderOfOpOptions::setEasyOptions()
{
    applyPreset(*this, kEasy);
}

void MOrderOfOpOptions::setMediumOptions()
{
    applyPreset(*this, kMedium);
}

void MOrderOfOpOptions::setHardOptions()
{
    applyPreset(*this, kHard);
}
