/*
 * Joins two inequalities by "and" or "or" and reads, tests, compares, draws and stores the pair.
 * The join code doubles as the state marker: a text that cannot be read ends with join 0, and the
 * test, text, markup and drawing methods look at the join before they touch the parts. The chained
 * form 1 < x <= 5 has no flag of its own. It is held as two full inequalities, and isChained works
 * it out from them each time.
 */
#include "objects/mcompoundinequality.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "values/mmarkup.h"

#include <QFont>

#include <algorithm>

KELBOR_IMPLEMENT_SERIAL(MCompoundInequality, CObject, 1)

namespace {

// Serialize writes this number first and refuses a record with a higher one.
constexpr qint32 kCompoundVersion = 1;

// The first of the spellings that occurs anywhere in the text decides where it is cut.
int findJoinWord(const CString& text, const char* const (&spellings)[3])
{
    // List order wins over position: in "a OR b or c" the lower-case " or " is found first,
    // although " OR " stands further left.
    for (const char* word : spellings) {
        const int at = text.find(word);
        if (at >= 0)
            return at;
    }
    return -1;
}

} // namespace

MCompoundInequality::MCompoundInequality()
    : m_first("1 < 1")
    , m_second("1 > 1")
{
}

// The middle side b is copied into both parts, which lets isChained recognise the pair when both
// signs point the same way. The join keeps its member default, And.
MCompoundInequality::MCompoundInequality(
    const MExpression& a, int code1, const MExpression& b, int code2, const MExpression& c)
    : m_first(a, code1, b)
    , m_second(b, code2, c)
{
}

MCompoundInequality::MCompoundInequality(const MInequality& first, int join, const MInequality& second)
    : m_first(first)
    , m_second(second)
    , m_join(join == And || join == Or ? join : NoJoin)
{
}

MCompoundInequality::MCompoundInequality(const CString& text)
{
    static const char* const orWords[3] = {" or ", " OR ", " Or "};
    static const char* const andWords[3] = {" and ", " AND ", " And "};
    m_join = NoJoin;
    // "or" is looked for before "and", so "a and b or c" is cut at the "or" and "a and b" becomes
    // the text of the first part.
    int at = findJoinWord(text, orWords);
    if (at > 0) {
        m_first = MInequality(text.firstChars(at).constData());
        // The cut skips the joining word with its two spaces: 4 characters here and 5 for "and". A
        // new spelling must have the same length as the others in its list.
        m_second = MInequality(text.substringFrom(at + 4).constData());
        m_join = Or;
    } else if ((at = findJoinWord(text, andWords)) > 0) {
        m_first = MInequality(text.firstChars(at).constData());
        m_second = MInequality(text.substringFrom(at + 5).constData());
        m_join = And;
    } else {
        // Chained form. In "1 < x <= 5" the first sign is at c = 2 and the second at d = 6, so the
        // parts read "1 < x " and " x <= 5". The middle side goes into both.
        const int c = text.findAnyOf("><");
        int d = text.find('>', c + 1);
        if (d <= 0)
            d = text.find('<', c + 1);
        // With a single sign d stays -1 and the join remains 0. The condition c < d also keeps
        // text[s] inside the text.
        if (c > 0 && c < d) {
            int s = c + 1;
            if (text[s] == '=')
                ++s;
            // An "=" just before the second sign belongs to that sign, as in "1 < x =< 5", so the
            // first part ends ahead of it.
            const int firstLength = text[d - 1] == '=' ? d - 1 : d;
            m_first = MInequality(text.firstChars(firstLength).constData());
            m_second = MInequality(text.substringFrom(s).constData());
            m_join = And;
        }
    }
    // A cut can succeed and still leave a side that is not legal. Dropping the join then makes
    // such a text look the same to callers as one with no joining word.
    if (!isValid())
        m_join = NoJoin;
}

MCompoundInequality::MCompoundInequality(const MCompoundInequality& other)
    : CObject(other)
    , MPrintable(other)
    , m_first(other.m_first)
    , m_second(other.m_second)
    , m_join(other.m_join)
{
}

MCompoundInequality& MCompoundInequality::operator=(const MCompoundInequality& other)
{
    if (this != &other) {
        m_first = other.m_first;
        m_second = other.m_second;
        m_join = other.m_join;
    }
    return *this;
}

MCompoundInequality::~MCompoundInequality() = default;

bool MCompoundInequality::isValid() const
{
    return (m_join == And || m_join == Or) && m_first.leftRef().isLegal() && m_first.rightRef().isLegal()
        && m_second.leftRef().isLegal() && m_second.rightRef().isLegal();
}

bool MCompoundInequality::isChained() const
{
    if (m_join != And)
        return false;
    // "1 < x and x <= 5" is a chain. "1 < x and x > 5" is not, as its signs point in opposite
    // ways.
    const bool bothLess = m_first.isLessType() && m_second.isLessType();
    const bool bothGreater = m_first.isGreaterType() && m_second.isGreaterType();
    return (bothLess || bothGreater) && m_first.rightRef() == m_second.leftRef();
}

bool MCompoundInequality::isSatisfiedBy(const MExpression& value, const MExpression& variable) const
{
    if (m_join != And && m_join != Or)
        return false;
    const bool first = m_first.isSatisfiedBy(value, variable);
    // The first part settles the result when it is true under "or" or false under "and". In the
    // other two cases the answer is that of the second part.
    if (m_join == Or ? first : !first)
        return first;
    return m_second.isSatisfiedBy(value, variable);
}

