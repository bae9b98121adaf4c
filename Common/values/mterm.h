#pragma once
// A monomial: an exact coefficient times a product of variable powers. Every leaf of an expression tree
// holds one, so like terms, products, common factors and the term text forms are worked out here.

#include "foundation/painting/mboxsize.h"
#include "values/mnumber.h"
#include "values/mprintable.h"
#include "values/mvariablelist.h"

#include <QFont>
#include <optional>

class CArchive;
class CString;
class MExpression;
class MTransformOptions;
class QPainter;

class MTerm : public MPrintable
{
public:
    // Values of the normal-form flag.
    enum : int { Normalized = 40, Raw = 45 };

    MTerm();
    explicit MTerm(int n);
    explicit MTerm(const MNumber& coefficient);
    explicit MTerm(const MVariableEntry& variable);
    MTerm(const MNumber& coefficient, const MVariableEntry& variable);
    // An ASCII letter other than "i" to a power; any other character gives 0.
    MTerm(char letter, int exponent);
    // coefficient times a named symbol (codes 1 to 30) to a power; any other code gives 0.
    MTerm(int symbolCode, int exponent, int coefficient);
    // The parsed term text; text that does not parse gives 0.
    explicit MTerm(const char* text);
    // Copy, move and destruction inline: a tree copy or drop makes one of each per node.
    MTerm(const MTerm& other) = default;
    MTerm(MTerm&& other) noexcept
        : MPrintable(other)
        , m_coefficient(other.m_coefficient)
        , m_variables(std::move(other.m_variables))
        , m_normalForm(other.m_normalForm)
        , m_layoutKey(other.m_layoutKey)
        , m_box(other.m_box)
        , m_layoutValid(other.m_layoutValid)
    {
    }
    ~MTerm() override = default;
    MTerm& operator=(const MTerm& other);
    MTerm& operator=(MTerm&& other) noexcept;

    // Normal form: reduced coefficient, powers of i folded into it, variable list normalised.
    void normalize(MTransformOp transformCode = MTransformOp::ShortestForm);
    bool isNormalized() const { return m_normalForm == Normalized; }
    int normalFormFlag() const { return m_normalForm; }
    void setNormalized(bool normalized) { m_normalForm = normalized ? Normalized : Raw; }
    // Changed in place: not normalised, and the cached layout is stale.
    void markRaw()
    {
        m_normalForm = Raw;
        m_layoutValid = false;
    }
    bool isLayoutValid() const { return m_layoutValid; }
    void invalidateLayout() { m_layoutValid = false; }

    // Comparisons work on normalised copies of raw operands; neither operand changes.
    bool operator==(const MTerm& other) const;
    bool operator!=(const MTerm& other) const { return !(*this == other); }
    bool isLikeTerm(const MTerm& other) const;
    // Like terms have equal keys (unlike ones may share one): the imaginary flag and the letters with
    // their exponents of the normal form, whatever their order.
    quint32 likeTermKey() const;

    MTerm& operator*=(const MTerm& other);
    MTerm operator*(const MTerm& other) const;

    const MNumber& coefficientRef() const { return m_coefficient; }
    MNumber coefficient() const { return m_coefficient; }
    void setCoefficient(const MNumber& coefficient);
    const MVariableList& variables() const { return m_variables; }
    // Direct access for the algebra steps; the caller marks the term raw after changing it.
    MVariableList& variablesRef() { return m_variables; }
    MNumber& coefficientMutable() { return m_coefficient; }

    bool negate();
    void makeCoefficientUnit();
    void keepRealCoefficient();

