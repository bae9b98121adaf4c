#pragma once
// E-mail addresses written anywhere in a text (the feedback form warns when there is none).
#include "foundation/text/cstring.h"

class CStringArray;

// Empties the list, then appends every well-formed address of the text in the order found.  An
// address is a local part of letters, digits, "-", "." and "_", an at sign and a domain of letters,
// digits, "." and "-" with a dot after its first character and more than two characters; neither may
// hold "..".  A null list does nothing.  Linear in the text's length.
void extractEmailAddresses(const CString& text, CStringArray* list);
