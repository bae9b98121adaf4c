#pragma once
// Exceptions of the stored-object layer.  Raise them as a local object and call raise():
//     MArchiveBadIndex().raise();
// The thrown copy has the concrete type, so handlers may catch the exact class or a base.
// Document-level code catches MArchiveException& and MLoadingFutureVersionException&.
#include "foundation/text/cstring.h"

#include <QException>

class MException : public QException
{
public:
    MException(const MException& other) = default;
    ~MException() override;
    const char* what() const noexcept override { return m_message.constData(); }
    const CString& message() const { return m_message; }
    void raise() const override { throw *this; }
    MException* clone() const override { return new MException(*this); }

protected:
    // Sets the message to the translation of a fixed English text (context QObject), in UTF-8.
    explicit MException(const char* englishText);

private:
    CString m_message;
};

// Declares the constructors, raise() and clone() of one exception class.
#define KELBOR_EXCEPTION_BODY(ClassName, BaseName)                                                           \
public:                                                                                                      \
    ClassName(const ClassName& other) = default;                                                             \
    void raise() const override                                                                              \
    {                                                                                                        \
        throw *this;                                                                                         \
    }                                                                                                        \
    ClassName* clone() const override                                                                        \
    {                                                                                                        \
        return new ClassName(*this);                                                                         \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    explicit ClassName(const char* englishText)                                                              \
        : BaseName(englishText)                                                                              \
    {                                                                                                        \
    }                                                                                                        \
                                                                                                             \
public:

class MArchiveException : public MException
{
    KELBOR_EXCEPTION_BODY(MArchiveException, MException)
};

// Declares one exception class together with its fixed English message, so the two cannot drift apart.
#define KELBOR_DECLARE_EXCEPTION(ClassName, BaseName, englishMessage)                                        \
    class ClassName : public BaseName                                                                        \
    {                                                                                                        \
        KELBOR_EXCEPTION_BODY(ClassName, BaseName)                                                           \
        ClassName()                                                                                          \
            : BaseName(englishMessage)                                                                       \
        {                                                                                                    \
        }                                                                                                    \
    };

KELBOR_DECLARE_EXCEPTION(MArchiveWrongMode, MArchiveException,
    "Attempting to read from archive in write mode or write in read mode")
KELBOR_DECLARE_EXCEPTION(MArchiveMapFull, MArchiveException, "Archive's object map is full")
KELBOR_DECLARE_EXCEPTION(MArchiveNullClass, MArchiveException, "Called WriteClass() with NULL value")
KELBOR_DECLARE_EXCEPTION(MArchiveInvalidSchema, MArchiveException,
    "Invalid schema: Attempt to read/write a class that is not serializable")
KELBOR_DECLARE_EXCEPTION(MArchiveUnknownSchema, MArchiveException,
    "Schema being loaded does not match that of runtime class and class is not versionable")
KELBOR_DECLARE_EXCEPTION(
    MArchiveUnexpectedTagType, MArchiveException, "Object tag found when class tag was expected")
KELBOR_DECLARE_EXCEPTION(MArchiveUnknownClass, MArchiveException, "Unknown class stored in archive")
KELBOR_DECLARE_EXCEPTION(MArchiveInvalidIndex, MArchiveException, "Class or object index not in array")
KELBOR_DECLARE_EXCEPTION(
    MArchiveBadIndex, MArchiveException, "Class or object index refers to incorrect type")
KELBOR_DECLARE_EXCEPTION(
    MArchiveCreateObjectFailed, MArchiveException, "Failed to create object from class name")
// Damaged or hostile data: the stream ended inside a record, or a count or length announces
// more than the data left can hold.
KELBOR_DECLARE_EXCEPTION(MArchiveEndOfFile, MArchiveException, "Archive data ends unexpectedly or is damaged")
// Objects nested deeper than CArchive::maxObjectDepth.
KELBOR_DECLARE_EXCEPTION(MArchiveTooDeep, MArchiveException, "Objects in archive are nested too deeply")
// A list with more entries than its reader takes back (the bounds of marchivelimits.h): refused
// when storing, so no file holds a record that will not open.
KELBOR_DECLARE_EXCEPTION(MArchiveTooMany, MArchiveException, "Too many items in one list to store in archive")
// A checked read found an object of a class other than the one expected.
KELBOR_DECLARE_EXCEPTION(
    MArchiveUnexpectedClass, MArchiveException, "Object of an unexpected class stored in archive")

KELBOR_DECLARE_EXCEPTION(
    MLoadingFutureVersionException, MException, "Loading an assignment saved with a more recent version")

// Raises MLoadingFutureVersionException; every Serialize calls it for a version it does not know.
[[noreturn]] void throwFutureVersion();
