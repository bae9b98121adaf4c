#pragma once
// Vectors written by their components, <a, b> and <a, b, c> (node kinds 43 and 44).  The components
// are the cells of an n x 1 matrix, component i in row i.

#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "values/mpoint.h"

#include <QtGlobal>

#include <memory>

class CArchive;
class MMatrix;
class MShape;
class QFont;
class QPainter;

class MExpVectorBase : public CObject, public MAttachedObject
{
public:
    // n components, each the expression 0.
    explicit MExpVectorBase(int n);
    MExpVectorBase(const MExpVectorBase& other);
    MExpVectorBase& operator=(const MExpVectorBase& other);
    ~MExpVectorBase() override;

    int dimension() const { return m_dimension; }
    const MMatrix& components() const { return *m_components; }
    // Component i counted from 1; null outside 1..dimension.
    MExpression* component(int i) const;
    // A copy of value becomes component i; nothing outside 1..dimension.
    void setComponent(int i, const MExpression& value);

    // The component matrices are equal.
    bool operator==(const MExpVectorBase& other) const;
    bool operator!=(const MExpVectorBase& other) const { return !(*this == other); }

    // Each component becomes the (unsimplified) sum of itself and other's; other has the same
    // dimension (a different one leaves this vector as it is).
    void add(const MExpVectorBase& other);
    // Each component is multiplied in place by a copy of factor.
    void scale(const MExpression& factor);
    // sqrt(c1^2 + c2^2 + ...), unsimplified.
    MExpression magnitude() const;
    bool lengthExpression(MExpression& out) const override;

    MBoxSize layout(
        MBoxSize& out, QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const;

    // ---- The attached-object side ----
    void assign(const MAttachedObject& other) override;
    bool isValid() const override;
    bool isFlat() const override;
    bool equals(const MAttachedObject& other) const override;
    qint32 hash() const override;
    bool containsKind(int kind) const override;
    bool largestNumber(double& out) const override;
    void invalidateLayout() override;
    // <a, b>
    CString linearText() const override;
    // vector(a, b)
    CString bracketText() const override;
    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const override;
    void transformParts(MTransformOp operation) override;
    bool removeDoubleNegation() override;
    void setDisplayOption(int code) override;
    // The simplifiers' vector arithmetic: a vector of the same dimension added, a scalar multiplied
    // into every component; unsimplified.
    bool addInSum(const MAttachedObject& other) override;
    bool scaleBy(const MExpression& factor, bool factorFirst) override;
    // Version 1, then the component matrix's own record in place; the dimension is the class's.
    void Serialize(CArchive& ar) override;

    // ---- Printable ----
    using MAttachedObject::draw;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

    static constexpr qint32 kVersion = 1;

private:
    std::unique_ptr<MMatrix> m_components;
    qint32 m_dimension;
};

class MExpVector2D : public MExpVectorBase
{
    KELBOR_DECLARE_SERIAL(MExpVector2D)
public:
    static constexpr int kKind = 43;

    MExpVector2D();
    MExpVector2D(const MExpression& a, const MExpression& b);
    // Copies of the two (not owned; a null pointer leaves that component 0).
    MExpVector2D(const MExpression* a, const MExpression* b);

    int attachedKind() const override { return kKind; }
    std::unique_ptr<MAttachedObject> clone() const override;

    // Both components evaluated with no letter bound; (0, 0) unless both succeed.
    MVector numericValue(bool* ok = nullptr) const;
    // The figure of the vector: from to to, or, with both points at the origin, along the
    // vector's own direction for length * 1000 units.  Named "Vector", blue, line width
    // width * 10 twips, arrowhead at the end.
    virtual std::unique_ptr<MShape> arrowShape(double length, MPoint from, MPoint to, double width) const;
};

class MExpVector3D : public MExpVectorBase
{
    KELBOR_DECLARE_SERIAL(MExpVector3D)
public:
    static constexpr int kKind = 44;

    MExpVector3D();
    MExpVector3D(const MExpression& a, const MExpression& b, const MExpression& c);
    MExpVector3D(const MExpression* a, const MExpression* b, const MExpression* c);

    int attachedKind() const override { return kKind; }
    std::unique_ptr<MAttachedObject> clone() const override;
};
