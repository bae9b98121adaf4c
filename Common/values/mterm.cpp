#include "values/mterm.h"

#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mscanning.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

const char kImaginaryLetter = 'i';
const char kEulerLetter = 'e';
const char kPiSymbol = static_cast<char>(SymbolPi);

// Kinds that a product with the plain 1 keeps as they are (a mixed number becomes a fraction).
bool exactKind(const MNumber& n)
{
    return n.kind() == MNumber::Integer || n.kind() == MNumber::Fraction;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

MTerm::MTerm()
    : m_coefficient(0)
{
}

MTerm::MTerm(int n)
    : m_coefficient(n)
{
}

MTerm::MTerm(const MNumber& coefficient)
    : m_coefficient(coefficient)
    , m_normalForm(coefficient.kind() == MNumber::Integer ? Normalized : Raw)
{
}

MTerm::MTerm(const MVariableEntry& variable)
    : m_normalForm(Raw)
{
    m_variables.append(variable);
}

MTerm::MTerm(const MNumber& coefficient, const MVariableEntry& variable)
    : m_coefficient(coefficient)
{
    m_variables.append(variable);
    // A zero coefficient still has to clear the variable: 0x is the term 0.
    const bool simple = coefficient.kind() == MNumber::Integer && !coefficient.isZero()
        && variable.symbol() != kImaginaryLetter && !variable.hasSubscript() && variable.exponent() > 0;
    // A single plain entry is already in normal form; the list only lacks its flag.
    m_variables.setNormalized(simple);
    m_normalForm = simple ? Normalized : Raw;
}

MTerm::MTerm(char letter, int exponent)
{
    if (isAsciiLetter(letter) && letter != kImaginaryLetter && exponent != 0) {
        m_coefficient = MNumber(1);
        m_variables.append(MVariableEntry(letter, exponent));
        m_variables.setNormalized(true);
    } else if (isAsciiLetter(letter) && letter != kImaginaryLetter) {
        m_coefficient = MNumber(1);
    } else {
        m_coefficient = MNumber(0);
    }
}

MTerm::MTerm(int symbolCode, int exponent, int coefficient)
{
    if (symbolCode >= kFirstSymbolCode && symbolCode <= kLastSymbolCode) {
        m_coefficient = MNumber(coefficient);
        if (coefficient == 0) {
            // Zero keeps no variables.
        } else if (exponent != 0) {
            m_variables.append(MVariableEntry(static_cast<char>(symbolCode), exponent));
            m_variables.setNormalized(true);
        }
    } else {
        m_coefficient = MNumber(0);
    }
}

MTerm::MTerm(const char* text)
    : m_coefficient(1)
{
    if (!parseTerm(*this, text))
        makeZero();
}

MTerm& MTerm::operator=(const MTerm& other) = default;

MTerm& MTerm::operator=(MTerm&& other) noexcept
{
    if (this != &other) {
        m_coefficient = other.m_coefficient;
        m_variables = std::move(other.m_variables);
        m_normalForm = other.m_normalForm;
        m_layoutValid = other.m_layoutValid;
        m_box = other.m_box;
        m_layoutKey = other.m_layoutKey;
    }
    return *this;
}

void MTerm::makeZero()
{
    m_coefficient = MNumber(0);
    m_variables.clear();
    m_normalForm = Normalized;
    m_layoutValid = false;
}

// ---------------------------------------------------------------------------------------------
// Normal form

namespace {

// No letters, or one without subscript other than i to a nonzero power: nothing to merge or drop.
bool hasOnePlainPowerAtMost(const MVariableList& v)
{
    if (v.isEmpty())
        return true;
    if (v.count() != 1)
        return false;
    const MVariableEntry& e = v.entryAt(0);
    return !e.hasSubscript() && e.symbol() != kImaginaryLetter && e.exponent() != 0;
}

} // namespace

void MTerm::normalize(MTransformOp transformCode)
{
    if (m_normalForm == Normalized)
        return;
    // A nonzero whole number, alone or times one plain letter other than i (most raw leaves of a
    // typed tree), is its own normal form.
    if (m_coefficient.kind() == MNumber::Integer && !m_coefficient.isZero()
        && hasOnePlainPowerAtMost(m_variables)) {
        m_variables.setNormalized(true);
        m_normalForm = Normalized;
        m_layoutValid = false;
        return;
    }
    if (m_coefficient.isZero()) {
        m_coefficient.setInteger(0);
        m_variables.clear();
    } else {
        // Merging first gathers every power of i into one entry; removing it keeps the list normalised.
        m_variables.normalize(transformCode);
        const int index = m_variables.indexOfPlain(kImaginaryLetter);
        if (index >= 0) {
            const int k = m_variables.entryAt(index).exponent();
            // i^k with the remainder taken positive, so that i^-1 folds to -i instead of vanishing.
            switch (((k % 4) + 4) % 4) {
            case 1:
                m_coefficient *= MNumber(1, true);
                break;
            case 2:
                m_coefficient.negate();
                break;
            case 3:
                m_coefficient.negate();
                m_coefficient *= MNumber(1, true);
                break;
            default:
                break;
            }
            m_variables.removeAt(index);
        }
    }
    m_coefficient.reduce();
    m_variables.normalize(transformCode);
    Q_ASSERT(m_variables.indexOfPlain(kImaginaryLetter) < 0);
    m_normalForm = Normalized;
    m_layoutValid = false;
}

bool MTerm::hasSimpleRawVariables() const
{
    const int n = m_variables.count();
    for (int i = 0; i < n; ++i) {
        const MVariableEntry& e = m_variables.entryAt(i);
        if (e.hasSubscript() || e.symbol() == kImaginaryLetter)
            return false;
        // A list marked normalised is not merged again: it is read as it stands only when it
        // holds each letter once.
        if (m_variables.isNormalized())
            for (int j = 0; j < i; ++j)
                if (m_variables.entryAt(j).symbol() == e.symbol())
                    return false;
    }
    return true;
}

int MTerm::rawExponentOf(char symbol) const
{
    Q_ASSERT(hasSimpleRawVariables());
    if (m_coefficient.isZero())
        return 0;
    if (m_variables.isNormalized()) {
        const int index = m_variables.indexOfPlain(symbol);
        return index >= 0 ? m_variables.entryAt(index).exponent() : 0;
    }
    // The merged power, saturating as the merge does.
    long long sum = 0;
    for (int i = 0; i < m_variables.count(); ++i) {
        const MVariableEntry& e = m_variables.entryAt(i);
        if (e.symbol() == symbol && e.exponent() != 0)
            sum = std::clamp<long long>(sum + e.exponent(), INT_MIN, INT_MAX);
    }
    return static_cast<int>(sum);
}

bool MTerm::rawVariablesVanish() const
{
    Q_ASSERT(hasSimpleRawVariables());
    if (m_coefficient.isZero() || m_variables.isEmpty())
        return true;
    // A list marked normalised keeps its entries; otherwise the letters whose powers cancel go.
    if (m_variables.isNormalized())
        return false;
    for (int i = 0; i < m_variables.count(); ++i)
        if (m_variables.entryAt(i).exponent() != 0 && rawExponentOf(m_variables.entryAt(i).symbol()) != 0)
            return false;
    return true;
}

namespace {

// What rawNormalizedCoefficient() makes of a whole number, read without the copy: the reduction
// keeps its value and clears the imaginary flag of 0 only.
bool reducedWholeImaginary(const MNumber& c)
{
    return c.isImaginary() && c.integer() != 0;
}

bool reducedWholeIs(const MNumber& c, int n)
{
    return c.integer() == n && !reducedWholeImaginary(c);
}

} // namespace

MNumber MTerm::rawNormalizedCoefficient() const
{
    Q_ASSERT(hasSimpleRawVariables());
    MNumber c = m_coefficient;
    if (c.isZero())
        c.setInteger(0);
    c.reduce();
    return c;
}

// The frequent queries test the flag before they declare a scratch: an empty optional of a term
// is zero-filled, which cost more than the query itself.
const MTerm& MTerm::normalizedView(std::optional<MTerm>& scratch) const
{
    if (m_normalForm == Normalized)
        return *this;
    scratch.emplace(*this);
    scratch->normalize();
    return *scratch;
}

// ---------------------------------------------------------------------------------------------
// Comparison

bool MTerm::operator==(const MTerm& other) const
{
    // Two normalised terms compare as they stand, without building scratch copies.
    if (m_normalForm == Normalized && other.m_normalForm == Normalized)
        return m_coefficient == other.m_coefficient && m_variables == other.m_variables;
    // Numbers without letters, as most raw leaves compared are (angles, typed numbers): their
    // normal forms differ from them only in the coefficient, reduced, so no scratch term is built.
    if (m_variables.isEmpty() && other.m_variables.isEmpty()) {
        // Reducing keeps a number's value, by which numbers compare: equal as typed, equal once
        // reduced (one angle typed twice, the usual case).
        if (m_coefficient == other.m_coefficient)
            return true;
        const MNumber a = m_normalForm == Normalized ? m_coefficient : rawNormalizedCoefficient();
        const MNumber b
            = other.m_normalForm == Normalized ? other.m_coefficient : other.rawNormalizedCoefficient();
        return a == b;
    }
    std::optional<MTerm> sa, sb;
    const MTerm& a = normalizedView(sa);
    const MTerm& b = other.normalizedView(sb);
    return a.m_coefficient == b.m_coefficient && a.m_variables == b.m_variables;
}

bool MTerm::isLikeTerm(const MTerm& other) const
{
    if (m_normalForm == Normalized && other.m_normalForm == Normalized)
        return sameImaginary(m_coefficient, other.m_coefficient) && m_variables == other.m_variables;
    std::optional<MTerm> sa, sb;
    const MTerm& a = normalizedView(sa);
    const MTerm& b = other.normalizedView(sb);
    return sameImaginary(a.m_coefficient, b.m_coefficient) && a.m_variables == b.m_variables;
}

quint32 MTerm::likeTermKey() const
{
    if (m_normalForm != Normalized) {
        MTerm normal(*this);
        normal.normalize();
        return normal.likeTermKey();
    }
    const MTerm& t = *this;
    quint32 key = t.m_coefficient.isImaginary() ? 0x9E3779B9u : 0u;
    for (int i = 0; i < t.m_variables.count(); ++i) {
        const MVariableEntry& v = t.m_variables.entryAt(i);
        // A sum of mixed entries, so that the order of the entries does not matter.
        quint32 h = quint32(static_cast<unsigned char>(v.symbol())) * 0x85EBCA6Bu
            ^ quint32(v.exponent()) * 0xC2B2AE35u;
        h ^= h >> 15;
        key += h * 0x27D4EB2Fu;
    }
    return key;
}

// ---------------------------------------------------------------------------------------------
// Arithmetic

MTerm& MTerm::operator*=(const MTerm& other)
{
    if (m_coefficient.isZero() || other.m_coefficient.isZero()) {
        makeZero();
        return *this;
    }
    // Times the plain 1 (every power of a constant summand 1 in an expansion), a normalised exact
    // term stays as it is.
    if (m_normalForm == Normalized && other.m_variables.isEmpty() && other.m_coefficient.isInteger(1)
        && exactKind(m_coefficient)) {
        m_layoutValid = false;
        return *this;
    }
    // The plain 1 times a normalised exact term without subscripts (the coefficient leaf of every
    // term of an expansion) is that term.
    if (m_normalForm == Normalized && m_variables.isEmpty() && m_coefficient.isInteger(1)
        && other.m_normalForm == Normalized && exactKind(other.m_coefficient)
        && other.m_variables.isNormalized() && !other.m_variables.hasSubscripts()) {
        m_coefficient = other.m_coefficient;
        m_variables = other.m_variables;
        m_layoutValid = false;
        return *this;
    }
    // A number times a multiple of one plain letter to a power (k times x in every scaled value):
    // where the product is a whole number, the letter list and the normal form below come to the
    // other's letter as it stands, without merging lists.
    if (m_variables.isEmpty() && other.m_variables.count() == 1
        && hasOnePlainPowerAtMost(other.m_variables)) {
        const MNumber product = m_coefficient * other.m_coefficient;
        if (product.kind() == MNumber::Integer && !product.isZero()) {
            m_coefficient = product;
            m_variables = other.m_variables;
            m_variables.setNormalized(true);
            m_normalForm = Normalized;
            m_layoutValid = false;
            return *this;
        }
    }
    m_coefficient *= other.m_coefficient;
    if (!other.m_variables.isEmpty())
        m_variables *= other.m_variables;
    markRaw();
    normalize();
    return *this;
}

MTerm MTerm::operator*(const MTerm& other) const
{
    MTerm product(*this);
    product.m_coefficient *= other.m_coefficient;
    if (!other.m_variables.isEmpty())
        product.m_variables *= other.m_variables;
    product.markRaw();
    product.normalize();
    return product;
}

bool addLikeTerm(MTerm& a, const MTerm& b)
{
    a.normalize();
    if (!b.isNormalized()) {
        MTerm nb(b);
        nb.normalize();
        return addLikeTerm(a, nb);
    }
    if (!addToNumber(a.coefficientMutable(), b.coefficientRef()))
        return false;
    a.setNormalized(false);
    a.invalidateLayout();
    a.normalize();
    return true;
}

bool variablePartDivides(const MTerm& a, const MTerm& b)
{
    MVariableList la(a.variables());
    MVariableList lb(b.variables());
    cancelCommonFactors(la, lb);
    return lb.isEmpty();
}

namespace {

// out = a / b with b's variables cancelled from a's; a and b are normalised copies.
void quotientInto(MTerm& a, MTerm& b, MTerm& out)
{
    Q_ASSERT(a.isNormalized() && b.isNormalized());
    out.setCoefficient(a.coefficientRef() / b.coefficientRef());
    cancelCommonFactors(a.variablesRef(), b.variablesRef());
    out.variablesRef() = a.variables();
    out.setNormalized(false);
    out.invalidateLayout();
    out.normalize();
}

} // namespace

bool divideTerms(const MTerm& a, const MTerm& b, MTerm& out)
{
    if (!variablePartDivides(a, b))
        return false;
    MTerm na(a), nb(b);
    na.normalize();
    nb.normalize();
    quotientInto(na, nb, out);
    return true;
}

bool isMultipleOf(const MTerm& a, const MTerm& b)
{
    MTerm na(a), nb(b);
    na.normalize();
    nb.normalize();
    toIntegerRatio(na.coefficientMutable(), nb.coefficientMutable());
    cancelCommonFactors(na.variablesRef(), nb.variablesRef());
    na.setNormalized(false);
    nb.setNormalized(false);
    na.normalize();
    nb.normalize();
    if (nb.equalsInteger(1) || nb.equalsInteger(-1))
        return true;
    return nb.variables().isEmpty()
        && (na.coefficientRef().kind() == MNumber::Real || nb.coefficientRef().kind() == MNumber::Real);
}

bool exactQuotient(const MTerm& a, const MTerm& b, MTerm& out)
{
    if (!isMultipleOf(a, b))
        return false;
    MTerm na(a), nb(b);
    na.normalize();
    nb.normalize();
    quotientInto(na, nb, out);
    return true;
}

MTerm greatestCommonFactor(const MTerm& a, const MTerm& b)
{
    MTerm ca(a), cb(b);
    cancelCommonFactors(ca, cb);
    // ca is now a's share that b does not have; what is left of a is the common factor.
    MTerm result(1);
    if (!exactQuotient(a, ca, result))
        result = MTerm(1);
    if (result.coefficientRef().isNegative()) {
        result.coefficientMutable() *= MNumber(-1);
        result.setNormalized(false);
        result.normalize();
    }
    return result;
}

void cancelCommonFactors(MTerm& a, MTerm& b)
{
    a.normalize();
    b.normalize();
    toIntegerRatio(a.coefficientMutable(), b.coefficientMutable());
    cancelCommonFactors(a.variablesRef(), b.variablesRef());
    a.setNormalized(false);
    b.setNormalized(false);
    a.invalidateLayout();
    b.invalidateLayout();
    a.normalize();
    b.normalize();
}

// ---------------------------------------------------------------------------------------------
// Queries and small changes

void MTerm::setCoefficient(const MNumber& coefficient)
{
    m_coefficient = coefficient;
    markRaw();
}

bool MTerm::negate()
{
    return m_coefficient.negate();
}

void MTerm::makeCoefficientUnit()
{
    m_coefficient = MNumber(1, m_coefficient.isImaginary());
}

void MTerm::keepRealCoefficient()
{
    m_coefficient.clearImaginary();
    m_variables.clear();
    markRaw();
}

int MTerm::exponentOf(char symbol) const
{
    if (m_normalForm != Normalized && hasSimpleRawVariables())
        return rawExponentOf(symbol);
    if (m_normalForm == Normalized) {
        const int index = m_variables.indexOfPlain(symbol);
        return index >= 0 ? m_variables.entryAt(index).exponent() : 0;
    }
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    const int index = t.m_variables.indexOfPlain(symbol);
    return index >= 0 ? t.m_variables.entryAt(index).exponent() : 0;
}

bool MTerm::setVariable(const MVariableEntry& entry)
{
    if (!m_variables.changeEntry(entry))
        return false;
    m_layoutValid = false;
    // A power of i is only allowed in the coefficient.
    if (entry.isPlain(kImaginaryLetter))
        m_normalForm = Raw;
    return true;
}

bool MTerm::setExponent(char symbol, int exponent)
{
    return setVariable(MVariableEntry(symbol, exponent));
}

bool MTerm::hasPlainVariable(char symbol) const
{
    if (m_normalForm != Normalized && hasSimpleRawVariables()) {
        if (m_coefficient.isZero())
            return false;
        if (m_variables.isNormalized())
            return m_variables.indexOfPlain(symbol) >= 0;
        return rawExponentOf(symbol) != 0;
    }
    if (m_normalForm == Normalized)
        return m_variables.containsPlainSymbol(symbol);
    std::optional<MTerm> scratch;
    return normalizedView(scratch).m_variables.containsPlainSymbol(symbol);
}

char MTerm::highestPowerSymbol(bool excludeE) const
{
    MVariableEntry e;
    return highestPowerVariable(e, excludeE) ? e.symbol() : 0;
}

bool MTerm::highestPowerVariable(MVariableEntry& out, bool excludeE) const
{
    std::optional<MTerm> scratch;
    out = normalizedView(scratch).m_variables.highestPowerEntry(excludeE);
    return out.symbol() != 0;
}

QByteArray MTerm::symbols() const
{
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    QByteArray out;
    out.reserve(t.m_variables.count());
    for (int i = 0; i < t.m_variables.count(); ++i)
        out.append(t.m_variables.entryAt(i).symbol());
    return out;
}

std::vector<MVariableEntry> MTerm::variableEntries(bool keepExponents) const
{
    std::optional<MTerm> scratch;
    std::vector<MVariableEntry> out = normalizedView(scratch).m_variables.entriesExcept(false, false, false);
    if (!keepExponents)
        for (MVariableEntry& e : out)
            e.setExponent(1);
    return out;
}

int MTerm::variableCount(bool excludeE, bool excludePi) const
{
    if (m_normalForm == Normalized)
        return m_variables.variableCount(excludeE, excludePi);
    std::optional<MTerm> scratch;
    return normalizedView(scratch).m_variables.variableCount(excludeE, excludePi);
}

bool MTerm::isConstant(bool excludePi, bool excludeE) const
{
    return variableCount(excludeE, excludePi) == 0;
}

bool MTerm::hasVariables(bool countImaginary) const
{
    if (m_normalForm != Normalized && hasSimpleRawVariables())
        return !rawVariablesVanish()
            || (countImaginary
                && (m_coefficient.kind() == MNumber::Integer ? reducedWholeImaginary(m_coefficient)
                                                             : rawNormalizedCoefficient().isImaginary()));
    if (m_normalForm == Normalized)
        return !m_variables.isEmpty() || (countImaginary && m_coefficient.isImaginary());
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    return !t.m_variables.isEmpty() || (countImaginary && t.m_coefficient.isImaginary());
}

int MTerm::degree(bool excludeE) const
{
    if (m_normalForm == Normalized)
        return m_variables.totalDegree(excludeE);
    std::optional<MTerm> scratch;
    return normalizedView(scratch).m_variables.totalDegree(excludeE);
}

int MTerm::factorCount() const
{
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    const int n = t.m_variables.count() + (t.m_coefficient.isInteger(1) ? 0 : 1);
    return std::max(n, 1);
}

MTerm MTerm::variablePart(bool dropE, bool dropPi) const
{
    MTerm part(*this);
    part.m_coefficient = MNumber(1);
    for (int i = part.m_variables.count() - 1; i >= 0; --i) {
        const MVariableEntry& e = part.m_variables.entryAt(i);
        if ((dropE && e.isPlain(kEulerLetter)) || (dropPi && e.isPlain(kPiSymbol)))
            part.m_variables.removeAt(i);
    }
    part.m_layoutValid = false;
    return part;
}

MTerm MTerm::constantFactors(bool excludePi, bool excludeE) const
{
    MTerm result(m_coefficient);
    const int a = exponentOf(kPiSymbol);
    const int b = exponentOf(kEulerLetter);
    if (!excludePi && a > 0)
        result.m_variables.append(MVariableEntry(kPiSymbol, a));
    if (!excludeE && b > 0)
        result.m_variables.append(MVariableEntry(kEulerLetter, b));
    result.markRaw();
    result.normalize();
    return result;
}

bool MTerm::isImaginary() const
{
    if (m_normalForm == Normalized)
        return m_coefficient.isImaginary();
    std::optional<MTerm> scratch;
    return normalizedView(scratch).m_coefficient.isImaginary();
}

bool MTerm::isReal(bool allowPiAndE) const
{
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    if (t.m_coefficient.isImaginary())
        return false;
    return allowPiAndE || (t.exponentOf(kPiSymbol) <= 0 && t.exponentOf(kEulerLetter) <= 0);
}

bool MTerm::equalsInteger(int n) const
{
    if (m_normalForm != Normalized && hasSimpleRawVariables()) {
        // A whole coefficient is read in place, and before the letters, which most terms fail on.
        if (m_coefficient.kind() == MNumber::Integer)
            return reducedWholeIs(m_coefficient, n) && rawVariablesVanish();
        return rawVariablesVanish() && rawNormalizedCoefficient().isInteger(n);
    }
    if (m_normalForm == Normalized)
        return m_variables.isEmpty() && m_coefficient.isInteger(n);
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    return t.m_variables.isEmpty() && t.m_coefficient.isInteger(n);
}

bool MTerm::isPlainInteger() const
{
    if (m_normalForm != Normalized && hasSimpleRawVariables()) {
        if (!rawVariablesVanish())
            return false;
        if (m_coefficient.kind() == MNumber::Integer)
            return !reducedWholeImaginary(m_coefficient);
        const MNumber c = rawNormalizedCoefficient();
        return c.kind() == MNumber::Integer && !c.isImaginary();
    }
    if (m_normalForm == Normalized)
        return m_variables.isEmpty() && m_coefficient.kind() == MNumber::Integer
            && !m_coefficient.isImaginary();
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    return t.m_variables.isEmpty() && t.m_coefficient.kind() == MNumber::Integer
        && !t.m_coefficient.isImaginary();
}

bool MTerm::toInteger(int& out) const
{
    // A normalised whole number is its value, without the copy its reduction would take.
    if (m_normalForm == Normalized && m_variables.isEmpty() && m_coefficient.kind() == MNumber::Integer
        && !m_coefficient.isImaginary()) {
        out = m_coefficient.integer();
        return true;
    }
    // The normal form's value: a raw i times i is -1, not its stored coefficient 1.
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    if (!t.isPlainInteger())
        return false;
    MNumber c(t.m_coefficient);
    return c.reduce(out);
}

bool MTerm::isFlat() const
{
    return m_variables.isFlat();
}

bool MTerm::subscriptsContainKind(int nodeKind) const
{
    return m_variables.subscriptsContainKind(nodeKind);
}

bool MTerm::subscriptsContainLargeOperator() const
{
    return m_variables.containsLargeOperator();
}

bool MTerm::largestNumber(double& out) const
{
    const double first = m_variables.isEmpty() ? 0.0 : m_variables.entryAt(0).exponent();
    out = std::max(std::fabs(m_coefficient.value()), first);
    return true;
}

bool MTerm::evaluate(double& out, char letter, double value) const
{
    // A typed whole number has its own value as its normal form: read without the scratch copy.
    if (m_variables.count() == 0 && m_coefficient.kind() == MNumber::Integer && !m_coefficient.isImaginary()
        && !m_coefficient.isUndefined()) {
        out = m_coefficient.value();
        return true;
    }
    // Any other raw number: normalising a term without letters normalises its coefficient alone,
    // which needs no scratch term.
    if (m_variables.count() == 0 && m_normalForm != Normalized) {
        MNumber c(m_coefficient);
        if (c.isZero())
            c.setInteger(0);
        c.reduce();
        if (c.isImaginary() || c.isUndefined())
            return false;
        out = c.value();
        return true;
    }
    std::optional<MTerm> scratch;
    const MTerm& t = normalizedView(scratch);
    if (t.m_coefficient.isImaginary() || t.m_coefficient.isUndefined())
        return false;
    double result = t.m_coefficient.value();
    for (int i = 0; i < t.m_variables.count(); ++i) {
        const MVariableEntry& e = t.m_variables.entryAt(i);
        double base = 0.0;
        if (e.isPlain(kEulerLetter))
            base = 2.718281828459045;
        else if (e.isPlain(kPiSymbol))
            base = 3.141592653589793;
        else if (letter != 0 && e.isPlain(letter))
            base = value;
        else
            return false;
        result *= std::pow(base, e.exponent());
    }
    out = result;
    return true;
}

quint32 MTerm::hash() const
{
    const quint32 coefficientHash = m_coefficient.hash();
    const quint32 signature = m_variables.exponentSignature();
    return powMod(coefficientHash, rotateRight32(signature, 5), 4294967291u);
}

// ---------------------------------------------------------------------------------------------
// Records

void writeTerm(CArchive& ar, const MTerm& term)
{
    writeNumber(ar, term.m_coefficient);
    writeVariableList(ar, term.m_variables);
    ar.writeInt32(term.m_normalForm);
}

void readTerm(CArchive& ar, MTerm& term)
{
    readNumber(ar, term.m_coefficient);
    readVariableList(ar, term.m_variables);
    // Only 40 means normal form; anything else read is treated as raw, so it gets normalised again.
    term.m_normalForm = ar.readInt32() == MTerm::Normalized ? MTerm::Normalized : MTerm::Raw;
    term.m_layoutValid = false;
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}
