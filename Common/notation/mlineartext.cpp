// The linear-text reader (pre-pass, per-part normalisation, recursive splitter, function table,
// limit phrase), the argument-list reader and evaluator, and the writer of linear and bracket text.
#include "notation/mlineartext.h"
#include "notation/mbrackettext.h"

#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/text/mscanning.h"
#include "foundation/text/mtextutil.h"
#include "notation/mexpressionargs.h"
#include "notation/msyntaxcheck.h"
#include "values/mterm.h"
#include "values/mvariablelist.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

thread_local int tReaderDepth = 0;

// The mixed numbers of one reading ("2 1/3"), each put in the text as its index in quotes, which no
// step of the reader cuts apart.
thread_local std::vector<MTerm> tTextLeaves;
thread_local int tTextReadings = 0;

class ReaderDepth
{
public:
    ReaderDepth() { ++tReaderDepth; }
    ~ReaderDepth() { --tReaderDepth; }
    ReaderDepth(const ReaderDepth&) = delete;
    ReaderDepth& operator=(const ReaderDepth&) = delete;
    bool tooDeep() const { return tReaderDepth > kMaxLinearTextDepth; }
};

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string lowered(std::string s)
{
    for (char& c : s)
        c = lowerAscii(c);
    return s;
}

bool isLetterOrDigit(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Deepest nesting of round and of square brackets; deeper text is refused before any recursion, which
// also keeps the parenthesis stripping of every part linear in the depth limit.
int bracketDepth(const std::string& s)
{
    int round = 0;
    int square = 0;
    int deepest = 0;
    for (const char c : s) {
        if (c == '(')
            deepest = std::max(deepest, ++round);
        else if (c == ')')
            --round;
        else if (c == '[')
            deepest = std::max(deepest, ++square);
        else if (c == ']')
            --square;
    }
    return deepest;
}

// Walks a text keeping the depth rules: top level means no open round or square bracket and not
// inside a quoted stretch.
class DepthScan
{
public:
    // Call once per character, in order; answers whether that character is at top level.
    bool step(char c)
    {
        if (c == '"') {
            m_quoted = !m_quoted;
            return false;
        }
        if (m_quoted)
            return false;
        switch (c) {
        case '(':
            ++m_round;
            return false;
        case ')':
            --m_round;
            return false;
        case '[':
            ++m_square;
            return false;
        case ']':
            --m_square;
            return false;
        default:
            return m_round == 0 && m_square == 0;
        }
    }

private:
    int m_round = 0;
    int m_square = 0;
    bool m_quoted = false;
};

// The operator the splitter cuts a part at, from one scan: every top-level "+", else every "*", else
// the last "/", else the first "^"; op is 0 when there is none.  at is the cut of a "/" or "^".
struct TopLevelCut
{
    char op = 0;
    int at = -1;
};

TopLevelCut topLevelCut(const std::string& s)
{
    bool product = false;
    int slash = -1;
    int power = -1;
    DepthScan scan;
    for (int i = 0; i < int(s.size()); ++i) {
        const char c = s[size_t(i)];
        if (!scan.step(c))
            continue;
        if (c == '+')
            return {'+', i};
        if (c == '*')
            product = true;
        else if (c == '/')
            slash = i;
        else if (c == '^' && power < 0)
            power = i;
    }
    if (product)
        return {'*', -1};
    if (slash >= 0)
        return {'/', slash};
    if (power >= 0)
        return {'^', power};
    return {};
}

// Absolute-value bars, as the writer writes them, become calls of abs before anything else reads
// the text.  A bar opens where an operand may start (at the start, after an operator, a comma, an
// opening bracket or bar, or the "_" of a subscript) and closes anywhere else; text whose bars do not
// pair up that way, or cross a bracket, is left as it is for the character check to refuse.
std::string barsAsCalls(const std::string& s)
{
    if (s.find('|') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size() + 16);
    std::vector<char> open;
    bool quoted = false;
    // The last character that counts, with an opening bar as "(" and a closing one as ")"; 0 at the
    // start.
    char previous = 0;
    for (const char c : s) {
        if (quoted || c == '"') {
            quoted = quoted ? c != '"' : true;
            out += c;
            previous = c;
            continue;
        }
        if (c == ' ') {
            out += c;
            continue;
        }
        if (c == '|') {
            if (previous == 0 || std::strchr("+-*/^,([_=<>", previous)) {
                open.push_back('|');
                out += "abs(";
                previous = '(';
            } else {
                if (open.empty() || open.back() != '|')
                    return s;
                open.pop_back();
                out += ')';
                previous = ')';
            }
            continue;
        }
        if (c == '(' || c == '[') {
            open.push_back(c);
        } else if (c == ')' || c == ']') {
            if (open.empty() || open.back() != (c == ')' ? '(' : '['))
                return s;
            open.pop_back();
        }
        out += c;
        previous = c;
    }
    return std::find(open.begin(), open.end(), '|') == open.end() ? out : s;
}

// Where the bracket that opens at s[open] closes (brackets of both kinds and quotes counted), or npos.
size_t closingBracket(const std::string& s, size_t open)
{
    int depth = 0;
    bool quoted = false;
    for (size_t k = open; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && --depth == 0)
            return k;
    }
    return std::string::npos;
}

// Where word first stands in s outside brackets and quotes, from start on, or npos.
size_t topLevelFind(const std::string& s, const char* word, size_t start)
{
    const size_t n = std::strlen(word);
    int depth = 0;
    bool quoted = false;
    for (size_t k = 0; k + n <= s.size(); ++k) {
        const char c = s[k];
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (depth == 0 && k >= start && s.compare(k, n, word) == 0)
            return k;
    }
    return std::string::npos;
}

std::string writtenLimitsAsCalls(const std::string& s);

// The inside of lim( ... ) in the writer's form, "x --> 0 from the left of 1/x", as the arguments
// "x, 0, 1/x, -1"; false when it is not in that form.
bool writtenLimitArguments(const std::string& inside, std::string& out)
{
    const size_t arrow = topLevelFind(inside, " --> ", 0);
    const size_t of = arrow == std::string::npos ? arrow : topLevelFind(inside, " of ", arrow + 5);
    if (of == std::string::npos)
        return false;
    std::string point = inside.substr(arrow + 5, of - arrow - 5);
    std::string side;
    for (const auto& [words, child] : {std::pair {" from the left", ", -1"}, {" from the right", ", 1"}}) {
        const size_t n = std::strlen(words);
        if (point.size() > n && point.compare(point.size() - n, n, words) == 0) {
            point.erase(point.size() - n);
            side = child;
        }
    }
    out = writtenLimitsAsCalls(inside.substr(0, arrow)) + ", " + writtenLimitsAsCalls(point) + ", "
        + writtenLimitsAsCalls(inside.substr(of + 4)) + side;
    return true;
}

