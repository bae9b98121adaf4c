#pragma once
// The argument list of a text name(argument, ...) read into an expression node's children.
#include "foundation/text/cstring.h"

class MExpression;

// False for an empty piece or one that reads as the illegal node (the node is then cleared, with no
// children).
bool readArgumentList(MExpression& node, const CString& text);
// The arguments of a call of that kind, their count checked: node takes the kind and the
// arguments, or is cleared (false).
bool readFunctionArguments(MExpression& node, int kind, const CString& text, int minArgs, int maxArgs);
