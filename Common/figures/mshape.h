#pragma once
// A named group of figure elements and the base of every figure: an ordered tree whose children are
// painted first to last.  The shape owns its children; the take and detach operations hand ownership
// back to the caller.  Figure code finds its parts by name, and every lookup takes the first match,
// depth first, a shape's own name before its children.
#include "figures/mgeometryelement.h"

#include <memory>
#include <vector>

class MPoint;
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
    // Copies follow the figure-copy rules that come with them.
    MShape(const MShape&) = delete;
    MShape& operator=(const MShape&) = delete;
    ~MShape() override;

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

    // ---- Style and marks (figures/marrowhead.cpp) ----
    // Copies this shape's style to every element of its tree.
    void applyStyleToChildren();
    // Every element of the tree, this shape included, takes the colour (0x00BBGGRR) and keeps its own
    // alpha.
    void setColorKeepingAlpha(int colour);
    // Appends the barbed arrowhead with its tip at tip, pointing along direction (away from the line);
    // size 1 is the normal mark.  Returns the added polygon.
    MSimplePolygon* addArrowhead(
        const MPoint& tip, const MVector& direction, double size, const CString& name);

protected:
    bool dumpsAsShape() const override { return true; }

private:
    std::vector<std::unique_ptr<MGeometryElement>> m_children;
    qint32 m_baselineMode = HangsBelowBaseline;
};
