#include "values/mmarkup.h"

#include "foundation/text/mscanning.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr MarkupFormat kLatex = MarkupFormat::Latex;
constexpr MarkupFormat kAsciiMath = MarkupFormat::AsciiMath;

// Greek letter names: the AsciiMath symbol names (in the reader's own order, which the symbol
// list keeps) and the LaTeX commands, in one list.
struct GreekName
{
    const char* name;
    bool asciiMath;
    bool latex;
};

const GreekName kGreekNames[] = {
    {"alpha", true, true},
    {"beta", true, true},
    {"chi", true, true},
    {"delta", true, true},
    {"Delta", true, true},
    {"epsi", true, false},
    {"varepsilon", true, true},
    {"eta", true, true},
    {"gamma", true, true},
    {"Gamma", true, true},
    {"iota", true, true},
    {"kappa", true, true},
    {"lambda", true, true},
    {"Lambda", true, true},
    {"lamda", true, false},
    {"Lamda", true, false},
    {"mu", true, true},
    {"nu", true, true},
    {"omega", true, true},
    {"Omega", true, true},
    {"phi", true, true},
    {"varphi", true, true},
    {"Phi", true, true},
    {"pi", true, true},
    {"Pi", true, true},
    {"psi", true, true},
    {"Psi", true, true},
    {"rho", true, true},
    {"sigma", true, true},
    {"Sigma", true, true},
    {"tau", true, true},
    {"theta", true, true},
    {"vartheta", true, true},
    {"Theta", true, true},
    {"upsilon", true, true},
    {"xi", true, true},
    {"Xi", true, true},
    {"zeta", true, true},
    {"epsilon", true, true},
    {"omicron", false, true},
    {"varpi", false, true},
    {"varrho", false, true},
    {"varsigma", false, true},
    {"Upsilon", false, true},
};

// The other AsciiMath symbol names, in the order of the reader's own table (after the Greek ones).
const char* const kAsciiMathSymbolTable[] = {
    "**",
    "***",
    "//",
    "\\\\",
    "setminus",
    "xx",
    "|><",
    "><|",
    "|><|",
    "-:",
    "divide",
    "o+",
    "ox",
    "o.",
    "sum",
    "prod",
    "^^",
    "^^^",
    "vv",
    "vvv",
    "nn",
    "nnn",
    "uu",
    "uuu",
    "cdot",
    "ast",
    "star",
    "backslash",
    "times",
    "ltimes",
    "rtimes",
    "bowtie",
    "div",
    "circ",
    "oplus",
    "otimes",
    "odot",
    "wedge",
    "bigwedge",
    "vee",
    "bigvee",
    "cap",
    "bigcap",
    "cup",
    "bigcup",
    "!=",
    ":=",
    "lt",
    "<=",
    "lt=",
    "gt",
    ">=",
    "gt=",
    "-<",
    "-lt",
    ">-",
    "-<=",
    ">-=",
    "in",
    "!in",
    "sub",
    "sup",
    "sube",
    "supe",
    "-=",
    "~=",
    "~~",
    "prop",
    "ne",
    "le",
    "leq",
    "ge",
    "geq",
    "prec",
    "succ",
    "preceq",
    "succeq",
    "notin",
    "subset",
    "supset",
    "subseteq",
    "supseteq",
    "equiv",
    "cong",
    "approx",
    "propto",
    "and",
    "or",
    "not",
    "=>",
    "if",
    "<=>",
    "AA",
    "EE",
    "_|_",
    "TT",
    "|--",
    "|==",
    "neg",
    "implies",
    "iff",
    "forall",
    "exists",
    "bot",
    "top",
    "vdash",
    "models",
    "(:",
    ":)",
    "<<",
    ">>",
    "{:",
    ":}",
    "langle",
    "rangle",
    "int",
    "dx",
    "dy",
    "dz",
    "dt",
    "oint",
    "del",
    "grad",
    "+-",
    "O/",
    "oo",
    "aleph",
    "...",
    ":.",
    ":'",
    "/_",
    "/_\\",
    "tilde",
    "\\ ",
    "frown",
    "quad",
    "qquad",
    "cdots",
    "vdots",
    "ddots",
    "diamond",
    "square",
    "|__",
    "__|",
    "|~",
    "~|",
    "CC",
    "NN",
    "QQ",
    "RR",
    "ZZ",
    "partial",
    "nabla",
    "pm",
    "emptyset",
    "infty",
    "ldots",
    "therefore",
    "because",
    "angle",
    "triangleprime",
    "lfloor",
    "rfloor",
    "lceiling",
    "rceiling",
    "lim",
    "Lim",
    "sin",
    "cos",
    "tan",
    "sinh",
    "cosh",
    "tanh",
    "cot",
    "sec",
    "csc",
    "arcsin",
    "arccos",
    "arctan",
    "coth",
    "sech",
    "csch",
    "exp",
    "abs",
    "norm",
    "floor",
    "ceil",
    "log",
    "ln",
    "det",
    "dim",
    "mod",
    "gcd",
    "lcm",
    "lub",
    "glb",
    "min",
    "max",
    "Sin",
    "Cos",
    "Tan",
    "Sinh",
    "Cosh",
    "Tanh",
    "Cot",
    "Sec",
    "Csc",
    "Arcsin",
    "Arccos",
    "Arctan",
    "Coth",
    "Sech",
    "Csch",
    "Abs",
    "Log",
    "Ln",
    "uarr",
    "darr",
    "rarr",
    "->",
    ">->",
    "->>",
    ">->>",
    "|->",
    "larr",
    "harr",
    "rArr",
    "lArr",
    "hArr",
    "uparrow",
    "downarrow",
    "rightarrow",
    "to",
    "rightarrowtail",
    "twoheadrightarrow",
    "twoheadrightarrowtail",
    "mapsto",
    "leftarrow",
    "leftrightarrow",
    "Rightarrow",
    "Leftarrow",
    "Leftrightarrow",
    "sqrt",
    "root",
    "frac",
    "stackrel",
    "overset",
    "underset",
    "hat",
    "bar",
    "vec",
    "dot",
    "ddot",
    "ul",
    "ubrace",
    "obrace",
    "text",
    "mbox",
    "color",
    "cancel",
    "bb",
    "mathbf",
    "sf",
    "mathsf",
    "bbb",
    "mathbb",
    "cc",
    "mathcal",
    "tt",
    "mathtt",
    "fr",
    "mathfrak",
    "overline",
    "underline",
    "underbrace",
    "overbrace",
};

