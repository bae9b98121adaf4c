/*
 * Holds the rules, presets and dialog for choosing which phrases are used, what they may become
 * and how variables are shown. A phrase kind is a number from 0 to 17 that leads through one table
 * to its setting and through m_phraseBoxes to its check box, so both must agree with the kinds of
 * the phrase writer. The constructor names each control as the field table expects. After a
 * change, optionsChanged reads the controls, repairs combinations that leave nothing to ask, and
 * writes the result back before the examples are updated.
 */
#include "mverbalexpressionoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>

namespace {

using S = MVerbalExpressionSettings;

// The writer's kind numbers: sums, products, differences, quotients, powers.
qint32 S::*const kPhraseMembers[S::kPhraseKindCount] = {&S::m_bUseIncreasedBy, &S::m_bUseMoreThan,
    &S::m_bUsePlus, &S::m_bUseSum, &S::m_bUseProduct, &S::m_bUseTimes, &S::m_bUseTwice, &S::m_bUseDecreasedBy,
    &S::m_bUseDifference, &S::m_bUseLessThan, &S::m_bUseMinus, &S::m_bUseQuotient, &S::m_bUseDividedBy,
    &S::m_bUseHalf, &S::m_bUseSquared, &S::m_bUseCubed, &S::m_bUseNthPowerOf, &S::m_bUseToTheNth};

} // namespace

// Each name given to "to" is the object name the constructor gives a control, so a renamed control
// has to be renamed here as well. For the two choice fields it is the first radio button of the
// group, and the count is the number of buttons: 3 complexities and 4 variable styles.
// m_nQuestionType has no control. The order of this table is not the order of the kind numbers;
// that mapping is kPhraseMembers.
const topickit::FieldTable& MVerbalExpressionSettings::fields()
{
    using namespace topickit;
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), flag(KELBOR_FIELD(S, m_bUseSum)).to("IDC_SUM"),
            flag(KELBOR_FIELD(S, m_bUseMoreThan)).to("IDC_MORETHAN"),
            flag(KELBOR_FIELD(S, m_bUseIncreasedBy)).to("IDC_INCREASEDBY"),
            flag(KELBOR_FIELD(S, m_bUsePlus)).to("IDC_PLUS"),
            flag(KELBOR_FIELD(S, m_bUseQuotient)).to("IDC_QUOTIENT"),
            flag(KELBOR_FIELD(S, m_bUseDividedBy)).to("IDC_DIVIDEDBY"),
            flag(KELBOR_FIELD(S, m_bUseHalf)).to("IDC_HALF"),
            flag(KELBOR_FIELD(S, m_bUseDifference)).to("IDC_DIFFERENCE"),
            flag(KELBOR_FIELD(S, m_bUseLessThan)).to("IDC_LESSTHAN"),
            flag(KELBOR_FIELD(S, m_bUseDecreasedBy)).to("IDC_DECREASEDBY"),
            flag(KELBOR_FIELD(S, m_bUseMinus)).to("IDC_MINUS"),
            flag(KELBOR_FIELD(S, m_bUseProduct)).to("IDC_PRODUCT"),
            flag(KELBOR_FIELD(S, m_bUseTimes)).to("IDC_TIMES"),
            flag(KELBOR_FIELD(S, m_bUseTwice)).to("IDC_TWICE"),
            flag(KELBOR_FIELD(S, m_bUseSquared)).to("IDC_SQUARED"),
            flag(KELBOR_FIELD(S, m_bUseCubed)).to("IDC_CUBED"),
            flag(KELBOR_FIELD(S, m_bUseNthPowerOf)).to("IDC_THENTHPOWEROF"),
            flag(KELBOR_FIELD(S, m_bUseToTheNth)).to("IDC_TOTHENTH"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_VERBALTOALGEBRA"),
            flag(KELBOR_FIELD(S, m_bCanBeEquation)).to("IDC_CANBEEQUATION"),
            flag(KELBOR_FIELD(S, m_bCanBeInequality)).to("IDC_CANBEINEQUALITY"),
            flag(KELBOR_FIELD(S, m_bCanBeExpression)).to("IDC_CANBEEXPRESSION"),
            choice(KELBOR_FIELD(S, m_nVariableStyle), 4).to("IDC_VARLETTER")});
    return table;
}

