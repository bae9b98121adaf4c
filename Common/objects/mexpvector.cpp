/*
 * Keeps a vector of two or three expressions as an n-by-1 matrix and gives it arithmetic, text,
 * markup, painting and storage. The shared base reaches the cells through component(), which
 * counts from 1, and loops up to m_dimension, so the dimension and the row count of the matrix
 * must agree. The 2D and 3D classes fix that dimension and add cloning; the 2D one also yields
 * numbers and an arrow figure. Both kinds register themselves with the attached-object table
 * during static initialisation, together with a reader that builds a vector from parsed arguments.
 * Operations taking another attached object compare kinds before casting it.
 */
#include "objects/mexpvector.h"
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"

#include "expression/mtreeedits.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/painting/mscratchpainter.h"
#include "notation/mexpressionmarkup.h"
#include "objects/mmatrix.h"
#include "values/mmarkup.h"

#include <QPainter>

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MExpVector2D, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MExpVector3D, CObject, 1)

namespace {

// Arrows of component vectors are blue, 0x00BBGGRR.
constexpr int kArrowColour = 0xFF0000;

// Answers null for a wrong argument count, so a vector is never built with components missing or
// dropped.
std::unique_ptr<MAttachedObject> read2D(const std::vector<MExpression>& arguments)
{
    if (arguments.size() != 2)
        return nullptr;
    return std::make_unique<MExpVector2D>(arguments[0], arguments[1]);
}

std::unique_ptr<MAttachedObject> read3D(const std::vector<MExpression>& arguments)
{
    if (arguments.size() != 3)
        return nullptr;
    return std::make_unique<MExpVector3D>(arguments[0], arguments[1], arguments[2]);
}

// The flag exists so that registerKind runs during static initialisation, before main. The kind
// number, the factory for an empty object and the argument reader are handed over together.
const bool registered2D
    = MAttachedObject::registerKind({MExpVector2D::kKind, &makeAttached<MExpVector2D>, nullptr, &read2D});
const bool registered3D
    = MAttachedObject::registerKind({MExpVector3D::kKind, &makeAttached<MExpVector3D>, nullptr, &read3D});

} // namespace

// ---- MExpVectorBase ----

MExpVectorBase::MExpVectorBase(int n)
    : m_components(std::make_unique<MMatrix>(n, 1))
    , m_dimension(n)
{
    // Nothing else reads the two registration flags; naming them here counts as a use and keeps
    // the compiler from warning about them.
    Q_UNUSED(registered2D)
    Q_UNUSED(registered3D)
}

// Copies the matrix itself, so the two vectors share no cells and editing one leaves the other
// alone. The source matrix is dereferenced unchecked: every constructor allocates one, and
// Serialize replaces it only with another.
MExpVectorBase::MExpVectorBase(const MExpVectorBase& other)
    : CObject(other)
    , MAttachedObject(other)
    , m_components(std::make_unique<MMatrix>(*other.m_components))
    , m_dimension(other.m_dimension)
{
}

MExpVectorBase& MExpVectorBase::operator=(const MExpVectorBase& other)
{
    if (this != &other) {
        *m_components = *other.m_components;
        // The dimension must travel with the cells because component() checks its index against
        // it. Assignment through the base could thus turn a two-row object into a three-row one,
        // which is why assign() compares kinds first.
        m_dimension = other.m_dimension;
    }
    return *this;
}

MExpVectorBase::~MExpVectorBase() = default;

// The index is 1-based: a 2D vector answers for 1 and 2 and gives null for 0 or 3. The method is
// const but the cell is not, since the matrix is held by pointer; add, scale and the transforms
// edit the vector through this result. The matrix keeps ownership.
MExpression* MExpVectorBase::component(int i) const
{
    return i >= 1 && i <= m_dimension ? m_components->cell(i, 1) : nullptr;
}

// An index outside the vector is ignored without a sign to the caller.
void MExpVectorBase::setComponent(int i, const MExpression& value)
{
    if (MExpression* c = component(i))
        *c = value;
}

// The component questions below go over the n cells themselves: a column of two or three cells
// needs none of the matrix's shape rules, and the answers are the matrix's for such a column.

bool MExpVectorBase::operator==(const MExpVectorBase& other) const
{
    if (m_dimension != other.m_dimension)
        return false;
    for (int i = 1; i <= m_dimension; ++i) {
        const MExpression* a = component(i);
        const MExpression* b = other.component(i);
        // The condition reads as (!a || !b) ? a != b : *a != *b. Two missing cells count as equal,
        // one missing cell makes the vectors differ, and expressions are compared only when both
        // exist.
        if (!a || !b ? a != b : *a != *b)
            return false;
    }
    return true;
}

