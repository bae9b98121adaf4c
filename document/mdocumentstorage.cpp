// Writing and reading the assignment: the container, the inner payload, the undo and upload forms,
// and safe saving and opening of files.
#include "document/mdocumentstorage.h"

#include "document/massignmentcontainer.h"
#include "document/mdocument.h"
#include "document/mdocumentcaches.h"
#include "document/mdocumentdefaults.h"
#include "document/mmfcdocument.h"
#include "document/mundostate.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/marchivelimits.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"
#include "foundation/program/mprogramversion.h"
#include "foundation/program/mversion.h"
#include "framework/mgenerator.h"
#include "framework/mpapersizes.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace {

// Looks the texts up in the "MDocument" context, although the code belongs to MDocumentStorage. A
// translation filed under another context would not be found, and the English text would be shown.
QString trDoc(const char* text)
{
    return QCoreApplication::translate("MDocument", text);
}

const char kApplicationName[] = "Duveri Raz-Iduzedo";

// The clock that stamps "SaveTime". While it is empty, writePayload takes the system's time. It is
// a function-local static, so it exists from its first use, whatever the order of start-up.
std::function<QDateTime()>& saveClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Makes the place a save writes to. While it is empty, saveToFile falls back to
// MSaveFileDestination.
SaveDestinationFactory& saveDestinationFactory()
{
    static SaveDestinationFactory factory;
    return factory;
}

// Saves through QSaveFile: the bytes go to a temporary file, and the target is replaced only by
// commit. Destroying this object without a commit leaves the old file as it was, which the "was
// not changed" messages in saveToFile rely on.
class MSaveFileDestination : public MSaveDestination
{
public:
    explicit MSaveFileDestination(const QString& path)
        : m_file(path)
    {
    }
    // Unbuffered: a write the disk refuses fails at once and marks the file, so commit refuses it
    // too (a buffered one would fail only in commit's flush, and Qt renames the cut file anyway).
    bool open() override { return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QIODevice* device() override { return &m_file; }
    bool flush() override { return m_file.flush(); }
    qint64 storedSize() override { return m_file.size(); }
    bool commit() override { return m_file.commit(); }
    void cancel() override { m_file.cancelWriting(); }
    QString errorString() const override { return m_file.errorString(); }

private:
    QSaveFile m_file;
};

// The system's reason, or ours when it gave none (a short write sets no error).
QString failureReason(const MSaveDestination& file)
{
    const QString why = file.errorString();
    // "Unknown error" is what Qt returns when no error was recorded, so it says no more than an
    // empty text and is treated the same.
    if (why.isEmpty() || why == QLatin1String("Unknown error"))
        return trDoc("The disk did not take the whole file; it may be full");
    return why;
}

std::function<void()>& readOnlyNoticeHook()
{
    static std::function<void()> hook;
    return hook;
}

// The keyed list's "GenericList" holds question sets only; anything else makes the file corrupt.
bool takeSetList(MSerializeHelper& helper, std::unique_ptr<CObList>& out, bool& refused)
{
    // Three results come out of here: true with a list, true with a null list when the key is
    // absent, and false with refused set. A null list is accepted by loadPayloadWith as a payload
    // without sets.
    refused = false;
    std::unique_ptr<CObject> taken(helper.takeObjectList("GenericList", true));
    if (!taken)
        return true;
    auto* list = dynamic_cast<CObList*>(taken.get());
    if (!list) {
        refused = true;
        return false;
    }
    // Ownership passes from the CObject pointer to the list pointer. The release comes only after
    // the cast succeeded, so an object that is not a list is still deleted by taken.
    taken.release();
    out.reset(list);
    // On this refusal and the one below, out keeps the list with its elements. The caller must
    // delete the elements, because the unique_ptr frees only the list.
    if (out->count() > MDocumentCore::maxSetsPerFile) {
        refused = true;
        return false;
    }
    // Each element is checked once here, which is what lets later code use
    // static_cast<MGenerator*> on the sets. The read-only wrappers that writePayload stores pass
    // too, being generators themselves.
    for (ListPosition pos = out->headPosition(); pos;) {
        if (!dynamic_cast<MGenerator*>(out->nextValue(pos))) {
            refused = true;
            return false;
        }
    }
    return true;
}

// The text cut to maxTextBytes at a character boundary; true when it was cut.
bool boundText(CString& text)
{
    if (text.length() <= MDocumentCore::maxTextBytes)
        return false;
    QByteArray bytes = text.toByteArray();
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back until the first
    // dropped byte starts one. If a three-byte character begins at maxTextBytes - 1, the byte at
    // the limit is a continuation; end moves back by one and the whole character goes. Reading
    // at(end) is in range because the text is longer than the limit.
    int end = MDocumentCore::maxTextBytes;
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    text = CString(bytes);
    return true;
}

// Laying out a text of megabytes takes seconds and gigabytes, and no page shows it.
bool boundTexts(MHeading& heading, CObList& sets)
{
    bool cut = false;
    // boundText stands first in the || so that it runs for every label; with cut first, the labels
    // after the first one shortened would be skipped.
    for (CString* text : {&heading.subtitle, &heading.title, &heading.nameLabel, &heading.dateLabel,
             &heading.periodLabel, &heading.additionalLabel})
        cut = boundText(*text) || cut;
    for (ListPosition pos = sets.headPosition(); pos;) {
        auto* set = static_cast<MGenerator*>(sets.nextValue(pos));
        // Copied only when too long: most texts are short, and an assignment holds thousands.
        if (set->standardDirections().length() > MDocumentCore::maxTextBytes) {
            CString directions = set->standardDirections();
            boundText(directions);
            set->setStandardDirections(directions);
            cut = true;
        }
        if (set->customDirections().length() > MDocumentCore::maxTextBytes) {
            CString custom = set->customDirections();
            boundText(custom);
            // The flag is read back from the set and passed along, so shortening the text does not
            // switch custom directions on or off.
            set->setCustomDirections(custom, set->usesCustomDirections());
            cut = true;
        }
        for (int i = 0; i < set->questionCount(); ++i) {
            MQuestion* question = set->questionAt(i);
            if (question->instruction().length() > MDocumentCore::maxTextBytes) {
                CString instruction = question->instruction();
                boundText(instruction);
                question->setInstruction(instruction.constData());
                cut = true;
            }
        }
    }
    return cut;
}

} // namespace

