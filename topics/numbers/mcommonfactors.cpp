#include "mcommonfactors.h"

#include "expression/polynomial/mfactor.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathobject.h"
#include "values/mtransformop.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>

namespace commonfactors {

int sizeLimit(int index)
{
    static const int limits[10] = {20, 30, 40, 50, 60, 80, 100, 200, 400, 1000};
    return index >= 0 && index < 10 ? limits[index] : 13;
}

MExpression makeFactor(
    int divisor, int limit, bool monomials, const MExpression& x, const MExpression& y, int& key, int& degree)
{
    const int hi = limit / divisor;
    MExpression out;
    if (!monomials) {
        randomNumberWithKey(out, 2, hi, IntegerKind, key);
        degree = 0;
        return out;
    }
    MExpression coefficient;
    randomMonomial(out, x, y, key, coefficient, 2, hi, IntegerKind, false, false, 2);
    degree = out.degree();
    return out;
}

bool drawBaseFactor(const BuildRequest& request, Numbers& out, int& d)
{
    if (percentChance(5)) {
        out.base = MExpression(1);
        d = 1;
        return true;
    }
    int key = 0;
    int degree = 0;
    out.base = makeFactor(4, request.limit, request.monomials, out.x, out.y, key, degree);
    d = key / 1000;
    return d >= 1;
}

bool drawCofactors(const BuildRequest& request, int d, Numbers& out)
{
    out.count = request.three ? 3 : 2;
    MExpression c[3];
    int keys[3] = {0, 0, 0};
    int degrees[3] = {0, 0, 0};
    bool drawn = false;
    for (int attempt = 0; attempt < kMaxDraws && !drawn; ++attempt) {
        for (int i = 0; i < out.count; ++i)
            c[i] = makeFactor(d, request.limit, request.monomials, out.x, out.y, keys[i], degrees[i]);
        bool distinct = !(c[0] == c[1]);
        if (out.count == 3)
            distinct = distinct && !(c[0] == c[2]) && !(c[1] == c[2]);
        bool hasVariable = !request.monomials || out.base.degree() != 0;
        for (int i = 0; i < out.count && !hasVariable; ++i)
            hasVariable = degrees[i] != 0;
        drawn = distinct && hasVariable;
    }
    if (!drawn)
        return false;
    for (int i = 0; i < 3; ++i) {
        out.value[i] = i < out.count ? keys[i] : 0;
        out.degree[i] = i < out.count ? degrees[i] : 0;
    }
    // Largest value first, so the same numbers in another order make the same key.
    auto order = [&out](int a, int b) {
        if (out.value[a] < out.value[b]) {
            std::swap(out.value[a], out.value[b]);
            std::swap(out.degree[a], out.degree[b]);
        }
    };
    order(0, 1);
    if (out.count == 3) {
        order(1, 2);
        order(0, 1);
    }
    for (int i = 0; i < 3; ++i) {
        if (i < out.count) {
            out.number[i] = c[i] * out.base;
            out.number[i].transform(MTransformOp::ExpandedForm);
        } else {
            out.number[i] = MExpression();
        }
        out.value[i] = d * (out.value[i] / 1000);
    }
    return true;
}

MExpression gcfOf(const Numbers& n)
{
    MExpression g;
    expressionGcd(g, n.number[0], n.number[1]);
    if (n.count == 3) {
        MExpression first = g;
        expressionGcd(g, first, n.number[2]);
    }
    return g;
}

namespace {

// a b / gcd(a, b) with the numeric gcd included (the quotient passes' multiple leaves the
// integer content out: 8 and 12 would give 96).
MExpression lcmOfTwo(const MExpression& a, const MExpression& b)
{
    MExpression g;
    expressionGcd(g, a, b);
    MExpression out = a * b / g;
    out.transform(MTransformOp::ExpandedForm);
    return out;
}

} // namespace

MExpression lcmOf(const Numbers& n)
{
    MExpression l = lcmOfTwo(n.number[0], n.number[1]);
    if (n.count == 3)
        l = lcmOfTwo(n.number[2], l);
    return l;
}

MMathList problemList(const Numbers& n)
{
    MMathList list;
    for (int i = 0; i < n.count; ++i) {
        if (i > 0)
            list.append(MMathObject(CString(", ")));
        list.append(MMathObject(n.number[i]));
    }
    return list;
}

MExpression makeWrongAnswer(
    const MExpression& answer, int m, bool monomials, const MExpression& x, const MExpression& y)
{
    const int lower = isPrime(m) ? 2 : 0;
    const int upper = monomials ? 5 : 3;
    const int t = randomInt(lower, upper);
    MExpression result = answer;
    switch (t) {
    case 0:
    case 1: {
        // isPrime counts 1 and the primes, so m has a proper divisor here.
        int u = randomDivisor(m, false);
        for (int i = 0; i < kMaxDraws && (u == 1 || u == m); ++i)
            u = randomDivisor(m, false);
        result = answer / MExpression(m) * MExpression(u);
        break;
    }
    case 2: {
        const int q = m <= 3 ? 2 : randomInt(2, m - 1);
        result = answer / MExpression(m) * MExpression(q);
        break;
    }
    case 3:
        result = answer * MExpression(randomInt(2, 5));
        break;
    case 4:
        result = answer * (percentChance(50) ? y : x);
        break;
    default: {
        const QByteArray letters = answer.variableLetters(true, true);
        if (!letters.isEmpty()) {
            const char letter = letters.at(randomInt(0, letters.size() - 1));
            result = answer / MExpression(QByteArray(1, letter).constData());
        }
        result.transform(MTransformOp::ExpandedForm);
        if (result.degree() == 0)
            result = result * (percentChance(50) ? y : x);
        break;
    }
    }
    result.transform(MTransformOp::ExpandedForm);
    return result;
}

} // namespace commonfactors

