// The archive exception family: messages, catching by base, raise and clone.
#include "foundation/objects/mexception.h"

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace test_mexception {

namespace {

// Wraps the concrete type in a plain function, so that rows of different exception classes fit in
// one table. E needs a default constructor.
template <class E> std::function<void()> raiser()
{
    return [] { E().raise(); };
}

} // namespace

TEST(ArchiveExceptions, EachArchiveKindIsCaughtAsArchiveExceptionWithItsMessage)
{
    // A null message marks the kinds whose exact wording is not fixed here; for those the text
    // must merely be longer than ten characters.
    struct Row
    {
        std::function<void()> raise;
        const char* message;
    } rows[] = {
        {raiser<MArchiveWrongMode>(), "Attempting to read from archive in write mode or write in read mode"},
        {raiser<MArchiveMapFull>(), "Archive's object map is full"},
        {raiser<MArchiveNullClass>(), "Called WriteClass() with NULL value"},
        {raiser<MArchiveInvalidSchema>(),
            "Invalid schema: Attempt to read/write a class that is not serializable"},
        {raiser<MArchiveUnknownSchema>(),
            "Schema being loaded does not match that of runtime class and class is not versionable"},
        {raiser<MArchiveUnexpectedTagType>(), "Object tag found when class tag was expected"},
        {raiser<MArchiveUnknownClass>(), "Unknown class stored in archive"},
        {raiser<MArchiveInvalidIndex>(), "Class or object index not in array"},
        {raiser<MArchiveBadIndex>(), "Class or object index refers to incorrect type"},
        {raiser<MArchiveCreateObjectFailed>(), "Failed to create object from class name"},
        {raiser<MArchiveEndOfFile>(), nullptr},
        {raiser<MArchiveTooDeep>(), nullptr},
        {raiser<MArchiveTooMany>(), nullptr},
        {raiser<MArchiveUnexpectedClass>(), nullptr},
    };
    for (const Row& row : rows) {
        bool caught = false;
        try {
            // An exception outside the MArchiveException family is not caught below and fails the
            // test, so each row also checks the base class.
            row.raise();
        } catch (const MArchiveException& e) {
            caught = true;
            if (row.message)
                EXPECT_STREQ(e.what(), row.message);
            else
                EXPECT_GT(std::strlen(e.what()), 10u);
        }
        EXPECT_TRUE(caught) << (row.message ? row.message : "extra kind");
    }
}

TEST(ArchiveExceptions, FutureVersionIsNotAnArchiveException)
{
    bool asArchive = false;
    bool asFuture = false;
    try {
        // The inner handler must let the exception pass to the outer one. If the future version
        // error were derived from MArchiveException, code that handles damaged archives would
        // catch it as well, and asArchive would be true.
        try {
            throwFutureVersion();
        } catch (const MArchiveException&) {
            asArchive = true;
        }
    } catch (const MLoadingFutureVersionException& e) {
        asFuture = true;
        EXPECT_STREQ(e.what(), "Loading an assignment saved with a more recent version");
    }
    EXPECT_FALSE(asArchive);
    EXPECT_TRUE(asFuture);
    EXPECT_THROW(throwFutureVersion(), MException);
    EXPECT_THROW(throwFutureVersion(), QException);
    EXPECT_THROW(throwFutureVersion(), std::exception);
}

TEST(ArchiveExceptions, CloneKeepsTheConcreteType)
{
    const MArchiveBadIndex original;
    // The caller owns the clone.
    std::unique_ptr<MException> copy(original.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->what(), original.what());
    EXPECT_NE(copy->what(), original.what()); // its own message buffer
    // Raised through a pointer to the base, yet the exception thrown must have the concrete type;
    // otherwise handlers for that type would miss it.
    EXPECT_THROW(copy->raise(), MArchiveBadIndex);

    // The QException contract: a copy made on one thread is raised on another.
    std::unique_ptr<QException> transported;
    std::thread worker([&] {
        try {
            MArchiveUnknownClass().raise();
        } catch (const QException& e) {
            // The exception thrown on the worker ends with its handler, so a clone is kept.
            // Cloning through the QException reference must still preserve the derived type.
            transported.reset(e.clone());
        }
    });
    // Joining first makes the worker's write to the pointer complete and visible before this
    // thread reads it.
    worker.join();
    ASSERT_NE(transported, nullptr);
    EXPECT_THROW(transported->raise(), MArchiveUnknownClass);
}

TEST(ArchiveExceptions, MessageIsUtf8OwnedByTheException)
{
    const MArchiveMapFull e;
    // The text belongs to the exception object, so the pointer is good only while that object
    // lives.
    const char* text = e.what();
    EXPECT_STREQ(text, "Archive's object map is full");
    EXPECT_EQ(e.message().toQString(), QStringLiteral("Archive's object map is full"));
}

} // namespace test_mexception