// A limit as the writer writes it, lim(x --> 0 of 1/x), as the call lim(x, 0, 1/x) that the splitter
// reads; other text is left as it is.
std::string writtenLimitsAsCalls(const std::string& s)
{
    if (s.find(" --> ") == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    size_t k = 0;
    while (k < s.size()) {
        const size_t at = s.find("lim(", k);
        if (at == std::string::npos)
            break;
        const size_t close = closingBracket(s, at + 3);
        std::string arguments;
        if ((at > 0 && isAsciiLetter(s[at - 1])) || close == std::string::npos
            || !writtenLimitArguments(s.substr(at + 4, close - at - 4), arguments)) {
            out.append(s, k, at + 4 - k);
            k = at + 4;
            continue;
        }
        out.append(s, k, at - k);
        out += "lim(" + arguments + ")";
        k = close + 1;
    }
    out.append(s, k, std::string::npos);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pre-pass steps. Each one rebuilds the text in one pass; a quoted stretch is a subscript's own text
// and passes through untouched.

// "4 1/3" at s[space]: the whole number ends just before the space and a plain fraction follows
// (no power, decimal point or further digits around it).  whole is where its digits start in out,
// end where the fraction ends in s.
bool mixedNumberAt(const std::string& s, size_t space, const std::string& out, size_t& whole, size_t& end)
{
    size_t w = out.size();
    while (w > 0 && isAsciiDigit(out[w - 1]))
        --w;
    if (w == out.size()
        || (w > 0
            && (isAsciiLetter(out[w - 1]) || out[w - 1] == '.' || out[w - 1] == '/' || out[w - 1] == '^'
                || out[w - 1] == '_')))
        return false;
    size_t i = space;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const size_t top = i;
    while (i < s.size() && isAsciiDigit(s[i]))
        ++i;
    if (i == top || i >= s.size() || s[i] != '/')
        return false;
    const size_t bottom = ++i;
    while (i < s.size() && isAsciiDigit(s[i]))
        ++i;
    if (i == bottom || (i < s.size() && (s[i] == '^' || s[i] == '.' || s[i] == '/')))
        return false;
    whole = w;
    end = i;
    return true;
}

// "pi" as its own word just before a space: "pi x" is pi times x, not the letters p, i and x.
bool endsWithPiWord(const std::string& out)
{
    const size_t n = out.size();
    return n >= 2 && (out[n - 2] == 'p' || out[n - 2] == 'P') && (out[n - 1] == 'i' || out[n - 1] == 'I')
        && (n == 2 || !isAsciiLetter(out[n - 3]));
}

// Where a pass over the text stands: inside quotes, or inside square brackets, which their own
// reader takes again.
struct TextPlace
{
    bool quoted = false;
    int square = 0;

    void pass(char c)
    {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '[')
            ++square;
        else if (!quoted && c == ']')
            --square;
    }
    bool plain() const { return !quoted && square == 0; }
};

std::string removeSpaces(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    TextPlace place;
    for (size_t k = 0; k < s.size(); ++k) {
        const char c = s[k];
        place.pass(c);
        if (c == ' ' && place.plain()) {
            // A mixed number, as a teacher types it, is its whole part plus its fraction.
            size_t whole = 0, end = 0;
            if (mixedNumberAt(s, k, out, whole, end)) {
                std::string fraction = s.substr(k, end - k);
                fraction.erase(std::remove(fraction.begin(), fraction.end(), ' '), fraction.end());
                out = out.substr(0, whole) + "(" + out.substr(whole) + "+" + fraction + ")";
                k = end - 1;
                continue;
            }
            size_t next = k;
            while (next < s.size() && s[next] == ' ')
                ++next;
            if (endsWithPiWord(out) && next < s.size() && (isAsciiLetter(s[next]) || isAsciiDigit(s[next])))
                out += '*';
            continue;
        }
        out += c;
    }
    return out;
}

// "pi" that starts a run of letters is the constant before the rest: pix is pi times x, as "pi x" is.
// No function or symbol name begins with "pi", so a name is never cut; a run that only contains it
// (xpi, spin) is left to the letters.  Bracketed text is read again by its own reader, and text after
// "_" is a subscript's.
std::string starAfterLeadingPi(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + 4);
    TextPlace place;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        place.pass(c);
        out += c;
        if (!place.plain() || (c != 'p' && c != 'P') || i + 2 >= n)
            continue;
        // The text as it now stands: after a "*" just put in, "pipix" goes on to pi*pi*x.
        const char before = out.size() > 1 ? out[out.size() - 2] : '\0';
        if (isAsciiLetter(before) || before == '_' || (s[i + 1] != 'i' && s[i + 1] != 'I')
            || !isAsciiLetter(s[i + 2]))
            continue;
        out += s[i + 1];
        out += '*';
        ++i;
    }
    return out;
}

// A run of signs becomes one sign by the parity of its minus signs: "--" is "+", "++" is "+", and
// also "-+" and "+-" are "-" (read literally, x-+3 would come out as x - 1 + 3).
std::string collapseSigns(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    bool quoted = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted || (c != '+' && c != '-')) {
            out += c;
            continue;
        }
        int minus = 0;
        int j = i;
        for (; j < n && (s[j] == '+' || s[j] == '-'); ++j)
            minus += s[j] == '-';
        out += (minus % 2) ? '-' : '+';
        i = j - 1;
    }
    return out;
}

std::string dropUnaryPlus(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    bool quoted = false;
    for (const char c : s) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && c == '+'
            && (out.empty() || out.back() == '*' || out.back() == '/' || out.back() == '^'))
            continue;
        out += c;
    }
    return out;
}

// The letter run that ends at the end of out, when it is exactly one named symbol ("pi", "theta"):
// its length, else 0.
int trailingSymbolName(const std::string& out)
{
    int k = int(out.size());
    while (k > 0 && isAsciiLetter(out[size_t(k - 1)]))
        --k;
    const int run = int(out.size()) - k;
    if (run < 2)
        return 0;
    MVariableEntry entry;
    int length = 0;
    const std::string letters = out.substr(size_t(k));
    if (matchSymbolName(letters.c_str(), entry, length) && length == run)
        return run;
    return 0;
}

// 12^3 -> (12)^3, 3x^2 -> 3(x)^2, so that the sign and coefficient stay outside the power. A named
// symbol is wrapped whole: 2pi^2 -> 2(pi)^2, where one letter would give 2p(i)^2 = -2p.
std::string wrapPowerBases(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + 8);
    bool quoted = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted || c != '^' || i < 2 || s[i - 1] == ')') {
            out += c;
            continue;
        }
        const char before = s[i - 1];
        if (isAsciiDigit(before)) {
            size_t k = out.size();
            while (k > 0 && (isAsciiDigit(out[k - 1]) || out[k - 1] == '.'))
                --k;
            out.insert(k, 1, '(');
            out += ')';
        } else if (isAsciiLetter(before)) {
            const int symbol = trailingSymbolName(out);
            out.insert(out.size() - size_t(symbol > 0 ? symbol : 1), 1, '(');
            out += ')';
        }
        out += c;
    }
    return out;
}

// Length of the function name that starts a call at p (the letters before its "("), else 0.
int functionCallAt(const std::string& s, int p)
{
    if (!isAsciiLetter(s[size_t(p)]))
        return 0;
    int j = p;
    while (j < int(s.size()) && isAsciiLetter(s[size_t(j)]))
        ++j;
    // Every function name is letters only, so a call needs the "(" right after the run; the name
    // table is looked at only then.
    if (j >= int(s.size()) || s[size_t(j)] != '(' || !startsWithFunctionCall(s.c_str() + p))
        return 0;
    return j - p;
}

// The text copied from its first i characters on, where a step first changes it: most parts come
// through a step unchanged and are not copied at all.
void startCopy(const std::string& s, int i, std::string& out, bool& copying)
{
    if (copying)
        return;
    out.reserve(s.size() + 8);
    out.assign(s, 0, size_t(i));
    copying = true;
}

// Puts a "*" after every character outside quotes at which starAfter(s, i) holds.
template <class Predicate> void insertStars(std::string& s, Predicate starAfter)
{
    std::string out;
    bool copying = false, quoted = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char c = s[size_t(i)];
        if (c == '"')
            quoted = !quoted;
        if (copying)
            out += c;
        if (!quoted && starAfter(s, i)) {
            startCopy(s, i + 1, out, copying);
            out += '*';
        }
    }
    if (copying)
        s = std::move(out);
}

void starBeforeFunctionCall(std::string& s)
{
    insertStars(s, [](const std::string& t, int i) {
        return isAsciiDigit(t[size_t(i)]) && int(t.size()) - i - 1 >= 4 && functionCallAt(t, i + 1) > 0;
    });
}

