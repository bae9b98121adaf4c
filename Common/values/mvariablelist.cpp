/*
 * Holds a product of variables as a list of entries, each a symbol with an exponent and an
 * optional owned subscript, and gives it algebra, archive records, text, markup and drawing.
 * Appending clears the normalized flag; normalize() simplifies subscripts, merges like entries and
 * drops zero exponents. Operations that rely on merged entries either call it first or expect it
 * to have been done. Whether two entries are the same variable is decided by sameVariable(), which
 * ignores exponents. Subscript expressions are changed through function pointers installed from
 * outside, and while those are null the subscripts stay as they are.
 */
#include "values/mvariablelist.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mblockcache.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mintrect.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/mtextutil.h"
#include "values/mmarkup.h"
#include "values/mnumber.h"
#include "values/mprintable.h"
#include "values/msubscript.h"
#include "values/mterm.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

// ---------------------------------------------------------------------------------------------
// Named symbols

namespace {

struct SymbolInfo
{
    const char* name;
    const char* asciiMath;
    const char* latex;
    int glyphCode; // symbolGlyph code; 0 for the two texts
};

// Index = code - 1.
const SymbolInfo kSymbols[] = {
#define KELBOR_SYMBOL_INFO(code, enumerator, name, asciiMath, latex, glyph) {name, asciiMath, latex, glyph},
    KELBOR_SYMBOL_CODES(KELBOR_SYMBOL_INFO)
#undef KELBOR_SYMBOL_INFO
};

// Null for a symbol that has no record, which the callers test before they use the result. Code 1
// reads kSymbols[0].
const SymbolInfo* symbolInfo(char symbol)
{
    return isNamedSymbol(symbol) ? &kSymbols[static_cast<unsigned char>(symbol) - 1] : nullptr;
}

bool isPlainE(const MVariableEntry& e)
{
    return e.isPlain('e');
}
bool isPlainPi(const MVariableEntry& e)
{
    return e.isPlain(static_cast<char>(SymbolPi));
}

// Each flag leaves out just its own constant: with excludeE alone, e is dropped and pi still
// counts.
bool excluded(const MVariableEntry& e, bool excludeE, bool excludePi)
{
    return (excludeE && isPlainE(e)) || (excludePi && isPlainPi(e));
}

// The pointers stay null until installSubscriptAlgebra() fills them, so each use below tests its
// pointer first.
MSubscriptAlgebra gSubscriptAlgebra = {nullptr, nullptr, nullptr};

// Set while a subscript is being simplified.  Its transform normalises the lists inside it, and
// comparing their subscripts transforms copies again: simplifying those too would multiply the work
// with each level of nesting, so only the outermost subscripts are simplified.
thread_local bool tSimplifyingSubscript = false;

// Raises the thread's flag for one scope and lowers it on the way out, also when a transform
// throws. It lowers to false and not to an earlier value, so it may only be created while the flag
// is false, as normalize() checks.
struct SubscriptSimplification
{
    SubscriptSimplification() { tSimplifyingSubscript = true; }
    ~SubscriptSimplification() { tSimplifyingSubscript = false; }
    // A copy would lower the flag a second time, perhaps while another scope still needs it.
    SubscriptSimplification(const SubscriptSimplification&) = delete;
    SubscriptSimplification& operator=(const SubscriptSimplification&) = delete;
};

} // namespace

void installSubscriptAlgebra(const MSubscriptAlgebra& algebra)
{
    gSubscriptAlgebra = algebra;
}

bool isNamedSymbol(char symbol)
{
    // char may be signed, so a symbol above 127 could be negative; as an unsigned byte it is
    // compared by its code.
    const unsigned char c = static_cast<unsigned char>(symbol);
    return c >= kFirstSymbolCode && c <= kLastSymbolCode;
}

// A symbol without a record gives "?" and not null, so the result can go straight into a string.
const char* symbolName(char symbol)
{
    const SymbolInfo* info = symbolInfo(symbol);
    return info ? info->name : "?";
}

// Null tells the caller to write the letter itself, as symbolMarkup() does. A format other than
// AsciiMath gets the LaTeX name.
const char* symbolMarkupName(char symbol, MarkupFormat format)
{
    const SymbolInfo* info = symbolInfo(symbol);
    if (!info)
        return nullptr;
    return format == MarkupFormat::AsciiMath ? info->asciiMath : info->latex;
}

namespace {

void releaseEntries(void* entries) noexcept
{
    ::operator delete(entries);
}

// Only a name that gives this cache its own template instance; it needs no definition.
struct EntryCacheTag;

// Arrays of up to four entries, in steps of one entry; at most this many of each size a thread.
constexpr std::size_t kEntryStep = sizeof(MVariableEntry);
constexpr int kEntrySizes = 4;
using EntryCache = MBlockCache<EntryCacheTag, kEntrySizes, 1024, releaseEntries>;

// The cache slot of an array of that many bytes, or -1.
int arraySlot(std::size_t bytes)
{
    // Sizes that are not a whole number of entries, or hold more than four, bypass the cache.
    // Three entries give slot 2, five give -1.
    if (!EntryCache::kEnabled || bytes == 0 || bytes % kEntryStep != 0 || bytes > kEntryStep * kEntrySizes)
        return -1;
    return int(bytes / kEntryStep) - 1;
}

} // namespace

// An empty cache slot falls through to operator new, which throws on failure, so the callers need
// no test for null.
void* allocateVariableEntries(std::size_t bytes)
{
    const int slot = arraySlot(bytes);
    if (slot >= 0)
        if (void* array = EntryCache::take(slot))
            return array;
    return ::operator new(bytes);
}

