#pragma once
// The figure leaf that shows a line of printable maths: a side length, a vertex letter, an axis
// title.  The text box is placed against an anchor by alignment bits, by a direction from the
// anchor, or radially (see mlabelplacement.h); it may be turned about its reference point, and it
// may be attached to a point of the figure so that scaling keeps its distance from that point.
//
// Lengths are layout units (twips), y up; rotations are degrees counter-clockwise on the page.
#include "figures/mgeometryelement.h"
#include "figures/mlabelplacement.h"
#include "notation/mmathlist.h"
#include "values/mpoint.h"

class MMathObject;

class MLabel : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MLabel)
public:
    static constexpr qint32 kVersion = 3;

    // Empty content at (0, 0), centred both ways.
    MLabel();
    MLabel(const MPoint& anchor, int alignment, const CString& name = CString());
    // One 8-point "Arial" run of the text.
    MLabel(const char* text, const MPoint& anchor, int alignment, const CString& name = CString());
    MLabel(const CString& text, const MPoint& anchor, int alignment, const CString& name = CString());
    MLabel(const MMathObject& item, const MPoint& anchor, int alignment, const CString& name = CString());
    MLabel(const MMathList& content, const MPoint& anchor, int alignment, const CString& name = CString());
    // Starts centred, then takes its bits from the placement's direction.
    MLabel(const MMathObject& item, const MPoint& anchor, const MVector& placement, const CString& name);
    MLabel(const MLabel& other);
    MLabel& operator=(const MLabel& other);
    ~MLabel() override;

    // Version 2, or 3 when the label is turned (only then is the rotation stored).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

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
    // A box that bounds with inkBounds never leaves, found from the layout box without painting:
    // ink is looked for on a picture 50 units wider than the box on every side.  False for empty
    // content, and for a turn or alignment bits that let the ink box stray further.
    bool inkReach(int originX, int originY, int* left, int* right, int* bottom, int* top) const;
    qint32 orderingKey() const override;
    QList<MPrintable*> children() const override;

    const MMathList& content() const { return m_content; }
    MMathList& contentRef() { return m_content; }
    const MPoint& anchor() const { return m_anchor; }
    void setAnchor(const MPoint& anchor) { m_anchor = anchor; }
    const MPoint& radialPosition() const { return m_radialPosition; }
    int alignment() const { return m_alignment; }
    // Fixed bits: the placement direction is forgotten.
    void setAlignment(int bits);
    const MVector& placement() const { return m_placement; }
    // Keeps the direction and takes the bits (or the radial position) from it.
    void setPlacement(const MVector& v);
    const MPoint& attachPoint() const { return m_attachPoint; }
    bool isAttached() const { return m_attached != 0; }
    void attachTo(const MPoint& p);
    int rotation() const { return m_rotation; }
    void setRotation(int degrees) { m_rotation = degrees; }
    // The radial position for the radial bits, else the anchor: what a rotation turns about.
    MPoint referencePoint() const;

    void setTextColor(int colour) override;
    bool hasIllegalContent() const;
    bool largestNumber(double& out) const;
    void invalidateTextLayout();
    bool sameGeometry(const MLabel& other) const;

    MPoint textOrigin(const MBoxSize& box) const;
    void alignToDirection(double degrees);
    void placeRadially(double degrees);

private:
    MBoxSize measuredBox(bool ink) const;

    MMathList m_content;
    MPoint m_anchor;
    MPoint m_radialPosition;
    qint32 m_alignment = AlignCenter;
    MPoint m_attachPoint;
    qint32 m_attached = 0;
    qint32 m_rotation = 0;
    MVector m_placement;
};
