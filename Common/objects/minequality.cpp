/*
 * Implements an inequality as two expressions and a relation code. One table gives the texts, the
 * glyph and the mirrored code of each relation, and whatever depends on the sign looks it up
 * there. An object comes from two sides and a code, from typed text or from an archive; a code
 * missing from the table makes it invalid, and isValid tests this together with both sides. The
 * archive functions at the end write and read the same sequence of fields.
 */
#include "objects/minequality.h"
#include "notation/mbrackettext.h"
#include "notation/mlineartext.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "values/mmarkup.h"

#include <QFont>

#include <utility>

namespace {

constexpr qint32 kInequalityVersion = 1;

struct RelationForm
{
    // One row per relation. The plain text carries its own spaces, while the bracket form has none
    // because toBracketText adds them. The reversed code is the relation that holds once the sides
    // are exchanged; NotEqual is its own mirror.
    int code;
    const char* plain;
    const char* bracket;
    int glyph; // Symbol-font code
    int reversed;
};

constexpr RelationForm kForms[] = {
    {MInequality::Less, " < ", "<", 15, MInequality::Greater},
    {MInequality::Greater, " > ", ">", 14, MInequality::Less},
    {MInequality::LessOrEqual, " <= ", "<=", 3, MInequality::GreaterOrEqual},
    {MInequality::GreaterOrEqual, " >= ", ">=", 4, MInequality::LessOrEqual},
    {MInequality::NotEqual, " <> ", "<>", 78, MInequality::NotEqual},
};

// Null for a code that has no row, Invalid among them; callers have to test for it unless they
// have already checked the code.
const RelationForm* formOf(int code)
{
    for (const RelationForm& f : kForms)
        if (f.code == code)
            return &f;
    return nullptr;
}

CString bracketTextOf(const MExpression& side)
{
    // The bracket writer is given a copy, so nothing it does can reach the side itself.
    MExpression copy(side);
    CString out;
    toBracketText(copy, out, false, 0);
    return out;
}

} // namespace

MInequality::MInequality() = default;

MInequality::MInequality(const MExpression& left, int code, const MExpression& right)
    : MBinaryRelation(left, right)
    , m_relation(isKnownCode(code) ? code : Invalid)
{
}

MInequality::MInequality(const MInequality& other) = default;

// Splits at the first < or > after index 0, so a sign needs something in front of it. "x <= 3"
// loses its spaces to become "x<=3", with the sign at 1; the "=" behind it is cut out, giving
// "x<3", and the sides are then "x" and "3" with the code LessOrEqual.
MInequality::MInequality(const char* text)
{
    CString source(text ? text : "");
    source.removeChar(' ');
    int at = -1;
    for (int i = 1; i < source.length() && at < 0; ++i)
        if (source[i] == '<' || source[i] == '>')
            at = i;
    if (source.length() < 2 || at < 0) {
        // Not an inequality: a 0 <= 0 here would pass for a valid answer.
        makeUnread();
        return;
    }
    const bool less = source[at] == '<';
    const char next = source[at + 1];
    if (less && next == '>') {
        // The second character of the sign is removed so that the right side starts at at + 1 for
        // one-character and two-character signs alike.
        source.removeRange(at + 1, 1);
        m_relation = NotEqual;
    } else if (next == '=') {
        source.removeRange(at + 1, 1);
        m_relation = less ? LessOrEqual : GreaterOrEqual;
    } else {
        m_relation = less ? Less : Greater;
    }
    const CString leftText = source.firstChars(at);
    const CString rightText = source.substringFrom(at + 1);
    if (rightText.isEmpty()) {
        // "x <" would otherwise read as x < 0.
        makeUnread();
        return;
    }
    m_left = MExpression(leftText.constData());
    m_right = MExpression(rightText.constData());
    transformSides(MTransformOp::TidyLeaves);
}

MInequality& MInequality::operator=(const MInequality& other)
{
    if (this != &other) {
        MBinaryRelation::operator=(other);
        m_relation = other.m_relation;
    }
    return *this;
}

MInequality::~MInequality() = default;

void MInequality::setZero()
{
    m_left = MExpression(0);
    m_right = MExpression(0);
    m_relation = LessOrEqual;
}

// Takes the four order relations only. NotEqual, Invalid or an unknown code leaves the present
// relation in place.
void MInequality::setRelation(int code)
{
    if (code == Less || code == Greater || code == LessOrEqual || code == GreaterOrEqual)
        m_relation = code;
}

bool MInequality::isLessType() const
{
    return m_relation == Less || m_relation == LessOrEqual;
}

bool MInequality::isGreaterType() const
{
    return m_relation == Greater || m_relation == GreaterOrEqual;
}

bool MInequality::isInclusive() const
{
    return m_relation == LessOrEqual || m_relation == GreaterOrEqual;
}

// isLess is written only when the result is true; NotEqual and Invalid have no direction.
bool MInequality::direction(int& isLess) const
{
    if (isLessType())
        isLess = 1;
    else if (isGreaterType())
        isLess = 0;
    else
        return false;
    return true;
}

