/*
 * Represents an expression taken at a value, or between a lower and an optional upper bound, like
 * x^2 from 1 to 3. The expression and the value lists are owned parts, filled by the constructors
 * or by reading an archive, and isComplete decides whether the rest of the class may use them.
 * Text, markup and drawing each have one form for a single value and another for bounds. For two
 * bounds, evaluateTo replaces the variable in two copies of the expression and subtracts them.
 * Drawing measures the parts first and then places them from those sizes.
 */
#include "objects/mevaluation.h"
#include "notation/mexpressionlayout.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "notation/mexpressionmarkup.h"
#include "notation/mmathlist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcalculustext.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "values/mmarkup.h"
#include "values/mvariablelist.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

using namespace calculustext;

KELBOR_IMPLEMENT_SERIAL(MEvaluation, CObject, 1)

namespace {

// eval(f, a) and eval(f, a, b).
std::unique_ptr<MAttachedObject> readEvaluationArguments(const std::vector<MExpression>& a)
{
    // The number of arguments picks the mode. An int as third argument selects the constructor
    // that takes a mode, an expression there selects the one with two bounds, and any other count
    // gives null.
    if (a.size() == 2)
        return std::make_unique<MEvaluation>(a[0], a[1], int(MEvaluation::At));
    if (a.size() == 3)
        return std::make_unique<MEvaluation>(a[0], a[1], a[2]);
    return nullptr;
}

// The constant is there for its initialiser, which registers the kind and its reader functions
// during static initialisation.
const bool registered = MAttachedObject::registerKind({MEvaluation::kKind, &makeAttached<MEvaluation>,
    &readCompleteAttached<MEvaluation>, &readEvaluationArguments});

std::unique_ptr<MMathList> oneItemList(const MExpression& e)
{
    return std::make_unique<MMathList>(MMathObject(e));
}

CString wrappedScript(const CString& m)
{
    // In LaTeX "_" and "^" take only the next token: without braces a bound of 12 would put the 1
    // in the script and leave the 2 on the line.
    if (isAtomicLatex(m))
        return m;
    CString out("{");
    out += m;
    out += "}";
    return out;
}

// Bold from the first weight above normal (Qt's scale: 50 normal, 75 bold).
constexpr int kLastNormalWeight = 57;
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;

} // namespace

MEvaluation::MEvaluation() = default;

// The mode is stored unchecked, and isComplete turns down a code other than At and FromTo. With
// FromTo this makes an evaluation that has a lower bound and no upper one.
MEvaluation::MEvaluation(const MExpression& expression, const MExpression& value, int mode)
    : m_mode(mode)
    , m_expression(std::make_unique<MExpression>(expression))
    , m_firstValue(oneItemList(value))
{
}

MEvaluation::MEvaluation(const MExpression& expression, const MExpression& lower, const MExpression& upper)
    : m_mode(FromTo)
    , m_expression(std::make_unique<MExpression>(expression))
    , m_firstValue(oneItemList(lower))
    , m_secondValue(oneItemList(upper))
{
}

MEvaluation::MEvaluation(const char* text)
{
    const NestingGuard guard;
    // Each early return in this constructor comes before the parts are assigned, so a refused text
    // leaves an object without parts.
    if (guard.tooDeep())
        return;
    CString s = verbalText(text, true);
    if (!startsWithNoCase(s, "eval"))
        return;
    // The "at" inside "evaluate" is no keyword.
    s.replaceNoCase("evaluate", "eval");
    CString from;
    CString to;
    CString body;
    CString at;
    const bool hasFrom = keywordPart(s, "from", from);
    const bool hasTo = keywordPart(s, "to", to);
    const bool hasEval = keywordPart(s, "eval", body);
    const bool hasAt = keywordPart(s, "at", at);
    if (!hasEval)
        return;
    std::unique_ptr<MMathList> first;
    std::unique_ptr<MMathList> second;
    int mode = At;
    if (hasAt) {
        // "at" cannot be combined with "from" or "to", since the object holds either one value or
        // a range.
        if (hasFrom || hasTo)
            return;
        first = readValueList(at);
    } else {
        // A lone "to" is refused, while "from" without "to" is accepted and leaves the second list
        // null.
        if (!hasFrom)
            return;
        first = readValueList(from);
        mode = FromTo;
        if (hasTo)
            second = readValueList(to);
    }
    // A part that comes back null is stored as it is, and isComplete then reports the object as
    // incomplete.
    m_expression = readPart(body);
    m_firstValue = std::move(first);
    m_secondValue = std::move(second);
    m_mode = mode;
}

