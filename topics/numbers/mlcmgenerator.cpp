#include "mlcmgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/helpers/mletters.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"
#include "values/mtransformop.h"

#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MLCMGenerator, MGenerator, 1)

namespace {

// Settings a file may hold that no dialog could make are brought back to what the dialog offers.
void normaliseFlags(qint32& three, qint32& monomials, qint32& type)
{
    three = three != 0 ? 1 : 0;
    monomials = monomials != 0 ? 1 : 0;
    type = type != 0 ? 1 : 0;
}

} // namespace

MLCMOptions::MLCMOptions(QWidget* parent)
    : MCommonFactorOptions(parent, "Least Common Multiple", "LCM", "label_7")
{
}

void MLCMOptions::setEasyOptions()
{
    m_nNumberSize = 0;
    m_bThree = 0;
    m_bMonomials = 0;
}

void MLCMOptions::setMediumOptions()
{
    m_nNumberSize = 4;
    m_bThree = 0;
    m_bMonomials = 0;
}

void MLCMOptions::setHardOptions()
{
    m_nNumberSize = 4;
    m_bThree = 1;
    m_bMonomials = 1;
}

MLCMGenerator::MLCMGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MLCMGenerator::~MLCMGenerator() = default;

MQueryOptions* MLCMGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MLCMOptions(parent);
}

void MLCMGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nNumberSize << m_bThree << m_bMonomials << m_nQuestionType;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nNumberSize >> m_bThree >> m_bMonomials >> m_nQuestionType;
    normaliseFlags(m_bThree, m_bMonomials, m_nQuestionType);
    settingsToDialog();
}

void MLCMGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MLCMGenerator::settingsToDialog()
{
    if (auto* dialog = static_cast<MLCMOptions*>(existingOptionsDialog())) {
        dialog->m_nNumberSize = m_nNumberSize;
        dialog->m_bThree = m_bThree;
        dialog->m_bMonomials = m_bMonomials;
        dialog->m_nQuestionType = m_nQuestionType;
    }
}

void MLCMGenerator::dialogToSettings()
{
    if (auto* dialog = static_cast<MLCMOptions*>(existingOptionsDialog())) {
        m_nNumberSize = dialog->m_nNumberSize;
        m_bThree = dialog->m_bThree;
        m_bMonomials = dialog->m_bMonomials;
        m_nQuestionType = dialog->m_nQuestionType;
        normaliseFlags(m_bThree, m_bMonomials, m_nQuestionType);
    }
}

MQuestion* MLCMGenerator::generateQuestion()
{
    using namespace commonfactors;
    const BuildRequest request {sizeLimit(m_nNumberSize), m_bThree != 0, m_bMonomials != 0};
    Numbers n;
    randomVariablePair(n.x, n.y);
    const int shape = 100 * (request.three ? 3 : 2) + m_bMonomials;
    // Now and then one number is a multiple of all the others, so the LCM is one of them.
    const bool lcmMayBeANumber = percentChance(request.three ? 13 : 8);
    int d = 1;
    bool built = drawBaseFactor(request, n, d);
    MExpression lcm;
    for (int draws = 0; built; ++draws) {
        built = draws < kMaxDraws && drawCofactors(request, d, n);
        if (!built)
            break;
        lcm = lcmOf(n);
        bool isANumber = false;
        for (int i = 0; i < n.count; ++i)
            isANumber = isANumber || lcm == n.number[i];
        if (lcmMayBeANumber || !isANumber)
            break;
    }
    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    setStandardDirections("Find the LCM of each.");
    setDescription(CString("Finding the LCM of ") + (m_bThree ? "Three" : "Two")
        + (m_bMonomials ? " Monomials" : " Numbers"));
    q->setInstruction("Find the LCM: ");

    if (!built) {
        // Nothing to ask with these settings: an invalid question, which the set refuses.
        q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
        return q.release();
    }
    const MExpression gcf = gcfOf(n);
    MExpression product = n.number[0] * n.number[1];
    if (n.count == 3)
        product = product * n.number[2];
    product.transform(MTransformOp::ExpandedForm);
    int m = 1;
    lcm.coefficientAsInteger(m);

    q->setDuplicateKey(kKind, shape, n.value[0], n.degree[0], n.value[1], n.degree[1], n.value[2]);
    q->setProblem(problemList(n));
    q->setChoice(0, MMathObject(lcm), true);
    // Mixing up the two terms.
    int index = q->setChoice(1, MMathObject(gcf), false) ? 2 : 1;
    // Multiplying the numbers; the same as the LCM when no two share a factor, then refused.
    if (q->setChoice(index, MMathObject(product), false))
        ++index;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= kMaxDraws) {
            q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
            return q.release();
        }
        const MExpression wrong = makeWrongAnswer(lcm, m, request.monomials, n.x, n.y);
        if (q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