// Returns a reference so that the dialog can switch a kind on by number. A kind out of range is
// clamped, not rejected: -1 reaches kind 0 and 18 reaches kind 17, so a wrong number changes a
// real setting.
qint32& MVerbalExpressionSettings::phraseSetting(int kind)
{
    return this->*kPhraseMembers[qBound(0, kind, kPhraseKindCount - 1)];
}

qint32 MVerbalExpressionSettings::phraseSetting(int kind) const
{
    return this->*kPhraseMembers[qBound(0, kind, kPhraseKindCount - 1)];
}

// Lists the kinds in ascending order, counting any value other than 0 as on. An empty list makes
// the generator refuse the question.
std::vector<int> MVerbalExpressionSettings::enabledPhraseKinds() const
{
    std::vector<int> kinds;
    for (int kind = 0; kind < kPhraseKindCount; ++kind)
        if (phraseSetting(kind))
            kinds.push_back(kind);
    return kinds;
}

// Brings the settings to a state that can produce a question, changing only what conflicts.
// Running it twice gives the same result as running it once.
void MVerbalExpressionSettings::normaliseRules()
{
    // Without variables there is nothing to solve for, so only the plain expression remains, even
    // if the user had chosen equations.
    if (m_nComplexity == EvaluateNumbers || m_nVariableStyle == NoVariables) {
        m_bCanBeEquation = 0;
        m_bCanBeInequality = 0;
        m_bCanBeExpression = 1;
    }
    // With variables allowed, this catches the case where all three forms have been cleared.
    if (!m_bCanBeEquation && !m_bCanBeInequality && !m_bCanBeExpression)
        m_bCanBeExpression = 1;
    if (enabledPhraseKinds().empty())
        m_bUseSum = 1;
}

