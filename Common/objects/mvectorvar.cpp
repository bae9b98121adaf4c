/*
 * Keeps a vector's name in one of two forms and turns it into text, markup, a hash, a stored
 * record and a drawing. setFromText() picks the form: either the entry names the vector and m_text
 * is empty, or m_text holds an explicit name that takes precedence when the name is shown or
 * written. A process-wide style chooses bold or arrow for entry-named vectors. layout() and
 * markup() read that style on each call, so a change affects only what is laid out or written
 * afterwards.
 */
#include "objects/mvectorvar.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/mscanning.h"
#include "foundation/text/mtextutil.h"
#include "notation/mexpressionlayout.h"
#include "notation/mmathobject.h"
#include "values/mmarkup.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdlib>

KELBOR_IMPLEMENT_SERIAL(MVectorVar, CObject, 1)

namespace {

// Relaxed access is enough because this single value is all that is shared; no other data is
// published through it.
std::atomic<int> g_vectorStyle {0};

// The zero vector's digit: what a vector variable shows before anything names it.
constexpr char kDefaultSymbol = 48;

// Characters, not bytes: a name may hold UTF-8 letters.
int characterCount(const CString& text)
{
    // Counts UTF-16 units after decoding, so a two-byte accented letter counts as 1 and a
    // character outside the basic plane as 2.
    return text.toQString().size();
}

// Names reach the page's maths renderer inside a command argument; a backslash, a script sign or a
// dollar could smuggle commands in, so only names without any active character are written.
bool isInertName(const CString& text)
{
    for (int i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text.charAt(i));
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and cannot be an ASCII command
        // character. A1 passes; A_1 fails at the underscore.
        if (c >= 0x80 || c == ' ' || c == '\'' || (c >= '0' && c <= '9') || isAsciiLetter(char(c)))
            continue;
        return false;
    }
    return true;
}

int bgrOf(const QColor& colour)
{
    // Red goes in the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

std::unique_ptr<MAttachedObject> readVectorVarText(const CString& text)
{
    CString trimmed(text);
    // setFromText() does not trim, and a leading blank would fail its first-letter tests.
    trimmed.trim();
    auto v = std::make_unique<MVectorVar>();
    if (!v->setFromText(trimmed))
        return nullptr;
    return v;
}

// Runs during static initialisation. The constant exists for that side effect, and the default
// constructor mentions it so that it counts as used.
const bool registered = MAttachedObject::registerKind(
    {MVectorVar::kKind, &makeAttached<MVectorVar>, &readVectorVarText, nullptr});

} // namespace

int vectorStyle()
{
    return g_vectorStyle.load(std::memory_order_relaxed);
}

void setVectorStyle(int style)
{
    // layout() and markup() compare the style with 1 and isFlat() with 0, so a stored 2 would
    // match neither.
    g_vectorStyle.store(style != 0 ? 1 : 0, std::memory_order_relaxed);
}

MVectorVar::MVectorVar()
    : m_entry(kDefaultSymbol, 1, nullptr)
{
    Q_UNUSED(registered)
}

MVectorVar::MVectorVar(char symbol, MMathObject* subscript)
    : m_entry(symbol, 1, std::unique_ptr<MSubscript>(subscript))
{
}

MVectorVar::MVectorVar(const MVectorVar& other)
    : CObject(other)
    , MAttachedKind(other)
    , m_entry(other.m_entry)
    , m_text(other.m_text)
{
}

MVectorVar& MVectorVar::operator=(const MVectorVar& other)
{
    if (this != &other) {
        m_entry = other.m_entry;
        m_text = other.m_text;
    }
    return *this;
}

MVectorVar::~MVectorVar() = default;

