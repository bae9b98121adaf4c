/*
 * Holds a sum as three owned parts: an index equation whose left side is the index variable and
 * right side the lower limit, an upper limit, and a body. The parts come from expressions, from
 * text or from an archive record; drawing, markup, text output and storage then read them. Methods
 * that need the whole sum test isComplete() first and otherwise give a fallback such as a notice,
 * an empty string or 0. Methods that rewrite the parts or drop their layout test each pointer
 * separately instead.
 */
#include "objects/msummation.h"
#include "notation/mexpressionlayout.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcalculustext.h"
#include "values/mmarkup.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

using namespace calculustext;

KELBOR_IMPLEMENT_SERIAL(MSummation, CObject, 1)

namespace {

constexpr int kSigmaGlyph = 74; // capital sigma in the symbol face

// The index equation "i = 1".  Anything but exactly one "=" gives illegal sides: a complete
// summation that is not valid, never the identity 0 = 0.
std::unique_ptr<MEquation> readIndexEquation(const CString& text)
{
    auto equation = std::make_unique<MEquation>(text.constData());
    equation->transformSides(MTransformOp::TidyLeaves);
    return equation;
}

// Evaluated for its side effect: registerKind runs while namespace-scope variables are
// initialised. The order of that between source files is not fixed by the language, so nothing
// initialised elsewhere at that stage may count on this kind being registered.
const bool registered = MAttachedObject::registerKind(
    {MSummation::kKind, &makeAttached<MSummation>, &readCompleteAttached<MSummation>, nullptr});

} // namespace

MSummation::MSummation() = default;

// Each part is a copy and all three exist from the start, so the object is complete even when an
// expression in it is invalid; only isValid() tells the two apart.
MSummation::MSummation(const MExpression& indexVariable, const MExpression& lowerLimit,
    const MExpression& upperLimit, const MExpression& body)
    : m_indexEquation(std::make_unique<MEquation>(indexVariable, lowerLimit))
    , m_upperLimit(std::make_unique<MExpression>(upperLimit))
    , m_body(std::make_unique<MExpression>(body))
{
}

// Accepts the wording toLinearText() writes: the opening words, then the parts after "from", "to"
// and "of". The parts are built only once all three texts are found, so a missing keyword leaves
// the object empty rather than half filled.
MSummation::MSummation(const char* text)
{
    // A part is itself read from text, so construction can nest. The guard lives until the
    // constructor ends, and past its limit the object simply stays incomplete.
    const NestingGuard guard;
    if (guard.tooDeep())
        return;
    // No second trim: "[ sum ...]" is not a summation.
    const CString s = verbalText(text, false);
    if (!startsWithNoCase(s, "sum") && !startsWithNoCase(s, "the sum") && !startsWithNoCase(s, "thesum"))
        return;
    CString from;
    CString to;
    CString of;
    if (!keywordPart(s, "from", from) || !keywordPart(s, "to", to) || !keywordPart(s, "of", of))
        return;
    m_indexEquation = readIndexEquation(from);
    m_upperLimit = readPart(to);
    m_body = readPart(of);
}

// The part pointers start out null here, so the assignment has nothing to free and only copies.
MSummation::MSummation(const MSummation& other)
    : CObject(other)
    , MAttachedKind(other)
{
    *this = other;
}

MSummation& MSummation::operator=(const MSummation& other)
{
    // Without this test, clear() would destroy the very parts that are about to be copied.
    if (this == &other)
        return *this;
    clear();
    if (other.isComplete()) {
        m_indexEquation = copyOf(other.m_indexEquation);
        m_upperLimit = copyOf(other.m_upperLimit);
        m_body = copyOf(other.m_body);
    }
    return *this;
}

MSummation::~MSummation() = default;

// Points into the equation this object owns, so the pointer must not be kept across clear(),
// assignment from another summation or loading. Null when there is no equation.
const MExpression* MSummation::indexVariable() const
{
    return m_indexEquation ? &m_indexEquation->leftRef() : nullptr;
}

const MExpression* MSummation::lowerLimit() const
{
    return m_indexEquation ? &m_indexEquation->rightRef() : nullptr;
}

void MSummation::clear()
{
    m_indexEquation.reset();
    m_upperLimit.reset();
    m_body.reset();
}

// Says only that the parts exist, which makes them safe to dereference; whether they make sense is
// left to isValid().
bool MSummation::isComplete() const
{
    return m_indexEquation && m_upperLimit && m_body;
}

bool MSummation::isValid() const
{
    return isComplete() && !m_indexEquation->isIllegal() && m_upperLimit->isValid() && m_body->isValid();
}

// Fails as a whole when one part gives no number, and writes out only on success. If the equation,
// upper limit and body report 1, 10 and 3, the result is 10.
bool MSummation::largestNumber(double& out) const
{
    if (!isComplete())
        return false;
    double best = 0.0;
    if (!m_indexEquation->largestNumber(best))
        return false;
    for (const MExpression* part : {m_upperLimit.get(), m_body.get()}) {
        double v = 0.0;
        if (!part->largestNumber(v))
            return false;
        best = std::max(best, v);
    }
    out = best;
    return true;
}

