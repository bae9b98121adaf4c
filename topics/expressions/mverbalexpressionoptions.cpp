#include "mverbalexpressionoptions.h"

#include "mexpressiontopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct PhraseBox
{
    int setting;
    const char* name;
    const char* text;
};

// Column, then top to bottom; 0 marks a separator line.
const PhraseBox kLeftColumn[] = {{1, "IDC_SUM", "the sum of X and Y"}, {2, "IDC_MORETHAN", "X more than Y"},
    {3, "IDC_INCREASEDBY", "X increased by Y"}, {4, "IDC_PLUS", "X plus Y"}, {0, "line_2", nullptr},
    {8, "IDC_DIFFERENCE", "the difference of X and Y"}, {9, "IDC_LESSTHAN", "Y less than X"},
    {10, "IDC_DECREASEDBY", "X decreased by Y"}, {11, "IDC_MINUS", "X minus Y"}};
const PhraseBox kRightColumn[]
    = {{12, "IDC_PRODUCT", "the product of X and Y"}, {13, "IDC_TIMES", "X times Y"},
        {14, "IDC_TWICE", "twice X"}, {0, "line_3", nullptr}, {5, "IDC_QUOTIENT", "the quotient of X and Y"},
        {6, "IDC_DIVIDEDBY", "X divided by Y"}, {7, "IDC_HALF", "half of X"}, {0, "line_4", nullptr},
        {15, "IDC_SQUARED", "X squared"}, {16, "IDC_CUBED", "X cubed"},
        {17, "IDC_THENTHPOWEROF", "the nth power of X"}, {18, "IDC_TOTHENTH", "X to the nth"}};

QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Easy, Medium, Hard; -1 keeps the value.
const int kPresets[3][MVerbalExpressionOptions::SettingCount] = {
    {-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 2, 0, 0, 0, -1},
    {-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2},
    {-1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 2},
};

} // namespace

MVerbalExpressionOptions::MVerbalExpressionOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    setWindowTitle(QStringLiteral("Variable and Verbal Expressions"));
    resize(902, 562);
    QBoxLayout* column = expressiontopics::buildCommonForm(this, 435);

    auto* row = new QHBoxLayout;
    auto* vocabulary = new QGroupBox(QStringLiteral("Vocabulary To Use"), this);
    vocabulary->setObjectName(QStringLiteral("groupBox_Vocabulary_To_Use"));
    auto* columns = new QHBoxLayout(vocabulary);
    for (const auto* list : {kLeftColumn, kRightColumn}) {
        auto* boxes = new QVBoxLayout;
        const int count = list == kLeftColumn ? int(std::size(kLeftColumn)) : int(std::size(kRightColumn));
        for (int i = 0; i < count; ++i) {
            const PhraseBox& p = list[i];
            if (p.setting == 0) {
                boxes->addWidget(separator(vocabulary, p.name));
                continue;
            }
            auto* box = new QCheckBox(QString::fromUtf8(p.text), vocabulary);
            box->setObjectName(QString::fromLatin1(p.name));
            m_phraseBoxes[p.setting - FirstPhraseSetting] = box;
            connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
                if (!checked)
                    m_lastCleared = box;
            });
            boxes->addWidget(box);
        }
        boxes->addStretch();
        columns->addLayout(boxes);
    }
    row->addWidget(vocabulary);

    auto* side = new QVBoxLayout;
    auto* canBe = new QGroupBox(QStringLiteral("Phrase Can Be"), this);
    canBe->setObjectName(QStringLiteral("groupBox_Phrase_Can_Be"));
    auto* canBeLayout = new QVBoxLayout(canBe);
    const char* const relationNames[] = {"IDC_CANBEEQUATION", "IDC_CANBEINEQUALITY", "IDC_CANBEEXPRESSION"};
    const char* const relationTexts[] = {"An equation", "An inequality", "An expression"};
    for (int i = 0; i < 3; ++i) {
        m_relationBoxes[i] = new QCheckBox(QString::fromUtf8(relationTexts[i]), canBe);
        m_relationBoxes[i]->setObjectName(QString::fromLatin1(relationNames[i]));
        canBeLayout->addWidget(m_relationBoxes[i]);
    }
    side->addWidget(canBe);

    static const char* const variableNames[]
        = {"IDC_VARLETTER", "IDC_VARTEXT", "IDC_VARBOTH", "IDC_NOVARIABLES"};
    static const char* const variableTexts[] = {"A letter", "Text: a number", "Both Ways", "No variables"};
    QRadioButton* first = nullptr;
    QGroupBox* variables = expressiontopics::radioGroupBox(this, "Express Variables As",
        "groupBox_Express_Variables_As", "buttonGroup21", variableNames, variableTexts, 4, &first);
    static_cast<QVBoxLayout*>(variables->layout())->insertWidget(3, separator(variables, "line"));
    first->setChecked(true);
    m_variableFirst = first;
    side->addWidget(variables);
    side->addStretch();
    row->addLayout(side);
    column->addLayout(row);

    static const char* const complexityNames[]
        = {"IDC_VERBALTOALGEBRA", "IDC_ALGEBRATOVERBAL", "IDC_VERBALTONUMBER"};
    static const char* const complexityTexts[] = {"Write a verbal expression algebraically",
        "Write an algebraic expression with words", "Evaluate a verbal expression of numbers"};
    column->addWidget(expressiontopics::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        "buttonGroup22", complexityNames, complexityTexts, 3, &first));
    first->setChecked(true);
    m_complexityFirst = first;
    m_freeResponse = findChild<QRadioButton*>(QStringLiteral("freeResponse"));

    initCommonControls();
}