bool MVectorVar::setFromText(const CString& text)
{
    if (text.length() == 1 && isAsciiLetter(text.charAt(0))) {
        m_entry = MVariableEntry(text.charAt(0), 1, nullptr);
        // The old explicit name has to go, because name() and hash() prefer m_text whenever it
        // holds anything.
        m_text.empty();
        return true;
    }
    MTerm term;
    // Coefficient, variable count and exponent must all fit, since the entry alone is kept and the
    // rest of the term is dropped. A term with coefficient 2, such as 2v, fails here and then
    // fails the leading-letter test below.
    if (parseTerm(term, text.constData()) && term.coefficientRef() == MNumber(1)
        && term.variables().variableCount(false, false) == 1 && term.variables().entryAt(0).exponent() == 1) {
        m_entry = term.variables().entryAt(0);
        m_text.empty();
        return true;
    }
    if (text.length() < 2 || !isAsciiLetter(text.charAt(0)))
        return false;
    // The entry keeps its former value here, so code that wants the name must test m_text first.
    m_text = text;
    return true;
}

CString MVectorVar::name() const
{
    return m_text.isEmpty() ? m_entry.nameText() : m_text;
}

bool MVectorVar::hasSubscript() const
{
    return m_text.isEmpty() && m_entry.hasSubscript();
}

bool MVectorVar::operator==(const MVectorVar& other) const
{
    return sameVariable(m_entry, other.m_entry);
}

bool MVectorVar::isValid() const
{
    if (!m_text.isEmpty())
        return true;
    // The signed cast makes codes 128 to 255 negative, so only 1 to 127 pass; the default symbol
    // 48 is valid.
    return static_cast<signed char>(m_entry.symbol()) > 0 && m_entry.exponent() == 1;
}

bool MVectorVar::isFlat() const
{
    // An arrow, whether it comes from the style or from an explicit name, rules out a flat vector.
    return m_text.isEmpty() && vectorStyle() == 0 && m_entry.isFlat();
}

qint32 MVectorVar::hash() const
{
    if (!m_text.isEmpty())
        return qint32(quint32(textHash(m_text)) * 1001u);
    // Unsigned arithmetic lets large products wrap instead of overflowing a signed integer. For A,
    // code 65, the value is 65 * 100013 = 6500845 before any subscript is mixed in.
    quint32 h = quint32(qint32(static_cast<signed char>(m_entry.symbol()))) * 100013u;
    if (m_entry.subscript())
        h -= 9u * quint32(MMathObject::ofSubscript(m_entry.subscript())->hash());
    return qint32(h);
}

bool MVectorVar::containsKind(int kind) const
{
    return m_entry.subscript() && m_entry.subscript()->containsKind(kind);
}

bool MVectorVar::largestNumber(double& out) const
{
    if (!m_entry.subscript()) {
        out = 0.0;
        return true;
    }
    return MMathObject::ofSubscript(m_entry.subscript())->largestNumber(out);
}

void MVectorVar::invalidateLayout()
{
    if (m_entry.subscript())
        MMathObject::ofSubscript(m_entry.subscript())->invalidateLayout();
}

CString MVectorVar::bracketText() const
{
    CString out("vector(");
    out += m_text.isEmpty() ? MTerm(m_entry).text() : m_text;
    out += ")";
    return out;
}

MBoxSize MVectorVar::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    MBoxSize box;
    return layout(box, painter, origin, font, measureOnly);
}

bool MVectorVar::removeDoubleNegation()
{
    m_entry.removeDoubleNegation();
    return false;
}

void MVectorVar::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        // The order version, entry, name is the record format; the loading branch reads the same
        // order.
        ar.writeInt32(kVersion);
        writeVariableEntry(ar, m_entry);
        ar << m_text;
        return;
    }
    const qint32 version = ar.readInt32();
    // The version means nothing if the archive ended while reading it, so this test comes before
    // the comparison.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // Read into fresh fields, so that a damaged record leaves the vector as it was.
    MVariableEntry entry;
    CString text;
    readVariableEntry(ar, entry);
    ar >> text;
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_entry = std::move(entry);
    m_text = text;
}

