/*
 * Forwards the creation of subscripts to a table of functions installed at run time, so this code
 * needs no knowledge of the implementing class.
 */
#include "values/msubscript.h"

#include "foundation/objects/mexception.h"

#include <atomic>

MSubscript::~MSubscript() = default;

namespace {

// Installed once, before main, by a static registrar; read from any thread afterwards.
std::atomic<const MSubscript::Readers*> g_readers {nullptr};

} // namespace

void MSubscript::installReaders(const Readers& readers)
{
    // The static copy outlives the caller's argument, so the published pointer stays valid; it is
    // filled before being published.
    static Readers stored;
    stored = readers;
    g_readers.store(&stored);
}

std::unique_ptr<MSubscript> MSubscript::read(CArchive& ar)
{
    const Readers* r = g_readers.load();
    // Raises instead of returning null, since the record would otherwise stay unread in the
    // archive.
    if (!r)
        MArchiveEndOfFile().raise();
    return r->read(ar);
}

std::unique_ptr<MSubscript> MSubscript::fromLinearText(const CString& text)
{
    const Readers* r = g_readers.load();
    return r ? r->fromLinearText(text) : nullptr;
}

std::unique_ptr<MSubscript> MSubscript::fromText(const CString& text)
{
    const Readers* r = g_readers.load();
    return r ? r->fromText(text) : nullptr;
}

std::unique_ptr<MSubscript> MSubscript::fromExpression(const MExpression& expression)
{
    const Readers* r = g_readers.load();
    return r ? r->fromExpression(expression) : nullptr;
}