namespace {

using topickit::set;

// The question type stays as it is, and Easy keeps the variables.
const topickit::DialogPresets kPresets {
    {set(&S::m_bUseSum, 1), set(&S::m_bUseMoreThan, 1), set(&S::m_bUseIncreasedBy, 1), set(&S::m_bUsePlus, 1),
        set(&S::m_bUseQuotient, 1), set(&S::m_bUseDividedBy, 1), set(&S::m_bUseHalf, 1),
        set(&S::m_bUseDifference, 1), set(&S::m_bUseLessThan, 1), set(&S::m_bUseDecreasedBy, 1),
        set(&S::m_bUseMinus, 1), set(&S::m_bUseProduct, 1), set(&S::m_bUseTimes, 1), set(&S::m_bUseTwice, 1),
        set(&S::m_bUseSquared, 1), set(&S::m_bUseCubed, 1), set(&S::m_bUseNthPowerOf, 0),
        set(&S::m_bUseToTheNth, 0), set(&S::m_nComplexity, 2), set(&S::m_bCanBeEquation, 0),
        set(&S::m_bCanBeInequality, 0), set(&S::m_bCanBeExpression, 0)},
    {set(&S::m_bUseSum, 1), set(&S::m_bUseMoreThan, 1), set(&S::m_bUseIncreasedBy, 1), set(&S::m_bUsePlus, 1),
        set(&S::m_bUseQuotient, 1), set(&S::m_bUseDividedBy, 1), set(&S::m_bUseHalf, 1),
        set(&S::m_bUseDifference, 1), set(&S::m_bUseLessThan, 1), set(&S::m_bUseDecreasedBy, 1),
        set(&S::m_bUseMinus, 1), set(&S::m_bUseProduct, 1), set(&S::m_bUseTimes, 1), set(&S::m_bUseTwice, 1),
        set(&S::m_bUseSquared, 1), set(&S::m_bUseCubed, 1), set(&S::m_bUseNthPowerOf, 1),
        set(&S::m_bUseToTheNth, 1), set(&S::m_nComplexity, 1), set(&S::m_bCanBeEquation, 1),
        set(&S::m_bCanBeInequality, 0), set(&S::m_bCanBeExpression, 1), set(&S::m_nVariableStyle, 2)},
    {set(&S::m_bUseSum, 1), set(&S::m_bUseMoreThan, 1), set(&S::m_bUseIncreasedBy, 1), set(&S::m_bUsePlus, 0),
        set(&S::m_bUseQuotient, 1), set(&S::m_bUseDividedBy, 0), set(&S::m_bUseHalf, 1),
        set(&S::m_bUseDifference, 1), set(&S::m_bUseLessThan, 1), set(&S::m_bUseDecreasedBy, 1),
        set(&S::m_bUseMinus, 0), set(&S::m_bUseProduct, 1), set(&S::m_bUseTimes, 0), set(&S::m_bUseTwice, 1),
        set(&S::m_bUseSquared, 1), set(&S::m_bUseCubed, 1), set(&S::m_bUseNthPowerOf, 1),
        set(&S::m_bUseToTheNth, 1), set(&S::m_nComplexity, 0), set(&S::m_bCanBeEquation, 1),
        set(&S::m_bCanBeInequality, 1), set(&S::m_bCanBeExpression, 0), set(&S::m_nVariableStyle, 2)},
};

// One row of a vocabulary column. kind is also the index into m_phraseBoxes, name becomes the
// object name, and text is null for separators, which have no label.
struct PhraseBox
{
    int kind;
    const char* name;
    const char* text;
};

// Column, then top to bottom; kind -1 marks a separator line.
const PhraseBox kLeftColumn[] = {{3, "IDC_SUM", "the sum of X and Y"}, {1, "IDC_MORETHAN", "X more than Y"},
    {0, "IDC_INCREASEDBY", "X increased by Y"}, {2, "IDC_PLUS", "X plus Y"}, {-1, "line_2", nullptr},
    {8, "IDC_DIFFERENCE", "the difference of X and Y"}, {9, "IDC_LESSTHAN", "Y less than X"},
    {7, "IDC_DECREASEDBY", "X decreased by Y"}, {10, "IDC_MINUS", "X minus Y"}};
// The two columns together hold each kind from 0 to 17 once, so the constructor fills all the
// slots of m_phraseBoxes. A kind missing from both would leave a null pointer there, which
// optionsChanged would take for the box cleared last whenever m_lastCleared is null too.
const PhraseBox kRightColumn[] = {{4, "IDC_PRODUCT", "the product of X and Y"}, {5, "IDC_TIMES", "X times Y"},
    {6, "IDC_TWICE", "twice X"}, {-1, "line_3", nullptr}, {11, "IDC_QUOTIENT", "the quotient of X and Y"},
    {12, "IDC_DIVIDEDBY", "X divided by Y"}, {13, "IDC_HALF", "half of X"}, {-1, "line_4", nullptr},
    {14, "IDC_SQUARED", "X squared"}, {15, "IDC_CUBED", "X cubed"},
    {16, "IDC_THENTHPOWEROF", "the nth power of X"}, {17, "IDC_TOTHENTH", "X to the nth"}};
// The line belongs to its Qt parent, which deletes it.
QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// As a free function this has no tr of its own, so the label is looked up in the QDialog context.
// The object name ties the box to its entry in the field table.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QCheckBox(QDialog::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Builds the phrase columns on the left, the statement forms and variable styles beside them, and
// the complexity group underneath. initCommonControls comes last, when the named controls all
// exist.
MVerbalExpressionOptions::MVerbalExpressionOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Variable and Verbal Expressions", 435);
    resize(902, 562);