bool MVectorVar::hasMarkup(MarkupFormat format) const
{
    if (m_text.isEmpty())
        return m_entry.hasMarkup(format);
    // markup() does not repeat these tests, so callers need to ask here before writing a name.
    return hasNoMarkupDelimiters(format, m_text) && isInertName(m_text);
}

CString MVectorVar::markup(MarkupFormat format) const
{
    if (format == MarkupFormat::Latex) {
        if (!m_text.isEmpty()) {
            const int n = characterCount(m_text);
            if (n == 1)
                return joinMarkup(format, "\\vec", m_text);
            // An explicit name of two characters, such as AB, still goes under \vec; ABC gets the
            // longer \overrightarrow.
            if (n == 2)
                return CString("\\vec{") + m_text + "}";
            return CString("\\overrightarrow{") + m_text + "}";
        }
        const CString m = m_entry.markup(format);
        if (vectorStyle() == 1)
            return characterCount(m) == 1 ? joinMarkup(format, "\\vec", m) : CString("\\vec{") + m + "}";
        if (isNamedSymbol(m_entry.symbol()))
            return CString("\\boldsymbol{") + m + "}";
        return joinMarkup(format, "{\\bf", m + "}");
    }
    const CString m = m_text.isEmpty() ? m_entry.markup(format) : m_text;
    // An explicit name takes the arrow command even in bold style, matching the form chosen in
    // layout().
    const char* command = !m_text.isEmpty() || vectorStyle() == 1 ? "vec" : "bb";
    if (isAtomicAsciiMath(m, false, false))
        return joinMarkup(format, command, m);
    return CString(command) + "(" + m + ")";
}

QList<MPrintable*> MVectorVar::children() const
{
    if (!m_entry.subscript())
        return {};
    return MMathObject::ofSubscript(m_entry.subscript())->children();
}

