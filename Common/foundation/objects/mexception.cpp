#include "foundation/objects/mexception.h"

#include <QCoreApplication>

MException::MException(const char* englishText)
    : m_message(QCoreApplication::translate("QObject", englishText))
{
}

MException::~MException() = default;

#define KELBOR_DEFINE_EXCEPTION(ClassName, BaseName, text)                                                   \
    ClassName::ClassName()                                                                                   \
        : BaseName(text)                                                                                     \
    {                                                                                                        \
    }

KELBOR_DEFINE_EXCEPTION(MArchiveWrongMode, MArchiveException,
    "Attempting to read from archive in write mode or write in read mode")
KELBOR_DEFINE_EXCEPTION(MArchiveMapFull, MArchiveException, "Archive's object map is full")
KELBOR_DEFINE_EXCEPTION(MArchiveNullClass, MArchiveException, "Called WriteClass() with NULL value")
KELBOR_DEFINE_EXCEPTION(MArchiveInvalidSchema, MArchiveException,
    "Invalid schema: Attempt to read/write a class that is not serializable")
KELBOR_DEFINE_EXCEPTION(MArchiveUnknownSchema, MArchiveException,
    "Schema being loaded does not match that of runtime class and class is not versionable")
KELBOR_DEFINE_EXCEPTION(
    MArchiveUnexpectedTagType, MArchiveException, "Object tag found when class tag was expected")
KELBOR_DEFINE_EXCEPTION(MArchiveUnknownClass, MArchiveException, "Unknown class stored in archive")
KELBOR_DEFINE_EXCEPTION(MArchiveInvalidIndex, MArchiveException, "Class or object index not in array")
KELBOR_DEFINE_EXCEPTION(MArchiveBadIndex, MArchiveException, "Class or object index refers to incorrect type")
KELBOR_DEFINE_EXCEPTION(
    MArchiveCreateObjectFailed, MArchiveException, "Failed to create object from class name")
KELBOR_DEFINE_EXCEPTION(MArchiveEndOfFile, MArchiveException, "Archive data ends unexpectedly or is damaged")
KELBOR_DEFINE_EXCEPTION(MArchiveTooDeep, MArchiveException, "Objects in archive are nested too deeply")
KELBOR_DEFINE_EXCEPTION(
    MArchiveUnexpectedClass, MArchiveException, "Object of an unexpected class stored in archive")
KELBOR_DEFINE_EXCEPTION(
    MLoadingFutureVersionException, MException, "Loading an assignment saved with a more recent version")

void throwFutureVersion()
{
    throw MLoadingFutureVersionException();
}