MEvaluation::MEvaluation(const MEvaluation& other)
    : CObject(other)
    , MAttachedKind(other)
{
    *this = other;
}

MEvaluation& MEvaluation::operator=(const MEvaluation& other)
{
    // Needed because clear would otherwise destroy the parts that are about to be copied.
    if (this == &other)
        return *this;
    clear();
    // Only a complete source is copied. From an incomplete one the target ends up empty, even if
    // the source holds some of its parts.
    if (other.isComplete()) {
        m_mode = other.m_mode;
        m_expression = copyOf(other.m_expression);
        m_firstValue = copyOf(other.m_firstValue);
        m_secondValue = copyOf(other.m_secondValue);
    }
    return *this;
}

MEvaluation::~MEvaluation() = default;

void MEvaluation::clear()
{
    m_expression.reset();
    m_firstValue.reset();
    m_secondValue.reset();
    m_mode = At;
}

bool MEvaluation::isComplete() const
{
    // The second list is not asked for, even with FromTo: a missing upper bound is a legitimate
    // state. Code that uses m_secondValue has to test it separately.
    return m_expression && m_firstValue && (m_mode == At || m_mode == FromTo);
}

bool MEvaluation::isValid() const
{
    return isComplete() && m_expression->isValid() && !m_firstValue->hasIllegalItem()
        && !(m_secondValue && m_secondValue->hasIllegalItem());
}

bool MEvaluation::largestNumber(double& out) const
{
    bool any = false;
    double best = 0.0;
    double v = 0.0;
    // Each call writes v while its argument is evaluated, before the body of take compares it. The
    // first number found replaces the starting 0, so a lone -3 gives -3 and not 0.
    auto take = [&](bool reported) {
        if (!reported)
            return;
        best = any ? std::max(best, v) : v;
        any = true;
    };
    if (m_expression)
        take(m_expression->largestNumber(v));
    if (m_firstValue)
        take(m_firstValue->largestNumber(v));
    if (m_secondValue)
        take(m_secondValue->largestNumber(v));
    if (any)
        out = best;
    return any;
}

void MEvaluation::invalidateLayout()
{
    if (m_expression)
        m_expression->invalidateLayout();
    for (MMathList* list : {m_firstValue.get(), m_secondValue.get()})
        if (list)
            list->invalidateLayout(true);
}

bool MEvaluation::containsKind(int kind) const
{
    return (m_expression && m_expression->containsKind(kind))
        || (m_firstValue && m_firstValue->containsKind(kind))
        || (m_secondValue && m_secondValue->containsKind(kind));
}

bool MEvaluation::operator==(const MEvaluation& other) const
{
    // Two incomplete objects are equal whatever parts they hold, and an incomplete one never
    // equals a complete one.
    if (!isComplete() || !other.isComplete())
        return isComplete() == other.isComplete();
    // f(a) and f evaluated from a are different notations and different values.
    if (m_mode != other.m_mode)
        return false;
    if (!(*m_expression == *other.m_expression) || !(*m_firstValue == *other.m_firstValue))
        return false;
    // A missing upper bound matches only another missing one.
    if (!m_secondValue || !other.m_secondValue)
        return !m_secondValue && !other.m_secondValue;
    return *m_secondValue == *other.m_secondValue;
}

