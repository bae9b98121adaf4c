/*
 * Keeps one topic's set of questions: it makes, checks, orders, numbers, stores and lends them,
 * and holds the directions, spacing and description that go with them. The questions live in
 * m_questions, which the set owns, while m_index mirrors the list for access by position and has
 * to follow each change of order or membership. Work that needs the settings alone moves the
 * questions to a side list, runs, and puts them back on both the normal and the throwing path. New
 * questions come from generateOne() and enter through acceptQuestion() or take an old one's place
 * in regenerateOne(). Changes to the settings draw a new revision from a counter shared by all
 * sets. Title casing for the descriptions stands at the end.
 */
#include "framework/mgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mdividorecord.h"
#include "framework/mexpquestion.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mreadonlygenerator.h"
#include "notation/mmathlist.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {
// The parent is held through a QPointer, so it reads as null once the widget has been destroyed
// instead of dangling.
QPointer<QWidget>& dialogParentSlot()
{
    static QPointer<QWidget> parent;
    return parent;
}

// The cast is unchecked. It relies on question lists holding nothing but MQuestion objects, which
// takeQuestions() and the typed read in serializeBase() enforce for loaded data.
MQuestion* asQuestion(CObject* object)
{
    return static_cast<MQuestion*>(object);
}

std::vector<MQuestion*> toVector(const CObList& list)
{
    std::vector<MQuestion*> out;
    out.reserve(size_t(list.count()));
    for (ListPosition pos = list.headPosition(); pos;)
        out.push_back(asQuestion(list.nextValue(pos)));
    return out;
}

// Replaces only the list's entries; the question objects are neither copied nor deleted. The
// caller must pass the same questions in a new order, or some would be left without an owner.
void fromVector(CObList& list, const std::vector<MQuestion*>& items)
{
    list.removeAll();
    for (MQuestion* q : items)
        list.append(q);
}

int indexIn(const std::vector<MQuestion*>& items, const MQuestion* q)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == q)
            return int(i);
    return -1;
}

// Appends the questions of a loaded list; anything else in it is damage and is refused.
void takeQuestions(CObList& into, CObList& loaded)
{
    bool foreign = false;
    for (ListPosition pos = loaded.headPosition(); pos;) {
        CObject* element = loaded.nextValue(pos);
        if (dynamic_cast<MQuestion*>(element))
            into.append(element);
        else {
            foreign = true;
            delete element;
        }
    }
    // Emptied before the throw, so that no question stands in two lists. The good questions have
    // already moved to the receiving list and stay there even when the record is refused.
    loaded.removeAll();
    if (foreign)
        throw MArchiveUnexpectedClass();
}

QMutex& settingsBytesMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

namespace {
// One counter for all sets, so two sets do not get the same revision. It is atomic because sets
// can be built on several threads; relaxed order is enough, as only the uniqueness of the number
// matters.
std::atomic<quint64> gNextSettingsRevision {1};
} // namespace

MGenerator::MGenerator()
{
    touchSettings();
}

// Call before or after any change to what the set stores about itself: whoever compares revisions
// sees the set as changed even if the new values equal the old ones. Setters that want to avoid
// this compare first.
void MGenerator::touchSettings()
{
    m_settingsRevision = gNextSettingsRevision.fetch_add(1, std::memory_order_relaxed);
}

// A dialog made by this set goes with it, by deleteLater() so that events still pending for it can
// finish. A borrowed dialog is left to its owner.
MGenerator::~MGenerator()
{
    deleteAllQuestions();
    if (m_ownsDialog && m_optionsDialog)
        m_optionsDialog->deleteLater();
}