CString MCompoundInequality::toText() const
{
    // Checked first: a text that did not read leaves two equal placeholder parts behind.
    if (m_join != And && m_join != Or)
        return "ERROR 197.7";
    // The first part already ends with the shared middle side, so only the second sign and the
    // last side are added.
    if (isChained())
        return m_first.toText() + " " + MInequality::bracketSign(m_second.relationCode()) + " "
            + toLinearText(m_second.rightRef());
    if (m_first == m_second)
        return m_first.toText();
    return m_first.toText() + (m_join == And ? " and " : " or ") + m_second.toText();
}

CString MCompoundInequality::toBracketText() const
{
    return "[" + toText() + "]";
}

CString MCompoundInequality::markup(MarkupFormat format) const
{
    if (m_join != And && m_join != Or)
        return CString();
    if (isChained())
        return joinMarkup(format, m_first.markup(format), relationMarkup(format, m_second.relationCode()),
            m_second.rightRef().markup(format));
    if (m_first == m_second)
        return m_first.markup(format);
    const char* word = m_join == And ? "and" : "or";
    // LaTeX math mode drops plain spaces, so there the word goes through markupText together with
    // its spaces. The other formats get the bare word.
    const CString joint = format == MarkupFormat::Latex ? markupText(format, m_join == And ? " and " : " or ")
                                                        : CString(word);
    return joinMarkup(format, m_first.markup(format), joint, m_second.markup(format));
}

bool MCompoundInequality::hasMarkup(MarkupFormat format) const
{
    // Stricter than markup, which looks only at the join: here the four sides must be legal as
    // well.
    return isValid() && m_first.hasMarkup(format) && m_second.hasMarkup(format);
}

MBoxSize MCompoundInequality::drawWithFont(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    if (m_join != And && m_join != Or)
        return MBoxSize();
    // One position is handed from piece to piece while the box grows beside it, so the pieces must
    // be drawn from left to right.
    MBoxSize box = m_first.drawWithFont(painter, position, font, measureOnly);
    if (isChained()) {
        const QString sign = " " + MInequality::relationGlyph(m_second.relationCode()) + " ";
        box.extendBeside(drawTextBox(painter, symbolFont(font, false), sign, position, measureOnly));
        box.extendBeside(MExpressionLayout::drawExpression(
            m_second.rightRef(), painter, position, font, false, false, false, measureOnly, false));
    } else if (!(m_first == m_second)) {
        const QString word = m_join == And ? QStringLiteral(" and ") : QStringLiteral(" or ");
        box.extendBeside(drawTextBox(painter, font, word, position, measureOnly));
        box.extendBeside(m_second.drawWithFont(painter, position, font, measureOnly));
    }
    return box;
}

MBoxSize MCompoundInequality::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return drawWithFont(painter, position, baseFont(), measureOnly != 0);
}

qint32 MCompoundInequality::hash() const
{
    // Unsigned sums wrap on overflow, where signed ones would be undefined. If a + b is 10, "and"
    // gives 10 and "or" gives 71, which keeps the two joins apart.
    const quint32 a = quint32(m_first.hash());
    const quint32 b = quint32(m_second.hash());
    switch (m_join) {
    case And:
        return qint32(a + b);
    case Or:
        // Symmetric like the equality, which accepts the two parts in either order.
        return qint32(7u * (a + b) + 1u);
    case NoJoin:
        return -1;
    default:
        return 99;
    }
}

bool MCompoundInequality::operator==(const MCompoundInequality& other) const
{
    // "x > 1 and x < 5" is not "x > 1 or x < 5".
    if (m_join != other.m_join)
        return false;
    return (m_first == other.m_first && m_second == other.m_second)
        || (m_first == other.m_second && m_second == other.m_first);
}

void MCompoundInequality::transformSides(MTransformOp operation, MTransformOptions* options)
{
    // A chain holds its middle side twice. Both copies need the same operation, or isChained would
    // no longer find them equal.
    m_first.transformSides(operation, options);
    m_second.transformSides(operation, options);
}

void MCompoundInequality::invalidateLayout()
{
    m_first.invalidateLayout();
    m_second.invalidateLayout();
}

bool MCompoundInequality::isIllegal() const
{
    // Looks at the parts alone, so join 0 does not by itself make the object illegal. This is not
    // the opposite of isValid.
    return m_first.isIllegal() || m_second.isIllegal();
}

bool MCompoundInequality::isFlat() const
{
    return m_first.isFlat() && m_second.isFlat();
}

bool MCompoundInequality::containsKind(int kind) const
{
    return m_first.containsKind(kind) || m_second.containsKind(kind);
}

bool MCompoundInequality::largestNumber(double& out) const
{
    double a = 0.0;
    double b = 0.0;
    // Both parts must supply a number. If one has none, the result is false and out keeps its old
    // value.
    if (!m_first.largestNumber(a) || !m_second.largestNumber(b))
        return false;
    out = std::max(a, b);
    return true;
}

QList<MPrintable*> MCompoundInequality::children() const
{
    return m_first.children() + m_second.children();
}

void MCompoundInequality::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kCompoundVersion);
        writeInequality(ar, m_first);
        writeInequality(ar, m_second);
        ar.writeInt32(m_join);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd() || version < 1)
        MArchiveEndOfFile().raise();
    if (version > kCompoundVersion)
        throwFutureVersion();
    // The parts are read into locals and assigned after the last end-of-archive check, so a record
    // that breaks off leaves this object as it was.
    MInequality first;
    MInequality second;
    readInequality(ar, first);
    readInequality(ar, second);
    const qint32 join = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_first = first;
    m_second = second;
    m_join = join;
}
