/*
 * Writes an expression tree as LaTeX or AsciiMath text. The dispatcher markup picks a writer by
 * node kind, and the writers call it again for their operands, so text grows from the leaves up.
 * The parent decides whether an operand gets parentheses or loses its minus and passes that down
 * as flags. Spacing and bracket choices rest partly on the tree (isFlat, needsProductSign,
 * factorNeedsParentheses) and partly on operand text already written (the atomic tests). Most
 * options come from the node, but the greatest-integer and combinatorics styles are looked up on
 * each call. At static initialization the printing functions are handed to MExpression.
 */
#include "notation/mexpressionmarkup.h"
#include "notation/mexpressionlayout.h"

#include "expression/mattachedobject.h"
#include "notation/mfancytext.h"
#include "notation/mnotationpreferences.h"
#include "values/mmarkup.h"

namespace MExpressionMarkup {

namespace {

constexpr MarkupFormat kLatex = MarkupFormat::Latex;
constexpr MarkupFormat kAscii = MarkupFormat::AsciiMath;

using K = MExpression;

// Accepts null, so a child that may be missing can be tested without a separate check; the tests
// built on it below inherit this.
bool isKind(const MExpression* e, int kind)
{
    return e && e->kind() == kind;
}

// Relies on Sin to Cot being contiguous in the kind enumeration: a kind inserted between them
// would be taken for a trig function here and in trigMarkup.
bool isTrig(const MExpression* e)
{
    return e && e->kind() >= K::Sin && e->kind() <= K::Cot;
}

// Two ranges, so nothing is assumed about what the enumeration holds between ArcTan and ArcSec.
bool isInverseTrig(const MExpression* e)
{
    if (!e)
        return false;
    const int k = e->kind();
    return (k >= K::ArcSin && k <= K::ArcTan) || (k >= K::ArcSec && k <= K::ArcCot);
}

// A power node whose base passes the test.
template <typename Test> bool isPowerOf(const MExpression* e, Test test)
{
    // The base may be null and goes to the test unchecked, so each test passed in must accept
    // null.
    return isKind(e, K::Power) && test(e->child(0));
}

bool isPlainBase(const MExpression* e)
{
    return e && e->isPlainVariable(true, false);
}

bool isLeaf(const MExpression* e)
{
    return isKind(e, K::TermLeaf);
}

bool isImaginaryLeaf(const MExpression* e)
{
    return isLeaf(e) && e->term().isImaginary();
}

bool isVectorVariable(const MExpression* e)
{
    return isKind(e, K::VectorVariable);
}

// An evaluation bar at one value, f(a) rather than f from a to b.
bool isSingleValueEvaluation(const MExpression* e)
{
    return e && e->kind() == MExpression::Evaluation && e->attachedObject()
        && e->attachedObject()->isEvaluatedAtOneValue();
}

// The operands that leibnizMarkup leaves without parentheses after d/dx, because the function name
// already marks where they begin.
bool isLogLike(const MExpression* e)
{
    return isKind(e, K::Log) || isTrig(e);
}

// AsciiMath sizes its brackets by itself. LaTeX needs \left and \right to stretch them, which flat
// content does without.
CString wrapParentheses(const CString& inner, MarkupFormat format, bool flat)
{
    if (format == kAscii || flat)
        return "(" + inner + ")";
    return "\\left(" + inner + "\\right)";
}

// These parentheses group rather than show: AsciiMath drops the outer pair around a script or a
// fraction part. A caller that wants visible parentheses has to supply a pair of its own inside.
CString asciiGroup(const CString& part, bool allowSubscript, bool allowSuperscript)
{
    if (isAtomicAsciiMath(part, allowSubscript, allowSuperscript))
        return part;
    return "(" + part + ")";
}

// LaTeX gives ^ and _ just the next token, so x^10 would raise the 1 alone. Text that
// isAtomicLatex does not accept is therefore braced.
CString latexBrace(const CString& part)
{
    if (isAtomicLatex(part))
        return part;
    return "{" + part + "}";
}

// A missing child gives the empty string, so a writer that has to tell missing from empty tests
// e.child(i) itself.
CString child(const MExpression& e, int i, MarkupFormat format, bool parenthesize = false)
{
    CString out;
    if (const MExpression* c = e.child(i))
        markup(*c, out, format, parenthesize);
    return out;
}

CString plain(const MExpression* e, MarkupFormat format)
{
    CString out;
    if (e)
        markup(*e, out, format);
    return out;
}

// The red "Invalid Limit" notice, bold and italic, written as that styled run writes itself.
CString invalidLimitMarkup(MarkupFormat format)
{
    const MFancyText notice(
        "Invalid Limit", MFancyText::Bold | MFancyText::Italic, 12, "Times New Roman", 255);
    return notice.delimitedMarkup(format == kAscii ? DelimitedForm::AsciiMath : DelimitedForm::Latex);
}

const char* trigName(int kind)
{
    return trigFunctionName(trigNameIndex(kind));
}

// A power or factorial whose sign stands on a bracket: after a function name the sign reads as the
// function's, so tan of u^2 written tan(u)^2 is read as (tan u)^2.
bool signOnBracket(const MExpression& e)
{
    // Without an operand there is no bracket to carry a sign, so the answer is false.
    const MExpression* operand = e.child(0);
    if (!operand)
        return false;
    if (e.kind() == K::Factorial)
        return operand->needsParentheses();
    // The sin^2 x form puts its exponent on the name, so no sign lands on a bracket there.
    if (e.kind() != K::Power || isTrigPower(e))
        return false;
    // Bars and floor brackets are drawn by the operand itself, so |u|^2 after a function name has
    // the same problem as (u)^2 although no parentheses are added.
    return operand->needsParentheses() || isKind(operand, K::Absolute) || isKind(operand, K::Norm)
        || isKind(operand, K::GreatestInteger);
}

// The argument of a function name: in parentheses when asked, when the writer's rules want them,
// when a sign stands on a bracket of it, and in AsciiMath when it carries a script, which the
// reader would give to the function.
CString functionArgument(const MExpression& arg, MarkupFormat format, bool paren)
{
    paren = paren || signOnBracket(arg);
    CString a;
    // The last flag asks a stacked quotient for its frac(a)(b) form. In AsciiMath "sin x/2" would
    // be read as (sin x)/2, while "sin frac(x)(2)" keeps the whole fraction as the argument.
    // Inside parentheses the plain a/b form is enough, so the flag is off there.
    markup(arg, a, format, paren, false, false, false, format == kAscii && !paren);
    // The script shows up only in the finished text, hence a second pass: sin of x^2 first gives
    // "x^2", a top-level ^ is found, and the argument is written again as "(x^2)".
    if (format == kAscii && !paren && (findTopLevel(a, '^') >= 0 || findTopLevel(a, '_') >= 0))
        markup(arg, a, format, true);
    return a;
}

// A function written as its name before its argument, and the sin^2 x form of one.
bool isFunctionApplication(const MExpression& e)
{
    return isTrig(&e) || isInverseTrig(&e) || e.kind() == K::Log || isTrigPower(e);
}

// Such a factor with its argument in parentheses, so that the factors after it are not read into it.
CString& functionWithBracketedArgument(const MExpression& e, CString& out, MarkupFormat format)
{
    if (e.kind() == K::Log)
        return logMarkup(e, out, format, true);
    // Callers test isFunctionApplication first, so a Power here is a trig power: both children
    // exist, and the exponent goes on the function name, as in sin^2(x).
    if (e.kind() == K::Power)
        return trigMarkup(*e.child(0), out, format, e.child(1), 0, true);
    return trigMarkup(e, out, format, nullptr, 0, true);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Tree queries

bool isFlat(const MExpression& e)
{
    // Flat means the text keeps to the height of one line, so plain brackets will do. Kinds that
    // stack or raise something answer at once; the others break out to the loop and are as flat as
    // their children.
    switch (e.kind()) {
    case K::TermLeaf:
        return e.term().isFlat();
    case K::Quotient:
        if (e.isStackedQuotient())
            return false;
        break;
    case K::Power:
    case K::Root:
    case K::Limit:
    case K::LeibnizNotation:
    case K::Matrix:
    case K::Summation:
    case K::Integral:
        return false;
    // The attached object answers for itself. Without one the result is false, which at worst asks
    // for stretching brackets.
    case K::Evaluation:
    case K::VectorVariable:
    case K::Vector2D:
    case K::Vector3D:
        return e.attachedObject() && e.attachedObject()->isFlat();
    // Base 10 is written as log and base e as ln, with no subscript. Another base, such as 2,
    // hangs below the line and makes the logarithm tall.
    case K::Log: {
        const MExpression* base = e.child(0);
        if (base && !base->equalsInteger(10) && !(isLeaf(base) && base->term().markup(kLatex) == "e"))
            return false;
        break;
    }
    // Orders 1 to 3 are written as prime marks; from 4 on lagrangeMarkup raises the order in
    // parentheses.
    case K::PrimeNotation: {
        int order = 0;
        const MExpression* o = e.child(0);
        if (!o || !o->toInteger(order) || order < 1 || order > 3)
            return false;
        break;
    }
    // Style 0 sets both operands as subscripts around the letter; the other styles write them on
    // the line, as in P(n, r).
    case K::Permutations:
    case K::Combinations:
        if (combinatoricsStyle() == 0)
            return false;
        break;
    default:
        break;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (e.child(i) && !isFlat(*e.child(i)))
            return false;
    return true;
}

// Callers use this to ask for \displaystyle, since TeX would otherwise shrink these operators and
// move their limits to the side inside a fraction or an exponent.
bool containsLargeOperator(const MExpression& e)
{
    return e.containsKind(K::Summation) || e.containsKind(K::Limit) || e.containsKind(K::Integral);
}

bool endsInNumber(const MExpression& e)
{
    const MExpression* n = &e;
    // Bounded by the depth of the tree: each step goes one level down.
    while (isKind(n, K::Product) && n->childCount() > 0)
        n = n->child(n->childCount() - 1);
    // A product without children, or a null last factor, ends the walk and gives false here. An
    // imaginary leaf does not count as a number.
    return isLeaf(n) && n->term().variableCount(true, true) == 0 && !n->term().isImaginary();
}

// The exponent must be a positive integer leaf. With -1 on the name, sin^-1 x would read as the
// inverse function, so negative and symbolic exponents take the general power form.
bool isTrigPower(const MExpression& e)
{
    int n = 0;
    return e.kind() == K::Power && isTrig(e.child(0)) && isLeaf(e.child(1)) && e.child(1)->toInteger(n)
        && n > 0;
}

bool factorNeedsParentheses(const MExpression& e, bool isFirst, bool omitSign, int productStyle)
{
    // In this style each factor gets its own brackets, except a power whose base already brings
    // them: (x + 1)^2 is not wrapped again as ((x + 1)^2).
    if (productStyle == K::ProductParenthesized)
        return !(e.kind() == K::Power && !isTrigPower(e) && e.child(0) && e.child(0)->needsParentheses());
    if (e.kind() == K::Sum || e.kind() == K::Composition)
        return true;
    if (e.displayOption3() == K::NegativeConstantsParenthesized && e.isSignedConstantFraction()
        && e.isNegative()) {
        // The caller has already written this minus, so nothing is left to bracket. The three
        // kinds must match those for which productMarkup sets omitFirst; if the lists differ, a
        // factor could print a bare minus or be bracketed without one.
        const bool signTaken = isFirst && omitSign
            && (e.kind() == K::Product || e.kind() == K::Quotient || e.kind() == K::TermLeaf);
        if (!signTaken)
            return true;
    }
    // A later factor that prints a leading minus reads as a subtraction: "10 x -16/3", and in a sum
    // "a - -9/3" (the term -1 (-9/3), its -1 written as the sum's minus).
    if (!isFirst && e.displayOption3() == K::NegativeConstantsParenthesized && e.isNegative()
        && (e.kind() == K::Quotient || e.kind() == K::TermLeaf || e.kind() == K::Product))
        return true;
    return !isFirst && e.kind() == K::Product && e.containsKind(K::Matrix);
}

bool quotientBeforeJuxtaposed(const MExpression& factor, const MExpression* next, int index, bool isUnit)
{
    // With no sign after it, an inline quotient would seem to divide by the next factor as well: 1
    // ÷ 2 (x + 1) must become (1 ÷ 2)(x + 1).
    return next && factor.kind() == K::Quotient && !factor.isStackedQuotient()
        && !needsProductSign(factor, *next, index, isUnit);
}

// The first matching rule decides, so the order is part of the rules: narrow exceptions stand
// before the broad cases they cut into. For 2 and x^2 the plain-base rule answers false; moved
// below the rule for leaves before powers, the pair would get a sign. leftIsUnit marks a leading 1
// or -1 that is not written as a digit, so there is nothing for a sign to stand after.
bool needsProductSign(const MExpression& left, const MExpression& right, int leftIndex, bool leftIsUnit)
{
    const MExpression* a = &left;
    const MExpression* b = &right;
    const int ak = a->kind();
    const int bk = b->kind();
    const bool aLeaf = ak == K::TermLeaf;
    const bool bLeaf = bk == K::TermLeaf;
    auto trigOrInverse = [](const MExpression* x) { return isTrig(x) || isInverseTrig(x); };
    auto sumBase = [](const MExpression* x) { return isKind(x, K::Sum); };

    // Rule 20: the fall-through for the listed pairs.
    auto otherwise = [&]() {
        // These operators get a sign before them unless the left factor is an unwritten unit.
        if ((bk == K::Summation || bk == K::PrimeNotation || bk == K::LeibnizNotation) && !leftIsUnit)
            return true;
        if ((bk == K::Evaluation || bk == K::Limit) && !(aLeaf && leftIsUnit))
            return true;
        if (bk == K::Integral && !aLeaf)
            return true;
        auto combinatoric
            = [](int k) { return k == K::Factorial || k == K::Permutations || k == K::Combinations; };
        // Factorials, permutations and combinations take a sign on either side when no earlier
        // rule has decided the pair.
        return combinatoric(ak) || combinatoric(bk);
    };

    if (aLeaf && isPowerOf(b, trigOrInverse))
        return false;
    if ((aLeaf || a->isSignedConstantFraction()) && isPowerOf(b, sumBase))
        return false;
    if (aLeaf && isPowerOf(b, isPlainBase))
        return false;
    // A leading number runs straight into a parenthesized imaginary, as in 2(3i), because the
    // parenthesis separates the two.
    if (aLeaf && leftIndex == 0 && isImaginaryLeaf(b) && b->displayOption4() == K::ImaginaryParenthesized)
        return false;
    if (isImaginaryLeaf(a) && isImaginaryLeaf(b) && a->displayOption4() == K::ImaginaryParenthesized
        && b->displayOption4() == K::ImaginaryParenthesized)
        return false;
    if (aLeaf && !a->term().hasVariables(true) && isSingleValueEvaluation(b))
        return false;
    if (isPowerOf(a, isPlainBase) && isPowerOf(b, isPlainBase))
        return false;
    // A sum brings parentheses when it is a factor or the base of a power, and these separate the
    // pair: 1/2 (x + 1), or (x + 1)(x + 2)^2.
    if ((ak == K::Quotient && bk == K::Sum) || (ak == K::Sum && isPowerOf(b, sumBase)))
        return false;
    if (a->isSignedConstantFraction() && (isPowerOf(b, isPlainBase) || bk == K::Root))
        return false;
    if ((ak == K::Factorial && bk == K::Factorial) || (isTrig(a) && isTrig(b)))
        return false;
    if ((isTrig(a) || isTrigPower(*a)) && isPowerOf(b, trigOrInverse))
        return false;
    // A power of a trig function outside the sin^2 x form, such as one with exponent n. It gets a
    // sign before a function name but none before another power of the same sort.
    if (isPowerOf(a, isTrig) && !isTrigPower(*a)) {
        if (isTrig(b))
            return true;
        if (isPowerOf(b, isTrig) && !isTrigPower(*b))
            return false;
    }
    // Reached after the plain-base pairs, so x^2 y^3 is already settled without a sign, while x^2
    // before a number or a single variable gets one.
    if (ak == K::Power && (bLeaf || bk == K::Power || bk == K::Quotient || bk == K::Product))
        return true;
    if (aLeaf && !leftIsUnit) {
        if (bk == K::Quotient || bk == K::Power || bk == K::Product)
            return true;
        // Two leaves side by side: 2 and 3 need a sign or they would read as 23, while a number
        // before a bare variable, 2 and x, does not.
        if (bLeaf)
            return !(endsInNumber(*a) && b->startsWithUnitVariable());
    }
    if (ak == K::Quotient) {
        if (bk == K::Sum || bk == K::Quotient || bk == K::Power)
            return true;
        if ((bLeaf && b->isPlainVariable(true, false) && b->term().isImaginary()) || isVectorVariable(b))
            return false;
        if (bLeaf) {
            // A purely numeric fraction may stand directly before a bare variable, as in 1/2 x.
            // Once the fraction holds variables, as in x/2 before y, the sign is written.
            if (!b->startsWithUnitVariable() || a->hasVariables(false))
                return true;
            return otherwise();
        }
        if (b->isNegative() || !b->startsWithUnitVariable() || bk == K::Product)
            return true;
        return otherwise();
    }
    if (ak == K::Product) {
        if (bk == K::Product || bk == K::Quotient || bk == K::Power || bLeaf)
            return true;
        if (bk == K::Root && a->containsKind(K::Root))
            return true;
        if (leftIndex == 0 && bk == K::Matrix)
            return true;
    }
    if (ak == K::Sum) {
        if (bk == K::Quotient || bk == K::Power || bk == K::Matrix)
            return true;
        if ((bLeaf || bk == K::Product) && !b->startsWithUnitVariable())
            return true;
    }
    // Bars look the same on both sides, so in |x| |y| nothing shows which ones open and which
    // close; the sign settles it.
    if (ak == K::Absolute) {
        if (bk == K::Quotient || bLeaf || bk == K::Absolute)
            return true;
        if (bk == K::Power && b->child(0) && !b->child(0)->needsParentheses())
            return true;
    }
    // The sign keeps the next factor from reading as part of the radicand.
    if (ak == K::Root) {
        if (bk == K::Product || bk == K::Quotient || bLeaf || bk == K::Root || isVectorVariable(b))
            return true;
        if (bk == K::Power && b->child(0) && !b->child(0)->needsParentheses() && !isLeaf(b->child(0)))
            return true;
    }
    // Several of these end in an open operand that would swallow the next factor: log x before y
    // would read as log of xy.
    if (ak == K::Log || ak == K::Summation || isTrig(a) || isInverseTrig(a) || ak == K::Limit
        || ak == K::Evaluation || ak == K::PrimeNotation || ak == K::LeibnizNotation || ak == K::Integral)
        return true;
    if (ak == K::Matrix) {
        if (!(bLeaf && b->startsWithUnitVariable()))
            return true;
        return otherwise();
    }
    if (ak == K::GreatestInteger && (bk == K::GreatestInteger || bLeaf))
        return true;
    return otherwise();
}

// ---------------------------------------------------------------------------------------------
// Dispatcher

CString illegalMarkup(MarkupFormat format)
{
    // A brace argument: "\text(" would take only the parenthesis as its argument.
    return format == kAscii ? CString("text(Illegal Expression)") : CString("\\text{Illegal Expression}");
}

CString markup(const MExpression& e, MarkupFormat format)
{
    CString out;
    return markup(e, out, format);
}

// Not every kind uses every flag. omitSign reaches leaves, products and quotients, unitFactor and
// inFraction matter to leaves, and functionForm to quotients; other kinds ignore them, so a parent
// that writes the minus itself depends on the kind it passes down.
CString& markup(const MExpression& e, CString& out, MarkupFormat format, bool parenthesize, bool omitSign,
    bool unitFactor, bool inFraction, bool functionForm)
{
    out = CString();
    // A leaf is left out because its own options can ask for parentheses too. Both reasons meet in
    // one test in the leaf case, so -3 gets one pair and not two.
    if (parenthesize && e.kind() != K::TermLeaf) {
        CString inner;
        markup(e, inner, format, false, omitSign, unitFactor, inFraction, false);
        out = wrapParentheses(inner, format, isFlat(e));
        return out;
    }
    switch (e.kind()) {
    case K::TermLeaf: {
        const MTerm& t = e.term();
        out = t.writeMarkup(format, omitSign, unitFactor);
        // With the sign omitted there is nothing to bracket, and inside a stacked fraction the
        // decision belongs to quotientMarkup.
        const bool negativeConstant = e.displayOption3() == K::NegativeConstantsParenthesized && !inFraction
            && t.isConstant(true, true) && t.coefficientRef().isNegative() && !omitSign;
        const bool imaginary = e.displayOption4() == K::ImaginaryParenthesized && t.isImaginary();
        if (parenthesize || negativeConstant || imaginary)
            out = wrapParentheses(out, format, t.isFlat());
        return out;
    }
    case K::Sum:
        return sumMarkup(e, out, format);
    case K::Product:
        return productMarkup(e, out, format, omitSign);
    case K::Quotient:
        return quotientMarkup(e, out, format, omitSign, functionForm);
    case K::Power:
        return powerMarkup(e, out, format);
    case K::Absolute:
    case K::Norm:
        return absMarkup(e, out, format);
    case K::Root:
        return rootMarkup(e, out, format);
    case K::Log:
        return logMarkup(e, out, format);
    case K::Sin:
    case K::Cos:
    case K::Tan:
    case K::Sec:
    case K::Csc:
    case K::Cot:
    case K::ArcSin:
    case K::ArcCos:
    case K::ArcTan:
    case K::ArcSec:
    case K::ArcCsc:
    case K::ArcCot:
        return trigMarkup(e, out, format);
    case K::Limit:
        return limitMarkup(e, out, format);
    case K::Composition:
        return compositionMarkup(e, out, format);
    case K::PrimeNotation:
        return lagrangeMarkup(e, out, format);
    case K::LeibnizNotation:
        return leibnizMarkup(e, out, format);
    case K::GreatestInteger:
        return greatestIntegerMarkup(e, out, format);
    case K::Factorial:
        return factorialMarkup(e, out, format);
    case K::Permutations:
        return permutationMarkup(e, out, format);
    case K::Combinations:
        return combinationMarkup(e, out, format);
    case K::Matrix:
    case K::Summation:
    case K::Evaluation:
    case K::Integral:
    case K::VectorVariable:
    case K::Vector2D:
    case K::Vector3D:
        // An attached kind whose object is gone writes the notice, so the gap shows in the text.
        if (const MAttachedObject* object = e.attachedObject()) {
            out = object->markup(format);
            return out;
        }
        out = illegalMarkup(format);
        return out;
    default:
        out = illegalMarkup(format);
        return out;
    }
}

// ---------------------------------------------------------------------------------------------
// Per-kind writers

CString& sumMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Sum)
        return out;
    // Tracks the first term written, not index 0, because null children are skipped and the first
    // visible term must not get a leading plus.
    bool first = true;
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        CString piece;
        if (first) {
            const bool paren = e.displayOption3() == K::NegativeConstantsParenthesized && c->isNegative()
                && c->isConstantFraction();
            markup(*c, piece, format, paren);
        } else {
            // The operator takes over the sign of the term, which is then written without it: x
            // and -3 give "x", "-", "3" and not "x + -3".
            appendMarkup(format, out, c->isNegative() ? "-" : "+");
            markup(*c, piece, format, false, c->isNegative());
        }
        appendMarkup(format, out, piece);
        first = false;
    }
    return out;
}

CString& productMarkup(const MExpression& e, CString& out, MarkupFormat format, bool omitSign)
{
    out = CString();
    if (e.kind() != K::Product)
        return out;
    const int style = e.displayOption2();
    const char* sign = nullptr;
    // Other styles leave sign null, and then nothing is written between factors.
    if (style == K::ProductDot)
        sign = format == kAscii ? "*" : "\\cdot";
    else if (style == K::ProductCross)
        sign = format == kAscii ? "xx" : "\\times";
    const int n = e.childCount();
    bool firstUnit = false;
    for (int i = 0; i < n; ++i) {
        const MExpression* f = e.child(i);
        if (!f)
            continue;
        const bool isFirst = i == 0;
        bool omitFirst = false;
        bool unit = false;
        if (isFirst) {
            omitFirst = omitSign
                && (f->kind() == K::Product || f->kind() == K::Quotient || f->kind() == K::TermLeaf);
            // A leading 1 or -1 goes to the leaf as a unit factor, so that -1 times x comes out as
            // -x.
            unit = isLeaf(f) && (f->equalsInteger(1) || f->equalsInteger(-1));
            // The mantissa 1 of scientific notation is written: 1 x 10^3, not a bare 10^3.
            if (style == K::ProductCross && n == 2 && f->equalsInteger(1) && e.child(1)
                && e.child(1)->kind() == K::Power && e.child(1)->child(0)
                && e.child(1)->child(0)->equalsInteger(10))
                unit = false;
            // Unit factors are skipped in this style, and the minus of -1 would vanish with them.
            // When the caller has written the minus already, skipping is right.
            if (style == K::ProductParenthesized && f->equalsInteger(-1) && !omitSign)
                unit = false;
            // This option shows negative constants in brackets, so -1 is written out as a factor
            // instead of shrinking to a minus.
            if (f->displayOption3() == K::NegativeConstantsParenthesized && unit && !omitFirst
                && f->equalsInteger(-1))
                unit = false;
            firstUnit = unit;
        }
        bool paren = factorNeedsParentheses(*f, isFirst, omitSign, style);
        // The skipped unit leaves a single factor, which then follows the ordinary rules: 1 and x
        // give x, not (x).
        if (style == K::ProductParenthesized && i == 1 && n == 2 && firstUnit)
            paren = factorNeedsParentheses(*f, isFirst, omitSign, K::ProductDot);
        if (style != K::ProductParenthesized
            && quotientBeforeJuxtaposed(*f, i + 1 < n ? e.child(i + 1) : nullptr, i, unit))
            paren = true;
        // A unit in the parenthesized style writes nothing, but firstUnit still remembers it for
        // the next factor.
        if (!(style == K::ProductParenthesized && unit)) {
            CString piece;
            // A function with a factor after it closes its argument, sin(x) y, unless parentheses
            // already surround the whole function.
            if (!paren && i + 1 < n && e.child(i + 1) && isFunctionApplication(*f))
                functionWithBracketedArgument(*f, piece, format);
            else
                markup(*f, piece, format, paren, omitFirst, unit);
            appendMarkup(format, out, piece);
        }
        // Asked with the same index and unit flag as the factor just written, so a unit -1
        // followed by x gets no dot after its minus.
        if (sign && i + 1 < n && e.child(i + 1) && needsProductSign(*f, *e.child(i + 1), i, unit))
            appendMarkup(format, out, sign);
    }
    return out;
}

CString& quotientMarkup(
    const MExpression& e, CString& out, MarkupFormat format, bool omitSign, bool functionForm)
{
    out = CString();
    if (e.kind() != K::Quotient || !e.child(0) || !e.child(1))
        return out;
    const MExpression& num = *e.child(0);
    const MExpression& den = *e.child(1);
    const bool negativesParenthesized = e.displayOption3() == K::NegativeConstantsParenthesized;
    // A minus in the numerator alone moves in front of the fraction. For -3 over 4 the numerator
    // is written as 3 and the minus is joined on at the end. If the denominator is negative too,
    // both signs stay where they are.
    const bool pullSign = num.isNegative() && !den.isNegative() && num.kind() != K::Quotient
        && e.quotientStyle() == K::QuotientStacked;
    const bool hideSign = omitSign || pullSign;
    if (e.isStackedQuotient()) {
        const bool parenN
            = !hideSign && negativesParenthesized && num.isSignedConstantFraction() && num.isNegative();
        const bool parenD = negativesParenthesized && den.isSignedConstantFraction() && den.isNegative();
        CString n;
        CString d;
        markup(num, n, format, parenN, hideSign, false, true);
        markup(den, d, format, parenD, false, false, true);
        if (format == kLatex) {
            // Full size is kept for sums, limits and integrals inside the fraction; other parts
            // just become groups.
            n = containsLargeOperator(num) ? joinMarkup(format, "{\\displaystyle", n, "}") : latexGroup(n);
            d = containsLargeOperator(den) ? joinMarkup(format, "{\\displaystyle", d, "}") : latexGroup(d);
            out = joinMarkup(format, "\\frac", n, d);
        } else if (functionForm) {
            out = "frac(" + n + ")(" + d + ")";
        } else {
            // AsciiMath removes one outer pair from a fraction part, so a numerator that must show
            // its parentheses gets a second pair: ((-3))/4 displays (-3) over 4. Atomic parts need
            // none, which leaves 3/4 as it is.
            if (parenN || !isAtomicAsciiMath(n, true, true) || (!hideSign && num.isNegative()))
                n = "(" + n + ")";
            if (parenD || !isAtomicAsciiMath(d, true, true))
                d = "(" + d + ")";
            out = n + "/" + d;
        }
        // With omitSign the caller has already written the minus, and adding it here would double
        // it.
        if (pullSign && !omitSign)
            out = joinMarkup(format, "-", out);
        return out;
    }
    // Parentheses for the inline form a ÷ b, where no fraction bar groups the parts. A sum on
    // either side needs them, a stacked fraction does not, and a leaf or power gets them just for
    // a negative constant that still shows its sign.
    auto partParen = [&](const MExpression& part, bool isNumerator) {
        if (part.kind() == K::Quotient && part.quotientStyle() == K::QuotientStacked)
            return false;
        if (part.kind() == K::Integral)
            return false;
        // "y -: 2x" would read as (y -: 2) x.
        if (!isNumerator && part.kind() == K::TermLeaf && part.term().factorCount() > 1)
            return true;
        if (part.kind() == K::TermLeaf || part.kind() == K::Power
            || (part.isSignedConstantFraction() && e.quotientStyle() == K::QuotientStackedLeaves))
            return negativesParenthesized && part.isNegative()
                && (part.isSignedConstantFraction() || part.kind() == K::TermLeaf)
                && !(isNumerator && hideSign);
        return true;
    };
    bool parenN = partParen(num, true);
    bool parenD = partParen(den, false);
    // Two values of the f(a) form delimit themselves, so f(a) ÷ f(b) is written bare.
    if (isSingleValueEvaluation(&num) && isSingleValueEvaluation(&den))
        parenN = parenD = false;
    CString n;
    CString d;
    markup(num, n, format, parenN, hideSign);
    markup(den, d, format, parenD);
    out = joinMarkup(format, n, format == kAscii ? "-:" : "\\div", d);
    return out;
}

CString& powerMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Power || !e.child(0) || !e.child(1))
        return out;
    // The exponent moves onto the function name, so the base is written by trigMarkup instead of
    // being wrapped and raised.
    if (isTrigPower(e))
        return trigMarkup(*e.child(0), out, format, e.child(1));
    // The base is bracketed where the exponent would otherwise apply to its last part: x + 1
    // squared needs (x + 1)^2.
    const CString base = child(e, 0, format, e.child(0)->needsParentheses());
    const CString x = plain(e.child(1), format);
    if (format == kAscii)
        out = joinMarkup(format, base, "^", asciiGroup(x, false, false));
    else if (containsLargeOperator(*e.child(1)))
        out = joinMarkup(format, base, "^{\\displaystyle", x, "}");
    else if (isAtomicLatex(x))
        out = joinMarkup(format, base, "^", x);
    else
        out = joinMarkup(format, base, "^{", x, "}");
    return out;
}