// Stores and loads the part common to all topics. Storing writes named values; loading also
// accepts older layouts, where the values follow each other without names. Loaded questions are
// appended to those the set already holds, so a caller that wants a clean set must empty it first.
void MGenerator::serializeBase(CArchive& ar)
{
    if (ar.isStoring()) {
        ar << kSchema;
        MSerializeHelper helper;
        helper.putInt("startNum", m_startNum);
        helper.putString("directions", m_directions);
        helper.putInt("m_nSpaceTrailing", m_spaceTrailing);
        helper.putString("p_strCustomDirections", m_customDirections);
        helper.putInt("p_bUseCustomDirections", m_useCustomDirections);
        helper.putString("description", m_description);
        helper.putObject("questionList", &m_questions, false, false);
        helper.store(ar);
        return;
    }
    const qint32 schema = ar.readInt32();
    // Checked before anything is changed: a record from a newer schema leaves the set as it was.
    if (schema > kSchema)
        throwFutureVersion();
    // Also when a record fails half-way: the questions read so far stay in the set, and what the
    // topic reads after this part is read under the new revision.
    struct Reindex
    {
        MGenerator* set;
        ~Reindex() { set->indexQuestions(); }
    } reindex {this};
    touchSettings();
    if (schema == 3) {
        MSerializeHelper helper;
        helper.load(ar);
        helper.getInt("startNum", m_startNum);
        helper.getString("directions", m_directions);
        helper.getInt("m_nSpaceTrailing", m_spaceTrailing);
        helper.getString("p_strCustomDirections", m_customDirections);
        helper.getInt("p_bUseCustomDirections", m_useCustomDirections);
        helper.getString("description", m_description);
        if (CObject* object = helper.takeObjectList("questionList", true)) {
            // The helper hands the object over, so it is owned here at once; otherwise a wrong
            // class or a refused element would leak it when the exception leaves.
            std::unique_ptr<CObject> owner(object);
            auto* list = dynamic_cast<CObList*>(object);
            if (!list)
                throw MArchiveUnexpectedClass();
            takeQuestions(m_questions, *list);
        }
    } else {
        // Older layouts are read strictly by position, so this order must stay. Schema 2 adds the
        // description between the settings and the question count.
        ar >> m_startNum >> m_directions >> m_spaceTrailing >> m_customDirections >> m_useCustomDirections;
        if (schema == 2)
            ar >> m_description;
        const int n = ar.readElementCount();
        ar.requireItems(n, 2);
        for (int i = 0; i < n; ++i)
            if (MQuestion* q = ar.readObjectOf<MQuestion>())
                m_questions.append(q);
    }
    // The flag is not stored with the set; it is taken from the first question. A set without
    // questions therefore loads as not revealed, which cloneWithoutQuestions() has to make up for.
    m_answersRevealed = m_questions.isEmpty() ? 0 : asQuestion(m_questions.head())->answersRevealed();
}

void MGenerator::Serialize(CArchive& ar)
{
    serializeBase(ar);
}

// Accepts only the two real formats. FormatNotSet and MixedFormats are answers that answerFormat()
// gives about a set and cannot be imposed on questions.
void MGenerator::setAnswerFormat(int format)
{
    if (format != MQuestion::MultipleChoice && format != MQuestion::FreeResponse)
        return;
    touchSettings();
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->setAnswerFormat(format);
}

// An empty set gives FormatNotSet. Otherwise the first question's format counts only if all the
// others share it: multiple choice, multiple choice, free response gives MixedFormats.
int MGenerator::answerFormat() const
{
    if (m_questions.isEmpty())
        return MQuestion::FormatNotSet;
    const int first = asQuestion(m_questions.head())->answerFormat();
    if (first != MQuestion::MultipleChoice && first != MQuestion::FreeResponse)
        return MQuestion::MixedFormats;
    return allQuestionsHaveFormat(first) ? first : int(MQuestion::MixedFormats);
}

void MGenerator::invalidateLayout()
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->invalidateLayout();
}

// Gives the topic's own settings without the common part. The whole set is stored with the common
// part brought to fixed values, and that part, whose length is then the same for every set, is cut
// off the front. This needs a topic's Serialize() to write the common part first. The set is
// changed while this runs, so no other thread may use it meanwhile.
QByteArray MGenerator::settingsBytes()
{
    CObList aside;
    moveQuestionsTo(aside);
    const qint32 savedSpace = m_spaceTrailing;
    const CString savedDescription = m_description;
    const CString savedDirections = m_directions;
    const CString savedCustom = m_customDirections;
    const qint32 savedUse = m_useCustomDirections;
    const qint32 savedStart = m_startNum;
    m_spaceTrailing = 480;
    m_description.empty();
    m_directions.empty();
    m_customDirections.empty();
    m_useCustomDirections = 0;
    m_startNum = 0;
    QByteArray whole;
    // Measured once for the whole program and shared by all sets; -1 means not measured yet. The
    // lock below guards it.
    static int baseLength = -1;
    {
        QMutexLocker lock(&settingsBytesMutex());
        try {
            if (baseLength < 0) {
                QBuffer buffer;
                buffer.open(QIODevice::ReadWrite);
                {
                    // The inner block ends the archive before the buffer's size is taken.
                    CArchive ar(&buffer, CArchive::Storing);
                    serializeBase(ar);
                }
                baseLength = int(buffer.data().size());
            }
            whole = serializeToBytes(*this);
        } catch (...) {
            // The set must come back whole before the exception goes on, or it would be left
            // without questions and with blank texts.
            restoreQuestions(aside);
            m_spaceTrailing = savedSpace;
            m_description = savedDescription;
            m_directions = savedDirections;
            m_customDirections = savedCustom;
            m_useCustomDirections = savedUse;
            m_startNum = savedStart;
            throw;
        }
        restoreQuestions(aside);
        m_spaceTrailing = savedSpace;
        m_description = savedDescription;
        m_directions = savedDirections;
        m_customDirections = savedCustom;
        m_useCustomDirections = savedUse;
        m_startNum = savedStart;
    }
    return whole.mid(baseLength);
}

CString MGenerator::className() const
{
    return CString(runtimeClass()->name());
}

