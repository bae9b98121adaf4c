#pragma once
// The stored-object model: CObject, its class records and the registry that turns a stored
// class name back into an object.
//
// Every stored class declares its record in one line and defines it in one line:
//
//     // mpoint.h
//     class MPoint : public CObject
//     {
//         KELBOR_DECLARE_SERIAL(MPoint)    // leaves the access at public
//     public:
//         void Serialize(CArchive& ar) override;
//         ...
//     };
//
//     // mpoint.cpp
//     KELBOR_IMPLEMENT_SERIAL(MPoint, CObject, 1)
//
// KELBOR_IMPLEMENT_SERIAL defines the static record (class name, base name, factory, schema),
// the factory (default constructor) and the runtimeClass() override.  A class that is named in
// documents but must not be created from them (an abstract base) uses KELBOR_DECLARE_DYNAMIC /
// KELBOR_IMPLEMENT_DYNAMIC instead: same record, no factory.
//
// Records are static objects in each class's .cpp and register themselves from their
// constructors during static initialisation, in any order; the registry map is created on the
// first registration (a plain pointer, so start-up order cannot bite).  Common is linked whole
// into every executable so the linker keeps records nothing references.
#include "foundation/text/cstring.h"

#include <QList>

class CArchive;
class CObject;
class CRuntimeClass;

class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject();
    virtual void Serialize(CArchive& ar);
    virtual CRuntimeClass* runtimeClass() const;
    virtual void selfCheck() const;

    // True when this object's class is cls or derives from it (by the records' base names).
    bool isKindOf(const CRuntimeClass* cls) const;

    static CRuntimeClass classRecord;
    static CRuntimeClass* staticRuntimeClass() { return &classRecord; }
};

using CObjectFactory = CObject* (*)();

class CRuntimeClass
{
public:
    // Registers the record under its name; a null base name gives an empty base name.
    CRuntimeClass(const char* className, const char* baseClassName, CObjectFactory factory, qint32 schema);
    // Leaves the registry unless the registry still maps its name to this record.
    virtual ~CRuntimeClass();
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    virtual CString className() const { return m_className; }
    virtual CString baseClassName() const { return m_baseClassName; }
    // New heap object owned by the caller; null without a factory.
    virtual CObject* createObject() const;
    // Whether createObject can make an object (records that make their objects themselves say so).
    virtual bool canCreate() const { return m_factory != nullptr; }

    const char* name() const { return m_className.constData(); }
    const char* baseName() const { return m_baseClassName.constData(); }
    qint32 schema() const { return m_schema; }
    CObjectFactory factory() const { return m_factory; }
    // 0xFFFF as a whole value: never stored.
    bool isStorable() const { return m_schema != 0xFFFF; }
    // Bit 31: a differing stored schema is accepted and remembered.
    bool isVersionable() const { return (m_schema & qint32(0x80000000u)) != 0; }
    // This class is base or derives from it, walking base names through the registry.
    bool isDerivedFrom(const CRuntimeClass* base) const;

    // Class record in a document: uint16 schema (low 16 bits), uint16 name length, name bytes.
    void store(CArchive& ar) const;
    // Reads a stored class record and finds its record; null when it is cut short, its name
    // is 64 bytes or longer or no record has it.  The stored schema goes to *schema.
    static CRuntimeClass* load(CArchive& ar, quint32* schema);

private:
    CString m_className;
    CString m_baseClassName;
    qint32 m_schema;
    CObjectFactory m_factory;
};

// The registry.  Filled during static initialisation, read-only afterwards: no locks.
void registerRuntimeClass(const char* name, CRuntimeClass* record);
CRuntimeClass* findRuntimeClass(const char* name);
CRuntimeClass* findRuntimeClass(const CString& name);
// findRuntimeClass and createObject in one; null when either gives nothing.
CObject* createObjectByName(const char* name);
// Every registered record, sorted by name.
QList<CRuntimeClass*> registeredRuntimeClasses();
// Frees the map (not the records) and clears the pointer: every later lookup gives null.
// Runs by itself at exit.
void releaseClassRegistry();
class QMutex;
// The mutex kept beside the registry; nothing locks it while the registry is read-only.
QMutex& classRegistryMutex();

#define KELBOR_DECLARE_DYNAMIC(ClassName)                                                                    \
public:                                                                                                      \
    static CRuntimeClass classRecord;                                                                        \
    static CRuntimeClass* staticRuntimeClass()                                                               \
    {                                                                                                        \
        return &classRecord;                                                                                 \
    }                                                                                                        \
    CRuntimeClass* runtimeClass() const override;

#define KELBOR_DECLARE_SERIAL(ClassName)                                                                     \
    KELBOR_DECLARE_DYNAMIC(ClassName)                                                                        \
    static CObject* createInstance();

#define KELBOR_IMPLEMENT_DYNAMIC(ClassName, BaseName, schemaValue)                                           \
    CRuntimeClass ClassName::classRecord(#ClassName, #BaseName, nullptr, schemaValue);                       \
    CRuntimeClass* ClassName::runtimeClass() const                                                           \
    {                                                                                                        \
        return &ClassName::classRecord;                                                                      \
    }

#define KELBOR_IMPLEMENT_SERIAL(ClassName, BaseName, schemaValue)                                            \
    CObject* ClassName::createInstance()                                                                     \
    {                                                                                                        \
        return new ClassName;                                                                                \
    }                                                                                                        \
    CRuntimeClass ClassName::classRecord(#ClassName, #BaseName, &ClassName::createInstance, schemaValue);    \
    CRuntimeClass* ClassName::runtimeClass() const                                                           \
    {                                                                                                        \
        return &ClassName::classRecord;                                                                      \
    }