CString& trigMarkup(const MExpression& e, CString& out, MarkupFormat format, const MExpression* exponent,
    int kindOverride, bool bracketArgument)
{
    out = CString();
    int kind = kindOverride ? kindOverride : e.kind();
    // The range test keeps the direct kinds out even if inverseTrigKind returns a counterpart for
    // them.
    const bool inverse = K::inverseTrigKind(kind) != 0 && !(kind >= K::Sin && kind <= K::Cot);
    if (!(kind >= K::Sin && kind <= K::Cot) && !inverse)
        return out;
    CString x;
    // An inverse is written as its direct function with -1 on the name, so arcsin becomes sin^-1.
    // The -1 takes the place of an exponent, which fits isTrigPower accepting direct functions
    // only.
    if (inverse) {
        kind = K::inverseTrigKind(kind);
        x = "-1";
    } else if (exponent) {
        x = plain(exponent, format);
    }
    CString name = CString(format == kLatex ? "\\" : "") + trigName(kind);
    if (!x.isEmpty()) {
        if (format == kAscii)
            x = asciiGroup(x, true, true);
        else
            x = latexBrace(x);
        name = name + "^" + x;
    }
    const MExpression* arg = e.child(0);
    // Without an argument the bare name is still useful, so it is returned in place of an empty
    // string.
    if (!arg)
        return out = name;
    // A sum or product would be cut off after its first part, as in sin x + 1, and a nested trig
    // function reads more clearly as sin(cos x).
    const bool paren = bracketArgument || arg->kind() == K::Sum || arg->kind() == K::Product || isTrig(arg);
    out = joinMarkup(format, name, functionArgument(*arg, format, paren));
    return out;
}

