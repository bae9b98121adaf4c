#pragma once
// MDocumentStorage: writing and reading the assignment: the container, the inner payload, the undo
// and upload forms, files of the older layout, and safe saving and opening of files.
#include "document/mdocumentpagination.h"
#include "framework/mpapersizes.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class MDocument;
class MMFCDocument;
class QDateTime;
class QIODevice;
class MUndoState;
class MUndoStateMaker;

// The file a save fills: written whole, then put in the place of the old one by commit.  A
// QSaveFile by default; tests give one that fails where a full disk does.  Every failure leaves
// errorString() with the system's reason.
class MSaveDestination
{
public:
    virtual ~MSaveDestination() = default;
    virtual bool open() = 0;
    // Valid after open; the bytes may stay in its buffers until flush.
    virtual QIODevice* device() = 0;
    virtual bool flush() = 0;
    // What the system holds of the new file so far.
    virtual qint64 storedSize() = 0;
    virtual bool commit() = 0;
    virtual void cancel() = 0;
    virtual QString errorString() const = 0;
};
using SaveDestinationFactory = std::function<std::unique_ptr<MSaveDestination>(const QString& path)>;
// Null gives the QSaveFile.
void setSaveDestinationFactory(SaveDestinationFactory factory);

// Tells the teacher that a file's read-only sets cannot be regenerated, when the preference allows
// it, through the hook the shell installs; without one nothing is shown.
void showReadOnlyNotice();
void setReadOnlyNoticeHook(std::function<void()> hook);

class MException;

class MDocumentStorage : public MDocumentPagination
{
public:
    explicit MDocumentStorage(QObject* parent = nullptr)
        : MDocumentPagination(parent)
    {
    }

    // Storing writes the container; loading reads any known layout, appending to the sets.
    bool Serialize(CArchive& ar);
    QByteArray payloadBytes();
    bool loadPayload(const QByteArray& bytes, bool showMessages);
    QByteArray compressedPayload();
    bool loadCompressedPayload(const QByteArray& bytes, bool showMessages);
    void writeToDevice(QIODevice* device);
    QByteArray uploadBytes();
    bool loadLegacy(CArchive& ar);
    void copyFromLegacy(MMFCDocument& legacy);
    void restoreReadOnlySets();
    // Saves through a temporary file that replaces the old one only once the system holds all of
    // it: on any failure the old file stays, the document stays modified, and the reason is given
    // in error.
    bool saveToFile(const QString& path, QString* error = nullptr);
    // Reads into a fresh document and takes its content only when the whole file loaded.
    bool openFile(const QString& path, QString* error = nullptr);
    // Moves everything a loaded document holds into this one (the sets are replaced).  Its sets
    // are taken as its loading left them: nothing measured since.
    void takeContentFrom(MDocument& other);

    // The largest payload that is saved and opened (MAssignmentContainer::maxPayloadBytes); tests
    // lower it to reach it with small documents.  Never raised above that cap.
    static qint64 payloadLimit();
    static void setPayloadLimit(qint64 bytes);

    // ---- Undo ----
    // Loads the snapshot into a fresh document and swaps it in only when it loaded; the answers
    // stay shown or hidden as they are, and no signal is emitted.
    bool restoreSnapshot(const QByteArray& snapshot);
    // The same for a state of the undo history; revisions gets its questions' revisions as they
    // came from the state (what loading changed since has moved them).
    bool restoreUndoState(const MUndoState& state, std::vector<std::vector<quint64>>* revisions = nullptr);
    // The same, from the state current that maker took of this document last: only the sets whose
    // records differ between the two are made again, and the pages are laid out again from the
    // first of them.  What no longer is as current holds it (an edit without a step) makes it
    // restore the whole state.  revisions gets every set's.
    bool restoreUndoStateFrom(const MUndoState& state, const MUndoState& current,
        const MUndoStateMaker& maker, std::vector<std::vector<quint64>>* revisions = nullptr);
    // The state would restore: checked without holding a second assignment.
    bool undoStateLoads(const MUndoState& state);
    // The payload without its sets and the time: what an undo state keeps besides the sets.
    QByteArray undoHeaderBytes();

protected:
    bool m_uploadForm = false;

private:
    void copySettingsFrom(const MDocumentStorage& other);
    // Takes a restored document's content in place of this one's, the answers shown as they are
    // and no signal emitted.
    void adoptRestored(MDocument& loaded);
    QByteArray writePayload(bool withSets, bool withTime);
    // As loadPayload, with the sets of more (when given) after the payload's own; they are taken
    // only when it loads.
    bool loadPayloadWith(const QByteArray& bytes, bool showMessages, CObList* more);

    // Which set a failed store stopped at and why, for the teacher; empty when not found.
    QString storeFailureText(const MException& failure);

    bool m_storeFailed = false;
    QString m_storeFailure;
    bool m_headerStoreFailed = false;
    // Bytes of the payload last stored, before compression.
    qint64 m_storedPayloadSize = 0;
};

// Legacy physical sizes in twips to paper codes (papersizes::fromLegacyTwips), else Letter.
int legacyPageSizeCode(const MIntPoint& physical);
// The time written as "SaveTime" (tests fix it); null gives the clock.
void setDocumentSaveClock(std::function<QDateTime()> clock);