    int exponentOf(char symbol) const;
    bool setExponent(char symbol, int exponent);
    bool setVariable(const MVariableEntry& entry);
    bool hasPlainVariable(char symbol) const;
    char highestPowerSymbol(bool excludeE) const;
    bool highestPowerVariable(MVariableEntry& out, bool excludeE) const;
    // Symbol codes of the normalised entries, in order.
    QByteArray symbols() const;
    // Copies of the normalised entries; exponents set to 1 unless kept.
    std::vector<MVariableEntry> variableEntries(bool keepExponents) const;
    int variableCount(bool excludeE = false, bool excludePi = false) const;
    bool isConstant(bool excludePi, bool excludeE) const;
    bool hasVariables(bool countImaginary) const;
    int degree(bool excludeE) const;
    int factorCount() const;
    MTerm variablePart(bool dropE, bool dropPi) const;
    MTerm constantFactors(bool excludePi, bool excludeE) const;
    bool isImaginary() const;
    bool isReal(bool allowPiAndE) const;
    bool equalsInteger(int n) const;
    bool isPlainInteger() const;
    bool toInteger(int& out) const;
    bool isFlat() const;
    bool subscriptsContainKind(int nodeKind) const;
    bool subscriptsContainLargeOperator() const;
    bool largestNumber(double& out) const;

    // Value with e, pi and letter (when not 0) bound; false for an imaginary term or another variable.
    bool evaluate(double& out, char letter, double value) const;
    // Of the term as it stands: equal terms hash alike only in normal form (x x and x^2 do not).
    quint32 hash() const;

    // Text forms and layout.
    CString text() const;
    CString writeMarkup(MarkupFormat format, bool omitSign, bool omitUnit) const;
    CString markup(MarkupFormat format) const override;
    bool hasMarkup(MarkupFormat format) const override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool omitSign, bool omitUnit,
        bool measureOnly) const;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    QList<MPrintable*> children() const override;
    int maxDigitCount() const override;
    int maxDecimalPlaces() const override;

    // Term steps that stay within terms (values/mtermalgebra.cpp); those that build expression trees
    // are in expression/mtermsteps.h.
    bool hasRootFactor(int index) const;
    bool isNonNegative() const;
    bool rootOfVariables(int n, MTerm& out) const;
    void differentiate(char letter);

    friend void writeTerm(CArchive& ar, const MTerm& term);
    friend void readTerm(CArchive& ar, MTerm& term);
    friend bool parseTerm(MTerm& term, const char* text);

private:
    void makeZero();
    // This term when normalised, else a normalised copy kept in scratch.
    const MTerm& normalizedView(std::optional<MTerm>& scratch) const;
    // Plain letters other than i (each once, in a list marked normalised): normalising such a raw
    // term only merges powers of a letter and drops the zero ones (or every letter, for the
    // coefficient 0), so the queries below read it in place without a copy.
    bool hasSimpleRawVariables() const;
    int rawExponentOf(char symbol) const;
    bool rawVariablesVanish() const;
    MNumber rawNormalizedCoefficient() const;

    MNumber m_coefficient;
    MVariableList m_variables;
    // The plain fields side by side, so that a copy moves them in wide steps.
    int m_normalForm = Normalized;
    // The layout cache is filled by drawing, which is const for every printable.  Font size, style
    // and flags the cached box was measured with: the box is only reused for those.
    mutable int m_layoutKey = 0;
    mutable MBoxSize m_box;
    mutable bool m_layoutValid = false;
};

bool addLikeTerm(MTerm& a, const MTerm& b);
bool variablePartDivides(const MTerm& a, const MTerm& b);
bool divideTerms(const MTerm& a, const MTerm& b, MTerm& out);
bool isMultipleOf(const MTerm& a, const MTerm& b);
// The largest n for which base^n divides term; term becomes term / base^n. 0, with term only
// normalised, when no positive power of base divides it.
int extractPower(MTerm& term, MTerm base);
bool exactQuotient(const MTerm& a, const MTerm& b, MTerm& out);
MTerm greatestCommonFactor(const MTerm& a, const MTerm& b);
void cancelCommonFactors(MTerm& a, MTerm& b);

void writeTerm(CArchive& ar, const MTerm& term);
void readTerm(CArchive& ar, MTerm& term);

// The term text grammar: a coefficient, then letters or one symbol name, each with an optional subscript.
bool parseTerm(MTerm& term, const char* text);
bool matchSymbolName(const char* text, MVariableEntry& out, int& length);
bool parseSubscript(const CString& text, int& position, MVariableEntry& entry);