// Replaces the clock for later saves. An empty function brings back the system's time.
void setDocumentSaveClock(std::function<QDateTime()> clock)
{
    saveClock() = std::move(clock);
}

// Replaces the destination for later saves. An empty function brings back the ordinary file on
// disk.
void setSaveDestinationFactory(SaveDestinationFactory factory)
{
    saveDestinationFactory() = std::move(factory);
}

void setReadOnlyNoticeHook(std::function<void()> hook)
{
    readOnlyNoticeHook() = std::move(hook);
}

void showReadOnlyNotice()
{
    // The user's preference is asked first, so a notice that is switched off does not reach the
    // hook. Without a hook, nothing is shown.
    if (!(preferences().ShowReadOnlyNotice != 0))
        return;
    if (readOnlyNoticeHook())
        readOnlyNoticeHook()();
}

namespace {
// The limit on the payload before compression. Saving and loading both read it through
// payloadLimit(), so what a save accepts by size is also within what a load will unpack.
qint64 gPayloadLimit = MAssignmentContainer::maxPayloadBytes;
}

qint64 MDocumentStorage::payloadLimit()
{
    return gPayloadLimit;
}

void MDocumentStorage::setPayloadLimit(qint64 bytes)
{
    // Clamped to 0..maxPayloadBytes: -5 becomes 0, and anything above the container's own maximum
    // becomes that maximum. The limit can therefore be lowered but not raised past what the
    // container allows.
    gPayloadLimit = qBound(qint64(0), bytes, MAssignmentContainer::maxPayloadBytes);
}

// The upload form leaves the save time out, so its bytes do not depend on the moment they were
// made.
QByteArray MDocumentStorage::payloadBytes()
{
    return writePayload(true, !m_uploadForm);
}

// Settings and heading only. The time must stay out: restoreUndoStateFrom compares these bytes
// with a state's header, and a time stamp would make equal settings look different.
QByteArray MDocumentStorage::undoHeaderBytes()
{
    return writePayload(false, false);
}