MCommonFactorOptions::MCommonFactorOptions(
    QWidget* parent, const char* title, const char* word, const char* sizeLabelName)
    : MQueryOptions(parent)
{
    setWindowTitle(tr(title));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* quantityLabel = new QLabel(tr("Number of questions:"), this);
    auto* quantity = new QLineEdit(this);
    quantity->setObjectName("quantity");
    quantityLabel->setBuddy(quantity);
    top->addWidget(quantityLabel);
    top->addWidget(quantity);
    top->addStretch(1);
    auto* presets = new QGroupBox(tr("Preset Choices"), this);
    presets->setObjectName("presetsGroup");
    auto* presetRow = new QHBoxLayout(presets);
    const std::pair<const char*, const char*> presetButtons[]
        = {{"easy", "&Easy"}, {"medium", "&Medium"}, {"hard", "&Hard"}};
    for (const auto& [name, text] : presetButtons) {
        auto* button = new QPushButton(tr(text), presets);
        button->setObjectName(name);
        button->setAutoDefault(false);
        presetRow->addWidget(button);
    }
    top->addWidget(presets);
    auto* typeBox = new QGroupBox(tr("Question Type"), this);
    typeBox->setObjectName("typeGroup");
    auto* typeRow = new QVBoxLayout(typeBox);
    m_freeResponse = new QRadioButton(tr("&Free response"), typeBox);
    m_freeResponse->setObjectName("freeResponse");
    m_freeResponse->setChecked(true);
    auto* multipleChoice = new QRadioButton(tr("Multiple &choice"), typeBox);
    multipleChoice->setObjectName("multipleChoice");
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->setObjectName("questionTypeGroup");
    typeGroup->addButton(m_freeResponse);
    typeGroup->addButton(multipleChoice);
    typeRow->addWidget(m_freeResponse);
    typeRow->addWidget(multipleChoice);
    top->addWidget(typeBox);
    outer->addLayout(top);

    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("groupBox_Options");
    auto* optionsRow = new QHBoxLayout(options);
    auto* sizeLabel = new QLabel(tr("Size of numbers:"), options);
    sizeLabel->setObjectName(sizeLabelName);
    m_rangeLabel = new QLabel(QStringLiteral("(\u00B15)"), options);
    m_rangeLabel->setObjectName("rangeLabel");
    m_numRange = new QSlider(Qt::Horizontal, options);
    m_numRange->setObjectName("numRange");
    m_numRange->setRange(0, 9);
    optionsRow->addWidget(sizeLabel);
    optionsRow->addWidget(m_rangeLabel);
    optionsRow->addWidget(m_numRange, 1);
    outer->addWidget(options);

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* columns = new QHBoxLayout(complexity);
    auto* kindColumn = new QVBoxLayout;
    m_numbers = new QRadioButton(tr("%1 of numbers").arg(QLatin1String(word)), complexity);
    m_numbers->setObjectName("IDC_NUMBERS");
    m_numbers->setChecked(true);
    auto* monomial = new QRadioButton(tr("%1 of monomials").arg(QLatin1String(word)), complexity);
    monomial->setObjectName("IDC_MONOMIAL");
    auto* kindGroup = new QButtonGroup(this);
    kindGroup->addButton(m_numbers);
    kindGroup->addButton(monomial);
    kindColumn->addWidget(m_numbers);
    kindColumn->addWidget(monomial);
    auto* line = new QFrame(complexity);
    line->setObjectName("line");
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* countColumn = new QVBoxLayout;
    m_two = new QRadioButton(tr("Two numbers/monomials"), complexity);
    m_two->setObjectName("IDC_TWO");
    m_two->setChecked(true);
    auto* three = new QRadioButton(tr("Three numbers/monomials"), complexity);
    three->setObjectName("IDC_THREE");
    auto* countGroup = new QButtonGroup(this);
    countGroup->addButton(m_two);
    countGroup->addButton(three);
    countColumn->addWidget(m_two);
    countColumn->addWidget(three);
    columns->addLayout(kindColumn);
    columns->addWidget(line);
    columns->addLayout(countColumn);
    outer->addWidget(complexity);

    auto* directions = new QLineEdit(this);
    directions->setObjectName("directions");
    outer->addWidget(directions);
    auto* more = new QLabel(QStringLiteral("<a href=\"more\">%1</a>").arg(tr("More samples")), this);
    more->setObjectName("moreExamples");
    outer->addWidget(more);
    auto* preview = new QScrollArea(this);
    preview->setObjectName("preview");
    preview->setMinimumSize(360, 260);
    outer->addWidget(preview, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<const char*, const char*> endButtons[]
        = {{"ok", "OK"}, {"addContinue", "Add && Continue"}, {"cancel", "Cancel"}};
    for (const auto& [name, text] : endButtons) {
        auto* button = new QPushButton(tr(text), this);
        button->setObjectName(name);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);

    initCommonControls();
}

void MCommonFactorOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeRadioGroupIndex(fromControls, m_two, m_bThree);
    exchangeRadioGroupIndex(fromControls, m_numbers, m_bMonomials);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
}

void MCommonFactorOptions::showRange()
{
    m_rangeLabel->setText(QString::number(commonfactors::sizeLimit(m_nNumberSize)));
}

void MCommonFactorOptions::optionsChanged()
{
    syncData(true);
    showRange();
    updateExamples();
}
