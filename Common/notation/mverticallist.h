#pragma once
// Lines of maths stacked one below the other, left-aligned, optionally between large delimiters
// scaled to the stack (a piecewise function uses a left brace).  Also the form that word-wrapped
// text and broken lines of maths take.
//
// Sizes are layout units (twips on a painter prepared by setupPainter); colours 0x00BBGGRR.
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "notation/mmathlist.h"
#include "notation/mownedlist.h"
#include "values/mprintable.h"

class CArchive;
class MMathObject;
class QFont;
class QPainter;

// The queries over every line (hashCode, hasIllegalItem, containsKind, containsLineArt,
// containsMath, largestNumber) come with MOwnedList.
class MVerticalList
    : public CObject,
      public MPrintable,
      public MOwnedList<MMathList, &MMathList::hashCode, &MMathList::hasIllegalItem, &MMathList::containsMath>
{
    KELBOR_DECLARE_SERIAL(MVerticalList)
public:
    // A stored stack taller than this is refused as damaged; commands that build stacks keep to it.
    static constexpr int maxStoredLines = archivelimits::maxStackLines;

    // Delimiter kinds: which glyph stands left and right of the stack.
    enum Delimiter : qint32 {
        NoDelimiter = 0,
        Parentheses = 1,
        LeftParenthesis = 2,
        RightParenthesis = 3,
        Braces = 4,
        LeftBrace = 5,
        RightBrace = 6,
        RightBracket = 7,
        LeftBracket = 8,
        Brackets = 9,
        BracketParenthesis = 10,
        ParenthesisBracket = 11,
    };

    MVerticalList() = default;
    MVerticalList(const MVerticalList& other);
    MVerticalList& operator=(const MVerticalList& other);
    // Plain text word-wrapped to width in baseFont, one styled line per wrapped line.
    MVerticalList(const char* text, int width);
    ~MVerticalList() override;

    // Record version 3: the lines (a list record), delimiter, colour, line gap.
    void Serialize(CArchive& ar) override;

    // ---- Lines ----
    int lineCount() const { return int(items().size()); }
    void addLine(const MMathList& line);
    void addLine(const MMathObject& item);
    // Takes over the heap line; null is ignored.
    void addOwnedLine(MMathList* line);
    // Null when the index is absent.
    MMathList* lineAt(int index) const;
    // With create, empty lines are appended until the index exists (a negative index gives null).
    MMathList* lineAt(int index, bool create);
    // Appends empty lines until there are at least n; never removes.
    void ensureLineCount(int n);
    // False when the index is absent.
    bool copyLineTo(int index, MMathList& out) const;
    void clear();

    // ---- Style ----
    int delimiter() const { return m_delimiter; }
    // Kinds outside 0..11 are stored as 0.
    void setDelimiter(int kind);
    int colour() const { return m_colour; }
    // Every line's colour, and the delimiters'.
    void setColor(int colour);
    int lineGap() const { return m_lineGap; }
    void setLineGap(int gap) { m_lineGap = gap; }
    void markAsAnswer();
    void setFontSize(int size);
    void setFontWeight(int weight);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void invalidateLayout();

    // ---- Queries ----
    // Lines and delimiter kind; colour and line gap are not compared.
    bool operator==(const MVerticalList& other) const;
    bool operator!=(const MVerticalList& other) const { return !(*this == other); }
    // False with a delimiter; otherwise every line must be writable without nested stacks.
    bool canWriteBracketText() const;
    // The lines' bracket texts joined by "\r\n".
    CString toBracketText() const;

    // ---- Printable ----
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    MBoxSize draw(QPainter* painter, MIntPoint& position, bool measureOnly, bool noDelimiters) const;
    bool hasMarkup(MarkupFormat format) const override;
    CString delimitedMarkup(DelimitedForm form) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

private:
    qint32 m_delimiter = NoDelimiter;
    qint32 m_colour = 0;
    qint32 m_lineGap = 0;
};

// Characters of text from start that fill one line of at most width in font: 0 for a newline or
// the end at start; at least 1 otherwise.  *endsAtNewline tells whether a newline ended the line.
int lineBreakLength(const CString& text, int start, int width, const QFont& font, bool* endsAtNewline);
