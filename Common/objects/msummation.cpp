#include "objects/msummation.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mmarkup.h"
#include "objects/mcalculustext.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

using namespace calculustext;

namespace {

constexpr int kSigmaGlyph = 74; // capital sigma in the symbol face
constexpr qint32 kEquationVersion = 1;
constexpr int kNormalize = 605;

// The index equation "i = 1" as its two sides.  Anything but exactly one "=" with text on both
// sides gives illegal sides: a complete summation that is not valid, never the identity 0 = 0.
void readIndexEquation(
    const CString& text, std::unique_ptr<MExpression>& left, std::unique_ptr<MExpression>& right)
{
    const int eq = text.find('=');
    if (eq < 0 || text.find('=', eq + 1) >= 0) {
        left = std::make_unique<MExpression>();
        right = std::make_unique<MExpression>();
        left->clear();
        right->clear();
        return;
    }
    left = readPart(text.substring(0, eq));
    right = readPart(text.substringFrom(eq + 1));
}

std::unique_ptr<MAttachedObject> makeSummation()
{
    return std::make_unique<MSummation>();
}

std::unique_ptr<MAttachedObject> readSummationText(const CString& text)
{
    auto s = std::make_unique<MSummation>(text.constData());
    if (!s->isComplete())
        return nullptr;
    return s;
}

const bool registered
    = MAttachedObject::registerKind({MSummation::kKind, &makeSummation, &readSummationText, nullptr});

} // namespace

MSummation::MSummation() = default;

MSummation::MSummation(const MExpression& indexVariable, const MExpression& lowerLimit,
    const MExpression& upperLimit, const MExpression& body)
    : m_indexVariable(std::make_unique<MExpression>(indexVariable))
    , m_lowerLimit(std::make_unique<MExpression>(lowerLimit))
    , m_upperLimit(std::make_unique<MExpression>(upperLimit))
    , m_body(std::make_unique<MExpression>(body))
{
}

MSummation::MSummation(const char* text)
{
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
    readIndexEquation(from, m_indexVariable, m_lowerLimit);
    m_upperLimit = readPart(to);
    m_body = readPart(of);
}

MSummation::MSummation(const MSummation& other)
    : MAttachedObject(other)
{
    *this = other;
}

MSummation& MSummation::operator=(const MSummation& other)
{
    if (this == &other)
        return *this;
    clear();
    if (other.isComplete()) {
        m_indexVariable = copyOf(other.m_indexVariable);
        m_lowerLimit = copyOf(other.m_lowerLimit);
        m_upperLimit = copyOf(other.m_upperLimit);
        m_body = copyOf(other.m_body);
    }
    return *this;
}

MSummation::~MSummation() = default;

void MSummation::clear()
{
    m_indexVariable.reset();
    m_lowerLimit.reset();
    m_upperLimit.reset();
    m_body.reset();
}

bool MSummation::isComplete() const
{
    return m_indexVariable && m_lowerLimit && m_upperLimit && m_body;
}

bool MSummation::isValid() const
{
    return isComplete() && m_indexVariable->isValid() && m_lowerLimit->isValid() && m_upperLimit->isValid()
        && m_body->isValid();
}

bool MSummation::largestNumber(double& out) const
{
    if (!isComplete())
        return false;
    double best = 0.0;
    bool first = true;
    for (const MExpression* part :
        {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()}) {
        double v = 0.0;
        if (!part->largestNumber(v))
            return false;
        best = first ? v : std::max(best, v);
        first = false;
    }
    out = best;
    return true;
}

void MSummation::invalidateLayout()
{
    for (MExpression* part : {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()})
        if (part)
            part->invalidateLayout();
}

bool MSummation::containsKind(int kind) const
{
    for (const MExpression* part :
        {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()})
        if (part && part->containsKind(kind))
            return true;
    return false;
}

bool MSummation::operator==(const MSummation& other) const
{
    if (!isComplete() || !other.isComplete())
        return isComplete() == other.isComplete();
    return *m_indexVariable == *other.m_indexVariable && *m_lowerLimit == *other.m_lowerLimit
        && *m_upperLimit == *other.m_upperLimit && *m_body == *other.m_body;
}

qint32 MSummation::hash() const
{
    if (!isComplete())
        return 0;
    // The equation's share is symmetric in its sides, as the equation's own hash is.
    const quint32 equation = m_indexVariable->hash() + m_lowerLimit->hash();
    return qint32(equation * 30000u + m_upperLimit->hash() * 200u + m_body->hash());
}

