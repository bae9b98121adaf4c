#include "values/mvariablelist.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mintrect.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/mtextutil.h"
#include "notation/mmarkup.h"
#include "values/mnumber.h"
#include "values/mterm.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>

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

bool excluded(const MVariableEntry& e, bool excludeE, bool excludePi)
{
    return (excludeE && isPlainE(e)) || (excludePi && isPlainPi(e));
}

} // namespace

bool isNamedSymbol(char symbol)
{
    const unsigned char c = static_cast<unsigned char>(symbol);
    return c >= kFirstSymbolCode && c <= kLastSymbolCode;
}

const char* symbolName(char symbol)
{
    const SymbolInfo* info = symbolInfo(symbol);
    return info ? info->name : "?";
}

const char* symbolMarkupName(char symbol, MarkupFormat format)
{
    const SymbolInfo* info = symbolInfo(symbol);
    if (!info)
        return nullptr;
    return format == MarkupFormat::AsciiMath ? info->asciiMath : info->latex;
}

// ---------------------------------------------------------------------------------------------
// Fallback subscript services: every subscript is kept as its text.

MSubscriptServices::~MSubscriptServices() = default;

namespace {

struct TextSubscript
{
    int kind = MSubscriptText;
    CString text;
    int size = 0;
};

TextSubscript& held(MMathObject& s)
{
    return *reinterpret_cast<TextSubscript*>(&s);
}
const TextSubscript& held(const MMathObject& s)
{
    return *reinterpret_cast<const TextSubscript*>(&s);
}
MMathObject* handle(TextSubscript* s)
{
    return reinterpret_cast<MMathObject*>(s);
}

// Whole text is a non-negative decimal integer that fits in 32 bits.
bool parseNonNegativeInt(const CString& text, int& out)
{
    const int n = text.length();
    if (n == 0 || n > 10)
        return false;
    long long v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool containsAnyOf(const CString& text, const char* chars)
{
    for (int i = 0; i < text.length(); ++i)
        if (std::strchr(chars, text[i]) && text[i] != '\0')
            return true;
    return false;
}

// The maths container's record, version 3, with an expression that is one term leaf.
const int kMathObjectVersion = 3;
const int kExpressionMarker = 50;
const int kExpressionVersion = 3;
const int kLeafKind = 14;

void writeLeafExpression(CArchive& ar, const MTerm& term)
{
    ar.writeInt32(kExpressionMarker);
    ar.writeInt32(kExpressionVersion);
    ar.writeInt32(101);
    ar.writeInt32(201);
    ar.writeInt32(302);
    ar.writeInt32(402);
    ar.writeInt32(90);
    ar.writeInt32(kLeafKind);
    ar.writeInt32(850);
    writeTerm(ar, term);
}

// Reads an expression record that must be one term leaf; the fallback cannot hold anything larger.
CString readLeafExpression(CArchive& ar)
{
    int first = ar.readInt32();
    if (first == kExpressionMarker) {
        if (ar.readInt32() > kExpressionVersion)
            throwFutureVersion();
        for (int i = 0; i < 5; ++i)
            ar.readInt32();
    } else {
        ar.readInt32();
        ar.readInt32();
    }
    const int kind = ar.readInt32();
    ar.readInt32(); // normal-form state
    if (kind != kLeafKind)
        MArchiveEndOfFile().raise();
    MTerm term;
    readTerm(ar, term);
    return term.text();
}

class TextSubscriptServices final : public MSubscriptServices
{
public:
    MMathObject* copy(const MMathObject& s) const override { return handle(new TextSubscript(held(s))); }
    void destroy(MMathObject* s) const override { delete reinterpret_cast<TextSubscript*>(s); }
    bool equal(const MMathObject& a, const MMathObject& b) const override
    {
        const TextSubscript& x = held(a);
        const TextSubscript& y = held(b);
        if (x.kind != y.kind)
            return false;
        if (x.text == y.text)
            return true;
        // Two expressions that are single terms compare as terms ("ny" equals "yn"). Nested subscripts
        // recurse, so only short texts are compared this way.
        const int maxTermText = 256;
        if (x.kind != MSubscriptExpression || x.text.length() > maxTermText || y.text.length() > maxTermText)
            return false;
        // Normalising the parsed terms compares their own subscripts again, once per pair of entries,
        // so the work would grow exponentially with the nesting depth; nested subscripts compare by text.
        static thread_local bool comparingTerms = false;
        if (comparingTerms)
            return false;
        struct Guard
        {
            Guard() { comparingTerms = true; }
            ~Guard() { comparingTerms = false; }
        } guard;
        MTerm tx, ty;
        return parseTerm(tx, x.text.constData()) && parseTerm(ty, y.text.constData()) && tx == ty;
    }
    int kind(const MMathObject& s) const override { return held(s).kind; }

    MMathObject* makeExpression(const char* linearText) const override
    {
        if (!linearText || !*linearText)
            return nullptr;
        auto* s = new TextSubscript;
        s->kind = MSubscriptExpression;
        s->text = linearText;
        return handle(s);
    }
    MMathObject* makeText(const CString& text) const override
    {
        auto* s = new TextSubscript;
        s->text = text;
        return handle(s);
    }

    void write(CArchive& ar, const MMathObject& subscript) const override
    {
        const TextSubscript& s = held(subscript);
        ar.writeInt32(kMathObjectVersion);
        // An expression is written as a term leaf when its text is a term; anything larger can only be
        // kept as plain text until the expression engine stores it.
        MTerm leaf;
        const bool asLeaf = s.kind == MSubscriptExpression && parseTerm(leaf, s.text.constData());
        if (asLeaf) {
            ar.writeInt32(MSubscriptExpression);
            writeLeafExpression(ar, leaf);
            ar.writeInt32(0); // no cached simplification
        } else {
            ar.writeInt32(MSubscriptText);
            ar << s.text;
        }
        ar.writeInt32(s.size);
        ar.writeInt32(0); // colour
        ar.writeInt32(400); // weight
        ar.writeInt32(0); // italic
        ar.writeInt32(0); // underline
    }

    MMathObject* read(CArchive& ar) const override
    {
        const int version = ar.readInt32();
        if (version > kMathObjectVersion)
            throwFutureVersion();
        auto s = std::make_unique<TextSubscript>();
        s->kind = ar.readInt32();
        if (s->kind == MSubscriptExpression) {
            s->text = readLeafExpression(ar);
            if (ar.readInt32() != 0)
                readLeafExpression(ar);
        } else if (s->kind == MSubscriptText) {
            ar >> s->text;
        } else {
            MArchiveEndOfFile().raise();
        }
        if (version >= 2) {
            s->size = ar.readInt32();
            ar.readInt32();
        }
        if (version >= 3) {
            ar.readInt32();
            ar.readInt32();
            ar.readInt32();
        }
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        return handle(s.release());
    }

    void simplify(MMathObject&, int) const override { }
    bool removeDoubleNegation(MMathObject&) const override { return false; }
    void substitute(MMathObject&, char, const MExpression&, bool) const override { }
    bool containsKind(const MMathObject&, int) const override { return false; }
    bool containsLargeOperator(const MMathObject&) const override { return false; }
    bool toInteger(const MMathObject& s, int& out) const override
    {
        return held(s).kind == MSubscriptExpression && parseNonNegativeInt(held(s).text, out);
    }
    bool isFlatExpression(const MMathObject& s) const override { return !containsAnyOf(held(s).text, "/^"); }

    CString plainText(const MMathObject& s) const override { return held(s).text; }
    CString linearText(const MMathObject& s) const override { return held(s).text; }
    CString textValue(const MMathObject& s) const override { return held(s).text; }
    bool canWriteBracketText(const MMathObject&) const override { return true; }
    CString bracketText(const MMathObject& s) const override
    {
        if (held(s).kind == MSubscriptExpression)
            return CString("[") + held(s).text + "]";
        CString t = held(s).text;
        t.replace("[", "\\[");
        return t;
    }
    bool expressionHasMarkup(const MMathObject& s, MarkupFormat format) const override
    {
        return held(s).kind == MSubscriptExpression && hasNoMarkupDelimiters(format, held(s).text);
    }
    CString expressionMarkup(const MMathObject& s, MarkupFormat) const override { return held(s).text; }

    void setSize(MMathObject& s, int size) const override { held(s).size = size < 0 ? -size : size; }
    MBoxSize measure(MMathObject& s) const override
    {
        QPainter* painter = nullptr;
        MScratchPainter scratch(painter);
        MIntPoint origin(0, 0);
        return draw(s, painter, origin, true);
    }
    MBoxSize draw(
        MMathObject& subscript, QPainter* painter, MIntPoint& position, bool measureOnly) const override
    {
        const TextSubscript& s = held(subscript);
        QFont font = baseFont();
        if (s.size != 0 && s.size != 240)
            font.setPixelSize(s.size);
        if (s.kind == MSubscriptExpression)
            font = italicFont(font);
        return drawTextBox(painter, font, QString::fromUtf8(s.text.constData()), position, measureOnly);
    }
    QList<MPrintable*> children(MMathObject&) const override { return {}; }
    int maxDigitCount(MMathObject& s) const override
    {
        int n = 0;
        return toInteger(s, n) ? digitCount(n) : 0;
    }
    int maxDecimalPlaces(MMathObject&) const override { return 0; }
};

const TextSubscriptServices kFallbackServices;
std::atomic<const MSubscriptServices*> gServices {nullptr};

} // namespace

const MSubscriptServices& subscriptServices()
{
    const MSubscriptServices* s = gServices.load(std::memory_order_acquire);
    return s ? *s : kFallbackServices;
}

void setSubscriptServices(const MSubscriptServices* services)
{
    gServices.store(services, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// MVariableEntry

MVariableEntry::MVariableEntry(char symbol, int exponent, MMathObject* subscript)
    : m_symbol(symbol)
    , m_exponent(exponent)
    , m_subscript(subscript)
{
}

MVariableEntry::MVariableEntry(const MVariableEntry& other)
    : m_symbol(other.m_symbol)
    , m_exponent(other.m_exponent)
    , m_subscript(other.m_subscript ? subscriptServices().copy(*other.m_subscript) : nullptr)
{
}

MVariableEntry::MVariableEntry(MVariableEntry&& other) noexcept
    : m_symbol(other.m_symbol)
    , m_exponent(other.m_exponent)
    , m_subscript(other.m_subscript)
{
    other.m_subscript = nullptr;
}

MVariableEntry::~MVariableEntry()
{
    if (m_subscript)
        subscriptServices().destroy(m_subscript);
}

MVariableEntry& MVariableEntry::operator=(const MVariableEntry& other)
{
    if (this != &other) {
        m_symbol = other.m_symbol;
        m_exponent = other.m_exponent;
        setSubscript(other.m_subscript ? subscriptServices().copy(*other.m_subscript) : nullptr);
    }
    return *this;
}

MVariableEntry& MVariableEntry::operator=(MVariableEntry&& other) noexcept
{
    if (this != &other) {
        m_symbol = other.m_symbol;
        m_exponent = other.m_exponent;
        setSubscript(other.m_subscript);
        other.m_subscript = nullptr;
    }
    return *this;
}

int MVariableEntry::subscriptKind() const
{
    return m_subscript ? subscriptServices().kind(*m_subscript) : MSubscriptNone;
}

void MVariableEntry::setSubscript(MMathObject* subscript)
{
    if (subscript == m_subscript)
        return;
    if (m_subscript)
        subscriptServices().destroy(m_subscript);
    m_subscript = subscript;
}

MMathObject* MVariableEntry::takeSubscript()
{
    MMathObject* s = m_subscript;
    m_subscript = nullptr;
    return s;
}

bool MVariableEntry::removeDoubleNegation()
{
    return subscriptKind() == MSubscriptExpression && subscriptServices().removeDoubleNegation(*m_subscript);
}

bool MVariableEntry::subscriptContainsKind(int kind) const
{
    return m_subscript && subscriptServices().containsKind(*m_subscript, kind);
}

bool sameVariable(const MVariableEntry& a, const MVariableEntry& b)
{
    if (a.symbol() != b.symbol())
        return false;
    if (!a.subscript() || !b.subscript())
        return !a.subscript() && !b.subscript();
    return subscriptServices().equal(*a.subscript(), *b.subscript());
}

// ---------------------------------------------------------------------------------------------
// Records

namespace {

const int kEntryVersion = 1;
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
    entry.setSubscript(nullptr);
    if (ar.readInt32() > kEntryVersion)
        throwFutureVersion();
    entry.setSymbol(static_cast<char>(ar.readInt8()));
    entry.setExponent(ar.readInt32());
    if (ar.readInt32() != 0)
        entry.setSubscript(subscriptServices().read(ar));
}

} // namespace

void writeVariableEntry(CArchive& ar, const MVariableEntry& entry)
{
    ar.writeInt32(kEntryVersion);
    ar.writeInt8(static_cast<qint8>(entry.symbol()));
    ar.writeInt32(entry.exponent());
    ar.writeInt32(entry.hasSubscript() ? 1 : 0);
    if (entry.hasSubscript())
        subscriptServices().write(ar, *entry.subscript());
}

void readVariableEntry(CArchive& ar, MVariableEntry& entry)
{
    readEntryFields(ar, entry);
    requireComplete(ar);
}

void writeVariableList(CArchive& ar, const MVariableList& list)
{
    ar.writeInt32(kListMarker);
    ar.writeInt32(kListVersion);
    ar.writeInt32(list.count());
    for (int i = 0; i < list.count(); ++i)
        writeVariableEntry(ar, list.entryAt(i));
}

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
    requireComplete(ar);
    // A damaged count must not make us allocate or loop beyond what the data can hold.
    if (count < 0)
        MArchiveEndOfFile().raise();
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
        requireComplete(ar);
        list.append(std::move(entry));
    }
}

