#include "mfactoringgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mvaluetexts.h"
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

#include <cstdlib>
#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MFactoringGenerator, CObject, 1)

namespace {

MMathList invalidProblem()
{
    return MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace

MFactoringOptions::MFactoringOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    QVBoxLayout* outer = numberform::beginForm(this, "Factoring", m_freeResponse);
    const numberform::SizeRow size = numberform::addSizeRow(this, outer, "label_5", "(\u00B15)", 9);
    m_numRange = size.slider;
    m_rangeLabel = size.rangeLabel;
    auto* options = m_numRange->parentWidget();
    auto* optionsLayout = static_cast<QHBoxLayout*>(options->layout());
    auto* factorA = new QGroupBox(tr("Factor a"), options);
    factorA->setObjectName("groupBox_Factor_a");
    auto* factorColumn = new QVBoxLayout(factorA);
    m_numbers = numberform::addRadioRun(
        factorA, factorColumn, {{"IDC_NUMBERS", "Number"}, {"IDC_MONOMIAL", "Monomial"}});
    m_monomial = factorA->findChild<QRadioButton*>("IDC_MONOMIAL");
    optionsLayout->addWidget(factorA);
    auto* checks = new QVBoxLayout;
    m_useNegatives = new QCheckBox(tr("Use negative numbers"), options);
    m_useNegatives->setObjectName("IDC_USENEG");
    m_usePrimes = new QCheckBox(tr("Include prime numbers"), options);
    m_usePrimes->setObjectName("IDC_USEPRIME");
    checks->addWidget(m_useNegatives);
    checks->addWidget(m_usePrimes);
    optionsLayout->addLayout(checks);

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* complexityColumn = new QVBoxLayout(complexity);
    m_allFactors = numberform::addRadioRun(complexity, complexityColumn,
        {{"IDC_ALLFACTORS", "List all factors"}, {"IDC_NOEXPONENTS", "Prime factorization without exponents"},
            {"IDC_PRIMEPOWER", "Prime-power factorization"}});
    outer->addWidget(complexity);
    numberform::endForm(this, outer);
    initCommonControls();
}

void MFactoringOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeRadioGroupIndex(fromControls, m_numbers, m_nFactorKind);
    exchangeRadioGroupIndex(fromControls, m_allFactors, m_nComplexity);
    exchangeCheckBoxInt(fromControls, m_useNegatives, m_bUseNegatives);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberSize);
    exchangeCheckBoxInt(fromControls, m_usePrimes, m_bIncludePrimes);
}

void MFactoringOptions::optionsChanged()
{
    syncData(true);
    const int limit = MFactoringGenerator::sizeLimit(m_nNumberSize);
    m_rangeLabel->setText(m_bUseNegatives ? QStringLiteral("\u00B1%1").arg(limit) : QString::number(limit));
    // A list of factors is asked of numbers only.
    if (m_nComplexity == 0) {
        m_nFactorKind = 0;
        m_numbers->setEnabled(false);
        m_monomial->setEnabled(false);
        syncData(false);
    } else {
        m_numbers->setEnabled(true);
        m_monomial->setEnabled(true);
    }
    syncData(true);
    updateExamples();
}

void MFactoringOptions::setEasyOptions()
{
    m_nFactorKind = 0;
    m_nComplexity = 0;
    m_nNumberSize = 4;
    m_bUseNegatives = 0;
    m_bIncludePrimes = 0;
}

void MFactoringOptions::setMediumOptions()
{
    m_nFactorKind = 0;
    m_nComplexity = 1;
    m_nNumberSize = 6;
    m_bUseNegatives = 0;
    m_bIncludePrimes = 1;
}

void MFactoringOptions::setHardOptions()
{
    m_nFactorKind = 1;
    m_nComplexity = 2;
    m_nNumberSize = 7;
    m_bUseNegatives = 1;
    m_bIncludePrimes = 1;
}

MFactoringGenerator::MFactoringGenerator()
    : m_x(1)
    , m_y(1)
    , m_z(1)
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MFactoringGenerator::~MFactoringGenerator() = default;

MQueryOptions* MFactoringGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MFactoringOptions(parent);
}

int MFactoringGenerator::sizeLimit(int index)
{
    static const int limits[10] = {10, 15, 20, 25, 30, 50, 75, 100, 400, 1000};
    return index >= 0 && index < 10 ? limits[index] : 13;
}

