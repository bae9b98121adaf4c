// The radical, exponential, logarithmic and trigonometric solvers.  Each frees the first node of
// its kind, undoes the function on the isolated value and hands the simpler equation back to the
// equation solver (or, for trigonometric functions, to the general solutions).
#include "objects/mexpressionsolvers.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "expression/simplify/mexactvalues.h"
#include "foundation/numbers/mnumeric.h"
#include "objects/mbinaryrelation.h"
#include "objects/msolutionset.h"
#include "values/msymbolcode.h"

#include <algorithm>
#include <cmath>

namespace {

// Letters tried for the integer parameter of general solutions; theta when all are taken.
const char* const kParameterLetters = "nmabdhrck";

bool hasVariableBesidesConstants(const MExpression& e)
{
    return e.variableCount(true, true) > 0;
}

MExpression parameterTerm(char letter)
{
    if (letter == static_cast<char>(SymbolTheta))
        return MExpression(MTerm(SymbolTheta, 1, 1));
    return MExpression(MTerm(letter, 1));
}

// The angle in degrees as the expression a solution shows: a number in degrees, an exact multiple of
// pi in radians where the angle is whole, else the radian value, rounded to places decimals when
// places is 1 or more.
MExpression angleExpression(double degrees, bool inDegrees, int places)
{
    const bool whole = isNearInteger(degrees, 400);
    if (whole)
        return inDegrees ? MExpression(roundToInt(degrees))
                         : degreesAsPiMultiple(double(roundToInt(degrees)));
    MExpression angle(inDegrees ? degrees : degrees * M_PI / 180.0);
    if (places >= 1) {
        int scale = 1;
        for (int i = 0; i < std::min(places, 9); ++i)
            scale *= 10;
        angle.roundTo(scale);
    }
    return angle;
}

} // namespace

bool solveBasicTrigEquation(int function, const MExpression& value, MSolutionSet* set, bool degrees,
    int places, char letter, bool* error)
{
    if (error)
        *error = false;
    double m = 0.0;
    bool bad = false;
    if (!exactInverseTrig(function, m, value, &bad)) {
        if (bad) {
            if (error)
                *error = true;
            return false;
        }
        // No numeric value sets the flag; a value outside the function's range does not.
        if (!inverseTrigDegreesOf(function, m, value, &bad)) {
            if (error)
                *error = bad;
            return false;
        }
    }
    if (!set)
        return false;
    set->clear();
    double second = m;
    if (function == 0 || function == 3)
        second = 180.0 - m;
    else if (function == 1 || function == 4)
        second = -m;
    double p = normalizeDegrees(m);
    double q = normalizeDegrees(second);
    if (q < p)
        std::swap(p, q);
    const MExpression g = angleExpression(p, degrees, places);
    const MExpression h = angleExpression(q, degrees, places);
    const MExpression parameter = parameterTerm(letter);
    MExpression half = (degrees ? MExpression(180) : MExpression("pi")) * parameter;
    MExpression full = (degrees ? MExpression(360) : MExpression(2) * MExpression("pi")) * parameter;
    half.transform(MTransformOp::ExpandedForm);
    full.transform(MTransformOp::ExpandedForm);
    const auto family = [](double angle, const MExpression& a, const MExpression& period) {
        return approxEqual(angle, 0.0, 4.0) ? period : a + period;
    };
    if (function == 2 || function == 5) {
        set->addSolution(family(p, g, half), 1);
    } else if (approxEqual(p, q, 4.0)) {
        set->addSolution(family(p, g, full), 1);
    } else if (approxEqual(q - p, 180.0, 4.0)) {
        set->addSolution(family(p, g, half), 1);
    } else {
        set->addSolution(family(p, g, full), 1);
        set->addSolution(family(q, h, full), 1);
    }
    return true;
}

bool solveRadical(const MExpression& e, MSolutionSet& out)
{
    out.clear();
    MExpression root;
    if (!e.findKind(MExpression::Root, root, true) || root.childCount() != 2)
        return false;
    MExpression v(0);
    if (e.isolate(root, v) == 0)
        return false;
    const MExpression& index = *root.child(0);
    const MExpression& radicand = *root.child(1);
    MEquation equation;
    if (radicand.kind() == MExpression::Power && radicand.childCount() == 2)
        equation = MEquation(*radicand.child(0), v ^ (index / *radicand.child(1)));
    else
        equation = MEquation(radicand, v ^ index);
    // The outer solve removes the values where the first equation is undefined.
    return equation.solve(out, nullptr, false);
}

