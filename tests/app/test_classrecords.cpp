// Every class record linked into the program: each resolves by its name, its factory makes its own
// class, and its class reference is written as the archive format wants.  The shell links every
// library, so records added by later subsystems are checked here as they arrive.
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <memory>

#include <gtest/gtest.h>

namespace test_classrecords {

TEST(ClassRegistry, EveryRecordResolvesAndMakesItsOwnClass)
{
    const QList<CRuntimeClass*> records = registeredRuntimeClasses();
    ASSERT_GE(records.size(), 3);
    for (CRuntimeClass* record : records) {
        SCOPED_TRACE(record->name());
        EXPECT_EQ(findRuntimeClass(record->name()), record);
        EXPECT_FALSE(record->className().isEmpty());
        if (record == &CObject::classRecord)
            continue;
        EXPECT_FALSE(record->baseClassName().isEmpty());
        // Stored classes keep their versions inside Serialize; the record schema is fixed.
        EXPECT_EQ(record->schema(), record->className() == "CObList" ? 0 : 1);
        std::unique_ptr<CObject> object(record->createObject());
        if (!object)
            continue;
        EXPECT_EQ(object->runtimeClass(), record);
        EXPECT_TRUE(object->isKindOf(&CObject::classRecord));

        // A class reference names the class with its schema.
        const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { ar.WriteClass(record); });
        const QByteArray name = record->className().toByteArray();
        QByteArray expected = testsupport::fromHex("FF FF");
        expected.append(char(record->schema() & 0xFF)).append('\0');
        expected.append(char(name.size())).append('\0').append(name);
        EXPECT_EQ(testsupport::toHex(bytes), testsupport::toHex(expected));
    }
}

// The independent topic classes record "CObject" as their base whatever class they derive from, so a
// document names them as the older files do; the preset classes record their parent (tested with
// the presets).  Every topic class the program links must be here with its record.
TEST(ClassRegistry, IndependentTopicClassesRecordCObject)
{
    const char* const topics[] = {"MRoundingGenerator", "MWritingWholeNumbersGenerator",
        "MAddRationalGenerator", "MMultiplyRationalGenerator", "MDivideRationalGenerator",
        "MFactoringGenerator", "MGCFGenerator", "MLCMGenerator", "MSimplifyingNumericFractionsGenerator",
        "MVerbalExpressionGenerator", "MOrderOfOpGenerator", "MDivisibilityGenerator"};
    for (const char* name : topics) {
        SCOPED_TRACE(name);
        const CRuntimeClass* record = findRuntimeClass(name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->baseClassName(), CString("CObject"));
        EXPECT_EQ(record->schema(), 1);
    }
}

} // namespace test_classrecords