// Layout of the payload: version, heading, then the keyed list. loadPayloadWith reads in the same
// order, so a change to one needs the other changed too. A failure does not throw: it is logged
// and flagged, and the bytes written up to then are still returned, so callers must look at the
// flag before using them.
QByteArray MDocumentStorage::writePayload(bool withSets, bool withTime)
{
    // Only a payload with the sets is one a save reports on.
    bool& failed = withSets ? m_storeFailed : m_headerStoreFailed;
    failed = false;
    if (withSets)
        m_storeFailure.clear();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    CArchive ar(&buffer, CArchive::Storing);
    try {
        // The payload's version. loadPayloadWith refuses anything above 1, so raising it here
        // shuts out readers that know only version 1.
        ar.writeInt32(1);
        m_heading.Serialize(ar);
        MSerializeHelper helper;
        // The keyed list owns the wrappers from the start, so a set that fails to store leaks none.
        auto* wrappers = new CObList;
        helper.putObject("GenericList", wrappers, false, true);
        // Each wrapper holds its set's own questions while it is stored; they go back to their
        // sets before the helper deletes the wrappers, whether the store succeeds or throws.
        MLentQuestions lent(withSets ? m_sets.count() : 0);
        // Without sets the loop does not run, and an empty "GenericList" is stored. An undo header
        // therefore loads as an ordinary payload with no sets, and the sets are handed to
        // loadPayloadWith separately.
        for (ListPosition pos = withSets ? m_sets.headPosition() : nullptr; pos;)
            wrappers->append(lent.lend(*static_cast<MGenerator*>(m_sets.nextValue(pos))));
        helper.putString("ProductName", CString(kApplicationName));
        helper.putString("ProductVersion", MVersion(KELBOR_VERSION_MAJOR, KELBOR_VERSION_MINOR).print(2));
        if (withTime) {
            const QDateTime now = saveClock() ? saveClock()() : QDateTime::currentDateTime();
            helper.putString("SaveTime", CString(now.toString(QStringLiteral("MM/dd/yy hh:mm:ss"))));
        }
        helper.putInt("StartNum", m_startNumber);
        helper.putInt("PageSize", m_pageSize);
        helper.putInt("Orientation", m_orientation);
        helper.putRect("DesiredMargins", m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
        helper.putInt("AnswersRevealed", m_answersRevealed);
        helper.putInt("NumColumns", m_numColumns);
        helper.store(ar);
    } catch (const MException& e) {
        MLogFile::addFormatted(programLog(), MLogFile::Error, "Storing EXCEPTION: %s", e.what());
        failed = true;
        // Worked out here, while the exception still has its own type: storeFailureText picks its
        // wording by dynamic_cast.
        if (withSets)
            m_storeFailure = storeFailureText(e);
    }
    ar.detachDevice();
    // The size before compression, which is what payloadLimit() bounds. It stays from the last
    // payload with sets, so it is read after compressedPayload() and not before.
    if (withSets)
        m_storedPayloadSize = bytes.size();
    return bytes;
}

// Finds the set to blame by storing the sets again, one at a time, into scratch buffers that are
// thrown away. It runs only after a failed store, so the extra work does not slow a normal save.
QString MDocumentStorage::storeFailureText(const MException& failure)
{
    // What passed a bound, by the bound; any other failure by the store's own words.
    const auto passed = [](const MException& e) {
        if (dynamic_cast<const MArchiveTooDeep*>(&e))
            return trDoc("maths nested inside other maths more deeply than a file keeps");
        if (dynamic_cast<const MArchiveTooMany*>(&e))
            return trDoc("a line or a stack of maths of more than %1 items or lines")
                .arg(archivelimits::maxMathListItems);
        if (dynamic_cast<const MArchiveMapFull*>(&e))
            return trDoc("more pieces than a file keeps");
        return QString::fromUtf8(e.what());
    };
    // Each set is stored alone where the payload holds it, so the first to fail is the one.
    int index = 0;
    // index counts from 0 and the message from 1: a failure with index 2 is reported as question
    // set 3, with its description to help the user find it.
    for (ListPosition pos = m_sets.headPosition(); pos; ++index) {
        auto* set = static_cast<MGenerator*>(m_sets.nextValue(pos));
        QByteArray scratch;
        QBuffer buffer(&scratch);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        try {
            ar.writeInt32(1);
            m_heading.Serialize(ar);
            MSerializeHelper helper;
            auto* wrappers = new CObList;
            helper.putObject("GenericList", wrappers, false, true);
            wrappers->append(set->toReadOnly());
            helper.store(ar);
        } catch (const MException& e) {
            ar.detachDevice();
            return trDoc(
                "Question set %1 (%2) holds %3.  Change or remove it and save again; the file on disk "
                "was not changed.")
                .arg(index + 1)
                .arg(set->description().toQString())
                .arg(passed(e));
        }
        ar.detachDevice();
    }
    // Reached when each set stores on its own, so the failure shows only when they are stored
    // together. No single set can be named, and the reason comes from the original exception.
    return trDoc("The assignment holds %1.  The file on disk was not changed.").arg(passed(failure));
}

// Building the payload also sets m_storeFailed, m_storeFailure and m_storedPayloadSize, so these
// are valid for a save only after this call. The upload form asks for compression level 9, other
// saves for the default level, -1.
QByteArray MDocumentStorage::compressedPayload()
{
    return MAssignmentContainer::compress(payloadBytes(), m_uploadForm ? 9 : -1);
}

bool MDocumentStorage::loadCompressedPayload(const QByteArray& bytes, bool showMessages)
{
    QByteArray payload;
    // The limit is passed in so that a small block cannot unpack to an unbounded size. Whatever
    // stops the unpacking is reported as a corrupted file.
    if (!MAssignmentContainer::uncompress(bytes, payload, payloadLimit())) {
        MAssignmentContainer::ReadResult result;
        result.outcome = MAssignmentContainer::Outcome::Corrupted;
        MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s",
            MAssignmentContainer::logLine(result).toUtf8().constData());
        if (showMessages)
            showMessage(MAssignmentContainer::messageTitle(result.outcome),
                MAssignmentContainer::messageText(result));
        return false;
    }
    return loadPayload(payload, showMessages);
}

bool MDocumentStorage::loadPayload(const QByteArray& bytes, bool showMessages)
{
    return loadPayloadWith(bytes, showMessages, nullptr);
}

