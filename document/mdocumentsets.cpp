// The document's operations over its question sets and their questions.
#include "document/mdocument.h"

#include "document/operations/mdocumentoperations.h"

#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QCoreApplication>

namespace {

// Hands each set to f in document order. The position moves on before f runs, and f's result is
// dropped, so a return inside a callback skips only the rest of that set and can't end the walk.
// The cast is unchecked: the list must hold nothing but MGenerator objects.
template <class F> void forEachSet(const CObList& sets, F f)
{
    for (ListPosition pos = sets.headPosition(); pos;)
        f(static_cast<MGenerator*>(sets.nextValue(pos)));
}

} // namespace

bool MDocument::toggleAnswers()
{
    // The state is a number tested against 0, and the result is read back from the member after
    // the setter has run.
    setAnswersRevealed(m_answersRevealed == 0);
    return m_answersRevealed != 0;
}

bool MDocument::openAssignment(const QString& path, QString* error)
{
    bool ok = false;
    {
        // Holds back this document's signals while the file is read and renumbered, so listeners
        // don't see the half-finished steps. The block ends with the inner scope, before the
        // modified flag is cleared.
        const QSignalBlocker quiet(this);
        ok = openFile(path, error);
        // The choice letters follow the preference here as after a merge or any renumbering.
        if (ok)
            renumberQuestions();
    }
    if (ok)
        setModified(false);
    return ok;
}

// Numbers run on through the sets: each one starts where the numbered questions before it end.
// With a start number of 1 and sets of 3, 0 and 2 numbered questions, the sets start at 1, 4 and
// 4. The letters are read once, so all sets get the same ones.
void MDocument::renumberQuestions()
{
    touchLayout();
    int n = m_startNumber;
    const QByteArray letters = preferences().letters();
    forEachSet(m_sets, [&n, &letters](MGenerator* s) {
        s->setStartNumber(n, letters);
        n += s->numberedQuestionCount();
    });
}

bool MDocument::scrambleQuestions()
{
    bool changed = false;
    forEachSet(m_sets, [&changed](MGenerator* s) {
        // A set with fewer than two questions has no order to change, so it is passed over and
        // can't trigger the renumbering.
        if (s->questionCount() > 1 && s->scrambleQuestions())
            changed = true;
    });
    if (changed)
        renumberQuestions();
    return changed;
}

void MDocument::scrambleChoices()
{
    if (totalQuestionCount() == 0)
        return;
    forEachSet(m_sets, [](MGenerator* s) { s->scrambleChoices(); });
}

void MDocument::setAnswerFormat(int format)
{
    // Any other format value is ignored and leaves the questions as they are.
    if (format != MQuestion::MultipleChoice && format != MQuestion::FreeResponse)
        return;
    if (totalQuestionCount() == 0)
        return;
    forEachSet(m_sets, [format](MGenerator* s) { s->setAnswerFormat(format); });
}

void MDocument::setSpacing(int space)
{
    forEachSet(m_sets, [space](MGenerator* s) { s->setSpacing(space); });
}

void MDocument::respace(int pageCount)
{
    // A negative page count is passed on as 0.
    docops::spreadPages(*this, pageCount < 0 ? 0 : pageCount);
}

void MDocument::setChoiceCount(int n)
{
    forEachSet(m_sets, [n](MGenerator* s) { s->setChoiceCount(n); });
}

// Brings sets with equal standard directions together, keeping the order in which each group first
// appears and the order within it. Sets with directions A, B, A, C, B come out as A, A, B, B, C.
// The standard text is compared, not the effective one.
void MDocument::groupSimilarSets()
{
    touchLayout();
    CObList result;
    while (!m_sets.isEmpty()) {
        auto* first = static_cast<MGenerator*>(m_sets.takeFirst());
        result.append(first);
        for (ListPosition pos = m_sets.headPosition(); pos;) {
            // nextValue has already moved pos on, so the current place is kept here for the
            // removal, and the walk continues from the node after it.
            ListPosition here = pos;
            auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
            if (s->standardDirections() == first->standardDirections()) {
                m_sets.removeAt(here);
                result.append(s);
            }
        }
    }
    // The loop above has emptied m_sets, so the same set objects go back in their new order; none
    // is copied or deleted.
    while (!result.isEmpty())
        m_sets.append(result.takeFirst());
}

int MDocument::totalQuestionCount() const
{
    int total = 0;
    forEachSet(m_sets, [&total](MGenerator* s) { total += s->questionCount(); });
    return total;
}

