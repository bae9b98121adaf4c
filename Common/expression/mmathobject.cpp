/*
 * Holds a variable's subscript as an expression or as plain text, and compares, queries, prints
 * and stores it. Nearly every method branches on m_kind first: the expression kind passes the
 * question on to m_expression, while the text kind gives a neutral answer or its own text. The
 * record that write produces is taken apart by read in the same field order, so the two must
 * change together.
 */
#include "expression/mmathobject.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mtextutil.h"
#include "notation/mlineartext.h"

namespace {

const qint32 kVersion = 3;

// Comparing terms normalises them, which compares their subscripts again: nested subscripts beyond
// a few levels compare by their text, or the work would grow with every level.
const int kMaxStructuralNesting = 4;
// Number of structural comparisons now running on this thread, 0 when none is.
thread_local int tComparing = 0;

// Works on a copy, because a comparison must leave both operands as they were.
MExpression flattened(const MExpression& e)
{
    MExpression copy(e);
    copy.flatten();
    return copy;
}

} // namespace

MMathObject::MMathObject(const MExpression& e)
    : m_kind(Expression)
    , m_expression(e)
{
}

MMathObject::MMathObject(const CString& text)
    : m_kind(Text)
    , m_text(text)
{
}

std::unique_ptr<MMathObject> MMathObject::fromLinearText(const CString& text)
{
    // An empty subscript is no subscript, although empty linear text reads as 0.
    if (text.toByteArray().trimmed().isEmpty())
        return nullptr;
    std::unique_ptr<MExpression> e(parseLinearText(text));
    if (!e || !e->isValid())
        return nullptr;
    return std::make_unique<MMathObject>(*e);
}

// Text style does not count: two objects that differ only in size or colour are equal.
bool MMathObject::operator==(const MMathObject& other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind != Expression)
        return m_text == other.m_text;
    // With a limit of 4, the counter values 0 to 3 compare structurally and the fifth nested
    // comparison falls back to text.
    if (tComparing >= kMaxStructuralNesting)
        return text() == other.text();
    ++tComparing;
    // The destructor counts down after the result is computed, and also when an exception leaves
    // the comparison.
    struct Leave
    {
        ~Leave() { --tComparing; }
    } leave;
    return flattened(m_expression).isIdenticalTo(flattened(other.m_expression));
}

bool MMathObject::containsKind(int nodeKind) const
{
    return m_kind == Expression && m_expression.containsKind(nodeKind);
}

bool MMathObject::containsLargeOperator() const
{
    return m_kind == Expression
        && (m_expression.containsKind(MExpression::Summation)
            || m_expression.containsKind(MExpression::Integral));
}

// For the text kind, out is left untouched.
bool MMathObject::toInteger(int& out) const
{
    return m_kind == Expression && m_expression.toInteger(out);
}

bool MMathObject::isFlatExpression() const
{
    return m_kind == Expression && !m_expression.hasNodeOfKind(MExpression::Quotient)
        && !m_expression.hasNodeOfKind(MExpression::Power);
}

CString MMathObject::text() const
{
    return m_kind == Expression ? m_expression.toLinearText() : m_text;
}

// Text such as a[1 comes out as a\[1, so its bracket cannot be taken for the start of an
// expression subscript.
CString MMathObject::bracketText() const
{
    if (m_kind != Expression) {
        CString t = m_text;
        t.replace("[", "\\[");
        return t;
    }
    // The term text reads an expression subscript back from "[" linear text "]".
    return "[" + m_expression.toLinearText() + "]";
}

int MMathObject::maxDigitCount() const
{
    return m_kind == Expression ? m_expression.maxDigitCount() : 0;
}

int MMathObject::maxDecimalPlaces() const
{
    return m_kind == Expression ? m_expression.maxDecimalPlaces() : 0;
}

void MMathObject::write(CArchive& ar) const
{
    ar.writeInt32(kVersion);
    ar.writeInt32(m_kind);
    if (m_kind == Expression) {
        writeExpression(ar, m_expression);
        // Read takes any other number here as the sign that a second expression follows.
        ar.writeInt32(0); // no cached simplification
    } else {
        ar << m_text;
    }
    ar.writeInt32(m_size);
    ar.writeInt32(m_colour);
    ar.writeInt32(m_weight);
    ar.writeInt32(m_italic);
    ar.writeInt32(m_underline);
}

std::unique_ptr<MMathObject> MMathObject::read(CArchive& ar)
{
    const qint32 version = ar.readInt32();
    if (version > kVersion)
        throwFutureVersion();
    const qint32 kind = ar.readInt32();
    std::unique_ptr<MMathObject> s;
    if (kind == Expression) {
        MExpression e;
        readExpression(ar, e);
        // The cached simplified form is made again when it is needed.
        if (ar.readInt32() != 0) {
            // Read only to move the archive on to the style fields, then dropped.
            MExpression cached;
            readExpression(ar, cached);
        }
        s = std::make_unique<MMathObject>(e);
    } else if (kind == Text) {
        CString text;
        ar >> text;
        s = std::make_unique<MMathObject>(text);
    } else {
        // A subscript of another kind is not a variable's subscript.
        MArchiveEndOfFile().raise();
    }
    // Version 1 records end before this point, so their style keeps the member defaults.
    if (version >= 2) {
        s->m_size = ar.readInt32();
        s->m_colour = ar.readInt32();
    }
    if (version >= 3) {
        s->m_weight = ar.readInt32();
        s->m_italic = ar.readInt32();
        s->m_underline = ar.readInt32();
    }
    // A truncated record raises here instead of giving a half-filled object.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    return s;
}