MBoxSize MVectorVar::layout(
    MBoxSize& out, QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    const MScratchPainter scratch(painter);
    // Without a real painter there is nothing to paint on, so the call is reduced to measuring.
    if (scratch.isScratch())
        measureOnly = true;

    const int preference = vectorStyle();
    // An explicit name is drawn in form 1 whatever the style. Typeface and arrow follow form,
    // while the spacing before and after the letter follows preference.
    const int form = m_text.isEmpty() ? preference : 1;
    const char symbol = m_entry.symbol();
    const int code = static_cast<unsigned char>(symbol);

    const QFont uprightSymbols = symbolFont(font, false);
    QFont symbols = uprightSymbols;
    QFont letters(font);
    if (form == 0) {
        letters.setWeight(75);
        symbols.setWeight(75);
    } else {
        letters = italicFont(font);
    }
    const int sp = spaceWidth(painter, letters);

    MBoxSize result;
    // The box widens in both modes, but position moves only when painting, so measuring and
    // painting arrive at the same width.
    auto advance = [&](int dx) {
        result.setWidth(result.width() + dx);
        if (!measureOnly)
            position.x += dx;
    };

    const int startX = position.x;
    int lead = 0;
    // The bold j gets extra room on its left: with sp = 20 the lead is 4.
    if (preference == 1)
        lead = leadingItalicSpace(code, sp);
    else if (symbol == 'j')
        lead = sp / 5;
    advance(lead);

    // What is shown, and in which font.
    QString shown;
    QFont shownFont = letters;
    if (!m_text.isEmpty()) {
        shown = m_text.toQString();
    } else {
        shown = m_entry.glyph();
        if (isNamedSymbol(symbol))
            shownFont = form == 1 && (symbol == SymbolTheta || symbol == SymbolPhi) ? symbolFont(font, true)
                                                                                    : symbols;
    }

    // Saved now because drawing the text moves position, while the arrow must start from where the
    // ink began.
    const int inkX = startX + lead;
    MBoxSize run;
    if (m_text.isEmpty() && symbol == SymbolRaisedEllipsis) {
        shown = symbolGlyph(75);
        shownFont = symbols;
        MIntPoint probe(0, 0);
        // Measured first because the vertical shift depends on the ascent: 50 gives 50 * 21 / 100
        // = 10. Drawing then moves the copy, raised, so position.x is advanced by hand.
        run = drawTextBox(painter, shownFont, shown, probe, true);
        if (!measureOnly) {
            MIntPoint raised(position.x, position.y + run.ascent() * 21 / 100);
            drawTextBox(painter, shownFont, shown, raised, false);
            position.x += run.width();
        }
    } else {
        run = drawTextBox(painter, shownFont, shown, position, measureOnly);
    }

    int arrowEnd = 0;
    if (form == 1) {
        const QFontMetrics metrics(shownFont, painter->device());
        const QString glyphs = textForFont(shownFont, shown);
        const QRect r
            = glyphs.size() == 1 ? metrics.boundingRect(glyphs.at(0)) : metrics.boundingRect(glyphs);
        // Measured from startX, like the box width. With r.right() = 20, sp = 12 and no lead, the
        // arrow ends at 27.
        arrowEnd = r.right() + 7 * sp / 12 + lead;
        if (!measureOnly) {
            // QRect::right() is left + width - 1, hence the + 1: ink from 3 to 17 is 15 wide, and
            // sp = 12 adds 7 for the overhang.
            MLineSegment arrow(MPoint(0, sp), MPoint(r.right() - r.left() + 1 + 7 * sp / 12, sp), CString());
            arrow.style.setLineStyle(0x100);
            arrow.segment()->style.setLineStyle(0x100);
            arrow.addEndArrow(0.4, true);
            arrow.setColorKeepingAlpha(bgrOf(painter->pen().color()));
            const MIntPoint at(inkX + r.left(), position.y + std::abs(r.top()));
            arrow.paint(painter, &at, false);
        }
    }

    MIntPoint probe(0, 0);
    const MBoxSize plus = drawTextBox(painter, uprightSymbols, QStringLiteral("+"), probe, true);
    // Height and depth come from a plus sign in the upright symbol font, so they do not vary with
    // the letter shown; only the width is the run's own.
    run.setHeight(plus.height());
    run.setDepth(plus.depth());
    result.extendBeside(run);

    int trail = 0;
    // Multiplying before dividing keeps precision in the f case: sp = 9 gives 18 / 5 = 3.
    if (preference == 1)
        trail = trailingItalicSpace(code, sp);
    else if (symbol == 'f')
        trail = 2 * sp / 5;
    else if (symbol == 'k' || symbol == 'K' || symbol == 'R' || symbol == SymbolMu)
        trail = sp / 10;
    advance(trail);

    if (hasSubscript()) {
        MMathObject& subscript = *MMathObject::ofSubscript(m_entry.subscript());
        const int sp2 = spaceWidth(painter, scriptFont(symbols));
        // The size is set on the subscript object itself, even in a measuring pass, and must
        // precede the measurement below.
        subscript.setSize(sevenTwelfthsSize(font));
        MIntPoint zero(0, 0);
        const MBoxSize sub = MExpressionLayout::drawMathObject(subscript, nullptr, zero, true);
        if (!measureOnly) {
            MIntPoint at(position.x, position.y + sp2 - sub.ascent());
            MExpressionLayout::drawMathObject(subscript, painter, at, false);
        }
        const int ascent = result.ascent();
        // The subscript may deepen the box but not raise it: with sub.height() = 14 and sp2 = 4
        // the depth is at least 10, and the saved ascent is written back.
        result.setDepth(std::max(result.depth(), sub.height() - sp2));
        result.setAscent(ascent);
        advance(sub.width());
    }

    // A subscript may already reach past the arrow, so only the shortfall is added: width 22 and
    // arrowEnd 27 add 5.
    if (form == 1 && result.width() < arrowEnd)
        advance(arrowEnd - result.width());

    out = result;
    return result;
}