bool solveExponential(const MExpression& e, MSolutionSet& out)
{
    out.clear();
    MExpression power;
    if (!e.findKind(MExpression::Power, power, true) || power.childCount() != 2)
        return false;
    // The variable only in the base (x^(3/2)) is no exponential equation: its logarithm would put
    // the variable in a logarithm's base and hand the equation straight back.
    if (!hasVariableBesidesConstants(*power.child(1)))
        return false;
    MExpression v(0);
    if (e.isolate(power, v) == 0)
        return false;
    if (hasVariableBesidesConstants(v)) {
        // b^f = b^g with one constant base: f = g, as the power is one-to-one.
        MExpression other(v);
        other.transform(MTransformOp::ExpandedForm);
        const MExpression& base = *power.child(0);
        double b = 0.0;
        if (other.kind() != MExpression::Power || other.childCount() != 2 || hasVariableBesidesConstants(base)
            || !base.evaluate(b) || !(b > 0.0) || b == 1.0)
            return false;
        MExpression otherBase(*other.child(0));
        MExpression ownBase(base);
        otherBase.transform(MTransformOp::ExpandedForm);
        ownBase.transform(MTransformOp::ExpandedForm);
        if (!(otherBase == ownBase))
            return false;
        return MEquation(*power.child(1), *other.child(1)).solve(out, nullptr, true);
    }
    MExpression log;
    makeLog(log, *power.child(0), v);
    return MEquation(*power.child(1), log).solve(out, nullptr, true);
}

bool solveLogarithmic(const MExpression& e, MSolutionSet& out)
{
    out.clear();
    MExpression f(e);
    f.simplifyExpanded(nullptr);
    if (f.combineLogarithms())
        f.simplifyExpanded(nullptr);
    MExpression log;
    if (!f.findKind(MExpression::Log, log, true) || log.childCount() != 2)
        return false;
    // The variable only in the base: undoing the logarithm gives a power of it, which comes back here.
    if (!hasVariableBesidesConstants(*log.child(1)))
        return false;
    MExpression v(0);
    if (f.isolate(log, v) == 0 || hasVariableBesidesConstants(v))
        return false;
    return MEquation(*log.child(1), *log.child(0) ^ v).solve(out, nullptr, true);
}

bool solveTrigonometric(const MExpression& e, MSolutionSet& out, bool degrees)
{
    MExpression f(e);
    f.collectRepeatedFactors(nullptr);
    static const int kinds[] = {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Csc,
        MExpression::Sec, MExpression::Cot};
    MExpression found;
    int kind = 0;
    for (const int k : kinds) {
        if (f.findKindOrPowerOfKind(k, found)) {
            kind = k;
            break;
        }
    }
    if (kind == 0)
        return false;
    int n = 1;
    if (found.kind() == MExpression::Power) {
        if (found.childCount() != 2 || !found.child(1)->toInteger(n) || (n != 2 && n != 3))
            return false;
    }
    MExpression v(0);
    if (f.isolate(found, v) == 0)
        return false;
    if (n == 3) {
        MExpression root;
        makeRoot(root, MExpression(3), v);
        v = root;
        found = MExpression(*found.child(0));
    } else if (n == 2) {
        double x = 0.0;
        if (v.evaluate(x) && x < 0.0) {
            out.clear();
            return true;
        }
        MExpression root;
        makeSqrt(root, v);
        v = root;
        found = MExpression(*found.child(0));
    }
    v.transform(MTransformOp::ExpandedForm);
    const char letter = f.firstAbsentLetter(kParameterLetters);
    const int code = trigNameIndex(kind);
    MSolutionSet general;
    bool noValue = false;
    if (!solveBasicTrigEquation(code, v, &general, degrees, 0, letter, &noValue)) {
        // A value outside the function's range (2 sin x = 4): no angle has it.
        if (noValue)
            return false;
        out.clear();
        return true;
    }
    if (n == 2) {
        MSolutionSet negative;
        MExpression minus = -v;
        minus.transform(MTransformOp::ExpandedForm);
        if (!solveBasicTrigEquation(code, minus, &negative, degrees, 0, letter, nullptr))
            return false;
        general.addAll(negative);
    }
    if (found.childCount() != 1)
        return false;
    const MExpression& argument = *found.child(0);
    if (argument.isPlainVariable(false, false)) {
        out = general;
        return true;
    }
    if (argument.degree(true, true) != 1)
        return false;
    MExpression t;
    argument.firstVariableTerm(t, MVariableEntry('x', 1));
    MSolutionSet converted;
    for (int i = 0; i < general.count(); ++i) {
        MExpression value(*general.solution(i));
        if (argument.isolate(t, value) == 0)
            return false;
        value.simplifyExpanded(nullptr);
        value.divideQuotient(nullptr);
        if (converted.contains(value))
            return false;
        converted.addSolution(value, 1);
    }
    out = converted;
    return true;
}