// Reads everything into locals first and changes members only once nothing can be refused any
// more, so a false return leaves the document as it was. The sets in more are appended after the
// payload's own; on success more is emptied, and on failure its sets stay with the caller.
bool MDocumentStorage::loadPayloadWith(const QByteArray& bytes, bool showMessages, CObList* more)
{
    QByteArray data(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    // Empty input reads as version 0 and passes the test below; it is caught later as a read past
    // the end.
    const qint32 version = ar.readInt32();
    if (version > 1) {
        if (showMessages)
            showMessage(trDoc("Unable to Open Assignment"),
                trDoc(
                    "The assignment you are trying to open was saved with a newer version of our software.  "
                    "Please update your software and try again.  (%1 loading %2)")
                    .arg(1)
                    .arg(version));
        return false;
    }
    MHeading heading;
    MSerializeHelper helper;
    std::unique_ptr<CObList> list;
    bool refused = false;
    try {
        heading.Serialize(ar);
        helper.load(ar);
        // Plain reads past the end give zeros: a payload cut short is damage, not an empty assignment.
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        takeSetList(helper, list, refused);
        // Both lists end up in m_sets, so their sum is held to the limit, not each list alone.
        if (!refused && more && (list ? list->count() : 0) + more->count() > MDocumentCore::maxSetsPerFile)
            refused = true;
    } catch (const MException& e) {
        MLogFile::addFormatted(programLog(), MLogFile::Error, "Loading EXCEPTION: %s", e.what());
        // An exception can come after the list was taken out of the helper; its elements then
        // belong to this function and have to be deleted here.
        if (list)
            list->deleteAllElements();
        // Only a record that names a version above its own is from a newer release; anything else
        // that stops the reading is damage.
        const bool newer = dynamic_cast<const MLoadingFutureVersionException*>(&e) != nullptr;
        if (showMessages && newer)
            showMessage(trDoc("Unable to Open Assignment"),
                trDoc(
                    "The assignment you are trying to open was saved with a newer version of our software.  "
                    "Please update your software and try again."));
        else if (showMessages)
            showMessage(MAssignmentContainer::messageTitle(MAssignmentContainer::Outcome::Corrupted),
                MAssignmentContainer::messageText(
                    MAssignmentContainer::ReadResult {MAssignmentContainer::Outcome::Corrupted, 0, 0, {}}));
        return false;
    }
    if (refused) {
        if (list)
            list->deleteAllElements();
        MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s",
            "Loading error - File is probably corrupted (not a question set)");
        if (showMessages)
            showMessage(MAssignmentContainer::messageTitle(MAssignmentContainer::Outcome::Corrupted),
                MAssignmentContainer::messageText(
                    MAssignmentContainer::ReadResult {MAssignmentContainer::Outcome::Corrupted, 0, 0, {}}));
        return false;
    }

    // Read and dropped: nothing in the loading depends on the product or the time.
    CString ignored;
    helper.getString("ProductName", ignored);
    helper.getString("ProductVersion", ignored);
    helper.getString("SaveTime", ignored);
    // Each setting starts from the current value and is replaced only by one that is present and
    // in range. A stored start number of 0 fails start >= 1, so the current number stays.
    qint32 start = m_startNumber;
    if (helper.getInt("StartNum", start) && start >= 1 && start <= MDocumentCore::maxStartNumber)
        m_startNumber = start;
    qint32 pageSize = m_pageSize;
    if (helper.getInt("PageSize", pageSize) && pagelimits::isPaperCode(pageSize))
        m_pageSize = pageSize;
    // The paper size and the orientation are set before the margins, because setMargins refuses
    // margins that leave no printable area.
    updatePaperSize();
    helper.getInt("Orientation", m_orientation);
    MIntRect margins = m_margins;
    if (helper.getRect("DesiredMargins", margins) && !setMargins(margins))
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "Loading - margins %i, %i, %i, %i leave no printable area; kept the current ones", margins.left,
            margins.top, margins.right, margins.bottom);
    helper.getInt("AnswersRevealed", m_answersRevealed);
    qint32 columns = m_numColumns;
    if (helper.getInt("NumColumns", columns) && (columns == 1 || columns == 2))
        m_numColumns = columns;
    m_heading = heading;
    // takeFirst moves each set out of the list, so a set has one owner at a time and the list is
    // empty when its pointer frees it.
    if (list) {
        while (!list->isEmpty())
            m_sets.append(list->takeFirst());
    }
    while (more && !more->isEmpty())
        m_sets.append(more->takeFirst());
    // Unwrapping comes before boundTexts, so that the texts cut are those of the restored sets. It
    // also comes before hasReadOnlySets, so the notice appears only for sets that could not be
    // restored.
    restoreReadOnlySets();
    if (boundTexts(m_heading, m_sets))
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "Loading - texts longer than %i bytes were cut", MDocumentCore::maxTextBytes);
    invalidateLayout();
    if (hasReadOnlySets())
        showReadOnlyNotice();
    return true;
}

// Puts the set a wrapper stands for back in the wrapper's place. A wrapper that cannot give its
// set back stays in the list as a read-only set.
void MDocumentStorage::restoreReadOnlySets()
{
    touchLayout();
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        // nextValue moves pos on, so the position of the wrapper is kept for setAt. The wrapper is
        // deleted only after its place has been taken, and the order of the sets does not change.
        ListPosition here = pos;
        auto* wrapper = dynamic_cast<MReadOnlyGenerator*>(m_sets.nextValue(pos));
        if (!wrapper)
            continue;
        if (MGenerator* restored = wrapper->restoreSourceSet()) {
            m_sets.setAt(here, restored);
            delete wrapper;
        }
    }
}

// Storing writes the container; loading tries the legacy format first and then the container.
// loadLegacy puts the device back where it was when it fails, which the second attempt needs.
bool MDocumentStorage::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        // The container is written either way, but a set that failed to store is reported.
        MAssignmentContainer::write(ar, compressedPayload());
        return !m_storeFailed && m_storedPayloadSize <= payloadLimit();
    }
    if (loadLegacy(ar))
        return true;
    MLogFile::addFormatted(programLog(), MLogFile::Information, "Loading from file - Using v3 logic");
    const MAssignmentContainer::ReadResult result = MAssignmentContainer::read(ar);
    if (result.outcome != MAssignmentContainer::Outcome::Ok) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s",
            MAssignmentContainer::logLine(result).toUtf8().constData());
        showMessage(
            MAssignmentContainer::messageTitle(result.outcome), MAssignmentContainer::messageText(result));
        return false;
    }
    return loadCompressedPayload(result.block, true);
}