// )( -> )*(, and ]( -> ]*( where the "]" closes a bracket of the top level: the tidied writer writes
// a subscripted factor before a group as x_[n] (x + 1).
void starBetweenGroups(std::string& s)
{
    int square = 0;
    insertStars(s, [&square](const std::string& t, int i) {
        const char c = t[size_t(i)];
        square += c == '[' ? 1 : c == ']' ? -1 : 0;
        const bool groupFollows = size_t(i) + 1 < t.size() && t[size_t(i) + 1] == '(';
        return groupFollows && (c == ')' || (c == ']' && square == 0));
    });
}

// x(y+1) -> x*(y+1); a function call's own "(" is skipped, so xsin(x) stays (and does not read).
void starBeforeGroup(std::string& s)
{
    std::string out;
    bool copying = false, quoted = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '"')
            quoted = !quoted;
        if (!quoted) {
            const int name = functionCallAt(s, i);
            if (name > 0) {
                if (copying)
                    out.append(s, size_t(i), size_t(name + 1));
                i += name;
                continue;
            }
        }
        if (copying)
            out += c;
        // A closing quote ends a leaf's index or a subscript: "0"(x+1) is a product too.
        if (((!quoted && isLetterOrDigit(c)) || (c == '"' && !quoted)) && i + 1 < n && s[i + 1] == '(') {
            startCopy(s, i + 1, out, copying);
            out += '*';
        }
    }
    if (copying)
        s = std::move(out);
}

void starAfterGroup(std::string& s)
{
    insertStars(s, [](const std::string& t, int i) {
        return t[size_t(i)] == ')' && size_t(i) + 1 < t.size()
            && (isLetterOrDigit(t[size_t(i) + 1]) || t[size_t(i) + 1] == '"');
    });
}

// a-b -> a+-b, so that a difference splits as a sum; x^-2, (-3) and 2*-x keep their minus.
void plusBeforeMinus(std::string& s)
{
    std::string out;
    bool copying = false, quoted = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char c = s[size_t(i)];
        if (c == '"')
            quoted = !quoted;
        // The character before is the one written last: a "+" only ever goes before a "-".
        if (!quoted && c == '-' && i > 0 && !std::strchr("^(+/*", s[size_t(i - 1)])) {
            startCopy(s, i, out, copying);
            out += '+';
        }
        if (copying)
            out += c;
    }
    if (copying)
        s = std::move(out);
}

// ---------------------------------------------------------------------------------------------
// The splitter

struct FunctionEntry
{
    const char* name;
    int kind;
    int minArgs;
    int maxArgs;
};

const FunctionEntry kFunctionTable[] = {
    {"abs", MExpression::Absolute, 1, 1},
    {"root", MExpression::Root, 2, 2},
    {"log", MExpression::Log, 2, 2},
    {"compose", MExpression::Composition, 2, 1000},
    {"sin", MExpression::Sin, 1, 1},
    {"cos", MExpression::Cos, 1, 1},
    {"tan", MExpression::Tan, 1, 1},
    {"sec", MExpression::Sec, 1, 1},
    {"csc", MExpression::Csc, 1, 1},
    {"cot", MExpression::Cot, 1, 1},
    {"asin", MExpression::ArcSin, 1, 1},
    {"arcsin", MExpression::ArcSin, 1, 1},
    {"acos", MExpression::ArcCos, 1, 1},
    {"arccos", MExpression::ArcCos, 1, 1},
    {"atan", MExpression::ArcTan, 1, 1},
    {"arctan", MExpression::ArcTan, 1, 1},
    {"asec", MExpression::ArcSec, 1, 1},
    {"arcsec", MExpression::ArcSec, 1, 1},
    {"acsc", MExpression::ArcCsc, 1, 1},
    {"arccsc", MExpression::ArcCsc, 1, 1},
    {"acot", MExpression::ArcCot, 1, 1},
    {"arccot", MExpression::ArcCot, 1, 1},
    {"lagrange", MExpression::PrimeNotation, 2, 3},
    {"leibniz", MExpression::LeibnizNotation, 2, 3},
    {"int", MExpression::GreatestInteger, 1, 1},
    {"floor", MExpression::GreatestInteger, 1, 1},
    {"factorial", MExpression::Factorial, 1, 1},
    {"perm", MExpression::Permutations, 2, 2},
    {"comb", MExpression::Combinations, 2, 2},
    {"norm", MExpression::Norm, 1, 1},
};

const FunctionEntry* findFunction(const std::string& name)
{
    // The first letter tells most names apart without a call; strcmp settles the few left.
    if (name.empty())
        return nullptr;
    for (const FunctionEntry& f : kFunctionTable)
        if (f.name[0] == name[0] && std::strcmp(name.c_str(), f.name) == 0)
            return &f;
    return nullptr;
}

void makeIllegal(MExpression& node)
{
    node = MExpression();
    node.clear();
}

// Where the text of a part comes from.  Typed text is checked and goes through the pre-pass.  A piece
// cut from it has been through the pre-pass already (which leaves every piece it cuts as it would
// leave the piece itself), and, unless quotes may hide brackets or the pre-pass made the text deeper
// than the limit, its checks hold as well.
enum class PartText { Typed, Cut, CutToCheck };

void readPart(MExpression& node, std::string text, PartText from = PartText::Typed);

// A sum read into a sum, or a product into a product, gives its children instead of itself, as
// flattening would: the pieces come back flat already.
void appendPart(MExpression& node, std::string text, PartText from)
{
    auto* child = new MExpression;
    readPart(*child, std::move(text), from);
    const int kind = node.kind();
    if (child->kind() != kind || (kind != MExpression::Sum && kind != MExpression::Product)) {
        node.appendChild(child);
        return;
    }
    while (child->childCount() > 0)
        node.appendChild(child->takeChild(0));
    delete child;
}

// Sum or product of every top-level part; an empty part is the illegal node, not 0 ("x*" must not
// quietly become x times 0).
void readChain(MExpression& node, int kind, const std::string& text, char op, PartText from)
{
    // node is still the fresh node readPart was given.
    node.setKind(kind);
    DepthScan scan;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (scan.step(text[i]) && text[i] == op) {
            appendPart(node, text.substr(start, i - start), from);
            start = i + 1;
        }
    }
    appendPart(node, text.substr(start), from);
}

void readBinary(MExpression& node, int kind, const std::string& text, int cut, PartText from)
{
    node.setKind(kind);
    appendPart(node, text.substr(0, size_t(cut)), from);
    appendPart(node, text.substr(size_t(cut) + 1), from);
}

// Applies what TidyLeaves does to a freshly read part: leaves normalised, sums and products flat.
void normalizeLeavesAndFlatten(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        e.termRef().normalize(MTransformOp::TidyLeaves);
        return;
    }
    for (int i = 0; i < e.childCount(); ++i)
        normalizeLeavesAndFlatten(*e.child(i));
    e.flatten();
}

void adoptObject(MExpression& node, std::unique_ptr<MAttachedObject> object)
{
    if (object && object->isValid())
        node = MExpression(std::move(object));
    else
        makeIllegal(node);
}

void readDeterminant(MExpression& node, const std::string& inner)
{
    std::unique_ptr<MAttachedObject> object
        = MAttachedObject::readText(MExpression::Matrix, CString(inner.c_str()));
    if (object && object->attachedKind() == MExpression::Matrix)
        object->setDeterminantForm();
    adoptObject(node, std::move(object));
}

// The arguments of the call, each tidied with TidyLeaves, handed to the kind's reader.
bool readArguments(const CString& call, int minArgs, int maxArgs, std::vector<MExpression>& out)
{
    MExpression list;
    if (!readArgumentList(list, call) || list.childCount() < minArgs || list.childCount() > maxArgs)
        return false;
    out.reserve(size_t(list.childCount()));
    for (int i = 0; i < list.childCount(); ++i) {
        out.push_back(std::move(*list.child(i)));
        out.back().transform(MTransformOp::TidyLeaves);
    }
    return true;
}

