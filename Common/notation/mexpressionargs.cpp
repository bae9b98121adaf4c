/*
 * Splits the text of a call at its top-level commas and makes each piece a child expression of
 * node. For "f(a,b)" c goes from 1 to 3 and the pieces are "a" and "b"; the last character is
 * taken as the closing parenthesis.
 */
#include "notation/mexpressionargs.h"

#include "expression/mexpression.h"
#include "foundation/text/mscanning.h"

bool readArgumentList(MExpression& node, const CString& text)
{
    node.clear();
    int c = text.find('(');
    // No parenthesis means no arguments, which is a success with no children.
    if (c < 0)
        return true;
    const int last = text.length() - 1;
    // c grows at every turn, so the loop ends.
    for (;;) {
        int d = nextTopLevelComma(text, c);
        if (d < 0)
            d = last;
        if (d - c < 2) {
            node.clear();
            return false;
        }
        auto* argument = new MExpression(text.substring(c + 1, d - c - 1).constData());
        if (!argument->isLegal()) {
            delete argument;
            node.clear();
            return false;
        }
        node.appendChild(argument);
        if (d >= last)
            return true;
        c = d;
    }
}

bool readFunctionArguments(MExpression& node, int kind, const CString& text, int minArgs, int maxArgs)
{
    if (!readArgumentList(node, text) || node.childCount() < minArgs || node.childCount() > maxArgs) {
        node.clear();
        return false;
    }
    node.setKind(kind);
    node.markRaw();
    return true;
}