// Adds cell by cell in place. Vectors of different dimension leave this one unchanged and nothing
// is reported, so a caller that must know has to compare first, as addInSum does by kind.
void MExpVectorBase::add(const MExpVectorBase& other)
{
    if (other.m_dimension != m_dimension)
        return;
    for (int i = 1; i <= m_dimension; ++i) {
        MExpression* a = component(i);
        const MExpression* b = other.component(i);
        if (a && b)
            *a = *a + *b;
    }
}

void MExpVectorBase::scale(const MExpression& factor)
{
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            *c *= factor;
}

// Builds the square root of the sum of squared components as an expression, so it works for
// letters as well as numbers: <a, b> gives the root of a^2 + b^2.
MExpression MExpVectorBase::magnitude() const
{
    const MExpression two(2);
    MExpression squares;
    for (int i = 1; i <= m_dimension; ++i) {
        const MExpression* c = component(i);
        if (!c)
            continue;
        // The first square is assigned, not added, so the sum does not start from a
        // default-constructed expression. In C++ the ^ operator binds more loosely than +, so
        // joining these steps into squares + *c ^ two would raise the whole sum to the power; the
        // compound assignment avoids that.
        if (i == 1)
            squares = *c ^ two;
        else
            squares += *c ^ two;
    }
    MExpression root;
    makeSqrt(root, squares);
    return root;
}

// Another kind is ignored. Equal kinds are what permit the cast, and they also ensure that the
// dimension stays the one this class was built with.
void MExpVectorBase::assign(const MAttachedObject& other)
{
    if (other.attachedKind() == attachedKind())
        *this = static_cast<const MExpVectorBase&>(other);
}

bool MExpVectorBase::isValid() const
{
    if (m_dimension < 1)
        return false;
    for (int i = 1; i <= m_dimension; ++i) {
        const MExpression* c = component(i);
        if (!c || !c->isValid())
            return false;
    }
    return true;
}

// One component that is not flat makes the vector not flat; markup() then asks for stretching
// brackets in LaTeX.
bool MExpVectorBase::isFlat() const
{
    for (int i = 1; i <= m_dimension; ++i)
        if (const MExpression* c = component(i))
            if (!MExpressionMarkup::isFlat(*c))
                return false;
    return true;
}

bool MExpVectorBase::equals(const MAttachedObject& other) const
{
    return other.attachedKind() == attachedKind() && *this == static_cast<const MExpVectorBase&>(other);
}

// The sums get different weights, so the order of components matters. With the augmented-matrix
// flag off, component hashes 5 and 3 give sums 7, 4 and 0 and the result 2*7 - 17*4 = -54;
// swapped, they give 2*5 - 17*6 = -92. The arithmetic is unsigned because it may wrap, which would
// be undefined for signed integers.
qint32 MExpVectorBase::hash() const
{
    // The matrix's three sums for a column: cell i (0-based row i, column 0) goes to sum i mod 3.
    quint32 sums[3] = {quint32(m_dimension), 1u, m_components->printAsAugmentedMatrix() ? 1u : 0u};
    for (int i = 1; i <= m_dimension; ++i)
        if (const MExpression* c = component(i))
            sums[(i - 1) % 3] += c->hash();
    return qint32(quint32(m_dimension) * sums[0] + 37u * sums[2] - 17u * sums[1]);
}

bool MExpVectorBase::containsKind(int kind) const
{
    for (int i = 1; i <= m_dimension; ++i)
        if (const MExpression* c = component(i))
            if (c->containsKind(kind))
                return true;
    return false;
}

// Needs a number from every component: one without makes the answer false, and out may by then
// hold the value of an earlier component, so it must not be used after false.
bool MExpVectorBase::largestNumber(double& out) const
{
    bool any = false;
    for (int i = 1; i <= m_dimension; ++i) {
        const MExpression* c = component(i);
        double value = 0.0;
        if (!c || !c->largestNumber(value))
            return false;
        // The first value is taken without looking at out, which the caller need not have set.
        // This also makes negative values work: components reporting -5 and -2 give -2, not a
        // leftover 0.
        if (!any || value > out)
            out = value;
        any = true;
    }
    return any;
}

void MExpVectorBase::invalidateLayout()
{
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            c->invalidateLayout();
}

CString MExpVectorBase::linearText() const
{
    CString out("<");
    for (int i = 1; i <= m_dimension; ++i) {
        if (i > 1)
            out += ", ";
        if (const MExpression* c = component(i))
            out += toLinearText(*c);
    }
    out += ">";
    return out;
}

