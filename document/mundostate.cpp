/*
 * Splits a document into undo steps and turns steps back into question sets. Taking a step walks
 * the sets: an unchanged one hands over the record of the step before, a changed one is stored
 * anew with its numbers blanked, and the numbers are kept beside the record. On the way back
 * decodeSets makes new sets from the records and applyNumbering gives them their numbers, matched
 * by position. After a restore, adopt ties the new set objects to the state's records; without it
 * the next step would store them all again. Steps share records, numberings and revision lists
 * through pointers to const data.
 */
#include "document/mundostate.h"

#include "document/massignmentcontainer.h"
#include "document/mdocumentstorage.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mexception.h"
#include "foundation/program/mlogfile.h"
#include "framework/mgenerator.h"
#include "framework/mreadonlygenerator.h"

#include <QBuffer>

#include <algorithm>

namespace {

// A step is taken after every edit and is never saved: speed over size.
constexpr int kRecordLevel = 1;

std::vector<MQuestion*> questionsOf(const MGenerator& set)
{
    std::vector<MQuestion*> out;
    out.reserve(size_t(set.questionCount()));
    for (int i = 0; i < set.questionCount(); ++i)
        out.push_back(set.questionAt(i));
    return out;
}

// The set's stored form (its read-only wrapper, as a file holds it) with the numbering blanked,
// uncompressed; the set is left as it was, also when storing throws.
QByteArray storeWithoutNumbering(MGenerator& set)
{
    // The pointers are gathered before the set lends its questions out, so blanking and putting
    // back do not depend on what the set's own list holds meanwhile.
    const std::vector<MQuestion*> questions = questionsOf(set);
    std::vector<MQuestion::Numbering> numbering;
    numbering.reserve(questions.size());
    for (MQuestion* q : questions)
        numbering.push_back(q->numbering());
    const qint32 start = set.startNumber();
    // Declared before the wrapper and the loan, so it is destroyed after them: the questions are
    // back in the set first, then they get their numbers again. This holds for a return and for an
    // exception alike.
    struct PutBack
    {
        MGenerator& set;
        const std::vector<MQuestion*>& questions;
        const std::vector<MQuestion::Numbering>& numbering;
        qint32 start;
        ~PutBack()
        {
            for (size_t i = 0; i < questions.size(); ++i)
                questions[i]->setNumbering(numbering[i]);
            set.setStoredStartNumber(start);
        }
    } putBack {set, questions, numbering, start};
    // With the numbers blanked, a set whose first number moves from 5 to 6 through an edit further
    // up still gives the same bytes, and its record stays valid.
    for (MQuestion* q : questions)
        q->setNumbering(MQuestion::Numbering());
    set.setStoredStartNumber(0);
    // The wrapper holds the set's own questions while it is stored, none copied; they go back
    // before it is deleted.
    std::unique_ptr<MReadOnlyGenerator> wrapper;
    MLentQuestions lent;
    wrapper.reset(lent.lend(set));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    try {
        ar.writeOwnedObject(wrapper.get());
    } catch (...) {
        // The archive lets go of the buffer before the exception leaves; unwinding then ends the
        // loan and puts the numbers back.
        ar.detachDevice();
        throw;
    }
    ar.detachDevice();
    return bytes;
}

// Builds a new vector instead of changing the kept one, because earlier states still point at that
// and must keep the numbers of their own time.
std::shared_ptr<const std::vector<MQuestion::Numbering>> numberingOfSet(const MGenerator& set)
{
    auto out = std::make_shared<std::vector<MQuestion::Numbering>>();
    out->reserve(size_t(set.questionCount()));
    for (int i = 0; i < set.questionCount(); ++i)
        out->push_back(set.questionAt(i)->numbering());
    return out;
}

} // namespace

// One revision for each question, in question order, so a changed order shows as well: swapping
// questions with revisions 7 and 9 turns {7, 9} into {9, 7}, which no longer matches.
std::vector<quint64> MUndoState::revisionsOf(const MGenerator& set)
{
    std::vector<quint64> out;
    out.reserve(size_t(set.questionCount()));
    for (int i = 0; i < set.questionCount(); ++i)
        out.push_back(set.questionAt(i)->contentRevision());
    return out;
}

bool MUndoState::numberedAs(const MGenerator& set, const std::vector<MQuestion::Numbering>& numbering)
{
    // The counts must agree first, as the loop indexes the vector by question.
    if (size_t(set.questionCount()) != numbering.size())
        return false;
    for (int i = 0; i < set.questionCount(); ++i)
        if (set.questionAt(i)->numbering() != numbering[size_t(i)])
            return false;
    return true;
}

namespace {
// Compared in place: an undo step walks every set of the document and most are as they were.
bool revisedAs(const MGenerator& set, const std::vector<quint64>& revisions)
{
    if (size_t(set.questionCount()) != revisions.size())
        return false;
    for (int i = 0; i < set.questionCount(); ++i)
        if (set.questionAt(i)->contentRevision() != revisions[size_t(i)])
            return false;
    return true;
}
} // namespace