CString& absMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if ((e.kind() != K::Absolute && e.kind() != K::Norm) || !e.child(0))
        return out;
    const CString x = plain(e.child(0), format);
    // Nested bars are ambiguous in AsciiMath, since | both opens and closes. When the operand
    // holds another absolute value, the outer one is written as abs(...).
    if (format == kAscii)
        out = e.child(0)->hasNodeOfKind(K::Absolute) ? joinMarkup(format, "abs(", x, ")")
                                                     : joinMarkup(format, "|", x, "|");
    else
        out = isFlat(*e.child(0)) ? joinMarkup(format, "|", x, "|")
                                  : joinMarkup(format, "\\left|", x, "\\right|");
    return out;
}

CString& rootMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Root || !e.child(1))
        return out;
    // A missing index counts as 2, and neither is written: both give sqrt.
    const bool square = !e.child(0) || e.child(0)->equalsInteger(2);
    const CString n = square ? CString() : plain(e.child(0), format);
    CString r = plain(e.child(1), format);
    if (format == kAscii) {
        out = square ? "sqrt(" + r + ")" : "root(" + n + ")(" + r + ")";
        return out;
    }
    // A root under a root is braced whatever the atomic test says, because \sqrt would take just
    // the inner command as its argument.
    if (e.child(1)->kind() == K::Root || !isAtomicLatex(r))
        r = "{" + r + "}";
    out = square ? joinMarkup(format, "\\sqrt", r) : "\\sqrt[" + n + "]" + r;
    return out;
}

