#include "mdividerationalgenerator.h"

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

KELBOR_IMPLEMENT_SERIAL(MDivideRationalGenerator, CObject, 1)

namespace {

double valueOf(const MExpression& e)
{
    double v = std::numeric_limits<double>::quiet_NaN();
    e.evaluate(v);
    return v;
}

bool isWhole(const MExpression& e)
{
    const double v = valueOf(e);
    return std::isfinite(v) && v == std::trunc(v);
}

// A quotient of decimals reads better as the decimal it is.
void toDecimalLeaf(MExpression& e)
{
    const double v = valueOf(e);
    if (std::isfinite(v))
        e = MExpression(v);
}

int keyOf(const MExpression& e)
{
    const double v = valueOf(e) * 1000;
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? int(std::trunc(v)) : 0;
}

} // namespace

MDivideRationalOptions::MDivideRationalOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    QVBoxLayout* outer = numberform::beginForm(this, "Dividing Rational Numbers", m_freeResponse);
    const numberform::SizeRow size = numberform::addSizeRow(this, outer, "label_4", "0 to 100", 8);
    m_numRange = size.slider;
    m_rangeLabel = size.rangeLabel;
    QWidget* options = m_numRange->parentWidget();
    // The size row goes on top of the options group, the formats and switches below it.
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
    auto* division = new QGroupBox(tr("Division"), options);
    division->setObjectName("groupBox_Division");
    auto* divisionColumn = new QVBoxLayout(division);
    m_divLine = numberform::addRadioRun(division, divisionColumn,
        {{"IDC_DIVLINE", "Write with a fraction line"}, {"IDC_DIVSIGN", "Write with \u00F7"}});
    column->addWidget(division);
    m_canUseZero = new QCheckBox(tr("The numerator can be zero"), options);
    m_canUseZero->setObjectName("IDC_CANUSEZERO");
    m_avoidDivPos = new QCheckBox(tr("Avoid dividing two positives"), options);
    m_avoidDivPos->setObjectName("IDC_AVOIDDIVPOS");
    m_allPositive = new QCheckBox(tr("Use all positive numbers"), options);
    m_allPositive->setObjectName("IDC_ALLPOSITIVE");
    column->addWidget(m_canUseZero);
    column->addWidget(m_avoidDivPos);
    column->addWidget(m_allPositive);
    below->addLayout(column);
    // Move the size row into a column above the rest.
    auto* top = new QHBoxLayout;
    while (QLayoutItem* item = sizeRow->takeAt(0))
        top->addItem(item);
    delete sizeRow;
    rows->addLayout(top);
    rows->addLayout(below);
    options->setLayout(rows);
    numberform::endForm(this, outer);
    initCommonControls();
    disconnect(m_avoidDivPos, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    disconnect(m_allPositive, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    connect(m_avoidDivPos, &QCheckBox::clicked, this, [this] { onAvoidDividingPositivesClicked(); });
    connect(m_allPositive, &QCheckBox::clicked, this, [this] { onAllPositiveClicked(); });
}

void MDivideRationalOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeRadioGroupIndex(fromControls, m_integers, m_nNumberFormat);
    exchangeRadioGroupIndex(fromControls, m_divLine, m_nDivisionStyle);
    exchangeCheckBoxInt(fromControls, m_avoidDivPos, m_bAvoidAllPositive);
    exchangeCheckBoxInt(fromControls, m_canUseZero, m_bAllowZero);
    exchangeCheckBoxInt(fromControls, m_allPositive, m_bOnlyPositive);
}

void MDivideRationalOptions::onAvoidDividingPositivesClicked()
{
    m_allPositive->setChecked(false);
    optionsChanged();
}

void MDivideRationalOptions::onAllPositiveClicked()
{
    m_avoidDivPos->setChecked(false);
    optionsChanged();
}

