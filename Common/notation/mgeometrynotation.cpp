#include "notation/mgeometrynotation.h"

#include "expression/mmathobject.h"
#include "figures/mlabel.h"
#include "figures/mshape.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/msymbolmode.h"
#include "notation/mmathlist.h"

namespace {

constexpr int kCongruenceSymbol = 81;

} // namespace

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
    bar.y = labelHeight - 60;
    return bar;
}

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

CString arcNotationMarkText(const CString& name, const CString& prefix)
{
    MGeometryNotation notation = MGeometryNotation::Arc;
    if (prefix.compareNoCase("m") == 0)
        notation = MGeometryNotation::ArcMeasure;
    else if (prefix.compareNoCase("l") == 0)
        notation = MGeometryNotation::ArcLength;
    return notationMarkText(notation, name);
}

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

std::unique_ptr<MLabel> notationLabel(const MMathList& content, const MPoint& anchor, int alignment)
{
    auto label = std::make_unique<MLabel>(content, anchor, AlignCenter, CString());
    label->setAlignment(alignment);
    return label;
}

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
