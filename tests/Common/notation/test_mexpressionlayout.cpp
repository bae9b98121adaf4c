// Expression layout: measured and painted boxes agree for every kind, what each painter writes, the
// box formulas that depend on pixel sizes only, the keyed cache, golden images and a PDF page.
#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "notation/mexpressionlayout.h"
#include "notation/mmathobject.h"
#include "notation/mnotationpreferences.h"

#include "goldenimage.h"
#include "nodetrees.h"
#include "recordingdevice.h"
#include "testsupport.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace test_mexpressionlayout {

namespace {

using K = MExpression;

using namespace testsupport::nodetrees;

// Sets the code on every node of the tree.
MExpression* styled(MExpression* e, int code)
{
    e->setDisplayOption(code, false);
    // The same pointer comes back so that a call can wrap node() inside a build function.
    // Ownership does not change hands: whoever calls build() still has to delete the tree.
    return e;
}

QFont sized(int pixelSize)
{
    QFont font = baseFont();
    font.setPixelSize(pixelSize);
    return font;
}

// Returns the box of e without painting it. The two optional flags come in the opposite order from
// drawExpression, which takes parenthesize before dropSign, so a call moved from one to the other
// needs its flags swapped.
MBoxSize measureIn(const MExpression& e, const QFont& font, bool dropSign = false, bool parenthesize = false)
{
    // drawExpression takes the origin by reference, so it needs a variable. Its value is not used
    // afterwards.
    MIntPoint origin(0, 0);
    return MExpressionLayout::drawExpression(
        e, nullptr, origin, font, parenthesize, dropSign, false, true, false);
}

using testsupport::RecordedText;
using testsupport::RecordingDevice;
using testsupport::RecordingEngine;

// The text the platform receives for a symbol code in the upright symbol font.
QString glyph(int code)
{
    // The expected text goes through the same symbol font conversion as painted text. A raw
    // symbolGlyph() string could differ from what the device records.
    return textForFont(symbolFont(baseFont(), false), symbolGlyph(code));
}

// Notation preferences are process-wide: each test that changes them puts the defaults back.
class ExpressionLayout : public ::testing::Test
{
protected:
    // Runs after every test of the fixture, also when a fatal assertion ended the test early, so a
    // style set in one test cannot change the boxes or runs expected by the next.
    void TearDown() override
    {
        setGreatIntStyle(1);
        setCombinatoricsStyle(1);
    }

    // Paints e at (1500, -3000) on a recording device.
    const RecordingEngine& record(const MExpression& e)
    {
        // Each call replaces the device, and with it the engine returned by the call before. A
        // test has to finish with one recording before it asks for the next.
        m_device = std::make_unique<RecordingDevice>(2000);
        QPainter painter(m_device.get());
        setupPainter(&painter, 0, 1.0);
        // The y axis points up here while the device's points down, so a baseline below the top
        // edge has a negative y: -3000 lies 3000 twips under it.
        MIntPoint origin(1500, -3000);
        MExpressionLayout::drawExpression(e, &painter, origin, baseFont(), false, false, false, false, false);
        // Ends the painting before the engine is handed out, so the runs and the line count are
        // complete when the caller reads them.
        painter.end();
        return m_device->engine;
    }

