#pragma once
// A named group of figure elements and the base of every figure: an ordered tree whose children are
// painted first to last.  The shape owns its children; the take and detach operations hand ownership
// back to the caller.  Figure code finds its parts by name, and every lookup takes the first match,
// depth first, a shape's own name before its children.
#include "figures/mgeometryelement.h"

#include <memory>
#include <vector>

struct MAnglePoints;
class MElementStyle;
class MPoint;
class MSimpleLineSegment;
class MSimplePolygon;
class MVector;

class MShape : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MShape)
public:
    static constexpr qint32 kShapeVersion = 2;
    // How the figure sits against the text baseline when laid out inline.
    enum BaselineMode {
        HangsBelowBaseline = 1,
        StandsOnBaseline = 2,
        // The figure's own y = 0 is the baseline.
        OwnZeroIsBaseline = 3,
    };

    explicit MShape(const CString& name = CString());
    // Takes ownership of firstChild.
    MShape(MGeometryElement* firstChild, const CString& name);
    // A plain shape with the other's name, style, baseline mode and a clone of every child, so the
    // children keep their classes.
    MShape(const MShape& other);
    // The same into this shape, whose own children are deleted first; assigning itself does nothing.
    MShape& operator=(const MShape& other);
    ~MShape() override;

    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    void Serialize(CArchive& ar) override;

    void scale(double factor) override;
    void rotate(const MPoint& centre, double degrees) override;
    using MGeometryElement::translate;
    void translate(double dx, double dy) override;
    void reflect(const MSimpleLineSegment& mirror) override;
    void rotate3D(double z, double angleX, double angleY) override;
    void mapToBasis(const MVector& u, const MVector& v) override;
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    // 21 * (sum of the leaves' keys) + number of leaves, wrapping in 32 bits.
    qint32 orderingKey() const override;
    CString dump(int indent) const override;

    // Paints with the top-left corner of the bounds on the position (the position itself without
    // extent); the position is not moved.
    MIntPoint paintAt(QPainter* painter, const MIntPoint* position, bool measureOnly) const;
    // Lays the shape out in a line of printable maths by its baseline mode; painting moves position.x.
    MBoxSize drawInline(QPainter* painter, MIntPoint* position, bool measureOnly) const;

    QList<MPrintable*> children() const override;
    // A figure that stands for a notation ("[segment AB]" in its manual-edit mark) writes that notation
    // through the installed writer; any other figure, or none installed, has no markup.
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;

    int baselineMode() const { return m_baselineMode; }
    void setBaselineMode(int mode) { m_baselineMode = mode; }

    // Appends and takes ownership; returns the element.
    MGeometryElement* addChild(MGeometryElement* element);
    template <class T> T* addChild(std::unique_ptr<T> element)
    {
        T* raw = element.get();
        addChild(static_cast<MGeometryElement*>(element.release()));
        return raw;
    }
    // Before the child at the index, or at the end when there is none there.
    MGeometryElement* insertChildAt(int index, MGeometryElement* element);
    int childCount() const { return int(m_children.size()); }
    MGeometryElement* childAt(int index) const;
    // The child of that class at the index, or null: children of a loaded figure may be anything.
    template <class T> T* childAtAs(int index) const { return dynamic_cast<T*>(childAt(index)); }
    // Unlinked and no longer owned; null for an index out of range.
    std::unique_ptr<MGeometryElement> takeChildAt(int index);

    // This shape when its own name matches, else the first match depth first.
    MGeometryElement* findChildByName(const CString& name, bool ignoreCase = false) const;
    // Null at once when the shape's own name matches; otherwise the first match depth first, unlinked
    // from whichever shape holds it.
    std::unique_ptr<MGeometryElement> takeChildByName(const CString& name, bool ignoreCase = false);
    // Unlinks the element from this shape or the first sub-shape holding it; null when it is not in the
    // tree or is this shape.  The caller owns it.
    std::unique_ptr<MGeometryElement> detachChild(MGeometryElement* element);
    // 1 when the element was in the tree (and is now deleted), else 0.
    int deleteChild(MGeometryElement* element);
    // Moves all of other's children to the end of this list; other is left empty.
    void takeChildren(MShape& other);
    void deleteAllChildren();
    // Elements of the tree that are not shapes.
    int leafCount() const;

    // ---- Copies and comparison (figures/mshapecopy.cpp) ----
    // Appends a clone of the element (of its own class) and returns it.
    template <class T> T* addCopy(const T& element)
    {
        return static_cast<T*>(addChild(element.clone().release()));
    }
    // Equal leaf counts, and every leaf of each tree has an equal leaf somewhere in the other;
    // grouping, order, names and styles do not count.
    virtual bool isSameFigure(const MShape& other) const;
    bool differsFrom(const MShape& other) const { return !isSameFigure(other); }
    // Removes from this tree every leaf equal to a leaf of other; true when each leaf of other
    // removed at least one (an empty other gives true).
    bool removeElementsOf(const MShape& other);
    // The element is this shape or lies somewhere in its tree.
    bool holdsElement(const MGeometryElement* element) const;

    // ---- Style and marks (figures/marrowhead.cpp, figures/mshapemarks.cpp) ----
    // Copies this shape's style to every element of its tree.
    void applyStyleToChildren();
    // This shape's style, then passed down the whole tree.
    void setStyleOfAll(const MElementStyle& style);
    // Every element of the tree, this shape included, takes the colour (0x00BBGGRR) and keeps its own
    // alpha.
    void setColorKeepingAlpha(int colour);
    // The shape and its sub-shapes take the colour with alpha 255; a leaf takes it (with its own alpha
    // when keepAlpha) unless keepColor is given and the leaf has exactly that colour.  Text leaves
    // colour their text either way.
    void setColor(int colour, const int* keepColor = nullptr, bool keepAlpha = false);
    // Multiplies the width of every leaf's style (rounded); shapes keep theirs.  Nothing for 1.
    void scaleLineWidths(double factor);
    // Appends the barbed arrowhead with its tip at tip, pointing along direction (away from the line);
    // size 1 is the normal mark.  Returns the added polygon.
    MSimplePolygon* addArrowhead(
        const MPoint& tip, const MVector& direction, double size, const CString& name);
    // A filled triangle with its tip at tip, sides 70 size long and 35 degrees off the axis.
    MSimplePolygon* addTriangleArrowhead(
        const MPoint& tip, const MVector& direction, double size, const CString& name);
    // A bar 130 size long across the direction, centred on the point.
    MSimpleLineSegment* addBarEnd(
        const MPoint& at, const MVector& direction, double size, const CString& name);
    // The square corner in the angle first-vertex-second, 140 size along each ray: a shape named name
    // holding "name Part 1" and "name Part 2", in the colour.
    MShape* addRightAngleBracket(const MPoint& first, const MPoint& vertex, const MPoint& second, double size,
        int colour, const CString& name);
    // More arcs than this are drawn as this many.
    static constexpr int kMaxAngleArcs = 20;
    // count concentric arcs about the vertex between the rays, evenly spaced (90 apart where they would
    // be more than 100), the outermost at radius, or, for radius <= 0, at the size the angle's opening
    // asks for times scale.
    // One arc is named name, several "name k".  Returns the outermost radius; 0 for no arcs.
    double addAngleArcs(int count, const MPoint& first, const MPoint& vertex, const MPoint& second,
        double radius, bool reflex, double scale, const CString& name, int colour);
    double addAngleArcs(
        int count, const MAnglePoints& angle, double radius, double scale, const CString& name, int colour);

    // ---- Fitting, placement and queries (figures/mshapefitting.cpp) ----
    // Scales about the origin to that width, height or area of size(); nothing without extent.
    void scaleToWidth(double width);
    void scaleToHeight(double height);
    void scaleToArea(double area);
    // Shrinks, never enlarges: to the area, then the height, then the width, each measured afresh; a
    // limit of 0 or less is none.
    void shrinkToFit(double maxArea, double maxHeight, double maxWidth);
    // With reflectPercent percent chance mirrors across the y or the x axis (even odds), then with
    // rotatePercent percent chance turns about the origin by angleStep k degrees, k from 1 to
    // 360 / angleStep.  A step that is not from 1 to 360 turns nothing.
    void randomlyReflectAndRotate(int reflectPercent, int rotatePercent, int angleStep);
    // Top edge level with the top of a line of text of that pixel size: baseline mode 3, hanging
    // below.
    void alignBelowTextLine(int pixelSize);
    // The middle of the bounds; (0, 0) without extent.
    MPoint boundsCenter() const;
    // Every line leaf of the tree, depth first.
    void appendSegmentsTo(std::vector<MSimpleLineSegment*>& out) const;
    bool containsArc() const;
    bool containsBezierFigure() const;
    bool containsCircle() const;
    bool containsEllipse() const;
    bool containsLineSegment() const;
    bool containsPolyLine() const;
    bool containsPolygon() const;
    // Any of the seven drawn leaves: labels and dots alone are no line art.
    bool containsLineArt() const;

protected:
    bool dumpsAsShape() const override { return true; }
    // The children as copies of the other's, baseline mode included; the element part is not touched.
    void copyChildrenFrom(const MShape& other);

private:
    std::vector<std::unique_ptr<MGeometryElement>> m_children;
    qint32 m_baselineMode = HangsBelowBaseline;
};

// Depth first in child order: some leaf of the tree equals the leaf.
bool containsEqualLeaf(const MShape& tree, const MGeometryElement& leaf);
// Deletes every leaf of the tree equal to the leaf, sub-shapes included; true when one went.
bool removeEqualLeaves(MShape& tree, const MGeometryElement& leaf);

// Writes the markup of the notation a figure's manual-edit text names; empty when it has none.  The
// layer that knows the notations and the maths they hold installs it once, at start-up.
using MFigureMarkupWriter = CString (*)(const CString& manualEditText, MarkupFormat format);
void setFigureMarkupWriter(MFigureMarkupWriter writer);