// Writes vector(a, b) or vector(a, b, c). The number of arguments is what tells the two classes
// apart in this text, and read2D and read3D check exactly that.
CString MExpVectorBase::bracketText() const
{
    CString out("vector(");
    for (int i = 1; i <= m_dimension; ++i) {
        if (i > 1)
            out += ", ";
        if (const MExpression* c = component(i)) {
            // The writer turns fraction leaves into quotients first, so it works on a copy.
            MExpression copy(*c);
            CString text;
            out += toBracketText(copy, text, false, 0);
        }
    }
    out += ")";
    return out;
}

MBoxSize MExpVectorBase::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    MBoxSize box;
    return layout(box, painter, origin, font, measureOnly);
}

void MExpVectorBase::transformParts(MTransformOp operation)
{
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            c->transform(operation);
}

// The components' own answers are dropped and the result is false in any case, so it does not tell
// whether something inside them changed.
bool MExpVectorBase::removeDoubleNegation()
{
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            c->removeDoubleNegation();
    return false;
}

void MExpVectorBase::setDisplayOption(int code)
{
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            c->setDisplayOption(code);
}

// False means the other object is of a different kind and nothing was touched. Equal kinds have
// equal dimensions, so the early return in add() cannot turn a true answer into a sum that was not
// made.
bool MExpVectorBase::addInSum(const MAttachedObject& other)
{
    if (other.attachedKind() != attachedKind())
        return false;
    add(static_cast<const MExpVectorBase&>(other));
    return true;
}

// Multiplies in place, keeping the side on which the factor stands: component * factor through
// scale(), or factor * component in the loop below.
bool MExpVectorBase::scaleBy(const MExpression& factor, bool factorFirst)
{
    if (!factorFirst) {
        scale(factor);
        return true;
    }
    // Compound assignment can only multiply on the right, so the left product is written out and
    // then stored back in the cell.
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            *c = factor * *c;
    return true;
}

// The record is a version number followed by the matrix. The dimension is not written separately;
// when loading, it comes from the object being filled and the matrix is checked against it.
void MExpVectorBase::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        m_components->Serialize(ar);
        return;
    }
    const qint32 version = ar.readInt32();
    // The version is judged only after this check, since a number read past the end of the archive
    // means nothing.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // Loading goes into a separate matrix that replaces the current one after the shape check, so
    // an exception on the way leaves the vector as it was.
    auto loaded = std::make_unique<MMatrix>();
    loaded->Serialize(ar);
    // The class fixes the shape: a record of another shape is damaged, and every component
    // access relies on the n rows.
    if (loaded->rows() != m_dimension || loaded->columns() != 1)
        MArchiveEndOfFile().raise();
    // The old matrix is destroyed here; cell pointers obtained earlier from component() or
    // children() must not be used after loading.
    m_components = std::move(loaded);
}

bool MExpVectorBase::hasMarkup(MarkupFormat format) const
{
    if (m_dimension < 1)
        return false;
    for (int i = 1; i <= m_dimension; ++i) {
        const MExpression* c = component(i);
        if (!c || !c->hasMarkup(format))
            return false;
    }
    return true;
}

CString MExpVectorBase::markup(MarkupFormat format) const
{
    if (format == MarkupFormat::Latex) {
        // Asked once and used for both ends, because LaTeX requires each \left to be matched by a
        // \right.
        const bool flat = isFlat();
        CString text(flat ? "" : "\\left");
        text += "\\langle";
        for (int i = 1; i <= m_dimension; ++i) {
            if (i > 1)
                text += ",";
            if (const MExpression* c = component(i))
                text = joinMarkup(format, text, c->markup(format));
        }
        if (!flat)
            text += "\\right";
        // Can be appended directly: its leading backslash ends whatever command name comes before
        // it.
        text += "\\rangle";
        return text;
    }
    // Any format other than LaTeX gets the AsciiMath angle brackets, (: and :).
    CString text("(:");
    for (int i = 1; i <= m_dimension; ++i) {
        if (i > 1)
            text += ",";
        if (const MExpression* c = component(i))
            text = joinMarkup(format, text, c->markup(format));
    }
    return joinMarkup(format, text, ":)");
}

// The list holds pointers into the matrix, which still owns the cells; they are valid only as long
// as this vector keeps that matrix.
QList<MPrintable*> MExpVectorBase::children() const
{
    QList<MPrintable*> cells;
    for (int i = 1; i <= m_dimension; ++i)
        if (MExpression* c = component(i))
            cells.append(c);
    return cells;
}