// A topic without options keeps this version, and optionsDialog() then returns null and asks again
// at the next call.
MQueryOptions* MGenerator::makeOptionsDialog(QWidget*)
{
    return nullptr;
}

// Makes the dialog at the first request and keeps it. The ownership flag also blocks a second one:
// once the set has made its own, no other is made until borrowOptionsDialog() clears the flag.
MQueryOptions* MGenerator::optionsDialog()
{
    if (!m_optionsDialog && !m_ownsDialog) {
        if (MQueryOptions* dialog = makeOptionsDialog(dialogParent())) {
            dialog->setGenerator(this);
            m_optionsDialog = dialog;
            m_ownsDialog = true;
        }
    }
    return m_optionsDialog.data();
}

// For callers that must not cause a dialog to be built, such as regenerateOne().
MQueryOptions* MGenerator::existingOptionsDialog() const
{
    return m_optionsDialog.data();
}

// Any dialog of the set's own is given up first. Passing null just lets go of the present one,
// after which optionsDialog() may make a new one.
void MGenerator::borrowOptionsDialog(MQueryOptions* dialog)
{
    if (m_ownsDialog && m_optionsDialog)
        m_optionsDialog->deleteLater();
    m_optionsDialog = dialog;
    m_ownsDialog = false;
}

void MGenerator::setDialogParent(QWidget* parent)
{
    dialogParentSlot() = parent;
}

QWidget* MGenerator::dialogParent()
{
    return dialogParentSlot().data();
}

// ---- Questions ----

int MGenerator::numberedQuestionCount() const
{
    int n = 0;
    for (ListPosition pos = m_questions.headPosition(); pos;)
        if (asQuestion(m_questions.nextValue(pos))->isNumbered())
            ++n;
    return n;
}

// Positions count from 0 and include unnumbered questions; an index outside the list gives null.
// The lookup goes through m_index, so it does not walk the list.
MQuestion* MGenerator::questionAt(int index) const
{
    if (index < 0 || index >= m_questions.count())
        return nullptr;
    if (m_index.size() == size_t(m_questions.count()))
        return m_index[size_t(index)];
    // Not reached while every change reindexes; the list stays the truth if one does not.
    return asQuestion(m_questions.valueAt(m_questions.positionAt(index)));
}

void MGenerator::indexQuestions()
{
    m_index = toVector(m_questions);
}

// The counterpart of moveQuestionsTo(). It appends, so the set must be empty at this point for the
// old order to come back exactly.
void MGenerator::restoreQuestions(CObList& aside)
{
    m_questions.appendList(aside);
    indexQuestions();
}

MQuestion* MGenerator::questionByNumber(int n) const
{
    for (ListPosition pos = m_questions.headPosition(); pos;) {
        MQuestion* q = asQuestion(m_questions.nextValue(pos));
        if (q->isNumbered() && q->number() == n)
            return q;
    }
    return nullptr;
}

bool MGenerator::containsQuestion(const MQuestion* q) const
{
    return q && m_questions.find(q) != nullptr;
}

// The question must not be null. If it, or one with the same key, is already in the set, the
// answer is true; regenerateOne() relies on this to refuse a copy of the question it is replacing.
bool MGenerator::containsDuplicate(const MQuestion* q) const
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        if (asQuestion(m_questions.nextValue(pos))->sameDuplicateKey(*q))
            return true;
    return false;
}

// On true the set owns the question. On false nothing has changed and the caller still owns it.
bool MGenerator::acceptQuestion(MQuestion* q)
{
    if (!q || q->hasInvalidContent() || containsDuplicate(q))
        return false;
    // The number continues from the numbered questions alone: with a start number of 1 and two
    // numbered questions among three, the new one gets 3. It is set before appending, since
    // afterwards the question would count itself.
    if (q->isNumbered())
        q->setNumber(numberedQuestionCount() + m_startNum);
    m_questions.append(q);
    m_index.push_back(q);
    return true;
}

// Unlinks the question from both list and index before deleting it, then closes the gap in the
// numbers: deleting 2 from 1, 2, 3 turns the old 3 into 2, and its choice letters change with its
// number.
bool MGenerator::deleteQuestion(MQuestion* q)
{
    const ListPosition pos = q ? m_questions.find(q) : nullptr;
    if (!pos)
        return false;
    m_questions.removeAt(pos);
    m_index.erase(std::find(m_index.begin(), m_index.end(), q));
    delete q;
    renumber();
    return true;
}

// No renumbering here, since taking away the last question leaves the numbers before it right.
bool MGenerator::deleteLastQuestion()
{
    if (m_questions.isEmpty())
        return false;
    delete m_questions.takeLast();
    m_index.pop_back();
    return true;
}

void MGenerator::deleteAllQuestions()
{
    while (!m_questions.isEmpty())
        delete m_questions.takeFirst();
    m_index.clear();
}

