#pragma once
// Bracket-text writer of expressions: MExpression::toBracketText (declared with the node) writes one
// expression as the maths of a "[ ... ]" part of a question text, in linear notation the linear-text
// reader reads back.
#include "foundation/text/cstring.h"

class MExpression;

// The finishing rules applied at depth 0: "+ -" -> "- ", "* (" shortened except after "] " or at
// index 1, one enclosing pair of parentheses removed.
CString finishBracketText(const CString& text);
