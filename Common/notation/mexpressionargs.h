#pragma once
// The argument list of a text name(argument, ...) read into an expression node's children:
// MExpression::parseArgumentList and MExpression::parseFunctionArguments (declared with the node).
#include "foundation/text/cstring.h"

class MExpression;

// The body of MExpression::parseArgumentList, telling whether every piece read: false for an empty
// piece or one that reads as the illegal node (the node is then cleared, with no children).
bool readArgumentList(MExpression& node, const CString& text);
