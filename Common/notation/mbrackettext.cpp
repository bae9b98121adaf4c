/*
 * Turns an expression into the text of a bracket part. toBracketText has writeExpressionText walk
 * the tree and, at depth 0 only, sends the result through finishBracketText, which rewrites signs
 * in one pass, shortens product signs in a second and then drops an enclosing pair of parentheses.
 * The fraction leaves must be changed before the walk, and this alters the caller's expression.
 */
#include "notation/mbrackettext.h"

#include "expression/mexpression.h"
#include "foundation/text/mscanning.h"
#include "notation/mlineartext.h"

#include <string>

CString finishBracketText(const CString& text)
{
    std::string s(text.constData(), size_t(text.length()));
    std::string minus;
    minus.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // "a + -b" becomes "a - b": the three characters give "- " and i moves past them.
        if (s.compare(i, 3, "+ -") == 0) {
            minus += "- ";
            i += 2;
        } else {
            minus += s[i];
        }
    }
    std::string shortened;
    shortened.reserve(minus.size());
    for (size_t i = 0; i < minus.size(); ++i) {
        // Positions are those of the text as the pass walks it; a product sign after a bracketed part
        // ("] * (") stays, so that the two parts do not run together.
        if (minus.compare(i, 3, "* (") == 0 && (i == 0 || (i >= 2 && minus[i - 2] != ']'))) {
            shortened += '(';
            i += 2;
        } else {
            shortened += minus[i];
        }
    }
    if (isWrappedInParentheses(shortened.c_str()))
        shortened = shortened.substr(1, shortened.size() - 2);
    return CString(shortened.c_str());
}

CString& toBracketText(MExpression& e, CString& out, bool wrap, int depth)
{
    if (depth == 0)
        e.fractionLeavesToQuotients();
    std::string text;
    writeExpressionText(e, MExpressionTextForm::Bracket, text, depth);
    CString result(text.c_str());
    if (depth == 0) {
        result = finishBracketText(result);
        if (wrap)
            result = "[ " + result + " ]";
    }
    out = result;
    return out;
}
