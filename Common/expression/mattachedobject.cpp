/*
 * Keeps one table from node kind to the functions that create or read that kind's attached object,
 * and gives the base class its default bracketing and drawing. registerKind fills the table; make,
 * readText and readArguments look the kind up and call its function, giving null for an
 * unregistered kind.
 */
#include "expression/mattachedobject.h"

#include "foundation/painting/mfonts.h"

#include <array>

namespace {

// Registration happens during static initialisation, before any thread starts; later only reads.
std::array<MAttachedObject::KindEntry, 8>& registry()
{
    // A function-local static is built on first use, so registrars in other source files may run
    // in any order.
    static std::array<MAttachedObject::KindEntry, 8> entries {};
    return entries;
}

// Kind 0 marks a free slot, so looking up 0 gives null instead of matching an empty entry.
const MAttachedObject::KindEntry* entryFor(int kind)
{
    for (const auto& e : registry())
        if (e.kind == kind && kind != 0)
            return &e;
    return nullptr;
}

} // namespace

MAttachedObject::~MAttachedObject() = default;

CString MAttachedObject::bracketText() const
{
    CString text("[");
    text += linearText();
    text += "]";
    return text;
}

MBoxSize MAttachedObject::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return drawWithFont(painter, position, baseFont(), measureOnly != 0);
}

bool MAttachedObject::registerKind(const KindEntry& entry)
{
    // The first registration of a kind stands; a repeat is refused, as is an entry once all eight
    // slots are taken.
    if (entry.kind == 0 || entryFor(entry.kind))
        return false;
    for (auto& e : registry())
        if (e.kind == 0) {
            e = entry;
            return true;
        }
    return false;
}

std::unique_ptr<MAttachedObject> MAttachedObject::make(int kind)
{
    const KindEntry* e = entryFor(kind);
    return e && e->make ? e->make() : nullptr;
}

std::unique_ptr<MAttachedObject> MAttachedObject::readText(int kind, const CString& text)
{
    const KindEntry* e = entryFor(kind);
    return e && e->readText ? e->readText(text) : nullptr;
}

std::unique_ptr<MAttachedObject> MAttachedObject::readArguments(
    int kind, const std::vector<MExpression>& arguments)
{
    const KindEntry* e = entryFor(kind);
    return e && e->readArguments ? e->readArguments(arguments) : nullptr;
}

bool MAttachedObject::isRegistered(int kind)
{
    return entryFor(kind) != nullptr;
}
