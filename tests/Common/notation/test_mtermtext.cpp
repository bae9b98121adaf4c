/*
 * Checks how a term gets from text to a value and back out as plain text, LaTeX, AsciiMath and
 * painted output. The grammar tests parse strings and compare the raw coefficient and variable
 * entries, and the markup tests compare exact strings before handing the same output to real LaTeX
 * and AsciiMath readers. The layout tests draw on an in-memory image through a shared fixture and
 * compare measured with painted sizes. Most tests are tables of cases, so a new rule usually means
 * a new row.
 */
#include "values/mterm.h"

#include "foundation/painting/mfonts.h"
#include "markupcheck.h"
#include "values/mmarkup.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace test_mtermtext {

namespace {

// The conversion makes gtest compare and print the characters, since EXPECT_EQ on two plain char
// pointers would compare addresses.
std::string str(const CString& s)
{
    return s.constData();
}

// "coefficient | entry entry ..." of a term as parsed, before normalisation.
std::string describe(const MTerm& t)
{
    // The coefficient is written even when it is 1, and a space precedes each entry. So x reads "1
    // | x", and a bare 12 reads "12 |" with nothing after the bar.
    std::string out = str(t.coefficient().text()) + " |";
    for (int i = 0; i < t.variables().count(); ++i)
        out += " " + str(t.variables().entryAt(i).nameText());
    return out;
}

TEST(TermGrammar, Table)
{
    // For a refused text only ok counts, so parsed is left empty there.
    struct Case
    {
        const char* text;
        bool ok;
        const char* parsed; // when ok
    } cases[] = {
        {"", false, ""},
        {"-", true, "-1 |"},
        {"12", true, "12 |"},
        {"-3.25", true, "-3.25 |"},
        {"0.5x", true, "0.5 | x"},
        {".x", true, "1 | x"},
        {"xxy", true, "1 | x x y"},
        {"3x2", true, "3 | x_2"},
        {"3x_2y", true, "3 | x_2y"}, // the rest of the text is the subscript
        {"x_[n+1]y", true, "1 | x_n + 1 y"},
        {"x_\"max\"", true, "1 | x_max"},
        {"ab_\"c d\"e", true, "1 | a b_c d e"},
        {"2pi", true, "2 | PI"},
        {"2pix", true, "2 | p i x"}, // a letter follows the name
        {"2pi+3", true, "2 | PI"}, // nothing after a name and its subscript is read
        {"pi_[k]x", true, "1 | PI_k"},
        {"theta_1", true, "1 | THETA_1"},
        {"alpha", true, "1 | ALPHA"},
        {"Alpha", true, "1 | ALPHA"},
        {"ALPHA", true, "1 | ALPHA"},
        {"alphax", true, "1 | a l p h a x"},
        {"2x+3", false, ""},
        {"3 x", false, ""},
        {"x-y", false, ""},
        {"2.5.3", false, ""},
        {"x_", false, ""},
        {"x_\"ab", false, ""}, // unclosed quote
        {"x_\"", false, ""},
        {"x_[n", false, ""},
        {"x_[]", false, ""}, // an empty subscript is no expression
        {"99999999999999999999", true, "1e+20 |"},
    };
    for (const Case& c : cases) {
        // The term starts as 5, a coefficient no row expects, so a parse that reports success
        // without storing its result is noticed.
        MTerm t(5);
        EXPECT_EQ(parseTerm(t, c.text), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(describe(t), c.parsed) << c.text;
            EXPECT_EQ(t.normalFormFlag(), 45) << c.text;
        }
        const MTerm constructed(c.text);
        // The constructor cannot return a failure as parseTerm does. Refused text therefore gives
        // the term 0 without variables, carrying a flag value that differs from the one of a
        // parsed term.
        if (!c.ok) {
            EXPECT_EQ(describe(constructed), "0 |") << c.text;
            EXPECT_EQ(constructed.normalFormFlag(), 40) << c.text;
        }
    }

    // A digit run too long for a double is refused rather than turned into infinity.
    const std::string huge(400, '9');
    MTerm t;
    // A double ends near 1.8e308, so 400 digits do not fit, whereas the twenty nines in the table
    // do and read as 1e+20.
    EXPECT_FALSE(parseTerm(t, huge.c_str()));

    // The decimal point decides the kind of number: 0.5 is stored as Real, 3 as Integer.
    EXPECT_EQ(MTerm("0.5x").coefficient().kind(), MNumber::Real);
    EXPECT_EQ(MTerm("3x").coefficient().kind(), MNumber::Integer);
    // Quotes make the subscript literal text, while square brackets make it a parsed expression.
    EXPECT_EQ(MTerm("x_\"max\"").variables().entryAt(0).subscriptKind(), MSubscriptText);
    EXPECT_EQ(MTerm("x_[n+1]").variables().entryAt(0).subscriptKind(), MSubscriptExpression);
}

// The match ignores case and reports how many characters the name took, so a caller can go on
// behind it. A following letter does not stop it: ellipsisx matches with length 8, although
// parseTerm reads alphax as six separate letters.
TEST(TermGrammar, SymbolNames)
{
    // Code 0 marks a text that must not match; symbol and length are then not checked.
    struct Case
    {
        const char* text;
        int code;
        int length;
    } cases[] = {
        {"pi", 1, 2},
        {"THETA", 2, 5},
        {"ellipsisx", 28, 8},
        {"raisedellipsis", 29, 14},
        {"infinity", 3, 8},
        {"eta", 10, 3},
        {"epsilon", 8, 7},
        {"omega", 25, 5},
        {"blank", 26, 5},
        {"Degrees", 27, 7},
        {"capdelta", 30, 8},
        {"nu", 15, 2},
        {"xi", 16, 2},
        {"psi", 24, 3},
        {"phi", 22, 3},
        {"oMiCrOn", 17, 7},
        {"x", 0, 0},
        {"the", 0, 0},
        {"", 0, 0},
        // Names are looked up by their first letter: a text that starts otherwise, or only a
        // beginning of names sharing that letter, is none.
        {"2pi", 0, 0},
        {"_pi", 0, 0},
        {"\xCF\x80", 0, 0},
        {"p", 0, 0},
        {"ps", 0, 0},
        {"Epsilo", 0, 0},
    };
    for (const Case& c : cases) {
        MVariableEntry e;
        int length = 0;
        EXPECT_EQ(matchSymbolName(c.text, e, length), c.code != 0) << c.text;
        if (c.code) {
            // The cast compares the symbol as a number from 0 up, whether char is signed or not on
            // the platform.
            EXPECT_EQ(static_cast<unsigned char>(e.symbol()), c.code) << c.text;
            EXPECT_EQ(e.exponent(), 1);
            EXPECT_EQ(length, c.length) << c.text;
        }
    }
}

// A coefficient 1 or -1 shrinks to nothing or a bare minus before a letter or i, but a lone 1 or
// -1 keeps its digit. The same value 7/2 can be flagged to print as the mixed number 3 1/2.
TEST(TermText, PlainText)
{
    struct Case
    {
        MTerm term;
        const char* text;
    } cases[] = {
        {MTerm(MNumber(-1), MVariableEntry('x', 1)), "-x"}, {MTerm(-1), "-1"}, {MTerm(1), "1"},
        {MTerm(MNumber(1), MVariableEntry('x', 1)), "x"},
        {MTerm(MNumber(2, 3, false, false), MVariableEntry('x', 1)), "2/3x"},
        {MTerm(MNumber(3, true), MVariableEntry('x', 1)), "3ix"},
        {MTerm(MNumber(-1, true), MVariableEntry('x', 1)), "-ix"},
        {MTerm(MNumber(7, 2, true, false), MVariableEntry('y', 1)), "3 1/2y"},
        {MTerm("x_[n+1]y"), "x_[n + 1]*y"}, // the subscript as the linear-text writer writes it
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(c.term.text()), c.text);

    // Plain letter terms read back from their text.
    for (const char* t : {"3xxy", "-2.5xy", "x1", "7"}) {
        // For these simple terms the text is also valid input, so parsing it again must give an
        // equal term. The list holds no fractions or bracketed subscripts.
        const MTerm term(t);
        EXPECT_TRUE(MTerm(term.text().constData()) == term) << t;
    }
}

// gtest runs SetUpTestSuite once before the first test of the suite, so the symbols are
// initialised before any AsciiMath is written here.
class TermMarkup : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initAsciiMathSymbols(); }
};

