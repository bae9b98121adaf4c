// The decorations geometry questions put on a polygon: corner brackets, vertex dots and letters,
// labels at and in the corners, angle arcs, side labels, and the printed list of the vertices.
#include "planefigures/mpolygon.h"

#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "foundation/numbers/mnumeric.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/morderedpair.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"

#include <cstring>
#include <memory>

namespace {
// A reflex corner's label stands this much further out, clear of the two sides.
constexpr double kReflexLabelExtra = 60.0;
// Vertex letters and the coordinate list: italic "Times New Roman".
constexpr int kItalicStyle = 2;
// Used only by the coordinate list; labelVertices takes its letter size from the caller.
constexpr int kCoordinateLetterPoints = 12;
// The gap every placed label keeps beyond its distance.
constexpr double kLabelGap = 10.0;

// "<name> <kind> <i><tail>": the figure's name for the mark of its i-th corner.
CString numbered(const char* kind, const CString& name, int i, const char* tail = "")
{
    // The tail brings its own leading space: kind "Angle", name "ABC", number 2 and tail " Arc"
    // give "ABC Angle 2 Arc".
    CString text;
    text.format("%s %s %i%s", name.constData(), kind, i, tail);
    return text;
}

MMathObject letterItem(char letter, const CString& suffix, int points)
{
    // Letter and suffix form one text, so A with the suffix 1 is set as a single item "A1" in one
    // style.
    CString text;
    text.format("%c%s", letter, suffix.constData());
    return MMathObject(MFancyText(text, kItalicStyle, points, "Times New Roman", 0));
}

// The number of letters there are for the vertices: a shorter string stops the labelling.
int lettersFor(const char* letters, int vertexCount)
{
    if (!letters)
        return 0;
    // Three letters on five vertices label the first three; six letters on four vertices stop at
    // four. Null letters were handled above, since strlen needs a real string.
    return std::min(vertexCount, int(std::strlen(letters)));
}

} // namespace

MShape* MPolygon::addRightAngleBracket(int i, double size, int colour)
{
    MPoint prev, v, next;
    // Fewer than three vertices make no corner and give null. The size of the angle is not tested
    // here, so the caller decides that a bracket belongs there.
    if (!angleVertices(i, prev, v, next))
        return nullptr;
    return MShape::addRightAngleBracket(
        prev, v, next, size, colour, numbered("Angle", name(), i, " Right Angle Bracket"));
}

void MPolygon::addVertexPoints(int width)
{
    for (int i = 1; i <= vertexCount(); ++i) {
        MPoint v;
        // A vertex without a line is skipped rather than dotted at (0, 0), which is what vertex()
        // would return for it.
        if (!vertexAt(i, v))
            continue;
        auto* dot = addChild(std::make_unique<MPointElement>(v, numbered("Point", name(), i)));
        if (!approxEqual(width, 0.0))
            dot->style.setWidth(width);
    }
}

MLabel* MPolygon::addVertexLabel(int i, const MLabel& label, double distance, int mode, bool attach)
{
    MPoint prev, v, next;
    if (!angleVertices(i, prev, v, next))
        return nullptr;
    const bool reflex = isReflexVertex(i);
    // The leading colons select the free function; the plain name would find this class's own
    // member. With a distance of 20, a reflex corner passes 80.
    MLabel* added = ::addVertexLabel(*this, label, prev, v, next, distance + (reflex ? kReflexLabelExtra : 0),
        mode, numbered("Point", name(), i, " Label"), reflex);
    if (attach)
        added->attachTo(v);
    return added;
}

MLabel* MPolygon::addAngleLabel(
    int i, const MLabel& label, bool sizeByAngle, double distance, int mode, bool attach)
{
    MPoint prev, v, next;
    if (!angleVertices(i, prev, v, next))
        return nullptr;
    // Unlike the vertex label, the distance goes through unchanged at a reflex corner; only the
    // flag tells the helper about it.
    MLabel* added = ::addAngleLabel(*this, label, prev, v, next, distance, mode,
        numbered("Angle", name(), i, " Label"), isReflexVertex(i), sizeByAngle);
    if (attach)
        added->attachTo(v);
    return added;
}

void MPolygon::addAngleArcs(int i, int count, double scale, int colour)
{
    MPoint prev, v, next;
    // The arcs are dropped without a report when the number is bad or there are fewer than three
    // vertices, so callers may loop over fixed corner numbers.
    if (!angleVertices(i, prev, v, next))
        return;
    MShape::addAngleArcs(
        count, prev, v, next, 0, isReflexVertex(i), scale, numbered("Angle", name(), i, " Arc"), colour);
}

void MPolygon::labelVertices(const char* letters, const CString& suffix, int points, int distance)
{
    const int n = lettersFor(letters, vertexCount());
    if (n == 0)
        return;
    // A single vertex has no corner for addVertexLabel to work with, so its letter is placed here.
    // Two vertices take the loop below, where each call returns null and no letter appears.
    if (vertexCount() == 1) {
        const MPoint v = vertex(1);
        // Vertex (30, 40) with distance 15 gives a step of 25 along (0.6, 0.8), that is (15, 20),
        // so the label goes to (45, 60).
        const MVector d = MVector(v).unit() * (distance + kLabelGap);
        addChild(std::make_unique<MLabel>(
            letterItem(letters[0], suffix, points), v + d, d, name() + " Single Point Label"));
        return;
    }
    for (int k = 1; k <= n; ++k) {
        const MLabel letter(letterItem(letters[k - 1], suffix, points), MPoint(0, 0), AlignCenter, CString());
        addVertexLabel(k, letter, distance, LabelRadial, false);
    }
}

MLabel* MPolygon::labelSide(int i, const MLabel& label, double offset, int mode, bool attach)
{
    MLineSegment* s = side(i);
    if (!s)
        return nullptr;
    MLabel* added = addLineLabel(*s, label, true, 0.5, offset, mode, CString(), false);
    // The anchor is the middle of the side, where a corner label uses its vertex.
    if (attach)
        added->attachTo(s->midpoint());
    return added;
}

void MPolygon::labelSideLengths(double step, double unit)
{
    // Each side is measured by itself, so equal sides get equal labels and no total is adjusted
    // for rounding. A length of 1000 with unit 720 and step 0.5 is 1.39, shown as 1.5.
    for (int i = 1; i <= vertexCount(); ++i)
        if (MLineSegment* s = side(i))
            addLineLengthLabel(*s, true, 0, step, unit);
}

MMathList MPolygon::coordinateList(const char* letters, const CString& suffix, bool wholeNumbers) const
{
    MMathList list;
    const int n = lettersFor(letters, vertexCount());
    for (int k = 1; k <= n; ++k) {
        // The separator goes before every entry but the first, so the list has no trailing comma
        // whatever number of letters there is.
        if (k > 1)
            list.append(MMathObject(", "));
        list.append(letterItem(letters[k - 1], suffix, kCoordinateLetterPoints));
        const MPoint v = vertex(k);
        // Rounding affects only the printed pair: (50, 86.6) appears as (50, 87) while the vertex
        // keeps its value. No letters give an empty list.
        if (wholeNumbers)
            list.append(
                MMathObject(MOrderedPair(MExpression(roundToInt(v.x)), MExpression(roundToInt(v.y)))));
        else
            list.append(MMathObject(MOrderedPair(MExpression(v.x), MExpression(v.y))));
    }
    return list;
}