CString& logMarkup(const MExpression& e, CString& out, MarkupFormat format, bool bracketArgument)
{
    out = CString();
    if (e.kind() != K::Log || !e.child(0) || !e.child(1))
        return out;
    const MExpression& base = *e.child(0);
    const bool natural = isLeaf(&base) && base.term() == MTerm("e");
    CString name = CString(format == kLatex ? "\\" : "") + (natural ? "ln" : "log");
    // Base 10 stays implicit and base e has become ln; another base is written as a subscript, as
    // in log_2.
    if (!natural && !base.equalsInteger(10)) {
        const CString b = plain(&base, format);
        name = name + "_" + (format == kAscii ? asciiGroup(b, true, true) : latexBrace(b));
    }
    const MExpression& arg = *e.child(1);
    const bool paren = bracketArgument || arg.kind() == K::Sum || arg.kind() == K::Product;
    out = joinMarkup(format, name, functionArgument(arg, format, paren));
    return out;
}

CString& limitMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Limit)
        return out;
    // Unlike the other writers, an incomplete limit gives a visible notice and not an empty
    // string.
    if (e.childCount() < 3 || !e.child(0) || !e.child(1) || !e.child(2)) {
        out = invalidLimitMarkup(format);
        return out;
    }
    const CString v = plain(e.child(0), format);
    const CString p = plain(e.child(1), format);
    // Both forms open a group under lim that stays open while the side sign is added; it is closed
    // below, after the sign.
    if (format == kLatex)
        out = joinMarkup(format, "\\lim_{" + v + "\\to", p);
    else
        out = joinMarkup(format, "lim_(" + v, "->", p);
    const char* side = e.isLimitFromLeft() ? "-" : e.isLimitFromRight() ? "+" : nullptr;
    if (side) {
        // The sign is a superscript of the point, as in 0^+. A point that already has a
        // superscript cannot take a second one in LaTeX, so for it, and for a point that is not a
        // leaf, the sign hangs on an empty base after the point.
        if (isLeaf(e.child(1)) && p.find('^') < 0)
            out = joinMarkup(format, out, CString("^") + side);
        else
            out = joinMarkup(format, out, CString(format == kLatex ? "\\!^" : "{::}^") + side);
    }
    // Closes the group opened with lim, so the function that follows stands on the line and not
    // under the operator.
    out += format == kLatex ? "}" : ")";
    const MExpression& f = *e.child(2);
    // Without parentheses the limit of a sum would seem to cover its first term alone.
    const bool paren
        = f.kind() == K::Sum || (f.kind() == K::Quotient && f.quotientStyle() == K::QuotientInline);
    CString fn;
    markup(f, fn, format, paren);
    out = joinMarkup(format, out, fn);
    return out;
}

