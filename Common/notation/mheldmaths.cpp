/*
 * Keeps one process-wide table of makers by kind, plus the two text readers, behind a read-write
 * lock. Registration fills it, and make, readRelation and readTuple look up a function there and
 * call it.
 */
#include "notation/mheldmaths.h"

#include <QReadWriteLock>

#include <map>

MHeldMaths::~MHeldMaths() = default;

namespace {

// Written by static registrars before main, read from worker threads afterwards.
struct Registry
{
    QReadWriteLock lock;
    std::map<qint32, MHeldMaths::Maker> makers;
    MHeldMaths::RelationReader relation = nullptr;
    MHeldMaths::TupleReader tuple = nullptr;
};

Registry& registry()
{
    // Built on first use, so registrars may run in any order.
    static Registry r;
    return r;
}

} // namespace

bool MHeldMaths::registerKind(qint32 kind, Maker make)
{
    Registry& r = registry();
    QWriteLocker locked(&r.lock);
    // The first maker of a kind stays; a second registration returns false.
    return r.makers.emplace(kind, make).second;
}

std::unique_ptr<MHeldMaths> MHeldMaths::make(qint32 kind)
{
    Registry& r = registry();
    QReadLocker locked(&r.lock);
    const auto it = r.makers.find(kind);
    return it == r.makers.end() ? nullptr : it->second();
}

void MHeldMaths::registerTextReaders(RelationReader relation, TupleReader tuple)
{
    Registry& r = registry();
    QWriteLocker locked(&r.lock);
    r.relation = relation;
    r.tuple = tuple;
}

std::unique_ptr<MHeldMaths> MHeldMaths::readRelation(const CString& t1, const CString& t2, RelationRead& read)
{
    Registry& r = registry();
    RelationReader reader;
    {
        // The pointer is copied and the lock released before the call, so a reader may itself use
        // the registry.
        QReadLocker locked(&r.lock);
        reader = r.relation;
    }
    read = RelationRead::NoRelation;
    return reader ? reader(t1, t2, read) : nullptr;
}

std::unique_ptr<MHeldMaths> MHeldMaths::readTuple(const CString& text)
{
    Registry& r = registry();
    TupleReader reader;
    {
        QReadLocker locked(&r.lock);
        reader = r.tuple;
    }
    return reader ? reader(text) : nullptr;
}