// Longer names come before their prefixes, so the first match is the longest.
const char* const kAsciiMathFunctions[] = {
    "sqrt",
    "sinh",
    "sin",
    "cosh",
    "cos",
    "tanh",
    "tan",
    "coth",
    "cot",
    "sech",
    "sec",
    "csch",
    "csc",
    "arcsin",
    "arccos",
    "arctan",
    "exp",
    "abs",
    "norm",
    "floor",
    "ceil",
    "log",
    "ln",
    "det",
    "gcd",
    "lcm",
    "hat",
    "bar",
    "vec",
    "dot",
    "ddot",
    "ul",
    "ubrace",
    "obrace",
    "mathfrak",
    "cancel",
    "overline",
    "underline",
    "underbrace",
    "overbrace",
};

const char* const kAsciiMathTwoArgumentNames[] = {"root", "frac", "color", "stackrel", "overset", "underset"};

// Names that stand alone without grouping, besides the Greek letters.
const char* const kAsciiMathAtomicNames[] = {
    "int",
    "dx",
    "dy",
    "dz",
    "dt",
    "oint",
    "del",
    "grad",
};

const char* const kLatexSymbols[] = {
    "div",
    "infty",
    "cdots",
    "times",
    "neq",
    "triangle",
    "angle",
    "llbracket",
    "rrbracket",
    "llbracketstr",
    "rrbracketstr",
    "circledot",
};

// A view of a run of bytes; the helpers below work on views so the recursion copies nothing.
struct Span
{
    const char* data;
    int size;

    char at(int i) const { return data[i]; }
    bool empty() const { return size == 0; }
    Span from(int i) const { return {data + i, size - i}; }
    Span first(int n) const { return {data, n}; }
    bool equals(const char* text) const
    {
        const int n = int(std::strlen(text));
        return n == size && std::memcmp(data, text, size_t(n)) == 0;
    }
    bool startsWith(const char* text, int* length = nullptr) const
    {
        const int n = int(std::strlen(text));
        if (length)
            *length = n;
        return n <= size && std::memcmp(data, text, size_t(n)) == 0;
    }
};

Span spanOf(const CString& text)
{
    return {text.constData(), text.length()};
}

template <size_t N> bool inTable(const char* const (&table)[N], Span name)
{
    for (const char* entry : table)
        if (name.equals(entry))
            return true;
    return false;
}

