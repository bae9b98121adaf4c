/*
 * Holds one integral as up to four owned parts, the integrand, the variable and two limit lists,
 * and reads, compares, prints, draws and stores it. Construction from text or arguments fills the
 * parts, and the variable is deduced from the integrand where none was given. Texts, markup and
 * drawing first ask whether integrand and variable are present, and otherwise give a notice or an
 * empty result. The limits are optional, so each is tested for null on its own. Drawing measures
 * the parts first and paints only when asked, so both modes share one set of positions.
 */
#include "objects/mintegral.h"
#include "notation/mexpressionlayout.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/text/mscanning.h"
#include "notation/mmathlist.h"
#include "objects/mcalculustext.h"
#include "values/mmarkup.h"
#include "values/mvariablelist.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace calculustext;

KELBOR_IMPLEMENT_SERIAL(MIntegral, CObject, 1)

namespace {

constexpr int kIntegralGlyph = 79; // the integral sign in the symbol face
// Lean of the sign. The sign is first measured upright, and drawWithFont() uses this angle to work
// out the wider box of the leaning one.
constexpr double kSlantDegrees = 12.0;
// Box of the sign before stretching, in layout units.
constexpr int kSignTargetWidth = 1977;
constexpr int kSignWidening = 5; // percent

// integral(f), integral(f, x), integral(f, a, b), integral(f, x, a, b).
std::unique_ptr<MAttachedObject> readIntegralArguments(const std::vector<MExpression>& a)
{
    // The count alone picks the form. With three arguments the last two are the limits and the
    // variable is deduced, so integral(x^2, 0, 1) runs over x from 0 to 1. Any other count gives
    // null.
    switch (a.size()) {
    case 1:
        return std::make_unique<MIntegral>(a[0]);
    case 2: {
        auto integral = std::make_unique<MIntegral>();
        // No constructor takes just an integrand and a variable, so the parts are set afterwards
        // and the limits stay null.
        integral->setIntegrandAndVariable(
            std::make_unique<MExpression>(a[0]), std::make_unique<MExpression>(a[1]));
        return integral;
    }
    case 3:
        return std::make_unique<MIntegral>(a[0], a[1], a[2]);
    case 4:
        return std::make_unique<MIntegral>(a[0], a[1], a[2], a[3]);
    default:
        return nullptr;
    }
}

// The constant exists for its initialiser, which hands the kind and its three making functions to
// MAttachedObject during static initialisation.
const bool registered = MAttachedObject::registerKind(
    {MIntegral::kKind, &makeAttached<MIntegral>, &readCompleteAttached<MIntegral>, &readIntegralArguments});

// Limits given as expressions get the same type as limits read from text, so the rest of the code
// handles one kind of limit.
std::unique_ptr<MMathList> oneItemList(const MExpression& e)
{
    return std::make_unique<MMathList>(MMathObject(e));
}

// The text inside the brackets after the keyword, found in search but taken from text (the two
// differ only where search masks a phrase).
bool partOf(const CString& search, const CString& text, const char* keyword, CString& inside)
{
    int open = -1;
    int close = -1;
    if (!findKeywordBrackets(search, keyword, open, close, -1) || close <= open)
        return false;
    // Offsets found in search are used on text, so both strings must have the same length. An
    // empty pair of brackets has close = open + 1, which takes no characters and still returns
    // true.
    inside = text.substring(open + 1, close - open - 1);
    return true;
}

// The d is an ordinary variable term with coefficient 1, so it goes through the same drawing and
// markup as other letters.
MExpression differentialLetter()
{
    return MExpression(MTerm(MNumber(1), MVariableEntry('d', 1)));
}

// d times a plain variable reads as one term, "dx"; other variables follow a separate "d".
bool differentialIsOneTerm(const MExpression& variable)
{
    return variable.isPlainVariable(false, true);
}

// Expansion merges the d and the variable into a single term. Call it only when
// differentialIsOneTerm() holds.
MExpression differentialProduct(const MExpression& variable)
{
    MExpression product = differentialLetter() * variable;
    product.transform(MTransformOp::ExpandedForm);
    return product;
}

} // namespace

