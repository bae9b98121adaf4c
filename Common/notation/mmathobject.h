#pragma once
// The tagged maths container: it holds an expression (kind 108) or a plain text (kind 508) with its
// text style, one of the printable objects of the lines of maths (a vertical list 1008, a styled run
// 1108, a figure 1208), or one of the maths objects (an ordered pair 908, an n-tuple 1308, ...), and
// stores itself in the container's record.

#include "expression/mexpression.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"
#include "values/msubscript.h"

#include <algorithm>
#include <memory>

class CArchive;
class MApproximation;
class MCompoundInequality;
class MEquation;
class MHeldMaths;
class MInequality;
class MMathList;
class MOrderedNTuple;
class MOrderedPair;
class MSolutionSet;
class MTransformOptions;
class MShape;
class MFancyText;
class MVerticalList;
class QFont;

class MMathObject : public CObject, public MPrintable, public MSubscript
{
    KELBOR_DECLARE_SERIAL(MMathObject)
public:
    enum HeldKind : qint32 { None = 0, Expression = 108, Text = 508 };

    explicit MMathObject(const MExpression& e);
    explicit MMathObject(const CString& text);
    MMathObject(const MMathObject& other);
    MMathObject& operator=(const MMathObject& other);
    ~MMathObject() override;

    // Null when the linear text does not read as a valid expression.
    static std::unique_ptr<MMathObject> fromLinearText(const CString& text);

    int kind() const override { return m_kind; }
    const MExpression& expression() const { return m_expression; }
    // For changing the expression: the simplified copy made for comparing is dropped.
    MExpression& expressionRef()
    {
        m_simplified.reset();
        return m_expression;
    }
    const CString& textValue() const override { return m_text; }

    // Same kind and the same text, or mathematically the same expression: both sides are compared
    // as their expanded forms, which each side makes once and keeps (copies and records keep it
    // too).  Not for objects that other threads read at the same time.
    bool operator==(const MMathObject& other) const;
    bool operator!=(const MMathObject& other) const { return !(*this == other); }

    // Expression questions; false for the text kind.
    bool containsKind(int nodeKind) const override;
    bool containsLargeOperator() const override;
    bool toInteger(int& out) const override;
    bool isFlatExpression() const override;

    // The expression's linear text, or the text itself.
    CString text() const override;
    CString bracketText() const override;
    int maxDigitCount() const override;
    int maxDecimalPlaces() const override;

    // Pixel size of the text style (0: the standard size).
    int size() const { return m_size; }
    // Twentieths of a point, the sign ignored; sizes beyond 1000 pt (a damaged record) are cut there.
    static constexpr qint32 kLargestSize = 20000;
    void setSize(int size)
    {
        m_size = size < -kLargestSize ? kLargestSize : std::min(size < 0 ? -size : size, kLargestSize);
    }

    // The container's record, version 3.
    void write(CArchive& ar) const override;
    // A new object, or an archive exception (the future-version one for a newer record).
    static std::unique_ptr<MMathObject> read(CArchive& ar);

    // ---- As a variable's subscript ----
    std::unique_ptr<MSubscript> copySubscript() const override;
    bool sameSubscript(const MSubscript& other) const override;
    MPrintable* expressionPrintable() override;
    // Takes pixelSize as its own size.
    MBoxSize drawSubscript(QPainter* painter, MIntPoint& origin, int pixelSize, bool measureOnly) override;
    // Every subscript is a container.
    static MMathObject* ofSubscript(MSubscript* subscript) { return static_cast<MMathObject*>(subscript); }
    // The expression kind simplified as a subscript is, once until the expression changes (copies
    // keep the mark, so the copies transforms make are not simplified again).  True when it ran.
    bool simplifyAsSubscript(MTransformOp operation);

    // ---- Items of the lines of maths: held printables, style, drawing, markup, bracket text ----
    static constexpr qint32 EmptyKind = 8;
    static constexpr qint32 VerticalListKind = 1008;
    static constexpr qint32 ShapeKind = 1208;
    // Kind 8 (empty): draws nothing, prints "ILLEGAL MMATHOBJECT (55.3)".
    MMathObject();
    explicit MMathObject(const char* text);
    explicit MMathObject(const MVerticalList& list);
    // Take over the list or the figure (not null).
    explicit MMathObject(MVerticalList* list);
    explicit MMathObject(MShape* figure);
    void clear();
    // The held printable of a kind other than 108 and 508; null for those and for the empty kind.
    CObject* heldObject() const { return m_held.get(); }
    MVerticalList* verticalList() const;
    MShape* shape() const;
    // A styled run in the look of a maths part the bracket reader could not read (underlined
    // "Times New Roman" 12 in 0x2AB5FC): written back as bracket text exactly as it was typed.
    static MMathObject unreadBracketPart(const CString& part);
    bool hasUnreadBracketLook() const;

    int colour() const { return m_colour; }
    int weight() const { return m_weight; }
    bool italic() const { return m_italic != 0; }
    bool underline() const { return m_underline != 0; }
    // Each is passed on to a held vertical list's lines.  Colours are 0x00BBGGRR, 0 the default.
    void setFontSize(int size);
    void setColor(int colour);
    void setWeight(int weight);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void markAsAnswer();
    void invalidateLayout();
    // MExpression::transform on the expression, on the sides of a relation, the components of a pair
    // or tuple and the items of a vertical list's lines; false for the kinds that hold no expression
    // (texts, styled runs, figures, solution sets).
    bool transform(MTransformOp operation, MTransformOptions* options);
    void setText(const CString& text);