TEST_F(TermMarkup, LatexAndAsciiMath)
{
    // The three-argument form takes the symbol first and the coefficient last, as the degree rows
    // show: 30 as last argument prints 30 before the sign.
    const MTerm blank(int(SymbolBlank), 1, 1);
    // LaTeX takes a single token as an argument, so y^2 and \frac23 need no braces but x^{10} and
    // y^{-1} do. AsciiMath reads a whole number after the caret, so x^10 stands without brackets.
    struct Case
    {
        MTerm term;
        const char* latex;
        const char* asciiMath;
    } cases[] = {
        {MTerm("2x"), "2x", "2x"},
        {MTerm("-x"), "-x", "-x"},
        {MTerm("x"), "x", "x"},
        {MTerm(-1), "-1", "-1"},
        {MTerm(int(SymbolDegrees), 1, 1), "1\xC2\xB0", "1\xC2\xB0"}, // one degree keeps its digit
        {MTerm(int(SymbolDegrees), 1, 30), "30\xC2\xB0", "30\xC2\xB0"},
        {MTerm(MNumber(3, true), MVariableEntry('x', 1)), "3ix", "3ix"},
        {MTerm(MNumber(-1, true), MVariableEntry('x', 1)), "-ix", "-ix"},
        {MTerm(MNumber(1, true), MVariableEntry('y', 2)), "iy^2", "iy^2"},
        {MTerm(MNumber(2, 3, false, false), MVariableEntry('x', 1)), "\\frac23x", "2/3x"},
        {MTerm(MNumber(-3, 4, false, false), MVariableEntry('x', 10)), "-\\frac34x^{10}", "-3/4x^10"},
        {MTerm(MNumber(2.5), MVariableEntry('y', -1)), "2.5y^{-1}", "2.5y^-1"},
        {MTerm("2dx"), "2dx", "2dx"},
        {MTerm("3pi"), "3\\pi", "3pi"},
        {MTerm("2theta"), "2\\theta", "2theta"},
        {MTerm("5x_[n+1]"), "5x_{n+1}", "5x_(n+1)"},
        {MTerm("12x_\"max\""), "12x_\\text{max}", "12x_text(max)"},
        {MTerm("x1y"), "x_1y", "x_1y"},
        {blank, "\\_\\_", "text(__)"},
        // A power of ten as maths, not "1.5e+20x" (e + 20x).
        {MTerm(MNumber(1.5e20), MVariableEntry('x', 1)), "1.5\\times10^{20}x", "1.5xx10^(20)x"},
        {MTerm(MNumber(-2.5e-7), MVariableEntry('y', 2)), "-2.5\\times10^{-7}y^2", "-2.5xx10^(-7)y^2"},
        // Teacher text in a subscript is escaped for the format.
        {MTerm("x_\"a_b%\""), "x_{\\text{a}\\_\\text{b}\\%}", "x_text(a_b%)"},
        {MTerm("x_\"&lt;\""), "x_{\\&\\text{lt;}}", "x_{:text(&)text(lt;):}"},
        {MTerm("x_\"\xC2\xB0\""), "x_\\text{\xC2\xB0}", "x_text(\xC2\xB0)"},
    };
    // The outputs are collected so that each external reader runs once over the whole batch and
    // not once per row.
    QStringList latex, asciiMath;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.term.hasMarkup(MarkupFormat::Latex));
        EXPECT_TRUE(c.term.hasMarkup(MarkupFormat::AsciiMath));
        EXPECT_EQ(str(c.term.markup(MarkupFormat::Latex)), c.latex);
        EXPECT_EQ(str(c.term.markup(MarkupFormat::AsciiMath)), c.asciiMath);
        // The degree sign takes two bytes in UTF-8, so the bytes must be decoded as UTF-8 to stay
        // one character.
        latex << QString::fromUtf8(c.term.markup(MarkupFormat::Latex).constData());
        asciiMath << QString::fromUtf8(c.term.markup(MarkupFormat::AsciiMath).constData());
    }
    // Matching the table only shows that the output is what was expected; these checks show that
    // real readers accept that notation.
    EXPECT_TRUE(testsupport::latexCompiles(latex));
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(asciiMath));

    // The first flag drops the sign, turning -3x into 3x. The second drops a coefficient of 1,
    // which leaves nothing of the term 1.
    EXPECT_EQ(str(MTerm("-3x").writeMarkup(MarkupFormat::Latex, true, false)), "3x");
    EXPECT_EQ(str(MTerm(1).writeMarkup(MarkupFormat::Latex, false, true)), "");
    EXPECT_EQ(str(MTerm("2x").delimitedMarkup(DelimitedForm::Latex)), "\\(2x\\)");
    EXPECT_EQ(str(MTerm("2x").delimitedMarkup(DelimitedForm::AsciiMath)), "`2x`");
    // AsciiMath ends text( at the first closing parenthesis, so a quoted subscript that contains
    // parentheses is reported as having no such markup.
    EXPECT_FALSE(MTerm("x_\"f(1)\"").hasMarkup(MarkupFormat::AsciiMath));
}