MIntegral::MIntegral() = default;

MIntegral::MIntegral(const MExpression& integrand)
    : m_integrand(std::make_unique<MExpression>(integrand))
{
    deduceVariable();
}

MIntegral::MIntegral(const MExpression& integrand, const MExpression& lower, const MExpression& upper)
    : m_integrand(std::make_unique<MExpression>(integrand))
    , m_lowerLimit(oneItemList(lower))
    , m_upperLimit(oneItemList(upper))
{
    deduceVariable();
}

// The variable is taken as given and not checked against the integrand, so y integrated over x is
// possible.
MIntegral::MIntegral(const MExpression& integrand, const MExpression& variable, const MExpression& lower,
    const MExpression& upper)
    : m_integrand(std::make_unique<MExpression>(integrand))
    , m_variable(std::make_unique<MExpression>(variable))
    , m_lowerLimit(oneItemList(lower))
    , m_upperLimit(oneItemList(upper))
{
}

// Reads by keyword: each part is sought separately in the whole text, inside the brackets after
// its word. Only the "of" part is required; respect, from and to may be missing.
MIntegral::MIntegral(const char* text)
{
    // Bounds recursive reading. Past the limit the integral stays empty, which isComplete() then
    // reports.
    const NestingGuard guard;
    if (guard.tooDeep())
        return;
    CString s = verbalText(text, true);
    // The phrase "respect to" is matched with one space, so runs of spaces must shrink first. Each
    // pass shortens them, four spaces to two and then to one, and the counter, starting at the
    // text length, bounds the number of passes.
    for (int bound = s.length(); bound > 0 && s.find("  ") >= 0; --bound)
        s.replace("  ", " ");
    if (!startsWithNoCase(s, "integrate") && !startsWithNoCase(s, "integral"))
        return;
    CString of;
    CString respect;
    CString from;
    CString to;
    const bool hasOf = partOf(s, s, "of", of);
    const bool hasRespect = partOf(s, s, "respect to", respect);
    const bool hasFrom = partOf(s, s, "from", from);
    // The "to" of "respect to" is no upper limit.
    CString masked(s);
    // The mask is ten characters long like the phrase it covers, so bracket positions found in
    // masked also hold in s.
    masked.replaceNoCase("respect to", "####### ##");
    const bool hasTo = partOf(masked, s, "to", to);
    // No part has been stored up to here, so returning leaves the integral empty.
    if (!hasOf)
        return;
    // The integrand has to be stored before the variable is settled, because deduceVariable()
    // reads it.
    m_integrand = readPart(of);
    if (hasRespect)
        m_variable = readPart(respect);
    else
        deduceVariable();
    if (hasFrom)
        m_lowerLimit = readValueList(from);
    if (hasTo)
        m_upperLimit = readValueList(to);
}

// Starts with null parts and lets the assignment fill them, so the list of copied parts is kept in
// one place.
MIntegral::MIntegral(const MIntegral& other)
    : CObject(other)
    , MAttachedKind(other)
{
    *this = other;
}

MIntegral& MIntegral::operator=(const MIntegral& other)
{
    if (this == &other)
        return *this;
    m_integrand = copyOf(other.m_integrand);
    m_variable = copyOf(other.m_variable);
    m_lowerLimit = copyOf(other.m_lowerLimit);
    m_upperLimit = copyOf(other.m_upperLimit);
    return *this;
}

MIntegral::~MIntegral() = default;

void MIntegral::clear()
{
    m_integrand.reset();
    m_variable.reset();
    m_lowerLimit.reset();
    m_upperLimit.reset();
}

