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

#define KELBOR_DECLARE_EXCEPTION(ClassName, BaseName)                                                        \
    class ClassName : public BaseName                                                                        \
    {                                                                                                        \
        KELBOR_EXCEPTION_BODY(ClassName, BaseName)                                                           \
        ClassName();                                                                                         \
    };

KELBOR_DECLARE_EXCEPTION(MArchiveWrongMode, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveMapFull, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveNullClass, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveInvalidSchema, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveUnknownSchema, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveUnexpectedTagType, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveUnknownClass, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveInvalidIndex, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveBadIndex, MArchiveException)
KELBOR_DECLARE_EXCEPTION(MArchiveCreateObjectFailed, MArchiveException)
// Damaged or hostile data: the stream ended inside a record, or a count or length announces
// more than the data left can hold.
KELBOR_DECLARE_EXCEPTION(MArchiveEndOfFile, MArchiveException)
// Objects nested deeper than CArchive::maxObjectDepth.
KELBOR_DECLARE_EXCEPTION(MArchiveTooDeep, MArchiveException)
// A checked read found an object of a class other than the one expected.
KELBOR_DECLARE_EXCEPTION(MArchiveUnexpectedClass, MArchiveException)

KELBOR_DECLARE_EXCEPTION(MLoadingFutureVersionException, MException)

// Raises MLoadingFutureVersionException; every Serialize calls it for a version it does not know.
[[noreturn]] void throwFutureVersion();