bool isGreekName(Span name, bool GreekName::*format)
{
    for (const GreekName& greek : kGreekNames)
        if (greek.*format && name.equals(greek.name))
            return true;
    return false;
}

bool isGreekOrSymbolCommand(Span name)
{
    return isGreekName(name, &GreekName::latex) || inTable(kLatexSymbols, name);
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// UTF-8 code points in the span (continuation bytes are not counted).
int characterCount(Span s)
{
    int count = 0;
    for (int i = 0; i < s.size; ++i)
        if (!isContinuationByte(s.at(i)))
            ++count;
    return count;
}

// Index of the bracket that closes the one at `open`, or -1.
int matchingClose(Span s, int open)
{
    return closingBracketIndex(s.data, s.size, open);
}

// The whole span is one group in the given opening bracket.
bool isOneGroup(Span s, char opening)
{
    return s.size >= 1 && s.at(0) == opening && isOneBracketedGroup(s.data, s.size);
}

Span trimLeadingSpaces(Span s)
{
    int i = 0;
    while (i < s.size && s.at(i) == ' ')
        ++i;
    return s.from(i);
}

bool isNumberSpan(Span s, bool allowMinus)
{
    // Not empty(): the compiler must see the size is positive before it is a memchr length.
    if (s.size <= 0)
        return false;
    const void* dotAt = std::memchr(s.data, '.', size_t(s.size));
    const int dot = dotAt ? int(static_cast<const char*>(dotAt) - s.data) : -1;
    const int end = dot < 0 ? s.size : dot;
    if (dot == s.size - 1)
        return false;
    for (int i = 0; i < end; ++i)
        if (!isAsciiDigit(s.at(i)) && !(allowMinus && i == 0 && s.at(i) == '-'))
            return false;
    for (int i = end + 1; i < s.size; ++i)
        if (!isAsciiDigit(s.at(i)))
            return false;
    return true;
}

int findTopLevelSpan(Span s, char ch)
{
    int depth = 0;
    for (int i = 0; i < s.size; ++i) {
        const char c = s.at(i);
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return -1;
        if (depth == 0 && c == ch)
            return i;
    }
    return -1;
}

bool isFunctionApplication(Span f)
{
    for (;;) {
        int nameLength = 0;
        bool found = false;
        for (const char* name : kAsciiMathFunctions)
            if (f.startsWith(name, &nameLength)) {
                found = true;
                break;
            }
        if (!found)
            return false;
        const Span rest = trimLeadingSpaces(f.from(nameLength));
        if (rest.empty())
            return false;
        if (characterCount(rest) == 1 && rest.at(0) != '(' && rest.at(0) != ')')
            return true;
        if (isOneGroup(rest, '(') || isNumberSpan(rest, false))
            return true;
        f = rest;
    }
}

bool isAtomicAsciiMathSpan(Span f, bool allowSubscript, bool allowSuperscript)
{
    if (f.size == 1 && (isAsciiDigit(f.at(0)) || isAsciiLetter(f.at(0))))
        return true;
    if (f.size == 2 && f.at(0) == '-' && (isAsciiDigit(f.at(1)) || isAsciiLetter(f.at(1))))
        return true;
    if (isNumberSpan(f, true))
        return true;

    const int caret = findTopLevelSpan(f, '^');
    if (caret >= 0) {
        if (!allowSuperscript)
            return false;
        return isAtomicAsciiMathSpan(f.first(caret), allowSubscript, true)
            && isAtomicAsciiMathSpan(f.from(caret + 1), false, false);
    }
    const int underscore = findTopLevelSpan(f, '_');
    if (underscore >= 0) {
        if (!allowSubscript)
            return false;
        return isAtomicAsciiMathSpan(f.first(underscore), true, true)
            && isAtomicAsciiMathSpan(f.from(underscore + 1), false, true);
    }

    if (f.startsWith("text(")) {
        const void* closeAt = std::memchr(f.data + 5, ')', size_t(f.size - 5));
        if (!closeAt)
            return false;
        if (static_cast<const char*>(closeAt) - f.data == f.size - 1)
            return true;
    }
    if (isOneGroup(f, '('))
        return true;
    if (inTable(kAsciiMathAtomicNames, f) || isGreekName(f, &GreekName::asciiMath))
        return true;
    if (isFunctionApplication(f))
        return true;

    for (const char* name : kAsciiMathTwoArgumentNames) {
        int nameLength = 0;
        if (!f.startsWith(name, &nameLength))
            continue;
        if (nameLength >= f.size - 4 || f.at(nameLength) != '(')
            return false;
        const int firstClose = matchingClose(f, nameLength);
        if (firstClose < 0 || firstClose >= f.size - 3 || f.at(firstClose + 1) != '(')
            return false;
        return matchingClose(f, firstClose + 1) == f.size - 1;
    }
    return false;
}

// The symbol list, written once and then only read.  Readers check `built` with acquire
// ordering, so a call before start-up simply sees an empty list.
struct SymbolList
{
    QStringList names;
    std::vector<std::string> bytes;
    std::once_flag once;
    std::atomic<bool> built {false};
};

SymbolList& symbolList()
{
    static SymbolList list;
    return list;
}

// True when some symbol name occurs in left + right starting in left and ending in right.
bool symbolFormsAcrossSeam(Span left, Span right)
{
    // Built on first use as well, so a caller that ran before start-up still sees the names.
    initAsciiMathSymbols();
    const SymbolList& list = symbolList();
    const int total = left.size + right.size;
    for (const std::string& name : list.bytes) {
        const int n = int(name.size());
        if (n > total)
            break;
        // Starts in left (index < left.size) and ends in right (start + n > left.size).
        for (int start = std::max(0, left.size - n + 1); start < left.size; ++start) {
            if (start + n > total)
                break;
            bool match = true;
            for (int k = 0; k < n && match; ++k) {
                const int pos = start + k;
                const char c = pos < left.size ? left.at(pos) : right.at(pos - left.size);
                match = c == name[size_t(k)];
            }
            if (match)
                return true;
        }
    }
    return false;
}

CString concat(const CString& left, const char* separator, const CString& right)
{
    CString result;
    result.reserve(left.length() + int(std::strlen(separator)) + right.length());
    result.append(left);
    result.append(separator);
    result.append(right);
    return result;
}

} // namespace