// Takes ownership of both as they come and deduces nothing: a null variable leaves the integral
// incomplete until deduceVariable() is called.
void MIntegral::setIntegrandAndVariable(
    std::unique_ptr<MExpression> integrand, std::unique_ptr<MExpression> variable)
{
    m_integrand = std::move(integrand);
    m_variable = std::move(variable);
}

void MIntegral::deduceVariable()
{
    if (!m_integrand)
        return;
    auto v = std::make_unique<MExpression>();
    // The entry x to the first power is passed as the fallback, so a constant integrand such as 5
    // still ends up with a variable and a complete integral.
    m_integrand->firstVariableTerm(*v, MVariableEntry('x', 1));
    m_variable = std::move(v);
}

bool MIntegral::isComplete() const
{
    return m_integrand && m_variable;
}

bool MIntegral::isValid() const
{
    // The completeness test must come first, since the next terms dereference both parts. A
    // missing limit is no error; a present one fails through an illegal item in its list.
    return isComplete() && m_integrand->isValid() && m_variable->isValid()
        && !(m_lowerLimit && m_lowerLimit->hasIllegalItem())
        && !(m_upperLimit && m_upperLimit->hasIllegalItem());
}

// Takes the maximum over the integrand and the present limits; the variable is not asked. One part
// without a result makes the whole call false, and out is then untouched because best is copied
// only at the end.
bool MIntegral::largestNumber(double& out) const
{
    bool any = false;
    double best = 0.0;
    auto take = [&](double v) {
        // The first value replaces the starting 0.0 outright, so negative numbers are not lost: -3
        // and -7 give -3, not 0.
        best = any ? std::max(best, v) : v;
        any = true;
    };
    double v = 0.0;
    if (m_integrand) {
        if (!m_integrand->largestNumber(v))
            return false;
        take(v);
    }
    for (const MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()}) {
        if (!limit)
            continue;
        if (!limit->largestNumber(v))
            return false;
        take(v);
    }
    if (any)
        out = best;
    return any;
}

void MIntegral::invalidateLayout()
{
    if (m_integrand)
        m_integrand->invalidateLayout();
    if (m_variable)
        m_variable->invalidateLayout();
    for (MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()})
        if (limit)
            limit->invalidateLayout(true);
}

// The integral's own kind is not compared here, only what lies inside its parts.
bool MIntegral::containsKind(int kind) const
{
    return (m_integrand && m_integrand->containsKind(kind)) || (m_variable && m_variable->containsKind(kind))
        || (m_lowerLimit && m_lowerLimit->containsKind(kind))
        || (m_upperLimit && m_upperLimit->containsKind(kind));
}

bool MIntegral::cancelDoubleNegations()
{
    if (!isComplete())
        return false;
    bool changed = m_integrand->removeDoubleNegation();
    // The call stands to the left of ||, so it runs even when an earlier part has already changed.
    // With the operands exchanged, short-circuiting would skip it.
    changed = m_variable->removeDoubleNegation() || changed;
    for (MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()})
        if (MExpression* e = limit ? limit->singleExpression() : nullptr)
            changed = e->removeDoubleNegation() || changed;
    return changed;
}

bool MIntegral::isIdenticalTo(const MIntegral& other) const
{
    if (!isComplete() || !other.isComplete())
        return false;
    if (!m_integrand->isIdenticalTo(*other.m_integrand) || !m_variable->isIdenticalTo(*other.m_variable))
        return false;
    // Two missing limits match, one missing limit does not. A list that is not a single expression
    // matches nothing, so an integral with such a limit is not even identical to its own copy.
    auto sameLimit = [](const MMathList* a, const MMathList* b) {
        if (!a || !b)
            return !a && !b;
        const MExpression* x = a->singleExpression();
        const MExpression* y = b->singleExpression();
        return x && y && x->isIdenticalTo(*y);
    };
    return sameLimit(m_lowerLimit.get(), other.m_lowerLimit.get())
        && sameLimit(m_upperLimit.get(), other.m_upperLimit.get());
}

