#pragma once
// The sigma sum of an expression node of kind 19: an index equation (variable = lower limit), an
// upper limit and a body.  The node owns it and hands it every question about its contents.  Read
// from the verbal form "sum from [i = 1] to [n] of [body]" and written back in it.
#include "expression/mattachedobject.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"

#include <memory>

class CArchive;
class MEquation;
class MExpression;
class QFont;
class QPainter;

class MSummation : public CObject, public MAttachedKind<MSummation, 19>
{
    KELBOR_DECLARE_SERIAL(MSummation)
public:
    static constexpr qint32 kSchema = 1;

    // Empty: not complete, and so invalid everywhere.
    MSummation();
    // Copies of the four parts; the index variable is the left side of the index equation.
    MSummation(const MExpression& indexVariable, const MExpression& lowerLimit, const MExpression& upperLimit,
        const MExpression& body);
    // The verbal form; stays empty when the text does not fit.
    explicit MSummation(const char* text);
    MSummation(const MSummation& other);
    MSummation& operator=(const MSummation& other);
    ~MSummation() override;

    // Parts, null in an empty summation.
    const MEquation* indexEquation() const { return m_indexEquation.get(); }
    // The sides of the index equation.
    const MExpression* indexVariable() const;
    const MExpression* lowerLimit() const;
    const MExpression* upperLimit() const { return m_upperLimit.get(); }
    const MExpression* body() const { return m_body.get(); }

    bool isComplete() const override;
    bool isValid() const override;
    bool largestNumber(double& out) const override;
    void invalidateLayout() override;
    bool containsKind(int kind) const override;
    // An incomplete summation equals only another incomplete one.
    bool operator==(const MSummation& other) const;
    bool operator!=(const MSummation& other) const { return !(*this == other); }
    qint32 hash() const override;

    // "sum from [i = 1] to [ n ] of [ body ]", or "Invalid Summation".
    CString toLinearText() const;
    CString toBracketText() const;

    // Symbol face, upright, twice the pixel size.
    static QFont sigmaFont(const QFont& font);
    // Seven twelfths of the pixel size.
    static QFont limitFont(const QFont& font);

    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

    // Schema 1, presence, then the index equation's own record, the upper limit and the body.
    void Serialize(CArchive& ar) override;

    // ---- The attached-object contract ----
    CString linearText() const override { return toLinearText(); }
    CString bracketText() const override { return toBracketText(); }
    void transformParts(MTransformOp operation) override;
    bool removeDoubleNegation() override;
    void setDisplayOption(int code) override;

private:
    void clear();

    std::unique_ptr<MEquation> m_indexEquation;
    std::unique_ptr<MExpression> m_upperLimit;
    std::unique_ptr<MExpression> m_body;
};