// On success the old question is deleted and the set owns the new one; on false the caller keeps
// the replacement. Number, format and spacing are not carried over, unlike in regenerateOne(), and
// duplicates are not checked.
bool MGenerator::replaceQuestion(MQuestion* old, MQuestion* replacement)
{
    const ListPosition pos = old ? m_questions.find(old) : nullptr;
    if (!pos || !replacement || replacement->hasInvalidContent())
        return false;
    m_questions.setAt(pos, replacement);
    indexQuestions();
    delete old;
    return true;
}

// Only the places are exchanged. Each question keeps its number until renumber() runs.
bool MGenerator::swapQuestions(MQuestion* a, MQuestion* b)
{
    const ListPosition pa = a ? m_questions.find(a) : nullptr;
    const ListPosition pb = b ? m_questions.find(b) : nullptr;
    if (!pa || !pb)
        return false;
    m_questions.setAt(pa, b);
    m_questions.setAt(pb, a);
    indexQuestions();
    return true;
}

// Moves a question to the target's place by swapping neighbours, so the others keep their order:
// in A, B, C, D, moving A to C gives B, C, A, D, and moving D to B gives A, D, B, C. The direction
// is judged by the question numbers, so they must rise with the position. Numbers are not changed
// here.
bool MGenerator::moveQuestion(MQuestion* moved, MQuestion* target)
{
    std::vector<MQuestion*> items = toVector(m_questions);
    int from = indexIn(items, moved);
    const int to = indexIn(items, target);
    if (from < 0 || to < 0)
        return false;
    if (target->number() > moved->number()) {
        while (from < to) {
            std::swap(items[size_t(from)], items[size_t(from + 1)]);
            ++from;
        }
    } else {
        while (from > to) {
            std::swap(items[size_t(from)], items[size_t(from - 1)]);
            --from;
        }
    }
    fromVector(m_questions, items);
    m_index = std::move(items);
    return true;
}

// Unlinks the questions without deleting them: from here on the list is the only thing that
// reaches them. Follow with restoreQuestions() on every path, thrown exceptions included, or they
// are lost.
void MGenerator::moveQuestionsTo(CObList& list)
{
    list.appendList(m_questions);
    m_questions.removeAll();
    m_index.clear();
}

// Pairs new and old questions by position and hands over spacing and answer format. Questions
// beyond the end of the old list, or all of them when it is null, take the set's spacing and keep
// their own format. Whether answers show comes from the set in both cases.
void MGenerator::restoreQuestionSettings(const CObList* oldList)
{
    ListPosition oldPos = oldList ? oldList->headPosition() : nullptr;
    for (ListPosition pos = m_questions.headPosition(); pos;) {
        MQuestion* q = asQuestion(m_questions.nextValue(pos));
        if (oldPos) {
            const MQuestion* old = asQuestion(oldList->nextValue(oldPos));
            q->setSpace(old->space());
            q->setAnswerFormat(old->answerFormat());
        } else {
            q->setSpace(m_spaceTrailing);
        }
        q->setAnswersRevealed(m_answersRevealed != 0);
    }
}

// Returns a question that the caller owns and that is not yet in the set. It tries again while the
// topic gives nothing or something invalid; after the last attempt the result is returned as it
// is, so null is possible and acceptQuestion() still has to check it.
MQuestion* MGenerator::generateOne()
{
    MQuestion* q = generateFromSettings();
    // Repeated after each attempt because generating may write the description anew.
    m_description = titleCase(m_description);
    for (int attempt = 1; attempt < kMaxGenerateAttempts && (!q || q->hasInvalidContent()); ++attempt) {
        delete q;
        q = generateFromSettings();
        m_description = titleCase(m_description);
    }
    if (!q || isCustomQuestionSet())
        return q;
    const int rule = preferences().noneOfThese();
    // Chance is drawn only under the Sometimes rule, where about half of the questions are given
    // the choice. Custom sets have already returned above and are left untouched.
    if (rule == MPreferences::Always || (rule == MPreferences::Sometimes && percentChance(50)))
        q->pickNoneOfThese();
    return q;
}

// Puts a fresh question in the old one's place and returns it; the old one is then deleted, so the
// caller must go on with the returned pointer. If no attempt gives a usable question, or the old
// one is not in the set, the old one is returned unchanged.
MQuestion* MGenerator::regenerateOne(MQuestion* old)
{
    if (!containsQuestion(old))
        return old;
    if (existingOptionsDialog())
        settingsToDialog();
    for (int attempt = 0; attempt < kMaxGenerateAttempts; ++attempt) {
        MQuestion* q = generateOne();
        if (q && attempt < kMaxGenerateAttempts - 1 && !containsDuplicate(q)) {
            // The new question takes over number, format, spacing, placement and choice letters,
            // so that the page around it need not be renumbered.
            if (old->isNumbered() && old->number() > 0)
                q->setNumber(old->number());
            q->setNumbered(old->isNumbered());
            q->setAnswersRevealed(old->answersRevealed());
            q->setAnswerFormat(old->answerFormat());
            q->setSpace(old->space());
            q->placement() = old->placement();
            char letters[5];
            old->choiceLetters(letters);
            q->setChoiceLetters(letters);
            // The old question is deleted only after its slot and the index point to the new one.
            m_questions.setAt(m_questions.find(old), q);
            indexQuestions();
            delete old;
            return q;
        }
        delete q;
    }
    return old;
}

