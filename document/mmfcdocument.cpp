/*
 * Reads an older assignment into a plain record of question sets, page values and heading fields.
 * load peeks at the first bytes to choose between the two layouts, and both pass their sets
 * through takeSets, which checks them before they enter the record. The record owns its sets and
 * deletes them when loading fails with an MException or when it is destroyed. load does not call
 * reset, so it relies on the constructor's defaults and expects a fresh record. After a failed
 * load the other fields may be partly filled, so the record should be dropped.
 */
#include "document/mmfcdocument.h"

#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/mdocumentstorage.h"
#include "document/mheading.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"
#include "framework/mgenerator.h"
#include "framework/mpapersizes.h"
#include "framework/mreadonlygenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDevice>
#include <QtEndian>

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MMFCDocument, CObject, 1)

namespace {

QString trMfc(const char* text)
{
    return QCoreApplication::translate("MFC Document", text);
}

// Layout 2 begins with these four values in this order, each a little-endian 32-bit integer, 16
// bytes together.
constexpr qint32 kMagics[4] = {8012006, 3132007, 8152008, 4082010};

} // namespace

MMFCDocument::MMFCDocument()
{
    reset();
}

MMFCDocument::~MMFCDocument()
{
    deleteSets();
}

// Each set leaves the list before it is deleted, so the list never holds a dangling pointer and is
// empty afterwards; calling this again does nothing.
void MMFCDocument::deleteSets()
{
    while (!sets.isEmpty())
        delete sets.takeFirst();
}

void MMFCDocument::Serialize(CArchive&) { }

// Defaults are Letter paper with the margins and heading texts of the preferences. They matter
// most for layout 1, which has no fields for the four labels or the additional-field flag, so
// those keep the values set here.
void MMFCDocument::reset()
{
    deleteSets();
    const MPreferences& defaults = preferences();
    answersRevealed = 0;
    startNumber = 1;
    physicalSize.set(papersizes::letterWidthTwips, papersizes::letterHeightTwips);
    desiredMargins = defaults.Margins;
    // The margins are widths taken off each side: a Letter page is 12240 twips wide, so margins of
    // 720 left and right leave 10800.
    printableSize.set(physicalSize.x - desiredMargins.right - desiredMargins.left,
        physicalSize.y - desiredMargins.bottom - desiredMargins.top);
    paperSizeCode = 1;
    orientationCode = 1;
    minMargins.set(360, 360, 360, 360);
    const MHeading heading = defaultHeading(defaults);
    subtitle = heading.subtitle;
    title = heading.title;
    nameLabel = heading.nameLabel;
    dateLabel = heading.dateLabel;
    periodLabel = heading.periodLabel;
    additionalLabel = heading.additionalLabel;
    docVersion = 1;
    includeNameLine = heading.includeName;
    includeDateLine = heading.includeDate;
    includePeriodLine = heading.includePeriod;
    includeAdditionalField = heading.includeAdditional;
    includeVersion = heading.includeVersion;
}

// Owns the list from the first line, whatever happens after, so a caller must not free it again.
// Either every element is moved into sets or none is; a null list changes nothing.
void MMFCDocument::takeSets(CObList* list)
{
    std::unique_ptr<CObList> owned(list);
    if (!owned)
        return;
    // Too many elements, a null element or one of another class refuses the whole list. The loop
    // stops at the first bad element.
    bool allSets = owned->count() <= MDocument::maxSetsPerFile;
    for (ListPosition pos = owned->headPosition(); pos && allSets;)
        allSets = dynamic_cast<MGenerator*>(owned->nextValue(pos)) != nullptr;
    if (!allSets) {
        // The unique_ptr frees just the list object, so the elements have to be deleted here
        // before the throw.
        owned->deleteAllElements();
        throw MArchiveUnexpectedClass();
    }
    while (!owned->isEmpty())
        sets.append(owned->takeFirst());
    // The record has one flag for the whole assignment, and the first set's state decides it.
    if (auto* first = static_cast<MGenerator*>(sets.head()))
        answersRevealed = first->answersRevealed() ? 1 : 0;
}

// This layout has no keys, so the order and width of each read are the format: the sets come
// first, then the fields, with the two paper codes as 16-bit values among 32-bit ones. Swapping
// two reads would shift everything after them.
void MMFCDocument::readV1(CArchive& ar)
{
    // Read element by element as owned objects: a back-reference would make two owners.
    auto* list = new CObList;
    // Until takeSets is called the list belongs to this function, so a failed read must free both
    // elements and list. takeSets stays outside the try block, because it frees the list itself
    // and the handler would delete it a second time.
    try {
        const int count = ar.readElementCount();
        for (int i = 0; i < count; ++i)
            list->append(ar.readOwnedObject());
    } catch (...) {
        list->deleteAllElements();
        delete list;
        throw;
    }
    takeSets(list);
    if (ar.readInt32() != 1)
        throwFutureVersion();
    startNumber = ar.readInt32();
    printableSize.x = ar.readInt32();
    printableSize.y = ar.readInt32();
    physicalSize.x = ar.readInt32();
    physicalSize.y = ar.readInt32();
    paperSizeCode = ar.readInt16();
    orientationCode = ar.readInt16();
    ar.readString(subtitle);
    ar.readString(title);
    docVersion = ar.readInt32();
    includeNameLine = ar.readInt32();
    includeDateLine = ar.readInt32();
    includePeriodLine = ar.readInt32();
    includeVersion = ar.readInt32();
    ar >> desiredMargins;
    ar >> minMargins;
    // The fields are fixed: data that ran out before them is not an assignment.
    if (ar.hasReadPastEnd())
        throw MArchiveEndOfFile();
}