qint64 MUndoState::storedBytes() const
{
    // A record shared by several states is counted in each of them, so adding up the totals of a
    // history gives more than it really holds. Numberings and revisions are left out.
    qint64 total = m_header.size();
    for (const Set& set : m_sets)
        total += set.record ? set.record->compressed.size() : 0;
    return total;
}

bool MUndoState::sharesRecord(int index, const MUndoState& other, int otherIndex) const
{
    if (index < 0 || index >= setCount() || otherIndex < 0 || otherIndex >= other.setCount())
        return false;
    // Compares the pointers, not the bytes: two records stored separately do not count as shared
    // even when equal, and neither do two sets without a record.
    return m_sets[size_t(index)].record
        && m_sets[size_t(index)].record == other.m_sets[size_t(otherIndex)].record;
}

// Returns the set with the blank numbers of its record; the numbering only serves here to check
// the question count. The numbers themselves come from applyNumbering. Null stands for a missing
// record, a failed decompression, an archive error or an object that is not a set.
std::unique_ptr<MGenerator> MUndoState::decodeSet(const Set& entry)
{
    QByteArray bytes;
    if (!entry.record || !entry.numbering
        || !MAssignmentContainer::uncompress(
            entry.record->compressed, bytes, MDocumentStorage::payloadLimit()))
        return nullptr;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    std::unique_ptr<CObject> object;
    try {
        object.reset(ar.readOwnedObject());
    } catch (const MException& e) {
        MLogFile::addFormatted(programLog(), MLogFile::Error, "Undo EXCEPTION: %s", e.what());
    }
    // Input that ends early can still yield an object, so the result is refused by this flag as
    // well.
    const bool cut = ar.hasReadPastEnd();
    ar.detachDevice();
    auto* set = dynamic_cast<MGenerator*>(object.get());
    if (cut || !set || set->questionCount() != int(entry.numbering->size()))
        return nullptr;
    (void)object.release();
    return std::unique_ptr<MGenerator>(set);
}

bool MUndoState::decodeSets(CObList& out, std::vector<std::vector<quint64>>& revisions) const
{
    return decodeSets(0, setCount(), out, revisions);
}

bool MUndoState::decodeSets(
    int from, int to, CObList& out, std::vector<std::vector<quint64>>& revisions) const
{
    // Collects aside first, so that out and revisions are touched only once every set in the range
    // has decoded. The list holds released pointers, hence the explicit deletion on failure.
    CObList made;
    std::vector<std::vector<quint64>> taken;
    // The range is cut to the sets there are: with 3 sets, -1 to 9 decodes 0 to 2. An empty range
    // succeeds and appends nothing.
    for (int i = std::max(from, 0); i < std::min(to, setCount()); ++i) {
        std::unique_ptr<MGenerator> set = decodeSet(m_sets[size_t(i)]);
        if (!set) {
            made.deleteAllElements();
            return false;
        }
        // Taken straight after decoding, before anything else can touch the questions; adopt needs
        // exactly these values.
        taken.push_back(revisionsOf(*set));
        made.append(set.release());
    }
    out.appendList(made);
    for (std::vector<quint64>& one : taken)
        revisions.push_back(std::move(one));
    return true;
}

bool MUndoState::setsDecode() const
{
    for (const Set& entry : m_sets)
        if (!decodeSet(entry))
            return false;
    return true;
}

bool MUndoState::applyNumbering(const CObList& sets) const
{
    if (sets.count() != int(m_sets.size()))
        return false;
    // The index and the list position advance together, so the sets must come in the state's
    // order.
    size_t i = 0;
    for (ListPosition pos = sets.headPosition(); pos; ++i) {
        auto* set = static_cast<MGenerator*>(sets.nextValue(pos));
        const std::vector<MQuestion::Numbering>& numbering = *m_sets[i].numbering;
        if (set->questionCount() != int(numbering.size()))
            return false;
        set->setStoredStartNumber(m_sets[i].startNumber);
        for (int q = 0; q < set->questionCount(); ++q)
            set->questionAt(q)->setNumbering(numbering[size_t(q)]);
    }
    return true;
}