CString& compositionMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Composition)
        return out;
    bool first = true;
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        // A name such as f, a power of it such as f^-1, and its derivative f' stand bare between
        // the circles; anything else is bracketed.
        const bool bare = isLeaf(c) || isPowerOf(c, isPlainBase)
            || (isKind(c, K::PrimeNotation) && isPlainBase(c->child(1)));
        CString piece;
        markup(*c, piece, format, !bare);
        if (!first)
            appendMarkup(format, out, format == kAscii ? "@" : "\\circ");
        appendMarkup(format, out, piece);
        first = false;
    }
    return out;
}

CString& lagrangeMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::PrimeNotation || !e.child(1))
        return out;
    const MExpression& f = *e.child(1);
    CString fn;
    // The mark must cover the whole function: f' for a plain name, (f + g)' for anything larger.
    markup(f, fn, format, !isPlainBase(&f));
    int order = 1;
    const MExpression* o = e.child(0);
    // When this is false, the order node is known to exist, which the branch below relies on. A
    // missing order leaves order at 1, so the table index stays within 0 to 2.
    const bool small = !o || (o->toInteger(order) && order >= 1 && order <= 3);
    CString marks;
    if (small) {
        static const char* const latexMarks[] = {"'", "''", "'''"};
        static const char* const asciiMarks[] = {"^'", "^\u2033", "^\u2034"};
        marks = format == kAscii ? asciiMarks[order - 1] : latexMarks[order - 1];
    } else {
        CString ord;
        // The order brings its own parentheses because f^(4) must show them. AsciiMath then gets
        // f^((4)), whose outer pair is only grouping, and LaTeX gets f^{(4)}.
        markup(*o, ord, format, true);
        marks = format == kAscii ? "^(" + ord + ")" : "^{" + ord + "}";
    }
    out = joinMarkup(format, fn, marks);
    return out;
}