int MInequality::reversedCode(int code)
{
    switch (code) {
    case Less:
    case Greater:
    case LessOrEqual:
    case GreaterOrEqual:
        // The four cases above all have a row in the table, so the pointer cannot be null here.
        return formOf(code)->reversed;
    default:
        return code;
    }
}

void MInequality::reverse()
{
    m_relation = reversedCode(m_relation);
}

// Exchanging the sides and mirroring the sign belong together: 2 < x becomes x > 2 and keeps its
// meaning. reverse alone changes the statement.
void MInequality::swapSides()
{
    std::swap(m_left, m_right);
    reverse();
}

bool MInequality::isValid() const
{
    return m_left.isLegal() && m_right.isLegal() && isKnownCode(m_relation);
}

bool MInequality::isSatisfiedBy(const MExpression& value, const MExpression& variable) const
{
    // Works on the difference of the sides and compares it with zero. For 2x <= 6 at x = 3 the
    // difference 2x - 6 evaluates to 0, and the inequality holds. A difference that still has no
    // numeric value after the substitution gives false.
    MExpression d = m_left - m_right;
    d.transform(MTransformOp::ExpandedForm);
    d.replaceAll(variable, value);
    d.transform(MTransformOp::ExpandedForm);
    double v = 0.0;
    if (!d.evaluate(v))
        return false;
    switch (m_relation) {
    case Less:
        return v < 0.0;
    case Greater:
        return v > 0.0;
    case LessOrEqual:
        // The inclusive relations accept a value that is zero up to rounding, so a boundary point
        // is not lost to a small numeric error.
        return v < 0.0 || approxEqual(v, 0.0);
    case GreaterOrEqual:
        return v > 0.0 || approxEqual(v, 0.0);
    default:
        return !approxEqual(v, 0.0);
    }
}

CString MInequality::toText() const
{
    const RelationForm* form = formOf(m_relation);
    if (!form)
        return "Error with type.";
    return toLinearText(m_left) + form->plain + toLinearText(m_right);
}

CString MInequality::toBracketText() const
{
    return "[" + bracketTextOf(m_left) + " " + bracketSign(m_relation) + " " + bracketTextOf(m_right) + "]";
}

CString MInequality::markup(MarkupFormat format) const
{
    return joinMarkup(
        format, m_left.markup(format), relationMarkup(format, m_relation), m_right.markup(format));
}

bool MInequality::hasMarkup(MarkupFormat format) const
{
    return isValid() && MBinaryRelation::hasMarkup(format);
}

MBoxSize MInequality::drawWithFont(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    return drawAround(painter, position, font, " " + relationGlyph(m_relation) + " ", measureOnly);
}

// Mirrored forms hash alike. With hashes 2 for x and 5 for y, x < y gives 5 - 14 and y > x gives 5
// - 14 as well; the sum used for NotEqual does not depend on the order either. The arithmetic is
// unsigned so that overflow wraps around instead of being undefined.
qint32 MInequality::hash() const
{
    const quint32 a = m_left.hash();
    const quint32 b = m_right.hash();
    switch (m_relation) {
    case Less:
        return qint32(b - 7u * a);
    case Greater:
        return qint32(a - 7u * b);
    case LessOrEqual:
        return qint32(b - 7u * a + 59u);
    case GreaterOrEqual:
        return qint32(a - 7u * b + 59u);
    case NotEqual:
        return qint32((a + b) * 11u);
    case Invalid:
        return -1;
    default:
        return 99;
    }
}

// Compares form, not meaning: x < 3 and 3 > x are different here although their hashes agree.
bool MInequality::operator==(const MInequality& other) const
{
    return m_relation == other.m_relation && m_left == other.m_left && m_right == other.m_right;
}

const char* MInequality::plainSign(int code)
{
    const RelationForm* form = formOf(code);
    return form ? form->plain : "?";
}

const char* MInequality::bracketSign(int code)
{
    const RelationForm* form = formOf(code);
    return form ? form->bracket : "?";
}

QString MInequality::relationGlyph(int code)
{
    const RelationForm* form = formOf(code);
    return form ? symbolGlyph(form->glyph) : QStringLiteral("?");
}

bool MInequality::isKnownCode(int code)
{
    return formOf(code) != nullptr;
}

// The order of version, left side, right side and relation code is the stored format, and
// readInequality depends on it.
void writeInequality(CArchive& ar, const MInequality& inequality)
{
    ar.writeInt32(kInequalityVersion);
    writeExpression(ar, inequality.leftRef());
    writeExpression(ar, inequality.rightRef());
    ar.writeInt32(inequality.relationCode());
}

void readInequality(CArchive& ar, MInequality& inequality)
{
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd() || version < 1)
        MArchiveEndOfFile().raise();
    if (version > kInequalityVersion)
        throwFutureVersion();
    // The sides are read into local expressions, and the target is changed only after the whole
    // record has passed the end-of-data test.
    MExpression left;
    MExpression right;
    readExpression(ar, left);
    readExpression(ar, right);
    const qint32 relation = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    inequality.setSides(left, right);
    // Assigned directly because setRelation would ignore NotEqual and keep the old relation.
    inequality.m_relation = relation;
}