    // Keeps the device alive after record() returns, because the reference it returns points into
    // this object.
    std::unique_ptr<RecordingDevice> m_device;
};

// ---- Every kind: one box for measuring and painting ----

struct KindCase
{
    const char* name;
    // Builds a new tree on each call and passes ownership to the caller. Every use wraps the
    // result in a unique_ptr, so no test sees boxes cached by another.
    std::function<MExpression*()> build;
};

// The shared table of sample trees. The box test, the ink test and the worker thread test all run
// over it, so a row added here is checked for equal boxes, for ink bounds and for measuring off
// the main thread. It also holds trees that cannot be laid out normally, such as a limit without
// its function, because those must give a usable box as well.
std::vector<KindCase> everyKind()
{
    return {
        {"leaf", [] { return t("3x"); }},
        {"sum", [] { return node(K::Sum, t("x"), n(-3), node(K::Quotient, n(1), n(2))); }},
        {"sum 301", [] { return styled(node(K::Sum, n(-3), t("x")), K::NegativeConstantsParenthesized); }},
        {"product", [] { return node(K::Product, n(2), node(K::Sum, t("x"), n(1))); }},
        {"product minus one", [] { return node(K::Product, n(-1), node(K::Quotient, t("x"), n(2))); }},
        {"product 202", [] { return styled(node(K::Product, n(2), n(3)), K::ProductCross); }},
        {"product 203", [] { return styled(node(K::Product, n(-1), t("x")), K::ProductParenthesized); }},
        {"product with log", [] { return node(K::Product, t("x"), node(K::Log, n(2), t("x"))); }},
        {"quotient stacked", [] { return node(K::Quotient, node(K::Sum, t("x"), n(1)), t("-y")); }},
        {"quotient pulled sign", [] { return node(K::Quotient, n(-1), n(2)); }},
        {"quotient inline", [] { return styled(node(K::Quotient, node(K::Sum, t("x"), n(1)), n(2)), 102); }},
        {"power", [] { return node(K::Power, node(K::Sum, t("x"), n(1)), node(K::Quotient, n(1), n(3))); }},
        {"trig power", [] { return node(K::Power, node(K::Sin, t("x")), n(2)); }},
        {"absolute", [] { return node(K::Absolute, node(K::Quotient, t("x"), n(2))); }},
        {"norm", [] { return node(K::Norm, t("v")); }},
        {"square root", [] { return node(K::Root, n(2), node(K::Sum, t("x"), n(1))); }},
        {"root wide index", [] { return node(K::Root, n(12345), t("x")); }},
        {"log", [] { return node(K::Log, n(2), node(K::Sum, t("x"), n(1))); }},
        {"ln", [] { return node(K::Log, t("e"), t("x")); }},
        {"cos", [] { return node(K::Cos, node(K::Tan, t("x"))); }},
        {"arcsec", [] { return node(K::ArcSec, t("x")); }},
        {"limit", [] { return node(K::Limit, t("x"), n(0), node(K::Sin, t("x"))); }},
        {"limit left", [] { return node(K::Limit, t("x"), n(0), node(K::Quotient, n(1), t("x")), n(-1)); }},
        {"limit right long target",
            [] { return node(K::Limit, t("x"), node(K::Sum, t("a"), n(12345)), t("x"), n(1)); }},
        {"limit invalid", [] { return node(K::Limit, t("x"), n(0)); }},
        {"composition", [] { return node(K::Composition, t("f"), node(K::Sum, t("x"), n(1)), t("g")); }},
        {"prime 2", [] { return node(K::PrimeNotation, n(2), t("f")); }},
        {"prime 4", [] { return node(K::PrimeNotation, n(4), node(K::Sum, t("x"), n(1))); }},
        {"leibniz", [] { return node(K::LeibnizNotation, n(1), t("y"), t("x")); }},
        {"leibniz 2 of sum",
            [] { return node(K::LeibnizNotation, n(2), node(K::Sum, t("x"), n(1)), t("x")); }},
        {"leibniz symbolic order", [] { return node(K::LeibnizNotation, t("n"), t("y"), t("x")); }},
        {"greatest integer", [] { return node(K::GreatestInteger, node(K::Quotient, t("x"), n(2))); }},
        {"factorial", [] { return node(K::Factorial, node(K::Sum, t("n"), n(1))); }},
        {"permutations", [] { return node(K::Permutations, t("n"), n(3)); }},
        {"combinations", [] { return node(K::Combinations, n(10), node(K::Sum, t("k"), n(1))); }},
        {"illegal", [] { return new MExpression(K::Illegal, nullptr, nullptr); }},
        {"attached without object", [] { return new MExpression(K::Matrix, nullptr, nullptr); }},
    };
}

// Sizes with odd pen widths (100: bar and floor strokes of 5) and a tiny one.
TEST_F(ExpressionLayout, MeasuringAndPaintingGiveOneBoxForEveryKind)
{
    // One image serves all cases. It is wide enough to paint on, but its pixels are not examined;
    // only the returned boxes and the origin count.
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    for (int style : {1, 2, 3}) {
        setGreatIntStyle(style);
        // The two preferences vary together: style 1 runs with combinatorics style 1, styles 2 and
        // 3 with 0. Both combinatorics forms are covered without a further loop.
        setCombinatoricsStyle(style == 1 ? 1 : 0);
        for (int size : {240, 100, 37}) {
            for (const KindCase& c : everyKind()) {
                SCOPED_TRACE(
                    std::string(c.name) + " at " + std::to_string(size) + ", style " + std::to_string(style));
                std::unique_ptr<MExpression> e(c.build());
                image.fill(Qt::white);
                QPainter painter(&image);
                setupPainter(&painter, 0, 1.0);
                MIntPoint origin(300, -2000);
                // The painter is passed although the eighth argument asks for measuring only, so
                // this checks that a measuring call leaves the origin alone even when it could
                // paint.
                const MBoxSize measured = MExpressionLayout::drawExpression(
                    *e, &painter, origin, sized(size), false, false, false, true, false);
                EXPECT_EQ(origin, MIntPoint(300, -2000)) << "measuring moved the origin";
                // Drops the box stored by the measuring call. Otherwise the painted box could
                // simply be the remembered one, and the comparison below would prove nothing.
                e->invalidateLayout();
                const MBoxSize painted = MExpressionLayout::drawExpression(
                    *e, &painter, origin, sized(size), false, false, false, false, false);
                EXPECT_EQ(painted, measured);
                // Painting moves the origin to the right by exactly the box's width and leaves y
                // alone. That is how neighbouring parts of a formula join up: a box 400 wide
                // painted at x = 300 must leave the origin at 700.
                EXPECT_EQ(origin.x, 300 + painted.width()) << "painting did not end at the box's end";
                EXPECT_EQ(origin.y, -2000);
                // Holds for every row, including the illegal node and the matrix without an
                // object: they too must take up visible room.
                EXPECT_GT(painted.width(), 0);
                EXPECT_GT(painted.height(), 0);
            }
        }
    }
}

// Ink bounds on an image: nothing may stray far outside the reported box.
TEST_F(ExpressionLayout, InkStaysInsideTheBox)
{
    // The slack widens the box on all four sides, so the test finds parts painted in the wrong
    // place, not overhangs of a few pixels.
    const int slack = 4; // pixels: antialiasing, italic overhang, stroke caps
    for (const KindCase& c : everyKind()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MExpression> e(c.build());
        QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        setupPainter(&painter, 0, 1.0);
        MIntPoint origin(1500, -3000);
        const MBoxSize box = MExpressionLayout::drawExpression(
            *e, &painter, origin, baseFont(), false, false, false, false, false);
        painter.end();
        // The start values lie outside the image on the far side, so the first dark pixel sets all
        // four bounds. If none is found, right stays at -1.
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels count as ink below grey 160, which ignores the pale fringe of
                // antialiasing. The red message of an invalid limit still counts: qGray gives pure
                // red 255 * 11 / 32 = 87.
                if (qGray(image.pixel(x, y)) < 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // Must come before the bounds checks: with no ink, left is INT_MAX and right is -1, and
        // two of the four checks would pass on an empty picture.
        ASSERT_GE(right, 0) << "nothing painted";
        // Twips to pixels at the image's own resolution.
        const double px = image.logicalDpiX() / 1440.0;
        EXPECT_GE(left, 1500 * px - slack);
        EXPECT_LE(right, (1500 + box.width()) * px + slack);
        // Image rows count downwards, so the ascent is subtracted from the baseline row to get the
        // top and the depth is added to get the bottom.
        EXPECT_GE(top, (3000 - box.ascent()) * px - slack);
        EXPECT_LE(bottom, (3000 + box.depth()) * px + slack);
    }
}

// ---- What the painters write ----

struct TextCase
{
    const char* name;
    std::function<MExpression*()> build;
    QString text; // the runs joined, spaces left out
    int lines; // straight lines drawn (bars, floor strokes)
};

// Paints each tree once and compares the recorded runs, joined in painting order, with the
// expected string, and the number of straight lines with the expected count. The order matters: a
// stacked fraction gives numerator, then denominator, so -1/2 reads as minus, 1, 2 with one line
// for the bar.
TEST_F(ExpressionLayout, PaintersWriteTheExpectedRuns)
{
    const QString minus = glyph(12);
    const QString plus = glyph(11);
    // Marks drawn neither as text nor as a counted line leave no trace in a row. The square root
    // therefore expects just "x" with 0 lines, and the composition of f and g just "fg". The cube
    // root's 3 appears because the index is a text run, painted before the radicand.
    const std::vector<TextCase> cases = {
        {"sum with a negative constant", [] { return node(K::Sum, t("x"), n(-3)); }, "x" + minus + "3", 0},
        {"301: a leading negative constant in parentheses",
            [] { return styled(node(K::Sum, n(-3), t("x")), K::NegativeConstantsParenthesized); },
            "(" + minus + "3)" + plus + "x", 0},
        {"301 on the numerator keeps it bare", [] { return styled(node(K::Quotient, n(-3), n(4)), 301); },
            minus + "34", 1},
        {"product -1 x", [] { return node(K::Product, n(-1), t("x")); }, minus + "x", 0},
        {"product -1 x, 203", [] { return styled(node(K::Product, n(-1), t("x")), K::ProductParenthesized); },
            "(" + minus + "1)(x)", 0},
        {"product 1 x, 203", [] { return styled(node(K::Product, n(1), t("x")), K::ProductParenthesized); },
            "x", 0},
        {"product 2 3", [] { return node(K::Product, n(2), n(3)); }, "2" + glyph(16) + "3", 0},
        {"product 2 3, 202", [] { return styled(node(K::Product, n(2), n(3)), K::ProductCross); },
            "2" + glyph(17) + "3", 0},
        {"quotient -1/2 stacked", [] { return node(K::Quotient, n(-1), n(2)); }, minus + "12", 1},
        {"quotient -1/2 inline", [] { return styled(node(K::Quotient, n(-1), n(2)), K::QuotientInline); },
            minus + "1" + glyph(18) + "2", 0},
        {"square root", [] { return node(K::Root, n(2), t("x")); }, "x", 0},
        {"cube root", [] { return node(K::Root, n(3), t("x")); }, "3x", 0},
        {"log base e", [] { return node(K::Log, t("e"), t("x")); }, "lnx", 0},
        {"log base 10", [] { return node(K::Log, n(10), t("x")); }, "logx", 0},
        {"log base 2", [] { return node(K::Log, n(2), t("x")); }, "log2x", 0},
        {"log of a sum", [] { return node(K::Log, n(10), node(K::Sum, t("x"), n(1))); },
            "log(x" + plus + "1)", 0},
        {"inverse sine", [] { return node(K::ArcSin, t("x")); }, "sin" + minus + "1x", 0},
        {"sine squared", [] { return node(K::Power, node(K::Sin, t("x")), n(2)); }, "sin2x", 0},
        {"sine of a sine", [] { return node(K::Sin, node(K::Sin, t("x"))); }, "sin(sinx)", 0},
        {"power of a sum", [] { return node(K::Power, node(K::Sum, t("x"), n(1)), t("n")); },
            "(x" + plus + "1)n", 0},
        {"prime 2", [] { return node(K::PrimeNotation, n(2), t("f")); }, "f''", 0},
        {"prime 4", [] { return node(K::PrimeNotation, n(4), t("f")); }, "f(4)", 0},
        {"leibniz", [] { return node(K::LeibnizNotation, n(1), t("y"), t("x")); }, "dydx", 1},
        {"leibniz 2", [] { return node(K::LeibnizNotation, n(2), t("y"), t("x")); }, "d2ydx2", 1},
        {"leibniz of a sum",
            [] { return node(K::LeibnizNotation, n(1), node(K::Sum, t("x"), n(1)), t("x")); },
            "ddx(x" + plus + "1)", 1},
        {"leibniz of a sine", [] { return node(K::LeibnizNotation, n(1), node(K::Sin, t("x")), t("x")); },
            "ddxsinx", 1},
        {"factorial", [] { return node(K::Factorial, t("n")); }, "n!", 0},
        {"factorial of a sum", [] { return node(K::Factorial, node(K::Sum, t("n"), n(1))); },
            "(n" + plus + "1)!", 0},
        {"limit", [] { return node(K::Limit, t("x"), n(0), node(K::Sin, t("x"))); },
            "limx" + glyph(77) + "0sinx", 0},
        {"limit from the left", [] { return node(K::Limit, t("x"), n(0), t("x"), n(-1)); },
            "limx" + glyph(77) + "0" + minus + "x", 0},
        {"limit of a sum", [] { return node(K::Limit, t("x"), n(0), node(K::Sum, t("x"), n(1))); },
            "limx" + glyph(77) + "0(x" + plus + "1)", 0},
        {"composition", [] { return node(K::Composition, t("f"), t("g")); }, "fg", 0},
        {"composition of a sum", [] { return node(K::Composition, t("f"), node(K::Sum, t("x"), n(1))); },
            "f(x" + plus + "1)", 0},
        {"illegal", [] { return new MExpression(K::Illegal, nullptr, nullptr); }, "IllegalExpression", 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree must outlive the painting only; the recorded runs are held by the device, not
        // by the tree.
        std::unique_ptr<MExpression> e(c.build());
        const RecordingEngine& engine = record(*e);
        // Comparing standard strings makes a failure print both texts in readable form.
        EXPECT_EQ(engine.joined().toStdString(), c.text.toStdString());
        EXPECT_EQ(engine.lineCount, c.lines);
    }
}

// Checks vertical positions, which the joined text cannot show: "sin-1x" reads the same whether or
// not the exponent is raised. Each block uses up its recording before the next call to record()
// replaces the device.
TEST_F(ExpressionLayout, RaisedAndLoweredParts)
{
    // Device y points down: a raised run has a smaller y than the baseline runs.
    auto yOf = [](const RecordingEngine& engine, int index) { return engine.texts.at(index).position.y(); };

    // sin, then the raised "-" and "1", then x on the baseline.
    std::unique_ptr<MExpression> arcsin(node(K::ArcSin, t("x")));
    const RecordingEngine& inverse = record(*arcsin);
    // Fixes the number of runs first, because the indices below name particular runs: 0 is "sin",
    // 1 the minus, 2 the "1" and 3 the argument.
    ASSERT_EQ(inverse.texts.size(), 4u);
    EXPECT_LT(yOf(inverse, 2), yOf(inverse, 0));
    EXPECT_DOUBLE_EQ(yOf(inverse, 3), yOf(inverse, 0));

    // The base of a log sits below the name's baseline.
    std::unique_ptr<MExpression> log2(node(K::Log, n(2), t("x")));
    const RecordingEngine& log = record(*log2);
    // Run 0 is "log", run 1 the base and run 2 the argument, which has to return to the baseline
    // of the name after the lowered base.
    ASSERT_EQ(log.texts.size(), 3u);
    EXPECT_GT(yOf(log, 1), yOf(log, 0));
    EXPECT_DOUBLE_EQ(yOf(log, 2), yOf(log, 0));

    // Stacked: numerator above the baseline, denominator below.
    std::unique_ptr<MExpression> half(node(K::Quotient, t("x"), t("y")));
    const RecordingEngine& fraction = record(*half);
    ASSERT_EQ(fraction.texts.size(), 2u);
    EXPECT_LT(yOf(fraction, 0), yOf(fraction, 1));
}

// The lowered line sits below the baseline, and the side sign follows the target even when the line is
// centred under a wider "lim".
TEST_F(ExpressionLayout, LimitLineAndSideSign)
{
    // The fourth child gives the side: -1 for a limit from the left, painted with a minus, and 1
    // for one from the right, painted with a plus.
    for (int side : {-1, 1}) {
        SCOPED_TRACE(side);
        std::unique_ptr<MExpression> e(node(K::Limit, t("x"), n(0), t("y"), n(side)));
        const RecordingEngine& engine = record(*e);
        // The runs are "lim", the variable, the arrow, the target, the side sign and the function,
        // in that order. The vector is indexed without bounds checks below, so a different count
        // must stop the test here.
        ASSERT_EQ(engine.texts.size(), 6u);
        const std::vector<RecordedText>& r = engine.texts;
        EXPECT_EQ(r[4].text, glyph(side < 0 ? 12 : 11));
        EXPECT_GT(r[1].position.y(), r[0].position.y()); // variable below "lim"'s baseline
        EXPECT_DOUBLE_EQ(r[3].position.y(), r[1].position.y()); // target on the lowered line
        EXPECT_GT(r[4].position.x(), r[3].position.x()); // sign after the target
        EXPECT_LT(r[4].position.y(), r[3].position.y()); // and raised from the line
        EXPECT_GT(r[5].position.x(), r[4].position.x()); // the function after everything
        // The function returns to the baseline of "lim", so the shift for the lowered line must
        // have been undone by then.
        EXPECT_DOUBLE_EQ(r[5].position.y(), r[0].position.y());
    }
}

// A limit needs at least variable, target and function. With two children the layout writes a
// message in place of the formula, and its colour is checked as well as its text.
TEST_F(ExpressionLayout, InvalidLimitIsRed)
{
    std::unique_ptr<MExpression> e(node(K::Limit, t("x"), n(0)));
    const RecordingEngine& engine = record(*e);
    EXPECT_EQ(engine.joined(), QStringLiteral("InvalidLimit"));
    // Guards the call to front() below, which is undefined on an empty vector.
    ASSERT_FALSE(engine.texts.empty());
    EXPECT_EQ(engine.texts.front().colour, QColor(Qt::red));
}

// The same tree is painted under different preferences, and only the preferences decide the form.
// The last part compares widths, since the joined text cannot show whether the double brackets
// overlap.
TEST_F(ExpressionLayout, GreatestIntegerAndCombinatoricsFollowThePreferences)
{
    struct Row
    {
        int great, comb;
        std::function<MExpression*()> build;
        QString text;
        int lines;
    };
    // Greatest integer style 3 writes no bracket characters: each of the two floor signs is made
    // of two strokes, hence the text "x" with 4 lines. Combinatorics style 1 writes P(n,3), style
    // 0 puts the letter between the two operands.
    const std::vector<Row> rows = {
        {1, 1, [] { return node(K::GreatestInteger, t("x")); }, "[x]", 0},
        {2, 1, [] { return node(K::GreatestInteger, t("x")); }, "[[x]]", 0},
        {3, 1, [] { return node(K::GreatestInteger, t("x")); }, "x", 4},
        {1, 1, [] { return node(K::Permutations, t("n"), n(3)); }, "P(n,3)", 0},
        {1, 0, [] { return node(K::Permutations, t("n"), n(3)); }, "nP3", 0},
        {1, 0, [] { return node(K::Combinations, t("n"), n(3)); }, "nC3", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        // Both preferences are set for every row, so no row depends on the one before it.
        setGreatIntStyle(r.great);
        setCombinatoricsStyle(r.comb);
        std::unique_ptr<MExpression> e(r.build());
        const RecordingEngine& engine = record(*e);
        EXPECT_EQ(engine.joined(), r.text);
        EXPECT_EQ(engine.lineCount, r.lines);
    }

    // Each double bracket is two overlapping copies: narrower than two single brackets side by side.
    std::unique_ptr<MExpression> e(node(K::GreatestInteger, t("x")));
    setGreatIntStyle(1);
    const int single = measureIn(*e, baseFont()).width();
    setGreatIntStyle(2);
    const int doubled = measureIn(*e, baseFont()).width();
    const int x = measureIn(*e->child(0), baseFont()).width();
    EXPECT_GT(doubled, single);
    // Taking away the argument's width leaves the brackets alone. If a single pair took 100, a
    // double pair would have to take more than 100 and less than 200.
    EXPECT_LT(doubled - x, 2 * (single - x));
}

// Calls the painters directly, without drawExpression choosing one by kind. Each must itself
// notice that the node is not its own, return a zero box and leave the origin where it was, so a
// wrong call adds nothing to a line.
TEST_F(ExpressionLayout, PainterOfAnotherKindGivesTheEmptyBox)
{
    std::unique_ptr<MExpression> leaf(t("x"));
    MIntPoint origin(10, 20);
    const QFont& f = baseFont();
    using namespace MExpressionLayout;
    // Every call passes false for measuring only and no painter, so the empty box must come from
    // the kind check and not from a request to measure.
    const MBoxSize boxes[] = {drawSum(*leaf, nullptr, origin, f, false),
        drawProduct(*leaf, nullptr, origin, f, false, false),
        drawQuotient(*leaf, nullptr, origin, f, false, false), drawPower(*leaf, nullptr, origin, f, false),
        drawRoot(*leaf, nullptr, origin, f, false), drawLog(*leaf, nullptr, origin, f, false),
        drawTrig(*leaf, nullptr, origin, f, nullptr, 0, false), drawLimit(*leaf, nullptr, origin, f, false),
        drawComposition(*leaf, nullptr, origin, f, false),
        drawPrimeDerivative(*leaf, nullptr, origin, f, false), drawLeibniz(*leaf, nullptr, origin, f, false),
        drawGreatestInteger(*leaf, nullptr, origin, f, false),
        drawFactorial(*leaf, nullptr, origin, f, false), drawCombinatorics(*leaf, nullptr, origin, f, false),
        MExpressionLayout::drawAbsoluteValue(*leaf, nullptr, origin, f, false)};
    for (const MBoxSize& b : boxes)
        EXPECT_EQ(b, MBoxSize(0, 0, 0));
    EXPECT_EQ(origin, MIntPoint(10, 20));

    // Without a painter a painter only measures, also when asked to paint.
    std::unique_ptr<MExpression> root(node(K::Root, n(3), t("x")));
    // The last argument asks for painting, yet the null painter must turn the call into plain
    // measuring. The origin, checked below, must then stay put too.
    EXPECT_EQ(drawRoot(*root, nullptr, origin, f, false), measureIn(*root, f));
    std::unique_ptr<MExpression> floor(node(K::GreatestInteger, t("x")));
    // Style 3 draws its floor signs as strokes, so this covers a path that draws lines as well as
    // text without a painter.
    setGreatIntStyle(3);
    EXPECT_EQ(drawGreatestInteger(*floor, nullptr, origin, f, false), measureIn(*floor, f));
    EXPECT_EQ(origin, MIntPoint(10, 20));

    // A Leibniz node without its variable is empty too.
    std::unique_ptr<MExpression> leibniz(node(K::LeibnizNotation, n(1), t("y")));
    // The children are the order and the function; the variable would be the third. The empty box
    // here comes through drawExpression, so the caller gets no error, only zero width.
    EXPECT_EQ(measureIn(*leibniz, f), MBoxSize(0, 0, 0));
}

// ---- Boxes from pixel sizes ----

// Text boxes depend on the pixel size only (the symbol font carries every term: 293/53 at 240); the
// stacked fraction adds the shifts of the maths axis: lift = axis - depth(" "), drop = axis - ascent(" ").
TEST_F(ExpressionLayout, StackedFractionHeightsFollowThePixelSize)
{
    struct Row
    {
        int size, height, depth;
    };
    // 240: terms 293 high, 53 deep; L 274, axis 164, " " 216/58 -> lift 106, drop -52.
    // 480: terms 586/106; axis 328, " " 432/116 -> lift 212, drop -104.
    const Row rows[] = {{240, 293 + 293 + 106 - 52, 293 - 52}, {480, 586 + 586 + 212 - 104, 586 - 104}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.size);
        std::unique_ptr<MExpression> e(node(K::Quotient, t("x"), t("y")));
        const MBoxSize box = measureIn(*e, sized(r.size));
        EXPECT_EQ(box.height(), r.height);
        EXPECT_EQ(box.depth(), r.depth);
    }

    // Width: the wider part plus a pad of 20 on each side at 240; the pulled sign adds its own width.
    std::unique_ptr<MExpression> wide(node(K::Quotient, n(12345), n(2)));
    // The numerator is the wider part here, so its own width plus 2 * 20 is the whole width of the
    // fraction.
    EXPECT_EQ(measureIn(*wide, baseFont()).width(), measureIn(*wide->child(0), baseFont()).width() + 40);
    std::unique_ptr<MExpression> negative(node(K::Quotient, n(-12345), n(2)));
    EXPECT_GT(measureIn(*negative, baseFont()).width(), measureIn(*wide, baseFont()).width());
    // With the sign dropped, -12345/2 must have the complete box of 12345/2, not just its width. A
    // caller that writes the minus itself can rely on this.
    EXPECT_EQ(measureIn(*negative, baseFont(), true), measureIn(*wide, baseFont()));
}

// Absolute value and norm share one expected result: for equal content, the norm's box is no wider
// than that of the absolute value.
TEST_F(ExpressionLayout, BarsAddFixedAmountsAtTwentyFourPixels)
{
    // s = 24: gap 5, pad 1, bar width 1 -> +22 wide, +2 high, +1 deep.
    const QFont f = sized(24);
    for (int kind : {int(K::Absolute), int(K::Norm)}) {
        std::unique_ptr<MExpression> e(node(kind, node(K::Quotient, t("x"), n(2))));
        MBoxSize expected = measureIn(*e->child(0), f);
        // The arguments are added to width, height and depth. Height includes depth, so of the 2
        // units of extra height 1 lies below the baseline and 1 above it.
        expected.grow(22, 2, 1);
        EXPECT_EQ(measureIn(*e, f), expected);
    }
}

// A short index sits in the space the root sign already has, so a cube root is as wide as a square
// root. Only the part of an index that goes beyond this space widens the box.
TEST_F(ExpressionLayout, RootIndexWidensOnlyWhenWiderThanThreeQuartersOfM)
{
    std::unique_ptr<MExpression> square(node(K::Root, n(2), t("x")));
    std::unique_ptr<MExpression> cube(node(K::Root, n(3), t("x")));
    std::unique_ptr<MExpression> wide(node(K::Root, n(12345), t("x")));
    const MBoxSize sq = measureIn(*square, baseFont());
    EXPECT_EQ(measureIn(*cube, baseFont()).width(), sq.width());
    // Three quarters of the width of M in integer arithmetic, multiplied before dividing so that
    // little is lost: an M of 210 gives 3150 / 20 = 157.
    const int tip = mWidth(nullptr, baseFont()) * 15 / 20;
    const int index = measureIn(*wide->child(0), scriptFont(baseFont())).width();
    // Makes sure the sample index really is too wide for the space; otherwise the next check would
    // not test the widening.
    ASSERT_GT(index, tip);
    // With an index 260 wide and a space of 150, the root would grow by 110. The index is measured
    // in the script font because that is the size it has in the root.
    EXPECT_EQ(measureIn(*wide, baseFont()).width(), sq.width() + index - tip);
    EXPECT_EQ(measureIn(*wide, baseFont()).depth(), sq.depth());
}

// ---- The cache ----

TEST_F(ExpressionLayout, CacheIsKeptUntilInvalidated)
{
    std::unique_ptr<MExpression> e(node(K::Sum, t("x"), n(1)));
    const MBoxSize first = measureIn(*e, baseFont());
    // One measuring call is enough to fill the cache; nothing has been painted yet.
    EXPECT_TRUE(e->isSizeCached());
    // Changing a child behind the node's back: the node still reports its first box ...
    e->child(1)->termRef() = MTerm(123456);
    EXPECT_EQ(measureIn(*e, baseFont()), first);
    // ... until the caller invalidates it.
    e->invalidateLayout();
    // Invalidating the sum itself suffices: the new box takes in the changed child, and 123456 is
    // wider than 1.
    EXPECT_GT(measureIn(*e, baseFont()).width(), first.width());
}

// A box cached under one font or flag must not be handed out under another.
TEST_F(ExpressionLayout, CacheIsKeyedOnWhatChangesTheBox)
{
    std::unique_ptr<MExpression> e(node(K::Quotient, n(-1), n(2)));
    const MBoxSize withSign = measureIn(*e, baseFont());
    // Nothing is invalidated between these calls. The box with the sign is already stored, so an
    // equal width here would mean that dropSign is missing from the cache key.
    const MBoxSize withoutSign = measureIn(*e, baseFont(), true);
    EXPECT_LT(withoutSign.width(), withSign.width());
    // Asks again with the first flags, which shows that the box without the sign did not take the
    // place of the one with it.
    EXPECT_EQ(measureIn(*e, baseFont()), withSign);

    const MBoxSize big = measureIn(*e, sized(480));
    EXPECT_GT(big.height(), withSign.height());
    // Going back to the smaller font must give the first box again, so the 480 pixel box must not
    // be handed out for it.
    EXPECT_EQ(measureIn(*e, baseFont()), withSign);

    // A parenthesized call leaves the bare box alone, also for a term leaf.
    std::unique_ptr<MExpression> leaf(t("x"));
    // The parenthesized box is measured first on purpose: if it were stored as the leaf's own box,
    // the bare call below would return it and the widths would be equal.
    const MBoxSize wrapped = measureIn(*leaf, baseFont(), false, true);
    EXPECT_LT(measureIn(*leaf, baseFont()).width(), wrapped.width());

    // The notation preferences change the box without touching the tree.
    std::unique_ptr<MExpression> floor(node(K::GreatestInteger, t("x")));
    setGreatIntStyle(1);
    const MBoxSize brackets = measureIn(*floor, baseFont());
    setGreatIntStyle(3);
    // The node is not invalidated after the style changes. A cache that ignored the preference
    // would return the box of the brackets.
    EXPECT_NE(measureIn(*floor, baseFont()), brackets);

    // The painter's colour does not matter.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    setupPainter(&painter, 0x0000FF, 1.0);
    MIntPoint origin(0, 0);
    // Also shows that a box measured with a painter on an image equals the one measured earlier
    // with no painter.
    EXPECT_EQ(
        MExpressionLayout::drawExpression(*e, &painter, origin, baseFont(), false, false, false, true, false),
        withSign);
}

// Generation workers measure their own trees without a painter, each with its own measuring font.
TEST_F(ExpressionLayout, WorkerThreadsMeasureTheirOwnTrees)
{
    // The reference boxes come from the main thread, in the order of everyKind(), and are complete
    // before any worker starts.
    std::vector<MBoxSize> expected;
    for (const KindCase& c : everyKind()) {
        std::unique_ptr<MExpression> e(c.build());
        expected.push_back(measureIn(*e, baseFont()));
    }
    // Created at full size, so the outer vector does not move while threads run. Each worker
    // appends only to its own element and needs no lock.
    std::vector<std::vector<MBoxSize>> results(4);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < results.size(); ++w) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The rest is captured by reference, which holds because the threads are joined
        // before results goes out of scope.
        workers.emplace_back([&, w] {
            for (const KindCase& c : everyKind()) {
                std::unique_ptr<MExpression> e(c.build());
                // measure() takes no font, so the comparison below also requires that its default
                // gives the same boxes as baseFont().
                results[w].push_back(e->measure());
            }
        });
    }
    // The results may be read only after every worker has been joined. Destroying a std::thread
    // that is still joinable would end the program.
    for (std::thread& worker : workers)
        worker.join();
    for (const std::vector<MBoxSize>& r : results)
        EXPECT_EQ(r, expected);
}

// ---- Values drawn through the layout ----

TEST_F(ExpressionLayout, SubscriptExpressionsAreLaidOut)
{
    // x with the subscript n+1: the plus of the subscript is painted by the layout.
    MTerm term(1);
    term.variablesRef().append(MVariableEntry('x', 1, std::make_unique<MMathObject>(MExpression("n+1"))));
    std::unique_ptr<MExpression> e(new MExpression(term));
    const RecordingEngine& engine = record(*e);
    // The coefficient 1 is not written, so the first run is "x" and the subscript follows it.
    EXPECT_EQ(engine.joined(), "xn" + glyph(11) + "1");
    ASSERT_GE(engine.texts.size(), 2u);
    // Confirms that run 1 is the subscript's first letter before its position is compared with
    // that of the x.
    ASSERT_EQ(engine.texts[1].text, QStringLiteral("n"));
    EXPECT_GT(engine.texts[1].position.y(), engine.texts[0].position.y());

    // The measure without a painter is the box the layout paints.
    MMathObject sub(MExpression("n+1"));
    // drawMathObject takes no font argument; the size set on the object decides. The result is
    // therefore compared with the bare expression measured at 140 pixels.
    sub.setSize(140);
    MIntPoint origin(0, 0);
    const MBoxSize measured = MExpressionLayout::drawMathObject(sub, nullptr, origin, true);
    EXPECT_EQ(measured, measureIn(sub.expression(), sized(140)));
}

// ---- Pictures ----

QImage renderLine(const MExpression& e)
{
    QImage image(260, 90, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.5);
    MIntPoint origin(150, -500);
    MExpressionLayout::drawExpression(e, &painter, origin, baseFont(), false, false, false, false, false);
    return image;
}

struct GoldenCase
{
    const char* name;
    std::function<MExpression*()> build;
};

// The names double as file names of the stored images. The first entry is also the one that the
// shift check uses, so replacing it changes that check as well.
const GoldenCase kGoldens[] = {
    {"line_with_fraction",
        [] { return node(K::Sum, node(K::Product, n(3), t("x")), node(K::Quotient, n(1), n(2)), t("-y")); }},
    {"root_with_index", [] { return node(K::Root, n(3), node(K::Sum, node(K::Power, t("x"), n(2)), n(1))); }},
};

QString goldenPath(const char* name)
{
    // Built from the source directory, not the working directory, so the test finds the images
    // wherever it is started.
    return testsupport::sourceDir() + "/tests/Common/notation/golden/" + name + ".png";
}

TEST(ExpressionLayoutPictures, GoldenImages)
{
    for (const GoldenCase& c : kGoldens) {
        std::unique_ptr<MExpression> e(c.build());
        // Filled by the comparison and printed with the case name, so a failure says which picture
        // differs.
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(renderLine(*e), goldenPath(c.name), &message))
            << c.name << ": " << message.toStdString();
    }
    // All pictures have gone through the loop by now. In regenerating mode the test stops here, so
    // the shifted picture below is not passed to matchesGolden.
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden images written";

