#pragma once
// Labels for figures built from a text, a letter, a number or an expression: point names, side
// lengths, angle measures with a degree sign.  Each label is anchored at (0, 0), centred on it both
// ways and unnamed, ready to be moved into place.  Sizes are points; colours 0x00BBGGRR, 0 the
// default.
#include "notation/mlabel.h"

class MExpression;

// An italic "Times New Roman" run.
MLabel makeItalicTextLabel(const CString& text, int pointSize, int colour);
// The same with one character; the character 0 gives an empty text.
MLabel makeItalicLetterLabel(char letter, int pointSize, int colour);
// An upright black run in the given family.
MLabel makeFancyTextLabel(const CString& text, int pointSize, const CString& fontFamily);
// The expression, then the suffix as text: a unit gets a space in front ("12 cm"), a suffix that
// starts with a space or the degree sign follows directly ("30°").
MLabel makeExpressionLabel(const MExpression& e, const CString& suffix, int pointSize, int colour);
// makeExpressionLabel of the number (a whole value becomes an integer).
MLabel makeNumberLabel(double value, const CString& suffix, int pointSize, int colour);

// An expression as a figure label (notation/mexpressionlabel.cpp): the linear text without enclosing
// parentheses in an upright "Arial" run; asDegrees adds "°", parenthesising any node but a term leaf.
void toLabel(const MExpression& e, MLabel& out, bool asDegrees, int sizePoints);
