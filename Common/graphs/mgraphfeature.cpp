/*
 * Turns stored colour, width and style codes into Qt pens and brushes, evaluates and compares
 * curves, and saves the plotted items to an archive and loads them back. Each derived class writes
 * the base record first and then its own, with a version number at the head of both, so loading
 * has to follow the same order. On loading, fields go into locals and reach the members only after
 * the reads have succeeded, though the base part may already be replaced when the derived part
 * fails.
 */
#include "graphs/mgraphfeature.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

KELBOR_IMPLEMENT_SERIAL(MGraphFeature, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MVerticalLine, MGraphFeature, 1)
KELBOR_IMPLEMENT_SERIAL(MGraphFunction, MGraphFeature, 1)
KELBOR_IMPLEMENT_SERIAL(MGraphPoint, MGraphFeature, 1)

namespace {

// Red sits in the lowest byte, so the default colour 0xFF0000 gives red 0, green 0, blue 255 and
// paints blue.
QColor colourOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255);
}

qint32 readVersion(CArchive& ar)
{
    // The end check comes before the version test, since a number read past the end means nothing.
    // Versions below the current one are accepted and read with the same layout.
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > MGraphFeature::kVersion)
        throwFutureVersion();
    return version;
}

// Call this after the last read of a record and before assigning members, so that a truncated
// record raises while the members still hold their old values.
void requireData(CArchive& ar)
{
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

} // namespace

// ---- MGraphFeature ----

MGraphFeature::MGraphFeature(int colour, int width, int style)
    : m_colour(colour)
    , m_width(width)
    , m_style(style)
{
}

QPen MGraphFeature::pen() const
{
    QPen pen(colourOf(m_colour));
    // A width from a damaged file may be negative: it paints as the thinnest line.
    pen.setWidth(m_width < 0 ? 0 : m_width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    if (m_style != kSolidStyle)
        pen.setStyle(Qt::DashLine);
    return pen;
}

QBrush MGraphFeature::brush() const
{
    QBrush brush(colourOf(m_colour), Qt::SolidPattern);
    if (m_style != kSolidStyle)
        brush.setStyle(Qt::CrossPattern);
    return brush;
}

void MGraphFeature::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_colour);
        ar.writeInt32(m_width);
        ar.writeInt32(m_style);
        return;
    }
    readVersion(ar);
    const qint32 colour = ar.readInt32(), width = ar.readInt32(), style = ar.readInt32();
    requireData(ar);
    m_colour = colour;
    m_width = width;
    m_style = style;
}

// ---- MVerticalLine ----

MVerticalLine::MVerticalLine(double x, int colour, int width, int style, int relation)
    : MGraphFeature(colour, width, isStrictRelation(relation) ? kStrictStyle : style)
    , m_x(x)
    , m_relation(relation)
{
}

// The style is restored by the base record as stored; the constructor's rule for strict relations
// is not applied again here.
void MVerticalLine::Serialize(CArchive& ar)
{
    MGraphFeature::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_x);
        ar.writeInt32(m_relation);
        return;
    }
    readVersion(ar);
    const double x = ar.readDouble();
    const qint32 relation = ar.readInt32();
    requireData(ar);
    m_x = x;
    m_relation = relation;
}

// ---- MGraphFunction ----

MGraphFunction::MGraphFunction()
    : m_expression(1)
{
}

MGraphFunction::MGraphFunction(const MExpression& f, int colour, int width, int style, int relation)
    : MGraphFeature(colour, width, style)
    , m_expression(1)
{
    // The order matters: a refused expression resets the relation to Plain, and the next line then
    // puts the caller's value back.
    setExpression(f);
    m_relation = relation;
}

// The previous expression is lost even on refusal. For example, 2t + 1 is kept with the letter t,
// 5 is kept with letter 0, and x + y is replaced by the constant 1.
bool MGraphFunction::setExpression(const MExpression& f)
{
    m_expression = f;
    const int n = m_expression.variableCount(true, true);
    if (n == 0) {
        m_variable = 0;
        return true;
    }
    if (n == 1) {
        const QByteArray letters = m_expression.variableLetters(true, true);
        m_variable = letters.isEmpty() ? 0 : letters.at(0);
        return true;
    }
    m_expression = MExpression(1);
    m_variable = 0;
    m_relation = Plain;
    return false;
}

bool MGraphFunction::valueAt(double x, double& out) const
{
    double v = 0;
    // Binding the letter gives the value substituting the number would, without copying the tree.
    if (!m_expression.evaluate(v, m_variable, m_variable ? x : 0.0))
        return false;
    out = v;
    return true;
}

// Renaming is done on copies, so t + 1 in t matches x + 1 in x. Colour, width and style play no
// part.
bool MGraphFunction::sameFunction(const MGraphFunction& other) const
{
    if (m_relation != other.m_relation)
        return false;
    const MExpression x("x");
    MExpression a(m_expression), b(other.m_expression);
    if (m_variable)
        a.substitute(m_variable, x, false);
    if (other.m_variable)
        b.substitute(other.m_variable, x, false);
    return a == b;
}

void MGraphFunction::Serialize(CArchive& ar)
{
    MGraphFeature::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        writeExpression(ar, m_expression);
        ar.writeInt8(m_variable);
        ar.writeInt32(m_relation);
        return;
    }
    readVersion(ar);
    MExpression e;
    readExpression(ar, e);
    const qint8 variable = ar.readInt8();
    const qint32 relation = ar.readInt32();
    requireData(ar);
    m_expression = std::move(e);
    // The letter comes from the expression when it has one variable; a constant has none.
    const QByteArray letters = m_expression.variableLetters(true, true);
    // The stored byte decides only when the expression has several letters, but it is always read
    // because the relation follows it.
    m_variable = letters.size() == 1 ? letters.at(0) : (letters.isEmpty() ? 0 : char(variable));
    m_relation = relation;
}

// ---- MGraphPoint ----

MGraphPoint::MGraphPoint(const MOrderedPair& pair, int colour, int width, int style)
    : MGraphFeature(colour, width, style)
    , m_pair(pair)
{
}

void MGraphPoint::Serialize(CArchive& ar)
{
    MGraphFeature::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        m_pair.Serialize(ar);
        return;
    }
    readVersion(ar);
    MOrderedPair pair;
    pair.Serialize(ar);
    m_pair = pair;
}
