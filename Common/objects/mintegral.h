#pragma once
// The integral sign of an expression node of kind 37: an integrand, the variable of integration and
// optional lower and upper limits, each limit a line of printable maths read from bracket text.  Read
// from integral(f), integral(f, x), integral(f, a, b), integral(f, x, a, b) or the verbal form
// "integral of [f] with respect to [x] from [[a]] to [[b]]".
#include "expression/mattachedobject.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"

#include <memory>

class CArchive;
class MExpression;
class MMathList;
class QFont;
class QPainter;

class MIntegral : public CObject, public MAttachedKind<MIntegral, 37>
{
    KELBOR_DECLARE_SERIAL(MIntegral)
public:
    static constexpr qint32 kSchema = 1;

    MIntegral();
    // The variable is deduced from the integrand; no limits.
    explicit MIntegral(const MExpression& integrand);
    // Each limit becomes a one-item list; the variable is deduced.
    MIntegral(const MExpression& integrand, const MExpression& lower, const MExpression& upper);
    MIntegral(const MExpression& integrand, const MExpression& variable, const MExpression& lower,
        const MExpression& upper);
    // The verbal form; stays empty when the text does not fit.
    explicit MIntegral(const char* text);
    MIntegral(const MIntegral& other);
    MIntegral& operator=(const MIntegral& other);
    ~MIntegral() override;

    void clear();
    // Replaces the integrand and the variable; the limits stay.
    void setIntegrandAndVariable(
        std::unique_ptr<MExpression> integrand, std::unique_ptr<MExpression> variable);
    // The integrand's first variable (e and pi left out), x for a constant; nothing without integrand.
    void deduceVariable();

    // Parts, each may be null.
    const MExpression* integrand() const { return m_integrand.get(); }
    const MExpression* variable() const { return m_variable.get(); }
    const MMathList* lowerLimit() const { return m_lowerLimit.get(); }
    const MMathList* upperLimit() const { return m_upperLimit.get(); }

    // Integrand and variable present; the limits are optional.
    bool isComplete() const override;
    bool isValid() const override;
    bool largestNumber(double& out) const override;
    void invalidateLayout() override;
    bool containsKind(int kind) const override;
    // On the integrand, the variable and each limit that is one expression; true when any changed.
    bool cancelDoubleNegations();
    // Structural: limits must be single identical expressions.
    bool isIdenticalTo(const MIntegral& other) const;
    // Mathematical: limits compared as lists.  Incomplete integrals are never equal.
    bool operator==(const MIntegral& other) const;
    bool operator!=(const MIntegral& other) const { return !(*this == other); }
    qint32 hash() const override;

    // Always the verbal form, or "Invalid integral (AM77)".
    CString toLinearText() const;
    // A function form whenever one holds the integral, else the verbal form in brackets.
    CString toBracketText() const;

    // Symbol face, upright, 29/12 of the pixel size.
    static QFont signFont(const QFont& font);

    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

    // Schema 1, then for integrand, variable, lower and upper limit a presence int and the part.
    void Serialize(CArchive& ar) override;

    // ---- The attached-object contract ----
    CString linearText() const override { return toLinearText(); }
    CString bracketText() const override { return toBracketText(); }
    void transformParts(MTransformOp operation) override;
    bool removeDoubleNegation() override
    {
        cancelDoubleNegations();
        return false;
    }
    void setDisplayOption(int code) override;

private:
    // The integrand has one variable and the variable is its term.
    bool variableIsImplied() const;

    std::unique_ptr<MExpression> m_integrand;
    std::unique_ptr<MExpression> m_variable;
    std::unique_ptr<MMathList> m_lowerLimit;
    std::unique_ptr<MMathList> m_upperLimit;
};
