#pragma once
// Small rules shared by the LaTeX and AsciiMath writers: joining
// fragments without changing how they read, deciding when a fragment needs grouping,
// plain words and relation signs as markup, and HTML escaping for the text the page's maths renderer reads.
// All texts are UTF-8; letters and digits are ASCII.
#include "foundation/text/cstring.h"
#include "values/mmarkupformat.h"

#include <QStringList>

// Makes plain text safe inside HTML and breaks the renderer's maths delimiters "\(" and "\)".
CString escapeHtml(const CString& text);
// True when the text holds none of the grouping characters of the format, so it may stand
// inside a text command: AsciiMath no "(" or ")"; LaTeX no "{", "}", "\(" or "\)".
bool hasNoMarkupDelimiters(MarkupFormat format, const CString& text);
// A decimal number: digits, at most one inner or trailing-digit point, optionally a leading "-".
bool isNumberText(const CString& text, bool allowMinus);
// Index of the first ch outside parentheses, or -1 (also once a ")" closes more than was opened).
int findTopLevel(const CString& text, char ch);

// True when a LaTeX fragment can be a script, argument or fraction part without braces.
bool isAtomicLatex(const CString& fragment);
// The fragment as one LaTeX group (braces added only when needed).
CString latexGroup(const CString& fragment);
// A number inside "\frac" or a script: braced when it has more than one digit.  Compared as
// unsigned, so every negative number is braced too.
CString latexNumber(int n);
// The relation sign of an inequality code (40, 50, 60, 70, 100); empty for other codes.
CString relationMarkup(MarkupFormat format, int relationCode);
// Plain words as markup: AsciiMath "text(...)" (or quoted), LaTeX "\text{...}" with the characters
// that \text cannot hold written as maths, grouped in braces then.  Escaped for the format only:
// markup is escaped for HTML as a whole where it enters a page.
CString markupText(MarkupFormat format, const CString& text);

// True when the AsciiMath fragment is one or more function names applied to one atom.
bool isAsciiMathFunctionApplication(const CString& fragment);
// True when the AsciiMath fragment needs no parentheses; scripts count only when allowed.
bool isAtomicAsciiMath(const CString& fragment, bool allowSubscript, bool allowSuperscript);

// Concatenates two fragments; a space goes in where the seam would change the reading
// (two digits, an AsciiMath symbol name forming across it, a LaTeX control word running on).
CString joinMarkup(MarkupFormat format, const CString& left, const CString& right);
// left = joinMarkup(format, left, right) without copying left: for writers that add piece after
// piece to one text, where the copies would cost the square of its length.
CString& appendMarkup(MarkupFormat format, CString& left, const CString& right);
CString joinMarkup(MarkupFormat format, const CString& a, const CString& b, const CString& c);
CString joinMarkup(
    MarkupFormat format, const CString& a, const CString& b, const CString& c, const CString& d);
CString joinMarkup(MarkupFormat format, const CString& a, const CString& b, const CString& c,
    const CString& d, const CString& e);
CString joinMarkup(MarkupFormat format, const CString& a, const CString& b, const CString& c,
    const CString& d, const CString& e, const CString& f);

// A figure or point name as markup; empty when it cannot be written in that format.
CString nameMarkup(MarkupFormat format, const CString& name);

// Builds the AsciiMath symbol-name list once (shortest names first); thread-safe, later
// calls do nothing.  The seam check in joinMarkup builds it on first use.
void initAsciiMathSymbols();
// The list; empty until initAsciiMathSymbols() has run.
const QStringList& asciiMathSymbols();
