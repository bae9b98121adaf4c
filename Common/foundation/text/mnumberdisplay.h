#pragma once
// Number and colour texts shown to users.
#include "foundation/text/cstring.h"

// Tidies a decimal number's text: drops superfluous leading zeros, then (on request) puts "," between
// thousands and a space after every third decimal.  cursor is an editing position kept in step with
// the characters removed and inserted before it; it may become negative.
CString groupDigits(CString text, int& cursor, bool thousands, bool decimalSpacing);
// "%.12g" of the value ("C" locale) with thousands separators; exponent forms are left as they are.
CString formatDecimal(double value, bool decimalSpacing);
// A colour for rich text.  colour is 0x00BBGGRR: "red" for pure red, "#RGB" when every channel is a
// multiple of 17, else "#RRGGBB"; capital hexadecimal digits.
CString colorCode(int colour);