bool MIntegral::operator==(const MIntegral& other) const
{
    if (!isComplete() || !other.isComplete())
        return false;
    if (!(*m_integrand == *other.m_integrand) || !(*m_variable == *other.m_variable))
        return false;
    // Unlike the structural comparison, this one accepts limits with several items and leaves the
    // decision to the lists.
    auto sameLimit = [](const MMathList* a, const MMathList* b) {
        if (!a || !b)
            return !a && !b;
        return *a == *b;
    };
    return sameLimit(m_lowerLimit.get(), other.m_lowerLimit.get())
        && sameLimit(m_upperLimit.get(), other.m_upperLimit.get());
}

qint32 MIntegral::hash() const
{
    const quint32 a = m_integrand ? m_integrand->hash() : 0u;
    const quint32 b = m_variable ? m_variable->hash() : 0u;
    const quint32 c = m_lowerLimit ? quint32(m_lowerLimit->hashCode()) : 0u;
    const quint32 d = m_upperLimit ? quint32(m_upperLimit->hashCode()) : 0u;
    // Different weights make the place of a part count: limit hashes 1 and 2 add 12, exchanged
    // they add 21. The sum is formed in unsigned arithmetic, where overflow wraps around in a
    // defined way. A missing part counts as 0.
    return qint32(a * 10000u + b * 100u + c * 10u + d);
}

// Decides whether the texts may leave the variable out, because reading them back deduces it
// again. An integrand such as x + y has two variables, so there the variable is written even if it
// is the one that would be deduced.
bool MIntegral::variableIsImplied() const
{
    if (!isComplete())
        return false;
    MVariableEntry entry;
    if (!m_integrand->singleVariableEntry(entry, true, true, false))
        return false;
    return MExpression(MTerm(MNumber(1), entry)) == *m_variable;
}

CString MIntegral::toLinearText() const
{
    if (!isComplete())
        return CString("Invalid integral (AM77)");
    // The words written from here on are the keywords the text constructor searches for. Changing
    // one of them here alone would stop the text from being read back.
    CString out("Integral of ");
    out += partBracketText(*m_integrand, true);
    if (!variableIsImplied()) {
        out += " with respect to ";
        out += partBracketText(*m_variable, true);
    }
    // The list's own text goes inside one more pair of brackets, the pair partOf() strips on
    // reading. Each limit is written independently, so an integral with just one keeps it.
    if (m_lowerLimit) {
        out += " from [";
        out += m_lowerLimit->toBracketText();
        out += "]";
    }
    if (m_upperLimit) {
        out += " to [";
        out += m_upperLimit->toBracketText();
        out += "]";
    }
    return out;
}

CString MIntegral::toBracketText() const
{
    const bool noLimits = !m_lowerLimit && !m_upperLimit;
    const MExpression* lower = m_lowerLimit ? m_lowerLimit->singleExpression() : nullptr;
    const MExpression* upper = m_upperLimit ? m_upperLimit->singleExpression() : nullptr;
    // The function form needs both limits as single expressions, or none at all, because
    // readIntegralArguments() goes by the argument count. With the variable left out, an integrand
    // and a lone limit would make two arguments, and the limit would be read as the variable.
    if (isComplete() && (noLimits || (lower && upper))) {
        CString out("integral(");
        out += partBracketText(*m_integrand, false);
        // Leaving the variable out turns four arguments into three, or two into one, and for both
        // of those counts the reader deduces it.
        if (!variableIsImplied()) {
            out += ", ";
            out += partBracketText(*m_variable, false);
        }
        if (lower && upper) {
            out += ", ";
            out += partBracketText(*lower, false);
            out += ", ";
            out += partBracketText(*upper, false);
        }
        out += ")";
        return out;
    }
    // Also reached by an incomplete integral, whose notice then appears inside the brackets.
    CString out("[");
    out += toLinearText();
    out += "]";
    return out;
}

QFont MIntegral::signFont(const QFont& font)
{
    return scaledFont(symbolFont(font, false), 29, 12);
}