void MFactoringGenerator::normalise()
{
    m_nQuestionType = m_nQuestionType != 0 ? 1 : 0;
    m_nFactorKind = m_nFactorKind != 0 ? 1 : 0;
    if (m_nComplexity < 0 || m_nComplexity > 2)
        m_nComplexity = 0;
    // The dialog asks a factor list of numbers only; a file that pairs it with monomials would show
    // a monomial and list its coefficient's factors.
    if (m_nComplexity == 0)
        m_nFactorKind = 0;
    m_bUseNegatives = m_bUseNegatives != 0 ? 1 : 0;
    m_bIncludePrimes = m_bIncludePrimes != 0 ? 1 : 0;
}

void MFactoringGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nQuestionType << m_nFactorKind << m_nComplexity << m_bUseNegatives
           << m_nNumberSize << m_bIncludePrimes;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nQuestionType >> m_nFactorKind >> m_nComplexity >> m_bUseNegatives >> m_nNumberSize
        >> m_bIncludePrimes;
    normalise();
    settingsToDialog();
}

void MFactoringGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MFactoringGenerator::settingsToDialog()
{
    if (auto* dialog = static_cast<MFactoringOptions*>(existingOptionsDialog())) {
        dialog->m_nQuestionType = m_nQuestionType;
        dialog->m_nFactorKind = m_nFactorKind;
        dialog->m_nComplexity = m_nComplexity;
        dialog->m_nNumberSize = m_nNumberSize;
        dialog->m_bUseNegatives = m_bUseNegatives;
        dialog->m_bIncludePrimes = m_bIncludePrimes;
    }
}

void MFactoringGenerator::dialogToSettings()
{
    if (auto* dialog = static_cast<MFactoringOptions*>(existingOptionsDialog())) {
        m_nQuestionType = dialog->m_nQuestionType;
        m_nFactorKind = dialog->m_nFactorKind;
        m_nComplexity = dialog->m_nComplexity;
        m_nNumberSize = dialog->m_nNumberSize;
        m_bUseNegatives = dialog->m_bUseNegatives;
        m_bIncludePrimes = dialog->m_bIncludePrimes;
        normalise();
    }
}

CString MFactoringGenerator::factorListWithIntruder(int n)
{
    const int a = std::abs(n);
    if (a <= 1)
        return CString("0");
    const int m = percentChance(90) ? 2 * a / 3 : a - 1;
    int c = randomInt(2, m);
    for (int i = 0; i < kMaxDraws && a % c == 0; ++i)
        c = randomInt(2, m);
    CString text("1");
    bool placed = a % c == 0;
    for (int d = 2; d <= a; ++d) {
        if (a % d != 0)
            continue;
        if (!placed && d > c) {
            text += CString(", ") + intText(c);
            placed = true;
        }
        text += CString(", ") + intText(d);
    }
    return text;
}

bool MFactoringGenerator::randomTarget(MExpression& out, int& key, int& degree)
{
    const int L = sizeLimit(m_nNumberSize);
    if (m_nFactorKind == 0) {
        const int lo = m_bUseNegatives ? -L : L / 2;
        for (int i = 0; i < kMaxDraws; ++i) {
            randomNumberWithKey(out, lo, L, IntegerKind, key, true, 1);
            const int n = std::abs(key / 1000);
            if (n >= 6 && (m_bIncludePrimes || !isPrime(n))) {
                degree = 0;
                return true;
            }
        }
        return false;
    }
    m_x = MExpression(1);
    m_y = MExpression(1);
    m_z = MExpression(1);
    if (percentChance(60))
        randomVariablePair(m_x, m_y);
    else if (percentChance(40))
        randomVariableTriple(m_x, m_y, m_z, "xyzabcmnppqrmpqxyzxyzxyz");
    else
        m_x = randomVariableExpression("xxxxnnnabmvrp");
    const int lo = m_bUseNegatives && m_nComplexity == 2 ? std::max(L / 2, 2) : 2;
    for (int i = 0; i < kMaxDraws; ++i) {
        MExpression coefficient;
        randomMonomial(out, m_x, m_y, key, coefficient, lo, L, IntegerKind, false, false, randomInt(2, 3));
        if (out.hasVariables(false) && (m_bIncludePrimes || !isPrime(key / 1000))) {
            degree = out.degree();
            return true;
        }
    }
    return false;
}