CString& leibnizMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::LeibnizNotation || !e.child(1) || !e.child(2))
        return out;
    int n = 1;
    const MExpression* order = e.child(0);
    // A symbolic or non-positive order is not an integer order and is written as it stands, as in
    // d^n.
    const bool integerOrder = !order || (order->toInteger(n) && n >= 1);
    const bool first = integerOrder && n == 1;
    const CString nText = order ? plain(order, format) : CString("1");
    const MExpression& f = *e.child(1);
    const MExpression& v = *e.child(2);
    const CString x = plain(&v, format);
    const CString power = format == kAscii ? asciiGroup(nText, false, false) : latexBrace(nText);
    const CString d = first ? CString("d") : "d^" + power;
    const CString xn = first
        ? x
        : joinMarkup(format, format == kAscii ? asciiGroup(x, true, false) : latexBrace(x), "^" + power);
    CString num;
    CString fn;
    // A plain function with an integer order sits in the numerator: order 2 of f by x gives d^2 f
    // over d x^2. Otherwise the function follows the fraction, as in d/dx (x + 1).
    const bool fractionAlone = isPlainBase(&f) && integerOrder;
    if (fractionAlone) {
        num = joinMarkup(format, d, plain(&f, format));
    } else {
        num = d;
        markup(f, fn, format, !isLogLike(&f));
    }
    CString den = joinMarkup(format, "d", xn);
    if (format == kAscii) {
        out = asciiGroup(num, true, true) + "/" + asciiGroup(den, true, true);
    } else {
        out = joinMarkup(format, "\\frac", latexGroup(num), latexGroup(den));
    }
    // Empty when the function already stands in the numerator.
    if (!fn.isEmpty())
        out = joinMarkup(format, out, fn);
    return out;
}

