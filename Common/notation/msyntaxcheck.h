#pragma once
// Checks of calls written as name(argument, argument, ...) for the graph commands and the numeric
// arguments inside them, and the character and bracket check that the linear-text reader runs first.
// Failures are an empty or false result plus a message in the caller's error text; nothing throws.
#include "foundation/objects/clists.h"
#include "foundation/text/cstring.h"

#include <vector>

// The function name of a call, or an empty text with the reason in error.
CString parseFunctionCallName(CString text, CString& error);
// Name and the approximated values of every argument; false (values empty) on any failure.
bool parseNumericFunctionCall(
    const CString& text, CString& name, std::vector<double>& values, CString& error, int displayCode);
// Reads and approximates one expression text; value is left untouched on failure.
bool evaluateExpressionText(const CString& text, double& value, CString& error, int displayCode);
// The argument texts between the first "(" and the last character, cut at top-level commas.
void splitArgumentList(CString text, CStringArray& arguments, CString& error);
// Byte-exact with exact set, else Latin-1 letter case folded.
bool startsWithText(const CString& text, const CString& prefix, bool exact);
// Brackets balance (round and square counted apart) and every character is allowed.
bool isWellFormedInput(const char* text);
// Digits, ASCII letters and space ( ) ^ * / - + . , [ ] _ " = < >; a null text counts as empty.
bool isAllowedInputText(const char* text);