// bytes must be the size that was passed to allocateVariableEntries(): it picks the slot, and a
// wrong one would hand an array of the wrong size to a later caller. An array the cache does not
// take is deleted here.
void freeVariableEntries(void* entries, std::size_t bytes) noexcept
{
    if (!entries)
        return;
    const int slot = arraySlot(bytes);
    if (slot < 0 || !EntryCache::put(entries, slot))
        releaseEntries(entries);
}

// ---------------------------------------------------------------------------------------------
// MVariableEntry

MVariableEntry::MVariableEntry(char symbol, int exponent, std::unique_ptr<MSubscript> subscript)
    : m_symbol(symbol)
    , m_exponent(exponent)
    , m_subscript(std::move(subscript))
{
}

// noexcept matters here: a growing std::vector then moves its entries, handing the subscript
// pointers over instead of copying the subscripts.
MVariableEntry::MVariableEntry(MVariableEntry&& other) noexcept = default;

// An entry is the sole owner of its subscript, so assignment clones it; changing the subscript of
// one entry later leaves the other entry as it was.
MVariableEntry& MVariableEntry::operator=(const MVariableEntry& other)
{
    if (this != &other) {
        m_symbol = other.m_symbol;
        m_exponent = other.m_exponent;
        m_subscript = other.m_subscript ? other.m_subscript->copySubscript() : nullptr;
    }
    return *this;
}

MVariableEntry& MVariableEntry::operator=(MVariableEntry&& other) noexcept = default;

int MVariableEntry::subscriptKind() const
{
    return m_subscript ? m_subscript->kind() : MSubscriptNone;
}

void MVariableEntry::setSubscript(std::unique_ptr<MSubscript> subscript)
{
    m_subscript = std::move(subscript);
}

// The entry is left as the plain symbol. A list that holds it does not notice, so its normalized
// flag may have to be cleared.
std::unique_ptr<MSubscript> MVariableEntry::takeSubscript()
{
    return std::move(m_subscript);
}

// False when there is no expression subscript or no algebra is installed; otherwise the answer of
// the installed function, which works on the subscript of this entry directly.
bool MVariableEntry::removeDoubleNegation()
{
    if (!m_subscript || m_subscript->kind() != MSubscriptExpression
        || !gSubscriptAlgebra.removeDoubleNegation)
        return false;
    return gSubscriptAlgebra.removeDoubleNegation(*m_subscript);
}

bool MVariableEntry::subscriptContainsKind(int kind) const
{
    return m_subscript && m_subscript->containsKind(kind);
}

// Exponents are not compared: x^2 and x^5 are the same variable, while x and x_1 differ. The
// symbols are tested first because comparing subscripts can mean transforming copies of them.
bool sameVariable(const MVariableEntry& a, const MVariableEntry& b)
{
    if (a.symbol() != b.symbol())
        return false;
    if (!a.subscript() || !b.subscript())
        return !a.subscript() && !b.subscript();
    return a.subscript()->sameSubscript(*b.subscript());
}

// ---------------------------------------------------------------------------------------------
// Records

namespace {

const int kEntryVersion = 1;
// Stands where the older records have their count. A count is not negative, so this value can only
// announce the newer form.
const int kListMarker = -100;
const int kListVersion = 2;
// The smallest stored entry: the oldest form's int8 symbol and int32 exponent.
const qint64 kSmallestEntryBytes = 5;

// The archive yields zeros past the end of the data; a record cut short is damaged.
void requireComplete(const CArchive& ar)
{
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

void readEntryFields(CArchive& ar, MVariableEntry& entry)
{
    // An entry that is reused would otherwise keep its old subscript when the record has none.
    entry.setSubscript(nullptr);
    if (ar.readInt32() > kEntryVersion)
        throwFutureVersion();
    entry.setSymbol(static_cast<char>(ar.readInt8()));
    entry.setExponent(ar.readInt32());
    if (ar.readInt32() != 0)
        entry.setSubscript(MSubscript::read(ar));
}

} // namespace

// The order is version, int8 symbol, int32 exponent, a flag of 0 or 1, then the subscript if the
// flag is 1. readEntryFields() reads in the same order, so a new field needs a change in both and
// a higher kEntryVersion.
void writeVariableEntry(CArchive& ar, const MVariableEntry& entry)
{
    ar.writeInt32(kEntryVersion);
    ar.writeInt8(static_cast<qint8>(entry.symbol()));
    ar.writeInt32(entry.exponent());
    ar.writeInt32(entry.hasSubscript() ? 1 : 0);
    if (entry.hasSubscript())
        entry.subscript()->write(ar);
}

void readVariableEntry(CArchive& ar, MVariableEntry& entry)
{
    readEntryFields(ar, entry);
    // Tested after the fields are read, because only then is it known whether some of them were
    // zeros from past the end.
    requireComplete(ar);
}

// x^2 y is stored as -100, 2, 2 and then its two entries, each with a version of its own. The
// entries go out as they stand, unmerged if the list is not normalized.
void writeVariableList(CArchive& ar, const MVariableList& list)
{
    ar.writeInt32(kListMarker);
    ar.writeInt32(kListVersion);
    ar.writeInt32(list.count());
    for (int i = 0; i < list.count(); ++i)
        writeVariableEntry(ar, list.entryAt(i));
}

// Reads both forms. The old one is a count followed by bare pairs of symbol and exponent; the new
// one starts with the marker and a version, and its entries can carry subscripts. If an error is
// thrown midway, the list holds the entries read so far.
void readVariableList(CArchive& ar, MVariableList& list)
{
    list.clear();
    int version = 1;
    int count = ar.readInt32();
    if (count == kListMarker) {
        version = ar.readInt32();
        if (version > kListVersion)
            throwFutureVersion();
        count = ar.readInt32();
    }
    // Data that has already ended would give a count of 0 and pass for an empty list.
    requireComplete(ar);
    // A damaged count must not make us allocate or loop beyond what the data can hold.
    if (count < 0)
        MArchiveEndOfFile().raise();
    // The 5 bytes are the size of an old entry. A new one takes at least 4 + 1 + 4 + 4 = 13, so
    // the test is a lower bound for both forms.
    ar.requireItems(count, kSmallestEntryBytes);
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        MVariableEntry entry;
        if (version == 1) {
            entry.setSymbol(static_cast<char>(ar.readInt8()));
            entry.setExponent(ar.readInt32());
        } else {
            readEntryFields(ar, entry);
        }
        // Inside the loop, so that a cut record stops at its first incomplete entry and does not
        // fill the list with zeros.
        requireComplete(ar);
        // Appending clears the normalized flag, so stored duplicates and zero exponents are dealt
        // with at the next normalize().
        list.append(std::move(entry));
    }
}

