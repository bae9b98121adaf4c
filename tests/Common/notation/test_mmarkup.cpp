/*
 * Checks the helpers that turn text, numbers, names and relation codes into LaTeX or AsciiMath
 * fragments, and those that judge or join such fragments. Tables fix the exact output strings and
 * yes-or-no answers. Other tests then pass helper output to pdflatex and MathJax through
 * testsupport, so that real readers confirm what the tables claim. The checkers are themselves
 * tried on broken snippets. The AsciiMath symbol list is shared state, built once by the fixture
 * before the first test runs.
 */
#include "values/mmarkup.h"

#include "markupcheck.h"

#include <QRegularExpression>

#include <climits>

#include <gtest/gtest.h>

namespace test_mmarkup {

namespace {

constexpr MarkupFormat kLatex = MarkupFormat::Latex;
constexpr MarkupFormat kAscii = MarkupFormat::AsciiMath;

// Copies by length and not up to the first null byte, so a stray null inside a result would make
// the comparison fail instead of hiding the rest.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

class MarkupTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once, before the first test of the suite, so the symbol list is there
    // even when a filter picks a single test.
    static void SetUpTestSuite() { initAsciiMathSymbols(); }
};

TEST_F(MarkupTest, EscapeHtml)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // The empty HTML comment parts the backslash from the parenthesis, so a page script finds no
    // maths delimiter while the reader sees the same characters. In a run of spaces each pair
    // becomes a space and a no-break space, and an odd last one stays plain: three give " &nbsp;
    // ", four give " &nbsp; &nbsp;".
    const Case cases[] = {
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        // "&" goes first, so an entity in the input is escaped, not left alone.
        {"&lt;", "&amp;lt;"},
        {"`x`", "'x'"},
        {"\\(x\\)", "\\<!---->(x\\<!---->)"},
        {"a  b", "a &nbsp;b"},
        {"a   b", "a &nbsp; b"},
        {"a    b", "a &nbsp; &nbsp;b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(escapeHtml(c.in)), c.out) << c.in;
}

TEST_F(MarkupTest, NoMarkupDelimiters)
{
    struct Case
    {
        MarkupFormat format;
        const char* text;
        bool expected;
    };
    // What counts as a delimiter depends on the format: parentheses for AsciiMath, braces and the
    // pairs \( and \) for LaTeX. Hence "{x}" passes in the first and "(x)" in the second, and a
    // backslash before a letter is harmless.
    const Case cases[] = {
        {kAscii, "abc", true},
        {kAscii, "f(x", false},
        {kAscii, "x)", false},
        {kAscii, "{x}", true},
        {kLatex, "abc", true},
        {kLatex, "{x", false},
        {kLatex, "x}", false},
        {kLatex, "\\(x", false},
        {kLatex, "a\\)", false},
        {kLatex, "(x)", true},
        {kLatex, "\\x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasNoMarkupDelimiters(c.format, c.text), c.expected) << int(c.format) << " " << c.text;
}

TEST_F(MarkupTest, NumberText)
{
    struct Case
    {
        const char* text;
        bool allowMinus;
        bool expected;
    };
    // A minus may stand only in front and only when allowed, at most one point may occur, and a
    // point needs a digit after it but none before it. A lone "-" passes when the minus is
    // allowed, so a true answer does not promise that the text converts to a number.
    const Case cases[] = {
        {"", true, false},
        {"12", false, true},
        {"-12", false, false},
        {"-12", true, true},
        {"1.5", false, true},
        {"1.", false, false},
        {".5", false, true},
        {"-.5", true, true},
        {"-", true, true},
        {"-", false, false},
        {"1.2.3", false, false},
        {"1-2", true, false},
        {"1a", false, false},
        {"--1", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumberText(c.text, c.allowMinus), c.expected) << c.text << " " << c.allowMinus;
}

TEST_F(MarkupTest, FindTopLevel)
{
    // The result is a byte index. The "^" at index 2 lies inside the parentheses and is passed
    // over; the one at 5 is at depth zero. Where there is no such character, or no text, the
    // answer is -1.
    EXPECT_EQ(findTopLevel("(a^b)^c", '^'), 5);
    EXPECT_EQ(findTopLevel("x_1^2", '^'), 3);
    EXPECT_EQ(findTopLevel("(a^b)", '^'), -1);
    // A closing parenthesis without its opening one ends the search.
    EXPECT_EQ(findTopLevel("a)^b", '^'), -1);
    EXPECT_EQ(findTopLevel("", '^'), -1);
}

TEST_F(MarkupTest, AtomicLatex)
{
    struct Case
    {
        const char* fragment;
        bool expected;
    };
    // Atomic means that TeX takes the whole fragment as one argument. "{a}{b}" starts and ends
    // with braces but is two groups, so a script would take only the first. Command names must be
    // known ones: "\foo" fails, and a trailing space after "\alpha" does no harm. The rows with
    // bytes above 0x7F check that a character of two bytes is not cut in half or taken for an
    // argument.
    const Case cases[] = {
        {"x", true},
        {"7", true},
        {"-", true},
        {"+", true},
        {"=", false},
        {"-1", false},
        {"x^2", false},
        {"{x^2}", true},
        {"{a}{b}", false},
        {"\\alpha", true},
        {"\\infty", true},
        {"\\alpha ", true},
        {"\\foo", false},
        {"\\sin x", false},
        {"\\sqrt", false},
        {"\\alpha}", false},
        // A command with arguments is braced: after "^", "_" and the index of a root TeX takes one
        // token, so e^\sqrt x and \sqrt[3]\frac3x do not compile.
        {"\\frac{1}{2}", false},
        {"\\frac34", false},
        {"\\frac\\alpha\\beta", false},
        {"\\vec\\alpha", false},
        {"\\text{ab}", false},
        {"\\sqrt2", false},
        {"\\sqrt x", false},
        {"\\sqrt{x+1}", false},
        {"\\sqrt[3]{x}", false},
        {"\\frac{12}5", false},
        {"\\frac{1}{2}{3}", false},
        {"\\sqrt{x}+1", false},
        {"\\sqrt[3{xy}", false},
        {"\\frac{1}{2", false},
        {"", false},
        {"\\frac\xC2\xB0", false},
        {"\\frac\xC2\xB0\xC2\xB0", false},
        {"\\vec\xC2\xB0", false},
        {"\\sqrt\xC3\xA9", false},
        {"\\sqrt[\xC3\xA9]{x}", false},
        {"\\sqrt[\xC3\xA9]x", false},
        {"\xC2\xB0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAtomicLatex(c.fragment), c.expected) << c.fragment;
}

// What the test decides, in the places it decides: a script and the radicand after a root index.
TEST_F(MarkupTest, UnbracedScriptsAndRadicandsCompile)
{
    if (!testsupport::pdflatexAvailable())
        GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps.sh installs it)";
    QStringList snippets;
    // Each fragment is tried as a superscript, a subscript and the radicand after a root index,
    // with braces only where isAtomicLatex refuses it. A wrong yes, say for "\sqrt x", would put
    // e^\sqrt x in front of pdflatex and fail the compile.
    for (const char* f : {"x", "7", "\\alpha", "{x+1}", "\\frac34", "\\frac{x}{2}", "\\sqrt x",
             "\\sqrt[3]{x}", "\\vec\\alpha", "\\text{ab}", "\\hat x"}) {
        const QString m = QString::fromUtf8(f);
        const QString braced = isAtomicLatex(f) ? m : QStringLiteral("{") + m + QStringLiteral("}");
        snippets << QStringLiteral("e^") + braced << QStringLiteral("x_") + braced
                 << QStringLiteral("\\sqrt[3]") + braced;
    }
    EXPECT_TRUE(testsupport::latexCompiles(snippets));
}

TEST_F(MarkupTest, LatexGroupAndNumber)
{
    EXPECT_EQ(str(latexGroup("x")), "x");
    EXPECT_EQ(str(latexGroup("{ab}")), "{ab}");
    EXPECT_EQ(str(latexGroup("\\alpha")), "\\alpha");
    EXPECT_EQ(str(latexGroup("ab")), "{ab}");
    EXPECT_EQ(str(latexGroup("\\alpha x")), "{\\alpha x}");
    EXPECT_EQ(str(latexGroup("{a}{b}")), "{{a}{b}}");
    // latexGroup leaves a single character of two bytes bare, although isAtomicLatex refuses the
    // same bytes; the two rules differ here, so one cannot simply replace the other.
    EXPECT_EQ(str(latexGroup("\xC2\xB0")), "\xC2\xB0");
    // The literal is split because a hex escape takes as many hex digits as follow: "\xB0C" would
    // be read as one escape, not as the byte B0 and the letter C.
    EXPECT_EQ(str(latexGroup("\xC2\xB0"
                             "C")),
        "{\xC2\xB0"
        "C}");

    struct Case
    {
        int n;
        const char* out;
    };
    // TeX takes one digit as an argument, so 0 to 9 stay bare while longer numbers and negative
    // ones need braces. INT_MIN has no positive counterpart in int, so code that negates before
    // printing would overflow on that row.
    const Case cases[] = {{0, "0"}, {7, "7"}, {9, "9"}, {10, "{10}"}, {12, "{12}"}, {-3, "{-3}"},
        {INT_MAX, "{2147483647}"}, {INT_MIN, "{-2147483648}"}};
    for (const Case& c : cases)
        EXPECT_EQ(str(latexNumber(c.n)), c.out) << c.n;
}

TEST_F(MarkupTest, RelationAndText)
{
    struct Relation
    {
        int code;
        const char* ascii;
        const char* latex;
    };
    // Code 80 has no relation in either format and gives an empty string, not an error. The
    // AsciiMath forms "lt" and "lt=" avoid a raw "<".
    const Relation relations[] = {{40, "lt", "\\lt"}, {50, ">", ">"}, {60, "lt=", "\\le"}, {70, ">=", "\\ge"},
        {100, "!=", "\\ne"}, {80, "", ""}};
    for (const Relation& r : relations) {
        EXPECT_EQ(str(relationMarkup(kAscii, r.code)), r.ascii) << r.code;
        EXPECT_EQ(str(relationMarkup(kLatex, r.code)), r.latex) << r.code;
    }

    struct Text
    {
        MarkupFormat format;
        const char* in;
        const char* out;
    };
    // A text that must be cut into pieces is wrapped in one group, braces in LaTeX and the
    // invisible brackets "{:" and ":}" in AsciiMath, so that it still works as a single script.
    // "a_b" becomes \text{a}, \_ and \text{b} inside one pair of braces; without them, x_ would
    // take only the first piece. In the quoted AsciiMath form a double quote would end the text,
    // so it is written as two apostrophes.
    const Text texts[] = {
        {kAscii, "", "text()"},
        {kLatex, "", "\\text{}"},
        // The argument is always braced: "\text x" and "\text°" depended on what came next.
        {kLatex, "x", "\\text{x}"},
        {kLatex, "2", "\\text{2}"},
        {kLatex, "\xC2\xB0", "\\text{\xC2\xB0}"},
        {kLatex, "\xC3\xA9t\xC3\xA9", "\\text{\xC3\xA9t\xC3\xA9}"},
        {kLatex, "ab", "\\text{ab}"},
        {kAscii, "ab", "text(ab)"},
        // TeX specials leave the text for maths that LaTeX and MathJax both read as the character.
        {kLatex, "a_b", "{\\text{a}\\_\\text{b}}"},
        {kLatex, "50%", "{\\text{50}\\%}"},
        {kLatex, "#1 & 2", "{\\#\\text{1 }\\&\\text{ 2}}"},
        {kLatex, "^~", "{\\hat{}\\tilde{}}"},
        {kLatex, "$x$", "{\\$\\text{x}\\$}"},
        {kLatex, "\\", "{\\backslash}"},
        {kLatex, "}\\href{u}{", "{\\}\\backslash\\text{href}\\{\\text{u}\\}\\{}"},
        {kLatex, "a<b>c|d", "{\\text{a}\\lt\\text{b}\\gt\\text{c}\\vert\\text{d}}"},
        // Markup is escaped for HTML as a whole where it enters a page, never inside.
        {kLatex, "&lt;", "{\\&\\text{lt;}}"},
        {kAscii, "a<b", "text(a<b)"},
        // The AsciiMath reader decodes these three entities anywhere, so the text is cut after "&".
        {kAscii, "&lt;", "{:text(&)text(lt;):}"},
        {kAscii, "a&gt;&nbsp;b&amp;", "{:text(a&)text(gt;&)text(nbsp;b&amp;):}"},
        {kAscii, "(", "{:\"(\":}"},
        {kAscii, "]", "{:text(]):}"},
        // A backquote would close the page's AsciiMath delimiter; control characters are no text.
        {kAscii, "`x`", "text('x')"},
        {kLatex, "`x`", "\\text{'x'}"},
        {kLatex, "a\tb", "\\text{a b}"},
        // text(...) ends at the first ")": the quoted form holds it.
        {kAscii, "f(x)", "\"f(x)\""},
        {kAscii, "a) \"b\"", "\"a) ''b''\""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(str(markupText(t.format, t.in)), t.out) << int(t.format) << " " << t.in;
}

TEST_F(MarkupTest, AsciiMathFunctionApplication)
{
    struct Case
    {
        const char* fragment;
        bool expected;
    };
    // True only if one function name with one argument uses up the whole fragment. In "sin (a)(b)"
    // the "(b)" is left over, and in "sin x+1" the "+1". "sin sin x" passes because an application
    // can itself be the argument. "sinh(x)" needs the longest name: read as "sin" applied to "h",
    // it would leave "(x)" behind.
    const Case cases[] = {
        {"sin x", true},
        {"sinx", true},
        {"sin(x+1)", true},
        {"sin sin x", true},
        {"log 10", true},
        {"sinh(x)", true},
        {"sin", false},
        {"sin x+1", false},
        {"x", false},
        {"sin (a)(b)", false},
        {"sin \xCE\xB8", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAsciiMathFunctionApplication(c.fragment), c.expected) << c.fragment;
}

TEST_F(MarkupTest, AtomicAsciiMath)
{
    struct Case
    {
        const char* fragment;
        bool sub;
        bool sup;
        bool expected;
    };
    // The flags sub and sup each permit one script of their kind on the atom. "x_1^2" needs both,
    // and "x^y^z" fails even with both set, since it has two superscripts. Calls must have all
    // their arguments and nothing after them: "frac(1)" is one short, and "frac(1)(2)+1" has a
    // tail.
    const Case cases[] = {
        {"x", false, false, true},
        {"-x", false, false, true},
        {"-12.5", false, false, true},
        {"x+1", false, false, false},
        {"(x+1)", false, false, true},
        {"(a)(b)", false, false, false},
        {"x^2", false, false, false},
        {"x^2", false, true, true},
        {"x^(2)", false, true, true},
        {"x^-1", false, true, true},
        {"x^y^z", true, true, false},
        {"x_1", false, false, false},
        {"x_1", true, false, true},
        {"x_1^2", true, true, true},
        {"x_1^2", false, true, false},
        {"text(ab)", false, false, true},
        {"text(a)b", false, false, false},
        {"text(ab", false, false, false},
        {"alpha", false, false, true},
        {"dx", false, false, true},
        {"sin x", false, false, true},
        {"root(3)(x)", false, false, true},
        {"frac(1)(2)", false, false, true},
        {"color(red)(x)", false, false, true},
        {"frac(1)(2)+1", false, false, false},
        {"frac(1)", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAtomicAsciiMath(c.fragment, c.sub, c.sup), c.expected)
            << c.fragment << " sub " << c.sub << " sup " << c.sup;
}

TEST_F(MarkupTest, JoinMarkup)
{
    struct Case
    {
        MarkupFormat format;
        const char* left;
        const char* right;
        const char* out;
    };
    // A space goes in only where the two ends would otherwise be read as a different token. In
    // LaTeX that is a command name followed by a letter; a digit ends the name by itself, so
    // "\alpha2" needs none. Backslashes pair up from the left: in "\\alpha" the first two form a
    // complete command and "alpha" is plain letters, so no space is needed, while a single
    // trailing backslash does need one.
    const Case cases[] = {
        {kAscii, "2", "3", "2 3"},
        {kAscii, "2", ".5", "2 .5"},
        {kAscii, "x", "x", "x x"}, // "xx" is the times sign
        {kAscii, "s", "in", "s in"}, // "sin"
        {kAscii, "d", "x", "d x"}, // "dx"
        {kAscii, "o", "o", "o o"}, // "oo", infinity
        {kAscii, "-", "<", "- <"}, // "-<"
        {kAscii, "a", "b", "ab"},
        {kAscii, "3", "x", "3x"},
        {kAscii, "", "x", "x"},
        {kAscii, "x", "", "x"},
        {kLatex, "\\alpha", "x", "\\alpha x"},
        {kLatex, "a\\\\", "x", "a\\\\x"},
        {kLatex, "\\\\alpha", "x", "\\\\alphax"},
        {kLatex, "\\", "x", "\\ x"},
        {kLatex, "\\alpha", "2", "\\alpha2"},
        {kLatex, "2", "x", "2x"},
        {kLatex, "x", "y", "xy"},
        {kLatex, "", "\\beta", "\\beta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(joinMarkup(c.format, c.left, c.right)), c.out)
            << int(c.format) << " " << c.left << "|" << c.right;
        // The in-place join the sum and product writers use sees the same seams.
        CString grown(c.left);
        EXPECT_EQ(str(appendMarkup(c.format, grown, c.right)), c.out)
            << int(c.format) << " " << c.left << "|" << c.right;
    }

    EXPECT_EQ(str(joinMarkup(kAscii, "2", "3", "4")), "2 3 4");
    // An empty piece must not hide the seam around it: the two "x" still meet and are parted.
    // After that "2" joins directly, "3" is kept away from "2", and "y" joins directly.
    EXPECT_EQ(str(joinMarkup(kAscii, "x", "", "x", "2", "3", "y")), "x x2 3y");
}

TEST_F(MarkupTest, NameMarkup)
{
    struct Case
    {
        MarkupFormat format;
        const char* name;
        const char* out;
    };
    // AsciiMath names are kept from turning into symbols: "si" is harmless, but a following "n"
    // would complete "sin", so the space lands before the "n". A LaTeX name with a character that
    // is not a letter goes into \textit and is escaped for HTML. An empty result means that the
    // format cannot show the name, so callers have to expect it.
    const Case cases[] = {
        {kLatex, "AB", "AB"},
        {kAscii, "AB", "AB"},
        {kAscii, "xx", "x x"},
        {kAscii, "sin", "si n"},
        {kLatex, "P1", "\\textit{P1}"},
        {kLatex, "P<1", "\\textit{P&lt;1}"},
        {kAscii, "P1", ""},
        {kLatex, "a{b", ""},
        {kLatex, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(nameMarkup(c.format, c.name)), c.out) << int(c.format) << " " << c.name;
}

TEST_F(MarkupTest, SymbolListIsBuiltOnceAndSortedByLength)
{
    initAsciiMathSymbols(); // a second call changes nothing
    const QStringList& names = asciiMathSymbols();
    // The exact count catches a list filled twice by the second call as well as a lost entry;
    // adding a symbol means changing this number too.
    ASSERT_EQ(names.size(), 315);
    // Only the lengths are ordered. Names of equal length may stand in any order, so nothing
    // should rely on their sequence.
    for (int i = 1; i < names.size(); ++i)
        ASSERT_LE(names[i - 1].size(), names[i].size()) << names[i].toStdString();
    // With the C++ escapes undone, these three names are two backslashes, "/_\" and a backslash
    // with a space, the kind that a slip in escaping would spoil.
    EXPECT_TRUE(names.contains(QStringLiteral("\\\\")));
    EXPECT_TRUE(names.contains(QStringLiteral("/_\\")));
    EXPECT_TRUE(names.contains(QStringLiteral("\\ ")));
    EXPECT_EQ(names.last(), QStringLiteral("twoheadrightarrowtail"));
}

// The Greek names serve three rules: LaTeX commands that stand alone, AsciiMath atoms and the
// AsciiMath seam names.  Each name reads the same in all the rules of its format.
TEST_F(MarkupTest, GreekNamesInEveryRule)
{
    struct Case
    {
        const char* name;
        bool asciiMath;
        bool latex;
    };
    // Neither format's names contain the other's: "epsi" and "lamda" are only AsciiMath, "omicron"
    // and "varpi" only LaTeX, and "Alpha" is in neither set. A shared table must therefore record
    // the format of each name.
    const Case cases[] = {
        {"alpha", true, true},
        {"Delta", true, true},
        {"varphi", true, true},
        {"epsilon", true, true},
        {"epsi", true, false},
        {"lamda", true, false},
        {"Lamda", true, false},
        {"omicron", false, true},
        {"varpi", false, true},
        {"varsigma", false, true},
        {"Upsilon", false, true},
        {"Alpha", false, false},
    };
    for (const Case& c : cases) {
        const CString latex = CString("\\") + c.name;
        EXPECT_EQ(isAtomicLatex(latex), c.latex) << c.name;
        // A name that LaTeX does not know alone is still grouped, not rejected: "epsi" gives
        // "{\epsi}".
        EXPECT_EQ(str(latexGroup(latex)), c.latex ? str(latex) : "{" + str(latex) + "}") << c.name;
        EXPECT_EQ(isAtomicAsciiMath(c.name, false, false), c.asciiMath) << c.name;
        // The symbol list and the atom rule must give the same answer; if a name were in only one
        // of them, joins and scripts would treat it differently.
        EXPECT_EQ(asciiMathSymbols().contains(QString::fromUtf8(c.name)), c.asciiMath) << c.name;
    }
}

// The checkers must really refuse broken markup, or every markup test below would pass vacuously.
TEST_F(MarkupTest, CheckersRefuseBrokenMarkup)
{
    QString error;
    // The broken snippet stands between two good ones, and snippets count from 0, so the message
    // must name 1. The next check puts the fault at 0, which rules out a checker that always
    // reports the same place.
    EXPECT_FALSE(testsupport::checkLatex({"x", "\\frac{1}{", "y"}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("snippet 1"))) << error.toStdString();
    EXPECT_FALSE(testsupport::checkLatex({"\\undefinedcommand x"}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("snippet 0"))) << error.toStdString();

    // AsciiMath readers tend to render half-finished input instead of failing, so each of these
    // must be reported as an error: a missing argument, an open or stray parenthesis, an empty
    // script or denominator, an unclosed text.
    const char* const broken[] = {"frac(", "(", "x)", "x^", "1/", "text(a", "stackrel(a)(b"};
    for (const char* snippet : broken) {
        EXPECT_FALSE(testsupport::checkAsciiMath({"x", snippet}, &error)) << snippet;
        EXPECT_TRUE(error.contains(QStringLiteral("snippet 1"))) << error.toStdString();
    }
}

// Teacher and document text: every ASCII character, a few others, and mixtures drawn from a fixed
// seed, so that the same corpus runs every time.
QStringList teacherTexts()
{
    QStringList texts;
    // Each of the 95 printable ASCII characters comes once alone and once between letters, because
    // a special character at the edge of a text and one in the middle are cut differently.
    for (int c = 0x20; c < 0x7F; ++c)
        texts << QString(QChar(c)) << QStringLiteral("a") + QChar(c) + QStringLiteral("b");
    texts << QStringLiteral("&lt;") << QStringLiteral("&amp;") << QStringLiteral("&#36;")
          << QStringLiteral("x_1") << QStringLiteral("50% off") << QStringLiteral("C:\\temp\\")
          << QStringLiteral("}\\href{u}{") << QStringLiteral("$\\(x\\)$") << QStringLiteral("a  b")
          << QStringLiteral(" edge ") << QStringLiteral("\u00B0") << QStringLiteral("caf\u00E9")
          << QStringLiteral("90\u00B0F") << QStringLiteral("&gt;&nbsp;&lt;") << QStringLiteral("(&lt;)");
    const char alphabet[] = "ab1 _%#&^~\\${}<>|\"'`.-";
    quint32 seed = 12345;
    for (int n = 0; n < 300; ++n) {
        QString t;
        const int length = 1 + n % 9;
        for (int i = 0; i < length; ++i) {
            // The unsigned 32-bit product wraps around by definition, which gives the same
            // sequence on every platform. The index uses the upper half of the seed because the
            // low bits of such a generator repeat after a few steps; "sizeof alphabet - 1" keeps
            // the terminating null out of the draw.
            seed = seed * 1103515245u + 12345u;
            t += QLatin1Char(alphabet[(seed >> 16) % (sizeof alphabet - 1)]);
        }
        texts << t;
    }
    return texts;
}

// What a reader should see: the text itself, a backquote as an apostrophe; a run of spaces
// shows as one, as it does on a page and in LaTeX.
QString expectedReading(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('`'), QLatin1Char('\''));
    t.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    return t;
}

// MathJax shows \backslash as the set-minus sign and edge spaces of a text as no-break spaces.
QString normalisedReading(QString t)
{
    t.replace(QChar(0x2216), QLatin1Char('\\'));
    // This must come before the runs are collapsed: a no-break space next to a plain one would
    // otherwise survive as two spaces.
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    t.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    return t;
}

TEST_F(MarkupTest, TeacherTextCompilesInLatex)
{
    if (!testsupport::pdflatexAvailable())
        GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps.sh installs it)";
    QStringList snippets;
    // As a subscript the markup has to be a single argument, so this also tests the grouping, not
    // only the escaping.
    for (const QString& t : teacherTexts())
        snippets << QStringLiteral("x_") + markupText(kLatex, CString(t)).toQString();
    EXPECT_TRUE(testsupport::latexCompiles(snippets));
}

TEST_F(MarkupTest, TeacherTextReadsAsWrittenInMathJax)
{
    const QStringList texts = teacherTexts();
    for (MarkupFormat format : {kLatex, kAscii}) {
        QStringList snippets;
        QStringList expected;
        for (const QString& t : texts) {
            // AsciiMath text cannot hold a bracket and a double quote together; that case has its
            // own row.
            if (format == kAscii && t.contains(QRegularExpression(QStringLiteral("[()]")))
                && t.contains(QLatin1Char('"')))
                continue;
            snippets << QStringLiteral("x_") + markupText(format, CString(t)).toQString();
            // Both lists grow together, after the skip above, so index i means the same text in
            // each. The reading is the base "x" followed by the subscript's text: "a  b" is
            // expected as "xa b".
            expected << QStringLiteral("x") + expectedReading(t);
        }
        QStringList readings;
        QString error;
        ASSERT_TRUE(testsupport::mathJaxReadsAs(format == kLatex, snippets, &readings, &error))
            << error.toStdString();
        // Checked before the loop, which indexes readings by the positions of snippets.
        ASSERT_EQ(readings.size(), snippets.size());
        for (int i = 0; i < snippets.size(); ++i)
            EXPECT_EQ(normalisedReading(readings[i]).toStdString(), expected[i].toStdString())
                << int(format) << " " << snippets[i].toStdString();
    }
}

TEST_F(MarkupTest, HelperOutputReadsInBothFormats)
{
    QStringList latex;
    // Code 80 is left out because it yields no markup, which would leave "x" and "1" with nothing
    // between them.
    for (int code : {40, 50, 60, 70, 100})
        latex << (QStringLiteral("x ") + relationMarkup(kLatex, code).toQString() + QStringLiteral(" 1"));
    // Each helper's output is put where a wrong form would matter. latexNumber gives
    // \frac{12}{-3}; without the braces \frac would take 1 and 2 as its arguments and leave "-3"
    // behind.
    latex << (QStringLiteral("x_") + markupText(kLatex, "ab").toQString())
          << (QStringLiteral("x_") + markupText(kLatex, "a").toQString())
          << (QStringLiteral("x") + markupText(kLatex, "").toQString())
          << (QStringLiteral("2^") + latexGroup("\\alpha x").toQString())
          << (QStringLiteral("\\frac") + latexNumber(12).toQString() + latexNumber(-3).toQString())
          << joinMarkup(kLatex, "\\alpha", "x").toQString() << nameMarkup(kLatex, "P1").toQString();
    EXPECT_TRUE(testsupport::latexCompiles(latex));
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));

    QStringList ascii;
    for (int code : {40, 50, 60, 70, 100})
        ascii << (QStringLiteral("x ") + relationMarkup(kAscii, code).toQString() + QStringLiteral(" 1"));
    // The joined results are "2 3" and "x x", and the name comes out as "si n"; written without
    // the space, "sin" would be a function waiting for its argument.
    ascii << (QStringLiteral("x_") + markupText(kAscii, "ab").toQString())
          << joinMarkup(kAscii, "2", "3").toQString() << joinMarkup(kAscii, "x", "x").toQString()
          << nameMarkup(kAscii, "sin").toQString();
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

} // namespace

} // namespace test_mmarkup