// Measures the components first, because the left bracket is drawn before them yet takes its size
// from their box. Then come left bracket, components and right bracket, and the joined box is both
// stored in out and returned.
MBoxSize MExpVectorBase::layout(
    MBoxSize& out, QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    const MScratchPainter scratch(painter);
    // A scratch painter has no visible target, so the call becomes a pure measurement whatever the
    // caller asked for.
    if (scratch.isScratch())
        measureOnly = true;

    const QString separator = QStringLiteral(", ");
    // The components with ", " between them, measured or painted from where.
    auto row = [&](MIntPoint& where, bool measure) {
        MBoxSize box;
        for (int i = 1; i <= m_dimension; ++i) {
            const MExpression* c = component(i);
            if (!c)
                continue;
            if (i > 1)
                box.extendBeside(drawTextBox(painter, font, separator, where, measure));
            box.extendBeside(MExpressionLayout::drawExpression(
                *c, painter, where, font, false, false, false, measure, false));
        }
        return box;
    };

    // Measuring runs on a copy, so the real position is still at the start when the left bracket
    // is drawn.
    MIntPoint probe = position;
    const MBoxSize components = row(probe, true);
    MBoxSize result = drawAngleBracket(components, true, painter, position, font, measureOnly);
    // The second pass uses the same function as the first, so what is painted matches the box the
    // brackets were sized for. Its result is not needed, as the box is already known.
    if (!measureOnly)
        row(position, false);
    result.extendBeside(components);
    result.extendBeside(drawAngleBracket(components, false, painter, position, font, measureOnly));
    out = result;
    return result;
}

// ---- MExpVector2D ----

MExpVector2D::MExpVector2D()
    : MExpVectorBase(2)
{
}

MExpVector2D::MExpVector2D(const MExpression& a, const MExpression& b)
    : MExpVectorBase(2)
{
    setComponent(1, a);
    setComponent(2, b);
}

// A null pointer leaves that component as the matrix constructor made it.
MExpVector2D::MExpVector2D(const MExpression* a, const MExpression* b)
    : MExpVectorBase(2)
{
    if (a)
        setComponent(1, *a);
    if (b)
        setComponent(2, *b);
}

std::unique_ptr<MAttachedObject> MExpVector2D::clone() const
{
    return std::make_unique<MExpVector2D>(*this);
}

// Both components must evaluate; if the first fails, the second is not tried. On failure a default
// vector comes back, so a caller that must tell this from a real result has to pass ok, which may
// be null otherwise.
MVector MExpVector2D::numericValue(bool* ok) const
{
    double x = 0.0;
    double y = 0.0;
    const bool both = component(1)->evaluate(x) && component(2)->evaluate(y);
    if (ok)
        *ok = both;
    return both ? MVector(x, y) : MVector();
}

std::unique_ptr<MShape> MExpVector2D::arrowShape(double length, MPoint from, MPoint to, double width) const
{
    const MPoint origin(0, 0);
    MVector along;
    // Two points at the origin mean that no placement was given: the arrow then takes its
    // direction from the components and its size from length. For <3, 4> and length 2 the unit
    // vector (0.6, 0.8) times 2000 gives (1200, 1600). Otherwise the arrow runs between the
    // points, and both components and length are ignored.
    if (from == origin && to == origin)
        along = numericValue().unit() * (length * 1000.0);
    else
        along = MVector(from, to);

    auto figure = std::make_unique<MLineSegment>(from, from + along, CString("Vector"));
    // The integer part of the width in tenths; a width that is no number draws the thinnest line.
    const double tenths = width * 10.0;
    // A width of 0.25 gives 2.5 tenths and so 2. The bounds come before the conversion because
    // casting a double beyond the range of int is undefined.
    const int lineWidth = std::isfinite(tenths) ? int(qBound(-1.0e6, tenths, 1.0e6)) : 0;
    figure->segment()->style.setWidth(lineWidth);
    figure->addEndArrow(1.0, false);
    figure->setColorKeepingAlpha(kArrowColour);
    return figure;
}

// ---- MExpVector3D ----

MExpVector3D::MExpVector3D()
    : MExpVectorBase(3)
{
}

MExpVector3D::MExpVector3D(const MExpression& a, const MExpression& b, const MExpression& c)
    : MExpVectorBase(3)
{
    setComponent(1, a);
    setComponent(2, b);
    setComponent(3, c);
}

MExpVector3D::MExpVector3D(const MExpression* a, const MExpression* b, const MExpression* c)
    : MExpVectorBase(3)
{
    if (a)
        setComponent(1, *a);
    if (b)
        setComponent(2, *b);
    if (c)
        setComponent(3, *c);
}

std::unique_ptr<MAttachedObject> MExpVector3D::clone() const
{
    return std::make_unique<MExpVector3D>(*this);
}

// Succeeds for either dimension, since the root is built symbolically and needs no numeric
// components; out is overwritten.
bool MExpVectorBase::lengthExpression(MExpression& out) const
{
    out = magnitude();
    return true;
}
