#include "mdivisibilityoptions.h"

#include "mdivisibilitygenerator.h"
#include "mexpressiontopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

MDivisibilityOptions::MDivisibilityOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    setWindowTitle(QStringLiteral("Divisibility"));
    QBoxLayout* column = expressiontopics::buildCommonForm(this, 367);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* optionsLayout = new QVBoxLayout(options);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = new QLabel(QStringLiteral("Size of numbers:"), options);
    sizeLabel->setObjectName(QStringLiteral("label_3"));
    sizeRow->addWidget(sizeLabel);
    m_rangeLabel = new QLabel(QStringLiteral("(\u00B15)"), options);
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    sizeRow->addWidget(m_rangeLabel);
    m_numRange = new QSlider(Qt::Horizontal, options);
    m_numRange->setObjectName(QStringLiteral("numRange"));
    m_numRange->setRange(0, 9);
    sizeRow->addWidget(m_numRange, 1);
    optionsLayout->addLayout(sizeRow);
    m_use6 = new QCheckBox(QStringLiteral("Use the rule for 6"), options);
    m_use6->setObjectName(QStringLiteral("IDC_USE6"));
    optionsLayout->addWidget(m_use6);
    m_use9 = new QCheckBox(QStringLiteral("Use the rule for 9"), options);
    m_use9->setObjectName(QStringLiteral("IDC_USE9"));
    optionsLayout->addWidget(m_use9);
    column->addWidget(options);

    static const char* const names[] = {"IDC_XBYY", "IDC_SPECIAL"};
    static const char* const texts[] = {"State if X is divisible by Y", "Special divisibility rules"};
    QRadioButton* first = nullptr;
    column->addWidget(expressiontopics::radioGroupBox(
        this, "Complexity", "groupBox_Complexity", "buttonGroup10", names, texts, 2, &first));
    first->setChecked(true);
    m_singleDivisor = first;
    m_freeResponse = findChild<QRadioButton*>(QStringLiteral("freeResponse"));

    initCommonControls();
}

void MDivisibilityOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeCheckBoxInt(fromControls, m_use6, m_bUseRuleFor6);
    exchangeCheckBoxInt(fromControls, m_use9, m_bUseRuleFor9);
    exchangeRadioGroupIndex(fromControls, m_singleDivisor, m_nComplexity);
}

void MDivisibilityOptions::updateRangeLabel()
{
    syncData(true);
    m_rangeLabel->setText(QString::number(MDivisibilityGenerator::sizeLimitFor(m_nNumberSize)));
}

void MDivisibilityOptions::optionsChanged()
{
    updateRangeLabel();
    syncData(true);
    updateExamples();
}

void MDivisibilityOptions::setEasyOptions()
{
    m_nNumberSize = 1;
    m_nComplexity = 0;
    m_bUseRuleFor6 = 0;
    m_bUseRuleFor9 = 0;
}

void MDivisibilityOptions::setMediumOptions()
{
    m_nNumberSize = 5;
    m_nComplexity = 1;
    m_bUseRuleFor6 = 0;
    m_bUseRuleFor9 = 1;
}

void MDivisibilityOptions::setHardOptions()
{
    m_nNumberSize = 9;
    m_nComplexity = 1;
    m_bUseRuleFor6 = 1;
    m_bUseRuleFor9 = 1;
}