void MDocumentStorage::writeToDevice(QIODevice* device)
{
    // The device is reopened here in the mode the archive needs and is closed on return. If it
    // cannot be reopened, it stays closed and nothing is written.
    device->close();
    if (!device->open(QIODevice::ReadWrite))
        return;
    {
        CArchive ar(device, CArchive::Storing);
        Serialize(ar);
        ar.detachDevice();
    }
    device->close();
}

QByteArray MDocumentStorage::uploadBytes()
{
    // The flag acts through the whole write: payloadBytes leaves out the time and
    // compressedPayload uses level 9. It is cleared afterwards, or the next ordinary save would
    // take the upload form too.
    m_uploadForm = true;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeToDevice(&buffer);
    m_uploadForm = false;
    return bytes;
}

// Everything that can be refused without the disk is checked first: the number of sets, a failed
// store, the size. Only then is the destination opened, written, flushed, measured and committed,
// in that order. On failure it returns false with the reason in error, which may be null.
bool MDocumentStorage::saveToFile(const QString& path, QString* error)
{
    // The loader refuses such a file: better no file than one that cannot be opened again.
    if (setCount() > maxSetsPerFile) {
        if (error)
            *error = trDoc("This assignment has %1 question sets, but a file can hold at most %2.  Remove "
                           "some question sets and save again; the file on disk was not changed.")
                         .arg(setCount())
                         .arg(maxSetsPerFile);
        return false;
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        MAssignmentContainer::write(ar, compressedPayload());
        ar.detachDevice();
    }
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Tested only after compressedPayload() above, which sets the flag and the reason for this
    // very store.
    if (m_storeFailed)
        return fail(m_storeFailure.isEmpty()
                ? trDoc("The assignment could not be written completely; the file was not changed.")
                : trDoc("The assignment could not be written completely.  %1").arg(m_storeFailure));
    // The reader refuses a payload beyond its cap, so such a file would not open again.
    if (m_storedPayloadSize > payloadLimit())
        return fail(trDoc("This assignment takes %1 MB when stored, but a file can hold at most %2 MB.  "
                          "Remove some question sets, or lower the number of questions in the largest "
                          "ones, and save again; the file on disk was not changed.")
                        .arg((m_storedPayloadSize + (1 << 20) - 1) >> 20)
                        .arg((payloadLimit() + (1 << 20) - 1) >> 20));
    std::unique_ptr<MSaveDestination> file = saveDestinationFactory()
        ? saveDestinationFactory()(path)
        : std::make_unique<MSaveFileDestination>(path);
    // Ends the message with the promise that the old file is unchanged. It is used only up to and
    // including a failed commit, since commit is the step that replaces the file.
    auto kept
        = [&](const QString& why) { return fail(trDoc("%1.  The file on disk was not changed.").arg(why)); };
    if (!file->open())
        return kept(failureReason(*file));
    auto cancel = [&] {
        // The reason is read before cancelling, because QSaveFile records an error of its own when
        // writing is cancelled and would hide the real one.
        const QString why = failureReason(*file);
        file->cancel();
        return kept(why);
    };
    // A short count without an error is a disk that filled up part way: the next write says why.
    for (qint64 written = 0; written < bytes.size();) {
        // A partial write is continued from where it stopped. Of 100 bytes, a first write of 60
        // leaves 40 for the next; if that one takes none, the save is cancelled.
        const qint64 n = file->device()->write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return cancel();
        written += n;
    }
    if (!file->flush())
        return cancel();
    // A last comparison while the old file still exists: a new file of the wrong length must not
    // replace it.
    if (file->storedSize() != bytes.size())
        return cancel();
    if (!file->commit())
        return kept(failureReason(*file));
    // Saving takes no undo snapshot: the caller's slot is not to see this change.
    const bool blocked = blockSignals(true);
    setModified(false);
    // Puts back the earlier state instead of plain false, so a caller that had already blocked the
    // signals keeps them blocked.
    blockSignals(blocked);
    return true;
}

// Loads into a separate document and moves the content over only on success, so a file that does
// not open leaves the current assignment untouched.
bool MDocumentStorage::openFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    MDocument loaded;
    // Settings that the file lacks or gives out of range keep the values of a new document, not
    // those of the assignment now open.
    loaded.resetToNew();
    bool ok = false;
    {
        CArchive ar(&file, CArchive::Loading);
        try {
            ok = loaded.Serialize(ar);
        } catch (const MException& e) {
            MLogFile::addFormatted(programLog(), MLogFile::Error, "Loading EXCEPTION: %s", e.what());
            ok = false;
        }
        ar.detachDevice();
    }
    if (!ok) {
        if (error)
            *error = trDoc("The assignment could not be opened.");
        return false;
    }
    takeContentFrom(loaded);
    setModified(false);
    return true;
}