    bool isIllegal() const;
    bool largestNumber(double& out) const;
    bool containsLineArt() const;
    // A plain text (508) or a styled run (1108) whose text is text: byte for byte, or without
    // caseSensitive ignoring letter case; false for every other kind.
    bool textEquals(const CString& text, bool caseSensitive) const;
    // Written as maths markup rather than text.
    bool isMathKind() const;
    qint32 hash() const;
    CString toBracketText() const;
    bool canWriteBracketText() const;

    // The container's record through the class registry (loading accepts every held kind).
    void Serialize(CArchive& ar) override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString delimitedMarkup(DelimitedForm form) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;
    using MPrintable::measure;
    // At (0, 0), measure-only; a null painter measures on a private one.
    MBoxSize measure(QPainter* painter) const;
    // The font of the text style, from baseFont.
    QFont styleFont() const;
    // Cuts a text item after the last word that still fits in width (line wrapping): true
    // with first set (and rest, when anything follows the break) or false with both null.  With
    // atLeastOneWord the first word is taken even when it alone is too wide.
    bool splitToWidth(int width, std::unique_ptr<MMathObject>& first, std::unique_ptr<MMathObject>& rest,
        bool atLeastOneWord) const;
    // True when a text item is known to be at least width wide from a start of its text, measured
    // no further than it takes; false for other items, and for a text that may be narrower.  Lets
    // wrapping cut a long paragraph line by line without measuring all the rest of it each time.
    bool startAtLeastAsWideAs(int width) const;

    // ---- Styled text runs (kind 1108) ----
    static constexpr qint32 FancyTextKind = 1108;
    explicit MMathObject(const MFancyText& run);
    MFancyText* fancyText() const;

    // ---- Maths objects: pairs, tuples, relations and solution sets ----
    static constexpr qint32 EquationKind = 208;
    static constexpr qint32 InequalityKind = 308;
    static constexpr qint32 SolutionSetKind = 408;
    static constexpr qint32 CompoundInequalityKind = 808;
    static constexpr qint32 OrderedPairKind = 908;
    static constexpr qint32 NTupleKind = 1308;
    static constexpr qint32 ApproximationKind = 1408;
    // Each holds a copy (defined with the classes, in objects/mheldobjects.cpp).
    explicit MMathObject(const MEquation& equation);
    explicit MMathObject(const MInequality& inequality);
    explicit MMathObject(const MSolutionSet& set);
    explicit MMathObject(const MCompoundInequality& compound);
    explicit MMathObject(const MOrderedPair& pair);
    explicit MMathObject(const MOrderedNTuple& tuple);
    explicit MMathObject(const MApproximation& approximation);
    // Null unless the object holds that kind.
    MEquation* equation() const;
    MInequality* inequality() const;
    MSolutionSet* solutionSet() const;
    MCompoundInequality* compoundInequality() const;
    MOrderedPair* orderedPair() const;
    MOrderedNTuple* nTuple() const;
    MApproximation* approximation() const;
    // Replaces the content (the style too) by what the text describes: an approximation, a compound
    // or simple inequality, an equation, a pair or tuple, an expression, or else a styled run of
    // the text as given.
    void parse(const CString& text);
    // "(a, b)" or "a, b, c" (commas at no depth of parentheses or square brackets, each piece a
    // valid expression): true with a pair for two pieces, a tuple for more; false, unchanged,
    // otherwise.
    bool parseTuple(const CString& text);
    // Appends the object to the list, a text (plain or styled) cut at its line feeds: each piece,
    // then a plain-text item holding the line feed.  Text pieces get the default style.
    void splitLines(MMathList& out) const;
    // A valid expression from typed text, read and tidied as the reader does; false for an empty
    // text, which the linear-text reader would take for 0.
    static bool readTidiedExpression(const CString& text, MExpression& out);

    // Takes over a held maths object (not null).
    explicit MMathObject(std::unique_ptr<MHeldMaths> maths);
    // The held maths object of a registered kind (higher layers reach their own classes through it);
    // null for the other kinds.
    MHeldMaths* heldMaths() const { return m_maths.get(); }

private:
    void setHeldMaths(std::unique_ptr<MHeldMaths> maths);
    std::unique_ptr<MHeldMaths> m_maths;

private:
    void readRecord(CArchive& ar, bool anyKind);
    bool heldEquals(const MMathObject& other) const;
    const MExpression& simplified() const;
    CString heldText() const;
    std::unique_ptr<CObject> m_held;
    // ---- end of the lines-of-maths block ----

private:
    qint32 m_kind = Expression;
    MExpression m_expression;
    // The expanded form of m_expression, made when it is first compared; null until then.
    mutable std::unique_ptr<MExpression> m_simplified;
    // The hash of the expression as simplifyAsSubscript left it; valid with the flag.
    quint32 m_subscriptFormHash = 0;
    bool m_subscriptFormValid = false;
    CString m_text;
    qint32 m_size = 0;
    qint32 m_colour = 0;
    qint32 m_weight = 400;
    qint32 m_italic = 0;
    qint32 m_underline = 0;
};
