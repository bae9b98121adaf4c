#pragma once
// The abstract figure element: everything that can stand in a figure (primitives, labels, composite
// shapes) is one.  Geometry is in layout units (twips, y up); angles are degrees counter-clockwise.
//
// Bounds are reported as (left, right, bottom, top) with bottom the smallest y and top the largest:
// mind the order, it is neither QRect's nor MIntRect's.
#include "figures/melementstyle.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"

#include <memory>

class CArchive;
class MPoint;
class MSimpleLineSegment;
class MVector;
class QPainter;

class MGeometryElement : public CObject, public MPrintable
{
public:
    static constexpr qint32 kElementVersion = 1;

    explicit MGeometryElement(const CString& name = CString());
    MGeometryElement(const MGeometryElement& other);
    MGeometryElement& operator=(const MGeometryElement&) = delete;
    ~MGeometryElement() override;

    // The element record: version, name, the style record in place.  Subclasses write theirs after it.
    void Serialize(CArchive& ar) override;

    // Every point p becomes factor * p.
    virtual void scale(double factor) = 0;
    virtual void rotate(const MPoint& centre, double degrees) = 0;
    void translate(const MVector& v);
    virtual void translate(double dx, double dy) = 0;
    // Across the line through the mirror's two end points.
    virtual void reflect(const MSimpleLineSegment& mirror) = 0;
    // Each point as (x, y, z), turned about x by angleX, then about y by angleY, seen in perspective.
    virtual void rotate3D(double z, double angleX, double angleY) = 0;
    // Each point (x, y) becomes x u + y v.
    virtual void mapToBasis(const MVector& u, const MVector& v) = 0;

    // Paints with coordinates offset by the origin (null: (0, 0)) unless measureOnly; returns the size.
    virtual MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const = 0;
    // The integer extent offset by the origin; false (outputs untouched) without extent.  inkBounds asks
    // labels and outlines for their inked box.
    virtual bool bounds(
        int originX, int originY, int* left, int* right, int* bottom, int* top, bool inkBounds) const = 0;
    // (left, top, right, bottom) with top the largest y; all zero without extent.
    MIntRect boundingRect(int originX = 0, int originY = 0) const;
    // (right - left + 1, top - bottom + 1); (0, 0) without extent.
    MIntPoint size() const;
    enum Corner { BottomLeft = 1, BottomRight = 2, TopRight = 3, TopLeft = 4 };
    // Moves the element so that the corner of its bounding rectangle lies on (0, 0).
    void alignCorner(int corner);
    // An integer summary of the geometry, used to compare and sort figures.
    virtual qint32 orderingKey() const;
    // One line of the figure's debug tree.
    virtual CString dump(int indent) const;

    // A deep copy of the same class: a square stays a square, and the copy stores the same record.
    virtual std::unique_ptr<MGeometryElement> clone() const = 0;
    // Leaves of one class with the same geometry by that class's own test; shapes and leaves of other
    // classes never match.  Names and styles play no part.
    virtual bool sameLeafAs(const MGeometryElement& other) const;
    // Elements that show text colour it (0x00BBGGRR); the others ignore it.
    virtual void setTextColor(int colour);

    // Printable side: the element hangs below the baseline, as wide and as deep as it is tall.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;

    const CString& name() const { return m_name; }
    // Stored without leading and trailing spaces, tabs and newlines.
    void setName(const CString& name);
    // The query is trimmed the same way, so names built as "%s Side %i" from an empty figure name
    // still find their part.
    bool hasName(const CString& name, bool ignoreCase = false) const;

    // Renames to "ManualEdit=" + text unless the text is empty.
    void markManualEdit(const CString& text);
    CString manualEditText() const;
    bool hasManualEdit() const { return !manualEditText().isEmpty(); }

    // Figure code sets colour, width and line style on it directly.
    MElementStyle style;

protected:
    void assignBase(const MGeometryElement& other);
    // The class name for the dump.
    CString className() const;
    // "*...*" for shapes, "[...]" for everything else.
    virtual bool dumpsAsShape() const { return false; }

private:
    CString m_name;
};

// clone() of a class by its copy constructor.
template <class T> std::unique_ptr<MGeometryElement> cloneByCopy(const T& element)
{
    return std::make_unique<T>(element);
}
// sameLeafAs() of a leaf class T with a sameGeometry(const T&) test: other must be of exactly
// T's class.
template <class T> bool sameLeafOfClass(const T& leaf, const MGeometryElement& other)
{
    const T* same = dynamic_cast<const T*>(&other);
    return same && same->runtimeClass() == leaf.runtimeClass() && leaf.sameGeometry(*same);
}

// Moves element vertically so that its bounding rectangle is centred on the reference's.
void centerVertically(const MGeometryElement& reference, MGeometryElement& element);
// Centres vertically, then puts element's left edge gap units right of the reference's right edge.
void placeRightOf(const MGeometryElement& reference, MGeometryElement& element, double gap);
// The bounding rectangles at the origin (bounds with inkBounds), each grown by margin on every side,
// meet; touching edges count.  False when either element has no extent.
bool boundsOverlap(
    const MGeometryElement& element, const MGeometryElement& other, int margin, bool inkBounds);