// Moves the sets instead of copying them: other has none afterwards. This document's own sets are
// deleted first, so pointers to them held elsewhere are no longer valid.
void MDocumentStorage::takeContentFrom(MDocument& other)
{
    deleteAllSets();
    while (!other.m_sets.isEmpty())
        m_sets.append(other.m_sets.takeFirst());
    m_pageSize = other.m_pageSize;
    m_orientation = other.m_orientation;
    m_paperWidthMm = other.m_paperWidthMm;
    m_paperHeightMm = other.m_paperHeightMm;
    m_margins = other.m_margins;
    m_tightLayout = other.m_tightLayout;
    m_answersRevealed = other.m_answersRevealed;
    m_startNumber = other.m_startNumber;
    m_heading = other.m_heading;
    m_numColumns = other.m_numColumns;
    m_modified = other.m_modified;
    m_pageCount = other.m_pageCount;
    // Loading reset every question's layout already.
    invalidateDocumentLayout();
}

// Copies everything but the sets. The undo code fills its scratch document this way before
// loading, so a setting the payload does not carry survives: m_tightLayout is not among the stored
// keys and would otherwise be lost on undo.
void MDocumentStorage::copySettingsFrom(const MDocumentStorage& other)
{
    touchLayout();
    m_pageSize = other.m_pageSize;
    m_orientation = other.m_orientation;
    m_paperWidthMm = other.m_paperWidthMm;
    m_paperHeightMm = other.m_paperHeightMm;
    m_margins = other.m_margins;
    m_tightLayout = other.m_tightLayout;
    m_answersRevealed = other.m_answersRevealed;
    m_startNumber = other.m_startNumber;
    m_heading = other.m_heading;
    m_numColumns = other.m_numColumns;
    m_modified = other.m_modified;
    m_pageCount = other.m_pageCount;
    m_lastPageSize = other.m_lastPageSize;
    m_lastOrientation = other.m_lastOrientation;
}

void MDocumentStorage::adoptRestored(MDocument& loaded)
{
    const bool blocked = blockSignals(true);
    // Whether answers are shown is remembered before takeContentFrom overwrites it, and set again
    // afterwards: undo keeps the present view, not the one at the time of the snapshot. Signals
    // are blocked so that the restoring is not announced as a change.
    const bool shown = answersRevealed();
    takeContentFrom(loaded);
    setModified(true);
    setAnswersRevealed(shown);
    blockSignals(blocked);
}

bool MDocumentStorage::restoreSnapshot(const QByteArray& snapshot)
{
    MDocument loaded;
    // Has to come before the load, which keeps these values wherever the snapshot has none.
    loaded.copySettingsFrom(*this);
    if (!loaded.loadCompressedPayload(snapshot, false))
        return false;
    adoptRestored(loaded);
    return true;
}

// Rebuilds the whole document from a state: the sets are decoded first, then joined to the header
// in a scratch document. This document and revisions change only when every step has succeeded.
bool MDocumentStorage::restoreUndoState(const MUndoState& state, std::vector<std::vector<quint64>>* revisions)
{
    CObList sets;
    std::vector<std::vector<quint64>> decoded;
    if (!state.decodeSets(sets, decoded))
        return false;
    MDocument loaded;
    loaded.copySettingsFrom(*this);
    const bool ok = loaded.loadPayloadWith(state.m_header, false, &sets);
    // After a successful load the list is already empty; after a failed one this frees the decoded
    // sets.
    sets.deleteAllElements();
    if (!ok || !state.applyNumbering(loaded.m_sets))
        return false;
    if (revisions)
        *revisions = std::move(decoded);
    adoptRestored(loaded);
    return true;
}

namespace {

bool numberedAs(const MGenerator& set, qint32 start, const std::vector<MQuestion::Numbering>& numbering)
{
    return set.startNumber() == start && MUndoState::numberedAs(set, numbering);
}

} // namespace

