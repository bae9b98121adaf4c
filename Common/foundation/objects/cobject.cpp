#include "foundation/objects/cobject.h"

#include "foundation/objects/carchive.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cstring>

namespace {

using Registry = QHash<QByteArray, CRuntimeClass*>;

// Zero-initialised before any constructor runs, so records may register in any order.
Registry* g_registry = nullptr;

// A class name longer than this is refused when loading.
constexpr int maxStoredNameLength = 63;

// Bounds the base-name walk in case two records name each other as bases.
constexpr int maxBaseDepth = 64;

} // namespace

CRuntimeClass CObject::classRecord("CObject", nullptr, nullptr, -1);

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) { }

CRuntimeClass* CObject::runtimeClass() const
{
    return &CObject::classRecord;
}

void CObject::selfCheck() const { }

bool CObject::isKindOf(const CRuntimeClass* cls) const
{
    const CRuntimeClass* own = runtimeClass();
    return own && own->isDerivedFrom(cls);
}

CRuntimeClass::CRuntimeClass(
    const char* className, const char* baseClassName, CObjectFactory factory, qint32 schema)
    : m_className(className)
    , m_baseClassName(baseClassName)
    , m_schema(schema)
    , m_factory(factory)
{
    registerRuntimeClass(m_className.constData(), this);
}

CRuntimeClass::~CRuntimeClass()
{
    // A record that goes away while the map still holds it (a record made for a while, as
    // tests do) must not leave a dangling entry.  At exit the map is released first.
    if (g_registry) {
        auto it = g_registry->find(QByteArray::fromRawData(m_className.constData(), m_className.length()));
        if (it != g_registry->end() && it.value() == this)
            g_registry->erase(it);
    }
}

CObject* CRuntimeClass::createObject() const
{
    return m_factory ? m_factory() : nullptr;
}

bool CRuntimeClass::isDerivedFrom(const CRuntimeClass* base) const
{
    if (!base)
        return false;
    if (base == this || base == &CObject::classRecord)
        return true;
    const CRuntimeClass* current = this;
    for (int step = 0; current && step < maxBaseDepth; ++step) {
        if (current == base || current->m_className.equals(base->m_className))
            return true;
        if (current->m_baseClassName.equals(base->m_className))
            return true;
        if (current->m_baseClassName.isEmpty())
            return false;
        current = findRuntimeClass(current->m_baseClassName);
    }
    return false;
}

void CRuntimeClass::store(CArchive& ar) const
{
    ar.writeInt16(qint16(m_schema & 0xFFFF));
    ar.writeInt16(qint16(m_className.length()));
    ar.writeRaw(m_className.constData(), m_className.length());
}

CRuntimeClass* CRuntimeClass::load(CArchive& ar, quint32* schema)
{
    const quint16 storedSchema = quint16(ar.readInt16());
    const quint16 nameLength = quint16(ar.readInt16());
    if (ar.hasReadPastEnd() || nameLength > maxStoredNameLength)
        return nullptr;
    char name[maxStoredNameLength + 1];
    if (ar.readRaw(name, nameLength) != nameLength)
        return nullptr;
    name[nameLength] = 0;
    // A name with a NUL inside cannot be a registered name.
    if (std::strlen(name) != nameLength)
        return nullptr;
    if (schema)
        *schema = storedSchema;
    return findRuntimeClass(name);
}

void registerRuntimeClass(const char* name, CRuntimeClass* record)
{
    if (!name || !record)
        return;
    if (!g_registry) {
        g_registry = new Registry;
        // Made at the first registration, so it is destroyed after every record made later; the
        // records made before it find the map gone and have nothing to erase.
        static struct Releaser
        {
            ~Releaser() { releaseClassRegistry(); }
        } releaser;
    }
    g_registry->insert(QByteArray(name), record);
}

CRuntimeClass* findRuntimeClass(const char* name)
{
    if (!g_registry || !name)
        return nullptr;
    return g_registry->value(QByteArray::fromRawData(name, int(std::strlen(name))), nullptr);
}

CRuntimeClass* findRuntimeClass(const CString& name)
{
    if (!g_registry)
        return nullptr;
    return g_registry->value(QByteArray::fromRawData(name.constData(), name.length()), nullptr);
}

CObject* createObjectByName(const char* name)
{
    const CRuntimeClass* record = findRuntimeClass(name);
    return record ? record->createObject() : nullptr;
}

QList<CRuntimeClass*> registeredRuntimeClasses()
{
    QList<CRuntimeClass*> records;
    if (!g_registry)
        return records;
    records = g_registry->values();
    std::sort(records.begin(), records.end(),
        [](const CRuntimeClass* a, const CRuntimeClass* b) { return std::strcmp(a->name(), b->name()) < 0; });
    return records;
}

void releaseClassRegistry()
{
    delete g_registry;
    g_registry = nullptr;
}

QMutex& classRegistryMutex()
{
    static QMutex mutex;
    return mutex;
}
