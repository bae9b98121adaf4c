/*
 * Assembles a question in stages and retries when a stage fails. generateQuestion has buildProblem
 * fill the problem and answer, then configures and completes the question, and finally collects
 * wrong answers, first from the pool and then from fresh candidates. The problem, answer, key
 * parts, pool and restart flag are shared members that each build overwrites, so their contents
 * must reach the question before another build runs. Both the build loop and the outer loop are
 * bounded.
 */
#include "framework/helpers/mrestartgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <numeric>

// ---- MDeferredChoicesGenerator ----

MDeferredChoicesGenerator::MDeferredChoicesGenerator() = default;

MDeferredChoicesGenerator::~MDeferredChoicesGenerator() = default;

// Stores its own copy, so the caller may reuse or change the list afterwards.
void MDeferredChoicesGenerator::addDeferredChoice(const MMathList& choice)
{
    m_deferredChoices.push_back(std::make_unique<MMathList>(choice));
}

void MDeferredChoicesGenerator::clearDeferredChoices()
{
    m_deferredChoices.clear();
}

void MDeferredChoicesGenerator::useDeferredChoices(int& next, MExpQuestion* q, int mode, int percent)
{
    if (!q || next >= 5)
        return;
    // Shuffles indices rather than the pool, whose stored order stays as it was added.
    const int n = int(m_deferredChoices.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (mode == 2 || mode == 4)
        shuffleInts(order.data(), n);
    const bool byChance = mode == 3 || mode == 4;
    for (int i = 0; i < n && next < 5; ++i) {
        if (byChance && !percentChance(percent))
            continue;
        // A refused answer leaves next in place, so the following pooled answer is tried for the
        // same position. Each entry is offered at most once per call.
        if (q->setChoice(next, *m_deferredChoices[size_t(order[size_t(i)])], false))
            ++next;
    }
}

// ---- MMeasurementGenerator ----

MMeasurementGenerator::MMeasurementGenerator() = default;

MMeasurementGenerator::~MMeasurementGenerator() = default;

void MMeasurementGenerator::clearPools()
{
    clearDeferredChoices();
    m_pooledObjects.clear();
}

// Add an object once only: each entry deletes its pointer, so a second entry would delete it
// again. Pointers obtained from pooledObjectAt are invalid after clearPools.
void MMeasurementGenerator::addPooledObject(CObject* object)
{
    if (object)
        m_pooledObjects.emplace_back(object);
}

// ---- MStandardGenerator ----

void MStandardGenerator::setAnswerFormat(int format)
{
    if (format != MQuestion::MultipleChoice && format != MQuestion::FreeResponse)
        return;
    // The switch is set before settingsToDialog so that the dialog receives the new value;
    // configureQuestion prefers the dialog's switch to this one.
    MGenerator::setAnswerFormat(format);
    multipleChoice = format == MQuestion::FreeResponse ? 0 : 1;
    settingsToDialog();
}

// ---- MRestartGenerator ----

MRestartGenerator::MRestartGenerator() = default;

// Defined here because the header only forward-declares MExpQuestion, and unique_ptr needs the
// complete type to delete it.
MRestartGenerator::~MRestartGenerator() = default;

void MRestartGenerator::makeWrongAnswer(MMathList& out)
{
    out.clear();
    out.append(MMathObject(MExpression(randomInt(1, 10))));
}

bool MRestartGenerator::buildProblem(int answerOnly)
{
    for (int attempt = 0; attempt < kMaxRestarts; ++attempt) {
        problem.clear();
        answer.clear();
        clearDeferredChoices();
        keyParts.fill(0);
        restartRequested = false;
        // Created before the topic's hook runs, so question() is usable inside
        // buildProblemAndAnswer.
        m_question = std::make_unique<MExpQuestion>();
        buildProblemAndAnswer(answerOnly);
        if (!restartRequested && !problem.hasIllegalItem() && !answer.hasIllegalItem())
            return true;
    }
    m_question.reset();
    return false;
}

void MRestartGenerator::configureQuestion()
{
    MExpQuestion* q = m_question.get();
    // The dialog's switch when the set has its dialog; a worker's copy has none and keeps the set's
    // own switch, which follows the dialog.
    bool multiple = multipleChoice != 0;
    if (MQueryOptions* dialog = existingOptionsDialog())
        if (auto* standard = dynamic_cast<MStandardQueryOptions*>(dialog))
            multiple = standard->multipleChoice != 0;
    q->setAnswerFormat(multiple ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
    q->setDuplicateKey(keyKind, keyParts[0], keyParts[1], keyParts[2], keyParts[3], keyParts[4], keyParts[5]);
    q->setAnswersRevealed(answersRevealed());
    if (choiceCount < 5)
        q->setAvailableChoices(choiceCount);
    // The smaller limit wins: a preference of 4 with a choiceCount of 5 shows 4.
    q->setChoiceCount(std::min(MPreferences::instance().numChoices(), int(choiceCount)));
    q->setProblem(problem);
    // The right answer takes position 0 and wrong ones follow from 1; generateQuestion scrambles
    // them only at the end.
    q->setChoice(0, answer, true);
    q->setSpace(spacing());
}

bool MRestartGenerator::nextWrongAnswer(MMathList& candidate)
{
    if (wrongAnswerSource == 0) {
        makeWrongAnswer(candidate);
        return !restartRequested;
    }
    // Another problem's answer: built on a fresh question while the one under construction waits.
    std::unique_ptr<MExpQuestion> held = std::move(m_question);
    const bool built = buildProblem(1);
    if (built)
        candidate = answer;
    m_question = std::move(held);
    // A failed inner build can leave the flag set, and that request does not concern the question
    // just restored.
    restartRequested = false;
    // A problem that could not be built offers nothing; the draw still counts.
    if (!built)
        candidate.clear();
    return true;
}

bool MRestartGenerator::collectWrongAnswers()
{
    // Source 2 also bypasses the pool, so pooled answers are not offered by this class.
    if (wrongAnswerSource == 2)
        return true;
    int next = 1;
    // Must come before the loop: with source 1 each candidate is made by buildProblem, which
    // empties the pool.
    useDeferredChoices(next, m_question.get(), deferredMode, deferredPercent);
    while (next < choiceCount) {
        bool placed = false;
        for (int draw = 0; draw < kWrongAnswerDraws && !placed; ++draw) {
            MMathList candidate;
            if (!nextWrongAnswer(candidate)) {
                m_question.reset();
                return false;
            }
            // An empty or refused candidate uses up one of the kWrongAnswerDraws for this
            // position.
            placed = !candidate.isEmpty() && m_question->setChoice(next, candidate, false);
        }
        if (!placed) {
            m_question.reset();
            return false;
        }
        ++next;
    }
    return true;
}

MQuestion* MRestartGenerator::generateQuestion()
{
    for (int attempt = 0; attempt < kMaxRestarts; ++attempt) {
        // Gives up at once, since buildProblem has already spent kMaxRestarts tries of its own.
        if (!buildProblem(0))
            break;
        configureQuestion();
        completeQuestion();
        if (collectWrongAnswers()) {
            m_question->scrambleChoices(true);
            // Passes ownership to the caller and leaves question() null again.
            return m_question.release();
        }
    }
    m_question.reset();
    return nullptr;
}
