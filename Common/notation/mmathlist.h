#pragma once
// A line of printable maths: maths objects and text laid out left to right on one baseline.  A
// question's problem, its answer, each choice, a figure label and every line of a stacked list are
// one of these.  The list owns its items.
//
// Sizes are layout units (twips on a painter prepared by setupPainter); colours 0x00BBGGRR.
#include "foundation/objects/clists.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"
#include "notation/mmathobject.h"
#include "notation/mownedlist.h"
#include "values/mprintable.h"

class CArchive;
class MApproximation;
class MCompoundInequality;
class MEquation;
class MInequality;
class MShape;
class MTransformOptions;
class MVerticalList;
class QPainter;

// The queries over every item (hashCode, hasIllegalItem, containsKind, containsLineArt,
// containsMath, largestNumber) come with MOwnedList.
class MMathList
    : public CObject,
      public MPrintable,
      public MOwnedList<MMathObject, &MMathObject::hash, &MMathObject::isIllegal, &MMathObject::isMathKind>
{
    KELBOR_DECLARE_SERIAL(MMathList)
public:
    // A stored list longer than this is refused as damaged; commands that build lists keep to it.
    static constexpr int maxStoredItems = archivelimits::maxMathListItems;

    MMathList() = default;
    explicit MMathList(const MMathObject& item);
    MMathList(const MMathList& other);
    MMathList(MMathList&& other) noexcept;
    ~MMathList() override;
    MMathList& operator=(const MMathList& other);
    MMathList& operator=(MMathList&& other) noexcept;

    // Record: int32 version 1, then the items as a list record (count, then each object with its class).
    void Serialize(CArchive& ar) override;

    // ---- Content ----
    void clear();
    void append(const MMathObject& item);
    // The list takes the heap item itself; null is ignored.
    void appendOwned(MMathObject* item);
    // A new figure item (kind 1208) that takes over the figure; null is ignored.
    void appendShape(MShape* figure);
    // An empty list also takes over the other's measured box.
    void appendCopies(const MMathList& other);
    // Turns the list into stacked lines and adds a copy of line's items as a new last line.
    void appendLine(const MMathList& line);
    // The line at index of the list turned into stacked lines (owned by the vertical list); lines
    // up to the index are made as needed.  Null for a negative index.
    MMathList* lineAt(int index);
    // Removes the first item and hands it to the caller; null on an empty list.
    MMathObject* takeFirst();

    // ---- Queries ----
    int count() const { return int(items().size()); }
    bool isEmpty() const { return items().empty(); }
    // Null when out of range.
    MMathObject* itemAt(int index) const;
    // The held object when the list is exactly one item of that kind; null otherwise.  Kinds the
    // container cannot hold yet always give null.
    MExpression* singleExpression() const;
    MEquation* singleEquation() const;
    MInequality* singleInequality() const;
    MCompoundInequality* singleCompoundInequality() const;
    MApproximation* singleApproximation() const;
    MShape* singleShape() const;
    // The vertical list when it is the only item.
    MVerticalList* singleVerticalList() const;
    bool operator==(const MMathList& other) const;
    bool operator!=(const MMathList& other) const { return !(*this == other); }

    // ---- Style and state (every item, and every line of a vertical-list item) ----
    // Twentieths of a point; the sign is ignored, 0 is the default size.
    void setFontSize(int size);
    void setColor(int colour);
    // 400 normal, above 400 bold.
    void setFontWeight(int weight);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void resetStyle();
    void markAsAnswer();
    // Expression items only (the containers of equations and inequalities come with those classes).
    void transform(MTransformOp operationCode, MTransformOptions* options);
    // With deep, every item forgets its own cached layout too.
    void invalidateLayout(bool deep);
    void trimLeadingSpaces();

    // ---- Printable ----
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString delimitedMarkup(DelimitedForm form) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;
    // The box grown to the ink that painting leaves: width to the ink's right edge, the ink's
    // height and depth.  A list that paints nothing gives the empty box.
    MBoxSize measureInk() const;
    // The ink's rectangle relative to the left end of the baseline, y up; (0, 0, 0, 0) without ink.
    MIntRect inkRect() const;

    // ---- Lines ----
    // Breaks the list into stacked lines no wider than width where text allows; a null painter
    // measures on a private one.
    void wrapToWidth(int width, QPainter* painter);

    // ---- Bracket text (notation/mbracketitems.cpp) ----
    // Clears, reads the text, wraps to width, and marks every layout stale.
    void setBracketText(const CString& text, int width, QPainter* painter);
    // Appends the items of the text (the list is not cleared).
    void parseBracketText(const CString& text);
    // Appends the items of one maths part, brackets included.
    void appendBracketPart(const CString& part);
    // A reader of bracket parts that a higher layer knows (the piecewise function): true when it
    // took the part and appended what it read.  Registered once, before main.
    using BracketPartReader = bool (*)(MMathList& out, const CString& part);
    static void registerBracketPartReader(BracketPartReader reader);
    CString toBracketText() const;
    // Whether toBracketText gives the list back faithfully.
    bool canWriteBracketText(bool allowVerticalList) const;

private:
    void invalidate() { m_layoutCached = 0; }
    void takeOver(MMathList& other);
    // The one vertical-list item after restructuring.
    MVerticalList& asVerticalList();

    mutable qint32 m_layoutCached = 0;
    mutable MBoxSize m_cachedBox;
};

// Pieces that must not be broken, joined into lines of at most width (a piece wider alone
// overflows): one line, or one vertical-list item of lines.
MMathList flowPieces(const MVerticalList& pieces, int width);
// The lines of items as "A, B and C", broken between pieces only.
MMathList joinWithAnd(const MVerticalList& items, int width);
// Runs the object's Serialize in the archive's direction (lists held by value in other records).
CArchive& serializeInPlace(CArchive& ar, CObject& object);
