#include "maddrationalgenerator.h"

#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mnumberform.h"
#include "values/mtransformop.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MAddRationalGenerator, CObject, 1)

namespace {

double valueOf(const MExpression& e)
{
    double v = std::numeric_limits<double>::quiet_NaN();
    e.evaluate(v);
    return v;
}

// This topic keys its numbers by hundredths.
int keyOf(const MExpression& e)
{
    const double v = valueOf(e) * 100;
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? int(std::trunc(v)) : 0;
}

MMathList invalidProblem()
{
    return MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace

MAddRationalOptions::MAddRationalOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    QVBoxLayout* outer
        = numberform::beginForm(this, "Adding and Subtracting Rational Numbers", m_freeResponse);
    const numberform::SizeRow size = numberform::addSizeRow(this, outer, "label_1", "0 to 1000", 8);
    m_numRange = size.slider;
    m_rangeLabel = size.rangeLabel;
    QWidget* options = m_numRange->parentWidget();
    auto* rows = new QVBoxLayout;
    auto* sizeRow = static_cast<QHBoxLayout*>(options->layout());
    auto* below = new QHBoxLayout;
    auto* format = new QGroupBox(tr("Number Format"), options);
    format->setObjectName("groupBox_Number_Format");
    auto* formatColumn = new QVBoxLayout(format);
    m_integers = numberform::addRadioRun(format, formatColumn,
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"},
            {"IDC_FRACTIONS", "Fractions - Any type"}, {"IDC_MIXEDNUMBERS", "Mixed Numbers"},
            {"IDC_IMPROPERFRACTIONS", "Improper Fractions"}});
    m_likeDenominators = new QCheckBox(tr("Use like denominators"), format);
    m_likeDenominators->setObjectName("IDC_LIKEDENOM");
    formatColumn->addWidget(m_likeDenominators);
    below->addWidget(format);
    auto* column = new QVBoxLayout;
    auto* operations = new QGroupBox(tr("Operations To Use"), options);
    operations->setObjectName("groupBox_Operations_To_Use");
    auto* operationsColumn = new QVBoxLayout(operations);
    m_addOnly = numberform::addRadioRun(operations, operationsColumn,
        {{"IDC_ADDONLY", "Addition only"}, {"IDC_SUBTRACTONLY", "Subtraction only"},
            {"IDC_ADDANDSUBTRACT", "Mix addition and subtraction"}});
    column->addWidget(operations);
    m_negativesInParentheses = new QCheckBox(tr("Put negative numbers in parenthesis"), options);
    m_negativesInParentheses->setObjectName("IDC_NEGINPAREN");
    m_avoidAddPos = new QCheckBox(tr("Avoid adding all positive numbers"), options);
    m_avoidAddPos->setObjectName("IDC_AVOIDADDPOS");
    m_allPositive = new QCheckBox(tr("Use all positive numbers"), options);
    m_allPositive->setObjectName("IDC_ALLPOSITIVE");
    m_canUseZero = new QCheckBox(tr("Zero can be used"), options);
    m_canUseZero->setObjectName("IDC_CANUSEZERO");
    for (QCheckBox* box : {m_negativesInParentheses, m_avoidAddPos, m_allPositive, m_canUseZero})
        column->addWidget(box);
    below->addLayout(column);
    auto* top = new QHBoxLayout;
    while (QLayoutItem* item = sizeRow->takeAt(0))
        top->addItem(item);
    delete sizeRow;
    rows->addLayout(top);
    rows->addLayout(below);
    options->setLayout(rows);

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* complexityColumn = new QVBoxLayout(complexity);
    m_twoNumbers = numberform::addRadioRun(complexity, complexityColumn,
        {{"IDC_TWONUM", "Two numbers involved"}, {"IDC_THREENUM", "Three numbers involved"},
            {"IDC_FOURNUM", "Four numbers involved"}});
    outer->addWidget(complexity);
    numberform::endForm(this, outer);
    initCommonControls();
    disconnect(m_avoidAddPos, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    disconnect(m_allPositive, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    connect(m_avoidAddPos, &QCheckBox::clicked, this, [this] { onAvoidAllPositivesClicked(); });
    connect(m_allPositive, &QCheckBox::clicked, this, [this] { onAllPositiveClicked(); });
}

void MAddRationalOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeRadioGroupIndex(fromControls, m_integers, m_nNumberFormat);
    exchangeRadioGroupIndex(fromControls, m_addOnly, m_nOperations);
    exchangeCheckBoxInt(fromControls, m_negativesInParentheses, m_bParenthesizeNegatives);
    exchangeRadioGroupIndex(fromControls, m_twoNumbers, m_nComplexity);
    exchangeCheckBoxInt(fromControls, m_avoidAddPos, m_bAvoidAllPositive);
    exchangeCheckBoxInt(fromControls, m_canUseZero, m_bAllowZero);
    exchangeCheckBoxInt(fromControls, m_allPositive, m_bOnlyPositive);
    exchangeCheckBoxInt(fromControls, m_likeDenominators, m_bLikeDenominators);
}

void MAddRationalOptions::onAvoidAllPositivesClicked()
{
    m_allPositive->setChecked(false);
    optionsChanged();
}

void MAddRationalOptions::onAllPositiveClicked()
{
    m_avoidAddPos->setChecked(false);
    optionsChanged();
}

void MAddRationalOptions::optionsChanged()
{
    syncData(true);
    const int limit = MAddRationalGenerator::sizeLimit(m_nNumberSize, m_nNumberFormat);
    m_rangeLabel->setText(
        m_bOnlyPositive ? QStringLiteral("0 to %1").arg(limit) : QStringLiteral("\u00B1%1").arg(limit));
    m_likeDenominators->setEnabled(m_nNumberFormat >= 2);
    updateExamples();
}

void MAddRationalOptions::setEasyOptions()
{
    m_nNumberSize = 1;
    m_nOperations = 2;
    m_nComplexity = 0;
    m_bParenthesizeNegatives = 1;
    m_bAvoidAllPositive = 0;
    m_bAllowZero = 0;
    m_bOnlyPositive = 1;
}

void MAddRationalOptions::setMediumOptions()
{
    m_nNumberSize = 5;
    m_nOperations = 2;
    m_nComplexity = 1;
    m_bParenthesizeNegatives = 1;
    m_bAvoidAllPositive = 1;
    m_bAllowZero = 0;
    m_bOnlyPositive = 0;
}

void MAddRationalOptions::setHardOptions()
{
    m_nNumberSize = 6;
    m_nOperations = 2;
    m_nComplexity = 2;
    m_bParenthesizeNegatives = 1;
    m_bAvoidAllPositive = 1;
    m_bAllowZero = 0;
    m_bOnlyPositive = 0;
}

MAddRationalGenerator::MAddRationalGenerator()
{
    setStandardDirections("Add or subtract...which one?");
    setDescription("Adding and Subtracting Rational Numbers");
}

MAddRationalGenerator::~MAddRationalGenerator() = default;

MQueryOptions* MAddRationalGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MAddRationalOptions(parent);
}

