/*
 * Provides pairs and longer tuples of expressions, with comparison, text, markup, drawing and
 * storage. Both classes draw by turning their components and the commas into a list of small
 * drawing functions, which shared helpers measure first, to size the parentheses, and then paint
 * in a second walk. The pair can also name its quadrant and produce random variations of itself,
 * whose new coordinates are simplified after each calculation. Reading replaces the contents in
 * place and raises an exception on a short record or one of a later version.
 */
#include "objects/morderedpair.h"
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/painting/mscratchpainter.h"
#include "notation/mexpressionmarkup.h"
#include "values/mmarkup.h"
#include "values/mnumber.h"
#include "values/mpoint.h"

#include <QFont>
#include <QPainter>

#include <cmath>
#include <functional>

KELBOR_IMPLEMENT_SERIAL(MOrderedPair, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MOrderedNTuple, CObject, 1)

namespace {

// Simplification of the algebra passes (expanded form).
const MTransformOp kSimplify = MTransformOp::ExpandedForm;
// A pass of perturb changes nothing with a chance below 3/4; this many passes without a change
// does not happen in practice, but the loop must end all the same.
const int kMaxPerturbPasses = 1000;

// Takes its argument by value, so the caller's expression is not transformed.
MExpression simplified(MExpression e)
{
    e.transform(kSimplify);
    return e;
}

CString bracketWithoutBrackets(const MExpression& e)
{
    MExpression copy(e);
    CString out;
    return toBracketText(copy, out, false, 0);
}

// Coordinates are evaluated in floating point, where a value that should be zero can come out
// slightly off, hence no exact comparison.
bool isZero(double v)
{
    return approxEqual(v, 0.0, 4.0);
}

// One part of a row: draws (or measures) at the cursor and returns its box.
using RowPart = std::function<MBoxSize(QPainter*, MIntPoint&, bool)>;

// The row of parts side by side; a measured part leaves the cursor, so it is moved here by hand.
MBoxSize layRow(QPainter* painter, MIntPoint& cursor, const std::vector<RowPart>& parts, bool measureOnly)
{
    MBoxSize box;
    for (const RowPart& part : parts) {
        const MBoxSize b = part(painter, cursor, measureOnly);
        // Drawing parts move the cursor themselves; advancing it here in that case too would leave
        // double gaps.
        if (measureOnly)
            cursor.x += b.width();
        box.extendBeside(b);
    }
    return box;
}

// "(" row ")" with the parentheses stretched to the row.
MBoxSize drawParenthesised(QPainter* painter, MIntPoint& position, const QFont& font,
    const std::vector<RowPart>& parts, bool measureOnly)
{
    // The size of the parentheses depends on the row, so the row is measured before the left one
    // is placed. The probe is a copy, which keeps the starting point intact for the real walk.
    MIntPoint probe = position;
    const MBoxSize row = layRow(painter, probe, parts, true);
    MIntPoint cursor = position;
    MBoxSize box = drawStretchedParenthesis(painter, cursor, font, row, true, measureOnly);
    // A measured parenthesis leaves the cursor where it was, so its width is added by hand, as in
    // layRow.
    if (measureOnly)
        cursor.x += box.width();
    box.extendBeside(layRow(painter, cursor, parts, measureOnly));
    box.extendBeside(drawStretchedParenthesis(painter, cursor, font, row, false, measureOnly));
    if (!measureOnly)
        position = cursor;
    return box;
}

RowPart textPart(const QFont& font, const QString& text)
{
    // Font and text are captured by value, because the returned function outlives the arguments of
    // this call.
    return [font, text](
               QPainter* p, MIntPoint& at, bool measure) { return drawTextBox(p, font, text, at, measure); };
}

CString parenthesisedMarkup(MarkupFormat format, const CString& body, bool flat)
{
    // In LaTeX the \left and \right forms grow with their contents, which flat contents do not
    // need; AsciiMath gets plain parentheses in either case.
    if (format == MarkupFormat::AsciiMath || flat)
        return joinMarkup(format, "(", body, ")");
    return joinMarkup(format, "\\left(", body, "\\right)");
}

} // namespace