void MDivideRationalOptions::optionsChanged()
{
    syncData(true);
    const int limit = MDivideRationalGenerator::sizeLimit(m_nNumberSize);
    m_rangeLabel->setText(
        m_bOnlyPositive ? QStringLiteral("0 to %1").arg(limit) : QStringLiteral("\u00B1%1").arg(limit));
    updateExamples();
}

void MDivideRationalOptions::setEasyOptions()
{
    m_nNumberSize = 2;
    m_nDivisionStyle = 1;
    m_bAvoidAllPositive = 0;
    m_bAllowZero = 1;
    m_bOnlyPositive = 1;
}

void MDivideRationalOptions::setMediumOptions()
{
    m_nNumberSize = 4;
    m_nDivisionStyle = 1;
    m_bAvoidAllPositive = 0;
    m_bAllowZero = 1;
    m_bOnlyPositive = 0;
}

void MDivideRationalOptions::setHardOptions()
{
    m_nNumberSize = 6;
    m_nDivisionStyle = 1;
    m_bAvoidAllPositive = 0;
    m_bAllowZero = 0;
    m_bOnlyPositive = 0;
}

MDivideRationalGenerator::MDivideRationalGenerator()
{
    setStandardDirections("Find each quotient.");
    setDescription("Dividing Rational Numbers");
}

MDivideRationalGenerator::~MDivideRationalGenerator() = default;

MQueryOptions* MDivideRationalGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MDivideRationalOptions(parent);
}

int MDivideRationalGenerator::sizeLimit(int index)
{
    static const int limits[9] = {2, 5, 8, 10, 15, 20, 30, 50, 100};
    return index >= 0 && index < 9 ? limits[index] : 13;
}

void MDivideRationalGenerator::normalise()
{
    m_nQuestionType = m_nQuestionType != 0 ? 1 : 0;
    if (m_nNumberFormat < 0 || m_nNumberFormat > 4)
        m_nNumberFormat = 0;
    m_nDivisionStyle = m_nDivisionStyle != 0 ? 1 : 0;
    m_bAvoidAllPositive = m_bAvoidAllPositive != 0 ? 1 : 0;
    m_bAllowZero = m_bAllowZero != 0 ? 1 : 0;
    m_bOnlyPositive = m_bOnlyPositive != 0 ? 1 : 0;
    // Only positive numbers and never two positives cannot both hold; the dialog never sets both.
    if (m_bOnlyPositive)
        m_bAvoidAllPositive = 0;
}

void MDivideRationalGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nQuestionType << m_nNumberSize << m_nNumberFormat << m_nDivisionStyle
           << m_bAvoidAllPositive << m_bAllowZero << m_bOnlyPositive;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nQuestionType >> m_nNumberSize >> m_nNumberFormat >> m_nDivisionStyle >> m_bAvoidAllPositive
        >> m_bAllowZero;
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

void MDivideRationalGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MDivideRationalGenerator::settingsToDialog()
{
    if (auto* d = static_cast<MDivideRationalOptions*>(existingOptionsDialog())) {
        d->m_nQuestionType = m_nQuestionType;
        d->m_nNumberSize = m_nNumberSize;
        d->m_nNumberFormat = m_nNumberFormat;
        d->m_nDivisionStyle = m_nDivisionStyle;
        d->m_bAvoidAllPositive = m_bAvoidAllPositive;
        d->m_bAllowZero = m_bAllowZero;
        d->m_bOnlyPositive = m_bOnlyPositive;
    }
}

void MDivideRationalGenerator::dialogToSettings()
{
    if (auto* d = static_cast<MDivideRationalOptions*>(existingOptionsDialog())) {
        m_nQuestionType = d->m_nQuestionType;
        m_nNumberSize = d->m_nNumberSize;
        m_nNumberFormat = d->m_nNumberFormat;
        m_nDivisionStyle = d->m_nDivisionStyle;
        m_bAvoidAllPositive = d->m_bAvoidAllPositive;
        m_bAllowZero = d->m_bAllowZero;
        m_bOnlyPositive = d->m_bOnlyPositive;
        normalise();
    }
}

