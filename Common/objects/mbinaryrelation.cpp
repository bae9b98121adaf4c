/*
 * Holds two expressions as the sides of an equation or an approximation, and reads, writes, draws,
 * hashes and stores the pair. The base class does the work that treats both sides alike, while
 * MEquation and MApproximation supply the sign and the hash factor. An approximation is read from
 * text by reducing its sign to "=" and handing the rest to MEquation's parser. Text that cannot be
 * read leaves both sides cleared through makeUnread.
 */
#include "objects/mbinaryrelation.h"
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mexpressionmarkup.h"
#include "values/mmarkup.h"

#include <QFont>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Shared by the equation and approximation records, so raising it changes the version written in
// both.
constexpr qint32 kRelationVersion = 1;
// Symbol-font codes of the drawn signs.
constexpr int kEqualsGlyph = 13;
constexpr int kAlmostEqualGlyph = 49;

CString bracketTextOf(const MExpression& side)
{
    // The writer rewrites fraction leaves as it goes, so it works on a copy.
    MExpression copy(side);
    CString out;
    toBracketText(copy, out, false, 0);
    return out;
}

// Hashes are compared as the signed 32-bit values they are handed out as.
std::pair<quint32, quint32> orderPair(quint32 a, quint32 b)
{
    // With 1 and 0xFFFFFFFF the second counts as -1 and comes first. Comparing them unsigned would
    // give the other order and so other hash values.
    if (qint32(a) > qint32(b))
        std::swap(a, b);
    return {a, b};
}

qint32 readVersion(CArchive& ar)
{
    const qint32 version = ar.readInt32();
    // Checked before the number is judged, because a value read past the end does not come from
    // the record. Versions below 1 raise the same exception as a record cut short.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kRelationVersion)
        throwFutureVersion();
    if (version < 1)
        MArchiveEndOfFile().raise();
    return version;
}

} // namespace

// ---- MBinaryRelation ---------------------------------------------------------------------------

MBinaryRelation::MBinaryRelation()
    : m_left(0)
    , m_right(0)
{
}

MBinaryRelation::MBinaryRelation(const MExpression& left, const MExpression& right)
    : m_left(left)
    , m_right(right)
{
}

MBinaryRelation::MBinaryRelation(const MBinaryRelation& other) = default;

MBinaryRelation& MBinaryRelation::operator=(const MBinaryRelation& other)
{
    if (this != &other) {
        m_left = other.m_left;
        m_right = other.m_right;
    }
    return *this;
}

MBinaryRelation::~MBinaryRelation() = default;

void MBinaryRelation::setSides(const MExpression& left, const MExpression& right)
{
    m_left = left;
    m_right = right;
}

// The sides are joined into one sum and asked once, so a letter standing on both sides is not
// added up from two separate counts.
int MBinaryRelation::variableCount(bool excludeE, bool excludePi) const
{
    return (m_left + m_right).variableCount(excludeE, excludePi);
}

QByteArray MBinaryRelation::variableLetters(bool excludeE, bool excludePi) const
{
    return (m_left + m_right).variableLetters(excludeE, excludePi);
}

// The same options object goes to the left side and then to the right, so whatever the first call
// changes in it is there for the second.
void MBinaryRelation::transformSides(MTransformOp operation, MTransformOptions* options)
{
    m_left.transform(operation, options);
    m_right.transform(operation, options);
}

void MBinaryRelation::toMixedNumbers()
{
    // Each side is converted on its own and replaced only on success, so one that has no mixed
    // form stays as it is.
    for (MExpression* side : {&m_left, &m_right}) {
        MExpression mixed;
        if (side->toMixedNumber(mixed))
            *side = std::move(mixed);
    }
}

bool MBinaryRelation::largestNumber(double& out) const
{
    double a = 0.0;
    double b = 0.0;
    // Both sides must have a number. If one has none the answer is false and out is left
    // untouched, even when the other side has one.
    if (!m_left.largestNumber(a) || !m_right.largestNumber(b))
        return false;
    out = std::max(a, b);
    return true;
}

void MBinaryRelation::invalidateLayout()
{
    m_left.invalidateLayout();
    m_right.invalidateLayout();
}

bool MBinaryRelation::isIllegal() const
{
    return !m_left.isValid() || !m_right.isValid();
}