// ---------------------------------------------------------------------------------------------
// MVariableList: storage

__attribute__((noinline)) void MVariableList::copyEntriesOf(const MVariableList& other)
{
    // Into no room, so the room becomes exactly the count, as a copy construction gives.
    m_entries = other.m_entries;
}

MVariableList& MVariableList::operator=(const MVariableList& other)
{
    if (this != &other) {
        m_entries = other.m_entries;
        m_normalized = other.m_normalized;
    }
    return *this;
}

MVariableList& MVariableList::operator=(MVariableList&& other) noexcept
{
    if (this != &other) {
        m_entries = std::move(other.m_entries);
        m_normalized = other.m_normalized;
        // The content of a moved-from vector is not specified; clearing it and setting the flag
        // leaves the source a valid empty list.
        other.m_entries.clear();
        other.m_normalized = true;
    }
    return *this;
}

void MVariableList::clear()
{
    m_entries.clear();
    m_normalized = true;
}

void MVariableList::reserve(int n)
{
    // A negative n cast to size_t would ask for a huge block.
    if (n > 0)
        m_entries.reserve(static_cast<size_t>(n));
}

void MVariableList::grow(int extra)
{
    // Counts from the capacity and not from the size: with room for 4 and 2 in use, grow(3) asks
    // for room for 7.
    if (extra > 0)
        m_entries.reserve(m_entries.capacity() + static_cast<size_t>(extra));
}

void MVariableList::append(const MVariableEntry& entry)
{
    m_entries.push_back(entry);
    // Cleared without looking whether the variable is already in the list; normalize() finds that
    // out once for a whole run of appends.
    m_normalized = false;
}

void MVariableList::append(MVariableEntry&& entry)
{
    m_entries.push_back(std::move(entry));
    m_normalized = false;
}

// The flag is left alone, since taking an entry out cannot create a pair of like entries or a zero
// exponent. The index must be in range; it is not tested.
void MVariableList::removeAt(int index)
{
    m_entries.erase(m_entries.begin() + index);
}

bool MVariableList::setEntry(const MVariableEntry& entry)
{
    // Unchanged with a nonzero exponent, the entry was there already; a normalised list holds no
    // zero exponent, so only a zero for a variable it lacks sets nothing.
    return changeEntry(entry) || entry.exponent() != 0;
}

// Sets the exponent of one variable, adding or removing its entry as needed, and tells whether the
// list changed. On x^2 y, x^3 replaces the 2, x^0 removes x and z^1 is appended, while x^2 and z^0
// change nothing and give false.
bool MVariableList::changeEntry(const MVariableEntry& entry)
{
    // Leaves at most one entry for each variable. Without it only the first of several like
    // entries would be changed.
    normalize();
    int index = -1;
    if (!findEntry(entry, index)) {
        if (entry.exponent() == 0)
            return false;
        append(entry);
        return true;
    }
    MVariableEntry& found = m_entries[static_cast<size_t>(index)];
    if (found.exponent() == entry.exponent())
        return false;
    if (entry.exponent() != 0)
        found.setExponent(entry.exponent());
    else
        removeAt(index);
    return true;
}

// Reaches only the variable without a subscript: setting x leaves x_1 as it is.
bool MVariableList::setExponent(char symbol, int exponent)
{
    return setEntry(MVariableEntry(symbol, exponent));
}

// ---------------------------------------------------------------------------------------------
// MVariableList: normal form and queries