// ---- Numbering and order ----

bool MGenerator::setStartNumber(int n)
{
    return setStartNumber(n, preferences().letters());
}

// Refuses zero and negative numbers without changing anything. The caller supplies the letters
// here instead of having them read from the preferences.
bool MGenerator::setStartNumber(int n, const QByteArray& letters)
{
    if (n <= 0)
        return false;
    m_startNum = n;
    renumber(letters);
    return true;
}

void MGenerator::renumber()
{
    renumber(preferences().letters());
}

// Numbers run on from the start number over the numbered questions; the others are skipped and use
// up no number. The letters must hold two groups of five, the first for odd numbers and the second
// for even ones. With a start number of 4, the first question gets the second group and the next,
// number 5, the first.
void MGenerator::renumber(const QByteArray& letters)
{
    int k = 0;
    for (ListPosition pos = m_questions.headPosition(); pos;) {
        MQuestion* q = asQuestion(m_questions.nextValue(pos));
        if (!q->isNumbered())
            continue;
        const int n = m_startNum + k;
        q->setNumber(n);
        q->setChoiceLetters(letters.constData() + (n % 2 == 1 ? 0 : 5));
        ++k;
    }
}

// Draws the questions one by one from a shrinking list. With four questions the first draw is from
// 0 to 3, the next from 0 to 2. A draw of 0 takes the foremost one left, so the order stays the
// same exactly when all draws are 0, and then the result is false.
bool MGenerator::scrambleQuestions()
{
    const int n = m_questions.count();
    if (n < 2)
        return false;
    bool changed = false;
    CObList remaining;
    moveQuestionsTo(remaining);
    for (int i = 0; i < n; ++i) {
        const int c = programRand() % (n - i);
        if (c != 0)
            changed = true;
        const ListPosition pos = remaining.positionAt(c);
        CObject* taken = remaining.valueAt(pos);
        remaining.removeAt(pos);
        m_questions.append(taken);
    }
    indexQuestions();
    // Numbers come from renumber alone: it skips unnumbered questions, which a number per
    // position would not.
    if (changed)
        renumber();
    return changed;
}

// ---- Texts ----

CString MGenerator::effectiveDirections() const
{
    return m_useCustomDirections ? m_customDirections : m_directions;
}

// Text equal to the topic's own directions switches custom directions off and clears them, so
// typing the original wording back restores the normal state. The placed box is reset because it
// belonged to the earlier text.
void MGenerator::setDirections(const CString& text)
{
    touchSettings();
    if (text.equals(m_directions)) {
        m_useCustomDirections = 0;
        m_customDirections.empty();
    } else {
        m_useCustomDirections = 1;
        m_customDirections = text;
    }
    m_directionsBox = MPlacedBox();
}

void MGenerator::setCustomDirections(const CString& text, bool use)
{
    touchSettings();
    m_customDirections = text;
    m_useCustomDirections = use ? 1 : 0;
}

void MGenerator::restoreTexts(const TextsSnapshot& texts)
{
    touchSettings();
    m_description = texts.description;
    m_directions = texts.directions;
}

// ---- Set-wide settings ----

// The settings' revision moves only with a new value: printing shows and hides the answers of
// every set, and a moved revision stores the set again at the next undo step.
void MGenerator::setAnswersRevealed(bool revealed)
{
    if (m_answersRevealed != (revealed ? 1 : 0))
        touchSettings();
    m_answersRevealed = revealed ? 1 : 0;
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->setAnswersRevealed(revealed);
}

void MGenerator::setSpacing(int twips)
{
    if (m_spaceTrailing != twips)
        touchSettings();
    m_spaceTrailing = twips;
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->setSpace(twips);
}

// The set's spacing stops at 0: 480 with a change of -600 gives 0. Each question receives the full
// change and applies it to its own spacing, which may differ from the set's.
void MGenerator::adjustSpacing(int delta)
{
    const qint32 spacing = qMax(0, m_spaceTrailing + delta);
    if (spacing != m_spaceTrailing)
        touchSettings();
    m_spaceTrailing = spacing;
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->adjustSpace(delta);
}

void MGenerator::setChoiceCount(int n)
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->setChoiceCount(n);
}

void MGenerator::scrambleChoices()
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        asQuestion(m_questions.nextValue(pos))->scrambleChoices(false);
}

bool MGenerator::allQuestionsHaveFormat(int format) const
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        if (asQuestion(m_questions.nextValue(pos))->answerFormat() != format)
            return false;
    return true;
}

bool MGenerator::containsNodeType(int kind) const
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        if (asQuestion(m_questions.nextValue(pos))->containsNodeType(kind))
            return true;
    return false;
}

