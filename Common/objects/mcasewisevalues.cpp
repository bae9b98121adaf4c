// Evaluation of piecewise functions: which piece holds at a value, its value there, continuity at
// a join, and what an endpoint dot of a piece looks like.
#include "objects/mcasewisefunction.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far beside a join the conditions are asked which piece holds there, relative to the size of
// the join.  Only the choice of piece depends on it: the pieces' values are taken at the join itself.
constexpr double kSideStep = 1e-7;
// Units in the last place for comparing the two sides: the values went through simplification and
// possibly trigonometry or division.
constexpr double kJoinTolerance = 400.0;

// The condition's only item; null for a list of any other length.  Read from the item rather than
// through the list's own single-kind queries, which do not know the relation kinds yet.
const MMathObject* singleItem(const MMathList& condition)
{
    return condition.count() == 1 ? condition.itemAt(0) : nullptr;
}

bool conditionHolds(const MMathList& condition, const MExpression& value, const MExpression& variable)
{
    const MMathObject* item = singleItem(condition);
    if (!item)
        return false;
    if (const MInequality* inequality = item->inequality())
        return inequality->isSatisfiedBy(value, variable);
    // An approximation is an equation too, but "x ~= 2" picks out no single point.
    if (item->kind() == MMathObject::EquationKind) {
        const MEquation* equation = item->equation();
        return equation && equation->leftRef() == variable && equation->rightRef() == value;
    }
    if (const MCompoundInequality* compound = item->compoundInequality())
        return compound->isSatisfiedBy(value, variable);
    return false;
}

// The letter to replace: the caller's variable when it is a plain letter, else the piece's only one.
char pieceLetter(const MExpression& piece, const MExpression& variable)
{
    if (variable.isPlainVariable(false, false)) {
        const QByteArray letters = variable.variableLetters(false, false);
        if (letters.size() == 1)
            return letters.at(0);
    }
    return piece.singleVariable();
}

// The piece's value at c, simplified first so that a removable point (x^2 - 1)/(x - 1) at 1 has
// the value its neighbours approach.
bool limitValue(const MExpression& piece, char letter, double c, double& out)
{
    if (piece.evaluate(out, letter, c))
        return true;
    MExpression simplified(piece);
    simplified.transform(MTransformOp::ExpandedForm);
    return simplified.isValid() && simplified.evaluate(out, letter, c);
}

} // namespace

int MPiecewiseFunction::pieceIndexAt(const MExpression& value, const MExpression& variable) const
{
    for (int i = 0; i < count(); ++i) {
        if (conditionHolds(*m_conditions[size_t(i)], value, variable))
            return i;
    }
    return -1;
}

bool MPiecewiseFunction::valueAt(
    const MExpression& value, const MExpression& variable, MExpression& out) const
{
    const int i = pieceIndexAt(value, variable);
    if (i < 0)
        return false;
    MExpression result(*m_pieces[size_t(i)]);
    if (const char letter = pieceLetter(result, variable))
        result.substitute(letter, value, false);
    result.transform(MTransformOp::ExpandedForm);
    if (!result.isValid())
        return false;
    out = std::move(result);
    return true;
}

bool MPiecewiseFunction::isContinuousAt(const MExpression& value, const MExpression& variable) const
{
    double c = 0;
    if (!value.evaluate(c) || !std::isfinite(c))
        return false;
    MExpression atJoin;
    double f = 0;
    if (!valueAt(value, variable, atJoin) || !atJoin.evaluate(f))
        return false;
    // The pieces that hold just left and just right of c, each taken at c itself: a fixed offset
    // would call a small jump continuous and a steep continuous join a jump.
    const double step = kSideStep * std::max(1.0, std::fabs(c));
    for (const double side : {c - step, c + step}) {
        const int i = pieceIndexAt(MExpression(side), variable);
        if (i < 0)
            return false;
        const MExpression& piece = *m_pieces[size_t(i)];
        double limit = 0;
        if (!limitValue(piece, pieceLetter(piece, variable), c, limit)
            || !approxEqual(limit, f, kJoinTolerance))
            return false;
    }
    return true;
}

int classifyEndpoint(MExpression piece, const MExpression& value, MPoint& out)
{
    double c = 0;
    if (!value.evaluate(c) || !std::isfinite(c))
        return 0;
    const char letter = piece.singleVariable();
    double y = 0;
    // Defined there: an ordinary point of the piece.
    if (piece.evaluate(y, letter, c)) {
        out = MPoint(c, y);
        return 2;
    }
    // Undefined there but defined once simplified: the point is a removable one, drawn as a hole at
    // the value the piece approaches.
    piece.transform(MTransformOp::ExpandedForm);
    if (piece.isValid() && piece.evaluate(y, letter, c)) {
        out = MPoint(c, y);
        return 1;
    }
    return 0;
}

void swapInequalities(MInequality& a, MInequality& b)
{
    MInequality held(a);
    a = b;
    b = held;
}
