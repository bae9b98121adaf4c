/*
 * Implements one item of a line of maths, a tagged value whose kind decides which member is live:
 * the expression, the plain text, a held object (stacked lines, figure, styled run) or a held
 * maths object. Queries, drawing, markup and archive calls branch on that tag, and stacked lines
 * pass style and queries down to their own lists. The item's style sits beside the content and is
 * applied when it is drawn or marked up. The same class also serves as a variable's subscript,
 * through readers and algebra callbacks installed during static initialisation at the end.
 */
#include "notation/mmathobject.h"
#include "notation/mheldmaths.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mtextutil.h"
#include "notation/mlineartext.h"

// The lines-of-maths block at the end of this file.
#include "figures/mshape.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mlayoutreach.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/mnumberdisplay.h"
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "notation/mverticallist.h"
#include "values/mmarkup.h"

#include <QPainter>
#include <QPen>

#include <cstdlib>
#include <vector>

namespace {

// Version 1 records end after the content, version 2 adds size and colour, version 3 adds weight,
// italic and underline. A new field needs a higher number and its own guarded read in readRecord.
const qint32 kVersion = 3;

// Simplifying a subscript normalises its terms, which compares their subscripts again: nested
// subscripts beyond a few levels compare by their text, or the work would grow with every level.
const int kMaxMathematicalNesting = 4;
// Depth of the subscript comparisons now running on this thread. It is raised and lowered in
// operator== alone, and being per thread it lets two threads compare without shortening each
// other's depth.
thread_local int tComparing = 0;

// Deep copy of a cached expression. Null stays null, so a copied item builds its simplified form
// on demand as the source would have.
std::unique_ptr<MExpression> copyOf(const std::unique_ptr<MExpression>& e)
{
    return e ? std::make_unique<MExpression>(*e) : nullptr;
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

// Returns null for blank text, for text that does not parse and for an expression that is not
// valid, so a caller has one failure test. The parser's heap result is owned here and copied into
// the new item.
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

// Items of different kinds are never equal, even when they would print alike. Expressions compare
// by their expanded forms, so two that are written differently can still be equal; style takes no
// part for expressions and plain text.
bool MMathObject::operator==(const MMathObject& other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_maths)
        return other.m_maths && m_maths->equals(*other.m_maths);
    // The kinds are known to match here, which heldEquals relies on when it dereferences the other
    // item's held object.
    if (m_kind != Expression && m_kind != Text)
        return heldEquals(other);
    if (m_kind != Expression)
        return m_text == other.m_text;
    // With the limit at 4, the first four nested comparisons see a depth of 0 to 3 and use
    // simplified forms; the fifth sees 4 and falls back to the text.
    if (tComparing >= kMaxMathematicalNesting)
        return text() == other.text();
    ++tComparing;
    struct Leave
    {
        // Runs after the return value has been computed, and also when simplifying throws, so the
        // depth cannot stay raised for later comparisons on the thread.
        ~Leave() { --tComparing; }
    } leave;
    return simplified() == other.simplified();
}

// Builds the expanded form on first use from a copy, leaving the expression as it was written. The
// reference is good until something drops the cache, such as transform, setText, clear or an
// assignment to the item; code that changes the expression must drop the cache as well.
const MExpression& MMathObject::simplified() const
{
    if (!m_simplified) {
        auto e = std::make_unique<MExpression>(m_expression);
        e->transform(MTransformOp::ExpandedForm);
        m_simplified = std::move(e);
    }
    return *m_simplified;
}

bool MMathObject::containsKind(int nodeKind) const
{
    if (m_maths)
        return m_maths->containsKind(nodeKind);
    if (const MVerticalList* list = verticalList())
        return list->containsKind(nodeKind);
    return m_kind == Expression && m_expression.containsKind(nodeKind);
}

// Looks at a plain expression item alone: a sum or integral inside a held maths object or a
// stacked line gives false.
bool MMathObject::containsLargeOperator() const
{
    return m_kind == Expression
        && (m_expression.containsKind(MExpression::Summation)
            || m_expression.containsKind(MExpression::Integral));
}

bool MMathObject::toInteger(int& out) const
{
    return m_kind == Expression && m_expression.toInteger(out);
}

// Flat means no quotient and no power node. Items that are not expressions give false, plain text
// included.
bool MMathObject::isFlatExpression() const
{
    return m_kind == Expression && !m_expression.hasNodeOfKind(MExpression::Quotient)
        && !m_expression.hasNodeOfKind(MExpression::Power);
}

CString MMathObject::text() const
{
    if (m_kind == Expression)
        return toLinearText(m_expression);
    if (m_kind == Text)
        return m_text;
    return heldText();
}

// The form used inside a term's own text. An opening bracket in plain text is escaped, so a[1
// becomes a\[1 and is not taken for the start of a maths part.
CString MMathObject::bracketText() const
{
    if (m_kind != Expression) {
        CString t = m_text;
        t.replace("[", "\\[");
        return t;
    }
    // The term text reads an expression subscript back from "[" linear text "]".
    return "[" + toLinearText(m_expression) + "]";
}

int MMathObject::maxDigitCount() const
{
    return m_kind == Expression ? m_expression.maxDigitCount() : 0;
}

int MMathObject::maxDecimalPlaces() const
{
    return m_kind == Expression ? m_expression.maxDecimalPlaces() : 0;
}

// The order of the fields is the file format: version, kind, content, then style. readRecord must
// consume exactly the same sequence, because a record carries no length by which a reader could
// find its place again.
void MMathObject::write(CArchive& ar) const
{
    ar.writeInt32(kVersion);
    ar.writeInt32(m_kind);
    if (m_kind == Expression) {
        writeExpression(ar, m_expression);
        // The flag tells the reader whether a second expression follows. The cached form is stored
        // when it exists but is not built for the sake of saving.
        const bool simplified = m_simplified != nullptr;
        ar.writeInt32(simplified ? 1 : 0);
        if (simplified)
            writeExpression(ar, *m_simplified);
    } else if (m_kind == Text) {
        ar << m_text;
    } else if (m_maths) {
        m_maths->write(ar);
    } else if (m_kind == ShapeKind && m_held) {
        // Loading reads a plain shape, so a figure of a subclass (a segment, a coordinate plane) is
        // stored as its shape part; its own fields would be read as the style that follows.
        static_cast<MShape*>(m_held.get())->MShape::Serialize(ar);
    } else if (m_held) {
        m_held->Serialize(ar);
    }
    ar.writeInt32(m_size);
    ar.writeInt32(m_colour);
    ar.writeInt32(m_weight);
    ar.writeInt32(m_italic);
    ar.writeInt32(m_underline);
}

// The entry point for subscripts. It accepts expression and text records and raises on other
// kinds, while Serialize accepts the held kinds too.
std::unique_ptr<MMathObject> MMathObject::read(CArchive& ar)
{
    auto s = std::make_unique<MMathObject>();
    s->readRecord(ar, false);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Items of the lines of maths: held printables, style, drawing, markup and bracket text.

KELBOR_IMPLEMENT_SERIAL(MMathObject, CObject, 1)

namespace {

// Sizes are twentieths of a point, so 240 is 12 points, the same as the default 0. The sign
// carries no meaning here, hence -240.
bool isBaseSize(int size)
{
    return size == 0 || size == 240 || size == -240;
}

// Copies a held object according to its tag, which must describe the object truly since the casts
// are unchecked. Null gives null, so items without a held object copy through the same path.
std::unique_ptr<CObject> copyHeld(qint32 kind, const CObject* held)
{
    if (!held)
        return nullptr;
    if (kind == MMathObject::VerticalListKind)
        return std::make_unique<MVerticalList>(*static_cast<const MVerticalList*>(held));
    if (kind == MMathObject::ShapeKind)
        return static_cast<const MShape*>(held)->clone();
    return std::unique_ptr<CObject>(cloneObject(held));
}

// A default object for each held kind the container can load; null for tags it does not know.
// Kinds whose classes are not part of this build cannot be passed over (their records have no
// length), so they end the load.
std::unique_ptr<CObject> makeHeld(qint32 kind)
{
    switch (kind) {
    case MMathObject::VerticalListKind:
        return std::make_unique<MVerticalList>();
    case MMathObject::ShapeKind:
        return std::make_unique<MShape>();
    case MMathObject::FancyTextKind:
        return std::make_unique<MFancyText>();
    case 608:
    case 708:
        MArchiveEndOfFile().raise();
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

MMathObject::MMathObject()
    : m_kind(EmptyKind)
{
}

MMathObject::MMathObject(const char* text)
    : m_kind(Text)
    , m_text(text)
{
}

MMathObject::MMathObject(const MVerticalList& list)
    : m_held(std::make_unique<MVerticalList>(list))
    , m_kind(VerticalListKind)
{
}

// Takes ownership of the list, which must be on the heap and have no other owner. The overload
// taking a reference copies instead.
MMathObject::MMathObject(MVerticalList* list)
    : m_held(list)
    , m_kind(VerticalListKind)
{
    Q_ASSERT(list);
}

// Takes ownership of the figure, which must be a non-null heap object; the assertion checks this
// in debug builds alone.
MMathObject::MMathObject(MShape* figure)
    : m_held(figure)
    , m_kind(ShapeKind)
{
    Q_ASSERT(figure);
}

// A deep copy: held objects and held maths are cloned, so the two items share no content. The
// cached simplified form and the subscript mark come along, which saves the copy from simplifying
// again.
MMathObject::MMathObject(const MMathObject& other)
    : CObject(other)
    , MPrintable(other)
    , m_maths(other.m_maths ? other.m_maths->clone() : nullptr)
    , m_held(copyHeld(other.m_kind, other.m_held.get()))
    , m_kind(other.m_kind)
    , m_expression(other.m_expression)
    , m_simplified(copyOf(other.m_simplified))
    , m_subscriptFormHash(other.m_subscriptFormHash)
    , m_subscriptFormValid(other.m_subscriptFormValid)
    , m_text(other.m_text)
    , m_size(other.m_size)
    , m_colour(other.m_colour)
    , m_weight(other.m_weight)
    , m_italic(other.m_italic)
    , m_underline(other.m_underline)
{
}

MMathObject& MMathObject::operator=(const MMathObject& other)
{
    if (this != &other) {
        // Copied first: other may live inside the held object.
        std::unique_ptr<CObject> held = copyHeld(other.m_kind, other.m_held.get());
        std::unique_ptr<MHeldMaths> maths = other.m_maths ? other.m_maths->clone() : nullptr;
        std::unique_ptr<MExpression> simplified = copyOf(other.m_simplified);
        m_kind = other.m_kind;
        m_expression = other.m_expression;
        m_simplified = std::move(simplified);
        m_subscriptFormHash = other.m_subscriptFormHash;
        m_subscriptFormValid = other.m_subscriptFormValid;
        m_text = other.m_text;
        m_size = other.m_size;
        m_colour = other.m_colour;
        m_weight = other.m_weight;
        m_italic = other.m_italic;
        m_underline = other.m_underline;
        // The old held objects are released last, after the final read from other. Moving these
        // two lines up would destroy other in mid-copy when it is an item inside this item's own
        // stacked lines.
        m_held = std::move(held);
        m_maths = std::move(maths);
    }
    return *this;
}

MMathObject::~MMathObject() = default;

// Back to an empty item in default style. readRecord depends on this: fields that an older record
// lacks keep the values set here, for example weight 400.
void MMathObject::clear()
{
    m_held.reset();
    m_maths.reset();
    m_kind = EmptyKind;
    m_expression = MExpression();
    m_simplified.reset();
    // The stored hash may stay as it is, since simplifyAsSubscript looks at it only while this
    // flag is set.
    m_subscriptFormValid = false;
    m_text.empty();
    m_size = 0;
    m_colour = 0;
    m_weight = 400;
    m_italic = 0;
    m_underline = 0;
}

// Null unless the item holds stacked lines, so callers use the result as the test for the kind.
// The item keeps ownership, and the pointer dies when the content is replaced.
MVerticalList* MMathObject::verticalList() const
{
    return m_kind == VerticalListKind ? static_cast<MVerticalList*>(m_held.get()) : nullptr;
}

MShape* MMathObject::shape() const
{
    return m_kind == ShapeKind ? static_cast<MShape*>(m_held.get()) : nullptr;
}

// Keeps a bracket part that could not be read as a styled run with a recognisable look.
// toBracketText writes such a run without escaping its brackets, so the part comes back out as it
// was typed.
MMathObject MMathObject::unreadBracketPart(const CString& part)
{
    return MMathObject(MFancyText::unreadBracketText(part));
}

bool MMathObject::hasUnreadBracketLook() const
{
    return m_kind == FancyTextKind && fancyText()->isUnreadBracketStyle();
}

// Called after operator== has found the kinds equal, so the other item's accessor gives the
// matching object. A kind not handled here, the empty kind included, gives false even against
// another of the same kind.
bool MMathObject::heldEquals(const MMathObject& other) const
{
    if (const MVerticalList* list = verticalList())
        return *list == *other.verticalList();
    if (m_kind == ShapeKind)
        return shape()->isSameFigure(*other.shape());
    if (const MFancyText* run = fancyText())
        return *run == *other.fancyText();
    return false;
}

// Stacked lines and figures give a fixed placeholder, so this text cannot be read back and two
// different figures have the same one.
CString MMathObject::heldText() const
{
    if (m_maths)
        return m_maths->text();
    switch (m_kind) {
    case VerticalListKind:
        return "(VERTICAL LIST)";
    case ShapeKind:
        return "(Shape)";
    case FancyTextKind:
        return fancyText()->text();
    default:
        return "ILLEGAL MMATHOBJECT (55.3)";
    }
}

// Replaces the content whatever it was but keeps size, colour and the other style fields, unlike
// clear.
void MMathObject::setText(const CString& text)
{
    m_held.reset();
    m_maths.reset();
    m_simplified.reset();
    m_kind = Text;
    m_text = text;
}

// Sets the item's own size and, for stacked lines, that of their items too, because drawing a
// vertical list does not hand the item's font down. The other style setters follow the same
// pattern.
void MMathObject::setFontSize(int size)
{
    setSize(size);
    if (MVerticalList* list = verticalList())
        list->setFontSize(size);
}

void MMathObject::setColor(int colour)
{
    m_colour = colour;
    if (MVerticalList* list = verticalList())
        list->setColor(colour);
}

void MMathObject::setWeight(int weight)
{
    m_weight = weight;
    if (MVerticalList* list = verticalList())
        list->setFontWeight(weight);
}

void MMathObject::setItalic(bool italic)
{
    m_italic = italic ? 1 : 0;
    if (MVerticalList* list = verticalList())
        list->setItalic(italic);
}

void MMathObject::setUnderline(bool underline)
{
    m_underline = underline ? 1 : 0;
    if (MVerticalList* list = verticalList())
        list->setUnderline(underline);
}

// Stacked lines pass the mark on to their items and held maths handles it itself; for other kinds
// this does nothing.
void MMathObject::markAsAnswer()
{
    if (MVerticalList* list = verticalList())
        list->markAsAnswer();
    else if (m_maths)
        m_maths->markAsAnswer();
}

// Drops cached layout below the item. Plain text, figures and styled runs have nothing to forget
// through this call.
void MMathObject::invalidateLayout()
{
    if (m_kind == Expression)
        m_expression.invalidateLayout();
    else if (m_maths)
        m_maths->invalidateLayout();
    else if (MVerticalList* list = verticalList())
        list->invalidateLayout();
}

bool MMathObject::transform(MTransformOp operation, MTransformOptions* options)
{
    if (m_kind == Expression) {
        // The cached form was derived from the expression as it stood. Left in place, it would
        // make operator== compare the old value.
        m_simplified.reset();
        return m_expression.transform(operation, options);
    }
    if (m_maths)
        return m_maths->transform(operation, options);
    if (MVerticalList* list = verticalList()) {
        bool any = false;
        // The loop ends when the vertical list gives null for an index past its last line.
        for (int i = 0; MMathList* line = list->lineAt(i); ++i) {
            line->transform(operation, options);
            any = true;
        }
        // The lines may have changed size, so the positions cached by the list that stacks them
        // must go as well.
        list->invalidateLayout();
        // True says that there was at least one line to work on, not that a line changed.
        return any;
    }
    return false;
}

bool MMathObject::isIllegal() const
{
    if (m_kind == Expression)
        return !m_expression.isValid();
    if (m_maths)
        return m_maths->isIllegal();
    if (const MVerticalList* list = verticalList())
        return list->hasIllegalItem();
    return false;
}

// out is meaningful only when the result is true; text, figures and styled runs give false and
// leave it untouched.
bool MMathObject::largestNumber(double& out) const
{
    if (m_kind == Expression)
        return m_expression.largestNumber(out);
    if (m_maths)
        return m_maths->largestNumber(out);
    if (const MVerticalList* list = verticalList())
        return list->largestNumber(out);
    return false;
}

bool MMathObject::containsLineArt() const
{
    if (const MVerticalList* list = verticalList())
        return list->containsLineArt();
    return false;
}

// Compares plain text and styled runs by their characters, ignoring style; other kinds give false.
// The exact byte comparison comes first, so the UTF-8 decoding is paid for only when a difference
// in case may matter.
bool MMathObject::textEquals(const CString& text, bool caseSensitive) const
{
    if (m_kind != Text && m_kind != FancyTextKind)
        return false;
    const CString& own = m_kind == Text ? m_text : fancyText()->text();
    if (own == text)
        return true;
    // Letters beyond ASCII have cases too: the comparison goes through the texts' UTF-8.
    return !caseSensitive
        && QString::fromUtf8(own.constData(), own.length())
               .compare(QString::fromUtf8(text.constData(), text.length()), Qt::CaseInsensitive)
        == 0;
}

// Stacked lines count as maths as soon as they contain some. The markup methods use this answer to
// decide whether italic or underline rules the markup out.
bool MMathObject::isMathKind() const
{
    if (m_kind == Expression)
        return true;
    if (m_maths)
        return m_maths->isMathKind();
    if (const MVerticalList* list = verticalList())
        return list->containsMath();
    return false;
}

// Held maths answers for itself before the switch. A plain text and a styled run with the same
// characters hash alike although operator== tells them apart, so an equal hash does not prove
// equality.
qint32 MMathObject::hash() const
{
    if (m_maths)
        return m_maths->hash();
    switch (m_kind) {
    case Expression:
        return qint32(m_expression.hash());
    case Text:
        return textHash(m_text);
    case VerticalListKind:
        return verticalList()->hashCode();
    case ShapeKind:
        // All figures share this one value. Telling them apart is left to isSameFigure.
        return ShapeKind;
    case FancyTextKind:
        return textHash(fancyText()->text());
    default:
        return 99;
    }
}

CString MMathObject::toBracketText() const
{
    if (m_maths)
        return m_maths->bracketText();
    switch (m_kind) {
    case Expression: {
        // This method is const and the writer is given a copy, so the item's own expression stays
        // as it is.
        MExpression copy(m_expression);
        CString out;
        return ::toBracketText(copy, out, true);
    }
    case Text: {
        CString t = m_text;
        t.replace("[", "\\[");
        return t;
    }
    case VerticalListKind:
        return verticalList()->toBracketText();
    case ShapeKind: {
        const CString& name = shape()->name();
        // The prefix is 11 characters long, so a length of 12 leaves at least one after it: the
        // name ManualEdit=abc gives abc. A figure with another name, or with nothing after the
        // prefix, gives empty text, which canWriteBracketText takes as not writable.
        if (name.length() >= 12 && name.findNoCase("ManualEdit=") == 0)
            return name.substringFrom(11);
        return CString();
    }
    case FancyTextKind: {
        CString t = fancyText()->text();
        // An unread part keeps its brackets as typed; escaping them would turn the part into
        // literal text on the next read.
        if (!fancyText()->isUnreadBracketStyle())
            t.replace("[", "\\[");
        return t;
    }
    default:
        return "Internal error 76.";
    }
}

bool MMathObject::canWriteBracketText() const
{
    if (m_maths)
        return m_maths->canWriteBracketText();
    switch (m_kind) {
    case Expression:
    case Text:
        return true;
    case FancyTextKind:
        // Other styled runs would come back as plain text and lose their style.
        return hasUnreadBracketLook();
    case VerticalListKind:
        return verticalList()->canWriteBracketText();
    case ShapeKind:
        return !toBracketText().isEmpty();
    default:
        return false;
    }
}

void MMathObject::Serialize(CArchive& ar)
{
    if (ar.isStoring())
        write(ar);
    else
        readRecord(ar, true);
}

// Reads one record into this item, replacing content and style. With anyKind false, kinds other
// than expression and text end the load. An unknown tag with anyKind true leaves an empty item,
// and reading goes on with the style fields.
void MMathObject::readRecord(CArchive& ar, bool anyKind)
{
    const qint32 version = ar.readInt32();
    // Checked before clear, so a record from a newer format leaves the item untouched.
    if (version > kVersion)
        throwFutureVersion();
    clear();
    const qint32 kind = ar.readInt32();
    if (kind == Expression) {
        readExpression(ar, m_expression);
        if (ar.readInt32() != 0) {
            auto cached = std::make_unique<MExpression>();
            readExpression(ar, *cached);
            m_simplified = std::move(cached);
        }
    } else if (kind == Text) {
        ar >> m_text;
    } else if (!anyKind) {
        // A subscript of another kind is not a variable's subscript.
        MArchiveEndOfFile().raise();
    } else if ((m_maths = MHeldMaths::make(kind))) {
        // The kind is set before reading: a record cut short leaves the partly read object.
        m_kind = kind;
        m_maths->read(ar);
    } else {
        m_held = makeHeld(kind);
        if (m_held)
            m_held->Serialize(ar);
    }
    // The tag is kept only when content was made for it, because the accessors and the drawing
    // code dereference the held object on the strength of the tag.
    m_kind = (kind == Expression || kind == Text || m_held || m_maths) ? kind : EmptyKind;
    // Style fields are read according to the record's version. A version 1 record stops before
    // them, and reading them regardless would swallow the start of the next record.
    if (version >= 2) {
        setSize(ar.readInt32());
        m_colour = ar.readInt32();
    }
    if (version >= 3) {
        m_weight = ar.readInt32();
        m_italic = ar.readInt32() != 0 ? 1 : 0;
        m_underline = ar.readInt32() != 0 ? 1 : 0;
    }
    // Tested after the last field, so a record that ran out part way raises instead of passing as
    // complete.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

// Returns the shared base font unchanged when no style is set, which spares most of the work for
// default items. Bold starts above 400, so a weight of 400 or less is drawn normal.
QFont MMathObject::styleFont() const
{
    const QFont& base = baseFont();
    const bool useBase = isBaseSize(m_size);
    const bool bold = m_weight > 400;
    if (useBase && !bold && !m_italic && !m_underline)
        return base;
    QFont font(base);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_italic != 0);
    font.setUnderline(m_underline != 0);
    // Layout units are twips, the same unit as the stored size, so the size serves directly as the
    // pixel size: 360 is 18 points. The sign is dropped because Qt needs a positive value.
    if (!useBase)
        font.setPixelSize(std::abs(m_size));
    return font;
}

// Draws or measures at position and moves position.x past the item, so the next item of the line
// can start there. A null painter is replaced by a private one, and then the call only measures
// whatever measureOnly says.
MBoxSize MMathObject::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    QPainter* p = painter;
    MScratchPainter scratch(p);
    const bool measuring = measureOnly || scratch.isScratch();
    p->save();
    // The item's colour replaces a black pen only; a pen the caller has already coloured wins. The
    // stored value has red in the low byte, so 0x0000FF gives red 255, green 0 and blue 0.
    if (p->pen().color() == QColor(0, 0, 0)) {
        QPen pen(p->pen());
        pen.setColor(QColor(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF, 255));
        p->setPen(pen);
    }
    const QFont font = styleFont();
    const int startX = position.x;
    MBoxSize box;
    // Expressions, plain text and held maths are given the item's font. Stacked lines, figures and
    // styled runs are not, and draw with the style they carry themselves.
    switch (m_kind) {
    case Expression:
        p->setFont(font);
        box = m_expression.draw(p, position, measuring);
        break;
    case Text:
        box = drawTextBox(
            p, font, QString::fromUtf8(m_text.constData(), m_text.length()), position, measuring);
        break;
    case VerticalListKind:
        box = verticalList()->draw(p, position, measuring);
        break;
    case ShapeKind:
        box = shape()->drawInline(p, &position, measuring);
        break;
    case FancyTextKind:
        box = fancyText()->draw(p, position, measuring);
        break;
    default:
        if (m_maths)
            box = m_maths->draw(p, position, font, measuring);
        break;
    }
    p->restore();
    // Every item of a line enters layout here: a figure of any size stays within reach.
    position.x = layoutClampFrom(startX, position.x);
    return layoutClamp(box);
}

// Measures from a local origin, so no caller's position moves. A null painter is allowed.
MBoxSize MMathObject::measure(QPainter* painter) const
{
    MScratchPainter scratch(painter);
    MIntPoint origin(0, 0);
    return draw(painter, origin, 1);
}

// Says whether the format can express this item with its style. Italic or underlined maths has no
// markup in either format, and bold maths has none in AsciiMath.
bool MMathObject::hasMarkup(MarkupFormat format) const
{
    if (isMathKind()) {
        if (m_italic || m_underline)
            return false;
        if (m_weight > 400 && format == MarkupFormat::AsciiMath)
            return false;
    }
    if (m_maths)
        return m_maths->printable().hasMarkup(format);
    switch (m_kind) {
    case Text:
        return true;
    case Expression:
        return m_expression.hasMarkup(format);
    case VerticalListKind:
    case ShapeKind:
    case FancyTextKind:
        // The held object is known here as a CObject, and MPrintable is a separate base of its
        // class, so the pointer has to be converted at run time. A new held kind must derive from
        // both.
        return dynamic_cast<const MPrintable*>(m_held.get())->hasMarkup(format);
    default:
        return false;
    }
}

CString MMathObject::markup(MarkupFormat format) const
{
    // The bare markup has no place for style, so an item with its own size, colour, weight, italic
    // or underline gives empty text. delimitedMarkup is the form that carries style, in a span.
    const bool plain = isBaseSize(m_size) && m_weight <= 400 && !m_italic && !m_underline && m_colour == 0;
    if (!plain || !hasMarkup(format))
        return CString();
    if (m_maths)
        return m_maths->mayGiveMarkup() ? m_maths->printable().markup(format) : CString();
    switch (m_kind) {
    case Expression:
        return m_expression.markup(format);
    case VerticalListKind:
        return verticalList()->markup(format);
    case ShapeKind:
        return shape()->markup(format);
    default:
        return CString();
    }
}

// Builds HTML: the content in the requested delimiters, wrapped in a styled span when some style
// differs from the default. Empty text means that maths in this style cannot be given in the form
// asked for.
CString MMathObject::delimitedMarkup(DelimitedForm form) const
{
    const bool bold = m_weight > 400;
    if (isMathKind()) {
        if (bold) {
            if (form == DelimitedForm::AsciiMath)
                return CString();
            // The shorter form could turn out to be AsciiMath, which cannot carry bold maths, so
            // the choice is fixed to LaTeX.
            if (form == DelimitedForm::Shorter)
                form = DelimitedForm::Latex;
        }
        if (m_italic || m_underline)
            return CString();
    }
    CString style;
    if (!isBaseSize(m_size)) {
        CString size;
        // Twentieths of a point become points: a size of 250 gives 12.5pt and -360 gives 18pt.
        size.format("font-size:%gpt;", roundToScale(std::abs(m_size) / 20.0, 10));
        style += size;
    }
    if (m_colour != 0)
        style += "color:" + colorCode(m_colour) + ";";
    if (bold)
        style += "font-weight:bold;";
    if (m_italic)
        style += "font-style:italic;";
    if (m_underline)
        style += "text-decoration:underline;";
    // Each property ends with a semicolon and the last one is removed. Size 360 with bold gives
    // font-size:18pt;font-weight:bold.
    if (style.endsWith(";"))
        style.chopEnd(1);

    CString body;
    switch (m_kind) {
    case Text:
        body = escapeHtml(m_text);
        break;
    case Expression:
        body = m_expression.delimitedMarkup(form);
        break;
    case VerticalListKind:
    case ShapeKind:
    case FancyTextKind:
        body = dynamic_cast<const MPrintable*>(m_held.get())->delimitedMarkup(form);
        break;
    default:
        if (!m_maths)
            return "Internal error 76.";
        body = m_maths->printable().delimitedMarkup(form);
        break;
    }
    if (style.isEmpty())
        return body;
    return "<span style=\"" + style + "\">" + body + "</span>";
}

QList<MPrintable*> MMathObject::children() const
{
    if (m_maths)
        return m_maths->printable().children();
    switch (m_kind) {
    case Expression:
        return {const_cast<MExpression*>(&m_expression)};
    case VerticalListKind:
    case ShapeKind:
    case FancyTextKind:
        return dynamic_cast<const MPrintable*>(m_held.get())->children();
    default:
        return {};
    }
}

// A cheap early answer for long texts: true proves that the item reaches width, while false proves
// nothing and leaves the caller to measure the whole. Kinds other than text and styled runs give
// false.
bool MMathObject::startAtLeastAsWideAs(int width) const
{
    if (m_kind != Text && m_kind != FancyTextKind)
        return false;
    const CString& text = m_kind == Text ? m_text : fancyText()->text();
    const int n = text.length();
    const QFont font = m_kind == Text ? styleFont() : fancyText()->font();
    // Starts twice as long each time, cut at a word break, so all of them together cost about what
    // the text up to the width does; a text shorter than the first is left to the whole measure.
    for (int length = 256; length < n; length *= 2) {
        const int end = nextWordBreak(text, length);
        if (end >= n)
            break;
        MIntPoint origin(0, 0);
        if (drawTextBox(nullptr, font, QString::fromUtf8(text.constData(), end), origin, true).width()
            >= width)
            return true;
    }
    return false;
}

// Cuts the item at a word break so that first fits in width. True with rest null means nothing is
// left for the next line; false leaves both null, because the kind cannot be cut or no break fits.
// With atLeastOneWord the first word is taken even when it is wider than width.
bool MMathObject::splitToWidth(int width, std::unique_ptr<MMathObject>& first,
    std::unique_ptr<MMathObject>& rest, bool atLeastOneWord) const
{
    first.reset();
    rest.reset();
    // The quick test comes first so that a very long text is not shaped whole just to learn that
    // it is too wide.
    if (!startAtLeastAsWideAs(width) && measure(nullptr).width() < width) {
        first = std::make_unique<MMathObject>(*this);
        return true;
    }
    if (m_kind != Text && m_kind != FancyTextKind)
        return false;
    const CString& text = m_kind == Text ? m_text : fancyText()->text();
    const int n = text.length();
    int b = 0;
    if (atLeastOneWord) {
        // Leading spaces belong to the first word, or a text that starts with one could never be cut.
        int wordStart = 0;
        while (wordStart < n && text.charAt(wordStart) == ' ')
            ++wordStart;
        // The fallback cut when no longer head fits. Without atLeastOneWord b stays 0, and a first
        // word that is too wide makes the method return false.
        b = nextWordBreak(text, wordStart);
    }
    const QFont font = m_kind == Text ? styleFont() : fancyText()->font();
    // The breaks after b, short of the end; each moves on by at least one byte.
    std::vector<int> ends;
    for (int d = nextWordBreak(text, b + 1); d < n; d = nextWordBreak(text, d + 1))
        ends.push_back(d);
    // Measures the head up to one break from the start of the text rather than adding up word
    // widths, since shaping across words can change the total.
    const auto fits = [&](int i) {
        MIntPoint origin(0, 0);
        const QString head = QString::fromUtf8(text.constData(), ends[size_t(i)]);
        return drawTextBox(nullptr, font, head, origin, true).width() <= width;
    };
    // A longer head is never narrower, so the last head that fits is found by doubling and then
    // halving: shaping every head in turn costs the square of the line's length.
    int last = -1;
    int over = int(ends.size());
    // Tries breaks 0, 1, 3, 7 and so on. With 10 breaks of which the first 5 fit, 0, 1 and 3 pass
    // and 7 fails, leaving last at 3 and over at 7.
    for (int i = 0; i < over; i = 2 * i + 1) {
        if (!fits(i)) {
            over = i;
            break;
        }
        last = i;
    }
    // The break at last fits, or last is -1, and the one at over does not fit or is past the end.
    // In the example 5 fails and 4 passes, so the search ends with last at 4. With no breaks at
    // all the loop does not run.
    while (over - last > 1) {
        const int middle = last + (over - last) / 2;
        (fits(middle) ? last : over) = middle;
    }
    if (last >= 0)
        b = ends[size_t(last)];
    if (b <= 0)
        return false;
    // Both pieces keep the style: a split unread part must still be written back as typed.
    const auto piece = [this](const CString& t) {
        auto item = std::make_unique<MMathObject>(*this);
        if (item->m_kind == Text)
            item->m_text = t;
        else
            item->fancyText()->setText(t);
        return item;
    };
    first = piece(text.substring(0, b));
    // A break inside a run of spaces (two after a full stop) must not start the next line with one.
    int next = b + 1;
    while (next < n && text.charAt(next) == ' ')
        ++next;
    // When nothing but spaces followed the break, rest stays null, and no empty item starts
    // another line.
    if (next < n)
        rest = piece(text.substringFrom(next));
    return true;
}

// ---- Styled text runs (kind 1108) ----

MMathObject::MMathObject(const MFancyText& run)
    : m_held(std::make_unique<MFancyText>(run))
    , m_kind(FancyTextKind)
{
}

MFancyText* MMathObject::fancyText() const
{
    return m_kind == FancyTextKind ? static_cast<MFancyText*>(m_held.get()) : nullptr;
}

// ---- Maths objects: pairs, tuples, relations and solution sets ----

MMathObject::MMathObject(std::unique_ptr<MHeldMaths> maths)
{
    setHeldMaths(std::move(maths));
}

// maths must not be null. The tag is taken from the object itself, which keeps the two in step for
// the typed accessors below; clear also resets the style, so a style has to be set afterwards.
void MMathObject::setHeldMaths(std::unique_ptr<MHeldMaths> maths)
{
    clear();
    m_kind = maths->kind();
    m_maths = std::move(maths);
}

// The cast is unchecked and rests on the tag matching the held object, as setHeldMaths and
// readRecord arrange. The same holds for the accessors that follow; the item remains the owner.
MEquation* MMathObject::equation() const
{
    return m_kind == EquationKind && m_maths ? static_cast<MEquation*>(m_maths->address()) : nullptr;
}

MInequality* MMathObject::inequality() const
{
    return m_kind == InequalityKind && m_maths ? static_cast<MInequality*>(m_maths->address()) : nullptr;
}

MSolutionSet* MMathObject::solutionSet() const
{
    return m_kind == SolutionSetKind && m_maths ? static_cast<MSolutionSet*>(m_maths->address()) : nullptr;
}

MCompoundInequality* MMathObject::compoundInequality() const
{
    return m_kind == CompoundInequalityKind && m_maths ? static_cast<MCompoundInequality*>(m_maths->address())
                                                       : nullptr;
}

MOrderedPair* MMathObject::orderedPair() const
{
    return m_kind == OrderedPairKind && m_maths ? static_cast<MOrderedPair*>(m_maths->address()) : nullptr;
}

MOrderedNTuple* MMathObject::nTuple() const
{
    return m_kind == NTupleKind && m_maths ? static_cast<MOrderedNTuple*>(m_maths->address()) : nullptr;
}

MApproximation* MMathObject::approximation() const
{
    return m_kind == ApproximationKind && m_maths ? static_cast<MApproximation*>(m_maths->address())
                                                  : nullptr;
}

// ---- As a variable's subscript ----

std::unique_ptr<MSubscript> MMathObject::copySubscript() const
{
    return std::make_unique<MMathObject>(*this);
}

// The const_cast is there for the conversion from the subscript interface back to this class; the
// comparison itself changes neither side's content.
bool MMathObject::sameSubscript(const MSubscript& other) const
{
    return *this == *ofSubscript(const_cast<MSubscript*>(&other));
}

// Simplifies the expression in place and remembers the hash of the result. A further call on an
// unchanged expression sees the same hash and returns false at once; a change to the expression
// alters the hash and lets the work run again. True means the transform was run.
bool MMathObject::simplifyAsSubscript(MTransformOp operation)
{
    if (m_kind != Expression || (m_subscriptFormValid && m_subscriptFormHash == m_expression.hash()))
        return false;
    // Dropped because it belongs to the expression before the transform.
    m_simplified.reset();
    m_expression.transform(operation);
    m_subscriptFormHash = m_expression.hash();
    m_subscriptFormValid = true;
    return true;
}

MPrintable* MMathObject::expressionPrintable()
{
    return m_kind == Expression ? &m_expression : nullptr;
}

// Stores the size in the item before drawing, so the subscript keeps the size of its last drawing
// or measuring.
MBoxSize MMathObject::drawSubscript(QPainter* painter, MIntPoint& origin, int pixelSize, bool measureOnly)
{
    setSize(pixelSize);
    return MExpressionLayout::drawMathObject(*this, painter, origin, measureOnly);
}

namespace {

// Variables lie below the container; their subscripts are read through it.
const bool kSubscriptReadersInstalled = [] {
    MSubscript::Readers readers;
    readers.read = [](CArchive& ar) -> std::unique_ptr<MSubscript> { return MMathObject::read(ar); };
    readers.fromLinearText = [](const CString& text) -> std::unique_ptr<MSubscript> {
        // Subscripts being read on this thread: the ones inside a subscript are read with it.
        static thread_local int reading = 0;
        struct Reading
        {
            Reading() { ++reading; }
            ~Reading() { --reading; }
            Reading(const Reading&) = delete;
            Reading& operator=(const Reading&) = delete;
        };
        std::unique_ptr<MMathObject> subscript;
        {
            // The inner block ends the count before the test below. For x_[y_[2+1]] the inner
            // subscript finishes with the count at 1 and is left as read, while the outer one
            // finishes at 0 and is simplified.
            const Reading inside;
            subscript = MMathObject::fromLinearText(text);
        }
        // Simplified as the lists' own operations simplify theirs (a term read from text is marked
        // normal, so x_[2+1] would stay apart from the engine's x_[3]), and like them only the
        // outermost: simplifying every level of a nest again multiplies the work with its depth.
        if (subscript && reading == 0)
            subscript->simplifyAsSubscript(MTransformOp::ShortestForm);
        return subscript;
    };
    readers.fromText = [](const CString& text) -> std::unique_ptr<MSubscript> {
        return std::make_unique<MMathObject>(text);
    };
    readers.fromExpression = [](const MExpression& e) -> std::unique_ptr<MSubscript> {
        return std::make_unique<MMathObject>(e);
    };
    MSubscript::installReaders(readers);
    MSubscriptAlgebra algebra;
    algebra.transform = [](MSubscript& s, MTransformOp operation) {
        return MMathObject::ofSubscript(&s)->simplifyAsSubscript(operation);
    };
    // False reports that nothing was replaced, either because the subscript is not an expression
    // or because the variable does not occur in it.
    algebra.substitute = [](MSubscript& s, char variable, const MExpression& value, bool dropUnitFactor) {
        MMathObject* m = MMathObject::ofSubscript(&s);
        if (m->kind() != MMathObject::Expression || !m->expression().hasVariable(variable))
            return false;
        m->expressionRef().substitute(variable, value, dropUnitFactor);
        return true;
    };
    algebra.removeDoubleNegation = [](MSubscript& s) {
        MMathObject* m = MMathObject::ofSubscript(&s);
        return m->kind() == MMathObject::Expression && m->expressionRef().removeDoubleNegation();
    };
    installSubscriptAlgebra(algebra);
    return true;
}();

} // namespace
