#pragma once
// LaTeX and AsciiMath of the small figures that stand for a geometry notation or a piecewise function:
// the figure keeps the bracket text it was drawn from in its manual-edit mark ("[segment AB]"), and
// its markup is written from that text.  This layer installs the writer into every shape
// (setFigureMarkupWriter) when the program starts.
#include "foundation/text/cstring.h"
#include "values/mmarkupformat.h"

// The markup of one bracket group ("[angle ABC]", "[piecewise x if x>0, -x if x<=0]"); empty when
// the text is not one group, names no notation, or the notation has no form in the format.
CString figureNotationMarkup(const CString& manualEditText, MarkupFormat format);
