#pragma once
// The small figures that stand for geometry notations in question texts ("[segment AB]",
// "[measure of arc AB]", "[triangle ABC]", ...): where their marks go relative to the italic name,
// the text each figure keeps to say which notation it shows, and the congruence sign's run.
//
// Lengths are twips in the figure's y-up coordinates.
#include "foundation/text/cstring.h"
#include "notation/mbracketparts.h"
#include "notation/mfancytext.h"
#include "values/mpoint.h"

#include <memory>

class MLabel;
class MMathList;
class MMathObject;

// The bar over a name: from x0 to x1 at height y.  The bar reaches 20 twips past a label of the
// given size, starts 6 twips in (21 with a start arrow, room for its head) and is at least about
// 100 twips long, widened evenly at both ends.
struct MNotationBar
{
    int x0 = 0;
    int x1 = 0;
    int y = 0;
};
MNotationBar notationBar(int labelWidth, int labelHeight, bool startArrow);

// The cap over an arc's name, one cubic piece: its ends 32 twips above the top of the name's ink
// and 20 twips past its right end, its middle 55 twips above the ends.
struct MNotationArc
{
    MPoint start;
    MPoint control1;
    MPoint control2;
    MPoint end;
};
MNotationArc notationArcCap(int inkWidth, int inkAscent);

// The text a notation's figure is marked with ("[line AB]", "[measure of angle ABC]"); empty for
// the congruence sign and for None.
CString notationMarkText(MGeometryNotation notation, const CString& name);
// The arc's mark by the prefix drawn in front of it: "m" measure, "l" length (either case), else
// a plain arc.
CString arcNotationMarkText(const CString& name, const CString& prefix);

// The congruence sign as one 12-point run: the Symbol font's code, or the Unicode sign in
// "Times New Roman" while the Unicode-symbol switch is on.
MFancyText congruenceSignRun();

// The name as a line of one italic text item.
MMathList italicNameLine(const CString& name);
// A label of the content at the anchor, made centred and then given its final bits.
std::unique_ptr<MLabel> notationLabel(const MMathList& content, const MPoint& anchor, int alignment);

// The figures below stand on the text baseline at their own y = 0 (baseline mode 3) and are held
// by a figure item (kind 1208).

// The measure of segment AB is written AB: the italic name alone, marked as that notation.
MMathObject makeSegmentMeasureNotation(const CString& name);
// The congruence sign as a figure holding one label of the sign's run; unmarked.
MMathObject makeCongruenceSign();

// The content under a bar (at least about 100 twips long) with arrowheads of size 0.4 at the ends
// asked for.  The figure is not marked: it keeps the name its line gives it.
MMathList makeBarredNotation(const MMathList& content, bool endArrow, bool startArrow);
// The italic name under a bar: arrows at both ends, at the right end only, or none.
MMathList makeLineNotation(const CString& name);
MMathList makeRayNotation(const CString& name);
MMathList makeSegmentNotation(const CString& name);
// The italic name under a cap; a non-empty prefix is drawn in front ("m" measure, "l" length).
MMathList makeArcNotation(const CString& name, const CString& prefix);
// A small triangle outline, then the italic name.
MMathList makeTriangleNotation(const CString& name);
// The angle sign, then the italic name; with measure an italic "m" in front.
MMathList makeAngleNotation(const CString& name, bool measure);
// A small circle with its centre dot, then the italic name.
MMathList makeCircleNotation(const CString& name);

// The items of a recognised notation, as the bracket-text reader appends them; an empty list for None.
MMathList makeGeometryNotation(const MGeometryNotationMatch& match);
