/*
 * Checks how numbers are written as LaTeX, AsciiMath and plain text, how their digits are counted
 * and how they are drawn. One table of numbers with expected strings drives the markup test and
 * also supplies the snippets given to outside parsers, so a new row is covered by both. Drawing is
 * checked through boxes: a number is measured, painted and compared with boxes composed from its
 * separate text runs or from the expression layout. Most numbers are built unreduced, so signs and
 * zero denominators reach the writers as given.
 */
#include "notation/mexpressionlayout.h"
#include "values/mnumber.h"

#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"
#include "values/mmarkup.h"

#include <QImage>
#include <QPainter>

#include <climits>

#include <gtest/gtest.h>

namespace test_numbermarkup {

namespace {

constexpr MarkupFormat kLatex = MarkupFormat::Latex;
constexpr MarkupFormat kAscii = MarkupFormat::AsciiMath;

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Nothing is reduced here, so -3/-4 keeps both signs and 5/0 stays an undefined number; several
// rows depend on that.
MNumber frac(int n, int d, bool imaginary = false)
{
    return MNumber(n, d, false, imaginary);
}
// Takes an improper fraction, not the parts: mixed(7, 2) is written as 3 1/2.
MNumber mixed(int n, int d)
{
    return MNumber(n, d, true, false);
}
// Works on its own copy, since reducing changes the number in place. It also moves the sign up:
// 3/-4 becomes -3/4.
MNumber reduced(MNumber n)
{
    n.reduce();
    return n;
}

struct MarkupCase
{
    const char* name;
    MNumber number;
    // Leaves out the leading minus, for callers that write the sign themselves.
    bool omitSign;
    // Leaves out the digit of 1 or -1, as for a coefficient before a variable: 1 becomes empty and
    // -1 a lone minus. Other values, 0 included, are written in full.
    bool omitUnit;
    // Both expected strings are without the delimiters that enclose maths in running text.
    const char* latex;
    const char* ascii;
};

// Single digits after \frac go without braces, longer or signed parts get them: 12/5 is
// \frac{12}5. Reals show up to 12 significant digits, so 123456789012 stays plain while 1e12
// becomes a power of ten. The INT_MIN rows guard the magnitude 2147483648, which does not fit an
// int, so negating it as an int would overflow. In mixed 377/120 the whole part is 3, as 3 * 120 =
// 360, and 17 remain. An undefined number gives an empty string.
const MarkupCase kMarkupCases[] = {
    {"real -0.5", MNumber(-0.5), false, false, "-0.5", "-0.5"},
    {"real -0.5 without sign", MNumber(-0.5), true, false, "0.5", "0.5"},
    {"real 1/3", MNumber(1.0 / 3.0), false, false, "0.333333333333", "0.333333333333"},
    {"real 2.5i", MNumber(2.5, true), false, false, "2.5i", "2.5i"},
    // A power of ten as maths: "1.5e+20" would read as e + 20.
    {"real 1.5e20", MNumber(1.5e20), false, false, "1.5\\times10^{20}", "1.5xx10^(20)"},
    {"real -1e12", MNumber(-1e12), false, false, "-1\\times10^{12}", "-1xx10^(12)"},
    {"real -1e12 without sign", MNumber(-1e12), true, false, "1\\times10^{12}", "1xx10^(12)"},
    {"real 2.5e-7", MNumber(2.5e-7), false, false, "2.5\\times10^{-7}", "2.5xx10^(-7)"},
    {"real 3.5e15 i", MNumber(3.5e15, true), false, false, "3.5\\times10^{15}i", "3.5xx10^(15)i"},
    {"real 123456789012 stays plain", MNumber(123456789012.0), false, false, "123456789012", "123456789012"},
    {"-3/4", reduced(frac(3, -4)), false, false, "-\\frac34", "-3/4"},
    {"-3/4 without sign", reduced(frac(3, -4)), true, false, "\\frac34", "3/4"},
    {"12/5", frac(12, 5), false, false, "\\frac{12}5", "12/5"},
    {"unnormalised -3/-4", frac(-3, -4), false, false, "\\frac{-3}{-4}", "(-3)/-4"},
    {"unnormalised 3/-4", frac(3, -4), false, false, "\\frac3{-4}", "3/-4"},
    {"fraction INT_MIN/3", frac(INT_MIN, 3), false, false, "-\\frac{2147483648}3", "-2147483648/3"},
    {"fraction INT_MIN/3 without sign", frac(INT_MIN, 3), true, false, "\\frac{2147483648}3", "2147483648/3"},
    {"2/3 i", frac(2, 3, true), false, false, "\\frac23i", "2/3i"},
    {"mixed 7/2", mixed(7, 2), false, false, "3\\frac12", "3 1/2"},
    {"mixed -7/2", mixed(-7, 2), false, false, "-3\\frac12", "-3 1/2"},
    {"mixed -7/2 without sign", mixed(-7, 2), true, false, "3\\frac12", "3 1/2"},
    {"mixed 377/120", mixed(377, 120), false, false, "3\\frac{17}{120}", "3 17/120"},
    {"integer 5", MNumber(5), false, false, "5", "5"},
    {"integer -5 without sign", MNumber(-5), true, false, "5", "5"},
    {"integer -1 omitUnit", MNumber(-1), false, true, "-", "-"},
    {"integer -1 omitUnit omitSign", MNumber(-1), true, true, "", ""},
    {"integer 1 omitUnit", MNumber(1), false, true, "", ""},
    {"integer 0 omitUnit", MNumber(0), false, true, "0", "0"},
    {"integer INT_MIN", MNumber(INT_MIN), false, false, "-2147483648", "-2147483648"},
    {"imaginary -1", MNumber(-1, true), false, false, "-i", "-i"},
    {"imaginary -1 without sign", MNumber(-1, true), true, false, "i", "i"},
    {"imaginary 1", MNumber(1, true), false, false, "i", "i"},
    {"imaginary 3", MNumber(3, true), false, false, "3i", "3i"},
    {"imaginary 3 omitUnit", MNumber(3, true), false, true, "3i", "3i"},
    {"undefined", frac(5, 0), false, false, "", ""},
};

TEST(MNumberMarkupTest, Markup)
{
    for (const MarkupCase& c : kMarkupCases) {
        EXPECT_EQ(str(c.number.writeMarkup(kLatex, c.omitSign, c.omitUnit)), c.latex) << c.name;
        EXPECT_EQ(str(c.number.writeMarkup(kAscii, c.omitSign, c.omitUnit)), c.ascii) << c.name;
    }
    // The short call must agree with the full one when neither sign nor unit is left out.
    EXPECT_EQ(str(reduced(frac(3, -4)).markup(kLatex)), "-\\frac34");
    EXPECT_TRUE(MNumber(2).hasMarkup(kLatex));
    EXPECT_TRUE(MNumber(2).hasMarkup(kAscii));
    EXPECT_EQ(str(frac(12, 5).delimitedMarkup(DelimitedForm::Latex)), "\\(\\frac{12}5\\)");
    EXPECT_EQ(str(frac(12, 5).delimitedMarkup(DelimitedForm::AsciiMath)), "`12/5`");
    // An undefined number gives no delimiters either; an empty pair would leave stray marks in the
    // text.
    EXPECT_EQ(str(frac(5, 0).delimitedMarkup(DelimitedForm::Shorter)), "");
}

// Unlike markup, plain text keeps the exponent notation of a real, 1e+20, and shows an error text
// for an undefined number instead of nothing.
TEST(MNumberMarkupTest, PlainText)
{
    struct Case
    {
        MNumber number;
        const char* text;
    };
    const Case cases[] = {
        {MNumber(-0.5), "-0.5"},
        {MNumber(1.0 / 3.0), "0.333333333333"},
        {MNumber(1e20), "1e+20"},
        {MNumber(-1.5e-7), "-1.5e-07"},
        {frac(-3, 4), "-3/4"},
        {frac(-3, -4), "-3/-4"},
        {frac(2, 3, true), "2/3i"},
        {MNumber(-12), "-12"},
        {MNumber(1, true), "i"},
        {MNumber(-1, true), "-i"},
        {MNumber(3, true), "3i"},
        {mixed(7, 2), "3 1/2"},
        {mixed(-7, 2), "-3 1/2"},
        {frac(1, 0), "ERROR 011.4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(c.number.text()), c.text);
    // The text of the real part comes without its sign.
    EXPECT_EQ(str(MNumber(-0.5).realText()), "0.5");
}

TEST(MNumberMarkupTest, DigitCounts)
{
    // The sign is not a digit, and 0 has one. INT_MIN has ten digits although its magnitude does
    // not fit an int.
    EXPECT_EQ(digitCount(-1234), 4);
    EXPECT_EQ(digitCount(0), 1);
    EXPECT_EQ(digitCount(INT_MIN), 10);
    EXPECT_EQ(digitCount(INT_MAX), 10);

    // For a real, the zero before the point is not counted but zeros after it are: 0.05 has 2
    // digits and 2 places, 12.5 has 3 and 1. A fraction counts its longest part and not the sum,
    // so 17/120 gives 3, and it has no decimal places.
    struct Case
    {
        MNumber number;
        int digits;
        int places;
    };
    const Case cases[] = {
        {MNumber(0.05), 2, 2},
        {MNumber(0.25), 2, 2},
        {MNumber(12.5), 3, 1},
        {MNumber(-0.5), 1, 1},
        {MNumber(1.0 / 3.0), 12, 12},
        {MNumber(-1234), 4, 0},
        {frac(17, 120), 3, 0},
        {frac(-5, 7), 1, 0},
        {mixed(377, 120), 3, 0},
        {mixed(7, 2), 1, 0},
        {frac(1, 0), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number.digitCount(), c.digits) << str(c.number.text());
        EXPECT_EQ(c.number.decimalPlaces(), c.places) << str(c.number.text());
    }
    // The printable slots of a bare number stay at their defaults.
    EXPECT_EQ(MNumber(12345).maxDigitCount(), 0);
    EXPECT_EQ(MNumber(1.25).maxDecimalPlaces(), 0);
}

// ---- Drawing ----

class MNumberDrawTest : public ::testing::Test
{
protected:
    // Opens the painter on a fresh image for each test. The painter must be active before
    // setupPainter configures it.
    void SetUp() override
    {
        m_image = QImage(400, 200, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        m_painter.begin(&m_image);
        setupPainter(&m_painter, 0, 1.0);
    }
    // Painting has to end while the image still exists.
    void TearDown() override { m_painter.end(); }

    // Measures, then paints, and checks that both give one box and that painting moves by its width.
    MBoxSize measureAndPaint(const MNumber& n, bool omitSign = false, bool omitUnit = false)
    {
        // The last argument of draw chooses between measuring and painting. Measuring comes first
        // and must leave the position alone, so that painting starts from the same point and its
        // movement can be checked against 100 plus the width.
        MIntPoint position(100, -1000);
        const MBoxSize measured = n.draw(&m_painter, position, baseFont(), omitSign, omitUnit, true);
        EXPECT_EQ(position, MIntPoint(100, -1000)) << "measuring moved the position";
        const MBoxSize painted = n.draw(&m_painter, position, baseFont(), omitSign, omitUnit, false);
        EXPECT_EQ(painted.width(), measured.width());
        EXPECT_EQ(painted.height(), measured.height());
        EXPECT_EQ(painted.depth(), measured.depth());
        EXPECT_EQ(position.x, 100 + painted.width()) << "painting did not move past the number";
        return measured;
    }

    // Measures a single run of text with the test's painter. The origin is a throwaway, as nothing
    // is painted.
    MBoxSize textBox(const QFont& font, const QString& text)
    {
        MIntPoint origin;
        return drawTextBox(&m_painter, font, text, origin, true);
    }

    // Declared before the painter, so it is destroyed after it.
    QImage m_image;
    QPainter m_painter;
};

TEST_F(MNumberDrawTest, MeasureEqualsPaint)
{
    // One number of each shape that is drawn differently: real, integer, negative, imaginary,
    // imaginary unit, fraction, mixed and undefined. Even the undefined one must take up space.
    const MNumber numbers[] = {MNumber(-0.5), MNumber(42), MNumber(-7), MNumber(3, true), MNumber(-1, true),
        frac(-3, 4), mixed(-7, 2), frac(1, 0), MNumber(2.5, true)};
    for (const MNumber& n : numbers) {
        SCOPED_TRACE(str(n.text()));
        const MBoxSize box = measureAndPaint(n);
        EXPECT_GT(box.width(), 0);
        EXPECT_GT(box.height(), 0);
    }
}

TEST_F(MNumberDrawTest, RunsAndGlyphs)
{
    // Digits and the minus sign are drawn in this font, so expected widths have to be measured
    // with it. The runs stand side by side without a gap, which lets a total be checked as the sum
    // of its runs.
    const QFont s = symbolFont(baseFont(), false);
    const QString minus = symbolGlyph(12);

    // Undefined: the error text in the font itself.
    const MBoxSize error = measureAndPaint(frac(1, 0));
    EXPECT_EQ(error.width(), textBox(baseFont(), QStringLiteral("ERROR 011.4")).width());

    // -7: minus glyph and digits in the symbol font; without the sign only the digits.
    EXPECT_EQ(measureAndPaint(MNumber(-7)).width(),
        textBox(s, minus).width() + textBox(s, QStringLiteral("7")).width());
    EXPECT_EQ(measureAndPaint(MNumber(-7), true).width(), textBox(s, QStringLiteral("7")).width());

    // A hidden unit still gives the box the height of the font.
    const MBoxSize unit = measureAndPaint(MNumber(1), false, true);
    EXPECT_EQ(unit.width(), 0);
    EXPECT_EQ(unit.height(), textBox(s, QStringLiteral("1")).height());
    // A hidden unit with a negative sign keeps the sign: the width is that of the minus glyph
    // alone.
    EXPECT_EQ(measureAndPaint(MNumber(-1), false, true).width(), textBox(s, minus).width());

    // Imaginary: the digits, then an italic i; the imaginary unit is the i alone.
    const int italicI = textBox(italicFont(baseFont()), QStringLiteral("i")).width();
    EXPECT_EQ(measureAndPaint(MNumber(3, true)).width(), textBox(s, QStringLiteral("3")).width() + italicI);
    EXPECT_EQ(measureAndPaint(MNumber(1, true)).width(), italicI);
    EXPECT_EQ(measureAndPaint(MNumber(-1, true)).width(), textBox(s, minus).width() + italicI);
}

TEST_F(MNumberDrawTest, FractionsAreStackedQuotientsOfTheExpressionLayout)
{
    // Stacked: two digit lines high, and the same box as the quotient node of the two integers.
    const QFont s = symbolFont(baseFont(), false);
    const MBoxSize digit = textBox(s, QStringLiteral("3"));
    const MBoxSize threeQuarters = measureAndPaint(frac(3, 4));
    // The bar and the space around it come on top of the two digit lines, hence strictly more than
    // twice the height.
    EXPECT_GT(threeQuarters.height(), 2 * digit.height());
    EXPECT_GT(threeQuarters.depth(), digit.depth());
    MIntPoint origin;
    // The box has to equal that of the same quotient drawn as an expression, so a number and an
    // expression tree show the same fraction alike.
    EXPECT_EQ(threeQuarters,
        MExpressionLayout::drawExpression(MExpression(3) / MExpression(4), &m_painter, origin, baseFont(),
            false, false, false, true, false));

    // The pulled minus sign goes before the bar; without the sign the box is the positive fraction's.
    const MBoxSize negative = measureAndPaint(frac(-3, 4));
    EXPECT_GT(negative.width(), threeQuarters.width());
    EXPECT_EQ(negative.height(), threeQuarters.height());
    EXPECT_EQ(measureAndPaint(frac(-3, 4), true, false), threeQuarters);

    // Mixed: the whole part, half a space, then the proper fraction.
    const MBoxSize mixedBox = measureAndPaint(mixed(-7, 2), false, true);
    const int whole = textBox(s, symbolGlyph(12)).width() + textBox(s, QStringLiteral("3")).width();
    const MBoxSize half = measureAndPaint(frac(1, 2));
    EXPECT_EQ(mixedBox.width(), whole + spaceWidth(&m_painter, baseFont()) / 2 + half.width());
    EXPECT_EQ(mixedBox.height(), half.height());
}

// ---- Outside judges ----

QStringList corpus(MarkupFormat format)
{
    // Turns the expected-string table into whole snippets for real parsers. Rows with empty
    // markup, such as undefined numbers and hidden units, are skipped because they give a parser
    // nothing to judge.
    QStringList out;
    for (const MarkupCase& c : kMarkupCases) {
        const CString m = c.number.writeMarkup(format, c.omitSign, c.omitUnit);
        if (m.isEmpty())
            continue;
        // Lone signs are coefficients of something; give them a variable to stand before.
        out << (m == "-" ? QStringLiteral("-x") : m.toQString());
    }
    // Numbers as exponents, grouped the way the term writer groups them.
    for (const MNumber& e : {MNumber(10), MNumber(-1), frac(1, 2), MNumber(2.5)}) {
        const CString m = e.markup(format);
        // Exponents longer than one token need grouping: x^10 in LaTeX would raise just the 1, so
        // it becomes x^{10}. AsciiMath gets parentheses unless the markup already counts as
        // atomic.
        if (format == kLatex)
            out << QStringLiteral("x^") + latexGroup(m).toQString();
        else
            out << QStringLiteral("x^")
                    + (isAtomicAsciiMath(m, false, false) ? m : "(" + m + ")").toQString();
    }
    return out;
}

// Matching strings alone would not show that the markup is valid, so the same snippets go to a
// LaTeX run and to MathJax.
TEST(MNumberMarkupJudgeTest, LatexCompiles)
{
    const QStringList snippets = corpus(kLatex);
    // These two checks come first because ungrouped exponents could still compile, with the wrong
    // part raised. Both exponents must be in the corpus with their braces.
    EXPECT_TRUE(snippets.contains(QStringLiteral("x^{10}")));
    EXPECT_TRUE(snippets.contains(QStringLiteral("x^{-1}")));
    EXPECT_TRUE(testsupport::latexCompiles(snippets));
    EXPECT_TRUE(testsupport::mathJaxLatexParses(snippets));
}

TEST(MNumberMarkupJudgeTest, AsciiMathParses)
{
    // Runs ahead of corpus, whose AsciiMath branch asks which exponents are atomic.
    initAsciiMathSymbols();
    EXPECT_TRUE(testsupport::asciiMathParses(corpus(kAscii)));
}

} // namespace

} // namespace test_numbermarkup
