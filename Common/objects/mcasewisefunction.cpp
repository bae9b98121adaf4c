/*
 * Reads a function given in pieces from bracket text, holds it as two parallel vectors, and writes
 * it back as bracket text, markup or a laid-out figure. parse walks the text pair by pair through
 * nextCondition and nextBrackets; the writers then walk both vectors by index, so these must stay
 * equally long. During static initialisation appendPiecewiseFunction is registered with MMathList
 * as a reader of bracket parts. The figure it appends carries the bracket text, so the layout can
 * be traced back to its source.
 */
#include "objects/mcasewisefunction.h"
#include "notation/mbrackettext.h"

#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "foundation/text/mscanning.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mtable.h"
#include "notation/mverticallist.h"
#include "values/mmarkup.h"
#include "values/mpoint.h"

namespace {

// Conditions are read as lines of maths wrapped to this width (six inches in twips).
constexpr int kConditionWidth = 8640;
// Label alignment bits: 1 left end, 16 vertical centre on the anchor.
constexpr int kLabelAlignment = 17;

struct BracketPart
{
    int open = -1;
    int close = -1;
    // An empty pair "[]" counts as found, since close is then open + 1; the initial -1 values do
    // not.
    bool found() const { return open >= 0 && close > open; }
};

// The next "[...]" whose "[" is at or after start.  The scanner's empty-keyword search would skip
// a bracket that starts exactly at start (it counts it as depth first), and pieces may follow one
// another without a separator.
BracketPart nextBrackets(const CString& text, int start)
{
    BracketPart part;
    const int open = text.find('[', start < 0 ? 0 : start);
    if (open < 0)
        return part;
    // The search runs on the text from the bracket onwards, so the result is relative to open and
    // is added to it below. A result of 0 or less leaves the part not found.
    const int offset = matchingBracketIndex(text.constData() + open, 0);
    if (offset > 0) {
        part.open = open;
        part.close = open + offset;
    }
    return part;
}

BracketPart nextCondition(const CString& text, int start)
{
    BracketPart part;
    int open = -1;
    int close = -1;
    if (findKeywordBrackets(text, CString("if"), open, close, start)) {
        part.open = open;
        part.close = close;
    }
    return part;
}

CString inside(const CString& text, const BracketPart& part)
{
    return text.substring(part.open + 1, part.close - part.open - 1);
}

CString withBrackets(const CString& text, const BracketPart& part)
{
    return text.substring(part.open, part.close - part.open + 1);
}

} // namespace

MPiecewiseFunction::MPiecewiseFunction() = default;

MPiecewiseFunction::MPiecewiseFunction(const MPiecewiseFunction& other)
{
    *this = other;
}

MPiecewiseFunction& MPiecewiseFunction::operator=(const MPiecewiseFunction& other)
{
    // Without this test, clear() would destroy the pieces of a self-assigned function before they
    // were copied.
    if (this == &other)
        return *this;
    clear();
    for (int i = 0; i < other.count(); ++i)
        append(*other.m_pieces[size_t(i)], *other.m_conditions[size_t(i)]);
    return *this;
}

MPiecewiseFunction::~MPiecewiseFunction() = default;

void MPiecewiseFunction::clear()
{
    m_pieces.clear();
    m_conditions.clear();
}

// Both vectors grow together here, as they do in parse. count() looks at the pieces alone, so a
// piece without its condition would make the indexed loops read past the end of the conditions.
void MPiecewiseFunction::append(const MExpression& piece, const MMathList& condition)
{
    m_pieces.push_back(std::make_unique<MExpression>(piece));
    m_conditions.push_back(std::make_unique<MMathList>(condition));
}

const MExpression* MPiecewiseFunction::pieceAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_pieces[size_t(index)].get();
}

const MMathList* MPiecewiseFunction::conditionAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_conditions[size_t(index)].get();
}

bool MPiecewiseFunction::parse(const CString& source)
{
    // Cleared before anything is checked, so a failed parse leaves the function empty and not with
    // its former pieces.
    clear();
    CString text(source);
    text.trim();
    if (text.length() >= 2 && text.charAt(0) == '[' && text.charAt(text.length() - 1) == ']') {
        text = text.substring(1, text.length() - 2);
        text.trim();
    }
    // Each pass shortens the text, so this ends.
    while (text.find("  ") >= 0)
        text.replace("  ", " ");
    // "piecewise function" begins with "piecewise": one comparison covers both keywords.
    if (text.length() < 9 || text.firstChars(9).compareNoCase("piecewise") != 0)
        return false;

    // Both searches start at the same place. In "piecewise [x] if [y]" they find different
    // brackets, [y] as the condition and [x] as the expression. In "piecewise if [y] [x]" both
    // land on [y], which is how the reversed order is recognised below.
    BracketPart condition = nextCondition(text, 0);
    BracketPart expression = nextBrackets(text, 0);
    if (!condition.found() || !expression.found())
        return false;
    if (expression.open == condition.open) {
        // The condition came first: its expression follows it.
        expression = nextBrackets(text, condition.close + 1);
        if (!expression.found())
            return false;
    }
    // Every round starts after both parts it read, so the text bounds the rounds as well.
    while (count() < kMaxPieces) {
        auto list = std::make_unique<MMathList>();
        list->setBracketText(withBrackets(text, condition), kConditionWidth, nullptr);
        auto piece = std::make_unique<MExpression>(inside(text, expression).constData());
        piece->transform(MTransformOp::TidyLeaves);
        // Stored only once both parts have been read, which keeps the vectors in step.
        m_pieces.push_back(std::move(piece));
        m_conditions.push_back(std::move(list));

        // The larger close is taken because either part may stand last. In "piecewise [x] if [y]"
        // the brackets close at 12 and 19, so the next round starts at 20.
        const int start = qMax(expression.close, condition.close) + 1;
        condition = nextCondition(text, start);
        expression = nextBrackets(text, start);
        // Leaving the loop here still returns true, with the pieces read so far kept.
        if (!condition.found() || !expression.found())
            break;
        if (expression.open == condition.open) {
            expression = nextBrackets(text, condition.close + 1);
            if (!expression.found())
                break;
        }
    }
    return true;
}