MBoxSize MIntegral::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    if (!isComplete())
        return drawNotice(painter, origin, font, "Invalid Integral (XN2)", measureOnly);

    // Positions below are offsets from this starting point. The layout code moves origin only at
    // its end, in x alone and only when painting.
    const int ox = origin.x;
    const int oy = origin.y;
    const int sp = spaceWidth(painter, font);
    const bool hasLimit = m_lowerLimit || m_upperLimit;
    const QFont limitF = scaledFont(font, 25, 36);
    if (hasLimit) {
        // Integer division rounds down: a 20 pixel font gives limits of 13. The size is kept in
        // the lists themselves, even though this method is const, and must be set before they are
        // measured.
        const int limitSize = fontPixelSize(font) * 25 / 36;
        for (MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()})
            if (limit)
                limit->setFontSize(limitSize);
    }

    // Measuring.
    const bool integrandParens = m_integrand->kind() == MExpression::Sum;
    const bool oneTerm = differentialIsOneTerm(*m_variable);
    const MExpression product = oneTerm ? differentialProduct(*m_variable) : MExpression();
    const MExpression d = differentialLetter();
    MIntPoint at(0, 0);
    // The measuring calls differ from the painting calls further down in the eighth argument, true
    // here and false there. Other arguments must stay alike in both, or parts are painted in boxes
    // of the wrong size.
    const MBoxSize I = MExpressionLayout::drawExpression(
        *m_integrand, painter, at, font, integrandParens, false, false, true, false);
    const MBoxSize D = oneTerm
        ? MExpressionLayout::drawExpression(product, painter, at, font, false, false, false, true, false)
        : MExpressionLayout::drawExpression(d, painter, at, font, false, false, false, true, false)
              .beside(MExpressionLayout::drawExpression(
                  *m_variable, painter, at, font, false, false, false, true, false));
    const MBoxSize L = m_lowerLimit ? m_lowerLimit->draw(painter, at, 1) : MBoxSize();
    const MBoxSize U = m_upperLimit ? m_upperLimit->draw(painter, at, 1) : MBoxSize();
    // The ascent of a small x in the limit font is the distance by which the limits overlap the
    // ends of the sign.
    const MBoxSize G = hasLimit ? MExpressionLayout::drawExpression(
                           MExpression("x"), painter, at, limitF, false, false, false, true, false)
                                : MBoxSize();
    // A fraction is measured but not painted. Slightly enlarged, it sets the least extent of the
    // sign, so a flat integrand such as a single x still gets a tall one.
    MBoxSize F = MExpressionLayout::drawExpression(
        MExpression("1/x"), painter, at, font, false, false, false, true, false);
    F.grow(0, F.height() / 10, F.depth() / 10);

    // Ascent and depth are chosen separately and may come from different boxes: 30 over 8 against
    // 22 over 14 gives a = 30 and b = 14.
    const int a = std::max(I.ascent(), F.ascent());
    const int b = std::max(I.depth(), F.depth());

    // The sign: stretched upright to the content, then its slanted bounding box.
    const QFont signF = signFont(font);
    const QString sign = symbolGlyph(kIntegralGlyph);
    // Measures only, whatever measureOnly says, and with no slant. The upright box R is needed to
    // compute the leaning one.
    const MBoxSize R = drawStretchedText(
        painter, signF, sign, at, MBoxSize(kSignTargetWidth, a + b, b), false, true, kSignWidening, 0.0);
    const double slant = kSlantDegrees * M_PI / 180.0;
    // Bounding box of a rectangle turned by the slant. For R 20 wide and 100 high the width is
    // 19.6 + 20.8, rounded to 40, and the height is 4.2 + 97.8, rounded to 102.
    const int sw = roundToInt(R.width() * std::cos(slant) + R.height() * std::sin(slant));
    const int sh = roundToInt(R.width() * std::sin(slant) + R.height() * std::cos(slant));
    // The extra height is split evenly above and below: with a = 70, b = 30 and sh = 102 the depth
    // is 1 + 30 = 31.
    const MBoxSize S(sw, sh, (sh - a - b) / 2 + b);

    // Centres the upright width in the leaning box and lowers the sign by a fortieth of its
    // height. The same horizontal offset returns in x1, so the two must change together.
    MIntPoint signAt(ox + (S.width() - R.width()) / 2, oy - S.height() / 40);
    const MBoxSize signTarget(S.width(), scaleRounded(S.height(), 104, 100), S.depth());
    const MBoxSize drawn = drawStretchedText(
        painter, signF, sign, signAt, signTarget, false, measureOnly, kSignWidening, kSlantDegrees);
    const int x1 = ox + (S.width() - R.width()) / 2 + drawn.width() + sp / 4;
    // The y axis grows upward here: ascents are added, depths subtracted, and top is the larger
    // value.
    int top = oy + S.ascent();
    int bottom = oy - S.depth();
    int x = x1;

    MIntPoint lowerAt;
    if (m_lowerLimit) {
        // The foot of the leaning sign lies to the left, so the limit moves left by four tenths of
        // the box, 16 for a width of 40. Its upper edge ends up one x ascent above the foot
        // whatever its height, so a taller limit grows downward and lowers bottom.
        lowerAt = MIntPoint(x1 - (4 * S.width()) / 10, bottom + G.ascent() - L.ascent());
        bottom = std::min(bottom, lowerAt.y - L.depth());
        x = std::max(x, lowerAt.x + L.width());
    }
    MIntPoint upperAt;
    if (m_upperLimit) {
        // Mirrors the lower limit: the lower edge lies one x ascent below the top of the sign and
        // a taller limit grows upward. There is no shift to the left, as the sign leans right at
        // its top.
        upperAt = MIntPoint(x1, top - G.ascent() + U.depth());
        top = std::max(top, upperAt.y + U.ascent());
        x = std::max(x, x1 + U.width());
    }
    // By now x lies beyond the sign and both limits, so the integrand cannot run into the wider of
    // them.
    const int integrandX = x;
    const int differentialX = integrandX + I.width() + sp;
    const int right = differentialX + D.width();

    if (!measureOnly) {
        if (m_lowerLimit)
            m_lowerLimit->draw(painter, lowerAt, 0);
        if (m_upperLimit)
            m_upperLimit->draw(painter, upperAt, 0);
        MIntPoint p(integrandX, oy);
        MExpressionLayout::drawExpression(
            *m_integrand, painter, p, font, integrandParens, false, false, false, false);
        p = MIntPoint(differentialX, oy);
        if (oneTerm) {
            MExpressionLayout::drawExpression(product, painter, p, font, false, false, false, false, false);
        } else {
            // Both calls share p, which the first moves past the d, so the variable follows
            // directly, as beside() measured it.
            MExpressionLayout::drawExpression(d, painter, p, font, false, false, false, false, false);
            MExpressionLayout::drawExpression(
                *m_variable, painter, p, font, false, false, false, false, false);
        }
        origin.x = right;
    }
    // Height and depth are taken from top and bottom, so limits reaching beyond the sign are
    // included.
    return MBoxSize(right - ox, top - bottom, oy - bottom);
}