// ---- MOrderedPair ----

MOrderedPair::MOrderedPair() = default;

MOrderedPair::MOrderedPair(const MOrderedPair& other)
    : CObject(other)
    , MPrintable(other)
    , m_x(other.m_x)
    , m_y(other.m_y)
{
}

MOrderedPair::MOrderedPair(const MExpression& x, const MExpression& y)
    : m_x(x)
    , m_y(y)
{
}

MOrderedPair::MOrderedPair(const MPoint& point)
    : m_x(MNumber(point.x))
    , m_y(MNumber(point.y))
{
}

MOrderedPair& MOrderedPair::operator=(const MOrderedPair& other)
{
    if (this != &other) {
        m_x = other.m_x;
        m_y = other.m_y;
    }
    return *this;
}

MOrderedPair::~MOrderedPair() = default;

bool MOrderedPair::operator==(const MOrderedPair& other) const
{
    return m_x == other.m_x && m_y == other.m_y;
}

qint32 MOrderedPair::hashCode() const
{
    // The factor 5 makes the order count: coordinate hashes 2 and 3 give 13, the swapped pair
    // gives 17. The unsigned factor makes the arithmetic wrap on overflow.
    return qint32(5u * m_x.hash() + m_y.hash());
}

CString MOrderedPair::toLinearText() const
{
    return "(" + ::toLinearText(m_x) + ", " + ::toLinearText(m_y) + ")";
}

CString MOrderedPair::toBracketText() const
{
    // The coordinates are written without brackets of their own, because one pair encloses the
    // whole text.
    return "[(" + bracketWithoutBrackets(m_x) + ", " + bracketWithoutBrackets(m_y) + ")]";
}

bool MOrderedPair::containsKind(int nodeKind) const
{
    return m_x.containsKind(nodeKind) || m_y.containsKind(nodeKind);
}

bool MOrderedPair::largestNumber(double& out) const
{
    double a = 0.0;
    double b = 0.0;
    // Both coordinates must supply a number; otherwise out is left alone.
    if (!m_x.largestNumber(a) || !m_y.largestNumber(b))
        return false;
    out = a > b ? a : b;
    return true;
}

bool MOrderedPair::isIllegal() const
{
    return !m_x.isValid() || !m_y.isValid();
}

void MOrderedPair::invalidateLayout()
{
    m_x.invalidateLayout();
    m_y.invalidateLayout();
}

CString MOrderedPair::quadrantName() const
{
    double x = 0.0;
    double y = 0.0;
    // A coordinate without a numeric value, such as one that cannot be evaluated, gives an empty
    // name.
    if (!m_x.evaluate(x) || !m_y.evaluate(y))
        return CString();
    // The zero tests come before the sign tests, so a tiny rounding error does not put a point of
    // an axis into a quadrant. A zero x means the point lies on the y-axis: (0, 3) gives "y-axis".
    const bool xZero = isZero(x);
    const bool yZero = isZero(y);
    if (xZero && yZero)
        return "origin";
    if (xZero)
        return "y-axis";
    if (yZero)
        return "x-axis";
    if (x > 0 && y > 0)
        return "I";
    if (x < 0 && y > 0)
        return "II";
    if (x < 0 && y < 0)
        return "III";
    if (x > 0 && y < 0)
        return "IV";
    // A NaN coordinate fails every sign test above, so the function needs this last return.
    return CString();
}