void MVariableList::normalize(MTransformOp transformCode)
{
    // The flag makes repeated calls cheap. Code that changes entries or subscripts directly must
    // therefore clear it, or the change is not merged here.
    if (m_normalized)
        return;
    // Simplified first: x_[n+n] and x_[2n] are then one variable.
    if (gSubscriptAlgebra.transform && !tSimplifyingSubscript) {
        // Lives to the end of this block, so lists that are normalized inside the transforms skip
        // this step and go straight to merging.
        const SubscriptSimplification simplifying;
        for (MVariableEntry& e : m_entries)
            if (e.subscriptKind() == MSubscriptExpression)
                gSubscriptAlgebra.transform(*e.subscript(), transformCode);
    }
    const size_t n = m_entries.size();
    // Compares the entries pairwise and gathers each sum in the first of the like entries, which
    // keeps the order of first appearance: y x^2 y^3 becomes y^4 x^2.
    for (size_t j = 0; j < n; ++j) {
        if (m_entries[j].exponent() == 0)
            continue;
        for (size_t i = j + 1; i < n; ++i) {
            // Only the later entry is tested for zero here. The one at j may pass through 0 and
            // must go on collecting: x^2 x^-2 x^3 goes from 2 to 0 and ends at 3.
            if (m_entries[i].exponent() != 0 && sameVariable(m_entries[j], m_entries[i])) {
                // Exponents are int32: a sum beyond that range saturates rather than wrapping.
                const long long sum
                    = static_cast<long long>(m_entries[j].exponent()) + m_entries[i].exponent();
                m_entries[j].setExponent(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
                // Zero marks the entry as merged, so the outer loop skips it and the erase below
                // removes it.
                m_entries[i].setExponent(0);
            }
        }
    }
    // Takes out the merged entries together with those whose exponents cancelled, so x x^-1 leaves
    // an empty list.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                        [](const MVariableEntry& e) { return e.exponent() == 0; }),
        m_entries.end());
    m_normalized = true;
}

// Counts entries as they stand, so x x in a list that is not normalized counts as 2.
int MVariableList::variableCount(bool excludeE, bool excludePi) const
{
    int n = 0;
    for (const MVariableEntry& e : m_entries)
        if (!excluded(e, excludeE, excludePi))
            ++n;
    return n;
}

// Also writes the exponent into the entry passed in. A variable the list lacks gives 0 in both
// places.
int MVariableList::exponentOf(MVariableEntry& entry)
{
    normalize();
    int index = -1;
    const int exponent = findEntry(entry, index) ? m_entries[static_cast<size_t>(index)].exponent() : 0;
    entry.setExponent(exponent);
    return exponent;
}

// Needs no normalize(), since merging like entries keeps their sum. x^2 y^-1 gives 1; the sum is
// held in 64 bits and clamped to the range of int.
int MVariableList::totalDegree(bool excludeE) const
{
    long long sum = 0;
    for (const MVariableEntry& e : m_entries)
        if (!(excludeE && isPlainE(e)))
            sum += e.exponent();
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The first entry wins a tie, and a list without a positive exponent gives a default entry.
// Entries compete one by one, so in an unmerged x x x y^2 the answer is y^2.
MVariableEntry MVariableList::highestPowerEntry(bool excludeE) const
{
    const MVariableEntry* best = nullptr;
    for (const MVariableEntry& e : m_entries) {
        if (excludeE && isPlainE(e))
            continue;
        if (!best || e.exponent() > best->exponent())
            best = &e;
    }
    if (best && best->exponent() > 0)
        return *best;
    return MVariableEntry();
}

// One byte for each entry, without exponent or subscript, so x_1^3 x_2 gives "xx".
QByteArray MVariableList::symbols(bool excludeE, bool excludePi)
{
    normalize();
    QByteArray out;
    out.reserve(count());
    for (const MVariableEntry& e : m_entries)
        if (!excluded(e, excludeE, excludePi))
            out.append(e.symbol());
    return out;
}

// index is written only when a match is found, so callers go by the result. The first match is
// taken, and exponents play no part.
bool MVariableList::findEntry(const MVariableEntry& entry, int& index) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (sameVariable(m_entries[i], entry)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int MVariableList::indexOfPlain(char symbol) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].isPlain(symbol))
            return static_cast<int>(i);
    return -1;
}

bool MVariableList::isSingle(char symbol, int exponent) const
{
    return m_entries.size() == 1 && m_entries[0].isPlain(symbol) && m_entries[0].exponent() == exponent;
}

bool MVariableList::hasSubscripts() const
{
    return std::any_of(
        m_entries.begin(), m_entries.end(), [](const MVariableEntry& e) { return e.hasSubscript(); });
}

bool MVariableList::allExponentsEven() const
{
    // Comparing with 0 also works for negative exponents: -3 % 2 is -1 and -4 % 2 is 0. An empty
    // list counts as even.
    return std::all_of(
        m_entries.begin(), m_entries.end(), [](const MVariableEntry& e) { return e.exponent() % 2 == 0; });
}

bool MVariableList::hasExponentAtLeast(int n)
{
    normalize();
    return std::any_of(
        m_entries.begin(), m_entries.end(), [n](const MVariableEntry& e) { return e.exponent() >= n; });
}

// A product does not depend on the order of the entries: x^2 y gives 55 * 53 = 2915, and so does y
// x^2. The factors are odd, so the product cannot wrap to 0. Symbols do not enter into it, so
// equal signatures do not prove equal lists.
quint32 MVariableList::exponentSignature() const
{
    quint32 product = 1;
    for (const MVariableEntry& e : m_entries)
        product *= static_cast<quint32>(2) * static_cast<quint32>(e.exponent()) + 51u;
    return product;
}

// Copies in list order. The list is not normalized here, which is why zero exponents can turn up
// and have a flag of their own.
std::vector<MVariableEntry> MVariableList::entriesExcept(
    bool excludeE, bool excludePi, bool skipZeroExponents) const
{
    std::vector<MVariableEntry> out;
    for (const MVariableEntry& e : m_entries)
        if (!excluded(e, excludeE, excludePi) && !(skipZeroExponents && e.exponent() == 0))
            out.push_back(e);
    return out;
}

