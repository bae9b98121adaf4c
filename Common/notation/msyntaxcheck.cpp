/*
 * Takes function-call text apart by scanning characters, approximates expression text and screens
 * raw input. A numeric call passes through the name check first, and only then is the same full
 * text handed on to have its arguments approximated. The splitter works on its own: it does not
 * check the name or the closing bracket. The functions share no state; results leave through
 * return values and reference parameters. The name check and the single-expression evaluation
 * write the error text only on failure, so an older message survives their success.
 */
#include "notation/msyntaxcheck.h"

#include "expression/mexpression.h"
#include "foundation/text/mscanning.h"
#include "foundation/text/mtextutil.h"
#include "notation/mlineartext.h"

#include <QByteArray>

#include <cstring>

namespace {

bool isNameCharacter(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

} // namespace

CString parseFunctionCallName(CString text, CString& error)
{
    // Outer spaces go first, because the tests below rely on the first and last characters being
    // part of the call.
    text.trim(' ');
    const int open = text.find('(');
    if (open < 0) {
        error = "No open paren";
        return CString();
    }
    if (open == 0) {
        error = "No function name";
        return CString();
    }
    const int last = text.length() - 1;
    if (text[last] != ')') {
        error = "Function call must end with ')'";
        return CString();
    }
    int depth = 0;
    for (int i = open; i <= last; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        // Depth may return to zero only at the last character: "f(1)+g(2)" ends with ")" but
        // reaches zero at index 3, so it is refused as more than one call.
        if (depth == 0 && i < last) {
            error = "Last character does not close function call";
            return CString();
        }
    }
    if (!isAsciiLetter(text[0])) {
        error = "First character in function name must be a letter";
        return CString();
    }
    // Everything before the bracket counts as the name, so "f (x)" fails on the space.
    const CString name = text.firstChars(open);
    for (int i = 0; i < open; ++i) {
        if (!isNameCharacter(name[i])) {
            error = formatString(
                "Function name '%s' cannot contain the character '%c'", name.constData(), name[i]);
            return CString();
        }
    }
    return name;
}

bool parseNumericFunctionCall(
    const CString& text, CString& name, std::vector<double>& values, CString& error, int displayCode)
{
    values.clear();
    // Cleared here because the name check leaves the error text alone when it succeeds.
    error.empty();
    name = parseFunctionCallName(text, error);
    // An empty name can only mean failure, since a bracket at index 0 is refused.
    if (name.isEmpty())
        return false;
    return parseAndApproximateList(text, values, error, displayCode);
}

bool evaluateExpressionText(const CString& text, double& value, CString& error, int displayCode)
{
    MExpression e(text.constData());
    // An empty operand leaves an illegal part inside a legal root ("2+"), so the whole tree is checked.
    if (!e.isValid()) {
        error = formatString("Invalid expression '%s'", text.constData());
        return false;
    }
    e.setDisplayOption(displayCode, false);
    double v = 0.0;
    if (!e.evaluate(v, 0, 0.0)) {
        error = formatString("Could not approximate '%s'", toLinearText(e).constData());
        return false;
    }
    value = v;
    return true;
}

void splitArgumentList(CString text, CStringArray& arguments, CString& error)
{
    // For "f(a,b)" d starts at 1 and last is 5: the comma at 3 yields "a", then no comma is left,
    // so f becomes 5 and yields "b". Text without "(" gives no arguments and no error.
    error.empty();
    arguments.removeAll();
    text.trim(' ');
    int d = text.find('(');
    if (d < 0)
        return;
    const int last = text.length() - 1;
    // d grows at every turn, so the loop ends.
    while (d < last) {
        int f = nextTopLevelComma(text, d);
        if (f < 0)
            f = last;
        if (f - d < 2) {
            error = "Two commas with nothing between them";
            arguments.removeAll();
        }
        arguments.append(text.substring(d + 1, f - d - 1));
        d = f;
    }
}

bool startsWithText(const CString& text, const CString& prefix, bool exact)
{
    const int n = prefix.length();
    // Keeps the exact comparison from reading past the end of a shorter text.
    if (n > text.length())
        return false;
    if (exact)
        return std::memcmp(text.constData(), prefix.constData(), size_t(n)) == 0;
    return qstrnicmp(text.constData(), prefix.constData(), uint(n)) == 0;
}

bool isWellFormedInput(const char* text)
{
    if (!text)
        return true;
    int round = 0;
    int square = 0;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '(':
            ++round;
            break;
        case ')':
            // Failing as soon as a count goes negative refuses ")(", whose total would still be
            // zero. Since the two kinds are not matched against each other, "([)]" passes.
            if (--round < 0)
                return false;
            break;
        case '[':
            ++square;
            break;
        case ']':
            if (--square < 0)
                return false;
            break;
        default:
            break;
        }
    }
    return round == 0 && square == 0 && isAllowedInputText(text);
}

bool isAllowedInputText(const char* text)
{
    if (!text)
        return true;
    static const char kAllowed[] = " ()^*/-+.,[]_\"=<>";
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (isAsciiLetter(c) || isAsciiDigit(c))
            continue;
        // The loop stops before the terminating zero, which strchr would otherwise find in the
        // list.
        if (!std::strchr(kAllowed, c))
            return false;
    }
    return true;
}