// Goes to another undo state while keeping the sets both states share, with their measured layout.
// current must describe the document as it stands; where the set count, the header or a set's
// record shows otherwise, the whole state is restored instead. Decoding happens before any change,
// so a false return leaves the document as it was.
bool MDocumentStorage::restoreUndoStateFrom(const MUndoState& state, const MUndoState& current,
    const MUndoStateMaker& maker, std::vector<std::vector<quint64>>* revisions)
{
    const int count = current.setCount();
    const int wanted = state.setCount();
    // Settings, paper and heading lay out every page again: the whole state is as cheap.
    if (count != setCount() || state.m_header != current.m_header || undoHeaderBytes() != current.m_header
        || m_headerStoreFailed)
        return restoreUndoState(state, revisions);
    // The sets by their present position. These pointers stay usable after the sets are taken off
    // m_sets below, and are then what keeps the reused sets reachable.
    std::vector<MGenerator*> live;
    live.reserve(size_t(count));
    for (ListPosition pos = m_sets.headPosition(); pos;)
        live.push_back(static_cast<MGenerator*>(m_sets.nextValue(pos)));
    // A set whose record both states hold stays as it is, wherever it moved.  The records by
    // address, sorted once (one record may stand for several sets: the first unused one serves).
    std::vector<std::pair<const MUndoState::Record*, int>> held;
    held.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        if (const MUndoState::Record* record = current.m_sets[size_t(i)].record.get())
            held.emplace_back(record, i);
    std::sort(held.begin(), held.end());
    // Hands out each held set once. Pairs sort by address and then index, and a used one gets
    // index -1, which keeps the order intact. With (r,0) and (r,2), the first call gives 0, the
    // second 2, and the third -1.
    auto takeHeld = [&held](const MUndoState::Record* record) {
        auto it = std::lower_bound(held.begin(), held.end(), std::make_pair(record, -1));
        for (; it != held.end() && it->first == record; ++it) {
            if (it->second >= 0) {
                const int i = it->second;
                it->second = -1;
                return i;
            }
        }
        return -1;
    };
    // source[j] is the present position of the set wanted at j, or -1 when it must be decoded.
    // reused marks the present sets that survive; the others are deleted later.
    std::vector<int> source(size_t(wanted), -1);
    std::vector<bool> reused(size_t(count), false);
    int fresh = 0;
    for (int j = 0; j < wanted; ++j) {
        const MUndoState::Set& entry = state.m_sets[size_t(j)];
        const int i = entry.record && entry.numbering ? takeHeld(entry.record.get()) : -1;
        if (i < 0) {
            ++fresh;
            continue;
        }
        // An edit that took no step is undone with the whole state, as it always was.
        if (!maker.holds(*live[size_t(i)], current.m_sets[size_t(i)].record))
            return restoreUndoState(state, revisions);
        source[size_t(j)] = i;
        reused[size_t(i)] = true;
    }
    // Decoded in the order they are wanted, before anything changes: one that does not load
    // leaves the document as it was.
    CObList made;
    std::vector<std::vector<quint64>> madeRevisions;
    madeRevisions.reserve(size_t(fresh));
    for (int j = 0; j < wanted; ++j) {
        if (source[size_t(j)] >= 0)
            continue;
        if (!state.decodeSets(j, j + 1, made, madeRevisions)) {
            made.deleteAllElements();
            return false;
        }
    }
    // The pages change from the first set that is not the same object with the same numbers.
    int first = std::min(count, wanted);
    // With five sets and the third one to go, source is 0, 1, 3, 4 and first becomes 2. If only
    // the last one goes, all four match and first stays 4. The numbering is read only when
    // source[j] is j, which implies that the entry has one.
    for (int j = 0; j < std::min(count, wanted); ++j) {
        const MUndoState::Set& entry = state.m_sets[size_t(j)];
        if (source[size_t(j)] != j || !numberedAs(*live[size_t(j)], entry.startNumber, *entry.numbering)) {
            first = j;
            break;
        }
    }
    std::vector<std::vector<quint64>> all;
    all.reserve(size_t(wanted));
    const bool blocked = blockSignals(true);
    const bool shown = answersRevealed();
    {
        const MLocalLayoutChange local(*this, first);
        touchLayoutFrom(first);
        // Only takes the sets off the list. They live on through live, and are either appended
        // again or deleted below.
        while (m_sets.count() > first)
            m_sets.takeLast();
        // The questions of the sets that go, by revision: one the state's record was made with is
        // still that record's question, measured already, and takes the decoded copy's place.
        CObList aside;
        // The sets before first each have source[j] equal to j and so are marked reused; nothing
        // still in m_sets is deleted here.
        for (int i = 0; i < count; ++i) {
            if (reused[size_t(i)])
                continue;
            MGenerator* gone = live[size_t(i)];
            // The cache is keyed by the set's address. Its entries go before the set does, or a
            // new set at the same address could find them.
            for (auto it = m_directionsCache.begin(); it != m_directionsCache.end();)
                it = it->first.first == gone ? m_directionsCache.erase(it) : std::next(it);
            // The questions are moved out before the set is deleted, so they outlive it and can be
            // used again.
            gone->moveQuestionsTo(aside);
            delete gone;
        }
        std::vector<MQuestion*> spare;
        spare.reserve(size_t(aside.count()));
        std::unordered_map<quint64, size_t> kept;
        kept.reserve(size_t(aside.count()));
        for (ListPosition pos = aside.headPosition(); pos;) {
            auto* q = static_cast<MQuestion*>(aside.nextValue(pos));
            // emplace keeps the first question of a revision. A second one with the same revision
            // stays in spare without an entry and is deleted at the end.
            kept.emplace(q->contentRevision(), spare.size());
            spare.push_back(q);
        }
        // Empties the list without deleting the questions, which spare now holds.
        aside.removeAll();
        CObList restored;
        size_t next = 0;
        ListPosition pos = m_sets.headPosition();
        for (int j = 0; j < wanted; ++j) {
            const MUndoState::Set& entry = state.m_sets[size_t(j)];
            MGenerator* set = nullptr;
            if (j < first) {
                set = static_cast<MGenerator*>(m_sets.nextValue(pos));
            } else if (source[size_t(j)] >= 0) {
                set = live[size_t(source[size_t(j)])];
                m_sets.append(set);
            } else {
                // made was filled in increasing j, and this loop takes from it in the same order,
                // so the first set left is the one for j. madeRevisions runs parallel to it
                // through next.
                CObject* object = made.takeFirst();
                // A set stored as its read-only wrapper comes back as the set it wraps where it can.
                if (auto* wrapper = dynamic_cast<MReadOnlyGenerator*>(object)) {
                    if (MGenerator* source = wrapper->restoreSourceSet()) {
                        delete wrapper;
                        object = source;
                    }
                }
                set = static_cast<MGenerator*>(object);
                std::vector<quint64>& made = madeRevisions[next];
                // Questions are matched by position, so the state's revisions, the decoded
                // revisions and the set's questions must be equal in number; otherwise the decoded
                // questions are kept.
                if (entry.revisions && entry.revisions->size() == size_t(set->questionCount())
                    && made.size() == entry.revisions->size()) {
                    for (int q = 0; q < set->questionCount(); ++q) {
                        const quint64 revision = (*entry.revisions)[size_t(q)];
                        const auto found = kept.find(revision);
                        if (found == kept.end()
                            || !set->replaceQuestion(set->questionAt(q), spare[found->second]))
                            continue;
                        // The question now belongs to the set. Its slot is cleared so that the
                        // clean-up below does not delete it, and its entry is erased so that no
                        // other set gets it too.
                        spare[found->second] = nullptr;
                        kept.erase(found);
                        // The question now in this place carries the kept revision, so the
                        // reported one has to match it.
                        made[size_t(q)] = revision;
                    }
                }
                set->setAnswersRevealed(shown);
                m_sets.append(set);
                restored.append(set);
            }
            // Numbers are written only where they differ, so a reused set that kept its place in
            // the numbering is not touched.
            if (!numberedAs(*set, entry.startNumber, *entry.numbering)) {
                set->setStoredStartNumber(entry.startNumber);
                const int numbered = std::min(set->questionCount(), int(entry.numbering->size()));
                for (int q = 0; q < numbered; ++q)
                    set->questionAt(q)->setNumbering((*entry.numbering)[size_t(q)]);
            }
            if (source[size_t(j)] < 0)
                all.push_back(std::move(madeRevisions[next++]));
            else
                all.push_back(MUndoState::revisionsOf(*set));
        }
        // Deletes the questions that found no new place; the cleared slots are null, and deleting
        // null does nothing.
        for (MQuestion* q : spare)
            delete q;
        // Only the newly decoded sets need their texts bounded. restored is just a view of them:
        // it is emptied without deleting, since m_sets holds the sets.
        boundTexts(m_heading, restored);
        restored.removeAll();
        setModified(true);
    }
    blockSignals(blocked);
    if (hasReadOnlySets())
        showReadOnlyNotice();
    if (revisions)
        *revisions = std::move(all);
    return true;
}