bool MGenerator::containsGraphics() const
{
    for (ListPosition pos = m_questions.headPosition(); pos;)
        if (asQuestion(m_questions.nextValue(pos))->containsGraphics())
            return true;
    return false;
}

// Returns 0 when no question has such a choice, 1 when some have and 2 when all have; three out of
// five gives 1. An empty set gives 0.
int MGenerator::noneOfTheseUse() const
{
    int with = 0;
    for (ListPosition pos = m_questions.headPosition(); pos;)
        if (asQuestion(m_questions.nextValue(pos))->choiceIsNoneOfThese() >= 0)
            ++with;
    if (with == 0)
        return 0;
    return with == m_questions.count() ? 2 : 1;
}

// Fills the record from the set as it is now. The choice count is the largest that any question
// shows, and stays 0 for an empty set. Not for use while another thread reads the set, since
// settingsBytes() empties it for a moment.
void MGenerator::makeDividoRecord(MDividoGeneratorRecord& record)
{
    record.className = className().toQString();
    record.settings = settingsBytes();
    record.description = description().toQString();
    record.sourceProduct = importedFrom().toQString();
    record.choiceCount = 0;
    for (ListPosition pos = m_questions.headPosition(); pos;)
        record.choiceCount = qMax(record.choiceCount, asQuestion(m_questions.nextValue(pos))->choicesShown());
    record.usesGreatestInteger = containsNodeType(MExpression::GreatestInteger);
    record.usesCombinatorics
        = containsNodeType(MExpression::Permutations) || containsNodeType(MExpression::Combinations);
    record.usesVectors = containsNodeType(MExpression::VectorVariable);
    record.hasLineArt = containsGraphics();
    record.noneOfThese = noneOfTheseUse();
    // Custom directions that read the same as the topic's own do not count as a change; a custom
    // question set does.
    record.modifiedByUser
        = (usesCustomDirections() && m_customDirections != m_directions) || isCustomQuestionSet();

    // Wide enough that nothing wraps: the service lays the directions out itself.
    MMathList list;
    const CString directions = effectiveDirections();
    list.setBracketText(directions, 1440000, nullptr);
    // Directions that cannot be given as LaTeX leave the field empty and a warning in the log; the
    // rest of the record stays usable.
    if (list.hasMarkup(MarkupFormat::Latex)) {
        record.directions = list.delimitedMarkup(DelimitedForm::Latex).toQString();
    } else {
        record.directions.clear();
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "%s - Can't convert to directions to MathJax: '%s'", className().constData(),
            directions.constData());
    }
}

// ---- Copies ----

void MGenerator::copyFrom(const MGenerator& other)
{
    // Without this check, copying a set to itself would delete the questions it is about to clone.
    if (&other == this)
        return;
    deleteAllQuestions();
    // Each question by its own class: a topic's question keeps the fields it stores.
    for (ListPosition pos = other.m_questions.headPosition(); pos;)
        m_questions.append(asQuestion(other.m_questions.nextValue(pos))->clone());
    indexQuestions();
    m_startNum = other.m_startNum;
    m_directions = other.m_directions;
    m_description = other.m_description;
    m_customDirections = other.m_customDirections;
    m_useCustomDirections = other.m_useCustomDirections;
    m_answersRevealed = other.m_answersRevealed;
    m_spaceTrailing = other.m_spaceTrailing;
    touchSettings();
}

// The start number is zeroed as well as the questions left out, so sets that differ only in those
// two give the same bytes.
QByteArray MGenerator::bytesWithoutQuestions()
{
    CObList aside;
    moveQuestionsTo(aside);
    const qint32 savedStart = m_startNum;
    m_startNum = 0;
    QByteArray bytes;
    try {
        bytes = serializeToBytes(*this);
    } catch (...) {
        restoreQuestions(aside);
        m_startNum = savedStart;
        throw;
    }
    restoreQuestions(aside);
    m_startNum = savedStart;
    return bytes;
}

// Copies by storing and loading. The questions are moved away first, so none is cloned only to be
// thrown away; the caller owns the result.
MGenerator* MGenerator::cloneWithoutQuestions()
{
    CObList aside;
    moveQuestionsTo(aside);
    const qint32 revealed = m_answersRevealed;
    MGenerator* copy = nullptr;
    try {
        copy = cloneObjectOf(this);
    } catch (...) {
        restoreQuestions(aside);
        throw;
    }
    restoreQuestions(aside);
    // Loading takes the flag from the first question, which the copy lacks.
    copy->m_answersRevealed = revealed;
    return copy;
}

// The caller owns the copies. They are appended to what the list already holds, and a count of
// zero or less adds none.
void MGenerator::makeWorkingCopies(QList<MGenerator*>& out, int count)
{
    for (int i = 0; i < count; ++i)
        out.append(cloneWithoutQuestions());
}