MOrderedPair MOrderedPair::randomNeighbour(double range, const MExpression& step) const
{
    // s is only the size of the step, used for counting. A step that is zero or cannot be
    // evaluated counts as 1, which also keeps the division below away from zero.
    double s = 1.0;
    if (step.evaluate(s))
        s = isZero(s) ? 1.0 : std::fabs(s);
    else
        s = 1.0;
    // The number of steps that fit into the range: range 5 and step 0.5 give 10, so each offset is
    // between -10 and 10 steps. Range 1 and step 4 round to 0 and are raised to 1, so the
    // neighbour may then lie outside the range.
    int f = roundToInt(std::fabs(range) / s);
    if (f <= 0)
        f = 1;
    int r = 0;
    int q = 0;
    // With f >= 1 each draw is (0, 0) with a chance of at most 1/9; the bound only guards the loop.
    for (int tries = 0; tries < 1000 && r == 0 && q == 0; ++tries) {
        r = randomInt(-f, f);
        q = randomInt(-f, f);
    }
    // If all the draws were (0, 0), x is moved by one step instead.
    if (r == 0 && q == 0)
        r = 1;
    // The step expression itself is multiplied, not its rounded value s, so a fraction or a symbol
    // stays exact in the new coordinates.
    return MOrderedPair(simplified(m_x + step * MExpression(r)), simplified(m_y + step * MExpression(q)));
}

void MOrderedPair::perturb(int range)
{
    // Keeps the interval for the random shifts from being empty or reversed.
    if (range < 1)
        range = 1;
    // The work is done on copies, and the members are replaced only at the end, so an exception on
    // the way leaves the pair as it was.
    MExpression x = m_x;
    MExpression y = m_y;
    const MExpression zero(0);
    bool changed = false;
    // Several changes can happen in one pass, each building on the one before. For (0, 0) only the
    // two shifts apply, and a pass leaves it alone with a chance of 0.85 * 0.85 = 0.7225.
    for (int pass = 0; pass < kMaxPerturbPasses && !changed; ++pass) {
        // Swapping equal coordinates, or negating a zero below, would change nothing, so neither
        // may count as a change and end the loop.
        if (percentChance(25) && x != y) {
            std::swap(x, y);
            changed = true;
        }
        if (percentChance(20) && x != zero) {
            x = simplified(-x);
            changed = true;
        }
        if (percentChance(20) && y != zero) {
            y = simplified(-y);
            changed = true;
        }
        if (percentChance(15)) {
            x = simplified(x + MExpression(randomInt(-range, range, true)));
            changed = true;
        }
        if (percentChance(15)) {
            y = simplified(y + MExpression(randomInt(-range, range, true)));
            changed = true;
        }
    }
    if (!changed)
        x = simplified(x + MExpression(1));
    m_x = x;
    m_y = y;
}

MBoxSize MOrderedPair::draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    MScratchPainter scratch(painter);
    const bool measuring = measureOnly || scratch.isScratch();
    // The expression is captured by reference, which is fine because m_x and m_y outlive the list
    // of parts; the font is copied into each part.
    const auto coordinate = [&font](const MExpression& e) -> RowPart {
        return [&e, font](QPainter* p, MIntPoint& at, bool measure) {
            return MExpressionLayout::drawExpression(e, p, at, font, false, false, false, measure, false);
        };
    };
    const std::vector<RowPart> parts = {coordinate(m_x), textPart(font, ", "), coordinate(m_y)};
    MIntPoint cursor = position;
    const MBoxSize box = drawParenthesised(painter, cursor, font, parts, measuring);
    // The caller's position moves only when something was really drawn, also if a scratch painter
    // turned the call into a measurement.
    if (!measuring)
        position = cursor;
    return box;
}

MBoxSize MOrderedPair::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, baseFont(), measureOnly != 0);
}

bool MOrderedPair::hasMarkup(MarkupFormat format) const
{
    return m_x.hasMarkup(format) && m_y.hasMarkup(format);
}

CString MOrderedPair::markup(MarkupFormat format) const
{
    const CString body = joinMarkup(format, m_x.markup(format), ",", m_y.markup(format));
    // One tall coordinate is enough to ask for parentheses that grow.
    return parenthesisedMarkup(
        format, body, MExpressionMarkup::isFlat(m_x) && MExpressionMarkup::isFlat(m_y));
}