CString MFactoringGenerator::wrongList(int n) const
{
    if (percentChance(5))
        return CString("1, ") + intText(n);
    switch (randomInt(1, 5)) {
    case 1:
        return removeRandomListItem(divisorListText(n));
    case 2:
        return factorListWithIntruder(n);
    case 3:
        return removeRandomListItem(factorListWithIntruder(n));
    case 4:
        return removeRandomListItem(removeRandomListItem(factorListWithIntruder(n)));
    default:
        return removeRandomListItem(removeRandomListItem(divisorListText(n)));
    }
}

bool MFactoringGenerator::wrongFactorization(MExpression& work, int& n, MExpression& out)
{
    const int change = m_nFactorKind == 0 ? 0 : randomInt(0, 3);
    auto times = [this](MExpression& e) {
        const bool useY = m_y.hasVariables(false) && percentChance(50);
        e = e * (useY ? m_y : m_x);
    };
    if (change <= 1) {
        // A factor slightly changed.
        int i = 0;
        do {
            const int d = randomDivisor(n, false);
            n /= d;
            work = work / MExpression(d);
            int changed = d + randomInt(-2, 2, true);
            if (changed < 1)
                changed = randomInt(3, 10);
            n *= changed;
            work = work * MExpression(changed);
        } while (isPrime(n) && ++i < kMaxDraws);
    } else if (change == 2) {
        times(work);
    } else {
        const QByteArray letters = work.variableLetters(true, true);
        if (!letters.isEmpty()) {
            const char letter = letters.at(randomInt(0, letters.size() - 1));
            work = work / MExpression(QByteArray(1, letter).constData());
            work.transform(MTransformOp::ExpandedForm);
        }
        if (work.degree() == 0)
            times(work);
    }
    work.transform(MTransformOp::ExpandedForm);
    return work.primeFactorization(out, m_nComplexity == 2);
}

MQuestion* MFactoringGenerator::generateQuestion()
{
    MExpression problem;
    int key = 0;
    int degree = 0;
    CString listAnswer;
    MExpression answer;
    bool built = false;
    for (int i = 0; i < kMaxDraws && !built; ++i) {
        if (!randomTarget(problem, key, degree))
            break;
        if (m_nComplexity == 0) {
            listAnswer = divisorListText(key / 1000);
            built = listAnswer.length() <= kLongestList;
        } else {
            built = problem.primeFactorization(answer, m_nComplexity == 2);
        }
    }
    int n = key / 1000;

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    q->setDuplicateKey(kKind, m_nComplexity, m_nFactorKind, key, degree, 0, 0);
    switch (m_nComplexity) {
    case 0:
        q->setInstruction("List all positive factors: ");
        setStandardDirections("List all positive factors of each.");
        setDescription("Finding All Factors of a Number");
        break;
    case 1:
        q->setInstruction("Write the prime factorization, without exponents: ");
        setStandardDirections("Write the prime factorization of each.  Do not use exponents.");
        setDescription(CString("Prime Factorization ") + (m_nFactorKind ? "of Monomials " : "of Numbers ")
            + "Without Exponents");
        break;
    default:
        q->setInstruction("Write the prime-power factorization: ");
        setStandardDirections("Write the prime-power factorization of each.");
        setDescription(
            CString("Prime-Power Factorization ") + (m_nFactorKind ? "with Monomials" : "with Numbers"));
        break;
    }
    if (!built) {
        q->setProblem(invalidProblem());
        return q.release();
    }
    q->setProblem(MMathList(MMathObject(problem)));
    if (m_nComplexity == 0)
        q->setChoice(0, MMathObject(listAnswer), true);
    else
        q->setChoice(0, MMathObject(answer), true);

    // The changes pile up: each candidate starts from the term the last one left.
    MExpression work = problem;
    for (int index = 1; index < 5; ++index) {
        bool placed = false;
        for (int draws = 0; draws < kMaxDraws && !placed; ++draws) {
            if (m_nComplexity == 0) {
                placed = q->setChoice(index, MMathObject(wrongList(n)), false);
            } else {
                MExpression candidate;
                placed = wrongFactorization(work, n, candidate)
                    && q->setChoice(index, MMathObject(candidate), false);
            }
        }
        if (!placed) {
            q->setProblem(invalidProblem());
            return q.release();
        }
    }
    q->scrambleChoices(true);
    return q.release();
}