bool MVariableList::subscriptsContainKind(int kind) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
        [kind](const MVariableEntry& e) { return e.subscriptContainsKind(kind); });
}

bool MVariableList::containsLargeOperator() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const MVariableEntry& e) {
        return e.subscriptKind() == MSubscriptExpression && e.subscript()->containsLargeOperator();
    });
}

bool MVariableList::isFlat() const
{
    return std::all_of(
        m_entries.begin(), m_entries.end(), [](const MVariableEntry& e) { return e.isFlat(); });
}

bool MVariableList::removeDoubleNegation()
{
    bool changed = false;
    // The call stands first in the condition, so it still runs for the entries after one that
    // changed.
    for (MVariableEntry& e : m_entries)
        changed = e.removeDoubleNegation() || changed;
    // Two variables may have become one, as x_[-(-a)] and x_a do.
    if (changed)
        m_normalized = false;
    return changed;
}

// ---------------------------------------------------------------------------------------------
// MVariableList: algebra

MVariableList& MVariableList::operator*=(const MVariableList& other)
{
    // The short way for one power times another of the same variable, which does not grow the
    // list: x^2 times x^3 becomes x^5, and x^2 times x^-2 becomes the empty list.
    if (m_entries.size() == 1 && other.m_entries.size() == 1
        && sameVariable(m_entries[0], other.m_entries[0])) {
        const long long sum = static_cast<long long>(m_entries[0].exponent()) + other.m_entries[0].exponent();
        if (sum == 0)
            m_entries.clear();
        else
            m_entries[0].setExponent(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
        m_normalized = true;
        return *this;
    }
    // The general way appends first and leaves the merging to normalize(): x y times x^-1 z passes
    // through x y x^-1 z and ends as y z.
    m_entries.reserve(m_entries.size() + other.m_entries.size());
    for (const MVariableEntry& e : other.m_entries)
        m_entries.push_back(e);
    m_normalized = false;
    normalize();
    return *this;
}

// Divides both lists by what they share: x^3 y and x^2 z become x y and z.
void cancelCommonFactors(MVariableList& a, MVariableList& b)
{
    a.normalize();
    b.normalize();
    bool reachedZero = false;
    for (int i = 0; i < a.count(); ++i) {
        MVariableEntry& ea = a.entryAt(i);
        for (int j = 0; j < b.count(); ++j) {
            MVariableEntry& eb = b.entryAt(j);
            if (!sameVariable(ea, eb))
                continue;
            // With a negative exponent the minimum moves the power to the other list: for x^-2 in
            // a and x^3 in b it is -2, so a loses x and b gets x^5. At least one of the two
            // exponents is 0 afterwards.
            const int common = std::min(ea.exponent(), eb.exponent());
            ea.setExponent(ea.exponent() - common);
            eb.setExponent(eb.exponent() - common);
            reachedZero = true;
        }
    }
    if (reachedZero) {
        // The exponents were changed without the lists noticing, so the flags are cleared to make
        // normalize() drop the zeros. Dropping them inside the loops would have shifted the
        // indexes.
        a.setNormalized(false);
        b.setNormalized(false);
        a.normalize();
        b.normalize();
    }
}

// Divides each exponent by n without remainder or fails: x^4 y^6 by 2 gives x^2 y^3, while x^4 y^3
// by 2 gives false. After a failure out may hold the entries divided so far, so it is usable only
// when the result is true.
bool MVariableList::divideExponents(int n, MVariableList& out) const
{
    // The copy keeps this list unchanged and also allows out to be this very list, which is
    // cleared before the loop reads.
    MVariableList copy(*this);
    copy.normalize();
    out.clear();
    if (n == 0)
        return false;
    for (const MVariableEntry& e : copy.m_entries) {
        // INT_MIN / -1 has no int result.
        if (e.exponent() % n != 0 || (n == -1 && e.exponent() == INT_MIN))
            return false;
        MVariableEntry part(e);
        part.setExponent(e.exponent() / n);
        // Goes round append() to keep the flag that clear() has set. It still holds, as an exact
        // quotient of a nonzero exponent is nonzero and the variables stay distinct.
        out.m_entries.push_back(std::move(part));
    }
    return true;
}

MVariableList MVariableList::complementExponents(int n) const
{
    MVariableList copy(*this);
    copy.normalize();
    if (n == 0)
        return copy;
    for (MVariableEntry& e : copy.m_entries) {
        // The new exponent and the old one add up to a multiple of n. With n = 3, x^4 gives 3 - 1
        // = 2 and x^-1 gives 3 + 1 = 4; an exact multiple gives n itself, so x^3 stays x^3. A
        // large n with a negative exponent can exceed int, hence the 64 bits.
        const long long value = static_cast<long long>(n) - e.exponent() % n;
        e.setExponent(static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
    }
    copy.m_normalized = false;
    copy.normalize();
    return copy;
}

// Takes the higher power of each variable: x^2 y with x^3 z becomes x^3 y z. findEntry() stops at
// the first match, so like entries of this list should be merged beforehand.
void MVariableList::lcmWith(const MVariableList& other)
{
    for (const MVariableEntry& e : other.m_entries) {
        int index = -1;
        if (findEntry(e, index)) {
            MVariableEntry& mine = m_entries[static_cast<size_t>(index)];
            mine.setExponent(std::max(mine.exponent(), e.exponent()));
        } else {
            append(e);
        }
    }
}

void MVariableList::substituteInSubscripts(char variable, const MExpression& value, bool flag)
{
    if (gSubscriptAlgebra.substitute) {
        for (MVariableEntry& e : m_entries)
            if (e.subscriptKind() == MSubscriptExpression)
                gSubscriptAlgebra.substitute(*e.subscript(), variable, value, flag);
    }
    // Two variables may now be one, as x_n and x_3 are once n is 3. The flag is cleared even if
    // nothing was replaced, which costs no more than one normalize().
    m_normalized = false;
}

// ---------------------------------------------------------------------------------------------
// MVariableList: comparison

bool MVariableList::equalEntries(const MVariableList& other) const
{
    // Counting entries only compares lists whose like entries are merged.
    Q_ASSERT(m_normalized && other.m_normalized);
    // Both lists hold distinct variables, so with equal sizes a match for each entry on this side
    // leaves none over on the other. The order does not matter: x y equals y x.
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (const MVariableEntry& e : m_entries) {
        int index = -1;
        if (!other.findEntry(e, index)
            || other.m_entries[static_cast<size_t>(index)].exponent() != e.exponent())
            return false;
    }
    return true;
}

bool MVariableList::operator==(const MVariableList& other) const
{
    if (m_normalized && other.m_normalized) {
        if (m_entries.size() != other.m_entries.size())
            return false;
        if (m_entries.empty())
            return true;
        // Without subscripts the symbol alone names the variable, so a lookup by symbol is enough.
        if (!hasSubscripts() && !other.hasSubscripts()) {
            for (const MVariableEntry& e : m_entries) {
                const int index = other.indexOfPlain(e.symbol());
                if (index < 0 || other.m_entries[static_cast<size_t>(index)].exponent() != e.exponent())
                    return false;
            }
            return true;
        }
        return equalEntries(other);
    }
    // Both operands are const, so one that is not normalized is normalized as a copy. The cases
    // are kept apart to copy no more than needed.
    if (m_normalized) {
        MVariableList b(other);
        b.normalize();
        return equalEntries(b);
    }
    MVariableList a(*this);
    a.normalize();
    if (other.m_normalized)
        return a.equalEntries(other);
    MVariableList b(other);
    b.normalize();
    return a.equalEntries(b);
}

// ---------------------------------------------------------------------------------------------
// Text and markup of entries

CString MVariableEntry::nameText() const
{
    CString out;
    if (isNamedSymbol(m_symbol))
        out = symbolName(m_symbol);
    else
        out = CString(m_symbol);
    if (m_subscript) {
        out += "_";
        out += m_subscript->text();
    }
    // An exponent of 1 is left out; 0 and negative ones are written, as in x^-2.
    if (m_exponent != 1)
        out += formatString("^%i", m_exponent);
    return out;
}

QString MVariableEntry::glyph() const
{
    const SymbolInfo* info = symbolInfo(m_symbol);
    // Goes through unsigned char because a negative char would widen to a wrong code point.
    if (!info)
        return QString(QChar(static_cast<unsigned char>(m_symbol)));
    // This symbol and the degree sign are given as text, so they are picked out before the glyph
    // lookup.
    if (m_symbol == SymbolBlank)
        return QStringLiteral("__");
    if (m_symbol == SymbolDegrees)
        return QString(QChar(0x00B0));
    return symbolGlyph(info->glyphCode);
}

CString MVariableEntry::symbolMarkup(MarkupFormat format) const
{
    const char* name = symbolMarkupName(m_symbol, format);
    return name ? CString(name) : CString(m_symbol);
}

CString MVariableEntry::subscriptMarkup(MarkupFormat format) const
{
    if (!m_subscript)
        return CString();
    switch (m_subscript->kind()) {
    case MSubscriptExpression: {
        // The expression's own markup, from the writers above this layer; its linear text only
        // while none is installed.
        const MPrintable* e = m_subscript->expressionPrintable();
        CString m = e ? e->markup(format) : CString();
        if (m.isEmpty())
            m = m_subscript->text();
        // An atomic form follows the underscore bare. Others are grouped, with round brackets in
        // AsciiMath and braces in LaTeX, or only their first part would be read as the subscript.
        if (format == MarkupFormat::AsciiMath)
            return isAtomicAsciiMath(m, false, false) ? "_" + m : "_(" + m + ")";
        return isAtomicLatex(m) ? "_" + m : "_{" + m + "}";
    }
    case MSubscriptText: {
        const CString t = m_subscript->textValue();
        // An empty text shows nothing; writing it as "_" + an empty text form would not parse.
        if (t.isEmpty())
            return CString();
        // A text with delimiters of the format cannot be written. hasMarkup() makes the same test,
        // so a caller can ask before it writes.
        if (hasNoMarkupDelimiters(format, t))
            return "_" + markupText(format, t);
        return "ERROR";
    }
    default:
        return "ERROR";
    }
}

CString MVariableEntry::exponentMarkup(MarkupFormat format) const
{
    if (m_exponent == 1)
        return CString();
    // A LaTeX superscript takes a single token, so ^12 would raise only the 1. Hence ^{12} and
    // ^{-2}, but ^5.
    if (format == MarkupFormat::Latex && (m_exponent < 1 || m_exponent > 9))
        return formatString("^{%i}", m_exponent);
    return formatString("^%i", m_exponent);
}

CString MVariableEntry::markup(MarkupFormat format) const
{
    return symbolMarkup(format) + subscriptMarkup(format) + exponentMarkup(format);
}

bool MVariableEntry::hasMarkup(MarkupFormat format) const
{
    if (!m_subscript)
        return true;
    switch (m_subscript->kind()) {
    case MSubscriptExpression:
        // AsciiMath has no form for an integral (node kind 37) or a summation (19) in a subscript.
        if (format == MarkupFormat::AsciiMath
            && (m_subscript->containsKind(37) || m_subscript->containsKind(19)))
            return false;
        // Follows the two sources of subscriptMarkup(): the expression's own markup, or else its
        // linear text.
        if (const MPrintable* e = m_subscript->expressionPrintable())
            return e->hasMarkup(format);
        return hasNoMarkupDelimiters(format, m_subscript->text());
    case MSubscriptText:
        return hasNoMarkupDelimiters(format, m_subscript->textValue());
    default:
        return false;
    }
}

// Picks the shortest form that still reads as one subscript: a whole number from 0 up follows the
// symbol directly (x3), a simple name takes an underscore (x_n), an expression with operators,
// blanks or brackets is wrapped (x_[n+1]), and a text is quoted (x_"max").
CString MVariableEntry::subscriptText() const
{
    if (!m_subscript)
        return CString();
    const int kind = m_subscript->kind();
    if (kind == MSubscriptExpression) {
        int n = 0;
        // A negative number is turned away here; its minus sign then sends it to the square
        // brackets below.
        if (m_subscript->toInteger(n) && n >= 0)
            return formatString("%i", n);
        // Written once: each level of nested subscripts writes the levels below it.
        const CString t = m_subscript->text();
        if (!t.isEmpty() && t.findAnyOf(" +-/^*()[]") < 0)
            return "_" + t;
        return "_[" + t + "]";
    } else if (kind == MSubscriptText) {
        return "_\"" + m_subscript->textValue() + "\"";
    }
    return "_" + m_subscript->bracketText();
}

bool MVariableEntry::isFlat() const
{
    // An exponent that is written makes the entry not flat, whatever its subscript is.
    if (m_exponent != 1)
        return false;
    if (!m_subscript)
        return true;
    switch (m_subscript->kind()) {
    case MSubscriptExpression:
        return m_subscript->isFlatExpression();
    case MSubscriptText:
        // The text "max" is flat, "avg" is not because of its g.
        return m_subscript->textValue().findAnyOf("gjpqyQ()/\\|#") < 0;
    default:
        return true;
    }
}

int MVariableEntry::digitCount() const
{
    int n = m_subscript ? m_subscript->maxDigitCount() : 0;
    // An exponent of 1 is not shown, so its digit does not count.
    if (m_exponent != 1)
        n = std::max(n, ::digitCount(m_exponent));
    return n;
}

int MVariableEntry::decimalPlaces() const
{
    return m_subscript ? m_subscript->maxDecimalPlaces() : 0;
}

// ---------------------------------------------------------------------------------------------
// Text and markup of lists

CString MVariableList::text() const
{
    // Above this a power is written as "^n": a stored exponent can be as large as 2^31, and writing
    // the factor that many times would not end.
    const int maxRepeatedPower = 32;
    CString out;
    bool first = true;
    // A "*" stands between two items when either is a named symbol (its name would run into the
    // letters after it) or the first has a subscript or a power (it would take them in).  The
    // subscript stays with its own symbol: pi_1 x is "PI1*x".
    bool keepApart = false;
    // Writes one item and notes whether the next needs a "*" before it. x_1^2 y consists of the
    // items x1, x1 and y and gives "x1*x1*y", while x^2 y gives "xxy".
    auto write = [&](const MVariableEntry& e, const CString& subscript, const CString& power) {
        const bool named = isNamedSymbol(e.symbol());
        if (!first && (named || keepApart))
            out += "*";
        out += named ? CString(symbolName(e.symbol())) : CString(e.symbol());
        out += subscript;
        out += power;
        keepApart = named || !subscript.isEmpty() || !power.isEmpty();
        first = false;
    };
    for (const MVariableEntry& e : m_entries) {
        const CString s = e.subscriptText();
        if (e.exponent() > maxRepeatedPower) {
            write(e, s, formatString("^%d", e.exponent()));
            continue;
        }
        // Powers up to the limit are written out, x^3 as "xxx". A zero or negative exponent writes
        // nothing.
        for (int r = 0; r < e.exponent(); ++r)
            write(e, s, CString());
    }
    return out;
}

CString MVariableList::writeMarkup(MarkupFormat format) const
{
    CString out;
    const MVariableEntry* previous = nullptr;
    for (const MVariableEntry& e : m_entries) {
        const CString m = e.markup(format);
        // Keeps a differential "dx" together in AsciiMath.
        const bool differential = format == MarkupFormat::AsciiMath && previous && previous->isPlain('d')
            && previous->exponent() == 1 && std::strchr("txyz", e.symbol()) && e.symbol() != '\0';
        // Only a plain d with exponent 1 before t, x, y or z is joined directly. The zero symbol
        // is ruled out above because strchr() also finds the terminating zero of its string.
        out = differential ? out + m : joinMarkup(format, out, m);
        previous = &e;
    }
    return out;
}

bool MVariableList::hasMarkup(MarkupFormat format) const
{
    return std::all_of(m_entries.begin(), m_entries.end(),
        [format](const MVariableEntry& e) { return e.hasMarkup(format); });
}

QList<MPrintable*> MVariableList::children() const
{
    QList<MPrintable*> out;
    for (const MVariableEntry& e : m_entries)
        if (e.subscriptKind() == MSubscriptExpression)
            out += e.subscript()->expressionPrintable();
    return out;
}

int MVariableList::subscriptDigitCount() const
{
    int n = 0;
    for (const MVariableEntry& e : m_entries)
        n = std::max(n, e.digitCount());
    return n;
}

int MVariableList::subscriptDecimalPlaces() const
{
    int n = 0;
    for (const MVariableEntry& e : m_entries)
        n = std::max(n, e.decimalPlaces());
    return n;
}

// ---------------------------------------------------------------------------------------------
// Drawing

MBoxSize MVariableList::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, baseFont(), measureOnly != 0);
}

