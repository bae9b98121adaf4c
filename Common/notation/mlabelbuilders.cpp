/*
 * Text and letter labels become a single MFancyText run that runLabel wraps, while a number
 * becomes an expression and shares the one- or two-item list that makeExpressionLabel assembles.
 */
#include "notation/mlabelbuilders.h"

#include "expression/mexpression.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "values/mnumber.h"

namespace {

// Spelled as bytes, so matching a UTF-8 suffix does not depend on the encoding of this source.
const char* const kDegreeSign = "\xC2\xB0";

MLabel runLabel(const MFancyText& run)
{
    return MLabel(MMathObject(run), MPoint(0, 0), AlignCenter, CString());
}

} // namespace

MLabel makeItalicTextLabel(const CString& text, int pointSize, int colour)
{
    return runLabel(MFancyText(text, MFancyText::Italic, pointSize, "Times New Roman", colour));
}

MLabel makeItalicLetterLabel(char letter, int pointSize, int colour)
{
    return makeItalicTextLabel(letter == 0 ? CString() : CString(letter), pointSize, colour);
}

MLabel makeFancyTextLabel(const CString& text, int pointSize, const CString& fontFamily)
{
    return runLabel(MFancyText(text, 0, pointSize, fontFamily, 0));
}

MLabel makeExpressionLabel(const MExpression& e, const CString& suffix, int pointSize, int colour)
{
    MMathList line {MMathObject(e)};
    // With 12 and "cm" the list holds 12 and " cm"; with 30 and "°" the suffix goes in unchanged;
    // an empty suffix leaves the expression alone.
    if (!suffix.isEmpty()) {
        // The whole first character: the degree sign is two bytes in UTF-8.
        if (suffix.startsWith(" ") || suffix.startsWith(kDegreeSign))
            line.append(MMathObject(suffix));
        else
            line.append(MMathObject(" " + suffix));
    }
    // Twentieths of a point.
    line.setFontSize(pointSize * 20);
    // Size and colour are set on the list after the append, when the suffix is already in it.
    line.setColor(colour);
    return MLabel(line, MPoint(0, 0), AlignCenter, CString());
}

MLabel makeNumberLabel(double value, const CString& suffix, int pointSize, int colour)
{
    return makeExpressionLabel(MExpression(MNumber(value)), suffix, pointSize, colour);
}