// ---------------------------------------------------------------------------------------------
// MVariableList: storage

MVariableList::MVariableList(const MVariableList& other)
    : MPrintable(other)
    , m_entries(other.m_entries)
    , m_normalized(other.m_normalized)
{
}

MVariableList::MVariableList(MVariableList&& other) noexcept
    : MPrintable(other)
    , m_entries(std::move(other.m_entries))
    , m_normalized(other.m_normalized)
{
    other.m_entries.clear();
    other.m_entries.shrink_to_fit();
    other.m_normalized = true;
}

MVariableList::~MVariableList() = default;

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
    if (n > 0)
        m_entries.reserve(static_cast<size_t>(n));
}

void MVariableList::grow(int extra)
{
    if (extra > 0)
        m_entries.reserve(m_entries.capacity() + static_cast<size_t>(extra));
}

void MVariableList::append(const MVariableEntry& entry)
{
    m_entries.push_back(entry);
    m_normalized = false;
}

void MVariableList::append(MVariableEntry&& entry)
{
    m_entries.push_back(std::move(entry));
    m_normalized = false;
}

void MVariableList::removeAt(int index)
{
    m_entries.erase(m_entries.begin() + index);
}

bool MVariableList::setEntry(const MVariableEntry& entry)
{
    normalize();
    int index = -1;
    if (findEntry(entry, index)) {
        if (entry.exponent() != 0)
            m_entries[static_cast<size_t>(index)].setExponent(entry.exponent());
        else
            removeAt(index);
        return true;
    }
    if (entry.exponent() == 0)
        return false;
    append(entry);
    return true;
}