bool MPiecewiseFunction::canWriteBracketText() const
{
    for (const auto& condition : m_conditions) {
        if (!condition->canWriteBracketText(true))
            return false;
    }
    return true;
}

CString MPiecewiseFunction::toBracketText() const
{
    if (!canWriteBracketText())
        return CString();
    CString parts;
    for (int i = 0; i < count(); ++i) {
        // The writer first turns fraction leaves into quotients: work on a copy.
        MExpression piece(*m_pieces[size_t(i)]);
        CString pieceText;
        ::toBracketText(piece, pieceText, true);
        if (i > 0)
            parts += ", ";
        // The piece text comes with its own brackets, which parse needs to find the expression
        // when it reads this text back.
        parts += pieceText;
        parts += " if ";
        parts += m_conditions[size_t(i)]->toBracketText();
    }
    return "[piecewise function " + parts + "]";
}

bool MPiecewiseFunction::hasMarkup(MarkupFormat format) const
{
    for (int i = 0; i < count(); ++i) {
        // An empty string is the sign of missing markup, so each part's markup is built in full
        // just to be tested; the cost is close to that of markup() itself.
        if (m_pieces[size_t(i)]->markup(format).isEmpty()
            || m_conditions[size_t(i)]->markup(format).isEmpty())
            return false;
    }
    return true;
}

CString MPiecewiseFunction::markup(MarkupFormat format) const
{
    CString text;
    if (format == MarkupFormat::Latex) {
        text = "\\begin{cases}";
        for (int i = 0; i < count(); ++i) {
            text = joinMarkup(format, text, m_pieces[size_t(i)]->markup(format), ",&",
                m_conditions[size_t(i)]->markup(format));
            // The row break goes between rows only, so two pieces give one break and a single
            // piece gives none.
            if (i + 1 < count())
                text += "\\\\";
        }
        return joinMarkup(format, text, "\\end{cases}");
    }
    text = "{";
    for (int i = 0; i < count(); ++i) {
        if (i > 0)
            text = joinMarkup(format, text, ",");
        // Two pieces a and b with conditions c and d give rows of the form (a text(,), c),(b
        // text(,), d). The comma inside text() is printed, while the bare one after it separates
        // the two columns.
        text = joinMarkup(format, text, "(", m_pieces[size_t(i)]->markup(format), "text(,),",
            m_conditions[size_t(i)]->markup(format), ")");
    }
    return joinMarkup(format, text, ":}");
}

void MPiecewiseFunction::toMathList(MMathList& out) const
{
    MTable table;
    for (int i = 0; i < count(); ++i) {
        MMathList first;
        first.append(MMathObject(*m_pieces[size_t(i)]));
        first.append(MMathObject(CString(",")));
        table.setEntry(i, 0, first);
        table.setEntry(i, 1, *m_conditions[size_t(i)]);
    }
    table.setVerticalAlignment(MTable::CentredOnMathsAxis);
    MMathList rows;
    table.toMathList(rows);

    // The whole table goes in as a single line, so one left brace spans all the rows.
    MVerticalList braced;
    braced.addLine(rows);
    braced.setDelimiter(MVerticalList::LeftBrace);

    auto figure = std::make_unique<MShape>(CString());
    figure->addChild(std::make_unique<MLabel>(MMathObject(braced), MPoint(0, 0), kLabelAlignment, CString()));
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    // When a condition cannot be written, toBracketText() is empty and the figure is marked with
    // an empty text.
    figure->markManualEdit(toBracketText());
    // release() gives up the pointer, so from here on the figure is no longer freed by this
    // method.
    out.appendShape(figure.release());
}

void MPiecewiseFunction::setDisplayOption(int code)
{
    for (auto& piece : m_pieces)
        piece->setDisplayOption(code);
}

bool appendPiecewiseFunction(MMathList& out, const CString& part)
{
    // Parsing goes into a local function, so out is not touched until the part is known to fit.
    MPiecewiseFunction function;
    if (!function.parse(part))
        return false;
    function.toMathList(out);
    return true;
}

namespace {

// The constant exists for its initialiser: the comma expression runs the registration during
// static initialisation and then yields true. Nothing else refers to it, so the registration
// happens only if this object file is linked into the program.
const bool kBracketReaderRegistered = (MMathList::registerBracketPartReader(&appendPiecewiseFunction), true);

} // namespace