// Makes a set that holds copies of the questions together with a record of where they came from:
// program, topic, description and settings. The caller owns it, and this set is unchanged
// afterwards.
MReadOnlyGenerator* MGenerator::toReadOnly()
{
    // Owned here until returned: copying the questions, the settings and the record can all throw.
    auto wrapper = std::make_unique<MReadOnlyGenerator>();
    wrapper->copyFrom(*this);
    // A set that is already read-only passes on the source details it carries, so wrapping it
    // again still names the first topic and not the wrapper. The options get a buffer of their
    // own, since each wrapper owns its buffer.
    if (auto* readOnly = dynamic_cast<MReadOnlyGenerator*>(this)) {
        wrapper->m_problemType = readOnly->m_problemType;
        wrapper->m_sourceProgram = readOnly->m_sourceProgram;
        wrapper->m_sourceDescription = readOnly->m_sourceDescription;
        wrapper->m_sourceClass = readOnly->m_sourceClass;
        wrapper->m_settingsBytes = readOnly->m_settingsBytes;
        if (readOnly->m_sourceOptions) {
            wrapper->m_sourceOptions = std::make_unique<QBuffer>();
            wrapper->m_sourceOptions->setData(readOnly->m_sourceOptions->data());
        }
        return wrapper.release();
    }
    if (!m_questions.isEmpty())
        wrapper->m_problemType = problemTypeOf(m_questions);
    wrapper->m_sourceProgram = programDisplayName();
    wrapper->m_sourceDescription = m_description;
    wrapper->m_settingsBytes = settingsBytes();
    wrapper->m_sourceClass = className();
    CObList aside;
    // The wrapper already has the questions, so the options record stores this set without them.
    moveQuestionsTo(aside);
    auto options = std::make_unique<QBuffer>();
    options->open(QIODevice::ReadWrite);
    try {
        CArchive ar(options.get(), CArchive::Storing);
        ar << qint32(1);
        ar.writeOwnedObject(this);
    } catch (...) {
        restoreQuestions(aside);
        throw;
    }
    restoreQuestions(aside);
    options->close();
    wrapper->m_sourceOptions = std::move(options);
    return wrapper.release();
}

// Like toReadOnly(), but the wrapper gets the very same question objects instead of clones. Until
// takeBackQuestions() runs, this set is empty and the wrapper must stay alive.
MReadOnlyGenerator* MGenerator::lendToReadOnly()
{
    // Storing a copy would first clone every question, figures and all.
    CObList mine;
    moveQuestionsTo(mine);
    std::unique_ptr<MReadOnlyGenerator> wrapper;
    try {
        wrapper.reset(toReadOnly());
    } catch (...) {
        restoreQuestions(mine);
        throw;
    }
    // toReadOnly() ran on an empty set and so could not tell the problem type; it is worked out
    // here from the questions held aside. A read-only set has passed its own type on already.
    if (!dynamic_cast<MReadOnlyGenerator*>(this) && !mine.isEmpty())
        wrapper->m_problemType = problemTypeOf(mine);
    wrapper->restoreQuestions(mine);
    return wrapper.release();
}

// The wrapper is left empty, so deleting it afterwards does not delete the questions. This set
// should still be empty, as the returned ones are appended.
void MGenerator::takeBackQuestions(MGenerator& wrapper)
{
    CObList mine;
    wrapper.moveQuestionsTo(mine);
    restoreQuestions(mine);
}

// Judges by the first question alone: 0 for free response, 1 for anything else. The list must not
// be empty.
int MGenerator::problemTypeOf(const CObList& questions)
{
    return asQuestion(questions.head())->answerFormat() != MQuestion::FreeResponse ? 1 : 0;
}

// A negative count is taken as 0; converted directly to size_t it would ask for an enormous
// reserve.
MLentQuestions::MLentQuestions(int sets)
{
    m_lent.reserve(size_t(std::max(sets, 0)));
}

// Returns the questions to their sets when the scope ends, also by an exception. Both the sets and
// the wrappers must therefore outlive this object.
MLentQuestions::~MLentQuestions()
{
    for (auto& [set, wrapper] : m_lent)
        set->takeBackQuestions(*wrapper);
}

MReadOnlyGenerator* MLentQuestions::lend(MGenerator& set)
{
    // The room is made before the questions move: recording them cannot fail once they have.
    if (m_lent.size() == m_lent.capacity())
        m_lent.reserve(m_lent.size() + 1);
    MReadOnlyGenerator* wrapper = set.lendToReadOnly();
    m_lent.emplace_back(&set, wrapper);
    return wrapper;
}

// Stores a full read-only copy just to measure how deeply its objects nest, then adds the levels
// an assignment puts above it. A set that is too deep to store at all counts as one level over the
// limit, so comparing with the limit still refuses it.
int MGenerator::depthInAssignment()
{
    int own;
    try {
        const std::unique_ptr<MReadOnlyGenerator> wrapper(toReadOnly());
        own = CArchive::storedDepth(wrapper.get());
    } catch (const MArchiveTooDeep&) {
        // The set's own record, stored by itself into the wrapper, is already too deep.
        own = CArchive::maxThreadObjectDepth + 1;
    }
    return kLevelsAboveInAssignment + own;
}

