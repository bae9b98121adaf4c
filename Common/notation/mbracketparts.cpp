/*
 * Cuts a text into plain and maths pieces and matches a maths piece against a table of geometry
 * notations. splitBracketText makes one pass with a bracket depth and passes each finished run to
 * appendPlain or appendMath. matchGeometryNotation tidies a part, finds the table row by its
 * opening words and takes the rest as the name. No state is kept between calls.
 */
#include "notation/mbracketparts.h"

#include <cstring>

namespace {

bool isUnescapedOpen(const CString& text, int i)
{
    return text.charAt(i) == '[' && (i == 0 || text.charAt(i - 1) != '\\');
}

void appendPlain(std::vector<MBracketPiece>& pieces, const CString& text, int start, int end)
{
    if (end <= start)
        return;
    MBracketPiece piece;
    piece.text = text.substring(start, end - start);
    // Unescaping happens here and not before the split, since isUnescapedOpen needs the backslash
    // to tell a typed bracket from an opening one.
    piece.text.replace("\\[", "[");
    pieces.push_back(piece);
}

void appendMath(std::vector<MBracketPiece>& pieces, const CString& text, int start, int end)
{
    MBracketPiece piece;
    piece.isMath = true;
    piece.text = text.substring(start, end - start);
    pieces.push_back(piece);
}

bool startsWithNoCase(const CString& text, const char* prefix)
{
    return text.findNoCase(prefix) == 0;
}

struct NotationRow
{
    MGeometryNotation notation;
    const char* prefixes[3];
    // The word after which the name starts, and the long form's opening.
    const char* word;
    const char* longForm;
};

// No prefix is the beginning of another, so the order of the rows does not decide a match. The
// word must occur in each prefix of its row, because the name is cut off after its first
// occurrence.
const NotationRow kNotations[] = {
    {MGeometryNotation::Line, {"[line ", nullptr, nullptr}, "line", "[line "},
    {MGeometryNotation::Ray, {"[ray ", nullptr, nullptr}, "ray", "[ray "},
    {MGeometryNotation::SegmentMeasure, {"[measure of segment ", "[measure segment ", "[m segment "},
        "segment", "[measure of segment "},
    {MGeometryNotation::Segment, {"[segment ", nullptr, nullptr}, "segment", "[segment "},
    {MGeometryNotation::ArcMeasure, {"[measure of arc ", "[measure arc ", "[m arc "}, "arc",
        "[measure of arc "},
    {MGeometryNotation::ArcLength, {"[length of arc ", "[length arc ", "[l arc "}, "arc", "[length of arc "},
    {MGeometryNotation::Arc, {"[arc ", nullptr, nullptr}, "arc", "[arc "},
    {MGeometryNotation::AngleMeasure, {"[measure of angle ", "[measure angle ", "[m angle "}, "angle",
        "[measure of angle "},
    {MGeometryNotation::Angle, {"[angle ", nullptr, nullptr}, "angle", "[angle "},
    {MGeometryNotation::Circle, {"[circle ", nullptr, nullptr}, "circle", "[circle "},
    {MGeometryNotation::Triangle, {"[triangle ", nullptr, nullptr}, "triangle", "[triangle "},
};

} // namespace

// For "Solve [2x+1 = 7] for x." the bracket at index 6 ends the plain run 0 to 5, the one at 15
// closes the part, and start becomes 16 for " for x.". Nested brackets only change depth, so
// "[a[1]]" is one piece.
std::vector<MBracketPiece> splitBracketText(const CString& input)
{
    CString text = input;
    text.replace("\r\n", "\n");
    std::vector<MBracketPiece> pieces;
    int depth = 0;
    int start = 0;
    const int n = text.length();
    for (int i = 0; i < n; ++i) {
        if (isUnescapedOpen(text, i)) {
            if (depth == 0) {
                appendPlain(pieces, text, start, i);
                start = i;
            }
            ++depth;
        } else if (text.charAt(i) == ']' && depth > 0) {
            if (--depth == 0) {
                appendMath(pieces, text, start, i + 1);
                start = i + 1;
            }
        }
    }
    if (start < n) {
        if (depth > 0)
            appendMath(pieces, text, start, n);
        else
            appendPlain(pieces, text, start, n);
    }
    return pieces;
}

CString tidyBracketPart(const CString& part)
{
    CString t = part;
    t.trim(' ');
    // The length test leaves "[]" alone; "[ ]" becomes "[]".
    if (t.length() > 2 && t.startsWith("[") && t.endsWith("]")) {
        CString inner = t.substring(1, t.length() - 2);
        inner.trim(' ');
        t = "[" + inner + "]";
    }
    return t;
}

void stripOuterBrackets(CString& text)
{
    text.trim(' ');
    if (text.startsWith("["))
        text.removeRange(0, 1);
    if (text.endsWith("]"))
        text.chopEnd(1);
    text.trim(' ');
}

MGeometryNotationMatch matchGeometryNotation(const CString& part)
{
    MGeometryNotationMatch match;
    const CString tidy = tidyBracketPart(part);
    for (const NotationRow& row : kNotations) {
        bool matched = false;
        for (const char* prefix : row.prefixes)
            matched = matched || (prefix && startsWithNoCase(tidy, prefix));
        if (!matched)
            continue;
        // "[m segment AB]" gives the body "m segment AB"; the word stands at 2, the name starts at
        // 2 + 7 and trims to "AB", and bracketText becomes "[measure of segment AB]".
        CString body = tidy;
        body.removeChar('\n');
        body.removeChar('\r');
        stripOuterBrackets(body);
        const int at = body.findNoCase(row.word);
        if (at < 0)
            continue;
        CString name = body.substringFrom(at + int(strlen(row.word)));
        name.trim(' ');
        // An empty name is no notation; the part is read as maths instead.
        if (name.isEmpty())
            continue;
        match.notation = row.notation;
        match.name = name;
        match.bracketText = row.longForm + name + "]";
        return match;
    }
    // These are compared whole, so a further word, as in "[congruent x]", gives None.
    if (tidy.compareNoCase("[is congruent to]") == 0 || tidy.compareNoCase("[congruent to]") == 0
        || tidy.compareNoCase("[congruent]") == 0)
        match.notation = MGeometryNotation::Congruence;
    return match;
}