void MSummation::invalidateLayout()
{
    if (m_indexEquation)
        m_indexEquation->invalidateLayout();
    for (MExpression* part : {m_upperLimit.get(), m_body.get()})
        if (part)
            part->invalidateLayout();
}

bool MSummation::containsKind(int kind) const
{
    if (m_indexEquation && m_indexEquation->containsKind(kind))
        return true;
    for (const MExpression* part : {m_upperLimit.get(), m_body.get()})
        if (part && part->containsKind(kind))
            return true;
    return false;
}

// Two incomplete summations are equal, and an incomplete one never equals a complete one. This
// test also keeps the comparison below from dereferencing null.
bool MSummation::operator==(const MSummation& other) const
{
    if (!isComplete() || !other.isComplete())
        return isComplete() == other.isComplete();
    return *m_indexEquation == *other.m_indexEquation && *m_upperLimit == *other.m_upperLimit
        && *m_body == *other.m_body;
}

// Incomplete objects share the hash 0, in step with operator==. The differing weights make
// position count: part hashes 1, 2 and 3 give 30000 + 400 + 3 = 30403, while swapping the last two
// gives 30602. Unsigned arithmetic lets large products wrap.
qint32 MSummation::hash() const
{
    if (!isComplete())
        return 0;
    const quint32 equation = quint32(m_indexEquation->hash());
    return qint32(equation * 30000u + m_upperLimit->hash() * 200u + m_body->hash());
}

CString MSummation::toLinearText() const
{
    if (!isComplete())
        return CString("Invalid Summation");
    CString out("sum from ");
    out += m_indexEquation->toBracketText();
    out += " to ";
    out += partBracketText(*m_upperLimit, true);
    out += " of ";
    out += partBracketText(*m_body, true);
    return out;
}

CString MSummation::toBracketText() const
{
    CString out("[");
    out += toLinearText();
    out += "]";
    return out;
}

// Twice the surrounding pixel size, so 12 becomes 24; the floor of 1 is there because Qt requires
// a pixel size above zero.
QFont MSummation::sigmaFont(const QFont& font)
{
    QFont f = symbolFont(font, false);
    f.setPixelSize(std::max(1, 2 * fontPixelSize(font)));
    return f;
}

QFont MSummation::limitFont(const QFont& font)
{
    return scaledFont(font, 7, 12);
}

// Measures all four pieces, places them, then draws. The vertical coordinate grows upwards, so
// subtracting moves a piece down. The origin advances past the sum only when really drawing;
// measuring a complete sum leaves it alone.
MBoxSize MSummation::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    if (!isComplete())
        return drawNotice(painter, origin, font, "Invalid summation", measureOnly);

    const QFont sigmaF = sigmaFont(font);
    const QFont limitF = limitFont(font);
    const QString sigma = symbolGlyph(kSigmaGlyph);
    // A body that is itself a sum of terms needs parentheses, or only its first term would seem to
    // belong to the sigma. Both passes must use the same value, or the box would not fit what is
    // drawn.
    const bool bodyParens = m_body->kind() == MExpression::Sum;
    const int ox = origin.x;
    const int oy = origin.y;

    // A scratch cursor for measuring, so that these calls cannot move the caller's origin.
    MIntPoint at(0, 0);
    const MBoxSize S = drawTextBox(painter, sigmaF, sigma, at, true);
    const MBoxSize E = m_indexEquation->drawWithFont(painter, at, limitF, true);
    const MBoxSize U = MExpressionLayout::drawExpression(
        *m_upperLimit, painter, at, limitF, false, false, false, true, false);
    const MBoxSize B = MExpressionLayout::drawExpression(
        *m_body, painter, at, font, bodyParens, false, false, true, false);

    // The widest of sigma and limits sets the column, and each is centred in it. With widths 20,
    // 30 and 8, c is 30 and the pieces start at ox + 5, ox and ox + 11; the body follows at ox +
    // 34, a fifth of the sigma's width after the column.
    const int c = std::max({S.width(), E.width(), U.width()});
    const MIntPoint sigmaAt(ox + c / 2 - S.width() / 2, oy - S.height() / 8);
    // Subtracting the ascent puts the top of the equation half the sigma's depth below the
    // baseline. Likewise, adding the depth to the upper limit's position makes its bottom, not its
    // baseline, rest at seven tenths of the sigma's ascent.
    const MIntPoint equationAt(ox + c / 2 - E.width() / 2, oy - (5 * S.depth()) / 10 - E.ascent());
    const MIntPoint upperAt(ox + c / 2 - U.width() / 2, sigmaAt.y + (7 * S.ascent()) / 10 + U.depth());
    const MIntPoint bodyAt(ox + c + S.width() / 5, oy);

    // A tall body can reach beyond the limits, so the larger extent wins on each side of the
    // baseline.
    const int ascent = std::max(B.ascent(), upperAt.y + U.ascent() - oy);
    const int depth = std::max(B.depth(), oy - equationAt.y + E.depth());
    const int width = c + S.width() / 5 + B.width();

    if (!measureOnly) {
        // Each piece starts from a fresh copy of its position, because the drawing calls take the
        // cursor by reference.
        MIntPoint p = sigmaAt;
        drawTextBox(painter, sigmaF, sigma, p, false);
        p = equationAt;
        m_indexEquation->drawWithFont(painter, p, limitF, false);
        p = upperAt;
        MExpressionLayout::drawExpression(
            *m_upperLimit, painter, p, limitF, false, false, false, false, false);
        p = bodyAt;
        MExpressionLayout::drawExpression(*m_body, painter, p, font, bodyParens, false, false, false, false);
        origin.x = ox + width;
    }
    return MBoxSize(width, ascent + depth, depth);
}