std::shared_ptr<const MUndoState> MUndoStateMaker::take(MDocumentStorage& document)
{
    auto state = std::make_shared<MUndoState>();
    const QByteArray header = document.undoHeaderBytes();
    // Equal bytes share one block.
    if (header != m_header)
        m_header = header;
    state->m_header = m_header;
    state->m_sets.reserve(size_t(document.setCount()));
    // The entries are kept and updated in place: a step allocates only for the sets it stores.
    const quint64 pass = ++m_pass;
    size_t seen = 0;
    const CObList& sets = document.sets();
    for (ListPosition pos = sets.headPosition(); pos;) {
        auto* set = static_cast<MGenerator*>(sets.nextValue(pos));
        MUndoState::Set entry;
        entry.startNumber = set->startNumber();
        // Makes an empty entry for a set not seen before; its null record leads to the storing
        // branch below.
        Kept& key = m_kept[set];
        try {
            // The address alone does not show that the set is unchanged: its class, its settings
            // revision and the revisions of its questions must match too.
            if (key.record && key.record->kind == set->runtimeClass()
                && key.settings == set->settingsRevision() && revisedAs(*set, *key.revisions)) {
#ifndef NDEBUG
                // A change that moves neither its question's nor its set's revision would be lost
                // by undo.
                QByteArray held;
                // Debug builds store every reused set again to compare the bytes, so steps there
                // cost far more than in release builds.
                MAssignmentContainer::uncompress(key.record->compressed, held);
                if (held != storeWithoutNumbering(*set))
                    qFatal("A question set changed without a change of its revisions");
#endif
            } else {
                auto record = std::make_shared<MUndoState::Record>();
                record->compressed
                    = MAssignmentContainer::compress(storeWithoutNumbering(*set), kRecordLevel);
                record->kind = set->runtimeClass();
                key.settings = set->settingsRevision();
                key.revisions = std::make_shared<const std::vector<quint64>>(MUndoState::revisionsOf(*set));
                key.record = std::move(record);
                key.numbering.reset();
            }
            // Renumbering rewrites the numbers of every set after an edit: most keep theirs.
            if (!key.numbering || !MUndoState::numberedAs(*set, *key.numbering))
                key.numbering = numberingOfSet(*set);
            key.pass = pass;
            ++seen;
            entry.record = key.record;
            entry.numbering = key.numbering;
            entry.revisions = key.revisions;
        } catch (const MException& e) {
            MLogFile::addFormatted(programLog(), MLogFile::Error, "Undo storing EXCEPTION: %s", e.what());
            // The cleared entry has pass 0, which no step uses, and is not counted as seen, so
            // dropUnseen removes it and the next step tries to store the set again.
            key = Kept();
            // The set still gets its place in the state, to keep the indexes in line with the
            // document. The empty numbering means that applyNumbering finds no null pointer there.
            entry.numbering = std::make_shared<std::vector<MQuestion::Numbering>>();
        }
        state->m_sets.push_back(std::move(entry));
    }
    dropUnseen(pass, seen);
    return state;
}

void MUndoStateMaker::dropUnseen(quint64 pass, size_t seen)
{
    // Each seen set has one entry, so equal counts mean that nothing is stale and the walk is
    // saved. With 5 entries and 4 seen, the one with an older pass goes.
    if (m_kept.size() == seen)
        return;
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = it->second.pass == pass ? std::next(it) : m_kept.erase(it);
}

void MUndoStateMaker::adopt(const MDocumentCore& document, const std::shared_ptr<const MUndoState>& state,
    const std::vector<std::vector<quint64>>& revisions)
{
    m_header = state->m_header;
    const quint64 pass = ++m_pass;
    size_t seen = 0;
    // If the counts differ, sets and records cannot be paired: nothing is adopted, the old entries
    // are dropped and the next step stores every set.
    if (document.setCount() == state->setCount() && revisions.size() == size_t(state->setCount())) {
        size_t i = 0;
        const CObList& sets = document.sets();
        for (ListPosition pos = sets.headPosition(); pos; ++i) {
            auto* set = static_cast<MGenerator*>(sets.nextValue(pos));
            const MUndoState::Set& entry = state->m_sets[i];
            if (!entry.record)
                continue;
            Kept& key = m_kept[set];
            key.settings = set->settingsRevision();
            // The revisions from decoding are kept, not the questions' present ones. A question
            // changed since then fails the comparison in take, and its set is stored anew. An
            // equal vector already held is reused rather than copied.
            if (entry.revisions && *entry.revisions == revisions[i])
                key.revisions = entry.revisions;
            else if (!key.revisions || *key.revisions != revisions[i])
                key.revisions = std::make_shared<const std::vector<quint64>>(revisions[i]);
            key.record = entry.record;
            key.numbering = entry.numbering;
            key.pass = pass;
            ++seen;
        }
    }
    dropUnseen(pass, seen);
}

bool MUndoStateMaker::holds(MGenerator& set, const std::shared_ptr<const MUndoState::Record>& record) const
{
    // Looks the set up without adding an entry. Numbers play no part in the answer, since the
    // record does not hold them. A matching record that is not null also means that the entry has
    // its revisions, as they are set together.
    const auto kept = m_kept.find(&set);
    return record && kept != m_kept.end() && kept->second.record == record
        && record->kind == set.runtimeClass() && kept->second.settings == set.settingsRevision()
        && revisedAs(set, *kept->second.revisions);
}

void MUndoStateMaker::clear()
{
    // States already taken keep their records through their own pointers; only the sharing ends,
    // so the next step stores every set. The pass counter may run on, because entries are only
    // compared with the current pass.
    m_kept.clear();
    m_header.clear();
}