void readObjectFromArguments(MExpression& node, int kind, const CString& call, int minArgs, int maxArgs)
{
    std::vector<MExpression> arguments;
    if (!readArguments(call, minArgs, maxArgs, arguments)) {
        makeIllegal(node);
        return;
    }
    adoptObject(node, MAttachedObject::readArguments(kind, arguments));
}

// vector(a, b, c), vector(a, b), or the vector variable's own text between the brackets.
void readVector(MExpression& node, const std::string& text, const CString& call)
{
    const int length = int(text.size());
    std::vector<MExpression> arguments;
    if (readArguments(call, 2, 3, arguments)) {
        const int count = int(arguments.size());
        if ((count == 3 && length >= 13) || (count == 2 && length >= 11)) {
            adoptObject(node,
                MAttachedObject::readArguments(
                    count == 3 ? MExpression::Vector3D : MExpression::Vector2D, arguments));
            return;
        }
    }
    const std::string inner = text.substr(7, size_t(length - 8));
    adoptObject(node, MAttachedObject::readText(MExpression::VectorVariable, CString(inner.c_str())));
}

std::string writtenLeavesPutIn(const std::string& s);

// readLinearText on a fresh node.
void readTypedText(MExpression& node, const char* text)
{
    if (!text || !*text)
        return;
    // Leaves put in by the outermost reading hold until it ends; text read inside it (an argument
    // list) already has them in, and has lost the spaces of its mixed numbers.
    const bool outermost = tTextReadings++ == 0;
    if (outermost)
        tTextLeaves.clear();
    const std::string calls = barsAsCalls(writtenLimitsAsCalls(text));
    readPart(node, outermost ? writtenLeavesPutIn(calls) : calls);
    if (--tTextReadings == 0)
        tTextLeaves.clear();
}

// Where the argument that starts after s[start] ends: the next top-level comma, or npos.
size_t nextArgumentEnd(const std::string& s, size_t start)
{
    int round = 0;
    int square = 0;
    bool quoted = false;
    for (size_t i = start + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '(')
            ++round;
        else if (c == ')')
            --round;
        else if (c == '[')
            ++square;
        else if (c == ']')
            --square;
        else if (c == ',' && round == 0 && square == 0 && !quoted)
            return i;
    }
    return std::string::npos;
}

// Whether the brackets of s between from and to (both kinds counted apart, as the character check
// counts them) pair up.
bool bracketsPairUp(const std::string& s, size_t from, size_t to)
{
    int round = 0;
    int square = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = s[i];
        round += c == '(' ? 1 : c == ')' ? -1 : 0;
        square += c == '[' ? 1 : c == ']' ? -1 : 0;
        if (round < 0 || square < 0)
            return false;
    }
    return round == 0 && square == 0;
}

// The arguments of name(a, b, ...) as children of node, of the kind, as readFunctionArguments reads
// them from typed text; each is a piece of the call's text, which has been through the pre-pass.  A
// piece with spaces or bars left in it is read as typed text, since those are read before the pre-pass,
// as is one that starts with a plus, which the pre-pass keeps after "(" and "," but drops at the start,
// and so is every piece when the call's bracket closes before the end ("sin(x).(x+1)").
bool readCallArguments(
    MExpression& node, int kind, const std::string& text, int minArgs, int maxArgs, PartText from)
{
    node.clear();
    size_t c = text.find('(');
    const size_t last = text.size() - 1;
    if (from != PartText::Typed && !bracketsPairUp(text, c + 1, last))
        from = PartText::Typed;
    for (;;) {
        size_t d = nextArgumentEnd(text, c);
        if (d == std::string::npos)
            d = last;
        if (d - c < 2) {
            node.clear();
            return false;
        }
        std::string piece = text.substr(c + 1, d - c - 1);
        auto* argument = new MExpression;
        if (from == PartText::Typed || piece[0] == '+' || piece.find_first_of(" |") != std::string::npos)
            readTypedText(*argument, piece.c_str());
        else
            readPart(*argument, std::move(piece), from);
        if (!argument->isLegal()) {
            delete argument;
            node.clear();
            return false;
        }
        node.appendChild(argument);
        if (d >= last)
            break;
        c = d;
    }
    if (node.childCount() < minArgs || node.childCount() > maxArgs) {
        node.clear();
        return false;
    }
    node.setKind(kind);
    node.markRaw();
    return true;
}

__attribute__((noinline)) bool readFunctionCall(
    MExpression& node, const std::string& text, int open, PartText from)
{
    const std::string name = lowered(text.substr(0, size_t(open)));
    if (const FunctionEntry* f = findFunction(name)) {
        node = MExpression();
        readCallArguments(node, f->kind, text, f->minArgs, f->maxArgs, from);
        return true;
    }
    const int length = int(text.size());
    const CString call(text.c_str());
    if (name == "lim") {
        node = MExpression();
        if (!readCallArguments(node, MExpression::Limit, text, 3, 4, from)) {
            if (length >= 22)
                parseVerbalLimit(node, text.c_str());
            else
                makeIllegal(node);
        }
        return true;
    }
    if (name == "ln" && length >= 5) {
        MExpression argument;
        if (!readCallArguments(argument, MExpression::Log, text, 1, 1, from)) {
            makeIllegal(node);
            return true;
        }
        node = MExpression();
        node.setKind(MExpression::Log);
        node.appendChild(new MExpression(MTerm("e")));
        node.appendChild(argument.takeChild(0));
        node.markRaw();
        return true;
    }
    if (name == "sqrt" && length >= 7) {
        MExpression argument;
        if (!readCallArguments(argument, MExpression::Root, text, 1, 1, from)) {
            makeIllegal(node);
            return true;
        }
        node = MExpression();
        node.setKind(MExpression::Root);
        node.appendChild(new MExpression(2));
        node.appendChild(argument.takeChild(0));
        node.markRaw();
        return true;
    }
    if (name == "det" && length >= 10) {
        readDeterminant(node, text.substr(4, size_t(length - 5)));
        return true;
    }
    if (name == "eval" && length >= 9) {
        readObjectFromArguments(node, MExpression::Evaluation, call, 2, 3);
        return true;
    }
    if (name == "integral" && length >= 8) {
        readObjectFromArguments(node, MExpression::Integral, call, 1, 4);
        return true;
    }
    if (name == "vector" && length >= 9) {
        readVector(node, text, call);
        return true;
    }
    return false;
}

// Kept out of the splitter's frame, which every level of nesting repeats on the stack.
__attribute__((noinline)) void readBracketedObject(MExpression& node, const std::string& text)
{
    const CString whole(text.c_str());
    for (const int kind :
        {MExpression::Matrix, MExpression::Summation, MExpression::Evaluation, MExpression::Integral}) {
        std::unique_ptr<MAttachedObject> object = MAttachedObject::readText(kind, whole);
        if (object && object->isValid()) {
            node = MExpression(std::move(object));
            return;
        }
    }
    makeIllegal(node);
}

// Kept out of the splitter's frame, which every level of nesting repeats on the stack.
__attribute__((noinline)) void readTermLeaf(MExpression& node, const std::string& text)
{
    // A mixed number put in whole by the reading, signed as the part is.
    const bool negated = text.size() > 1 && text[0] == '-';
    const size_t quote = negated ? 1 : 0;
    if (!tTextLeaves.empty() && text.size() >= quote + 3 && text[quote] == '"' && text.back() == '"') {
        const std::string index = text.substr(quote + 1, text.size() - quote - 2);
        if (!index.empty() && index.size() < 8 && std::all_of(index.begin(), index.end(), isAsciiDigit)
            && std::stoul(index) < tTextLeaves.size()) {
            MTerm term = tTextLeaves[std::stoul(index)];
            if (negated)
                term.negate();
            node.makeTermLeaf(std::move(term));
            return;
        }
    }
    // A lone minus is what is left of an empty operand ("x-", "x*-").
    MTerm term;
    if (text == "-" || !parseTerm(term, text.c_str())) {
        makeIllegal(node);
        return;
    }
    // node is still the fresh node readPart was given: only its term and state change.
    node.makeTermLeaf(std::move(term));
}