int MDocument::nonEmptySetCount() const
{
    int count = 0;
    forEachSet(m_sets, [&count](MGenerator* s) { count += s->questionCount() > 0 ? 1 : 0; });
    return count;
}

// True for a document without sets, as nothing contradicts it.
bool MDocument::allQuestionsHaveFormat(int format) const
{
    bool all = true;
    forEachSet(m_sets, [&all, format](MGenerator* s) { all = all && s->allQuestionsHaveFormat(format); });
    return all;
}

// Gives the space shared by all questions, or -1 when there are no questions or two differ: spaces
// 2, 2, 3 give -1.
int MDocument::commonQuestionSpace() const
{
    int space = -1;
    bool any = false;
    bool differ = false;
    forEachSet(m_sets, [&](MGenerator* s) {
        for (int i = 0; i < s->questionCount(); ++i) {
            const int q = s->questionAt(i)->space();
            if (!any) {
                space = q;
                any = true;
            } else if (q != space) {
                differ = true;
            }
        }
    });
    return any && !differ ? space : -1;
}

bool MDocument::onlyCustomOrReadOnlySets() const
{
    bool only = true;
    forEachSet(m_sets, [&only](MGenerator* s) {
        only = only && (dynamic_cast<MReadOnlyGenerator*>(s) || s->isCustomQuestionSet());
    });
    return only;
}

// Gathers in one walk what the separate queries above would each need their own walk for. The
// flags are only and-ed, so one contrary question or set turns them false for good, and a document
// without sets keeps Summary's initial values.
MDocument::Summary MDocument::summary() const
{
    Summary out;
    bool anySpace = false;
    bool spacesDiffer = false;
    forEachSet(m_sets, [&](MGenerator* s) {
        const int count = s->questionCount();
        out.questions += count;
        out.nonEmptySets += count > 0 ? 1 : 0;
        out.onlyCustomOrReadOnlySets = out.onlyCustomOrReadOnlySets
            && (dynamic_cast<MReadOnlyGenerator*>(s) || s->isCustomQuestionSet());
        for (int i = 0; i < count; ++i) {
            const MQuestion* q = s->questionAt(i);
            const int format = q->answerFormat();
            out.allFreeResponse = out.allFreeResponse && format == MQuestion::FreeResponse;
            out.allMultipleChoice = out.allMultipleChoice && format == MQuestion::MultipleChoice;
            if (!anySpace) {
                out.commonQuestionSpace = q->space();
                anySpace = true;
            } else if (q->space() != out.commonQuestionSpace) {
                spacesDiffer = true;
            }
        }
    });
    if (spacesDiffer)
        out.commonQuestionSpace = -1;
    return out;
}

// The result tells whether some set that isn't read-only has questions, not whether the generation
// reached the wanted count.
bool MDocument::regenerateAll(const MRegenerateHooks& hooks)
{
    MRegenerateThreadController controller(1);
    bool any = false;
    forEachSet(m_sets, [&](MGenerator* s) {
        if (dynamic_cast<MReadOnlyGenerator*>(s))
            return;
        if (s->questionCount() > 0)
            any = true;
        controller.addJob(s, s->questionCount());
    });
    if (controller.wantedCount() > 0)
        runGeneration(controller, hooks);
    return any;
}

// Runs the jobs already added to the controller, in rounds: wait for the workers, report, then
// retry or stop.
void MDocument::runGeneration(MGeneratorThreadController& controller, const MRegenerateHooks& hooks)
{
    const int total = controller.start();
    for (;;) {
        // Short waits, so the progress is told while the workers run.  The controller posts its
        // end to itself when nothing was left to do: those events are delivered here, nothing else.
        for (;;) {
            QCoreApplication::sendPostedEvents(&controller, QEvent::MetaCall);
            if (controller.waitForFinished(40))
                break;
            if (hooks.progress)
                hooks.progress(controller.completedCount(), total);
        }
        const int done = controller.completedCount();
        if (hooks.progress)
            hooks.progress(done, total);
        // Asked only on a shortfall, for example 18 of 20 done; without the hook the run ends with
        // what it has.
        if (done < total && hooks.keepTrying && hooks.keepTrying(done, total)) {
            controller.retry();
            continue;
        }
        break;
    }
    // Reached after a full and a partial run alike.
    controller.finishSets();
}

MGenerator* MDocument::generatorOf(const MQuestion* question) const
{
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
        if (s->containsQuestion(question))
            return s;
    }
    return nullptr;
}