qint32 MEvaluation::hash() const
{
    if (!isComplete())
        return 0;
    // The different factors make the order of the bounds count: list hashes 1 and 2 add 30400,
    // while 2 and 1 add 60200. The mode is left out, so unequal objects may share a hash, but
    // equal ones still agree.
    quint32 h = m_expression->hash() + quint32(m_firstValue->hashCode()) * 30000u;
    if (m_secondValue)
        h += quint32(m_secondValue->hashCode()) * 200u;
    return qint32(h);
}

CString MEvaluation::toLinearText() const
{
    if (!isComplete())
        return CString("Invalid Evaluation");
    // The words written here are the keywords that the text constructor looks for.
    CString out("eval ");
    out += partBracketText(*m_expression, true);
    out += m_mode == At ? " at [" : " from [";
    out += m_firstValue->toBracketText();
    out += "]";
    if (m_mode == FromTo && m_secondValue) {
        out += " to [";
        out += m_secondValue->toBracketText();
        out += "]";
    }
    return out;
}

CString MEvaluation::toBracketText() const
{
    const MExpression* first = m_firstValue ? m_firstValue->singleExpression() : nullptr;
    const MExpression* second = m_secondValue ? m_secondValue->singleExpression() : nullptr;
    // The short form eval(f, a, b) has room for one plain expression per bound. A range without an
    // upper bound takes the long form, as eval(f, a) would read back as a single value.
    if (isComplete() && first && (m_mode == At || second)) {
        CString out("eval(");
        out += partBracketText(*m_expression, false);
        out += ", ";
        out += partBracketText(*first, false);
        if (m_mode == FromTo) {
            out += ", ";
            out += partBracketText(*second, false);
        }
        out += ")";
        return out;
    }
    CString out("[");
    out += toLinearText();
    out += "]";
    return out;
}

void MEvaluation::setValueFonts(const QFont& font)
{
    applyValueFonts(font);
}

void MEvaluation::applyValueFonts(const QFont& font) const
{
    // A const method can do this because the lists are reached through pointers. Drawing relies on
    // it to set the fonts just before it measures.
    int size = fontPixelSize(font);
    // Bounds beside the bar are set at 65 percent, rounded down: 40 pixels become 26 and 15 become
    // 9. A value in parentheses keeps the full size.
    if (m_mode == FromTo)
        size = size * 13 / 20;
    // The lists get one of two weights: a font weight of 50 gives 400 and one of 75 gives 700.
    const int weight = font.weight() <= kLastNormalWeight ? kNormalWeight : kBoldWeight;
    for (MMathList* list : {m_firstValue.get(), m_secondValue.get()}) {
        if (list) {
            list->setFontSize(size);
            list->setFontWeight(weight);
        }
    }
}

bool MEvaluation::isValueFlat() const
{
    if (!m_firstValue)
        return false;
    // The accessors are tried in turn, and the one that recognises the single item decides. A list
    // that none of them recognises counts as not flat, which gives it stretching parentheses in
    // LaTeX.
    if (const MExpression* value = m_firstValue->singleExpression())
        return MExpressionMarkup::isFlat(*value);
    if (const MEquation* equation = m_firstValue->singleEquation())
        return equation->isFlat();
    if (const MInequality* inequality = m_firstValue->singleInequality())
        return inequality->isFlat();
    if (const MApproximation* approximation = m_firstValue->singleApproximation())
        return approximation->isFlat();
    if (const MCompoundInequality* compound = m_firstValue->singleCompoundInequality())
        return compound->isFlat();
    return false;
}

bool MEvaluation::isFlat() const
{
    // A range is never flat, since its bounds stand above and below the line.
    return isComplete() && m_mode == At && MExpressionMarkup::isFlat(*m_expression) && isValueFlat();
}

bool MEvaluation::equationBinding(const MMathList& list, MExpression& variable, MExpression& value)
{
    // Accepts t = 1 but not 1 = t, as the letter must be the left side. The two outputs are
    // written only on success.
    const MEquation* equation = list.singleEquation();
    if (!equation || !equation->leftRef().isPlainVariable(false, false) || !equation->rightRef().isLegal())
        return false;
    variable = equation->leftRef();
    value = equation->rightRef();
    return true;
}

