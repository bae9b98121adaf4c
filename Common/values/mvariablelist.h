#pragma once
// Variable powers of a term: one factor (MVariableEntry) and their ordered product (MVariableList).

#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"
#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class CArchive;
class MExpression;
#include "values/msubscript.h"
class QPainter;

// Kind tags of the maths container that a subscript can hold.
enum MSubscriptKind {
    MSubscriptNone = 0,
    MSubscriptExpression = 108,
    MSubscriptText = 508,
};

// The algebra an expression subscript needs from the layers above this one (the simplifier, the
// substitution and the double-negation step); the layer that implements the subscripts installs it.
// Each returns whether the subscript changed; while none is installed subscripts keep their form.
struct MSubscriptAlgebra
{
    bool (*transform)(MSubscript& subscript, MTransformOp operation);
    bool (*substitute)(MSubscript& subscript, char variable, const MExpression& value, bool dropUnitFactor);
    bool (*removeDoubleNegation)(MSubscript& subscript);
};
void installSubscriptAlgebra(const MSubscriptAlgebra& algebra);

bool isNamedSymbol(char symbol);
// "PI", "THETA", ... for named symbols, "?" for any other code.
const char* symbolName(char symbol);
// The AsciiMath or LaTeX text of a named symbol; null for other codes.
const char* symbolMarkupName(char symbol, MarkupFormat format);

class MVariableEntry
{
public:
    MVariableEntry() = default;
    MVariableEntry(char symbol, int exponent, std::unique_ptr<MSubscript> subscript = nullptr);
    // Copy and destruction inline: every copy of a term makes one of each per letter.
    MVariableEntry(const MVariableEntry& other)
        : m_symbol(other.m_symbol)
        , m_exponent(other.m_exponent)
        , m_subscript(other.m_subscript ? other.m_subscript->copySubscript() : nullptr)
    {
    }
    MVariableEntry(MVariableEntry&& other) noexcept;
    ~MVariableEntry() = default;
    MVariableEntry& operator=(const MVariableEntry& other);
    MVariableEntry& operator=(MVariableEntry&& other) noexcept;

    char symbol() const { return m_symbol; }
    void setSymbol(char symbol) { m_symbol = symbol; }
    int exponent() const { return m_exponent; }
    void setExponent(int exponent) { m_exponent = exponent; }
    MSubscript* subscript() const { return m_subscript.get(); }
    bool hasSubscript() const { return m_subscript != nullptr; }
    int subscriptKind() const;
    void setSubscript(std::unique_ptr<MSubscript> subscript);
    std::unique_ptr<MSubscript> takeSubscript();
    // A symbol without subscript.
    bool isPlain(char symbol) const { return m_symbol == symbol && !m_subscript; }

    bool removeDoubleNegation();
    bool subscriptContainsKind(int kind) const;

    // Text, markup and layout questions.
    CString nameText() const;
    QString glyph() const;
    CString symbolMarkup(MarkupFormat format) const;
    CString subscriptMarkup(MarkupFormat format) const;
    CString exponentMarkup(MarkupFormat format) const;
    CString markup(MarkupFormat format) const;
    bool hasMarkup(MarkupFormat format) const;
    CString subscriptText() const;
    bool isFlat() const;
    int digitCount() const;
    int decimalPlaces() const;

private:
    char m_symbol = 0;
    int m_exponent = 0;
    std::unique_ptr<MSubscript> m_subscript;
};

// Same symbol byte and equal subscripts (both absent or equal maths); the exponent does not count.
bool sameVariable(const MVariableEntry& a, const MVariableEntry& b);

void writeVariableEntry(CArchive& ar, const MVariableEntry& entry);
void readVariableEntry(CArchive& ar, MVariableEntry& entry);

// Almost every term holds one to four letters, and terms are copied and dropped by the thousand in
// every simplification: each thread keeps the freed small entry arrays for its next lists instead
// of handing them back to the general allocator.
void* allocateVariableEntries(std::size_t bytes);
void freeVariableEntries(void* entries, std::size_t bytes) noexcept;