// Gives each test a fresh white image with an active painter. The destructor ends the painter
// while the image still exists, and image is declared before painter so that it is also destroyed
// after it; a painter must not outlive its device.
class TermLayout : public ::testing::Test
{
protected:
    TermLayout()
        : image(400, 400, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        setupPainter(&painter, 0, 0.1);
    }
    ~TermLayout() override { painter.end(); }

    // Passes true as the last argument of draw, which asks for the size without painting. The
    // starting point is a throwaway local, so successive calls do not affect each other.
    MBoxSize measure(
        const MTerm& t, bool omitSign = false, bool omitUnit = false, const QFont& font = baseFont())
    {
        MIntPoint at(0, 0);
        return t.draw(&painter, at, font, omitSign, omitUnit, true);
    }

    QImage image;
    QPainter painter;
};

// Measuring must leave the point alone and painting must move x by exactly the painted width,
// because whatever is drawn next starts there. Both passes have to report the same size, or the
// space reserved would not fit the ink.
TEST_F(TermLayout, MeasureMatchesPaint)
{
    for (const char* text : {"2x", "-x", "-3.5xxy", "x12", "7", "2theta"}) {
        const MTerm t(text);
        MIntPoint at(100, -2000);
        const MBoxSize measured = t.draw(&painter, at, baseFont(), false, false, true);
        EXPECT_EQ(at, MIntPoint(100, -2000));
        EXPECT_TRUE(t.isLayoutValid());
        const MBoxSize painted = t.draw(&painter, at, baseFont(), false, false, false);
        EXPECT_EQ(measured, painted) << text;
        EXPECT_EQ(at.x, 100 + painted.width()) << text;
    }
    // measure() without arguments has to agree with a measuring draw in the base font with both
    // flags off.
    EXPECT_EQ(MTerm("5xy").measure(), measure(MTerm("5xy")));
}