// Stricter than markup(), which needs only completeness: here the parts must also be valid and
// each must support the format.
bool MSummation::hasMarkup(MarkupFormat format) const
{
    return isValid() && m_indexEquation->hasMarkup(format) && m_upperLimit->hasMarkup(format)
        && m_body->hasMarkup(format);
}

CString MSummation::markup(MarkupFormat format) const
{
    if (!isComplete())
        return CString();
    const CString e = m_indexEquation->markup(format);
    const CString u = expressionMarkup(*m_upperLimit, format, false);
    const CString b = expressionMarkup(*m_body, format, m_body->kind() == MExpression::Sum);
    CString head;
    if (format == MarkupFormat::Latex) {
        head = "\\sum_{";
        head += e;
        head += "}^";
        // A superscript takes just the next token, so an upper limit like n+1 has to be grouped,
        // giving ^{n+1}, while an atomic one stays bare.
        if (isAtomicLatex(u)) {
            head += u;
        } else {
            head += "{";
            head += u;
            head += "}";
        }
    } else {
        head = "sum_(";
        head += e;
        head += ")^";
        if (isAtomicAsciiMath(u, true, true)) {
            head += u;
        } else {
            head += "(";
            head += u;
            head += ")";
        }
    }
    // Joined rather than appended: "^\infty" followed by "x" must not read as one control word.
    return joinMarkup(format, head, b);
}

// The equation is represented by its own children rather than by itself. The pointers stay owned
// by the summation.
QList<MPrintable*> MSummation::children() const
{
    QList<MPrintable*> out;
    if (isComplete())
        out << m_indexEquation->children() << m_upperLimit.get() << m_body.get();
    return out;
}

// The record is schema, presence, equation, upper limit, body, and both branches must keep that
// order. An incomplete summation stores only the first two, and loading such a record empties the
// object.
void MSummation::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kSchema);
        writePresence(ar, isComplete());
        if (!isComplete())
            return;
        writeEquation(ar, *m_indexEquation);
        writeExpression(ar, *m_upperLimit);
        writeExpression(ar, *m_body);
        return;
    }
    readSchema(ar, kSchema);
    if (!readPresence(ar)) {
        clear();
        return;
    }
    // Read into new parts and keep them only once the whole record has been read.
    auto index = std::make_unique<MEquation>();
    auto upper = std::make_unique<MExpression>();
    auto body = std::make_unique<MExpression>();
    readEquation(ar, *index);
    readExpression(ar, *upper);
    readExpression(ar, *body);
    // Moving a unique_ptr cannot throw, so the three parts change together; an exception during
    // the reads above leaves the earlier parts in place.
    m_indexEquation = std::move(index);
    m_upperLimit = std::move(upper);
    m_body = std::move(body);
}

void MSummation::transformParts(MTransformOp operation)
{
    if (m_indexEquation)
        m_indexEquation->transformSides(operation);
    for (MExpression* part : {m_upperLimit.get(), m_body.get()})
        if (part)
            part->transform(operation);
}

bool MSummation::removeDoubleNegation()
{
    // The sides are edited as copies and put back together through setSides, whereas the upper
    // limit and body are changed in place.
    if (m_indexEquation) {
        MExpression left = m_indexEquation->left();
        MExpression right = m_indexEquation->rightSide();
        left.removeDoubleNegation();
        right.removeDoubleNegation();
        m_indexEquation->setSides(left, right);
    }
    for (MExpression* part : {m_upperLimit.get(), m_body.get()})
        if (part)
            part->removeDoubleNegation();
    return false;
}

// Passes the code on to the parts, with the same copy and setSides step for the equation; the
// summation keeps no option of its own here.
void MSummation::setDisplayOption(int code)
{
    if (m_indexEquation) {
        MExpression left = m_indexEquation->left();
        MExpression right = m_indexEquation->rightSide();
        left.setDisplayOption(code);
        right.setDisplayOption(code);
        m_indexEquation->setSides(left, right);
    }
    for (MExpression* part : {m_upperLimit.get(), m_body.get()})
        if (part)
            part->setDisplayOption(code);
}