CString MSummation::toLinearText() const
{
    if (!isComplete())
        return CString("Invalid Summation");
    CString out("sum from [");
    out += partBracketText(*m_indexVariable, false);
    out += " = ";
    out += partBracketText(*m_lowerLimit, false);
    out += "] to ";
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

MBoxSize MSummation::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    if (!isComplete())
        return drawNotice(painter, origin, font, "Invalid summation", measureOnly);

    const QFont sigmaF = sigmaFont(font);
    const QFont limitF = limitFont(font);
    const QString sigma = symbolGlyph(kSigmaGlyph);
    const bool bodyParens = m_body->kind() == MExpression::Sum;
    const int ox = origin.x;
    const int oy = origin.y;

    MIntPoint at(0, 0);
    const MBoxSize S = drawTextBox(painter, sigmaF, sigma, at, true);
    // The index equation: variable, " = ", lower limit on one baseline.
    const MBoxSize left = m_indexVariable->draw(painter, at, limitF, false, false, false, true, false);
    const MBoxSize sign = drawTextBox(painter, limitF, QStringLiteral(" = "), at, true);
    const MBoxSize right = m_lowerLimit->draw(painter, at, limitF, false, false, false, true, false);
    const MBoxSize E = left.beside(sign).beside(right);
    const MBoxSize U = m_upperLimit->draw(painter, at, limitF, false, false, false, true, false);
    const MBoxSize B = m_body->draw(painter, at, font, bodyParens, false, false, true, false);

    const int c = std::max({S.width(), E.width(), U.width()});
    const MIntPoint sigmaAt(ox + c / 2 - S.width() / 2, oy - S.height() / 8);
    const MIntPoint equationAt(ox + c / 2 - E.width() / 2, oy - (5 * S.depth()) / 10 - E.ascent());
    const MIntPoint upperAt(ox + c / 2 - U.width() / 2, sigmaAt.y + (7 * S.ascent()) / 10 + U.depth());
    const MIntPoint bodyAt(ox + c + S.width() / 5, oy);

    const int ascent = std::max(B.ascent(), upperAt.y + U.ascent() - oy);
    const int depth = std::max(B.depth(), oy - equationAt.y + E.depth());
    const int width = c + S.width() / 5 + B.width();

    if (!measureOnly) {
        MIntPoint p = sigmaAt;
        drawTextBox(painter, sigmaF, sigma, p, false);
        p = equationAt;
        m_indexVariable->draw(painter, p, limitF, false, false, false, false, false);
        drawTextBox(painter, limitF, QStringLiteral(" = "), p, false);
        m_lowerLimit->draw(painter, p, limitF, false, false, false, false, false);
        p = upperAt;
        m_upperLimit->draw(painter, p, limitF, false, false, false, false, false);
        p = bodyAt;
        m_body->draw(painter, p, font, bodyParens, false, false, false, false);
        origin.x = ox + width;
    }
    return MBoxSize(width, ascent + depth, depth);
}

bool MSummation::hasMarkup(MarkupFormat format) const
{
    if (!isValid())
        return false;
    for (const MExpression* part :
        {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()})
        if (!part->hasMarkup(format))
            return false;
    return true;
}

CString MSummation::markup(MarkupFormat format) const
{
    if (!isComplete())
        return CString();
    const CString e = joinMarkup(format, expressionMarkup(*m_indexVariable, format, false), "=",
        expressionMarkup(*m_lowerLimit, format, false));
    const CString u = expressionMarkup(*m_upperLimit, format, false);
    const CString b = expressionMarkup(*m_body, format, m_body->kind() == MExpression::Sum);
    CString head;
    if (format == MarkupFormat::Latex) {
        head = "\\sum_{";
        head += e;
        head += "}^";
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

QList<MPrintable*> MSummation::children() const
{
    QList<MPrintable*> out;
    if (isComplete())
        out << m_indexVariable.get() << m_lowerLimit.get() << m_upperLimit.get() << m_body.get();
    return out;
}

void MSummation::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kSchema);
        writePresence(ar, isComplete());
        if (!isComplete())
            return;
        ar.writeInt32(kEquationVersion);
        writeExpression(ar, *m_indexVariable);
        writeExpression(ar, *m_lowerLimit);
        writeExpression(ar, *m_upperLimit);
        writeExpression(ar, *m_body);
        return;
    }
    readSchema(ar, kSchema);
    const bool present = readPresence(ar);
    clear();
    if (!present)
        return;
    readSchema(ar, kEquationVersion);
    // Read into new parts and keep them only once the whole record has been read.
    auto index = std::make_unique<MExpression>();
    auto lower = std::make_unique<MExpression>();
    auto upper = std::make_unique<MExpression>();
    auto body = std::make_unique<MExpression>();
    readExpression(ar, *index);
    readExpression(ar, *lower);
    readExpression(ar, *upper);
    readExpression(ar, *body);
    m_indexVariable = std::move(index);
    m_lowerLimit = std::move(lower);
    m_upperLimit = std::move(upper);
    m_body = std::move(body);
}

std::unique_ptr<MAttachedObject> MSummation::clone() const
{
    return std::make_unique<MSummation>(*this);
}

void MSummation::assign(const MAttachedObject& other)
{
    if (other.attachedKind() == kKind)
        *this = static_cast<const MSummation&>(other);
}

bool MSummation::equals(const MAttachedObject& other) const
{
    return other.attachedKind() == kKind && *this == static_cast<const MSummation&>(other);
}

void MSummation::transformParts(int operation)
{
    for (MExpression* part : {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()})
        if (part)
            part->transform(operation);
}

void MSummation::removeDoubleNegation()
{
    for (MExpression* part : {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()})
        if (part)
            part->removeDoubleNegation();
}

void MSummation::setDisplayOption(int code)
{
    for (MExpression* part : {m_indexVariable.get(), m_lowerLimit.get(), m_upperLimit.get(), m_body.get()})
        if (part)
            part->setDisplayOption(code);
}
