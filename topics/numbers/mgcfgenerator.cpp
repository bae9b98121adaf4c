#include "mgcfgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/helpers/mletters.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"

#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MGCFGenerator, MGenerator, 1)

namespace {

// Settings a file may hold that no dialog could make are brought back to what the dialog offers.
void normaliseFlags(qint32& three, qint32& monomials, qint32& type)
{
    three = three != 0 ? 1 : 0;
    monomials = monomials != 0 ? 1 : 0;
    type = type != 0 ? 1 : 0;
}

} // namespace

MGCFOptions::MGCFOptions(QWidget* parent)
    : MCommonFactorOptions(parent, "Greatest Common Factor", "GCF", "label_6")
{
}

void MGCFOptions::setEasyOptions()
{
    m_nNumberSize = 2;
    m_bThree = 0;
    m_bMonomials = 0;
}

void MGCFOptions::setMediumOptions()
{
    m_nNumberSize = 5;
    m_bThree = 0;
    m_bMonomials = 1;
}

void MGCFOptions::setHardOptions()
{
    m_nNumberSize = 5;
    m_bThree = 1;
    m_bMonomials = 1;
}

MGCFGenerator::MGCFGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MGCFGenerator::~MGCFGenerator() = default;

MQueryOptions* MGCFGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MGCFOptions(parent);
}

void MGCFGenerator::Serialize(CArchive& ar)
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

void MGCFGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MGCFGenerator::settingsToDialog()
{
    if (auto* dialog = static_cast<MGCFOptions*>(existingOptionsDialog())) {
        dialog->m_nNumberSize = m_nNumberSize;
        dialog->m_bThree = m_bThree;
        dialog->m_bMonomials = m_bMonomials;
        dialog->m_nQuestionType = m_nQuestionType;
    }
}

void MGCFGenerator::dialogToSettings()
{
    if (auto* dialog = static_cast<MGCFOptions*>(existingOptionsDialog())) {
        m_nNumberSize = dialog->m_nNumberSize;
        m_bThree = dialog->m_bThree;
        m_bMonomials = dialog->m_bMonomials;
        m_nQuestionType = dialog->m_nQuestionType;
        normaliseFlags(m_bThree, m_bMonomials, m_nQuestionType);
    }
}

MQuestion* MGCFGenerator::generateQuestion()
{
    using namespace commonfactors;
    const BuildRequest request {sizeLimit(m_nNumberSize), m_bThree != 0, m_bMonomials != 0};
    Numbers n;
    randomVariablePair(n.x, n.y);
    const int shape = 100 * (request.three ? 3 : 2) + m_bMonomials;
    int d = 1;
    const bool built = drawBaseFactor(request, n, d) && drawCofactors(request, d, n);
    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    setStandardDirections("Find the GCF of each.");
    setDescription(CString("Finding the GCF of ") + (m_bThree ? "Three" : "Two")
        + (m_bMonomials ? " Monomials" : " Numbers"));
    q->setInstruction("Find the GCF: ");

    if (!built) {
        // Nothing to ask with these settings: an invalid question, which the set refuses.
        q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
        return q.release();
    }
    const MExpression gcf = gcfOf(n);
    const MExpression lcm = lcmOf(n);
    int m = 1;
    gcf.coefficientAsInteger(m);

    q->setDuplicateKey(kKind, shape, n.value[0], n.degree[0], n.value[1], n.degree[1], n.value[2]);
    q->setProblem(problemList(n));
    q->setChoice(0, MMathObject(gcf), true);
    // Mixing up the two terms.
    int index = q->setChoice(1, MMathObject(lcm), false) ? 2 : 1;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= kMaxDraws) {
            q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
            return q.release();
        }
        const MExpression wrong = makeWrongAnswer(gcf, m, request.monomials, n.x, n.y);
        if (q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
