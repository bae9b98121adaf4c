/*
 * Turns the geometry notations of question texts into small figures that can sit inside a line of
 * maths. makeGeometryNotation picks a builder by the kind of notation. The builder makes the name
 * an italic line, puts it in a label on the baseline, adds a bar, cap or outline sign placed
 * against that label, and hands the finished figure to a maths item. Marked figures also carry the
 * text from notationMarkText, which records the notation they were made from. Children are
 * measured and styled before they are moved into the figure, because the move leaves the local
 * pointer null.
 */
#include "notation/mgeometrynotation.h"

#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/msymbolmode.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

namespace {

constexpr int kCongruenceSymbol = 81;
// Arrowheads on the bars are small: the name, not the arrow, is what is read.
constexpr double kBarArrowSize = 0.4;
// The bar's pen: square caps, round joins.
constexpr int kBarLineStyle = 256;
// The triangle and angle signs: solid with flat caps and miter joins, 8 twips wide, lifted off the
// baseline by 7 so that their bottom line clears the text's baseline.
constexpr int kSignLineStyle = 0x2200;
constexpr int kSignWidth = 8;
constexpr double kSignLift = 7;
constexpr int kCircleWidth = 8;
constexpr int kCentreDotWidth = 12;

// The list's one figure item, taking over the figure.
MMathList listOfFigure(std::unique_ptr<MShape> figure)
{
    MMathList list;
    list.appendShape(figure.release());
    return list;
}

// Names a finished notation figure by the text that made it.
void markFigure(MShape& figure, const CString& mark)
{
    // Drops whatever name the figure got while it was built, which leaves the mark to identify it.
    figure.setName(CString());
    figure.markManualEdit(mark);
}

MMathList namedBar(const CString& name, MGeometryNotation notation, bool endArrow, bool startArrow)
{
    // makeBarredNotation leaves its figure unmarked, so the mark is added here through the list.
    // If the list offers no single shape, it is returned without one.
    MMathList result = makeBarredNotation(italicNameLine(name), endArrow, startArrow);
    if (MShape* figure = result.singleShape())
        markFigure(*figure, notationMarkText(notation, name));
    return result;
}

// An outline sign left of the name: the name's label stands 155 twips right of the sign's corner.
MMathList signBeforeName(
    std::unique_ptr<MPointListElement> sign, const CString& name, const CString& mark, bool measurePrefix)
{
    auto figure = std::make_unique<MShape>();
    sign->style.setLineStyle(kSignLineStyle);
    sign->style.setWidth(kSignWidth);
    // Half of the 8-twip pen lies below the path, so a base line lifted to y = 7 has its lower
    // edge at y = 3, still above the baseline. Style and lift come before addChild, since sign is
    // null after the move.
    sign->translate(0, kSignLift);
    figure->addChild(std::move(sign));
    // The signs passed in are 140 twips wide, so the name at x = 155 starts 15 twips after them.
    // The optional "m" is right-aligned at x = -10 and so ends 10 twips before the sign's corner.
    figure->addChild(notationLabel(italicNameLine(name), MPoint(155, 0), AlignBaseline | AlignLeft));
    if (measurePrefix)
        figure->addChild(notationLabel(italicNameLine("m"), MPoint(-10, 0), AlignBaseline | AlignRight));
    figure->markManualEdit(mark);
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    return listOfFigure(std::move(figure));
}

} // namespace

// A label 60 wide without a start arrow first gives 6 to 80; widen is (100 - 60) / 2 = 20, so the
// bar runs from -14 to 100. With a start arrow the same label gives 1 to 100. The halving is
// integer division, so a width of 99 widens by 0 and keeps 6 to 119.
MNotationBar notationBar(int labelWidth, int labelHeight, bool startArrow)
{
    MNotationBar bar;
    bar.x0 = startArrow ? 21 : 6;
    bar.x1 = labelWidth + 20;
    if (labelWidth < 100) {
        const int widen = (100 - labelWidth) / 2;
        bar.x0 -= widen;
        bar.x1 += widen;
    }
    // Follows the label's height, so taller content lifts the bar with it: a label 300 high has
    // its bar at y = 240.
    bar.y = labelHeight - 60;
    return bar;
}

// Ink 200 wide with ascent 150 gives ends (0, 182) and (220, 182) and an apex of (110, 237). The
// controls become (66, 215) and (154, 215). The apex is a construction point that the curve does
// not touch: halfway along, the cubic is at y = (182 + 3 * 215 + 3 * 215 + 182) / 8 = 206.75.
MNotationArc notationArcCap(int inkWidth, int inkAscent)
{
    MNotationArc arc;
    arc.start = MPoint(0, inkAscent + 32);
    arc.end = MPoint(inkWidth + 20, inkAscent + 32);
    const MPoint apex(arc.end.x / 2.0, inkAscent + 87.0);
    // The controls sit three fifths of the way from each end to the apex.
    arc.control1 = MPoint((12 * apex.x + 8 * arc.start.x) / 20.0, (12 * apex.y + 8 * arc.start.y) / 20.0);
    arc.control2 = MPoint((12 * apex.x + 8 * arc.end.x) / 20.0, (12 * apex.y + 8 * arc.end.y) / 20.0);
    return arc;
}