CString& greatestIntegerMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::GreatestInteger || !e.child(0))
        return out;
    const CString x = plain(e.child(0), format);
    const bool flat = isFlat(*e.child(0));
    switch (greatIntStyle()) {
    case 1:
        if (format == kAscii || flat)
            out = "[" + x + "]";
        else
            out = "\\left[" + x + "\\right]";
        break;
    case 2:
        // Double brackets drawn from single ones with a negative thin space: the receiving
        // reader knows no double-bracket command.
        if (format == kAscii)
            out = "[" + x + "]";
        else if (flat)
            out = joinMarkup(format, "[\\![", x, "]\\!]");
        else
            out = joinMarkup(format, "\\left[\\!\\left[", x, "\\right]\\!\\right]");
        break;
    default:
        if (format == kAscii)
            out = joinMarkup(format, "|__", x, "__|");
        else if (flat)
            out = joinMarkup(format, "\\lfloor", x, "\\rfloor");
        else
            out = joinMarkup(format, "\\left\\lfloor", x, "\\right\\rfloor");
        break;
    }
    return out;
}

CString& factorialMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Factorial || !e.child(0))
        return out;
    // The mark binds to the nearest item, so n + 1 has to become (n + 1)!.
    out = joinMarkup(format, child(e, 0, format, e.child(0)->needsParentheses()), "!");
    return out;
}