// One split step on a part that has been through the pre-pass; its pieces are read as from.
void splitPart(std::string& text, MExpression& node, PartText from)
{
    normalizeLinearPart(text);
    // A "+" left in front once the parentheses around it are gone is a unary plus.
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    if (text.empty()) {
        makeIllegal(node);
        return;
    }
    const TopLevelCut cut = topLevelCut(text);
    switch (cut.op) {
    case '+':
        readChain(node, MExpression::Sum, text, '+', from);
        return;
    case '*':
        readChain(node, MExpression::Product, text, '*', from);
        return;
    case '/':
        readBinary(node, MExpression::Quotient, text, cut.at, from);
        return;
    case '^':
        readBinary(node, MExpression::Power, text, cut.at, from);
        return;
    default:
        break;
    }
    const size_t open = text.find('(');
    if (text.back() == ')' && open != std::string::npos && open >= 1
        && readFunctionCall(node, text, int(open), from))
        return;
    if (text[0] == '[') {
        readBracketedObject(node, text);
        return;
    }
    readTermLeaf(node, text);
}

// One reader call on a part; an empty part is illegal (the entry alone reads "" as 0).
// node is a fresh node (the default one) on every call.  The splitter builds every node flat.
void readPart(MExpression& node, std::string text, PartText from)
{
    const ReaderDepth depth;
    if (depth.tooDeep() || text.empty()
        || (from != PartText::Cut
            && (!isWellFormedInput(text.c_str()) || bracketDepth(text) > kMaxLinearTextDepth))) {
        makeIllegal(node);
        return;
    }
    std::string work = std::move(text);
    PartText pieces = from;
    if (from == PartText::Typed) {
        normalizeLinearText(work);
        pieces = work.find('"') != std::string::npos || bracketDepth(work) > kMaxLinearTextDepth
            ? PartText::CutToCheck
            : PartText::Cut;
    }
    splitPart(work, node, pieces);
    node.markRaw();
}

// The writers of linear and bracket text, into one growable buffer.  Both forms share this walk; each
// difference of the bracket form is marked where it falls.
using Form = MExpressionTextForm;

const char* illegalText(Form form)
{
    return form == Form::Bracket ? "# Illegal expression-Error 86 # " : "Illegal expression 62.7";
}

void writeNode(const MExpression& e, Form form, std::string& out, int depth);

// A real that "%g" writes with an exponent, "2.5e+12", in positional digits, "2500000000000": the
// reader takes that e for the constant, and 2.5*10^12 for a product that no longer equals the number.
// Exponents too large to spell out keep the product form.
std::string positionalReal(const std::string& text)
{
    const size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    const size_t end = text.find_first_not_of("0123456789+-", e + 1);
    const std::string suffix = end == std::string::npos ? std::string() : text.substr(end);
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t k = negative ? 1 : 0; k < e; ++k)
        if (isAsciiDigit(text[k]))
            digits += text[k];
    if (exponent > 40 || exponent < -40) {
        return "(" + text.substr(0, e) + "*10^" + (exponent < 0 ? "(" : "") + std::to_string(exponent)
            + (exponent < 0 ? ")" : "") + ")" + suffix;
    }
    std::string out;
    if (exponent >= 0) {
        const size_t whole = size_t(exponent) + 1;
        if (digits.size() <= whole)
            out = digits + std::string(whole - digits.size(), '0');
        else
            out = digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return (negative ? "-" : "") + out + suffix;
}

// A term leaf as linear text that reads back: letters to a power as "x^2" (the stored text repeats
// them, "xx"), a real in positional digits, and a fraction before letters or i in brackets, since
// 2/3x reads as 2 / (3x).
void writeLinearTerm(const MTerm& t, std::string& out)
{
    const MNumber& c = t.coefficientRef();
    const MVariableList& vars = t.variables();
    const bool letters = !vars.isEmpty();
    std::string number;
    if (c.kind() == MNumber::Real && (!c.isWideFraction() || c.isWideDecimal())) {
        number = positionalReal(c.text().constData());
    } else if (c.kind() == MNumber::Mixed && c.numerator() % c.denominator() == 0) {
        // The whole number an unreduced mixed number is, rather than "4 0/3".
        number = std::to_string(c.numerator() / c.denominator()) + (c.isImaginary() ? "i" : "");
    } else if (!letters || (c != MNumber(1) && c != MNumber(-1))) {
        number = c.text().constData();
        // A wide fraction is bracketed wherever it stands: it is a quotient of its parts.
        if ((c.kind() == MNumber::Fraction && (letters || c.isImaginary())) || c.isWideFraction())
            number = "(" + (c.isImaginary() ? number.substr(0, number.size() - 1) : number) + ")"
                + (c.isImaginary() ? "i" : "");
    } else if (c == MNumber(-1)) {
        number = "-";
    }
    out += number;
    bool first = true;
    bool keepApart = false;
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        if (v.exponent() == 0)
            continue;
        const bool named = isNamedSymbol(v.symbol());
        // After the i of a coefficient a named symbol would be read as letters (iPI as i, P, I).
        const bool afterImaginary = first && named && !number.empty() && isAsciiLetter(number.back());
        if ((!first && (named || keepApart)) || afterImaginary)
            out += '*';
        out += named ? symbolName(v.symbol()) : std::string(1, v.symbol());
        std::string power;
        if (v.exponent() < 0)
            power = "^(" + std::to_string(v.exponent()) + ")";
        else if (v.exponent() > 1)
            power = "^" + std::to_string(v.exponent());
        std::string subscript = v.subscriptText().constData();
        // Before "^" the pre-pass would take the last digit or letter of x1 or x_n for the base, and
        // the term reader 4x_[n] whole with its coefficient: the subscripted letter is a group.
        if (!power.empty() && !subscript.empty()) {
            if (subscript.back() != ']' && subscript.back() != '"')
                subscript = "_[" + subscript.substr(subscript.front() == '_' ? 1 : 0) + "]";
            const size_t letter = out.size() - (named ? std::strlen(symbolName(v.symbol())) : 1);
            out.insert(letter, 1, '(');
            subscript += ')';
        }
        out += subscript;
        out += power;
        keepApart = named || !subscript.empty() || !power.empty();
        first = false;
    }
}

void writeChild(const MExpression& e, int i, Form form, std::string& out, int depth)
{
    if (const MExpression* c = e.child(i))
        writeNode(*c, form, out, depth + 1);
}

// A missing child writes nothing; the linear form keeps its separator, the bracket form drops both.
void writeJoined(const MExpression& e, const char* separator, Form form, std::string& out, int depth)
{
    bool first = true;
    for (int i = 0; i < e.childCount(); ++i) {
        if (form == Form::Bracket && !e.child(i))
            continue;
        if (!first)
            out += separator;
        first = false;
        writeChild(e, i, form, out, depth);
    }
}

// The children of a sum or product with those of the same kind below put in their place, as the
// reader's flatten puts them.
void flatChildren(const MExpression& e, std::vector<const MExpression*>& out)
{
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        if (c && c->kind() == e.kind())
            flatChildren(*c, out);
        else
            out.push_back(c);
    }
}

// Linear sums and products are written flat, as they read back.
void writeFlatChain(const MExpression& e, std::string& out, int depth)
{
    std::vector<const MExpression*> children;
    flatChildren(e, children);
    const bool sum = e.kind() == MExpression::Sum;
    out += '(';
    for (size_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            out += sum ? " + " : " * ";
        const MExpression* c = children[i];
        if (!c)
            continue;
        writeNode(*c, Form::Linear, out, depth + 1);
    }
    out += ')';
}