bool MMFCDocument::load(CArchive& ar, bool quiet, bool noReadOnlyNotice)
{
    QIODevice* device = ar.device();
    if (!device) {
        MLogFile::addFormatted(programLog(), MLogFile::Error, "Loading - ERROR: pFile == NULL");
        return false;
    }
    // Loads from a memory buffer log their progress at debug level, so they don't fill the log the
    // way opening a file may.
    const bool memory = qobject_cast<QBuffer*>(device) != nullptr;
    const char* kind = memory ? "memory" : "file";
    const qint32 progress = memory ? MLogFile::Debug : MLogFile::Information;
    MLogFile::addFormatted(programLog(), progress, "Loading from %s - Begin", kind);
    const qint64 pos = device->pos();
    const qint64 size = device->size();
    auto* fileDevice = qobject_cast<QFileDevice*>(device);
    const QByteArray name = fileDevice ? fileDevice->fileName().toUtf8() : QByteArray();
    MLogFile::addFormatted(programLog(), progress, "Loading from %s - Info {%llu, %llu, '%s'}", kind,
        static_cast<unsigned long long>(pos), static_cast<unsigned long long>(size), name.constData());

    bool layout2 = false;
    // The layout test reads the device directly and then seeks back, so the archive still starts
    // at the first byte. Data of 16 bytes or fewer cannot hold more than the magic numbers and is
    // taken as layout 1, as is data where one of the four differs.
    if (size - pos > 16) {
        MLogFile::addFormatted(programLog(), MLogFile::Debug, "Loading from %s - Reading flags", kind);
        char head[16];
        const qint64 got = device->read(head, 16);
        device->seek(pos);
        if (got == 16) {
            layout2 = true;
            for (int i = 0; i < 4; ++i)
                layout2 = layout2 && qFromLittleEndian<qint32>(head + 4 * i) == kMagics[i];
        }
    }

    if (!layout2) {
        MLogFile::addFormatted(programLog(), progress, "Loading from %s - Using v1 logic", kind);
        try {
            readV1(ar);
        } catch (const MException& e) {
            // readV1 takes the sets before it reads the fields, so a failure in a later field
            // leaves sets filled; they are removed here.
            deleteSets();
            MLogFile::addFormatted(
                programLog(), MLogFile::Error, "Loading from %s v1 - EXCEPTION: %s", kind, e.what());
            if (!quiet)
                MDocument::showMessage(trMfc("Unexpected Error"),
                    trMfc(
                        "Sorry, we were unable to open this assignment.\n\nIf it was created with a "
                        "different "
                        "program, it must be saved by\nversion 1.45 or greater of that program before it can "
                        "be opened by this program.\n\nYou may also want to check this program for updates "
                        "and try again."));
            return false;
        }
        // Layout 1 ends here: the read-only sets are neither restored nor announced on this path.
        return true;
    }

    MLogFile::addFormatted(programLog(), progress, "Loading from %s - Using v2 logic", kind);
    // Steps the archive over the magic numbers that were already compared above.
    for (int i = 0; i < 4; ++i)
        ar.readInt32();
    const qint32 serial = ar.readInt32();
    MLogFile::addFormatted(
        programLog(), MLogFile::Debug, "Loading from %s - Serial version is %i", kind, serial);
    if (serial != 1) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "Loading from %s - Version %i is unknown. Failing.", kind, serial);
        if (!quiet)
            MDocument::showMessage(trMfc("Loading From a Newer Version"),
                trMfc(
                    "You are attempting to load an unknown version (P2-%1).\n\nThis file was probably saved "
                    "with a newer version of the software.\n\nPlease check for updates and try to open this "
                    "file again (click Help > Check for updates).")
                    .arg(serial));
        return false;
    }
    // Declared outside the try block because the fields below are still read from it after the
    // sets have been taken.
    MSerializeHelper helper;
    try {
        helper.load(ar);
        MLogFile::addFormatted(programLog(), progress, "Loading from %s - Phase 2", kind);
        std::unique_ptr<CObject> taken(helper.takeObjectList("GenericList", true));
        // A record without the list still loads, as an assignment with no sets.
        if (taken) {
            auto* list = dynamic_cast<CObList*>(taken.get());
            if (!list)
                throw MArchiveUnexpectedClass();
            // Ownership passes to takeSets, which frees the list on failure too. Without the
            // release it would be deleted twice.
            taken.release();
            takeSets(list);
        }
    } catch (const MException& e) {
        deleteSets();
        MLogFile::addFormatted(
            programLog(), MLogFile::Error, "Loading from %s - EXCEPTION: %s", kind, e.what());
        if (!quiet)
            MDocument::showMessage(trMfc("Unexpected Error"),
                trMfc(
                    "Sorry, we were unable to open this assignment.\n\nThis may be because it was created "
                    "with a newer version of our software.\n\nPlease check for updates and try to open this "
                    "file again."));
        return false;
    }
    MLogFile::addFormatted(programLog(), progress, "Loading from %s - Phase 3", kind);
    // The paper and orientation fields are 16 bits wide while getInt fills a 32-bit value, so they
    // go through this variable and are assigned only when getInt reports success.
    qint32 value = 0;
    helper.getInt("StartNum", startNumber);
    helper.getInt("DocVersion", docVersion);
    helper.getInt("IncludeNameLine", includeNameLine);
    helper.getInt("IncludeDateLine", includeDateLine);
    helper.getInt("IncludePeriodLine", includePeriodLine);
    helper.getInt("IncludeVersion", includeVersion);
    helper.getInt("IncludeAdditionalField", includeAdditionalField);
    if (helper.getInt("PaperSizeCode", value))
        paperSizeCode = qint16(value);
    if (helper.getInt("Orientation", value))
        orientationCode = qint16(value);
    helper.getString("Subtitle", subtitle);
    helper.getString("Title", title);
    helper.getString("NameLabel", nameLabel);
    helper.getString("DateLabel", dateLabel);
    helper.getString("PeriodLabel", periodLabel);
    helper.getString("AdditionalLabel", additionalLabel);
    // "PageSize" is the printable area inside the margins; the sheet itself is under
    // "PhysicalPageSize".
    helper.getSize("PageSize", printableSize.x, printableSize.y);
    helper.getSize("PhysicalPageSize", physicalSize.x, physicalSize.y);
    helper.getRect("DesiredMargins", desiredMargins);
    helper.getRect("MinMargins", minMargins);

    MLogFile::addFormatted(programLog(), progress, "Loading from %s - Phase 4", kind);
    // Indents the log lines written while the sets are restored; the same three spaces are taken
    // off again afterwards.
    if (MLogFile* log = programLog())
        log->linePrefix += "   ";
    restoreReadOnlySets();
    if (MLogFile* log = programLog())
        log->removeFromPrefix(CString("   "));
    MLogFile::addFormatted(programLog(), progress, "Loading from %s - Finished", kind);
    // Asked after the restoring, so it concerns just the sets that could not be turned back. The
    // name is empty for anything but a file device, so loading from memory shows no notice.
    if (hasReadOnlySets() && !name.isEmpty() && !noReadOnlyNotice)
        showReadOnlyNotice();
    return true;
}

