#pragma once
// Two-sided relations: the shared base of equations, approximations and inequalities (two owned
// sides), the equation left = right with its solver, and the approximation left ~= right.  They are
// printable but not stored classes: their records are written by the free functions below on behalf
// of the container that holds them.

#include "expression/mexpression.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CArchive;
class MRealInterval;
class MSolutionSet;
class MTransformOptions;
class QFont;
class QPainter;

class MBinaryRelation : public MPrintable
{
public:
    // 0 and 0.
    MBinaryRelation();
    MBinaryRelation(const MExpression& left, const MExpression& right);
    MBinaryRelation(const MBinaryRelation& other);
    MBinaryRelation& operator=(const MBinaryRelation& other);
    ~MBinaryRelation() override;

    // Copies of the sides.
    MExpression left() const { return m_left; }
    MExpression rightSide() const { return m_right; }
    const MExpression& leftRef() const { return m_left; }
    const MExpression& rightRef() const { return m_right; }
    void setSides(const MExpression& left, const MExpression& right);

    // Of the sum left + right, so a letter on either side counts once.
    int variableCount(bool excludeE, bool excludePi) const;
    QByteArray variableLetters(bool excludeE, bool excludePi) const;

    // Left first, then right.
    void transformSides(MTransformOp operation, MTransformOptions* options = nullptr);
    // An improper fraction of two integers on either side becomes a mixed number.
    void toMixedNumbers();

    // The larger of the two; false when either side has none.
    bool largestNumber(double& out) const;
    void invalidateLayout();
    // Either side holds an illegal node.
    bool isIllegal() const;
    bool isFlat() const;
    bool containsKind(int kind) const;

    // The layout in the given font; draw() uses baseFont().
    virtual MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const = 0;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;
    int maxDecimalPlaces() const override;

protected:
    // Left side, " sign " in the symbol font, right side.
    MBoxSize drawAround(QPainter* painter, MIntPoint& position, const QFont& font, const QString& sign,
        bool measureOnly) const;
    // Left and right made illegal: the mark of a text that did not read.
    void makeUnread();

    MExpression m_left;
    MExpression m_right;
};

class MEquation : public MBinaryRelation
{
public:
    // 0 = 0.
    MEquation();
    MEquation(const MExpression& left, const MExpression& right);
    explicit MEquation(const MBinaryRelation& other);
    MEquation(const MEquation& other);
    // Exactly one "=" outside parentheses, square brackets and double quotes splits the text; any
    // other text gives an equation with illegal sides (isIllegal), never a valid 0 = 0.
    explicit MEquation(const char* text);
    MEquation& operator=(const MEquation& other);
    ~MEquation() override;

    void setZero();

    virtual CString toText() const;
    virtual CString toBracketText() const;
    CString markup(MarkupFormat format) const override;
    bool hasMarkup(MarkupFormat format) const override;
    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const override;
    // Symmetric in the sides.
    virtual qint32 hash() const;
    // Left with left, right with right: x = 3 and 3 = x are not equal.
    bool operator==(const MEquation& other) const;
    bool operator!=(const MEquation& other) const { return !(*this == other); }

    // Solves for the only variable (e and pi not counted).  False with out untouched when there is
    // not exactly one variable; false with what the earlier factors gave when a factor has no
    // solver.  domain (null: all reals) restricts trigonometric factors only.  excludeUndefined
    // removes the values at which a side is undefined; the inner solves of the radical and
    // absolute-value solvers pass false and leave that to the outer solve.  Refused (false) when a
    // side holds an illegal node, and when the work budget (mworkbudget.h) runs out.
    bool solve(MSolutionSet& out, const MRealInterval* domain = nullptr, bool excludeUndefined = true) const;
    // letter^k = expression in out (1), or 0 with out untouched when the letter cannot be isolated.
    int solveFor(char letter, MEquation& out, MTransformOp operation) const;
    // The candidates that do not satisfy the equation go into rejected; false when the candidates
    // are not a list or the equation has not exactly one variable.
    bool checkSolutions(const MSolutionSet& candidates, MSolutionSet& rejected) const;
    // The values at which the left or the right side is undefined.
    MSolutionSet excludedValues() const;

private:
    bool solveWith(
        MSolutionSet& out, const MRealInterval* domain, bool excludeUndefined, bool exactDecimals) const;
};

class MApproximation : public MEquation
{
public:
    MApproximation();
    MApproximation(const MExpression& left, const MExpression& right);
    explicit MApproximation(const MBinaryRelation& other);
    MApproximation(const MApproximation& other);
    // "~=" or "=~" after the first character; without either the sides are illegal.
    explicit MApproximation(const char* text);
    MApproximation& operator=(const MApproximation& other);
    ~MApproximation() override;

    CString toText() const override;
    CString toBracketText() const override;
    CString markup(MarkupFormat format) const override;
    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const override;
    qint32 hash() const override;
};

// Records: version 1, then the sides; the approximation wraps the whole equation record in its own
// version.  A newer version raises the future-version exception.
void writeEquation(CArchive& ar, const MEquation& equation);
void readEquation(CArchive& ar, MEquation& equation);
void writeApproximation(CArchive& ar, const MApproximation& approximation);
void readApproximation(CArchive& ar, MApproximation& approximation);
