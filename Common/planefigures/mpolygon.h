#pragma once
// The figure of a closed polygon whose sides are line figures, so every side can carry its own marks
// and labels.  The sides are the first n children: side i ("%s Side %i") starts at vertex i.  The
// polygons built from measures list their vertices clockwise on the page, so the interior lies right
// of every side and a side's left normal points out.
//
// A reflection reverses every side to keep the interior on the right, so afterwards side i runs from
// vertex i back to vertex i - 1 (vertex 1 is the image of the former vertex 2).  The operations that
// walk from side to side find each vertex's neighbouring sides by their end points, so they hold in
// either direction.
//
// Lengths are layout units (twips), y up; angles degrees; vertex and side numbers are 1-based.
#include "figures/mshape.h"
#include "values/mpoint.h"

class MLabel;
class MLineSegment;
class MMathList;
class MSimplePolygon;

class MPolygon : public MShape
{
    KELBOR_DECLARE_SERIAL(MPolygon)
public:
    static constexpr qint32 kVersion = 1;

    // No sides.
    explicit MPolygon(const CString& name = CString());
    // The regular polygon: vertices from the origin clockwise, the first side leaving at 180 - 360 / n.
    MPolygon(int vertexCount, double sideLength, const CString& name);
    MPolygon(const MPolygon& other);
    MPolygon& operator=(const MPolygon&) = delete;
    // The other's name, style, children and vertex count.
    virtual void copyFrom(const MPolygon& other);

    // A vertex count that is negative, beyond the children, or counting a child that is not a side
    // with its line, is refused.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    // Mirrors, then reverses every side so the interior stays on the right.
    void reflect(const MSimpleLineSegment& mirror) override;

    virtual double perimeter() const;
    // The shoelace area: right for every simple polygon, star-shaped or not.  0 for fewer than 3.
    virtual double area() const;
    // The mean of the vertices, not the centre of the area; (0, 0) without vertices.
    virtual MPoint centroid() const;

    // ---- Building ----
    // Between the last vertex and vertex 1; the first vertex makes a side of length 0.
    void addVertex(const MPoint& p);
    void setFromSimplePolygon(const MSimplePolygon& points);
    void deleteSides();

    // ---- Access ----
    int vertexCount() const { return m_count; }
    // Null for a bad number.
    MLineSegment* side(int i) const;
    bool vertexAt(int i, MPoint& out) const;
    // (0, 0) for a bad number.
    MPoint vertex(int i) const;
    // Moves the start of side i and the end of the side that arrives there.
    void setVertex(int i, const MPoint& p);
    // False for a bad number or fewer than three vertices.
    bool angleVertices(int i, MPoint& prev, MPoint& v, MPoint& next) const;
    // The side whose end points are vertices a and b; null when no side joins them.
    MLineSegment* sideJoining(int a, int b) const;

    // ---- Measures ----
    // The angle between the sides at vertex i, 0 to 180 (a reflex corner gives its explement).
    double interiorAngle(int i) const;
    // Ties give the lower number; 1 without sides or vertices.
    int longestSideIndex() const;
    int shortestSideIndex() const;
    double shortestSideLength() const;
    int leftmostVertex() const;
    int rightmostVertex() const;
    int topVertex() const;
    int bottomVertex() const;
    int largestAngleVertex() const;
    // Some interior angle below minAngle or above 180 - flatMargin.
    bool hasExtremeAngle(double minAngle, double flatMargin) const;
    // The corner bends inwards: the midpoint of its neighbours lies left of one of its sides.
    bool isReflexVertex(int i) const;
    bool hasReflexVertex() const;
    // Two sides that are not neighbours cross.
    bool isSelfIntersecting() const;
    // Not strictly left of any side.
    bool containsPoint(const MPoint& p) const;
    // 100 x + y of each of the first three vertices rounded; missing vertices leave theirs alone.
    void vertexKeys(int& k1, int& k2, int& k3) const;

    // ---- Placement ----
    // Turns the polygon about the start of side i so that the side runs right to left (the bottom).
    void levelSide(int i);
    void centerAtOrigin();
    // Each vertex to the nearest grid point; false when two vertices then coincide.
    bool snapVerticesToGrid(double dx, double dy);

    // ---- Marks and labels (planefigures/mpolygonmarks.cpp) ----
    using MShape::addAngleArcs;
    using MShape::addRightAngleBracket;
    // "%s Angle %i Right Angle Bracket" in the corner at vertex i.
    MShape* addRightAngleBracket(int i, double size, int colour);
    // "%s Point %i" dots; a width other than 0 replaces their default 72.
    void addVertexPoints(int width);
    // "%s Point %i Label" outside the corner (60 further out at a reflex one); attach keeps its
    // distance from the vertex when the figure is scaled.
    MLabel* addVertexLabel(int i, const MLabel& label, double distance, int mode, bool attach);
    // "%s Angle %i Label" inside the corner.
    MLabel* addAngleLabel(
        int i, const MLabel& label, bool sizeByAngle, double distance, int mode, bool attach);
    // "%s Angle %i Arc" arcs sized by the corner's opening.
    void addAngleArcs(int i, int count, double scale, int colour);
    // An italic letter with the suffix at every vertex (letters[k - 1] for vertex k; a shorter string
    // stops labelling); a lone vertex's letter stands away from the origin.
    void labelVertices(const char* letters, const CString& suffix, int points, int distance);
    // Outside side i at its middle; null for a bad number.
    MLabel* labelSide(int i, const MLabel& label, double offset, int mode, bool attach);
    // Every side's own length divided by unit, rounded to a multiple of step.
    void labelSideLengths(double step, double unit);
    // "A(x, y), B(x, y), ..." with the letters; wholeNumbers rounds the coordinates.
    MMathList coordinateList(const char* letters, const CString& suffix, bool wholeNumbers) const;

protected:
    // The side's name for number i: "%s Side %i".
    CString sideName(int i) const;

private:
    // Side i's line runs to vertex i + 1, as built; false after a reflection.
    bool sidesRunForward() const;
    // The side that ends at vertex i.
    int incomingSide(int i) const;

    qint32 m_count = 0;
};