CString notationMarkText(MGeometryNotation notation, const CString& name)
{
    // Stays null until a case sets it. The kinds without a mark return from inside the switch, so
    // the concatenation below has an opening to work with; a new notation needs a case of its own
    // for the same reason.
    const char* opening = nullptr;
    switch (notation) {
    case MGeometryNotation::Line:
        opening = "[line ";
        break;
    case MGeometryNotation::Ray:
        opening = "[ray ";
        break;
    case MGeometryNotation::SegmentMeasure:
        opening = "[measure of segment ";
        break;
    case MGeometryNotation::Segment:
        opening = "[segment ";
        break;
    case MGeometryNotation::ArcMeasure:
        opening = "[measure of arc ";
        break;
    case MGeometryNotation::ArcLength:
        opening = "[length of arc ";
        break;
    case MGeometryNotation::Arc:
        opening = "[arc ";
        break;
    case MGeometryNotation::AngleMeasure:
        opening = "[measure of angle ";
        break;
    case MGeometryNotation::Angle:
        opening = "[angle ";
        break;
    case MGeometryNotation::Circle:
        opening = "[circle ";
        break;
    case MGeometryNotation::Triangle:
        opening = "[triangle ";
        break;
    case MGeometryNotation::Congruence:
    case MGeometryNotation::None:
        return CString();
    }
    return opening + name + "]";
}

// The prefix has to match as a whole: "M" gives "[measure of arc AB]", while a prefix such as "mm"
// is still drawn by makeArcNotation but marked "[arc AB]".
CString arcNotationMarkText(const CString& name, const CString& prefix)
{
    MGeometryNotation notation = MGeometryNotation::Arc;
    if (prefix.compareNoCase("m") == 0)
        notation = MGeometryNotation::ArcMeasure;
    else if (prefix.compareNoCase("l") == 0)
        notation = MGeometryNotation::ArcLength;
    return notationMarkText(notation, name);
}

// The family has to agree with the kind of character in the run, because a run in "Symbol" is read
// as that font's own codes and not as Unicode. Both depend on the Unicode-symbol switch, so a run
// made before the switch changes keeps its old form.
MFancyText congruenceSignRun()
{
    const CString sign(symbolGlyph(kCongruenceSymbol).toUtf8());
    return MFancyText(sign, 0, 12, isUnicodeSymbolMode() ? "Times New Roman" : "Symbol", 0);
}

MMathList italicNameLine(const CString& name)
{
    MMathList line {MMathObject(name)};
    line.setItalic(true);
    return line;
}

// setAlignment replaces the bits outright and also clears the label's placement vector, so later
// transformations of the figure move the label without choosing a new alignment for it.
std::unique_ptr<MLabel> notationLabel(const MMathList& content, const MPoint& anchor, int alignment)
{
    auto label = std::make_unique<MLabel>(content, anchor, AlignCenter, CString());
    label->setAlignment(alignment);
    return label;
}

// No sign is drawn here, so the mark is what sets this figure apart from a plain italic name.
// release() gives the figure up to the maths object.
MMathObject makeSegmentMeasureNotation(const CString& name)
{
    auto figure = std::make_unique<MShape>();
    figure->addChild(notationLabel(italicNameLine(name), MPoint(0, 0), AlignBaseline | AlignLeft));
    figure->markManualEdit(notationMarkText(MGeometryNotation::SegmentMeasure, name));
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    return MMathObject(figure.release());
}

MMathObject makeCongruenceSign()
{
    const MMathList sign {MMathObject(congruenceSignRun())};
    auto label = std::make_unique<MLabel>(sign, MPoint(0, 0), AlignBaseline | AlignLeft, CString());
    auto figure = std::make_unique<MShape>(label.release(), CString());
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    return MMathObject(figure.release());
}

// The label is measured before the figure exists because the bar's ends and height come from its
// size. It is moved in as a child afterwards, standing at (0, 0), the origin that the bar's
// coordinates also count from.
MMathList makeBarredNotation(const MMathList& content, bool endArrow, bool startArrow)
{
    std::unique_ptr<MLabel> label = notationLabel(content, MPoint(0, 0), AlignBaseline | AlignLeft);
    const MIntPoint size = label->size();
    const MNotationBar bar = notationBar(size.x, size.y, startArrow);
    auto figure = std::make_unique<MLineSegment>(bar.x0, bar.y, bar.x1, bar.y, CString());
    figure->segment()->style.setLineStyle(kBarLineStyle);
    if (endArrow)
        figure->addEndArrow(kBarArrowSize, false);
    if (startArrow)
        figure->addStartArrow(kBarArrowSize, false);
    figure->addChild(std::move(label));
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    return listOfFigure(std::move(figure));
}

MMathList makeLineNotation(const CString& name)
{
    return namedBar(name, MGeometryNotation::Line, true, true);
}

MMathList makeRayNotation(const CString& name)
{
    return namedBar(name, MGeometryNotation::Ray, true, false);
}