// Stricter than markup(), which asks only for completeness: here the parts must also be valid and
// expressible in the format.
bool MIntegral::hasMarkup(MarkupFormat format) const
{
    if (!isValid() || !m_integrand->hasMarkup(format) || !m_variable->hasMarkup(format))
        return false;
    for (const MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()})
        if (limit && !listHasMarkup(*limit, static_cast<int>(format)))
            return false;
    return true;
}

CString MIntegral::markup(MarkupFormat format) const
{
    if (!isComplete())
        return CString();
    const bool latex = format == MarkupFormat::Latex;
    const CString g = expressionMarkup(*m_integrand, format, m_integrand->kind() == MExpression::Sum);
    auto script = [&](const MMathList* limit, const char* mark) {
        if (!limit)
            return CString();
        const CString m = listMarkup(*limit, format);
        CString out(mark);
        // An atomic limit follows its mark bare. Anything longer is wrapped, since LaTeX would
        // otherwise lower just the first symbol of x+1.
        const bool atomic = latex ? isAtomicLatex(m) : isAtomicAsciiMath(m, false, false);
        if (atomic) {
            out += m;
        } else {
            out += latex ? "{" : "(";
            out += m;
            out += latex ? "}" : ")";
        }
        return out;
    };
    const CString f = script(m_lowerLimit.get(), "_");
    const CString c = script(m_upperLimit.get(), "^");
    CString out;
    if (latex) {
        CString sign("\\int");
        sign += f;
        sign += c;
        CString body(g);
        body += "\\,";
        out = joinMarkup(format, sign, body);
    } else {
        out = joinMarkup(
            format, joinMarkup(format, joinMarkup(format, joinMarkup(format, "int", f), c), g), "\\ ");
    }
    // Uses the same test as the drawing, so d and variable are joined or separate in the same
    // cases.
    if (differentialIsOneTerm(*m_variable))
        return joinMarkup(format, out, expressionMarkup(differentialProduct(*m_variable), format, false));
    return joinMarkup(format, joinMarkup(format, out, "d"), expressionMarkup(*m_variable, format, false));
}