// Whether the reader would cut the linear text of a leaf apart: at a "*", "^" or "/" outside brackets
// and quotes, at the space of a mixed number, or where its pre-pass puts a "*" after a group
// ((2/3)x).  Such a leaf needs brackets of its own as a denominator, a base or an exponent: 7 / 6/5
// would read as (7/6)/5 and 5/4 ^ 3 as 5/(4^3).
bool leafTextSplits(const std::string& text)
{
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        if (depth != 0)
            continue;
        if (c == '*' || c == '^' || c == '/' || c == ' ')
            return true;
        if (c == ')' && i + 1 < text.size() && isLetterOrDigit(text[i + 1]))
            return true;
    }
    return false;
}

// The children of a quotient; a leaf after the first that the reader would split is bracketed, or
// 2 / 5t^2 would read as (2/5)t^2.
void writeQuotient(const MExpression& e, Form form, std::string& out, int depth)
{
    out += '(';
    for (int i = 0; i < e.childCount(); ++i) {
        if (i > 0)
            out += " / ";
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        std::string part;
        writeNode(*c, form, part, depth + 1);
        if (i > 0 && leafTextSplits(part))
            part = "(" + part + ")";
        out += part;
    }
    out += ')';
}

// The sign between the children of a sum, product or quotient.
const char* infixSign(int kind)
{
    return kind == MExpression::Sum ? " + " : kind == MExpression::Product ? " * " : " / ";
}

void writeCall(const MExpression& e, const char* name, Form form, std::string& out, int depth)
{
    out += name;
    out += '(';
    writeJoined(e, ", ", form, out, depth);
    out += ')';
}

// The linear form writes the illegal text for a node whose children do not fit its kind; the
// bracket form writes whatever children there are.
bool childrenFit(const MExpression& e, Form form, int least, int most)
{
    return form == Form::Bracket || (e.childCount() >= least && e.childCount() <= most);
}

// The kinds written as name(arguments), with the child counts the linear form accepts.
struct CallForm
{
    int kind;
    const char* name;
    int least;
    int most;
};

const CallForm kCallForms[] = {
    {MExpression::Root, "root", 2, 2},
    {MExpression::Log, "log", 2, 2},
    {MExpression::Permutations, "perm", 2, 2},
    {MExpression::Combinations, "comb", 2, 2},
    {MExpression::Sin, "sin", 1, 1},
    {MExpression::Cos, "cos", 1, 1},
    {MExpression::Tan, "tan", 1, 1},
    {MExpression::Sec, "sec", 1, 1},
    {MExpression::Csc, "csc", 1, 1},
    {MExpression::Cot, "cot", 1, 1},
    {MExpression::ArcSin, "asin", 1, 1},
    {MExpression::ArcCos, "acos", 1, 1},
    {MExpression::ArcTan, "atan", 1, 1},
    {MExpression::ArcSec, "asec", 1, 1},
    {MExpression::ArcCsc, "acsc", 1, 1},
    {MExpression::ArcCot, "acot", 1, 1},
    {MExpression::Composition, "compose", 1, INT_MAX},
    {MExpression::PrimeNotation, "lagrange", 1, INT_MAX},
    {MExpression::LeibnizNotation, "leibniz", 1, INT_MAX},
    {MExpression::GreatestInteger, "int", 1, 1},
    {MExpression::Factorial, "factorial", 1, 1},
    {MExpression::Norm, "norm", 1, 1},
};

const CallForm* findCallForm(int kind)
{
    for (const CallForm& c : kCallForms)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

// A term leaf with a non-negative real coefficient and no variables but pi and e.
bool isPlainConstantBase(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& t = e.term();
    return t.isConstant(false, false) && !t.isImaginary() && !t.coefficientRef().isNegative();
}

// A number alone, or one pi or e alone: what the pre-pass takes whole as the base of "^".
bool isBareConstantText(const MTerm& t)
{
    const MVariableList& vars = t.variables();
    if (vars.isEmpty())
        return true;
    return vars.count() == 1 && vars.entryAt(0).exponent() == 1 && !vars.entryAt(0).hasSubscript()
        && t.coefficientRef() == MNumber(1) && t.coefficientRef().kind() == MNumber::Integer;
}

bool hasLetterPower(const MTerm& t)
{
    for (int i = 0; i < t.variables().count(); ++i) {
        if (t.variables().entryAt(i).exponent() != 1)
            return true;
    }
    return false;
}

// Operands of "^" written without parentheses of their own: a sum brings its own, and bracket text
// leaves some calls bare too (more of them as a base than as an exponent).
bool isBarePowerOperand(const MExpression& operand, bool isBase, Form form)
{
    switch (operand.kind()) {
    case MExpression::Sum:
        return true;
    case MExpression::TermLeaf:
        if (form == Form::Linear) {
            // The linear writer's x^2 as an exponent would read as a power of the power, pi*x as a
            // product; and a base 2pi or pi^2 keeps its brackets, which the pre-pass would not add.
            std::string text;
            writeLinearTerm(operand.term(), text);
            if (!isBase)
                return !hasLetterPower(operand.term()) && !leafTextSplits(text);
            return isPlainConstantBase(operand) && isBareConstantText(operand.term())
                && !leafTextSplits(text);
        }
        return !isBase || isPlainConstantBase(operand);
    case MExpression::Factorial:
    case MExpression::Permutations:
    case MExpression::Combinations:
        return form == Form::Bracket;
    case MExpression::Absolute:
    case MExpression::Norm:
    case MExpression::Root:
    case MExpression::Log:
    case MExpression::GreatestInteger:
        return isBase && form == Form::Bracket;
    default:
        return false;
    }
}

void writePowerOperand(const MExpression& operand, bool isBase, Form form, std::string& out, int depth)
{
    if (isBarePowerOperand(operand, isBase, form)) {
        writeNode(operand, form, out, depth + 1);
        return;
    }
    out += '(';
    writeNode(operand, form, out, depth + 1);
    out += ')';
}

void writePower(const MExpression& e, Form form, std::string& out, int depth)
{
    out += '(';
    if (const MExpression* base = e.child(0)) {
        writePowerOperand(*base, true, form, out, depth);
        out += " ^ ";
    }
    if (const MExpression* exponent = e.child(1))
        writePowerOperand(*exponent, false, form, out, depth);
    out += ')';
}

// In bracket text each part of a limit is a complete "[ ... ]" part of its own.
void writeLimitPart(const MExpression& e, int i, Form form, std::string& out, int depth)
{
    if (form == Form::Linear) {
        writeChild(e, i, form, out, depth);
        return;
    }
    const MExpression* c = e.child(i);
    if (!c)
        return;
    // The bracket writer turns fraction leaves into quotients first, so it works on a copy.
    MExpression copy(*c);
    CString part;
    toBracketText(copy, part, true, 0);
    out += part.constData();
}

void writeLimit(const MExpression& e, Form form, std::string& out, int depth)
{
    out += form == Form::Bracket ? "lim(as " : "lim(";
    writeLimitPart(e, 0, form, out, depth);
    out += form == Form::Bracket ? " approaches " : " --> ";
    writeLimitPart(e, 1, form, out, depth);
    if (e.isLimitFromLeft())
        out += " from the left";
    else if (e.isLimitFromRight())
        out += " from the right";
    out += " of ";
    writeLimitPart(e, 2, form, out, depth);
    out += ')';
}

void writeNode(const MExpression& e, Form form, std::string& out, int depth)
{
    // Trees from the reader and the record reader are far shallower; a deeper one is program-built.
    if (depth > MExpression::maxReadDepth) {
        out += illegalText(form);
        return;
    }
    const int kind = e.kind();
    switch (kind) {
    case MExpression::Quotient:
        if (form == Form::Linear) {
            writeQuotient(e, form, out, depth);
            return;
        }
        [[fallthrough]];
    case MExpression::Sum:
    case MExpression::Product:
        if (form == Form::Linear) {
            writeFlatChain(e, out, depth);
            return;
        }
        out += '(';
        writeJoined(e, infixSign(kind), form, out, depth);
        out += ')';
        return;
    case MExpression::Power:
        if (!childrenFit(e, form, 2, 2))
            break;
        writePower(e, form, out, depth);
        return;
    case MExpression::TermLeaf:
        if (form == Form::Linear)
            writeLinearTerm(e.term(), out);
        else
            out += e.term().text().constData();
        return;
    case MExpression::Absolute:
        if (!childrenFit(e, form, 1, 1))
            break;
        // Bracket text keeps the call form it has always had.
        if (form == Form::Bracket) {
            writeCall(e, "abs", form, out, depth);
            return;
        }
        out += '|';
        writeChild(e, 0, form, out, depth);
        out += '|';
        return;
    case MExpression::Limit:
        if (!childrenFit(e, form, 3, 4))
            break;
        writeLimit(e, form, out, depth);
        return;
    case MExpression::Illegal:
        break;
    case MExpression::Matrix:
    case MExpression::Summation:
    case MExpression::Evaluation:
    case MExpression::Integral:
    case MExpression::VectorVariable:
    case MExpression::Vector2D:
    case MExpression::Vector3D:
        if (const MAttachedObject* object = e.attachedObject()) {
            const CString text = form == Form::Bracket ? object->bracketText() : object->linearText();
            // The reader takes "eval [x] at [[3]]" and "Integral of [x] ..." as an object only in
            // square brackets of their own.
            const bool wrap = form == Form::Linear && kind != MExpression::Matrix
                && kind != MExpression::VectorVariable && kind != MExpression::Vector2D
                && kind != MExpression::Vector3D && !text.startsWith("[");
            if (wrap)
                out += '[';
            out.append(text.constData(), size_t(text.length()));
            if (wrap)
                out += ']';
            return;
        }
        break;
    default:
        if (const CallForm* call = findCallForm(kind)) {
            if (!childrenFit(e, form, call->least, call->most))
                break;
            writeCall(e, call->name, form, out, depth);
            return;
        }
        out += form == Form::Bracket ? "# UNKNOWN NODE-ERROR 87 #" : "UNKNOWN TYPE OF NODE.  E6656.";
        return;
    }
    // The illegal node, and a node whose children do not fit its kind.
    out += illegalText(form);
}

// Replaces every occurrence, left to right, in one pass.
std::string replaceAll(const std::string& s, const char* from, const char* to)
{
    const size_t n = std::strlen(from);
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
        out.append(s, start, at - start);
        out += to;
        start = at + n;
    }
    out.append(s, start, std::string::npos);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace {

// Two signs side by side: the only text collapseSigns changes.
bool hasSignRun(const std::string& s)
{
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i] == '+' || s[i] == '-') && (s[i - 1] == '+' || s[i - 1] == '-'))
            return true;
    return false;
}