MQuestion* MDocument::questionByNumber(int number) const
{
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
        if (MQuestion* q = s->questionByNumber(number))
            return q;
    }
    return nullptr;
}

// Edits a set, then lets the user chain new ones, each a copy of the last. The given set stays the
// document's; a copy belongs to this method until it is inserted, and is deleted if its dialog is
// cancelled. The result stays true once one dialog was accepted, even if a later one is cancelled.
bool MDocument::editGenerator(
    MGenerator* set, const SetOptionsEditor& editor, const SharedDirectionsAsker& askShared)
{
    if (!set || !editor || dynamic_cast<MReadOnlyGenerator*>(set))
        return false;
    CString label(QCoreApplication::translate("MDocument", "Edit && Continue"));
    MGenerator* current = set;
    MGenerator* previous = nullptr;
    bool isNew = false;
    int quantity = -1;
    bool result = false;
    // Every pass either ends the chain or makes one new set from the teacher's own dialog answer;
    // the chain is as long as the teacher keeps pressing continue.
    for (;;) {
        // Read before the editor runs, because the editor changes the set in place and the old
        // text is needed to find the sets that shared it.
        const CString oldDirections = current->effectiveDirections();
        int r = editor(*current, true, true, quantity, label);
        if (setediting::accepted(r)) {
            if (isNew) {
                if (m_sets.find(previous)) {
                    insertSetAfter(previous, current);
                } else {
                    showMessage(QStringLiteral("Error 21786"),
                        QStringLiteral("Failed to insert new generator into list."));
                    delete current;
                    current = nullptr;
                    // Clears the continue answer as well, so the chain ends here.
                    r = 0;
                }
            } else {
                // A set already in the list may have followers printing under the same directions,
                // so a changed custom text goes through changeDirections.
                const CString newDirections = current->effectiveDirections();
                if (newDirections != oldDirections && current->usesCustomDirections())
                    changeDirections(current, oldDirections, newDirections, askShared);
            }
            result = true;
        } else if (isNew) {
            delete current;
            current = nullptr;
        }
        if (r != setediting::AcceptedAndContinue || !current)
            break;
        // Asked before the next dialog, not after the teacher has filled it in.
        if (roomForSets() == 0) {
            showMessage(tooManySetsTitle(), tooManySetsText(setCount() + 1));
            break;
        }
        label = CString(QCoreApplication::translate("MDocument", "Add && Continue"));
        // The next dialog opens with this set's settings and its question count.
        MGenerator* copy = nullptr;
        try {
            copy = dynamic_cast<MGenerator*>(cloneObject(current));
        } catch (const MException&) {
            copy = nullptr;
        }
        if (!copy)
            break;
        // The count must be taken before the questions are deleted, or the next dialog would open
        // with 0.
        quantity = copy->questionCount();
        copy->deleteAllQuestions();
        copy->setAnswersRevealed(answersRevealed());
        // The set just accepted is in the list by now, so the next one goes right after it:
        // starting from A, the chain gives A, B, C.
        previous = current;
        current = copy;
        isNew = true;
    }
    return result;
}

QString MDocument::sharedDirectionsTitle()
{
    return QCoreApplication::translate("MDocument", "Shared Directions");
}

QString MDocument::sharedDirectionsText()
{
    return QCoreApplication::translate("MDocument",
        "Do you also want to change the directions for the question sets after this one that have been "
        "sharing its directions?");
}

// Changes the set and, if the user agrees, the unbroken run of sets after it that still have the
// old directions. With D, D, E, D and the first set changed, the second may follow, E ends the
// walk and the last D stays. False when the texts are equal or the set isn't in the list.
bool MDocument::changeDirections(MGenerator* set, const CString& oldDirections, const CString& newDirections,
    const SharedDirectionsAsker& askShared)
{
    if (oldDirections == newDirections)
        return false;
    bool changed = false;
    bool found = false;
    bool asked = false;
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
        if (found) {
            if (s->effectiveDirections() != oldDirections)
                break;
            // The question comes up at the first follower that shares the directions, and one yes
            // covers the whole run. Without an asker, only the set itself changes.
            if (!asked) {
                if (!askShared || !askShared())
                    break;
                asked = true;
            }
            s->setDirections(newDirections);
            changed = true;
        } else if (s == set) {
            s->setDirections(newDirections);
            changed = true;
            found = true;
        }
    }
    return changed;
}