bool MBinaryRelation::isFlat() const
{
    return MExpressionMarkup::isFlat(m_left) && MExpressionMarkup::isFlat(m_right);
}

bool MBinaryRelation::containsKind(int kind) const
{
    return m_left.containsKind(kind) || m_right.containsKind(kind);
}

// Goes back to the derived class through drawWithFont, which picks the sign and calls drawAround.
MBoxSize MBinaryRelation::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return drawWithFont(painter, position, baseFont(), measureOnly != 0);
}

bool MBinaryRelation::hasMarkup(MarkupFormat format) const
{
    return m_left.hasMarkup(format) && m_right.hasMarkup(format);
}

QList<MPrintable*> MBinaryRelation::children() const
{
    // The digit questions only read the children.
    return {const_cast<MExpression*>(&m_left), const_cast<MExpression*>(&m_right)};
}

int MBinaryRelation::maxDecimalPlaces() const
{
    return std::max(m_left.maxDecimalPlaces(), m_right.maxDecimalPlaces());
}

MBoxSize MBinaryRelation::drawAround(
    QPainter* painter, MIntPoint& position, const QFont& font, const QString& sign, bool measureOnly) const
{
    // Left side, sign and right side share position, and box is extended in the same order, so the
    // three calls must keep their sequence.
    MBoxSize box = MExpressionLayout::drawExpression(
        m_left, painter, position, font, false, false, false, measureOnly, false);
    box.extendBeside(drawTextBox(painter, symbolFont(font, false), sign, position, measureOnly));
    box.extendBeside(MExpressionLayout::drawExpression(
        m_right, painter, position, font, false, false, false, measureOnly, false));
    return box;
}

void MBinaryRelation::makeUnread()
{
    m_left.clear();
    m_right.clear();
}

// ---- MEquation ---------------------------------------------------------------------------------

MEquation::MEquation() = default;

MEquation::MEquation(const MExpression& left, const MExpression& right)
    : MBinaryRelation(left, right)
{
}

MEquation::MEquation(const MBinaryRelation& other)
    : MBinaryRelation(other)
{
}

MEquation::MEquation(const MEquation& other) = default;

MEquation::MEquation(const char* text)
{
    const char* source = text ? text : "";
    int parentheses = 0;
    int brackets = 0;
    bool quoted = false;
    int at = -1;
    int count = 0;
    int length = 0;
    // Counts the "=" signs that stand outside quotes, parentheses and brackets. In "f(a=1)=2" the
    // first lies at depth 1 and is passed over, so at is 6 and count is 1. "a=b=c" gives 2, and an
    // unclosed "(a=b" gives 0; neither is accepted.
    for (; source[length]; ++length) {
        const char c = source[length];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '(')
            ++parentheses;
        else if (c == ')')
            --parentheses;
        else if (c == '[')
            ++brackets;
        else if (c == ']')
            --brackets;
        else if (c == '=' && parentheses == 0 && brackets == 0) {
            at = length;
            ++count;
        }
    }
    // Each side trimmed where it lies, and copied once to be read.
    const auto side = [source](int start, int end) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (start < end && blank(source[end - 1]))
            --end;
        while (start < end && blank(source[start]))
            ++start;
        return std::string(source + start, size_t(end - start));
    };
    // at is used only when exactly one sign was found. Otherwise both texts stay empty, so the
    // test below covers a missing sign, several signs and a blank side alike.
    const std::string leftText = count == 1 ? side(0, at) : std::string();
    const std::string rightText = count == 1 ? side(at + 1, length) : std::string();
    if (leftText.empty() || rightText.empty()) {
        // Not an equation: a 0 = 0 here would be a valid identity that solves to every real.
        makeUnread();
        return;
    }
    m_left = MExpression(leftText.c_str());
    m_right = MExpression(rightText.c_str());
    // Applied to sides read from text; the constructor that takes expressions stores them as they
    // come.
    transformSides(MTransformOp::TidyLeaves);
}

MEquation& MEquation::operator=(const MEquation& other)
{
    MBinaryRelation::operator=(other);
    return *this;
}

MEquation::~MEquation() = default;

void MEquation::setZero()
{
    m_left = MExpression(0);
    m_right = MExpression(0);
}

CString MEquation::toText() const
{
    return toLinearText(m_left) + " = " + toLinearText(m_right);
}

CString MEquation::toBracketText() const
{
    return "[" + bracketTextOf(m_left) + " = " + bracketTextOf(m_right) + "]";
}