// A "+" at the start or after "*", "/" or "^": the only text dropUnaryPlus changes.
bool hasUnaryPlus(const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '+' && (i == 0 || s[i - 1] == '*' || s[i - 1] == '/' || s[i - 1] == '^'))
            return true;
    return false;
}

bool contains(const std::string& s, char c)
{
    return s.find(c) != std::string::npos;
}

// Whether some character of s that follows one where first holds is one where second holds: the pairs
// the star passes and the minus pass put something between, so that a pass that would copy the text
// unchanged is not run.
template <class First, class Second> bool hasPair(const std::string& s, First first, Second second)
{
    for (size_t i = 1; i < s.size(); ++i)
        if (second(s[i]) && first(s[i - 1]))
            return true;
    return false;
}

bool isGroupOpening(char c)
{
    return c == '(';
}

// The end of a group that a group may follow: ")(" and "](" are where starBetweenGroups puts a star.
bool isGroupClosing(char c)
{
    return c == ')' || c == ']';
}

// A power of a number or a letter that is not the text's first character: the only text
// wrapPowerBases changes.
bool hasBarePowerBase(const std::string& s)
{
    for (size_t i = 2; i < s.size(); ++i)
        if (s[i] == '^' && isLetterOrDigit(s[i - 1]))
            return true;
    return false;
}

// A minus after something other than "^", "(", "+", "/" or "*": the only text plusBeforeMinus changes.
bool hasMinusAfterOperand(const std::string& s)
{
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == '-' && !std::strchr("^(+/*", s[i - 1]))
            return true;
    return false;
}

} // namespace

// Every part of the text comes through here again as it is split, so a step runs only where the
// text has what it rewrites; each one leaves other text as it is.
void normalizeLinearText(std::string& text)
{
    if (contains(text, ' '))
        text = removeSpaces(text);
    if (contains(text, 'p') || contains(text, 'P'))
        text = starAfterLeadingPi(text);
    if (hasSignRun(text))
        text = collapseSigns(text);
    if (hasUnaryPlus(text))
        text = dropUnaryPlus(text);
    if (hasBarePowerBase(text))
        text = wrapPowerBases(text);
    if (contains(text, '(') && hasPair(text, isAsciiDigit, isAsciiLetter))
        starBeforeFunctionCall(text);
    if (hasPair(text, isGroupClosing, isGroupOpening))
        starBetweenGroups(text);
    if (hasPair(
            text, [](char c) { return isLetterOrDigit(c) || c == '"'; }, isGroupOpening))
        starBeforeGroup(text);
    if (hasPair(
            text, [](char c) { return c == ')'; }, [](char c) { return isLetterOrDigit(c) || c == '"'; }))
        starAfterGroup(text);
    if (hasMinusAfterOperand(text))
        plusBeforeMinus(text);
}

void normalizeLinearPart(std::string& text)
{
    // Bounded: the reader refuses text nested deeper than the depth limit before it gets here.
    while (text.size() >= 2 && isWrappedInParentheses(text.c_str())) {
        text.pop_back();
        text.erase(0, 1);
    }
    // Only a minus sign before a bracket or a name gets anything put after it.
    if (!hasPair(
            text, [](char c) { return c == '-'; },
            [](char c) { return c == '(' || c == '[' || isAsciiLetter(c); }))
        return;

    std::string out;
    out.reserve(text.size() + 8);
    bool quoted = false;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const char c = text[size_t(i)];
        if (c == '"')
            quoted = !quoted;
        out += c;
        // After "/" the negated group is the whole denominator: x/-sin(x) read as (x/-1)*sin(x) would
        // multiply by sin(x) instead of dividing.
        if (quoted || c != '-' || (i > 0 && (text[size_t(i - 1)] == '^' || text[size_t(i - 1)] == '/'))
            || i + 1 >= n)
            continue;
        const char next = text[size_t(i + 1)];
        bool negateGroup = next == '(' || next == '[';
        if (!negateGroup) {
            int j = i + 1;
            while (j < n && isAsciiLetter(text[size_t(j)]))
                ++j;
            negateGroup = j > i + 1 && j < n && text[size_t(j)] == '('
                && isFunctionName(CString(text.substr(size_t(i + 1), size_t(j - i - 1)).c_str()));
        }
        // -(x+1) -> -1*(x+1) and -(2)^2 -> -1*(2)^2, so that -2^2 reads as -(2^2).
        if (negateGroup)
            out += "1*";
    }
    text = std::move(out);
}