// The pointers remain owned by the integral and go stale once a part is replaced, for instance by
// assignment or loading.
QList<MPrintable*> MIntegral::children() const
{
    QList<MPrintable*> out;
    if (!isComplete())
        return out;
    out << m_integrand.get() << m_variable.get();
    if (m_lowerLimit)
        out += m_lowerLimit->children();
    if (m_upperLimit)
        out += m_upperLimit->children();
    return out;
}

void MIntegral::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kSchema);
        for (const MExpression* part : {m_integrand.get(), m_variable.get()}) {
            writePresence(ar, part != nullptr);
            if (part)
                writeExpression(ar, *part);
        }
        for (MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()}) {
            writePresence(ar, limit != nullptr);
            if (limit)
                limit->Serialize(ar);
        }
        return;
    }
    readSchema(ar, kSchema);
    // Read into new parts, kept only once the whole record has been read.
    std::unique_ptr<MExpression> expressions[2];
    for (auto& part : expressions) {
        if (readPresence(ar)) {
            part = std::make_unique<MExpression>();
            readExpression(ar, *part);
        }
    }
    std::unique_ptr<MMathList> limits[2];
    for (auto& limit : limits) {
        if (readPresence(ar)) {
            limit = std::make_unique<MMathList>();
            limit->Serialize(ar);
        }
    }
    // A part absent from the record arrives here as null and clears the old one, so earlier limits
    // do not survive a load.
    m_integrand = std::move(expressions[0]);
    m_variable = std::move(expressions[1]);
    m_lowerLimit = std::move(limits[0]);
    m_upperLimit = std::move(limits[1]);
}

// Works on whatever parts are present, so an incomplete integral is accepted. The variable is
// transformed like the integrand and not deduced again.
void MIntegral::transformParts(MTransformOp operation)
{
    for (MExpression* part : {m_integrand.get(), m_variable.get()})
        if (part)
            part->transform(operation);
    for (MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()})
        if (limit)
            limit->transform(operation, nullptr);
}

// Unlike transformParts(), this reaches a limit only if it is a single expression; longer lists
// keep their settings.
void MIntegral::setDisplayOption(int code)
{
    for (MExpression* part : {m_integrand.get(), m_variable.get()})
        if (part)
            part->setDisplayOption(code);
    for (MMathList* limit : {m_lowerLimit.get(), m_upperLimit.get()})
        if (MExpression* e = limit ? limit->singleExpression() : nullptr)
            e->setDisplayOption(code);
}