int MAddRationalGenerator::sizeLimit(int index, int format)
{
    static const int wholeLimits[9] = {5, 8, 12, 16, 25, 50, 100, 500, 1000};
    static const int fractionLimits[9] = {5, 8, 12, 16, 25, 50, 75, 100, 200};
    if (index < 0 || index > 8)
        return 13;
    return format == 2 || format == 3 ? fractionLimits[index] : wholeLimits[index];
}

void MAddRationalGenerator::normalise()
{
    m_nQuestionType = m_nQuestionType != 0 ? 1 : 0;
    if (m_nNumberFormat < 0 || m_nNumberFormat > 4)
        m_nNumberFormat = 0;
    if (m_nOperations < 0 || m_nOperations > 2)
        m_nOperations = 2;
    if (m_nComplexity < 0 || m_nComplexity > 2)
        m_nComplexity = 0;
    m_bParenthesizeNegatives = m_bParenthesizeNegatives != 0 ? 1 : 0;
    m_bAvoidAllPositive = m_bAvoidAllPositive != 0 ? 1 : 0;
    m_bAllowZero = m_bAllowZero != 0 ? 1 : 0;
    m_bOnlyPositive = m_bOnlyPositive != 0 ? 1 : 0;
    m_bLikeDenominators = m_bLikeDenominators != 0 ? 1 : 0;
    // All positive numbers and avoiding all positives cannot both hold; the dialog never sets both.
    if (m_bOnlyPositive)
        m_bAvoidAllPositive = 0;
}

void MAddRationalGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nQuestionType << m_nNumberSize << m_nNumberFormat << m_nOperations
           << m_bParenthesizeNegatives << m_nComplexity << m_bAvoidAllPositive << m_bAllowZero
           << m_bOnlyPositive << m_bLikeDenominators;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nQuestionType >> m_nNumberSize >> m_nNumberFormat >> m_nOperations >> m_bParenthesizeNegatives
        >> m_nComplexity >> m_bAvoidAllPositive >> m_bAllowZero;
    if (version >= 2) {
        ar >> m_bOnlyPositive >> m_bLikeDenominators;
    } else if (version == 1) {
        m_bOnlyPositive = 0;
        m_bLikeDenominators = 0;
        int format = m_nNumberFormat;
        convertLegacyNumberType(format);
        m_nNumberFormat = format;
    }
    normalise();
    settingsToDialog();
}

void MAddRationalGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MAddRationalGenerator::settingsToDialog()
{
    if (auto* d = static_cast<MAddRationalOptions*>(existingOptionsDialog())) {
        d->m_nQuestionType = m_nQuestionType;
        d->m_nNumberSize = m_nNumberSize;
        d->m_nNumberFormat = m_nNumberFormat;
        d->m_nOperations = m_nOperations;
        d->m_nComplexity = m_nComplexity;
        d->m_bParenthesizeNegatives = m_bParenthesizeNegatives;
        d->m_bAvoidAllPositive = m_bAvoidAllPositive;
        d->m_bAllowZero = m_bAllowZero;
        d->m_bOnlyPositive = m_bOnlyPositive;
        d->m_bLikeDenominators = m_bLikeDenominators;
    }
}

void MAddRationalGenerator::dialogToSettings()
{
    if (auto* d = static_cast<MAddRationalOptions*>(existingOptionsDialog())) {
        m_nQuestionType = d->m_nQuestionType;
        m_nNumberSize = d->m_nNumberSize;
        m_nNumberFormat = d->m_nNumberFormat;
        m_nOperations = d->m_nOperations;
        m_nComplexity = d->m_nComplexity;
        m_bParenthesizeNegatives = d->m_bParenthesizeNegatives;
        m_bAvoidAllPositive = d->m_bAvoidAllPositive;
        m_bAllowZero = d->m_bAllowZero;
        m_bOnlyPositive = d->m_bOnlyPositive;
        m_bLikeDenominators = d->m_bLikeDenominators;
        normalise();
    }
}

void MAddRationalGenerator::randomOperand(MExpression& out, int denominator) const
{
    const int L = sizeLimit(m_nNumberSize, m_nNumberFormat);
    const bool fractions = m_nNumberFormat >= 2;
    randomNumberExpression(out, m_bOnlyPositive ? 0 : -L, L, fourWayNumberKind(m_nNumberFormat),
        !m_bAllowZero, 0, fractions ? denominator : 0, 0);
}

bool MAddRationalGenerator::buildExpression(MExpression& e, int keys[7])
{
    const int L = sizeLimit(m_nNumberSize, m_nNumberFormat);
    const int d = m_bLikeDenominators ? randomInt(std::max(2, L / 3), L, true) : 0;
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        std::fill(keys, keys + 7, 0);
        randomOperand(e, d);
        keys[0] = keyOf(e);
        bool allPositiveAddition = valueOf(e) >= 0;
        bool nonNegative = allPositiveAddition;
        bool wholeNumbers = true;
        for (int i = 1; i <= m_nComplexity + 1; ++i) {
            MExpression n;
            randomOperand(n, d);
            const double v = valueOf(n);
            if (v < 0)
                allPositiveAddition = false;
            if (v != std::trunc(v))
                wholeNumbers = false;
            const bool add = m_nOperations == 0 || (m_nOperations == 2 && percentChance(50));
            if (add) {
                e += MExpression(1) * n;
                keys[2 * i - 1] = 10;
            } else {
                e = e - n;
                keys[2 * i - 1] = 20;
                allPositiveAddition = false;
            }
            keys[2 * i] = keyOf(n);
            if (valueOf(e) < 0)
                nonNegative = false;
        }
        if (m_bAvoidAllPositive && allPositiveAddition)
            continue;
        if (m_nNumberFormat > 0 && wholeNumbers)
            continue;
        if (m_bOnlyPositive && !nonNegative)
            continue;
        e.transform(MTransformOp::TidyLeaves);
        return true;
    }
    return false;
}

MQuestion* MAddRationalGenerator::generateQuestion()
{
    const int kind = fourWayNumberKind(m_nNumberFormat);
    MExpression problem;
    int keys[7] = {};
    const bool built = buildExpression(problem, keys);

    MExpression answer = problem;
    answer.transform(MTransformOp::ExpandedForm);
    if (m_nNumberFormat == 2 || m_nNumberFormat == 3)
        toMixedNumber(answer, kind);
    if (m_bParenthesizeNegatives)
        problem.setDisplayOption(301);

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    static const char* const operations[] = {"Adding ", "Subtracting ", "Adding + Subtracting "};
    static const char* const formats[]
        = {"Integers", "Decimals", "Fractions", "Mixed Numbers", "Improper Fractions"};
    static const char* const directions[]
        = {"Find each sum.", "Find each difference.", "Evaluate each expression."};
    static const char* const instructions[] = {"Add ", "Subtract ", "Evaluate "};
    setDescription(CString(operations[m_nOperations]) + formats[m_nNumberFormat]);
    setStandardDirections(directions[m_nOperations]);
    q->setInstruction(instructions[m_nOperations]);
    if (!built) {
        q->setProblem(invalidProblem());
        return q.release();
    }
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    for (int index = 1, attempt = 0; index < 5; ++attempt) {
        if (attempt >= kMaxDraws) {
            q->setProblem(invalidProblem());
            return q.release();
        }
        MExpression near;
        randomOperand(near, 0);
        MExpression wrong = percentChance(50) ? answer + near : answer - near;
        wrong.transform(MTransformOp::ExpandedForm);
        if (m_bOnlyPositive && valueOf(wrong) < 0)
            continue;
        toMixedNumber(wrong, kind);
        if (wrong.isValid() && q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