namespace {

// A whole number alone: no letters, not imaginary.
bool wholeLeaf(const MExpression* e, int& n)
{
    if (!e || e->kind() != MExpression::TermLeaf || !e->term().variables().isEmpty())
        return false;
    const MNumber& c = e->term().coefficientRef();
    if (c.kind() != MNumber::Integer || c.isImaginary())
        return false;
    n = c.integer();
    return true;
}

// The mixed number that the reader's steps make a tree of: 2 1/3 a sum of 2 and the quotient 1 / 3,
// -2 1/3 the product of -1 and that sum.
bool mixedReadFrom(const MExpression& e, MNumber& out)
{
    const MExpression* a = e.child(0);
    const MExpression* b = e.childCount() == 2 ? e.child(1) : nullptr;
    int whole = 0, n = 0, d = 0;
    if (e.kind() == MExpression::Product && b && wholeLeaf(a, n) && n == -1 && mixedReadFrom(*b, out)) {
        out.negate();
        return true;
    }
    if (e.kind() != MExpression::Sum || !wholeLeaf(a, whole) || whole <= 0 || !b
        || b->kind() != MExpression::Quotient || !wholeLeaf(b->child(0), n) || !wholeLeaf(b->child(1), d)
        || n <= 0 || n >= d || whole > (INT_MAX - n) / d)
        return false;
    out = MNumber(whole * d + n, d, true, false);
    return true;
}

// Where a part of the writer's text ends: at a spaced sign, a comma or a bracket that closes.
bool partEndsAt(const std::string& s, size_t i)
{
    const char c = s[i];
    if (c == ')' || c == ']' || c == '|' || c == ',')
        return true;
    return c == ' ' && i + 2 < s.size() && std::strchr("+-*/^", s[i + 1]) && s[i + 2] == ' ';
}

// The mixed number whose written text is exactly candidate ("2 1/3", "-4 2/3"), which the steps of
// the reader would make a sum of; false for any other text, which keeps its reading.  Only a mixed
// number: 5x^2 and 2/3 as typed are a product and a quotient, which the program relies on.
bool writtenLeaf(const std::string& candidate, MTerm& term)
{
    if (candidate.size() < 5 || candidate.size() > 40 || candidate.find(' ') == std::string::npos
        || candidate.find_first_not_of("-0123456789/ ") != std::string::npos)
        return false;
    MExpression plain;
    readPart(plain, candidate);
    MNumber mixed;
    if (!plain.isValid() || !mixedReadFrom(plain, mixed))
        return false;
    term = MTerm(mixed);
    std::string written;
    writeLinearTerm(term, written);
    return written == candidate;
}

// The text with every mixed number that the steps of the reader would make a sum of put in whole, so
// that the writer's 2 1/3 reads back as the mixed number it was written from.  A part of the text is
// taken whole, or up to a group it stands before.
std::string writtenLeavesPutIn(const std::string& s)
{
    static const char kMixedNumberText[] = "-0123456789/ ";
    if (s.find('"') != std::string::npos || s.find(' ') == std::string::npos
        || s.find('/') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    bool partStarts = true;
    for (size_t i = 0; i < s.size();) {
        if (partStarts && s[i] != ' ') {
            partStarts = false;
            size_t end = i;
            while (end < s.size() && std::strchr(kMixedNumberText, s[end]) && !partEndsAt(s, end))
                ++end;
            size_t last = end;
            // The tidied text keeps a space before a group: 2 1/3 (x + 1).
            while (last > i && s[last - 1] == ' ')
                --last;
            MTerm term;
            if ((end == s.size() || partEndsAt(s, end) || s[end] == '(')
                && writtenLeaf(s.substr(i, last - i), term)) {
                out += '"' + std::to_string(tTextLeaves.size()) + '"';
                tTextLeaves.push_back(std::move(term));
                i = last;
                continue;
            }
        }
        const char c = s[i];
        // Square brackets hold an object's own text, or a subscript: copied as they are.
        if (c == '[') {
            const size_t close = closingBracket(s, i);
            const size_t end = close == std::string::npos ? s.size() : close + 1;
            out.append(s, i, end - i);
            i = end;
            partStarts = false;
            continue;
        }
        out += c;
        if (c == ' ')
            partStarts = partStarts || (i >= 2 && s[i - 2] == ' ' && std::strchr("+-*/^", s[i - 1]));
        else
            partStarts = c == '(' || c == '|' || c == ',';
        ++i;
    }
    return out;
}

} // namespace

void readLinearText(MExpression& out, const char* text)
{
    out = MExpression();
    readTypedText(out, text);
}

MExpression* parseLinearText(const CString& text)
{
    auto* e = new MExpression;
    readLinearText(*e, text.constData());
    if (!e->isValid()) {
        delete e;
        return nullptr;
    }
    return e;
}

MExpression::MExpression(const char* text)
    : MExpression()
{
    readTypedText(*this, text);
}

void parseVerbalLimit(MExpression& out, const char* text)
{
    CString t(text ? text : "");
    t.trim(' ');
    if (t.length() >= 2 && t[0] == '[' && t[t.length() - 1] == ']')
        t = t.substring(1, t.length() - 2);
    static const char* const kKeywords[] = {"as", "approaches", "of"};
    MExpression limit;
    limit.setKind(MExpression::Limit);
    for (const char* keyword : kKeywords) {
        int open = 0;
        int close = 0;
        if (!findKeywordBrackets(t, CString(keyword), open, close, -1)) {
            makeIllegal(out);
            return;
        }
        auto* part = new MExpression;
        readPart(*part, std::string(t.constData() + open + 1, size_t(close - open - 1)));
        if (!part->isLegal()) {
            delete part;
            makeIllegal(out);
            return;
        }
        normalizeLeavesAndFlatten(*part);
        limit.appendChild(part);
    }
    CString lower(t);
    lower.toLowerCase();
    if (lower.contains("fromtheleft"))
        limit.appendChild(new MExpression(-1));
    else if (lower.contains("fromtheright"))
        limit.appendChild(new MExpression(1));
    limit.markRaw();
    out = std::move(limit);
}

bool parseExpressionList(const CString& text, std::vector<MExpression>& out, CString& error, int displayCode)
{
    out.clear();
    CStringArray pieces;
    CString splitError;
    splitArgumentList(text, pieces, splitError);
    if (pieces.isEmpty() || !splitError.isEmpty()) {
        error = "Function parameter required";
        return false;
    }
    out.reserve(size_t(pieces.count()));
    for (int i = 0; i < pieces.count(); ++i) {
        MExpression e(pieces[i].constData());
        if (!e.isValid()) {
            error = formatString("Invalid expression '%s'", pieces[i].constData());
            out.clear();
            return false;
        }
        e.setDisplayOption(displayCode, false);
        out.push_back(std::move(e));
    }
    return true;
}

bool approximateExpressions(const std::vector<MExpression>& list, std::vector<double>& out, CString& error)
{
    out.clear();
    if (list.empty())
        return false;
    out.reserve(list.size());
    for (const MExpression& e : list) {
        double v = 0.0;
        if (!e.evaluate(v, 0, 0.0) || !std::isfinite(v)) {
            error = formatString("Could not approximate %s", toLinearText(e).constData());
            out.clear();
            return false;
        }
        out.push_back(v);
    }
    return true;
}

bool parseAndApproximateList(const CString& text, std::vector<double>& out, CString& error, int displayCode)
{
    out.clear();
    std::vector<MExpression> list;
    if (!parseExpressionList(text, list, error, displayCode))
        return false;
    return approximateExpressions(list, out, error);
}

void writeExpressionText(const MExpression& e, MExpressionTextForm form, std::string& out, int depth)
{
    writeNode(e, form, out, depth);
}

void writeLinearText(const MExpression& e, CString& out)
{
    std::string text;
    writeNode(e, Form::Linear, text, 0);
    out = CString(text.c_str());
}

CString toLinearText(const MExpression& e)
{
    std::string text;
    writeNode(e, Form::Linear, text, 0);
    text = ::replaceAll(text, "+ -", "- ");
    text = ::replaceAll(text, "* (", "(");
    if (isWrappedInParentheses(text.c_str()))
        text = text.substr(1, text.size() - 2);
    return CString(text.c_str());
}
