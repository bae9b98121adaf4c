#pragma once
// Points written as exact coordinates: the ordered pair (x, y) and the ordered n-tuple of any number
// of components.  Both are printable (linear text, bracket text, markup, layout) and stored objects.
//
// The pair is a stored class and a printable of its own rather than a two-sided relation: it has no
// relation sign, prints with parentheses and a comma, and its hash and equality are ordered.  The
// graph code that reads a point as "left" and "right side" gets the two accessors for that.
#include "expression/mexpression.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"

#include <vector>

class CArchive;
class MPoint;
class QFont;

class MOrderedPair : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MOrderedPair)
public:
    static constexpr qint32 kVersion = 1;

    MOrderedPair(); // (0, 0)
    MOrderedPair(const MOrderedPair& other);
    MOrderedPair(const MExpression& x, const MExpression& y);
    // Each double becomes a term leaf (an integral value an integer).
    explicit MOrderedPair(const MPoint& point);
    MOrderedPair& operator=(const MOrderedPair& other);
    ~MOrderedPair() override;

    const MExpression& x() const { return m_x; }
    const MExpression& y() const { return m_y; }
    MExpression& xRef() { return m_x; }
    MExpression& yRef() { return m_y; }
    void setX(const MExpression& x) { m_x = x; }
    void setY(const MExpression& y) { m_y = y; }
    // The relation reading of a point (x on the left, y on the right), for graph points.
    MExpression left() const { return m_x; }
    MExpression rightSide() const { return m_y; }

    // Both coordinates equal under MExpression::operator==.
    bool operator==(const MOrderedPair& other) const;
    bool operator!=(const MOrderedPair& other) const { return !(*this == other); }
    // 5 * hash(x) + hash(y), wrapping: (1, 2) and (2, 1) differ.
    qint32 hashCode() const;

    CString toLinearText() const;
    // "[(x, y)]", each coordinate in bracket notation without brackets of its own.
    CString toBracketText() const;
    bool containsKind(int nodeKind) const;
    // False when either coordinate cannot report one.
    bool largestNumber(double& out) const;
    // Unusable when either coordinate is not a valid expression.
    bool isIllegal() const;
    void invalidateLayout();

    // "origin", "x-axis", "y-axis", "I" ... "IV"; "" when a coordinate has no numeric value.
    CString quadrantName() const;
    // A different lattice point within range of this one, on the grid of step (a step without a
    // value, or of value 0, counts as 1 for the number of steps).
    MOrderedPair randomNeighbour(double range, const MExpression& step) const;
    // A plausible wrong answer: exchanges, negates or shifts coordinates, at least one change.
    // Ranges below 1 count as 1 (a zero range could shift by nothing and never end).
    void perturb(int range);

    // The pair in the given font, stretched parentheses around the row; position advances when painting.
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const;

    // Version 1: x, y.
    void Serialize(CArchive& ar) override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

private:
    MExpression m_x;
    MExpression m_y;
};

// True when two pairs at different places of the array are equal.
bool containsDuplicatePair(const MOrderedPair* pairs, int count);

class MOrderedNTuple : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MOrderedNTuple)
public:
    static constexpr qint32 kVersion = 1;
    // Stored counts above this are damaged data, not tuples.
    static constexpr int maxStoredCount = 10000;

    MOrderedNTuple(); // empty
    MOrderedNTuple(const MExpression& a, const MExpression& b, const MExpression& c);
    MOrderedNTuple(const MOrderedNTuple& other);
    MOrderedNTuple& operator=(const MOrderedNTuple& other);
    ~MOrderedNTuple() override;

    int count() const { return int(m_components.size()); }
    // Null outside 0 ... count - 1.
    const MExpression* component(int index) const;
    MExpression* component(int index);
    void setComponents(const MExpression& a, const MExpression& b, const MExpression& c);
    // n components, each 0; a negative n gives the empty tuple.
    void setCount(int n);
    // False, unchanged, for an index outside the tuple.
    bool setComponent(int index, const MExpression& value);
    // Copies the two components when there are exactly two; otherwise false, out unchanged.
    bool toOrderedPair(MOrderedPair& out) const;

    bool operator==(const MOrderedNTuple& other) const;
    bool operator!=(const MOrderedNTuple& other) const { return !(*this == other); }
    // h = hash(component) - 3 * h over the components in order, from 0.
    qint32 hashCode() const;

    void invalidateLayout();
    bool isIllegal() const;
    bool containsKind(int nodeKind) const;
    // False for the empty tuple or when a component cannot report one.
    bool largestNumber(double& out) const;
    // "(a, b, c)"; "(Empty n-tuple)" for the empty tuple.
    CString toLinearText() const;
    // "[" linear text "]".
    CString toBracketText() const;

    // Components and separators in baseFont, the parentheses (and the empty-tuple text) in font.
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const;

    // Version 1: count, then the components.
    void Serialize(CArchive& ar) override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

private:
    std::vector<MExpression> m_components;
};