CString escapeHtml(const CString& text)
{
    CString result = text;
    result.replace("&", "&amp;");
    result.replace("<", "&lt;");
    result.replace(">", "&gt;");
    result.replace('`', '\'');
    result.replace("\\(", "\\<!---->(");
    result.replace("\\)", "\\<!---->)");
    // The replacement ends in ';', so one pass leaves no two spaces together; the loop is a guard.
    while (result.find("  ") >= 0)
        result.replace("  ", " &nbsp;");
    return result;
}

bool hasNoMarkupDelimiters(MarkupFormat format, const CString& text)
{
    if (format == kAsciiMath)
        return text.find('(') < 0 && text.find(')') < 0;
    return text.find('{') < 0 && text.find('}') < 0 && text.find("\\(") < 0 && text.find("\\)") < 0;
}

bool isNumberText(const CString& text, bool allowMinus)
{
    return isNumberSpan(spanOf(text), allowMinus);
}

int findTopLevel(const CString& text, char ch)
{
    return findTopLevelSpan(spanOf(text), ch);
}

bool isAtomicLatex(const CString& fragment)
{
    const Span f = spanOf(fragment);
    if (f.size == 1) {
        const char c = f.at(0);
        if (isAsciiDigit(c) || isAsciiLetter(c) || c == '-' || c == '+')
            return true;
    }
    if (isOneGroup(f, '{'))
        return true;
    if (f.size < 2 || f.at(0) != '\\')
        return false;

    int nameEnd = 1;
    while (nameEnd < f.size && isAsciiLetter(f.at(nameEnd)))
        ++nameEnd;
    const Span name {f.data + 1, nameEnd - 1};

    // A command with arguments is not atomic, although a bare \frac12 would often do: after "^", "_"
    // and the index of \sqrt[n] TeX takes a single token, so e^\sqrt x and \sqrt[3]\frac3x do not
    // compile.  Only a Greek-letter or symbol command stands alone.
    return trimLeadingSpaces(f.from(nameEnd)).size == 0 && isGreekOrSymbolCommand(name);
}

CString latexGroup(const CString& fragment)
{
    const Span f = spanOf(fragment);
    if (characterCount(f) < 2 || isOneGroup(f, '{'))
        return fragment;
    if (f.at(0) == '\\' && isGreekOrSymbolCommand(f.from(1)))
        return fragment;
    return concat("{", "", fragment) + "}";
}

CString latexNumber(int n)
{
    CString result;
    if (static_cast<unsigned>(n) > 9u)
        result.format("{%d}", n);
    else
        result.format("%d", n);
    return result;
}

