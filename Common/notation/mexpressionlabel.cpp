// A figure label that shows an expression as plain linear text, for figures whose labels are
// typed rather than typeset.
#include "expression/mexpression.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mlineartext.h"

namespace {

const char* const kDegreeSign = "\xC2\xB0";

// True when text opens with "(" and the ")" that closes it is the last character: "(a)+(b)" is
// not enclosed, "((a)+(b))" is.
bool isEnclosed(const CString& text)
{
    const int n = text.length();
    if (n < 2 || text.charAt(0) != '(' || text.charAt(n - 1) != ')')
        return false;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text.charAt(i);
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return i == n - 1;
    }
    return false;
}

} // namespace

void toLabel(const MExpression& e, MLabel& out, bool asDegrees, int sizePoints)
{
    CString text = ::toLinearText(e);
    // Each turn drops two characters, so the loop ends.
    while (isEnclosed(text))
        text = text.substring(1, text.length() - 2);
    if (asDegrees) {
        if (e.kind() != MExpression::TermLeaf)
            text = "(" + text + ")";
        text += kDegreeSign;
    }
    out = makeFancyTextLabel(text, sizePoints, "Arial");
}
