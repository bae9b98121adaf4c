/*
 * Builds upright rectangles, and squares as rectangles with equal sides, by appending four corners
 * to an empty polygon, so the order of the addVertex calls fixes the number of each corner and
 * side. Records nest when stored: a square writes its own version, then the rectangle's, then the
 * polygon.
 */
#include "planefigures/mrectangle.h"

#include "planefigures/mfigurerecord.h"

KELBOR_IMPLEMENT_SERIAL(MRectangle, MPolygon, 1)
KELBOR_IMPLEMENT_SERIAL(MSquare, MRectangle, 1)

MRectangle::MRectangle(const CString& name)
    : MPolygon(name)
{
}

MRectangle::MRectangle(double height, double width, const CString& name)
    : MPolygon(name)
{
    addVertex(MPoint(0, 0));
    addVertex(MPoint(0, height));
    addVertex(MPoint(width, height));
    addVertex(MPoint(width, 0));
}

MRectangle::MRectangle(double x1, double x2, double y1, double y2, const CString& name)
    : MPolygon(name)
{
    // With x1 = 0, x2 = 4, y1 = 3, y2 = 0 the corners are (0, 3), (4, 3), (4, 0), (0, 0): vertex 1
    // is the top left here, not the origin.
    addVertex(MPoint(x1, y1));
    addVertex(MPoint(x2, y1));
    addVertex(MPoint(x2, y2));
    addVertex(MPoint(x1, y2));
}

MRectangle::MRectangle(const MRectangle& other)
    : MPolygon(other)
{
}

void MRectangle::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MPolygon::Serialize(ar);
}

MShape* MRectangle::addRightAngleBrackets(double size, int colour)
{
    MShape* last = nullptr;
    for (int i = 1; i <= 4; ++i)
        last = addRightAngleBracket(i, size, colour);
    return last;
}

MSquare::MSquare(const CString& name)
    : MRectangle(name)
{
}

MSquare::MSquare(double side, const CString& name)
    : MRectangle(side, side, name)
{
}

MSquare::MSquare(const MSquare& other)
    : MRectangle(other)
{
}

void MSquare::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MRectangle::Serialize(ar);
}
