// Class records and the registry: lookups, replacement and release.
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"

#include "testsupport.h"

#include <QBuffer>

#include <memory>

#include <gtest/gtest.h>

namespace test_cobject {

namespace registrytest {

class RegistryBase : public CObject
{
    KELBOR_DECLARE_SERIAL(RegistryBase)
};

class RegistryDerived : public RegistryBase
{
    KELBOR_DECLARE_SERIAL(RegistryDerived)
};

class RegistryAbstract : public CObject
{
    // Declared without the serial part, so the record can be found by name but has no factory, and
    // createObject gives null.
    KELBOR_DECLARE_DYNAMIC(RegistryAbstract)
};

} // namespace registrytest

using namespace registrytest;

namespace registrytest {
KELBOR_IMPLEMENT_SERIAL(RegistryBase, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(RegistryDerived, RegistryBase, 1)
KELBOR_IMPLEMENT_DYNAMIC(RegistryAbstract, CObject, 1)
} // namespace registrytest

TEST(ClassRegistry, LookupIsExactAndCaseSensitive)
{
    // Compares addresses: a lookup hands out the class's own static record, not a copy of it.
    EXPECT_EQ(findRuntimeClass("RegistryBase"), &RegistryBase::classRecord);
    EXPECT_EQ(findRuntimeClass(CString("RegistryBase")), &RegistryBase::classRecord);
    EXPECT_EQ(findRuntimeClass("registrybase"), nullptr);
    EXPECT_EQ(findRuntimeClass("RegistryBas"), nullptr);
    EXPECT_EQ(findRuntimeClass("NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(findRuntimeClass(static_cast<const char*>(nullptr)), nullptr);
}

TEST(ClassRegistry, CObjectRecord)
{
    // The root record has no base name, schema -1 and no factory, so a CObject cannot be made by
    // name although its record is found.
    const CRuntimeClass* record = findRuntimeClass("CObject");
    ASSERT_EQ(record, &CObject::classRecord);
    EXPECT_EQ(record->className(), "CObject");
    EXPECT_TRUE(record->baseClassName().isEmpty());
    EXPECT_EQ(record->schema(), -1);
    EXPECT_EQ(record->createObject(), nullptr);
    EXPECT_EQ(createObjectByName("CObject"), nullptr);
    CObject plain;
    EXPECT_EQ(plain.runtimeClass(), &CObject::classRecord);
}

TEST(ClassRegistry, FactoriesAndBaseNames)
{
    std::unique_ptr<CObject> made(createObjectByName("RegistryDerived"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->runtimeClass(), &RegistryDerived::classRecord);
    EXPECT_NE(dynamic_cast<RegistryDerived*>(made.get()), nullptr);
    EXPECT_EQ(RegistryDerived::classRecord.baseClassName(), "RegistryBase");

    EXPECT_TRUE(made->isKindOf(&RegistryDerived::classRecord));
    EXPECT_TRUE(made->isKindOf(&RegistryBase::classRecord));
    EXPECT_TRUE(made->isKindOf(&CObject::classRecord));
    EXPECT_FALSE(made->isKindOf(&RegistryAbstract::classRecord));
    EXPECT_FALSE(made->isKindOf(nullptr));
    // Kinship holds from derived to base only. A base object is not of the derived kind, and an
    // unrelated or null record gives false.
    const RegistryBase base;
    EXPECT_FALSE(base.isKindOf(&RegistryDerived::classRecord));

    EXPECT_EQ(RegistryAbstract::classRecord.createObject(), nullptr);
    EXPECT_EQ(findRuntimeClass("RegistryAbstract"), &RegistryAbstract::classRecord);
}

TEST(ClassRegistry, LaterRecordReplacesAndLeavesNoDanglingEntry)
{
    {
        // Constructing a record enters it under its name, and destroying it takes it out, so the
        // nested scopes set the order. The second record replaces the first; when it goes, the
        // first is not put back. The first one's own end must then cope with a name that is no
        // longer registered.
        CRuntimeClass first("RegistryDuplicate", "CObject", nullptr, 1);
        EXPECT_EQ(findRuntimeClass("RegistryDuplicate"), &first);
        {
            CRuntimeClass second("RegistryDuplicate", "CObject", nullptr, 1);
            EXPECT_EQ(findRuntimeClass("RegistryDuplicate"), &second);
        }
        // The map held the second record, which is gone: no pointer to it may stay behind.
        EXPECT_EQ(findRuntimeClass("RegistryDuplicate"), nullptr);
    }
    EXPECT_EQ(findRuntimeClass("RegistryDuplicate"), nullptr);
}

TEST(ClassRegistry, BaseNameCyclesEnd)
{
    // Bases are linked by name, so a record may name a base that does not exist yet. These two
    // name each other, and a search for RegistryBase would go from one to the other without end
    // unless the walk stops itself.
    CRuntimeClass a("RegistryCycleA", "RegistryCycleB", nullptr, 1);
    CRuntimeClass b("RegistryCycleB", "RegistryCycleA", nullptr, 1);
    EXPECT_TRUE(a.isDerivedFrom(&b));
    EXPECT_FALSE(a.isDerivedFrom(&RegistryBase::classRecord));
    // A null base name is accepted and reads back as an empty one.
    const CRuntimeClass nullBase("RegistryNullBase", nullptr, nullptr, 1);
    EXPECT_TRUE(nullBase.baseClassName().isEmpty());
}

TEST(ClassRegistry, ReleaseMakesEveryLookupNull)
{
    // The records must be listed before the release, because the registry is empty afterwards and
    // could no longer say what to restore.
    const QList<CRuntimeClass*> records = registeredRuntimeClasses();
    ASSERT_FALSE(records.isEmpty());
    releaseClassRegistry();
    EXPECT_EQ(findRuntimeClass("CObject"), nullptr);
    EXPECT_EQ(findRuntimeClass("RegistryBase"), nullptr);
    EXPECT_EQ(createObjectByName("RegistryBase"), nullptr);
    EXPECT_TRUE(registeredRuntimeClasses().isEmpty());
    releaseClassRegistry(); // a second release is harmless
    // The registry is shared by the whole process. Without putting the records back, later tests
    // could not find their classes by name.
    for (CRuntimeClass* record : records)
        registerRuntimeClass(record->name(), record);
    EXPECT_EQ(findRuntimeClass("RegistryBase"), &RegistryBase::classRecord);
}

} // namespace test_cobject