CString relationMarkup(MarkupFormat format, int relationCode)
{
    const bool ascii = format == kAsciiMath;
    switch (relationCode) {
    case 40:
        return ascii ? "lt" : "\\lt";
    case 50:
        return ">";
    case 60:
        return ascii ? "lt=" : "\\le";
    case 70:
        return ascii ? ">=" : "\\ge";
    case 100:
        return ascii ? "!=" : "\\ne";
    default:
        return CString();
    }
}

namespace {

// Characters that \text cannot hold as they are, written as maths that both LaTeX and the page's renderer
// read the same way (the renderer takes \text content literally, so "\_" there would show the
// backslash, while LaTeX refuses a bare "_").  "<", ">" and "&" also leave no HTML markup behind.
const char* latexSpecial(char c)
{
    switch (c) {
    case '\\':
        return "\\backslash";
    case '{':
        return "\\{";
    case '}':
        return "\\}";
    case '$':
        return "\\$";
    case '%':
        return "\\%";
    case '#':
        return "\\#";
    case '&':
        return "\\&";
    case '_':
        return "\\_";
    case '^':
        return "\\hat{}";
    case '~':
        return "\\tilde{}";
    case '<':
        return "\\lt";
    case '>':
        return "\\gt";
    case '|':
        return "\\vert";
    default:
        return nullptr;
    }
}

// A backquote would close the AsciiMath delimiter of the page; control characters are no text.
char plainTextByte(char c)
{
    if (c == '`')
        return '\'';
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 || u == 0x7F) ? ' ' : c;
}

CString latexText(const CString& text)
{
    CString pieces;
    CString run;
    int count = 0;
    auto closeRun = [&] {
        if (run.isEmpty())
            return;
        pieces.append("\\text{");
        pieces.append(run);
        pieces.append('}');
        run.empty();
        ++count;
    };
    for (int i = 0; i < text.length(); ++i) {
        const char c = plainTextByte(text.charAt(i));
        if (const char* special = latexSpecial(c)) {
            closeRun();
            pieces.append(special);
            ++count;
        } else {
            run.append(c);
        }
    }
    closeRun();
    if (count == 0)
        return "\\text{}";
    if (count == 1 && pieces.startsWith("\\text{"))
        return pieces;
    // One group, so that the text stays whole as a script or an argument.
    return concat("{", "", pieces) + "}";
}

// One run of AsciiMath text.  text(...) ends at the first ")" and breaks on some texts with "(":
// the quoted form takes both but no double quote.
CString asciiMathTextRun(const char* data, int length)
{
    CString t(data, length);
    if (t.findAnyOf("()") < 0)
        return concat("text(", "", t) + ")";
    t.replace("\"", "''");
    return concat("\"", "", t) + "\"";
}

CString asciiMathText(const CString& text)
{
    CString t;
    t.reserve(text.length());
    for (int i = 0; i < text.length(); ++i)
        t.append(plainTextByte(text.charAt(i)));
    // The reader turns "&lt;", "&gt;" and "&nbsp;" anywhere in its input into "<", ">" and
    // nothing before it parses, text included: such a text is cut into runs after its "&".
    CString result;
    int runs = 0;
    int start = 0;
    const char* data = t.constData();
    for (int i = 0; i < t.length(); ++i) {
        if (data[i] != '&')
            continue;
        const char* rest = data + i + 1;
        if (std::strncmp(rest, "lt;", 3) == 0 || std::strncmp(rest, "gt;", 3) == 0
            || std::strncmp(rest, "nbsp;", 5) == 0) {
            result.append(asciiMathTextRun(data + start, i + 1 - start));
            ++runs;
            start = i + 1;
        }
    }
    result.append(asciiMathTextRun(data + start, t.length() - start));
    ++runs;
    // As a script, a text that is one bracket is taken for the script's own bracket and lost (or
    // breaks the reader); an invisible group keeps it, and keeps several runs together.
    if (runs > 1 || (t.length() == 1 && t.findAnyOf("()[]{}") == 0))
        return concat("{:", "", result) + ":}";
    return result;
}

} // namespace

CString markupText(MarkupFormat format, const CString& text)
{
    return format == kAsciiMath ? asciiMathText(text) : latexText(text);
}

bool isAsciiMathFunctionApplication(const CString& fragment)
{
    return isFunctionApplication(spanOf(fragment));
}