// A trial run in a scratch document; this one does not change. The sets are checked by setsDecode,
// so the header is loaded without any.
bool MDocumentStorage::undoStateLoads(const MUndoState& state)
{
    if (!state.setsDecode())
        return false;
    MDocument scratch;
    scratch.copySettingsFrom(*this);
    return scratch.loadPayloadWith(state.m_header, false, nullptr);
}

bool MDocumentStorage::loadLegacy(CArchive& ar)
{
    QIODevice* device = ar.device();
    // Remembered because a failed attempt has already read part of the data; the container has to
    // be read from this same place.
    const qint64 start = device ? device->pos() : 0;
    auto legacy = std::make_unique<MMFCDocument>();
    bool ok = false;
    try {
        ok = legacy->load(ar, true, false);
    } catch (const MException&) {
        // An exception here only means that the data is not in the legacy format, so it is neither
        // logged nor shown, and the next format is tried.
        ok = false;
    }
    if (ok) {
        copyFromLegacy(*legacy);
        return true;
    }
    if (QIODevice* d = ar.device())
        d->seek(start);
    return false;
}

void MDocumentStorage::copyFromLegacy(MMFCDocument& legacy)
{
    // The legacy code 2 becomes 1 and any other value becomes 0.
    m_orientation = legacy.orientationCode == 2 ? 1 : 0;
    if (!setMargins(legacy.desiredMargins))
        m_margins = preferences().Margins;
    m_tightLayout = (preferences().TightLayout != 0 ? 1 : 0);
    m_answersRevealed = legacy.answersRevealed;
    // The same range as in loadPayloadWith; a number outside it leaves the current one.
    if (legacy.startNumber >= 1 && legacy.startNumber <= MDocumentCore::maxStartNumber)
        m_startNumber = legacy.startNumber;
    m_modified = false;
    m_numColumns = 2;
    m_heading.setFromLegacy(legacy);
    deleteAllSets();
    // The sets move over, so the legacy document is left without them and can be destroyed without
    // harm to this one.
    while (!legacy.sets.isEmpty())
        m_sets.append(legacy.sets.takeFirst());
    if (boundTexts(m_heading, m_sets))
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "Loading - texts longer than %i bytes were cut", MDocumentCore::maxTextBytes);
    const int code = legacyPageSizeCode(legacy.physicalSize);
    if (code != m_pageSize) {
        m_pageSize = code;
        updatePaperSize();
    }
    invalidateLayout();
}

// A size that the paper table does not know becomes letter, so a code always comes back. Twips are
// 1/1440 inch: letter, 8.5 by 11 inches, is 12240 by 15840.
int legacyPageSizeCode(const MIntPoint& physical)
{
    const papersizes::Paper* paper = papersizes::fromLegacyTwips(physical.x, physical.y);
    return (paper ? *paper : papersizes::letter).code;
}