bool MVariableList::setExponent(char symbol, int exponent)
{
    return setEntry(MVariableEntry(symbol, exponent));
}

// ---------------------------------------------------------------------------------------------
// MVariableList: normal form and queries

void MVariableList::normalize(int transformCode)
{
    if (m_normalized)
        return;
    const MSubscriptServices& services = subscriptServices();
    for (MVariableEntry& e : m_entries)
        if (e.subscriptKind() == MSubscriptExpression)
            services.simplify(*e.subscript(), transformCode);
    const size_t n = m_entries.size();
    for (size_t j = 0; j < n; ++j) {
        if (m_entries[j].exponent() == 0)
            continue;
        for (size_t i = j + 1; i < n; ++i) {
            if (m_entries[i].exponent() != 0 && sameVariable(m_entries[j], m_entries[i])) {
                // Exponents are int32: a sum beyond that range saturates rather than wrapping.
                const long long sum
                    = static_cast<long long>(m_entries[j].exponent()) + m_entries[i].exponent();
                m_entries[j].setExponent(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
                m_entries[i].setExponent(0);
            }
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                        [](const MVariableEntry& e) { return e.exponent() == 0; }),
        m_entries.end());
    m_normalized = true;
}

int MVariableList::variableCount(bool excludeE, bool excludePi) const
{
    int n = 0;
    for (const MVariableEntry& e : m_entries)
        if (!excluded(e, excludeE, excludePi))
            ++n;
    return n;
}

int MVariableList::exponentOf(MVariableEntry& entry)
{
    normalize();
    int index = -1;
    const int exponent = findEntry(entry, index) ? m_entries[static_cast<size_t>(index)].exponent() : 0;
    entry.setExponent(exponent);
    return exponent;
}

int MVariableList::totalDegree(bool excludeE) const
{
    long long sum = 0;
    for (const MVariableEntry& e : m_entries)
        if (!(excludeE && isPlainE(e)))
            sum += e.exponent();
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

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
    return std::all_of(
        m_entries.begin(), m_entries.end(), [](const MVariableEntry& e) { return e.exponent() % 2 == 0; });
}

bool MVariableList::hasExponentAtLeast(int n)
{
    normalize();
    return std::any_of(
        m_entries.begin(), m_entries.end(), [n](const MVariableEntry& e) { return e.exponent() >= n; });
}

quint32 MVariableList::exponentSignature() const
{
    quint32 product = 1;
    for (const MVariableEntry& e : m_entries)
        product *= static_cast<quint32>(2) * static_cast<quint32>(e.exponent()) + 51u;
    return product;
}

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
    const MSubscriptServices& services = subscriptServices();
    return std::any_of(m_entries.begin(), m_entries.end(), [&services](const MVariableEntry& e) {
        return e.subscriptKind() == MSubscriptExpression && services.containsLargeOperator(*e.subscript());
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
    for (MVariableEntry& e : m_entries)
        changed = e.removeDoubleNegation() || changed;
    if (changed)
        m_normalized = false;
    return changed;
}

// ---------------------------------------------------------------------------------------------
// MVariableList: algebra

MVariableList& MVariableList::operator*=(const MVariableList& other)
{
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
    m_entries.reserve(m_entries.size() + other.m_entries.size());
    for (const MVariableEntry& e : other.m_entries)
        m_entries.push_back(e);
    m_normalized = false;
    normalize();
    return *this;
}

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
            const int common = std::min(ea.exponent(), eb.exponent());
            ea.setExponent(ea.exponent() - common);
            eb.setExponent(eb.exponent() - common);
            reachedZero = true;
        }
    }
    if (reachedZero) {
        a.setNormalized(false);
        b.setNormalized(false);
        a.normalize();
        b.normalize();
    }
}