bool isAtomicAsciiMath(const CString& fragment, bool allowSubscript, bool allowSuperscript)
{
    return isAtomicAsciiMathSpan(spanOf(fragment), allowSubscript, allowSuperscript);
}

namespace {

// What goes between two non-empty fragments: a space where the seam would change the reading.
const char* seamSeparator(MarkupFormat format, const CString& left, const CString& right)
{
    const Span l = spanOf(left);
    const Span r = spanOf(right);
    const char last = l.at(l.size - 1);
    const char first = r.at(0);

    if (format == kAsciiMath) {
        if (isAsciiDigit(last) && (isAsciiDigit(first) || first == '.'))
            return " ";
        if (symbolFormsAcrossSeam(l, r))
            return " ";
        return "";
    }

    if (isAsciiLetter(first)) {
        int i = l.size;
        while (i > 0 && isAsciiLetter(l.at(i - 1)))
            --i;
        int backslashes = 0;
        while (i - backslashes > 0 && l.at(i - backslashes - 1) == '\\')
            ++backslashes;
        // Odd: the last backslash is not itself escaped, so the letters (if any) are a command name.
        if (backslashes % 2 == 1)
            return " ";
    }
    return "";
}

} // namespace

CString joinMarkup(MarkupFormat format, const CString& left, const CString& right)
{
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    return concat(left, seamSeparator(format, left, right), right);
}

CString& appendMarkup(MarkupFormat format, CString& left, const CString& right)
{
    if (left.isEmpty()) {
        left = right;
        return left;
    }
    if (right.isEmpty())
        return left;
    const char* separator = seamSeparator(format, left, right);
    const qint64 needed = qint64(left.length()) + qint64(std::strlen(separator)) + right.length() + 1;
    // CString grows to the exact size; doubling here keeps n appended pieces linear.
    if (needed > left.capacity())
        left.reserve(int(std::min<qint64>(INT_MAX, std::max(needed, 2 * qint64(left.capacity())))));
    left.append(separator);
    left.append(right);
    return left;
}

CString joinMarkup(MarkupFormat format, const CString& a, const CString& b, const CString& c)
{
    return joinMarkup(format, joinMarkup(format, a, b), c);
}

CString joinMarkup(
    MarkupFormat format, const CString& a, const CString& b, const CString& c, const CString& d)
{
    return joinMarkup(format, joinMarkup(format, a, b, c), d);
}

CString joinMarkup(MarkupFormat format, const CString& a, const CString& b, const CString& c,
    const CString& d, const CString& e)
{
    return joinMarkup(format, joinMarkup(format, a, b, c, d), e);
}

CString joinMarkup(MarkupFormat format, const CString& a, const CString& b, const CString& c,
    const CString& d, const CString& e, const CString& f)
{
    return joinMarkup(format, joinMarkup(format, a, b, c, d, e), f);
}

CString nameMarkup(MarkupFormat format, const CString& name)
{
    if (name.isEmpty())
        return CString();
    const Span s = spanOf(name);
    bool lettersOnly = true;
    for (int i = 0; i < s.size && lettersOnly; ++i)
        lettersOnly = isAsciiLetter(s.at(i));
    if (lettersOnly) {
        if (format != kAsciiMath)
            return name;
        CString result;
        for (int i = 0; i < s.size; ++i)
            result = joinMarkup(format, result, CString(s.at(i)));
        return result;
    }
    if (format == kAsciiMath || !hasNoMarkupDelimiters(kLatex, name))
        return CString();
    return concat("\\textit{", "", escapeHtml(name)) + "}";
}

void initAsciiMathSymbols()
{
    SymbolList& list = symbolList();
    std::call_once(list.once, [&list] {
        for (const GreekName& greek : kGreekNames)
            if (greek.asciiMath)
                list.names.append(QString::fromUtf8(greek.name));
        for (const char* name : kAsciiMathSymbolTable)
            list.names.append(QString::fromUtf8(name));
        std::stable_sort(list.names.begin(), list.names.end(),
            [](const QString& a, const QString& b) { return a.size() < b.size(); });
        list.bytes.reserve(size_t(list.names.size()));
        for (const QString& name : list.names)
            list.bytes.push_back(name.toUtf8().toStdString());
        list.built.store(true, std::memory_order_release);
    });
}

const QStringList& asciiMathSymbols()
{
    static const QStringList empty;
    const SymbolList& list = symbolList();
    return list.built.load(std::memory_order_acquire) ? list.names : empty;
}