    auto* row = new QHBoxLayout;
    auto* vocabulary = new QGroupBox(tr("Vocabulary To Use"), this);
    vocabulary->setObjectName(QStringLiteral("groupBox_Vocabulary_To_Use"));
    auto* columns = new QHBoxLayout(vocabulary);
    // Takes the list as a generic reference because the two arrays differ in length (9 and 12
    // rows) and must stay arrays for the range loop.
    auto addColumn = [&](const auto& list) {
        auto* boxes = new QVBoxLayout;
        for (const PhraseBox& p : list) {
            if (p.kind < 0) {
                boxes->addWidget(separator(vocabulary, p.name));
                continue;
            }
            QCheckBox* box = checkBox(vocabulary, p.name, p.text);
            m_phraseBoxes[p.kind] = box;
            // Qt emits clicked for the user's own clicks but not for setChecked, so boxes changed
            // by the program are not recorded as cleared. Slots run in the order they were
            // connected, so one connected to this signal later finds m_lastCleared already set.
            // The pointer is captured by value, since box ends with each pass of the loop.
            connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
                if (!checked)
                    m_lastCleared = box;
            });
            boxes->addWidget(box);
        }
        // Takes up the spare height, so the shorter column stays aligned at the top instead of
        // spreading out.
        boxes->addStretch();
        columns->addLayout(boxes);
    };
    addColumn(kLeftColumn);
    addColumn(kRightColumn);
    row->addWidget(vocabulary);

    auto* side = new QVBoxLayout;
    auto* canBe = new QGroupBox(tr("Phrase Can Be"), this);
    canBe->setObjectName(QStringLiteral("groupBox_Phrase_Can_Be"));
    auto* canBeLayout = new QVBoxLayout(canBe);
    m_equation = checkBox(canBe, "IDC_CANBEEQUATION", "An equation");
    m_inequality = checkBox(canBe, "IDC_CANBEINEQUALITY", "An inequality");
    m_expression = checkBox(canBe, "IDC_CANBEEXPRESSION", "An expression");
    for (QCheckBox* box : {m_equation, m_inequality, m_expression})
        canBeLayout->addWidget(box);
    side->addWidget(canBe);

    // The buttons follow the VariableStyle values 0 to 3, because the setting stores the position
    // of the button.
    QGroupBox* variables
        = topicform::radioGroupBox(this, "Express Variables As", "groupBox_Express_Variables_As",
            {{"IDC_VARLETTER", "A letter"}, {"IDC_VARTEXT", "Text: a number"}, {"IDC_VARBOTH", "Both Ways"},
                {"IDC_NOVARIABLES", "No variables"}},
            nullptr, "buttonGroup21");
    // Position 3 puts the line between "Both Ways" and "No variables", setting the last button
    // apart from the three that do use variables. The cast relies on radioGroupBox giving the
    // group a QVBoxLayout.
    static_cast<QVBoxLayout*>(variables->layout())->insertWidget(3, separator(variables, "line"));
    side->addWidget(variables);
    side->addStretch();
    row->addLayout(side);
    form.column->addLayout(row);

    // The order here has to match the Complexity values: 0 for algebra, 1 for words and 2 for
    // numbers.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_VERBALTOALGEBRA", "Write a verbal expression algebraically"},
            {"IDC_ALGEBRATOVERBAL", "Write an algebraic expression with words"},
            {"IDC_VERBALTONUMBER", "Evaluate a verbal expression of numbers"}},
        nullptr, "buttonGroup22"));
    initCommonControls();
}

// Settings are read from the controls first and written back last, so the corrections made in
// between show up in the dialog. If "X squared" is the only phrase on and the user clears it, kind
// 14 is switched on again. normaliseRules then finds a phrase enabled and leaves the sum alone,
// which is why the box is restored before that call.
void MVerbalExpressionOptions::optionsChanged()
{
    syncData(true);
    // Stays correct for the rest of the method, since normaliseRules changes neither the
    // complexity nor the variable style.
    const bool numbersOnly = m_nComplexity == EvaluateNumbers || m_nVariableStyle == NoVariables;
    for (QCheckBox* box : {m_equation, m_inequality, m_expression})
        box->setEnabled(!numbersOnly);
    // Something must stay to ask: the box just cleared comes back when it was the last one on.
    if (enabledPhraseKinds().empty())
        for (int kind = 0; kind < kPhraseKindCount; ++kind)
            if (m_phraseBoxes[kind] == m_lastCleared)
                phraseSetting(kind) = 1;
    // Then the rules a stored set follows too; without a cleared box the sum comes back.
    normaliseRules();
    // Forgotten after each change, so that a later one which leaves no phrase on does not bring
    // back a box cleared long before.
    m_lastCleared = nullptr;
    syncData(false);
    updateExamples();
}
