#include "mmultiplyrationalgenerator.h"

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

#include <cmath>
#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MMultiplyRationalGenerator, CObject, 1)

namespace {

double valueOf(const MExpression& e)
{
    double v = std::numeric_limits<double>::quiet_NaN();
    e.evaluate(v);
    return v;
}

int keyOf(const MExpression& e)
{
    const double v = valueOf(e) * 1000;
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? int(std::trunc(v)) : 0;
}

MMathList invalidProblem()
{
    return MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace

MMultiplyRationalOptions::MMultiplyRationalOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    QVBoxLayout* outer = numberform::beginForm(this, "Multiplying Rational Numbers", m_freeResponse);
    const numberform::SizeRow size = numberform::addSizeRow(this, outer, "label_3", "0 to 100", 8);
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
    below->addWidget(format);
    auto* column = new QVBoxLayout;
    auto* multiplication = new QGroupBox(tr("Multiplication"), options);
    multiplication->setObjectName("groupBox_Multiplication");
    auto* styleColumn = new QVBoxLayout(multiplication);
    m_multX = numberform::addRadioRun(multiplication, styleColumn,
        {{"IDC_MULTX", "Write as 2x3"}, {"IDC_MULTPAREN", "Write as (2)(3)"},
            {"IDC_MULTDOT", "Write as 2\u00B73"}});
    column->addWidget(multiplication);
    m_canUseZero = new QCheckBox(tr("Zero can be used"), options);
    m_canUseZero->setObjectName("IDC_CANUSEZERO");
    m_avoidMultPos = new QCheckBox(tr("Avoid using all positives"), options);
    m_avoidMultPos->setObjectName("IDC_AVOIDMULTPOS");
    m_allPositive = new QCheckBox(tr("Use only positives"), options);
    m_allPositive->setObjectName("IDC_ALLPOSITIVE");
    column->addWidget(m_canUseZero);
    column->addWidget(m_avoidMultPos);
    column->addWidget(m_allPositive);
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
    disconnect(m_avoidMultPos, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    disconnect(m_allPositive, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    connect(m_avoidMultPos, &QCheckBox::clicked, this, [this] { onAvoidAllPositivesClicked(); });
    connect(m_allPositive, &QCheckBox::clicked, this, [this] { onAllPositiveClicked(); });
}

void MMultiplyRationalOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeRadioGroupIndex(fromControls, m_integers, m_nNumberFormat);
    exchangeRadioGroupIndex(fromControls, m_multX, m_nMultiplicationStyle);
    exchangeCheckBoxInt(fromControls, m_avoidMultPos, m_bAvoidAllPositive);
    exchangeCheckBoxInt(fromControls, m_canUseZero, m_bAllowZero);
    exchangeRadioGroupIndex(fromControls, m_twoNumbers, m_nComplexity);
    exchangeCheckBoxInt(fromControls, m_allPositive, m_bOnlyPositive);
}

void MMultiplyRationalOptions::onAvoidAllPositivesClicked()
{
    m_allPositive->setChecked(false);
    optionsChanged();
}

void MMultiplyRationalOptions::onAllPositiveClicked()
{
    m_avoidMultPos->setChecked(false);
    optionsChanged();
}

void MMultiplyRationalOptions::optionsChanged()
{
    syncData(true);
    const int limit = MMultiplyRationalGenerator::sizeLimit(m_nNumberSize, m_nNumberFormat, m_nComplexity);
    m_rangeLabel->setText(
        m_bOnlyPositive ? QStringLiteral("0 to %1").arg(limit) : QStringLiteral("\u00B1%1").arg(limit));
    updateExamples();
}

void MMultiplyRationalOptions::setEasyOptions()
{
    m_nNumberSize = 1;
    m_nMultiplicationStyle = 0;
    m_bAvoidAllPositive = 0;
    m_bAllowZero = 0;
    m_nComplexity = 0;
    m_bOnlyPositive = 1;
}

void MMultiplyRationalOptions::setMediumOptions()
{
    m_nNumberSize = 6;
    m_nMultiplicationStyle = 0;
    m_bAvoidAllPositive = 1;
    m_bAllowZero = 1;
    m_nComplexity = 0;
    m_bOnlyPositive = 0;
}

void MMultiplyRationalOptions::setHardOptions()
{
    m_nNumberSize = 3;
    m_nMultiplicationStyle = 0;
    m_bAvoidAllPositive = 1;
    m_bAllowZero = 0;
    m_nComplexity = 1;
    m_bOnlyPositive = 0;
}

MMultiplyRationalGenerator::MMultiplyRationalGenerator()
{
    setStandardDirections("Find each product.");
    setDescription("Multiplying Rational Numbers");
}

MMultiplyRationalGenerator::~MMultiplyRationalGenerator() = default;

MQueryOptions* MMultiplyRationalGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MMultiplyRationalOptions(parent);
}

int MMultiplyRationalGenerator::sizeLimit(int index, int format, int complexity)
{
    static const int wholeLimits[9] = {4, 6, 8, 10, 12, 14, 20, 35, 50};
    static const int fractionLimits[9] = {4, 6, 8, 10, 12, 14, 16, 18, 20};
    if (index < 0 || index > 8)
        return 13;
    if (format == 2 || format == 3)
        return complexity >= 0 && complexity <= 2 ? fractionLimits[index] : 13;
    return wholeLimits[index];
}

void MMultiplyRationalGenerator::normalise()
{
    m_nQuestionType = m_nQuestionType != 0 ? 1 : 0;
    if (m_nNumberFormat < 0 || m_nNumberFormat > 4)
        m_nNumberFormat = 0;
    if (m_nMultiplicationStyle < 0 || m_nMultiplicationStyle > 2)
        m_nMultiplicationStyle = 0;
    if (m_nComplexity < 0 || m_nComplexity > 2)
        m_nComplexity = 0;
    m_bAvoidAllPositive = m_bAvoidAllPositive != 0 ? 1 : 0;
    m_bAllowZero = m_bAllowZero != 0 ? 1 : 0;
    m_bOnlyPositive = m_bOnlyPositive != 0 ? 1 : 0;
    // Only positives and avoiding all positives cannot both hold; the dialog never sets both.
    if (m_bOnlyPositive)
        m_bAvoidAllPositive = 0;
}

void MMultiplyRationalGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nQuestionType << m_nNumberSize << m_nNumberFormat << m_nMultiplicationStyle
           << m_bAvoidAllPositive << m_bAllowZero << m_nComplexity << m_bOnlyPositive;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nQuestionType >> m_nNumberSize >> m_nNumberFormat >> m_nMultiplicationStyle >> m_bAvoidAllPositive
        >> m_bAllowZero >> m_nComplexity;
    if (version >= 2) {
        ar >> m_bOnlyPositive;
    } else if (version == 1) {
        int format = m_nNumberFormat;
        convertLegacyNumberType(format);
        m_nNumberFormat = format;
        m_bOnlyPositive = 0;
    }
    normalise();
    settingsToDialog();
}

void MMultiplyRationalGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MMultiplyRationalGenerator::settingsToDialog()
{
    if (auto* d = static_cast<MMultiplyRationalOptions*>(existingOptionsDialog())) {
        d->m_nQuestionType = m_nQuestionType;
        d->m_nNumberSize = m_nNumberSize;
        d->m_nNumberFormat = m_nNumberFormat;
        d->m_nMultiplicationStyle = m_nMultiplicationStyle;
        d->m_bAvoidAllPositive = m_bAvoidAllPositive;
        d->m_bAllowZero = m_bAllowZero;
        d->m_nComplexity = m_nComplexity;
        d->m_bOnlyPositive = m_bOnlyPositive;
    }
}

void MMultiplyRationalGenerator::dialogToSettings()
{
    if (auto* d = static_cast<MMultiplyRationalOptions*>(existingOptionsDialog())) {
        m_nQuestionType = d->m_nQuestionType;
        m_nNumberSize = d->m_nNumberSize;
        m_nNumberFormat = d->m_nNumberFormat;
        m_nMultiplicationStyle = d->m_nMultiplicationStyle;
        m_bAvoidAllPositive = d->m_bAvoidAllPositive;
        m_bAllowZero = d->m_bAllowZero;
        m_nComplexity = d->m_nComplexity;
        m_bOnlyPositive = d->m_bOnlyPositive;
        normalise();
    }
}

void MMultiplyRationalGenerator::randomFactor(MExpression& out) const
{
    const int L = sizeLimit(m_nNumberSize, m_nNumberFormat, m_nComplexity);
    randomNumberExpression(
        out, m_bOnlyPositive ? 0 : -L, L, fourWayNumberKind(m_nNumberFormat), !m_bAllowZero, 1, 0, 0);
}

