#pragma once
// Reading bracket text ("Solve [2x+1 = 7] for x.") into its pieces: plain runs and maths parts,
// and recognising the geometry notations a maths part may hold.  The pieces keep every byte of
// the text: a stray "]" stays plain, an unclosed "[" makes the rest one maths part.
#include "foundation/text/cstring.h"

#include <vector>

struct MBracketPiece
{
    bool isMath = false;
    // Plain text unescaped ("\[" read as "["); a maths part with its outer brackets.
    CString text;
};

// "\r\n" is read as "\n".  Whitespace between two parts is kept as a plain piece; nothing
// between two parts gives no piece.
std::vector<MBracketPiece> splitBracketText(const CString& text);

// Spaces trimmed at both ends; when longer than two characters and enclosed in "[" "]", the
// spaces just inside the brackets removed as well.
CString tidyBracketPart(const CString& part);
// Removes one pair of enclosing brackets and the spaces around and inside them.
void stripOuterBrackets(CString& text);

// The geometry notations of a maths part.
enum class MGeometryNotation {
    None,
    Line,
    Ray,
    SegmentMeasure,
    Segment,
    ArcMeasure,
    ArcLength,
    Arc,
    AngleMeasure,
    Angle,
    Circle,
    Triangle,
    Congruence,
};

struct MGeometryNotationMatch
{
    MGeometryNotation notation = MGeometryNotation::None;
    CString name;
    // The long form written back ("[measure of segment AB]"); empty for the congruence sign.
    CString bracketText;
};

// None when the part is no geometry notation (also when its name would be empty).
MGeometryNotationMatch matchGeometryNotation(const CString& part);