CString& combinatoricsMarkup(const MExpression& e, CString& out, MarkupFormat format, const char* letter)
{
    out = CString();
    if ((e.kind() != K::Permutations && e.kind() != K::Combinations) || !e.child(0) || !e.child(1))
        return out;
    const CString n = plain(e.child(0), format);
    const CString r = plain(e.child(1), format);
    // A nonzero style writes the operands on the line after the letter, stretching the LaTeX
    // parentheses if either operand is tall. Style 0 sets them as subscripts on both sides of the
    // letter.
    if (combinatoricsStyle() != 0) {
        const bool stretch = format == kLatex && !(isFlat(*e.child(0)) && isFlat(*e.child(1)));
        out = joinMarkup(format, joinMarkup(format, letter, stretch ? "\\left(" : "(", n, ","), r,
            stretch ? "\\right)" : ")");
    } else if (format == kAscii) {
        // {::} is an empty base for the leading subscript, which would otherwise attach to
        // whatever precedes it.
        out = "{::}_" + asciiGroup(n, false, false) + letter + "_" + asciiGroup(r, false, false);
    } else {
        // The outer braces isolate the leading subscript, so it does not attach to a preceding
        // factor.
        out = "{_" + latexBrace(n) + letter + "_" + latexBrace(r) + "}";
    }
    return out;
}

CString& permutationMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    // combinatoricsMarkup accepts both kinds, so this test is what keeps the letter P from being
    // written for a combination.
    if (e.kind() != K::Permutations)
        return out;
    return combinatoricsMarkup(e, out, format, "P");
}

CString& combinationMarkup(const MExpression& e, CString& out, MarkupFormat format)
{
    out = CString();
    if (e.kind() != K::Combinations)
        return out;
    return combinatoricsMarkup(e, out, format, "C");
}

} // namespace MExpressionMarkup

// ---------------------------------------------------------------------------------------------
// The printable slot of every expression.

namespace {

// Tells whether the tree can be given as text in this format. The AsciiMath refusals depend on the
// same style settings as the writers, so a change to a writer's AsciiMath form may need a matching
// change here.
bool expressionHasMarkup(const MExpression& e, MarkupFormat format)
{
    using namespace MExpressionMarkup;
    if (e.kind() == MExpression::TermLeaf)
        return e.term().hasMarkup(format);
    if (e.kind() == MExpression::Illegal)
        return false;
    if (MExpression::isAttachedKind(e.kind()))
        return e.attachedObject() && e.attachedObject()->hasMarkup(format);
    if (format == MarkupFormat::AsciiMath) {
        // Looks at direct children only; deeper nodes are met when each child is asked in turn.
        auto largeChild = [&e] {
            for (int i = 0; i < e.childCount(); ++i)
                if (e.child(i)->kind() == MExpression::Integral
                    || e.child(i)->kind() == MExpression::Summation)
                    return true;
            return false;
        };
        // AsciiMath would get single brackets here, the same text as style 1, so the
        // double-bracket form is reported as not available.
        if (e.kind() == MExpression::GreatestInteger && greatIntStyle() == 2)
            return false;
        if (e.kind() == MExpression::Quotient && e.isStackedQuotient() && largeChild())
            return false;
        // An exponent is searched at any depth, unlike the fraction parts above, where only direct
        // children count.
        if (e.kind() == MExpression::Power && e.child(1)
            && (e.child(1)->hasNodeOfKind(MExpression::Integral)
                || e.child(1)->hasNodeOfKind(MExpression::Summation)))
            return false;
        if ((e.kind() == MExpression::Permutations || e.kind() == MExpression::Combinations)
            && combinatoricsStyle() == 0 && largeChild())
            return false;
    }
    // One operand without markup rules out the whole expression.
    for (int i = 0; i < e.childCount(); ++i)
        if (!e.child(i)->hasMarkup(format))
            return false;
    return true;
}

CString expressionMarkup(const MExpression& e, MarkupFormat format)
{
    return MExpressionMarkup::markup(e, format);
}

// Expressions lie below the layout and the markup writers; they print through them.
const bool kPrinterInstalled = [] {
    // The constant exists for this side effect, which runs when this unit's statics are
    // initialized. The order between units is not fixed, so code that runs during static
    // initialization elsewhere must not count on the printer being in place.
    MExpression::installPrinter({&MExpressionLayout::drawPrintable, &expressionHasMarkup, &expressionMarkup});
    return true;
}();

} // namespace