bool MMultiplyRationalGenerator::buildProduct(MExpression& product, int keys[4], MExpression& sum)
{
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        bool allPositive = true;
        bool fraction = false;
        for (int i = 0; i < 4; ++i)
            keys[i] = 0;
        MExpression f;
        int draws = 0;
        do
            randomFactor(f);
        while (std::fabs(valueOf(f)) == 1 && ++draws < kMaxDraws);
        keys[0] = keyOf(f);
        allPositive = valueOf(f) >= 0;
        fraction = f.kind() == MExpression::Quotient;
        product = f;
        sum = f;
        for (int i = 1; i <= m_nComplexity + 1; ++i) {
            draws = 0;
            do
                randomFactor(f);
            while ((valueOf(f) == 1 || (fraction && valueOf(f) == -1)) && ++draws < kMaxDraws);
            allPositive = allPositive && valueOf(f) >= 0;
            const bool quotient = f.kind() == MExpression::Quotient;
            if (quotient || (f.isMixedNumberLeaf() && !f.hasVariables(false)))
                fraction = true;
            // A whole number or mixed number drawn after a fraction is written in front. The keys
            // follow the written order, so the same problem drawn in another order is a duplicate.
            if (quotient || !fraction) {
                product *= f;
                keys[i] = keyOf(f);
            } else {
                product = f * product;
                for (int k = i; k > 0; --k)
                    keys[k] = keys[k - 1];
                keys[0] = keyOf(f);
            }
            sum += f;
        }
        if (allPositive && m_bAvoidAllPositive)
            continue;
        if (!fraction && m_nNumberFormat > 1)
            continue;
        sum.transform(MTransformOp::ExpandedForm);
        return true;
    }
    return false;
}

MQuestion* MMultiplyRationalGenerator::generateQuestion()
{
    const int kind = fourWayNumberKind(m_nNumberFormat);
    MExpression product, sum;
    int keys[4] = {0, 0, 0, 0};
    const bool built = buildProduct(product, keys, sum);

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], 0, 0);
    q->setInstruction("Multiply: ");
    static const char* const descriptions[] = {"Multiplying Integers", "Multiplying Decimals",
        "Multiplying Fractions", "Multiplying Mixed Numbers", "Multiplying Improper Fractions"};
    if (m_nNumberFormat >= 0 && m_nNumberFormat <= 4)
        setDescription(descriptions[m_nNumberFormat]);
    if (!built) {
        q->setProblem(invalidProblem());
        return q.release();
    }
    MExpression problem = product;
    problem.transform(MTransformOp::TidyLeaves);
    static const int styles[3] = {202, 203, 201};
    problem.setDisplayOption(styles[m_nMultiplicationStyle]);
    MExpression answer = problem;
    answer.transform(MTransformOp::ExpandedForm);
    toMixedNumber(answer, kind);
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    auto acceptable = [this](const MExpression& w) {
        const double v = valueOf(w);
        return w.isValid() && std::isfinite(v) && !(m_bOnlyPositive && v < 0);
    };
    int index = 1;
    for (int attempt = 0; index < 5; ++attempt) {
        if (attempt >= kMaxDraws) {
            q->setProblem(invalidProblem());
            return q.release();
        }
        MExpression wrong;
        const int r = randomInt(0, 10);
        if (r <= 2) {
            // The opposite sign.
            wrong = -answer;
            wrong.transform(MTransformOp::ExpandedForm);
        } else if (r == 3) {
            // A different product, and its opposite.
            randomFactor(wrong);
            for (int i = 1; i < m_nComplexity + 2; ++i) {
                MExpression f;
                randomFactor(f);
                wrong *= f;
            }
            wrong.transform(MTransformOp::ExpandedForm);
            if (index < 4) {
                MExpression first = wrong;
                toMixedNumber(first, kind);
                if (acceptable(first) && q->setChoice(index, MMathObject(first), false))
                    ++index;
                wrong = -wrong;
                wrong.transform(MTransformOp::ExpandedForm);
            }
        } else if (r <= 5) {
            // Added instead of multiplied.
            wrong = sum;
        } else {
            // A near miss.
            MExpression near;
            randomFactor(near);
            wrong = percentChance(50) ? answer + near : answer - near;
            wrong.transform(MTransformOp::ExpandedForm);
        }
        toMixedNumber(wrong, kind);
        if (!acceptable(wrong))
            continue;
        if (q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