QList<MPrintable*> MOrderedPair::children() const
{
    // The pointers lead to the members themselves and are valid only as long as this pair exists.
    return {const_cast<MExpression*>(&m_x), const_cast<MExpression*>(&m_y)};
}

void MOrderedPair::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        writeExpression(ar, m_x);
        writeExpression(ar, m_y);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // The members are overwritten directly, so when the exception below is raised the old
    // coordinates may already be gone.
    readExpression(ar, m_x);
    readExpression(ar, m_y);
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

bool containsDuplicatePair(const MOrderedPair* pairs, int count)
{
    for (int i = 0; i < count; ++i) {
        // Starting at i + 1 compares each two entries once and none with itself: four pairs need
        // at most six comparisons. With a count of 0 or 1 the array is never read and the answer
        // is false.
        for (int j = i + 1; j < count; ++j) {
            if (pairs[i] == pairs[j])
                return true;
        }
    }
    return false;
}

// ---- MOrderedNTuple ----

MOrderedNTuple::MOrderedNTuple() = default;

MOrderedNTuple::MOrderedNTuple(const MExpression& a, const MExpression& b, const MExpression& c)
{
    setComponents(a, b, c);
}

MOrderedNTuple::MOrderedNTuple(const MOrderedNTuple& other)
    : CObject(other)
    , MPrintable(other)
{
    *this = other;
}

MOrderedNTuple& MOrderedNTuple::operator=(const MOrderedNTuple& other)
{
    if (this != &other)
        m_components = other.m_components;
    return *this;
}

MOrderedNTuple::~MOrderedNTuple() = default;

const MExpression* MOrderedNTuple::component(int index) const
{
    // Components are numbered from 0, unlike the cells of a matrix, which start at 1.
    return index >= 0 && index < count() ? &m_components[size_t(index)] : nullptr;
}

MExpression* MOrderedNTuple::component(int index)
{
    return index >= 0 && index < count() ? &m_components[size_t(index)] : nullptr;
}

void MOrderedNTuple::setComponents(const MExpression& a, const MExpression& b, const MExpression& c)
{
    // Copied first: an argument may be one of the components.
    std::vector<MExpression> fresh = {a, b, c};
    m_components.swap(fresh);
}

void MOrderedNTuple::setCount(int n)
{
    // The old components are discarded, not carried over, and a negative count is treated as 0.
    // Pointers obtained from component are invalid afterwards.
    std::vector<MExpression> fresh(size_t(n > 0 ? n : 0));
    m_components.swap(fresh);
}

bool MOrderedNTuple::setComponent(int index, const MExpression& value)
{
    MExpression* c = component(index);
    if (!c)
        return false;
    *c = value;
    return true;
}

bool MOrderedNTuple::toOrderedPair(MOrderedPair& out) const
{
    // Only a tuple of exactly two components converts; otherwise out is untouched.
    if (count() != 2)
        return false;
    out = MOrderedPair(m_components[0], m_components[1]);
    return true;
}

bool MOrderedNTuple::operator==(const MOrderedNTuple& other) const
{
    if (count() != other.count())
        return false;
    for (int i = 0; i < count(); ++i) {
        if (m_components[size_t(i)] != other.m_components[size_t(i)])
            return false;
    }
    return true;
}

qint32 MOrderedNTuple::hashCode() const
{
    quint32 h = 0;
    // Each step multiplies what came before, so the order matters: hashes 1 and 2 give 2 - 3 = -1,
    // while 2 and 1 give 1 - 6 = -5. Negative results wrap in the unsigned type and come back with
    // the cast.
    for (const MExpression& c : m_components)
        h = c.hash() - 3u * h;
    return qint32(h);
}

void MOrderedNTuple::invalidateLayout()
{
    for (MExpression& c : m_components)
        c.invalidateLayout();
}

bool MOrderedNTuple::isIllegal() const
{
    for (const MExpression& c : m_components) {
        if (!c.isValid())
            return true;
    }
    return false;
}