CString MEquation::markup(MarkupFormat format) const
{
    return joinMarkup(format, m_left.markup(format), "=", m_right.markup(format));
}

// markup does not test the sides itself, so callers should ask here before using its result.
bool MEquation::hasMarkup(MarkupFormat format) const
{
    return !isIllegal() && MBinaryRelation::hasMarkup(format);
}

MBoxSize MEquation::drawWithFont(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    return drawAround(painter, position, font, " " + symbolGlyph(kEqualsGlyph) + " ", measureOnly);
}

qint32 MEquation::hash() const
{
    // Ordering the hashes makes swapped sides hash alike: 5 and 2 give 2 * 97 + 5 = 199 either
    // way, although operator== tells the two equations apart. The arithmetic is unsigned, so
    // overflow wraps.
    const auto [a, b] = orderPair(m_left.hash(), m_right.hash());
    return qint32(a * 97u + b);
}

bool MEquation::operator==(const MEquation& other) const
{
    return m_left == other.m_left && m_right == other.m_right;
}

// ---- MApproximation ----------------------------------------------------------------------------

MApproximation::MApproximation() = default;

MApproximation::MApproximation(const MExpression& left, const MExpression& right)
    : MEquation(left, right)
{
}

MApproximation::MApproximation(const MBinaryRelation& other)
    : MEquation(other)
{
}

MApproximation::MApproximation(const MApproximation& other) = default;

MApproximation::MApproximation(const char* text)
{
    CString source(text ? text : "");
    // Either spelling loses its "~": "x ~= 3" and "x =~ 3" both become "x = 3". A sign at index 0
    // has no left side and counts as not found, and a plain "=" is not accepted as an
    // approximation. Just one sign is reduced, so a second "=" outside quotes and brackets makes
    // MEquation's parser give up.
    int at = source.find("~=");
    if (at > 0) {
        source.removeRange(at, 1);
    } else {
        at = source.find("=~");
        if (at > 0)
            source.removeRange(at + 1, 1);
    }
    if (at <= 0) {
        makeUnread();
        return;
    }
    MEquation::operator=(MEquation(source.constData()));
}

MApproximation& MApproximation::operator=(const MApproximation& other)
{
    MEquation::operator=(other);
    return *this;
}

MApproximation::~MApproximation() = default;

CString MApproximation::toText() const
{
    return toLinearText(m_left) + " ~= " + toLinearText(m_right);
}

CString MApproximation::toBracketText() const
{
    return "[" + bracketTextOf(m_left) + " ~= " + bracketTextOf(m_right) + "]";
}

CString MApproximation::markup(MarkupFormat format) const
{
    // Any format other than Latex gets "~~", including one added later.
    const char* sign = format == MarkupFormat::Latex ? "\\approx" : "~~";
    return joinMarkup(format, m_left.markup(format), sign, m_right.markup(format));
}

MBoxSize MApproximation::drawWithFont(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    return drawAround(painter, position, font, " " + symbolGlyph(kAlmostEqualGlyph) + " ", measureOnly);
}

qint32 MApproximation::hash() const
{
    // The factor differs from the one in MEquation::hash, so side hashes 2 and 5 give 187 here and
    // 199 there.
    const auto [a, b] = orderPair(m_left.hash(), m_right.hash());
    return qint32(a * 91u + b);
}

// ---- Records -----------------------------------------------------------------------------------

void writeEquation(CArchive& ar, const MEquation& equation)
{
    ar.writeInt32(kRelationVersion);
    writeExpression(ar, equation.leftRef());
    writeExpression(ar, equation.rightRef());
}

void readEquation(CArchive& ar, MEquation& equation)
{
    readVersion(ar);
    // Read aside, so a damaged record leaves the equation as it was.
    MExpression left;
    MExpression right;
    readExpression(ar, left);
    readExpression(ar, right);
    equation.setSides(left, right);
}

void writeApproximation(CArchive& ar, const MApproximation& approximation)
{
    // An approximation's record is a version followed by a complete equation record with a version
    // of its own: 1, 1, left, right. readApproximation has to read both numbers.
    ar.writeInt32(kRelationVersion);
    writeEquation(ar, approximation);
}

void readApproximation(CArchive& ar, MApproximation& approximation)
{
    readVersion(ar);
    readEquation(ar, approximation);
}