MQuestion* MDivideRationalGenerator::generateQuestion()
{
    const int L = sizeLimit(m_nNumberSize);
    const int lo = m_bOnlyPositive ? 0 : -L;
    const int kind = fourWayNumberKind(m_nNumberFormat);
    const bool integers = kind == IntegerKind;
    const bool decimals = kind == DecimalKind;
    const int places = percentChanceFails(95) ? 3 : 2;

    MExpression divisor, dividend, shownDividend, problem, answer;
    bool built = false;
    for (int attempt = 0; attempt < kMaxDraws && !built; ++attempt) {
        randomNumberExpression(divisor, lo, L, kind, true, 1, 0, 0);
        randomNumberExpression(dividend, lo, L, kind, !m_bAllowZero, 0, 0, 0);
        double first = valueOf(dividend);
        if (integers) {
            for (int i = 0; i < kMaxDraws && first == 1; ++i) {
                randomNumberExpression(dividend, lo, L, kind, !m_bAllowZero, 0, 0, 0);
                first = valueOf(dividend);
            }
            if (first == 1)
                continue;
            dividend = dividend * divisor;
            dividend.transform(MTransformOp::ExpandedForm);
        }
        if (m_bAvoidAllPositive && first > 0 && valueOf(divisor) > 0)
            continue;
        if (m_nNumberFormat > 1 && isWhole(dividend) && isWhole(divisor))
            continue;
        shownDividend = m_nDivisionStyle == 0 ? MExpression(1) * dividend : dividend;
        problem = shownDividend / divisor;
        answer = problem;
        answer.transform(MTransformOp::ExpandedForm);
        toMixedNumber(answer, kind);
        if (decimals && answer.kind() == MExpression::Quotient)
            toDecimalLeaf(answer);
        built = answer.isValid() && answer.maxDecimalPlaces() <= places;
    }
    if (built && m_nDivisionStyle == 1)
        problem.setDisplayOption(integers || decimals ? 102 : 103);

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    q->setDuplicateKey(kKind, keyOf(dividend), keyOf(divisor), 0, 0, 0, 0);
    q->setInstruction("Find the quotient: ");
    static const char* const descriptions[] = {"Dividing Integers", "Dividing Decimals", "Dividing Fractions",
        "Dividing Mixed Numbers", "Dividing Improper Fractions"};
    if (m_nNumberFormat >= 0 && m_nNumberFormat <= 4)
        setDescription(descriptions[m_nNumberFormat]);
    if (!built) {
        q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
        return q.release();
    }
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    for (int index = 1; index < 5;) {
        bool placed = false;
        for (int attempt = 1; attempt <= kMaxDraws && !placed; ++attempt) {
            MExpression wrong;
            if (attempt > 100) {
                wrong = MExpression(randomInt(-5, 5, true));
            } else {
                switch (randomInt(0, 10)) {
                case 0:
                    // The wrong way round.
                    wrong = divisor / dividend;
                    break;
                case 2:
                    wrong = -answer;
                    break;
                case 3:
                    wrong = dividend * divisor;
                    break;
                case 4:
                    wrong = dividend + divisor;
                    break;
                case 5:
                    wrong = dividend - divisor;
                    break;
                case 6:
                    wrong = (-dividend) * divisor;
                    break;
                case 7:
                    wrong = (-divisor) / dividend;
                    break;
                default:
                    randomNumberExpression(wrong, lo, L, kind, true, 0, 0, 0);
                    break;
                }
                wrong.transform(MTransformOp::ExpandedForm);
                if ((integers || decimals) && wrong.kind() == MExpression::Quotient)
                    toDecimalLeaf(wrong);
            }
            toMixedNumber(wrong, kind);
            if (!wrong.isValid() || !std::isfinite(valueOf(wrong)) || wrong.maxDecimalPlaces() > 3)
                continue;
            if (m_bOnlyPositive && valueOf(wrong) < 0)
                continue;
            placed = q->setChoice(index, MMathObject(wrong), false);
        }
        if (!placed) {
            q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
            return q.release();
        }
        ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
