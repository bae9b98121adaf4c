/*
 * Checks the shorteners for SVG attribute values by table: each row pairs an input with the exact
 * text expected back. Several tables also hold inputs that must come back unchanged, so rewriting
 * too much fails as surely as rewriting too little. The last test calls the helpers for single
 * commands directly, since they pass a current point along by reference and each result depends on
 * the calls before it.
 */
#include "online/svg/msvgvalues.h"

#include <gtest/gtest.h>

namespace test_msvgvalues {

namespace {

struct Case
{
    const char* in;
    const char* out;
};

TEST(SvgValues, ShortColor)
{
    // A six-digit colour shrinks only if each pair repeats its digit: #aabbcc gives #ABC, while
    // #12abcd keeps its length and its lower case. A name is used where it is shorter than the hex
    // form (red) and replaced where it is longer (black).
    const Case cases[] = {{"#ff0000", "red"}, {"#F00", "red"}, {"#000000", "#000"}, {"#ffffff", "#FFF"},
        {"#aabbcc", "#ABC"}, {"#12abcd", "#12abcd"}, {"black", "#000"}, {"BLACK", "#000"}, {"none", "none"},
        {"Red", "Red"}, {"", ""}, {"#aabbc", "#aabbc"}};
    for (const Case& c : cases)
        EXPECT_EQ(shortColor(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SvgValues, ShortTransform)
{
    // An entry as small as 6.12323e-17 counts as zero, so that row is still a pure scale. Equal
    // factors are written once, unequal ones as a pair, and the zero before a decimal point is
    // dropped.
    const Case cases[] = {{"matrix(1,0,0,1,0,0)", "scale(1)"}, {"matrix(0.5,0,0,0.5,0,0)", "scale(.5)"},
        {"matrix(2,0,0,-0.5,0,0)", "scale(2,-.5)"}, {"matrix(-0.25,0,0,-0.25,0,0)", "scale(-.25)"},
        {"matrix(1, 0, 0, 1, 0, 0)", "scale(1)"},
        {"matrix(0.8,6.12323e-17,-6.12323e-17,0.8,0,0)", "scale(.8)"},
        {"matrix(0.0666667,0,0,-0.0666667,0,0)", "scale(.0666667,-.0666667)"},
        // Moving, rotating and malformed matrices, and other transforms, stay as they are.
        {"matrix(1,0,0,1,10,20)", "matrix(1,0,0,1,10,20)"}, {"matrix(0,1,-1,0,0,0)", "matrix(0,1,-1,0,0,0)"},
        {"translate(5,5)", "translate(5,5)"}, {"scale(1)", "scale(1)"},
        {"matrix(1,0,0,1,0)", "matrix(1,0,0,1,0)"}, {"matrix(1,0,0,1,0,x)", "matrix(1,0,0,1,0,x)"},
        {"matrix(1,0,0,1,0,0) scale(2)", "matrix(1,0,0,1,0,0) scale(2)"},
        {"matrix(1,0,,1,0,0)", "matrix(1,0,,1,0,0)"}};
    for (const Case& c : cases)
        EXPECT_EQ(shortTransform(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SvgValues, ShortPathDataWithClosing)
{
    // In the first row L30,20 keeps y at 20 and becomes H30, then L30,-5 keeps x and becomes V-5.
    // Relative form is used where it is shorter: from 10 to 15 is h5, not H15. The step from 10.5
    // to 10.7 must print as 0.2, although binary subtraction does not give exactly that.
    const Case cases[] = {{"M10,20 L30,20 L30,-5", "M10,20H30V-5"},
        {"M0,0 L10,10 L20,5 L0,0", "M0,0L10,10L20,5z"}, {"M10,-20 L15,-20", "M10-20h5"},
        {"M10,10 L-5,20", "M10,10-5,20"}, {"M10.5,20 L10.7,25", "M10.5,20l0.2,5"},
        {"M0,0 L10,0 L0,0", "M0,0H10z"}, {"M0,0 C10,0 20,10 20,20", "M0,0C10,0 20,10 20,20"},
        {"M100,100 C110,100 120,110 120,120", "M100,100c10,0 20,10 20,20"},
        {"M0,0 C100,-200 300,-300 400,-100 ", "M0,0C100-200 300-300 400-100"},
        // Left alone: no space, a close, an exponent, a second subpath, relative or other commands,
        // arcs, and shapes the walk does not know.
        {"M1,2", "M1,2"}, {"M1,2 L3,4 Z", "M1,2 L3,4 Z"}, {"M1,2 L1e-05,4", "M1,2 L1e-05,4"},
        {"M1,2 L3,4 M5,6 L7,8", "M1,2 L3,4 M5,6 L7,8"}, {"M1,2 l3,4", "M1,2 l3,4"},
        {"M1,2 A5,5 0 0 1 10,10", "M1,2 A5,5 0 0 1 10,10"}, {"M1,2 L3,4,5,6", "M1,2 L3,4,5,6"},
        {"M1,2 L3", "M1,2 L3"}, {"L1,2 L3,4", "L1,2 L3,4"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(shortPathData(QString::fromUtf8(c.in), true), QString::fromUtf8(c.out)) << c.in;
}

TEST(SvgValues, ShortPathDataWithoutClosing)
{
    // Offsets are taken from the previous point: 110.5-100.5 is 10 and 190.25-200.25 is -10, hence
    // l10-10. Without closing, a line back to the start is written out as H0 or L0,0, not z.
    const Case cases[] = {{"M100.5,200.25 L110.5,190.25 L120.5,180.25", "M100.5,200.25l10-10l10-10"},
        // Only every other command of a run loses its letter.
        {"M150,150 L140,140 L130,130 L120,120", "M150,150l-10-10-10-10l-10-10"},
        {"M0,0 L10,0 L0,0", "M0,0H10H0"}, {"M0,0 L10,10 L20,5 L0,0", "M0,0L10,10L20,5L0,0"}};
    for (const Case& c : cases)
        EXPECT_EQ(shortPathData(QString::fromUtf8(c.in), false), QString::fromUtf8(c.out)) << c.in;
}

TEST(SvgValues, PolylinePoints)
{
    // Extra spaces between or after points do no harm, but one malformed point empties the whole
    // result instead of giving a partial path.
    const Case cases[] = {{"10,10 20,10 20,20 ", "M10,10H20V20"}, {"10,10  20,10", "M10,10H20"},
        {"0,0 500,-500 1000,0 ", "M0,0L500-500L1000,0"}, {"", ""}, {"10 10 20 20", ""}, {"1,2,3 4,5", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(pointsToPathData(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(pointsToPathCommands(QStringLiteral(" 1,2 3,4 ")), QStringLiteral("M1,2 L3,4"));
}

TEST(SvgValues, CurrentPointFollowsEveryCommand)
{
    // Both are read and updated by each call. L10,0 moves the point to (10,0), which is why the
    // curve below comes out relative as c0,5 10,5 10,10 and ends at (20,10).
    double x = 0;
    double y = 0;
    EXPECT_EQ(shortLineTo(QStringLiteral("L10,0"), x, y), QStringLiteral("H10"));
    EXPECT_EQ(shortCurveTo(QStringLiteral("C10,5 20,5 20,10"), x, y), QStringLiteral("c0,5 10,5 10,10"));
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(splitPathCommands(QStringLiteral("M1,2 L3,4  C1,1 2,2 3,3 ")),
        (QStringList {QStringLiteral("M1,2"), QStringLiteral("L3,4"), QStringLiteral("C1,1 2,2 3,3")}));
}

} // namespace

} // namespace test_msvgvalues
