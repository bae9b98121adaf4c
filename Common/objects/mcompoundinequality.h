#pragma once
// Two inequalities joined by "and" or "or", and the chained form 1 < x <= 5 (an "and" whose parts
// share the middle side and point the same way).  A stored class of its own; the maths container
// also writes it in place as kind 808.

#include "foundation/objects/cobject.h"
#include "objects/minequality.h"

class MCompoundInequality : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MCompoundInequality)
public:
    enum Join : qint32 { NoJoin = 0, And = 55, Or = 56 };

    // "1 < 1" and "1 > 1" joined by "and".
    MCompoundInequality();
    // a code1 b code2 c, joined by "and".
    MCompoundInequality(
        const MExpression& a, int code1, const MExpression& b, int code2, const MExpression& c);
    // A join other than 55 or 56 is stored as 0.
    MCompoundInequality(const MInequality& first, int join, const MInequality& second);
    // "... or ...", "... and ..." (any of three spellings each) or the chained form; join 0 for any
    // other text or for parts that are not valid inequalities.
    explicit MCompoundInequality(const CString& text);
    MCompoundInequality(const MCompoundInequality& other);
    MCompoundInequality& operator=(const MCompoundInequality& other);
    ~MCompoundInequality() override;

    MInequality firstInequality() const { return m_first; }
    MInequality secondInequality() const { return m_second; }
    const MInequality& firstRef() const { return m_first; }
    const MInequality& secondRef() const { return m_second; }
    int join() const { return m_join; }

    bool isValid() const;
    bool isChained() const;
    // False for join 0.
    bool isSatisfiedBy(const MExpression& value, const MExpression& variable) const;

    CString toText() const;
    CString toBracketText() const;
    CString markup(MarkupFormat format) const override;
    bool hasMarkup(MarkupFormat format) const override;
    MBoxSize drawWithFont(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    // Symmetric in the two inequalities for both joins.
    qint32 hash() const;
    // Same join and the same two inequalities in either order.
    bool operator==(const MCompoundInequality& other) const;
    bool operator!=(const MCompoundInequality& other) const { return !(*this == other); }

    void invalidateLayout();
    // Both inequalities' sides through MExpression::transform.
    void transformSides(MTransformOp operation, MTransformOptions* options = nullptr);
    bool isIllegal() const;
    bool isFlat() const;
    bool containsKind(int kind) const;
    bool largestNumber(double& out) const;
    // First's sides, then second's.
    QList<MPrintable*> children() const override;

    // Version 1, the two inequality records, the join.
    void Serialize(CArchive& ar) override;

private:
    MInequality m_first;
    MInequality m_second;
    qint32 m_join = And;
};