MMathList makeSegmentNotation(const CString& name)
{
    return namedBar(name, MGeometryNotation::Segment, false, false);
}

// The cap is fitted to the ink of the name and not to its layout box, so it follows the visible
// letters. The prefix is left out of that measurement: it stands to the left, ending at x = -10,
// and the cap covers the name alone.
MMathList makeArcNotation(const CString& name, const CString& prefix)
{
    const MMathList nameLine = italicNameLine(name);
    std::unique_ptr<MLabel> nameLabel = notationLabel(nameLine, MPoint(0, 0), AlignBaseline | AlignLeft);
    const MBoxSize ink = nameLine.measureInk();
    const MNotationArc cap = notationArcCap(ink.width(), ink.ascent());
    auto figure = std::make_unique<MBezierFigure>(CString());
    figure->addCurve(cap.start, cap.control1, cap.control2, cap.end);
    if (!prefix.isEmpty())
        figure->addChild(notationLabel(italicNameLine(prefix), MPoint(-10, 0), AlignBaseline | AlignRight));
    figure->addChild(std::move(nameLabel));
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    markFigure(*figure, arcNotationMarkText(name, prefix));
    return listOfFigure(std::move(figure));
}

MMathList makeTriangleNotation(const CString& name)
{
    // The apex is centred over a base 140 wide. After the lift in signBeforeName the outline spans
    // y = 7 to 157.
    auto triangle = std::make_unique<MSimplePolygon>(false, CString());
    triangle->addPoint(0, 0);
    triangle->addPoint(70, 150);
    triangle->addPoint(140, 0);
    return signBeforeName(
        std::move(triangle), name, notationMarkText(MGeometryNotation::Triangle, name), false);
}

MMathList makeAngleNotation(const CString& name, bool measure)
{
    // The vertex at the origin, one arm along the baseline.
    auto angle = std::make_unique<MSimplePolyLine>(CString());
    // The vertex is the middle point, which makes both arms one continuous stroke with a join at
    // the corner.
    angle->appendPoint(MPoint(140, 0));
    angle->appendPoint(MPoint(0, 0));
    angle->appendPoint(MPoint(120, 130));
    const MGeometryNotation notation = measure ? MGeometryNotation::AngleMeasure : MGeometryNotation::Angle;
    return signBeforeName(std::move(angle), name, notationMarkText(notation, name), measure);
}

MMathList makeCircleNotation(const CString& name)
{
    // The name keeps x = 0 and the circle goes into negative x, the reverse of signBeforeName,
    // where the sign starts at 0 and the name is moved right.
    std::unique_ptr<MLabel> label
        = notationLabel(italicNameLine(name), MPoint(0, 0), AlignBaseline | AlignLeft);
    // Left of the name, from x = -154 to -4.
    const MPoint centre(-79, 83);
    // With centre height 83 and radius 75 the circle's lowest point is y = 8; half of its 8-twip
    // pen brings the edge down to 4, clear of the baseline.
    auto figure = std::make_unique<MCircle>(centre.x, centre.y, 75, CString());
    figure->style.setWidth(kCircleWidth);
    // Called before the dot is added, so the circle's width of 8 is not passed on to the dot,
    // which has its own width of 12.
    figure->applyStyleToChildren();
    auto dot = std::make_unique<MPointElement>(centre, CString());
    dot->style.setWidth(kCentreDotWidth);
    figure->addChild(std::move(dot));
    figure->addChild(std::move(label));
    figure->setBaselineMode(MShape::OwnZeroIsBaseline);
    markFigure(*figure, notationMarkText(MGeometryNotation::Circle, name));
    return listOfFigure(std::move(figure));
}

// The "m" and "l" given to makeArcNotation do two jobs: they are drawn before the name, and
// arcNotationMarkText reads them back to choose the mark. Changing either letter here would change
// the mark too.
MMathList makeGeometryNotation(const MGeometryNotationMatch& match)
{
    const CString& name = match.name;
    switch (match.notation) {
    case MGeometryNotation::Line:
        return makeLineNotation(name);
    case MGeometryNotation::Ray:
        return makeRayNotation(name);
    case MGeometryNotation::Segment:
        return makeSegmentNotation(name);
    case MGeometryNotation::SegmentMeasure:
        return MMathList(makeSegmentMeasureNotation(name));
    case MGeometryNotation::ArcMeasure:
        return makeArcNotation(name, "m");
    case MGeometryNotation::ArcLength:
        return makeArcNotation(name, "l");
    case MGeometryNotation::Arc:
        return makeArcNotation(name, CString());
    case MGeometryNotation::AngleMeasure:
        return makeAngleNotation(name, true);
    case MGeometryNotation::Angle:
        return makeAngleNotation(name, false);
    case MGeometryNotation::Circle:
        return makeCircleNotation(name);
    case MGeometryNotation::Triangle:
        return makeTriangleNotation(name);
    case MGeometryNotation::Congruence:
        return MMathList(makeCongruenceSign());
    case MGeometryNotation::None:
        break;
    }
    return MMathList();
}