bool MOrderedNTuple::containsKind(int nodeKind) const
{
    for (const MExpression& c : m_components) {
        if (c.containsKind(nodeKind))
            return true;
    }
    return false;
}

bool MOrderedNTuple::largestNumber(double& out) const
{
    if (m_components.empty())
        return false;
    double best = 0.0;
    for (size_t i = 0; i < m_components.size(); ++i) {
        double v = 0.0;
        if (!m_components[i].largestNumber(v))
            return false;
        // The first component always sets the start value, so a tuple whose numbers are all
        // negative does not answer 0.
        if (i == 0 || v > best)
            best = v;
    }
    out = best;
    return true;
}

CString MOrderedNTuple::toLinearText() const
{
    if (m_components.empty())
        return "(Empty n-tuple)";
    CString out = "(";
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += ::toLinearText(m_components[i]);
    }
    return out + ")";
}

CString MOrderedNTuple::toBracketText() const
{
    return "[" + toLinearText() + "]";
}

MBoxSize MOrderedNTuple::draw(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    MScratchPainter scratch(painter);
    const bool measuring = measureOnly || scratch.isScratch();
    if (m_components.empty())
        return drawTextBox(painter, font, QStringLiteral("(Empty N-Tuple)"), position, measuring);
    std::vector<RowPart> parts;
    // The components are drawn without being passed a font, and the commas take the base font. The
    // font argument reaches only the parentheses and the text for an empty tuple.
    const QFont& rowFont = baseFont();
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (i > 0)
            parts.push_back(textPart(rowFont, ", "));
        const MExpression& e = m_components[i];
        // The reference stays valid because m_components does not change while the parts are in
        // use.
        parts.push_back(
            [&e](QPainter* p, MIntPoint& at, bool measure) { return e.draw(p, at, measure ? 1 : 0); });
    }
    MIntPoint cursor = position;
    const MBoxSize box = drawParenthesised(painter, cursor, font, parts, measuring);
    if (!measuring)
        position = cursor;
    return box;
}

MBoxSize MOrderedNTuple::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, baseFont(), measureOnly != 0);
}

bool MOrderedNTuple::hasMarkup(MarkupFormat format) const
{
    // An empty tuple has no markup; without this test the loop would find nothing wrong and answer
    // true.
    if (m_components.empty())
        return false;
    for (const MExpression& c : m_components) {
        if (!c.hasMarkup(format))
            return false;
    }
    return true;
}

CString MOrderedNTuple::markup(MarkupFormat format) const
{
    CString body;
    bool flat = true;
    for (size_t i = 0; i < m_components.size(); ++i) {
        const MExpression& c = m_components[i];
        // The first component stands alone, so that commas appear only between components.
        body = i == 0 ? c.markup(format) : joinMarkup(format, body, ",", c.markup(format));
        flat = flat && MExpressionMarkup::isFlat(c);
    }
    return parenthesisedMarkup(format, body, flat);
}

QList<MPrintable*> MOrderedNTuple::children() const
{
    QList<MPrintable*> out;
    for (const MExpression& c : m_components)
        out.append(const_cast<MExpression*>(&c));
    return out;
}

void MOrderedNTuple::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        // Unlike a pair, a tuple has no fixed length, so the count goes in front of the
        // components.
        ar.writeInt32(count());
        for (const MExpression& c : m_components)
            writeExpression(ar, c);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    const qint32 n = ar.readInt32();
    // Every stored expression takes several bytes, so a count beyond the bytes left is damage.
    if (ar.hasReadPastEnd() || n < 0 || n > maxStoredCount || n > ar.bytesLeft())
        MArchiveEndOfFile().raise();
    // Creates the n components that the loop fills in. The previous ones are gone from here on,
    // also when a later read fails.
    setCount(n);
    for (MExpression& c : m_components) {
        readExpression(ar, c);
        // Checked after each component, so a record that breaks off stops the loop at once instead
        // of running through the remaining count.
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
    }
}