    // The comparison catches a fraction whose parts moved by a few pixels.
    std::unique_ptr<MExpression> e(kGoldens[0].build());
    QString message;
    EXPECT_FALSE(testsupport::matchesGolden(
        testsupport::shifted(renderLine(*e), 3, 0), goldenPath(kGoldens[0].name), &message));
}

// Paints a sum to a PDF and reads it back with an external tool, which shows that the glyphs are
// stored as text that can be extracted and not just as shapes. Where the tool is not installed the
// test is skipped.
TEST(ExpressionLayoutPictures, PdfPageReadsBack)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The inner block matters: at its end the painter is destroyed first and then the writer,
        // which completes the file before pdftotext opens it.
        QPdfWriter writer(path);
        // At 1440 dots per inch one device unit is one twip, so the origin below lies one inch to
        // the right and one inch down.
        writer.setResolution(1440);
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        std::unique_ptr<MExpression> e(node(
            K::Sum, node(K::Sin, t("x")), node(K::Log, n(2), t("y")), node(K::Quotient, t("a"), t("b"))));
        MIntPoint origin(1440, -1440);
        MExpressionLayout::drawExpression(
            *e, &painter, origin, baseFont(), false, false, false, false, false);
    }
    QProcess process;
    // The option -raw keeps the text in the order of the page's content, and the final "-" sends
    // it to standard output, where it can be read without a second file.
    process.start(pdftotext, {QStringLiteral("-raw"), path, QStringLiteral("-")});
    // Also false when the program could not be started, so the test fails here and does not go on
    // to search an empty text.
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("sin"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("log"))) << text.toStdString();
    // None of these letters occurs in "sin" or "log", so each one found proves that its own run
    // was stored. They are looked up one by one because the tool decides on the spaces and line
    // breaks between runs.
    for (const char* letter : {"x", "y", "a", "b"})
        EXPECT_TRUE(text.contains(QLatin1String(letter))) << letter << " in " << text.toStdString();
}

} // namespace

} // namespace test_mexpressionlayout
