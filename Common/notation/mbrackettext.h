#pragma once
// Bracket-text writer of expressions: toBracketText writes one
// expression as the maths of a "[ ... ]" part of a question text, in linear notation the linear-text
// reader reads back.  The walk over the node kinds is the linear writer's, in its bracket form
// (writeExpressionText in notation/mlineartext.h); here are the fraction leaves and the finishing.
#include "foundation/text/cstring.h"

class MExpression;

// The finishing rules applied at depth 0: "+ -" -> "- ", "* (" shortened except after "] " or at
// index 1, one enclosing pair of parentheses removed.
CString finishBracketText(const CString& text);

// e as the maths of a bracket part; out is also returned.  At depth 0 e's fraction leaves become
// quotients first, and wrap puts the result in "[ ... ]".
CString& toBracketText(MExpression& e, CString& out, bool wrap = false, int depth = 0);