void MVerbalExpressionOptions::exchangeData(const bool& fromControls)
{
    MMFCDialog::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_settings[QuestionType]);
    for (int s = FirstPhraseSetting; s <= LastPhraseSetting; ++s)
        exchangeCheckBoxInt(fromControls, phraseBox(s), m_settings[s]);
    exchangeRadioGroupIndex(fromControls, m_complexityFirst, m_settings[Complexity]);
    for (int s = CanBeEquation; s <= CanBeExpression; ++s)
        exchangeCheckBoxInt(fromControls, relationBox(s), m_settings[s]);
    exchangeLineEditInt(fromControls, quantityEdit(), m_quantity);
    exchangeRadioGroupIndex(fromControls, m_variableFirst, m_settings[VariableStyle]);
}

void MVerbalExpressionOptions::optionsChanged()
{
    syncData(true);
    const bool numbersOnly = m_settings[Complexity] == 2 || m_settings[VariableStyle] == 3;
    for (int s = CanBeEquation; s <= CanBeExpression; ++s)
        relationBox(s)->setEnabled(!numbersOnly);
    if (numbersOnly) {
        m_settings[CanBeEquation] = 0;
        m_settings[CanBeInequality] = 0;
        m_settings[CanBeExpression] = 1;
    }
    if (!m_settings[CanBeEquation] && !m_settings[CanBeInequality] && !m_settings[CanBeExpression])
        m_settings[CanBeExpression] = 1;
    // Something must stay to ask: the box just cleared comes back when it was the last one on.
    bool anyPhrase = false;
    for (int s = FirstPhraseSetting; s <= LastPhraseSetting; ++s)
        anyPhrase = anyPhrase || m_settings[s];
    if (!anyPhrase) {
        int restored = FirstPhraseSetting;
        for (int s = FirstPhraseSetting; s <= LastPhraseSetting; ++s)
            if (phraseBox(s) == m_lastCleared)
                restored = s;
        m_settings[restored] = 1;
    }
    m_lastCleared = nullptr;
    syncData(false);
    updateExamples();
}

void MVerbalExpressionOptions::applyPreset(const int* values)
{
    for (int s = 0; s < SettingCount; ++s)
        if (values[s] >= 0)
            m_settings[s] = values[s];
}

void MVerbalExpressionOptions::setEasyOptions()
{
    applyPreset(kPresets[0]);
}

void MVerbalExpressionOptions::setMediumOptions()
{
    applyPreset(kPresets[1]);
}

void MVerbalExpressionOptions::setHardOptions()
{
    applyPreset(kPresets[2]);
}