bool MVariableList::divideExponents(int n, MVariableList& out) const
{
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
        const long long value = static_cast<long long>(n) - e.exponent() % n;
        e.setExponent(static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
    }
    copy.m_normalized = false;
    copy.normalize();
    return copy;
}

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
    const MSubscriptServices& services = subscriptServices();
    for (MVariableEntry& e : m_entries)
        if (e.subscriptKind() == MSubscriptExpression)
            services.substitute(*e.subscript(), variable, value, flag);
    m_normalized = false;
}

// ---------------------------------------------------------------------------------------------
// MVariableList: comparison

bool MVariableList::equalEntries(const MVariableList& other) const
{
    // Counting entries only compares lists whose like entries are merged.
    Q_ASSERT(m_normalized && other.m_normalized);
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
        out += subscriptServices().plainText(*m_subscript);
    }
    if (m_exponent != 1)
        out += formatString("^%i", m_exponent);
    return out;
}

QString MVariableEntry::glyph() const
{
    const SymbolInfo* info = symbolInfo(m_symbol);
    if (!info)
        return QString(QChar(static_cast<unsigned char>(m_symbol)));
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
    const MSubscriptServices& services = subscriptServices();
    switch (services.kind(*m_subscript)) {
    case MSubscriptExpression: {
        const CString m = services.expressionMarkup(*m_subscript, format);
        if (format == MarkupFormat::AsciiMath)
            return isAtomicAsciiMath(m, false, false) ? "_" + m : "_(" + m + ")";
        return isAtomicLatex(m) ? "_" + m : "_{" + m + "}";
    }
    case MSubscriptText: {
        const CString t = services.textValue(*m_subscript);
        // An empty text shows nothing; writing it as "_" + an empty text form would not parse.
        if (t.isEmpty())
            return CString();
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
    const MSubscriptServices& services = subscriptServices();
    switch (services.kind(*m_subscript)) {
    case MSubscriptExpression:
        // AsciiMath has no form for an integral (node kind 37) or a summation (19) in a subscript.
        if (format == MarkupFormat::AsciiMath
            && (services.containsKind(*m_subscript, 37) || services.containsKind(*m_subscript, 19)))
            return false;
        return services.expressionHasMarkup(*m_subscript, format);
    case MSubscriptText:
        return hasNoMarkupDelimiters(format, services.textValue(*m_subscript));
    default:
        return false;
    }
}

CString MVariableEntry::subscriptText() const
{
    if (!m_subscript)
        return CString();
    const MSubscriptServices& services = subscriptServices();
    const int kind = services.kind(*m_subscript);
    if (kind == MSubscriptExpression) {
        int n = 0;
        if (services.toInteger(*m_subscript, n) && n >= 0)
            return formatString("%i", n);
        const CString t = services.linearText(*m_subscript);
        if (!t.isEmpty() && t.findAnyOf(" +-/^*()[]") < 0)
            return "_" + t;
    } else if (kind == MSubscriptText) {
        return "_\"" + services.textValue(*m_subscript) + "\"";
    }
    if (services.canWriteBracketText(*m_subscript))
        return "_" + services.bracketText(*m_subscript);
    return CString();
}

bool MVariableEntry::isFlat() const
{
    if (m_exponent != 1)
        return false;
    if (!m_subscript)
        return true;
    const MSubscriptServices& services = subscriptServices();
    switch (services.kind(*m_subscript)) {
    case MSubscriptExpression:
        return services.isFlatExpression(*m_subscript);
    case MSubscriptText:
        return services.textValue(*m_subscript).findAnyOf("gjpqyQ()/\\|#") < 0;
    default:
        return true;
    }
}

int MVariableEntry::digitCount() const
{
    int n = m_subscript ? subscriptServices().maxDigitCount(*m_subscript) : 0;
    if (m_exponent != 1)
        n = std::max(n, ::digitCount(m_exponent));
    return n;
}

int MVariableEntry::decimalPlaces() const
{
    return m_subscript ? subscriptServices().maxDecimalPlaces(*m_subscript) : 0;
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
    const MSubscriptServices& services = subscriptServices();
    for (const MVariableEntry& e : m_entries)
        if (e.hasSubscript())
            out += services.children(*e.subscript());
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
    if (scratch.isScratch())
        measureOnly = true;

    const QFont letterFont = italicFont(font);
    const QFont uprightSymbols = symbolFont(font, false);
    const QFont italicSymbols = symbolFont(font, true);
    const QFont exponentFont = scriptFont(uprightSymbols);
    const int w = spaceWidth(painter, exponentFont);
    const int raise = sevenEighteenthsLineHeight(painter, font);
    MIntPoint origin(0, 0);
    const MBoxSize plus = drawTextBox(painter, uprightSymbols, QStringLiteral("+"), origin, true);
    const int subscriptSize = sevenTwelfthsSize(font);
    const int u = spaceWidth(painter, letterFont);
    const MSubscriptServices& services = subscriptServices();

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
            run = drawTextBox(painter, uprightSymbols, e.glyph(), origin, true);
            if (!measureOnly) {
                MIntPoint raised(position.x, position.y + run.ascent() * 21 / 100);
                drawTextBox(painter, uprightSymbols, e.glyph(), raised, false);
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
            MMathObject& s = *e.subscript();
            services.setSize(s, subscriptSize);
            const MBoxSize sub = services.measure(s);
            subscriptWidth = sub.width();
            if (!measureOnly) {
                MIntPoint at(position.x, position.y + w - sub.ascent());
                services.draw(s, painter, at, false);
            }
            const int ascent = box.ascent();
            box.setDepth(std::max(box.depth(), sub.height() - w));
            box.setAscent(ascent);
        }

        // d. The exponent; e. or the subscript's width alone.
        if (e.exponent() != 1) {
            const QString digits = QString::number(e.exponent());
            const int g = w / 3;
            advance(g);
            MIntPoint raised(position.x, position.y + raise);
            const MBoxSize exp = drawTextBox(painter, exponentFont, digits, raised, measureOnly);
            const int a = std::max(g + exp.width(), subscriptWidth);
            box.setWidth(box.width() + a);
            if (!measureOnly)
                position.x += a;
        } else if (subscriptWidth > 0) {
            advance(subscriptWidth);
        }
    }
    return box;
}
