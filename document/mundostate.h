#pragma once
// MUndoState: one step of the undo history, the whole document as it was.  MUndoStateMaker takes
// them so that a step costs what the edit changed, not what the file holds.
//
// A state holds the document's settings and heading (the payload without its sets), and each set's
// stored record compressed on its own.  The numbers and choice letters of a set's questions and
// its first number are kept beside the record, not in it: renumbering after an edit rewrites them in
// every set after the edited one.  A set whose own settings and whose questions' contents have the
// revisions they had when the last state was taken shares that state's record.
#include "framework/mquestion.h"

#include <QByteArray>

#include <memory>
#include <unordered_map>
#include <vector>

class CObList;
class CRuntimeClass;
class MDocumentCore;
class MDocumentStorage;
class MGenerator;

class MUndoState
{
public:
    int setCount() const { return int(m_sets.size()); }
    // Set index of this state keeps the very record that set otherIndex of other keeps.
    bool sharesRecord(int index, const MUndoState& other, int otherIndex) const;
    // Bytes held by this state alone or shared with others, compressed (for the benchmarks).
    qint64 storedBytes() const;
    // The revisions of the set's questions, and whether its questions carry these numbers.
    static std::vector<quint64> revisionsOf(const MGenerator& set);
    static bool numberedAs(const MGenerator& set, const std::vector<MQuestion::Numbering>& numbering);

private:
    friend class MUndoStateMaker;
    friend class MDocumentStorage;

public:
    // A set's stored form, and the class it was made from.
    struct Record
    {
        QByteArray compressed;
        const CRuntimeClass* kind = nullptr;
    };

private:
    struct Set
    {
        // Null when the set could not be stored: the state then does not load.
        std::shared_ptr<const Record> record;
        qint32 startNumber = 0;
        std::shared_ptr<const std::vector<MQuestion::Numbering>> numbering;
        // The revisions of the set's questions when the record was made: a question that still has
        // one is that record's question, and a restore can keep it instead of decoding it again.
        std::shared_ptr<const std::vector<quint64>> revisions;
    };

    // The sets as the records hold them, appended to out (owned by the caller), with their
    // questions' revisions as they came from the records; false, nothing appended, when a record
    // does not load.
    bool decodeSets(CObList& out, std::vector<std::vector<quint64>>& revisions) const;
    // The same for the sets from index from up to to (not included); revisions are appended too.
    bool decodeSets(int from, int to, CObList& out, std::vector<std::vector<quint64>>& revisions) const;
    // Every record decodes (one at a time: nothing of them is kept).
    bool setsDecode() const;
    static std::unique_ptr<MGenerator> decodeSet(const Set& entry);
    // The numbers taken apart, put back into the sets made from this state (in its order).
    bool applyNumbering(const CObList& sets) const;

    QByteArray m_header;
    std::vector<Set> m_sets;
};

class MUndoStateMaker
{
public:
    // The document as it is now.
    std::shared_ptr<const MUndoState> take(MDocumentStorage& document);
    // The document was just made from the state: its sets are new objects, and those whose
    // questions still have the revisions they came from the records with (whatever loading changed
    // since moved them) share the state's records at the next step.
    void adopt(const MDocumentCore& document, const std::shared_ptr<const MUndoState>& state,
        const std::vector<std::vector<quint64>>& revisions);
    void clear();
    // The set is as this maker last stored it, into record: nothing changed it since.
    bool holds(MGenerator& set, const std::shared_ptr<const MUndoState::Record>& record) const;

private:
    struct Kept
    {
        // The last step or restore that saw the set; the others' entries go after it.
        quint64 pass = 0;
        quint64 settings = 0;
        std::shared_ptr<const std::vector<quint64>> revisions;
        std::shared_ptr<const MUndoState::Record> record;
        std::shared_ptr<const std::vector<MQuestion::Numbering>> numbering;
    };

    void dropUnseen(quint64 pass, size_t seen);

    std::unordered_map<const MGenerator*, Kept> m_kept;
    quint64 m_pass = 0;
    QByteArray m_header;
};