bool MEvaluation::canEvaluate() const
{
    // A single value is shown but not computed here: evaluation needs a range with both bounds
    // present.
    if (!m_expression || m_mode != FromTo || !m_firstValue || !m_secondValue)
        return false;
    // The bounds must be of the same sort. From 1 to t = 4 fails, because the plain 1 is no
    // equation and the equation is no plain expression.
    if (m_firstValue->singleExpression() && m_secondValue->singleExpression())
        return true;
    MExpression lowerVariable;
    MExpression upperVariable;
    MExpression value;
    // Both bounds must bind the same letter: t = 1 to u = 4 names no single substitution.
    return equationBinding(*m_firstValue, lowerVariable, value)
        && equationBinding(*m_secondValue, upperVariable, value)
        && lowerVariable.isIdenticalTo(upperVariable);
}

bool MEvaluation::evaluateTo(MExpression& out) const
{
    if (!canEvaluate())
        return false;
    const MExpression* lowerValue = m_firstValue->singleExpression();
    const MExpression* upperValue = m_secondValue->singleExpression();
    MExpression lowerVariable;
    MExpression upperVariable;
    MExpression lowerBound;
    MExpression upperBound;
    if (lowerValue && upperValue) {
        // Without a variable the expression has the same value at both bounds, so the difference
        // is 0.
        if (m_expression->variableCount(true, true) == 0) {
            out = MExpression(0);
            return true;
        }
        // Plain bounds name no letter, so the first variable of the expression stands for both.
        m_expression->firstVariableTerm(lowerVariable, MVariableEntry('x', 1));
        upperVariable = lowerVariable;
        lowerBound = *lowerValue;
        upperBound = *upperValue;
    } else if (!equationBinding(*m_firstValue, lowerVariable, lowerBound)
        || !equationBinding(*m_secondValue, upperVariable, upperBound)) {
        return false;
    }
    // Each bound gets its own copy, because replaceAll edits in place. For x^2 from 1 to 3 the
    // copies hold 3^2 and 1^2, and the result is the upper minus the lower.
    MExpression upper(*m_expression);
    MExpression lower(*m_expression);
    if (!upper.replaceAll(upperVariable, upperBound) || !lower.replaceAll(lowerVariable, lowerBound))
        return false;
    out = upper - lower;
    return true;
}

bool MEvaluation::numericValue(double& out, char variable, double value) const
{
    MExpression difference;
    if (!evaluateTo(difference))
        return false;
    // The letter and number given by the caller apply to the difference, after the bounds have
    // gone in, so they can serve a letter that is still left there.
    return difference.evaluate(out, variable, value);
}

bool MEvaluation::expressionNeedsParentheses() const
{
    const int k = m_expression ? m_expression->kind() : MExpression::TermLeaf;
    // Other kinds, such as sums, get parentheses so that the value or bar clearly applies to the
    // whole expression. A missing expression is treated as a single term.
    return k != MExpression::TermLeaf && k != MExpression::Power && k != MExpression::PrimeNotation
        && k != MExpression::LeibnizNotation;
}