template <class T> struct MVariableEntryAllocator
{
    using value_type = T;
    MVariableEntryAllocator() = default;
    template <class U> MVariableEntryAllocator(const MVariableEntryAllocator<U>&) { }
    T* allocate(std::size_t n) { return static_cast<T*>(allocateVariableEntries(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeVariableEntries(p, n * sizeof(T)); }
    template <class U> bool operator==(const MVariableEntryAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const MVariableEntryAllocator<U>&) const { return false; }
};

class MVariableList : public MPrintable
{
public:
    MVariableList() = default;
    // Copy, move and destruction inline, for the same reason.
    MVariableList(const MVariableList& other)
        : MPrintable(other)
        , m_normalized(other.m_normalized)
    {
        // Most terms have no letters: their copy calls nothing.
        if (!other.m_entries.empty())
            copyEntriesOf(other);
    }
    MVariableList(MVariableList&& other) noexcept
        : MPrintable(other)
        , m_entries(std::move(other.m_entries))
        , m_normalized(other.m_normalized)
    {
        other.m_entries.clear();
        other.m_entries.shrink_to_fit();
        other.m_normalized = true;
    }
    ~MVariableList() override = default;
    MVariableList& operator=(const MVariableList& other);
    MVariableList& operator=(MVariableList&& other) noexcept;

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    int capacity() const { return static_cast<int>(m_entries.capacity()); }
    bool isNormalized() const { return m_normalized; }
    void setNormalized(bool normalized) { m_normalized = normalized; }

    void clear();
    void reserve(int n);
    void grow(int extra);

    void append(const MVariableEntry& entry);
    void append(MVariableEntry&& entry);
    bool setEntry(const MVariableEntry& entry);
    // Normalises; setEntry where the exponent of entry's variable differs from entry's, found once.
    // False, the list unchanged, where it is the same.
    bool changeEntry(const MVariableEntry& entry);
    bool setExponent(char symbol, int exponent);
    // Removes the entry at index; the others keep their order.
    void removeAt(int index);

    // Merges like entries, drops exponents of 0, simplifies expression subscripts with the transform code.
    void normalize(MTransformOp transformCode = MTransformOp::ShortestForm);

    int variableCount(bool excludeE, bool excludePi) const;
    // Normalises; the exponent of entry's variable (0 when absent), also stored into entry.
    int exponentOf(MVariableEntry& entry);
    int totalDegree(bool excludeE) const;
    MVariableEntry highestPowerEntry(bool excludeE) const;
    // Normalises; the symbol bytes of the entries not excluded, in order.
    QByteArray symbols(bool excludeE, bool excludePi);
    const MVariableEntry& entryAt(int index) const { return m_entries[static_cast<size_t>(index)]; }
    MVariableEntry& entryAt(int index) { return m_entries[static_cast<size_t>(index)]; }
    bool findEntry(const MVariableEntry& entry, int& index) const;
    // Index of the entry with that symbol and no subscript, or -1.
    int indexOfPlain(char symbol) const;
    bool containsPlainSymbol(char symbol) const { return indexOfPlain(symbol) >= 0; }
    bool isSingle(char symbol, int exponent) const;
    bool hasSubscripts() const;
    bool allExponentsEven() const;
    bool hasExponentAtLeast(int n);
    quint32 exponentSignature() const;
    std::vector<MVariableEntry> entriesExcept(bool excludeE, bool excludePi, bool skipZeroExponents) const;
    bool subscriptsContainKind(int kind) const;
    bool containsLargeOperator() const;
    bool isFlat() const;

    MVariableList& operator*=(const MVariableList& other);
    bool divideExponents(int n, MVariableList& out) const;
    MVariableList complementExponents(int n) const;
    void lcmWith(const MVariableList& other);
    void substituteInSubscripts(char variable, const MExpression& value, bool flag);
    bool removeDoubleNegation();

    bool operator==(const MVariableList& other) const;
    bool operator!=(const MVariableList& other) const { return !(*this == other); }

    // Text, markup and drawing.
    CString text() const;
    CString writeMarkup(MarkupFormat format) const;
    bool hasMarkup(MarkupFormat format) const override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    QList<MPrintable*> children() const override;
    int subscriptDigitCount() const;
    int subscriptDecimalPlaces() const;

private:
    bool equalEntries(const MVariableList& other) const;
    // Into this list's empty entries.
    void copyEntriesOf(const MVariableList& other);

    std::vector<MVariableEntry, MVariableEntryAllocator<MVariableEntry>> m_entries;
    bool m_normalized = true;
};

// Cancels the common powers of two lists (x^3 y and x y^2 leave x^2 and y).
void cancelCommonFactors(MVariableList& a, MVariableList& b);

void writeVariableList(CArchive& ar, const MVariableList& list);
void readVariableList(CArchive& ar, MVariableList& list);
