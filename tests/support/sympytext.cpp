/*
 * Writes an expression tree as SymPy source by walking it recursively. sympyText picks the form by
 * node kind and calls itself for each child, either directly or through join for sums and
 * products. Term leaves end the recursion: termText writes the coefficient through numberText and
 * multiplies the variables on. A node it has no form for becomes the word ILLEGAL inside the
 * surrounding text, so the caller still gets a string.
 */
#include "sympytext.h"

#include "foundation/text/cstring.h"
#include "values/mvariablelist.h"

#include <cstdio>

namespace {

// The wide forms are tried first, and the plain numerator, denominator and integer are read only
// when neither applies. One half comes out as "Rational(1,2)", because a bare 1/2 would be a float
// in Python.
std::string numberText(const MNumber& c)
{
    std::string s;
    qint64 whole = 0, den = 1;
    if (c.isWideWhole() && c.wholeValue(whole)) {
        s = std::to_string(whole);
    } else if (c.wideFraction(whole, den)) {
        s = "Rational(" + std::to_string(whole) + "," + std::to_string(den) + ")";
    } else if (c.kind() == MNumber::Real) {
        // Seventeen significant digits are enough for a double to read back as the same value.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", c.real());
        s = buf;
    } else if (c.isFractionKind()) {
        s = "Rational(" + std::to_string(c.numerator()) + "," + std::to_string(c.denominator()) + ")";
    } else if (c.isUndefined()) {
        s = "nan";
    } else {
        s = std::to_string(c.integer());
    }
    if (c.isImaginary())
        s = "(" + s + ")*I";
    return s;
}

// The coefficient is written even when it is 1, so three x squared gives "(3*x**(2))" and a lone x
// gives "(1*x)".
std::string termText(const MTerm& t)
{
    std::string s = "(" + numberText(t.coefficientRef());
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        std::string name;
        if (v.symbol() == SymbolPi)
            name = "pi";
        else if (v.symbol() == 'e')
            name = "E";
        else
            name = std::string(1, v.symbol());
        // A subscript turns even pi or e into an ordinary symbol, since the constant's name is now
        // only part of the quoted one.
        if (v.hasSubscript())
            name = "Symbol('" + name + "_" + v.subscriptText().constData() + "')";
        s += "*" + name;
        if (v.exponent() != 1)
            s += "**(" + std::to_string(v.exponent()) + ")";
    }
    return s + ")";
}

std::string join(const MExpression& e, const char* op)
{
    std::string s = "(";
    for (int i = 0; i < e.childCount(); ++i) {
        if (i)
            s += op;
        s += sympyText(*e.child(i));
    }
    return s + ")";
}

} // namespace

std::string sympyText(const MExpression& e)
{
    auto arg = [&](int i) { return sympyText(*e.child(i)); };
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return termText(e.term());
    case MExpression::Sum:
        return join(e, " + ");
    case MExpression::Product:
        return join(e, "*");
    case MExpression::Quotient:
        // A quotient or power has no brackets around the whole, so each operand is bracketed here
        // to keep nested ones grouped.
        return "(" + arg(0) + ")/(" + arg(1) + ")";
    case MExpression::Power:
        return "(" + arg(0) + ")**(" + arg(1) + ")";
    case MExpression::Root:
        // Child 0 is the index and child 1 the radicand, while SymPy's root takes the radicand
        // first; log below swaps its base and argument likewise.
        return "root(" + arg(1) + ", " + arg(0) + ")";
    case MExpression::Absolute:
        return "Abs(" + arg(0) + ")";
    case MExpression::Log:
        return "log(" + arg(1) + ", " + arg(0) + ")";
    // SymPy reads angles in radians; a node in degrees says so in its argument.
    case MExpression::Sin:
        return "sin(" + arg(0) + (e.isDegrees() ? "*pi/180)" : ")");
    case MExpression::Cos:
        return "cos(" + arg(0) + (e.isDegrees() ? "*pi/180)" : ")");
    default:
        break;
    }
    // The other circular functions (their angles in degrees said so like those of sin and cos) and
    // the inverse ones, as the derivative checks write them.
    static const std::pair<int, const char*> circular[] = {{MExpression::Tan, "tan"},
        {MExpression::Sec, "sec"}, {MExpression::Csc, "csc"}, {MExpression::Cot, "cot"}};
    for (const auto& f : circular) {
        if (f.first == e.kind() && e.childCount() == 1)
            return std::string(f.second) + "(" + arg(0) + (e.isDegrees() ? "*pi/180)" : ")");
    }
    static const std::pair<int, const char*> functions[]
        = {{MExpression::ArcSin, "asin"}, {MExpression::ArcCos, "acos"}, {MExpression::ArcTan, "atan"},
            {MExpression::ArcSec, "asec"}, {MExpression::ArcCsc, "acsc"}, {MExpression::ArcCot, "acot"}};
    // An inverse function in degrees gives its angle in degrees; its cotangent takes the angle
    // from 0 to 180 the way the engine does.
    if (e.kind() == MExpression::ArcCot && e.childCount() == 1 && e.isDegrees())
        return "(90 - 180*atan(" + arg(0) + ")/pi)";
    for (const auto& f : functions) {
        if (f.first == e.kind() && e.childCount() == 1)
            return (e.isDegrees() ? "180/pi*" : "") + std::string(f.second) + "(" + arg(0) + ")";
    }
    // Also reached by a listed function whose child count is not one.
    return "ILLEGAL";
}