MBoxSize MEvaluation::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    if (!isComplete())
        return drawNotice(painter, origin, font, "Invalid Evaluation", measureOnly);

    // Must come before measuring, since the sizes found below also place the drawn pieces.
    applyValueFonts(font);
    const bool parens = expressionNeedsParentheses();
    const int ox = origin.x;
    const int oy = origin.y;
    // A scratch point for the measuring calls, which keeps the caller's origin out of them.
    MIntPoint at(0, 0);
    const MBoxSize E = MExpressionLayout::drawExpression(
        *m_expression, painter, at, font, parens, false, false, true, false);
    const MBoxSize L = m_firstValue->draw(painter, at, 1);

    if (m_mode == At) {
        MIntPoint q(0, 0);
        // The parentheses are stretched to the box of the value, so that box has to be measured
        // first.
        const MBoxSize open = drawStretchedParenthesis(painter, q, font, L, true, true);
        const MBoxSize close = drawStretchedParenthesis(painter, q, font, L, false, true);
        const MBoxSize box = E.beside(open).beside(L).beside(close);
        if (!measureOnly) {
            // Each piece starts from a position computed from the measured widths, not from where
            // the previous call left its point. The caller's origin moves once, at the end, and
            // only when something is drawn.
            MIntPoint p = origin;
            MExpressionLayout::drawExpression(
                *m_expression, painter, p, font, parens, false, false, false, false);
            p = MIntPoint(ox + E.width(), oy);
            drawStretchedParenthesis(painter, p, font, L, true, false);
            p = MIntPoint(ox + E.width() + open.width(), oy);
            m_firstValue->draw(painter, p, 0);
            p = MIntPoint(ox + E.width() + open.width() + L.width(), oy);
            drawStretchedParenthesis(painter, p, font, L, false, false);
            origin.x = ox + box.width();
        }
        return box;
    }

    // A missing upper bound counts as an empty box, while the bar and its spacing stay.
    const MBoxSize U = m_secondValue ? m_secondValue->draw(painter, at, 1) : MBoxSize();
    const int sp = spaceWidth(painter, font);
    const int w = fontLineHeight(font) / 25;
    const int t = drawTextBox(painter, font, QStringLiteral("x"), at, true).ascent() / 20;
    const int valuesX = ox + E.width() + 2 * sp + w;
    // Here y grows upward. The top of the lower bound sits t above the bottom of the expression,
    // and the bottom of the upper bound sits t below its top, so both overlap it slightly.
    const MIntPoint lowerAt(valuesX, oy + t - E.depth() - L.ascent());
    const MIntPoint upperAt(valuesX, oy + E.ascent() - t + U.depth());
    const int barX = ox + E.width() + sp + w / 2;
    // The bar stops half a space short of the outer edges of the two bounds.
    const int barTop = upperAt.y + U.ascent() - sp / 2;
    const int barBottom = lowerAt.y - L.depth() + sp / 2;
    const int width = E.width() + w + 2 * sp + std::max(L.width(), U.width());
    // With an expression ascent of 20, t = 1 and an upper bound 12 high, the ascent is 31: the
    // bound starts at 19 and rises 12. The depth is built the same way from the lower bound.
    const int ascent = E.ascent() - t + U.height();
    const int depth = E.depth() - t + L.height();

    if (!measureOnly) {
        MIntPoint p = origin;
        MExpressionLayout::drawExpression(
            *m_expression, painter, p, font, parens, false, false, false, false);
        p = lowerAt;
        m_firstValue->draw(painter, p, 0);
        if (m_secondValue) {
            p = upperAt;
            m_secondValue->draw(painter, p, 0);
        }
        if (painter) {
            // The caller's pen is put back after the bar, so later drawing is not affected by the
            // line pen.
            const QPen previous = painter->pen();
            painter->setPen(mathLinePen(painter, font));
            painter->drawLine(barX, barTop, barX, barBottom);
            painter->setPen(previous);
        }
        origin.x = ox + width;
    }
    // The second argument is the full height, so the depth is part of it and is also passed on its
    // own.
    return MBoxSize(width, ascent + depth, depth);
}

bool MEvaluation::hasMarkup(MarkupFormat format) const
{
    // Matches markup, which returns an empty string for a range in this format.
    if (format == MarkupFormat::AsciiMath && m_mode == FromTo)
        return false;
    if (!isValid() || !m_expression->hasMarkup(format))
        return false;
    const int asked = static_cast<int>(format);
    if (!listHasMarkup(*m_firstValue, asked))
        return false;
    // An empty upper list is no obstacle, because markup leaves it out too.
    return !(m_secondValue && !m_secondValue->isEmpty() && !listHasMarkup(*m_secondValue, asked));
}