// Replaces each read-only wrapper by the set it can recreate, at the same position, so the order
// of the questions stays. A wrapper that gives null remains in the list.
void MMFCDocument::restoreReadOnlySets()
{
    for (ListPosition pos = sets.headPosition(); pos;) {
        // nextValue moves pos on to the next element, so the current position is kept for setAt.
        ListPosition here = pos;
        auto* wrapper = dynamic_cast<MReadOnlyGenerator*>(sets.nextValue(pos));
        if (!wrapper)
            continue;
        if (MGenerator* restored = wrapper->restoreSourceSet()) {
            // The new set takes the place in the list before the wrapper is deleted, so the list
            // does not point at a freed object.
            sets.setAt(here, restored);
            delete wrapper;
        }
    }
}

bool MMFCDocument::hasReadOnlySets() const
{
    for (ListPosition pos = sets.headPosition(); pos;) {
        if (dynamic_cast<MReadOnlyGenerator*>(sets.nextValue(pos)))
            return true;
    }
    return false;
}

// The older flags are integers and any nonzero value counts as on, so 2 becomes true just as 1
// does. m_area is left as it was.
void MHeading::setFromLegacy(const MMFCDocument& legacy)
{
    subtitle = legacy.subtitle;
    title = legacy.title;
    nameLabel = legacy.nameLabel;
    dateLabel = legacy.dateLabel;
    periodLabel = legacy.periodLabel;
    additionalLabel = legacy.additionalLabel;
    version = legacy.docVersion;
    includeName = legacy.includeNameLine != 0;
    includeDate = legacy.includeDateLine != 0;
    includePeriod = legacy.includePeriodLine != 0;
    includeAdditional = legacy.includeAdditionalField != 0;
    includeVersion = legacy.includeVersion != 0;
}