// ---- Title case ----

namespace {
struct TitleTables
{
    QStringList smallWords;
    QStringList phrases;
};

// Reverse alphabetical order puts a longer entry before a shorter one that begins it. Otherwise
// "SA" would match at the start of "SA + V", and "x" at the start of "x-coordinate", because a
// space or a hyphen ends a word.
QStringList descending(QStringList list)
{
    std::sort(list.begin(), list.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    std::reverse(list.begin(), list.end());
    return list;
}

// Built once, read-only afterwards: every thread reads them without a lock.
const TitleTables& titleTables()
{
    static const TitleTables tables {
        descending({"a", "an", "the", "and", "but", "or", "nor", "at", "by", "for", "from", "in", "into",
            "of", "off", "on", "onto", "out", "over", "up", "with", "to", "as", "if", "it", "its", "x", "y",
            "x-coordinate", "y-coordinate", "z-coordinate", "x-coordinates", "y-coordinates", "z-coordinates",
            "f", "g", "h", "f(x)", "g(x)", "h(x)", "w/", "vs", "cm", "mm", "km", "b",
            QString::fromUtf8("e\u02E3")}),
        descending({"Base e", "SA + V", "SA", "LCM", "GCF", "MAD", "IQR",
            "Limits - In Form of Definition of Derivative", "Limits - By", "Limits - At", "HL", "SSA", "AAS",
            "SAS", "ASA", "SSS", QString::fromUtf8("y\u00B2"), QString::fromUtf8("x\u00B2"),
            QString::fromUtf8("r\u00B2"), QString::fromUtf8("c\u00B2"), QString::fromUtf8("b\u00B2"),
            QString::fromUtf8("a\u00B2"), "Co-vertices", "Co-vertex", "Descartes' Rule of Signs",
            "Heron's Formula", "Euler's Formula", "The Product Property", "The Quotient Property",
            "The Distributive Property", "The Distance Formula", "The Midpoint Formula",
            "De Moivre's Theorem", "The Conjugate Root Theorem", "The Triangle Inequality Theorem",
            "The Triangle Angle Bisector Theorem", "The Pythagorean Theorem", "The Exterior Angle Theorem",
            "The Second Fundamental Theorem of Calculus", "The First Fundamental Theorem of Calculus",
            "The Mean Value Theorem", "The Rational Root Theorem", "The Remainder Theorem",
            "The Fundamental Theorem of Algebra", "The Binomial Theorem", "Y-Intercepts", "X-Intercepts",
            "Y-Intercept", "X-Intercept", "Y-Int", "X-Int", QString::fromUtf8("l'H\u00F4pital"),
            QString::fromUtf8("L'H\u00F4pital's Rule"), "2D", "3D", "nCr", "nPr", "The Quadratic Formula"}),
    };
    return tables;
}

bool isSeparator(QChar c)
{
    return QStringLiteral(" ()[]{},./:-").contains(c);
}

// The entry must end at a separator or at the end of the text, so "in" does not match inside
// "integer". The start is not checked here: titleCase() only asks at the beginning of a word.
bool matchesAt(const QString& text, int p, const QString& entry, Qt::CaseSensitivity cs)
{
    const int end = p + entry.size();
    if (end > text.size() || QStringRef(&text, p, entry.size()).compare(entry, cs) != 0)
        return false;
    return end == text.size() || isSeparator(text.at(end));
}
} // namespace

// Lower-cases everything, then walks from word to word: a listed phrase gets its own spelling, a
// small word stays lower case, and any other word gets a capital. "SOLVING FOR X" becomes "Solving
// for x". Running it on its own result should change nothing, which matters as generateOne()
// applies it repeatedly.
CString titleCase(const CString& text)
{
    const TitleTables& tables = titleTables();
    QString s = QString::fromUtf8(text.constData(), text.length()).toLower();
    int p = 0;
    while (p < s.size()) {
        if (p > 0 && !isSeparator(s.at(p - 1))) {
            ++p;
            continue;
        }
        bool matched = false;
        for (const QString& phrase : tables.phrases)
            if (matchesAt(s, p, phrase, Qt::CaseInsensitive)) {
                // The phrase replaces a stretch of its own length, so the positions after it stay
                // valid.
                s.replace(p, phrase.size(), phrase);
                p += phrase.size();
                matched = true;
                break;
            }
        // A small word that opens the text is capitalised like any other: "the slope of a line"
        // becomes "The Slope of a Line".
        if (!matched && p > 0)
            for (const QString& word : tables.smallWords)
                if (matchesAt(s, p, word, Qt::CaseSensitive)) {
                    p += word.size();
                    matched = true;
                    break;
                }
        if (matched)
            continue;
        s[p] = s.at(p).toUpper();
        ++p;
    }
    return CString(s.toUtf8());
}