CString MEvaluation::markup(MarkupFormat format) const
{
    if (!isComplete())
        return CString();
    const CString b = expressionMarkup(*m_expression, format, expressionNeedsParentheses());
    const CString a = listMarkup(*m_firstValue, format);
    if (m_mode == At) {
        if (format == MarkupFormat::AsciiMath)
            return joinMarkup(format, b, "(", a, ")");
        // Plain parentheses are enough around a flat value. A taller one gets \left( and \right),
        // which LaTeX stretches to fit.
        const bool flat = isValueFlat();
        return joinMarkup(format, b, flat ? "(" : "\\left(", a, flat ? ")" : "\\right)");
    }
    if (format == MarkupFormat::AsciiMath)
        return CString();
    // LaTeX needs a \left for each \right, so the invisible "\left." opens the pair that the bar
    // closes. Bounds 1 and 3 become the subscript and superscript of that bar.
    CString bar(b);
    bar += "\\right|_";
    bar += wrappedScript(a);
    CString out = joinMarkup(format, "\\left.", bar);
    if (m_secondValue && !m_secondValue->isEmpty())
        out = joinMarkup(
            format, joinMarkup(format, out, "^"), wrappedScript(listMarkup(*m_secondValue, format)));
    return out;
}

QList<MPrintable*> MEvaluation::children() const
{
    QList<MPrintable*> out;
    if (!isComplete())
        return out;
    // The expression stays owned by this object, so its pointer must not be used after the parts
    // are cleared, assigned or read anew.
    out << m_expression.get();
    out += m_firstValue->children();
    if (m_secondValue)
        out += m_secondValue->children();
    return out;
}

void MEvaluation::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kSchema);
        // An incomplete object is stored as the schema number and an absent mark, and reading that
        // back clears the target.
        writePresence(ar, isComplete());
        if (!isComplete())
            return;
        ar.writeInt32(m_mode);
        writeExpression(ar, *m_expression);
        m_firstValue->Serialize(ar);
        // The upper bound has its own mark, as a range may lack one. Reading must follow this same
        // order.
        writePresence(ar, m_secondValue != nullptr);
        if (m_secondValue)
            m_secondValue->Serialize(ar);
        return;
    }
    readSchema(ar, kSchema);
    if (!readPresence(ar)) {
        clear();
        return;
    }
    const qint32 mode = ar.readInt32();
    // An unknown mode is refused before the parts are read, so a loaded object is in one of the
    // two modes the class can draw and write.
    if (ar.hasReadPastEnd() || (mode != At && mode != FromTo))
        MArchiveEndOfFile().raise();
    // Read into new parts, kept only once the whole record has been read.
    auto expression = std::make_unique<MExpression>();
    readExpression(ar, *expression);
    auto first = std::make_unique<MMathList>();
    first->Serialize(ar);
    std::unique_ptr<MMathList> second;
    if (readPresence(ar)) {
        second = std::make_unique<MMathList>();
        second->Serialize(ar);
    }
    m_mode = mode;
    m_expression = std::move(expression);
    m_firstValue = std::move(first);
    m_secondValue = std::move(second);
}

void MEvaluation::transformParts(MTransformOp operation)
{
    if (m_expression)
        m_expression->transform(operation);
    // The whole lists are transformed, including equations and inequalities. The two methods below
    // reach only a list that is one plain expression.
    for (MMathList* list : {m_firstValue.get(), m_secondValue.get()})
        if (list)
            list->transform(operation, nullptr);
}

bool MEvaluation::removeDoubleNegation()
{
    if (m_expression)
        m_expression->removeDoubleNegation();
    // The accessor gives null for a list that is not one plain expression, and such a list is left
    // unchanged.
    for (MMathList* list : {m_firstValue.get(), m_secondValue.get()})
        if (MExpression* e = list ? list->singleExpression() : nullptr)
            e->removeDoubleNegation();
    return false;
}

void MEvaluation::setDisplayOption(int code)
{
    if (m_expression)
        m_expression->setDisplayOption(code);
    // The option reaches a value only if its list is one plain expression. Other lists keep their
    // display as it is.
    for (MMathList* list : {m_firstValue.get(), m_secondValue.get()})
        if (MExpression* e = list ? list->singleExpression() : nullptr)
            e->setDisplayOption(code);
}