TEST_F(TermLayout, SignAndUnit)
{
    const MTerm minusX("-x");
    MIntPoint at(0, 0);
    // In -x the coefficient shows only as a minus, so with the sign omitted the size must equal
    // that of the variables drawn alone.
    const MBoxSize variablesAlone = minusX.variables().draw(&painter, at, baseFont(), true);
    EXPECT_EQ(measure(minusX, true), variablesAlone);
    EXPECT_GT(measure(minusX, false).width(), variablesAlone.width());

    // With the unit omitted a lone 1 takes no width but keeps its height, so a line holding it
    // does not collapse. For x the flag changes nothing, as its 1 is not written anyway.
    const MBoxSize one = measure(MTerm(1), false, true);
    EXPECT_EQ(one.width(), 0);
    EXPECT_GT(one.height(), 0);
    EXPECT_GT(measure(MTerm(1)).width(), 0);
    EXPECT_EQ(measure(MTerm("x")).width(), measure(MTerm("x"), false, true).width());
}

// One term object is measured throughout, so a size cached for one font or flag must not be
// returned for another. The last call goes back to the first settings and must give the first size
// again, not the size of the call just before it.
TEST_F(TermLayout, CacheFollowsFontAndFlags)
{
    const MTerm t("-2x");
    const MBoxSize small = measure(t);
    const MBoxSize large = measure(t, false, false, scaledFont(baseFont(), 2, 1));
    EXPECT_GT(large.width(), small.width());
    EXPECT_GT(large.height(), small.height());
    EXPECT_LT(measure(t, true).width(), small.width());
    EXPECT_EQ(measure(t), small);
}

// The digit count is the longest run among coefficient, subscript and exponent: 123x gives 3,
// x12345 gives 5 and x^10 gives 2. A decimal counts digits on both sides of the point, so 2.25 has
// 3 digits and 2 places. A 1 that is not written, as in -x or i, counts as 0, while the lone term
// 1 counts as 1.
TEST(TermDigits, Table)
{
    struct Case
    {
        MTerm term;
        int digits;
        int decimals;
    } cases[] = {
        {MTerm("123x"), 3, 0},
        {MTerm("-x"), 0, 0},
        {MTerm("x12345"), 5, 0},
        {MTerm("2.25x"), 3, 2},
        {MTerm(MNumber(1, true)), 0, 0},
        {MTerm(MNumber(3, true)), 1, 0},
        {MTerm(1), 1, 0},
        {MTerm(MNumber(1), MVariableEntry('x', 10)), 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.term.maxDigitCount(), c.digits) << str(c.term.text());
        EXPECT_EQ(c.term.maxDecimalPlaces(), c.decimals) << str(c.term.text());
    }
}

} // namespace

} // namespace test_mtermtext