MBoxSize MVariableList::draw(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    MBoxSize box;
    if (m_entries.empty())
        return box;

    const MScratchPainter scratch(painter);
    // A scratch painter has nothing to show, so the call becomes a measuring one.
    if (scratch.isScratch())
        measureOnly = true;

    const QFont letterFont = italicFont(font);
    const QFont uprightSymbols = symbolFont(font, false);
    const QFont italicSymbols = symbolFont(font, true);
    const QFont exponentFont = scriptFont(uprightSymbols);
    const int w = spaceWidth(painter, exponentFont);
    const int raise = sevenEighteenthsLineHeight(painter, font);
    MIntPoint origin(0, 0);
    // The "+" is the common measure: each symbol's run takes its height and depth, so the box of a
    // row does not vary with the letters in it.
    const MBoxSize plus = drawTextBox(painter, uprightSymbols, QStringLiteral("+"), origin, true);
    const int subscriptSize = sevenTwelfthsSize(font);
    const int u = spaceWidth(painter, letterFont);

    // Widens the box and, when drawing, moves the position by the same amount. While measuring,
    // the caller's position stays put.
    auto advance = [&](int dx) {
        box.setWidth(box.width() + dx);
        if (!measureOnly)
            position.x += dx;
    };

    advance(leadingItalicSpace(static_cast<unsigned char>(m_entries.front().symbol()), u));

    const size_t n = m_entries.size();
    for (size_t k = 0; k < n; ++k) {
        const MVariableEntry& e = m_entries[k];
        const char symbol = e.symbol();

        // a. The symbol.
        MBoxSize run;
        if (!isNamedSymbol(symbol)) {
            run = drawTextBox(painter, letterFont, QString(QChar(static_cast<unsigned char>(symbol))),
                position, measureOnly);
        } else if (symbol == SymbolBlank || symbol == SymbolDegrees) {
            run = drawTextBox(painter, uprightSymbols, e.glyph(), position, measureOnly);
        } else if (symbol == SymbolRaisedEllipsis) {
            // Measured first, because the lift is 21 per cent of the glyph's own ascent: an ascent
            // of 100 raises it by 21. y grows upwards here.
            run = drawTextBox(painter, uprightSymbols, e.glyph(), origin, true);
            if (!measureOnly) {
                MIntPoint raised(position.x, position.y + run.ascent() * 21 / 100);
                drawTextBox(painter, uprightSymbols, e.glyph(), raised, false);
                // Only x is taken over from the raised position, so the next symbol is back on the
                // baseline.
                position.x = raised.x;
            }
        } else {
            const bool italic = symbol == SymbolTheta || symbol == SymbolPhi;
            run = drawTextBox(
                painter, italic ? italicSymbols : uprightSymbols, e.glyph(), position, measureOnly);
        }
        run.setHeight(plus.height());
        run.setDepth(plus.depth());
        box.extendBeside(run);

        // b. Italic correction after the last letter or before an exponent.
        if (k + 1 == n || e.exponent() != 1)
            advance(trailingItalicSpace(static_cast<unsigned char>(symbol), u));

        // c. The subscript hangs below the baseline without moving the position.
        int subscriptWidth = 0;
        if (e.hasSubscript()) {
            MSubscript& s = *e.subscript();
            MIntPoint zero(0, 0);
            // Measured without a painter first, since the ascent decides the place: with its
            // baseline at w - ascent, the top of the subscript lies w above the baseline of the
            // symbol.
            const MBoxSize sub = s.drawSubscript(nullptr, zero, subscriptSize, true);
            subscriptWidth = sub.width();
            if (!measureOnly) {
                MIntPoint at(position.x, position.y + w - sub.ascent());
                s.drawSubscript(painter, at, subscriptSize, false);
            }
            // Only the depth may grow, to the part of the subscript below the baseline: a height
            // of 20 with w = 4 needs 16. The ascent is kept aside and put back.
            const int ascent = box.ascent();
            box.setDepth(std::max(box.depth(), sub.height() - w));
            box.setAscent(ascent);
        }

        // d. The exponent; e. or the subscript's width alone.
        if (e.exponent() != 1) {
            const QString digits = QString::number(e.exponent());
            const int g = w / 3;
            advance(g);
            // A separate position, so drawing the digits does not move the real one; that is done
            // below by the shared width.
            MIntPoint raised(position.x, position.y + raise);
            const MBoxSize exp = drawTextBox(painter, exponentFont, digits, raised, measureOnly);
            // Exponent and subscript stand one above the other, so the wider one counts. With g =
            // 2, an exponent 7 wide and a subscript 12 wide, a is max(9, 12) = 12, on top of the g
            // already added.
            const int a = std::max(g + exp.width(), subscriptWidth);
            box.setWidth(box.width() + a);
            if (!measureOnly)
                position.x += a;
        } else if (subscriptWidth > 0) {
            // Drawing the subscript did not move the position, so its width is made up for here,
            // or the next symbol would run into it.
            advance(subscriptWidth);
        }
    }
    return box;
}
