/*
 * Checks MOrderedPair and MOrderedNTuple: their text and markup, quadrant names, comparison,
 * resizing, archive records, random shifts and layout. The helpers pair() and tuple() build values
 * from short texts passed through ex(), so components have been tidied before a check sees them.
 * Tuple indices count from 0, and the empty tuple is a valid value with its own placeholder text.
 * The random groups seed the generator before drawing, which makes a failing seed repeatable, and
 * they check bounds instead of exact results.
 */
#include "objects/morderedpair.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"
#include "values/mpoint.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace test_morderedpair {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Read and tidied as the maths reader does.
MExpression ex(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

// Both texts go through ex(), so expected strings show the tidied form and not the raw reading.
MOrderedPair pair(const char* x, const char* y)
{
    return MOrderedPair(ex(x), ex(y));
}

MOrderedNTuple tuple(std::initializer_list<const char*> parts)
{
    MOrderedNTuple t;
    // The count must be set first: setComponent() refuses an index outside it, and setCount()
    // resets the components to 0.
    t.setCount(int(parts.size()));
    int i = 0;
    for (const char* p : parts)
        t.setComponent(i++, ex(p));
    return t;
}

// Lays out a 32-bit integer lowest byte first, to build damaged records by hand: 1 becomes 01 00
// 00 00 and -1 becomes FF FF FF FF. The unsigned cast keeps the shifts free of sign extension.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

} // namespace

TEST(OrderedPairText, LinearAndBracketForms)
{
    struct Case
    {
        MOrderedPair value;
        const char* linear;
        const char* bracket;
    };
    // A default pair is (0, 0), so unlike a tuple it has no empty state. A pair made from a point
    // takes its coordinates as decimals, giving -1.5 and not a fraction.
    const Case cases[] = {
        {MOrderedPair(), "(0, 0)", "[(0, 0)]"},
        {pair("3", "-1/2"), "(3, -1 / 2)", "[(3, -1 / 2)]"},
        {pair("x+1", "2y"), "(x + 1, 2y)", "[(x + 1, 2y)]"},
        {MOrderedPair(MPoint(2.0, -1.5)), "(2, -1.5)", "[(2, -1.5)]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(c.value.toLinearText()), c.linear);
        EXPECT_EQ(str(c.value.toBracketText()), c.bracket);
    }
}

TEST(OrderedPairText, TupleFormsAndTheEmptyTuple)
{
    EXPECT_EQ(str(tuple({"1", "x^2", "-3"}).toLinearText()), "(1, (x) ^ 2, -3)");
    EXPECT_EQ(str(tuple({"1", "x^2", "-3"}).toBracketText()), "[(1, (x) ^ 2, -3)]");
    // With no components there is nothing to compare or typeset, so largestNumber() and both
    // markup formats report false while the text forms fall back to a placeholder.
    const MOrderedNTuple empty;
    EXPECT_EQ(str(empty.toLinearText()), "(Empty n-tuple)");
    EXPECT_EQ(str(empty.toBracketText()), "[(Empty n-tuple)]");
    double largest = 0;
    EXPECT_FALSE(empty.largestNumber(largest));
    EXPECT_FALSE(empty.hasMarkup(MarkupFormat::Latex));
    EXPECT_FALSE(empty.hasMarkup(MarkupFormat::AsciiMath));
}

TEST(OrderedPairQuadrant, NamesWherePointsLie)
{
    struct Case
    {
        const char* x;
        const char* y;
        const char* name;
    };
    // The origin lies on both axes and so has to be recognised before either of them. A coordinate
    // written 1-1 counts as zero, which puts that point on the y-axis.
    const Case cases[] = {
        {"0", "0", "origin"},
        {"0", "5", "y-axis"},
        {"-2", "0", "x-axis"},
        {"3", "4", "I"},
        {"-3", "4", "II"},
        {"-1", "-1", "III"},
        {"1/2", "-7", "IV"},
        {"1-1", "2", "y-axis"},
        {"x", "1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(pair(c.x, c.y).quadrantName()), c.name) << c.x << ", " << c.y;
}

// LaTeX parentheses are plain around flat components and stretch with \left once a component is a
// built-up fraction such as x/(x+1). AsciiMath opens with a plain parenthesis in both cases.
TEST(OrderedPairMarkup, ParenthesesFollowFlatness)
{
    struct Case
    {
        MOrderedPair value;
        const char* latexStart;
        const char* asciiStart;
    };
    const Case cases[] = {
        {pair("1", "2"), "(", "("},
        {pair("x/(x+1)", "2"), "\\left(", "("},
    };
    QStringList latex;
    QStringList ascii;
    for (const Case& c : cases) {
        ASSERT_TRUE(c.value.hasMarkup(MarkupFormat::Latex));
        const std::string l = str(c.value.markup(MarkupFormat::Latex));
        const std::string a = str(c.value.markup(MarkupFormat::AsciiMath));
        // rfind() from position 0 can match only at the very start, so this is a prefix test that
        // does not search the rest of the string.
        EXPECT_EQ(l.rfind(c.latexStart, 0), 0u) << l;
        EXPECT_EQ(a.rfind(c.asciiStart, 0), 0u) << a;
        // Two conditions in one: the flat pair must have no \left anywhere, and the tall pair must
        // have one.
        EXPECT_EQ(l.find("\\left") == std::string::npos, std::string(c.latexStart) == "(") << l;
        latex << QString::fromStdString(l);
        ascii << QString::fromStdString(a);
    }
    const MOrderedNTuple three = tuple({"1", "x^2", "x/2"});
    latex << QString::fromUtf8(three.markup(MarkupFormat::Latex).toByteArray());
    ascii << QString::fromUtf8(three.markup(MarkupFormat::AsciiMath).toByteArray());
    QString error;
    EXPECT_TRUE(testsupport::checkMathJaxLatex(latex, &error)) << error.toStdString();
    EXPECT_TRUE(testsupport::checkAsciiMath(ascii, &error)) << error.toStdString();
}

TEST(OrderedPairCompare, EqualityHashAndDuplicates)
{
    // Components are compared as mathematics: x+1 equals 1+x, and 4/2 equals 2. Their order still
    // counts, both for equality and for the hash.
    EXPECT_EQ(pair("x+1", "2"), pair("1+x", "4/2"));
    EXPECT_NE(pair("1", "2"), pair("2", "1"));
    EXPECT_NE(pair("1", "2").hashCode(), pair("2", "1").hashCode());
    EXPECT_NE(tuple({"1", "2"}).hashCode(), tuple({"2", "1"}).hashCode());
    EXPECT_EQ(tuple({"1", "2", "x"}), tuple({"1", "2", "x"}));
    // The count is part of a tuple's identity, so a trailing 0 makes a different tuple.
    EXPECT_NE(tuple({"1", "2"}), tuple({"1", "2", "0"}));

    struct Case
    {
        std::vector<MOrderedPair> pairs;
        bool duplicate;
    };
    // The duplicate in the last row is neither adjacent nor spelled alike: the first and third
    // pairs match because 2/2 equals 1.
    const Case cases[] = {
        {{}, false},
        {{pair("1", "2")}, false},
        {{pair("1", "2"), pair("2", "1"), pair("0", "0")}, false},
        {{pair("1", "2"), pair("3", "4"), pair("2/2", "2")}, true},
    };
    // For the empty vector data() may be null, so a count of 0 must return before any pair is
    // read.
    for (const Case& c : cases)
        EXPECT_EQ(containsDuplicatePair(c.pairs.data(), int(c.pairs.size())), c.duplicate);
}

TEST(OrderedPairTuple, SizeChangesAndBounds)
{
    MOrderedNTuple t(ex("1"), ex("2"), ex("3"));
    EXPECT_EQ(t.count(), 3);
    // Valid indices are 0 to count - 1. With three components, 3 and -1 are refused and the tuple
    // keeps its values.
    EXPECT_FALSE(t.setComponent(3, ex("9")));
    EXPECT_FALSE(t.setComponent(-1, ex("9")));
    EXPECT_EQ(str(t.toLinearText()), "(1, 2, 3)");
    MOrderedPair out = pair("7", "8");
    // Conversion needs exactly two components; on failure the output pair keeps its former value.
    EXPECT_FALSE(t.toOrderedPair(out));
    EXPECT_EQ(out, pair("7", "8"));
    t.setCount(2);
    // Shrinking does not keep the leading components: the old 1 and 2 are gone and both places
    // read 0.
    EXPECT_EQ(str(t.toLinearText()), "(0, 0)");
    ASSERT_TRUE(t.setComponent(1, ex("x")));
    ASSERT_TRUE(t.toOrderedPair(out));
    EXPECT_EQ(out, pair("0", "x"));
    // A component given to itself survives the copy.
    t.setComponents(*t.component(1), *t.component(0), *t.component(1));
    // From (0, x) the call passes x, 0, x and also grows the tuple to three. The arguments refer
    // to the tuple's own components, so they must be copied before its storage changes.
    EXPECT_EQ(str(t.toLinearText()), "(x, 0, x)");
    double largest = 0;
    EXPECT_TRUE(tuple({"-1", "2.5", "1"}).largestNumber(largest));
    EXPECT_DOUBLE_EQ(largest, 2.5);
    // A NaN makes an expression illegal, and one such component makes the pair or tuple illegal
    // too. A variable has no value yet but is legal.
    const MExpression illegal(std::nan(""));
    EXPECT_TRUE(MOrderedNTuple(ex("1"), illegal, ex("2")).isIllegal());
    EXPECT_TRUE(MOrderedPair(ex("1"), illegal).isIllegal());
    EXPECT_FALSE(pair("1", "x").isIllegal());
}

TEST(OrderedPairRecord, RoundTripsAndRefusesNewerVersions)
{
    MOrderedPair p = pair("3", "-x/2");
    MOrderedPair loadedPair;
    testsupport::loadRecord(loadedPair, testsupport::storeRecord(p));
    EXPECT_EQ(loadedPair, p);
    // Equality accepts differently written components, so the texts are compared as well to show
    // that the form survives the record.
    EXPECT_EQ(str(loadedPair.toLinearText()), str(p.toLinearText()));

    const MOrderedNTuple tuples[] = {MOrderedNTuple(), tuple({"1", "x+y", "2^3", "-5"})};
    for (MOrderedNTuple t : tuples) {
        // Starts with three components so that loading has to replace them, shrinking to none for
        // the first tuple and growing to four for the second.
        MOrderedNTuple loaded(ex("9"), ex("9"), ex("9"));
        testsupport::loadRecord(loaded, testsupport::storeRecord(t));
        EXPECT_EQ(loaded, t);
    }

    QByteArray future = testsupport::storeRecord(p);
    // The record begins with its version, lowest byte first, so setting byte 0 to 2 announces a
    // version above the current 1.
    future[0] = 2;
    EXPECT_THROW(testsupport::loadRecord(loadedPair, future), MLoadingFutureVersionException);
    MOrderedNTuple t = tuple({"1", "2"});
    QByteArray futureTuple = testsupport::storeRecord(t);
    futureTuple[0] = 2;
    EXPECT_THROW(testsupport::loadRecord(t, futureTuple), MLoadingFutureVersionException);
}

TEST(OrderedPairRecord, DamagedTupleCountsRaiseArchiveErrors)
{
    // A negative count, a count larger than the data and a huge one must all end in an archive
    // exception. 1 << 30 would ask for over a billion components, so a failed allocation must not
    // surface as a different error.
    const qint32 counts[] = {-1, 3, 1 << 30};
    for (qint32 n : counts) {
        // Version 1, the count, and no components at all.
        MOrderedNTuple t;
        EXPECT_THROW(testsupport::loadRecord(t, int32(1) + int32(n)), MArchiveException) << n;
    }
    MOrderedPair p;
    // The version is there but neither coordinate follows it.
    EXPECT_THROW(testsupport::loadRecord(p, int32(1)), MArchiveException);
}

TEST(OrderedPairRandom, NeighbourStaysOnTheStepGrid)
{
    const MOrderedPair start = pair("2", "-3");
    for (unsigned seed = 1; seed <= 60; ++seed) {
        seedRandom(seed);
        // The range limits the distance per coordinate and the step sets the grid. From 2 with
        // range 2 and step 1, x can be a whole number from 0 to 4, and the two coordinates may not
        // both stay put.
        const MOrderedPair n = start.randomNeighbour(2.0, ex("1"));
        double x = 0;
        double y = 0;
        ASSERT_TRUE(n.x().evaluate(x) && n.y().evaluate(y));
        EXPECT_NE(n, start);
        EXPECT_LE(std::fabs(x - 2), 2.0);
        EXPECT_LE(std::fabs(y + 3), 2.0);
        EXPECT_DOUBLE_EQ(x, std::round(x));

        // Half steps: the count is range / step = 4 steps either way.
        const MOrderedPair h = start.randomNeighbour(2.0, ex("-1/2"));
        ASSERT_TRUE(h.x().evaluate(x) && h.y().evaluate(y));
        EXPECT_NE(h, start);
        EXPECT_LE(std::fabs(x - 2), 2.0);
        EXPECT_DOUBLE_EQ(2 * x, std::round(2 * x));
    }
}

TEST(OrderedPairRandom, ZeroOrSymbolicStepCountsAsOne)
{
    const MOrderedPair start = pair("1", "1");
    seedRandom(7);
    // Multiples of the step 0 are 0: the neighbour is the pair itself.
    EXPECT_EQ(start.randomNeighbour(3.0, ex("0")), start);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        seedRandom(seed);
        // A step without a value moves by whole multiples of it, at most range of them.
        const MOrderedPair n = start.randomNeighbour(2.0, ex("a"));
        double x = 0;
        double y = 0;
        // Setting a to 1 turns the symbolic shift into its number of steps, so the distance from
        // the start can be held against the range.
        ASSERT_TRUE(n.x().evaluate(x, 'a', 1.0) && n.y().evaluate(y, 'a', 1.0));
        // At least one coordinate must have moved, and any move by this step leaves the variable
        // in the result.
        EXPECT_TRUE(n.x().hasVariable('a') || n.y().hasVariable('a'));
        EXPECT_LE(std::fabs(x - 1), 2.0);
        EXPECT_LE(std::fabs(y - 1), 2.0);
    }
}

TEST(OrderedPairRandom, PerturbAlwaysChangesAndEnds)
{
    struct Case
    {
        const char* x;
        const char* y;
        int range;
    };
    // A zero range on (0, 0) could shift by nothing for ever: it counts as 1.
    const Case cases[] = {{"0", "0", 0}, {"0", "0", -5}, {"2", "2", 1}, {"3", "-1", 4}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            seedRandom(seed);
            MOrderedPair p = pair(c.x, c.y);
            // Changes p in place, so the comparison below builds the starting pair afresh.
            p.perturb(c.range);
            EXPECT_NE(p, pair(c.x, c.y)) << c.x << ", " << c.y << " seed " << seed;
            double x = 0;
            double y = 0;
            ASSERT_TRUE(p.x().evaluate(x) && p.y().evaluate(y));
            // Ranges below 1 count as 1, and the 4 leaves room for the starting coordinates, at
            // most 3 in size. For (3, -1) with range 4 the bound is 8, while a shift by the full
            // range takes 3 only to 7.
            const double reach = std::max(1, c.range) + 4;
            EXPECT_LE(std::fabs(x), reach);
            EXPECT_LE(std::fabs(y), reach);
        }
    }
}

TEST(OrderedPairLayout, MeasureMatchesPaintAndTheEmptyTupleText)
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);

    const MOrderedPair p = pair("x/(x+1)", "2");
    const MOrderedNTuple three = tuple({"1", "2", "3"});
    const MOrderedNTuple empty;
    // Pairs and tuples are drawn through their common base, so one loop holds them to the same
    // layout rules.
    const MPrintable* items[] = {&p, &three, &empty};
    for (const MPrintable* item : items) {
        MIntPoint probe(100, -900);
        // A last argument of 1 measures and leaves the point where it was; 0 paints, returns the
        // same box and moves x on by its width. Callers that place items side by side rely on
        // both.
        const MBoxSize measured = item->draw(&painter, probe, 1);
        EXPECT_EQ(probe, MIntPoint(100, -900));
        MIntPoint at(100, -900);
        EXPECT_EQ(item->draw(&painter, at, 0), measured);
        EXPECT_EQ(at.x, 100 + measured.width());
    }

    MIntPoint origin(0, 0);
    // The painted placeholder is capitalised differently from the linear text "(Empty n-tuple)",
    // so the two strings cannot be swapped. Measuring works without a painter, as the null
    // pointers here show.
    const MBoxSize text = drawTextBox(nullptr, baseFont(), "(Empty N-Tuple)", origin, true);
    EXPECT_EQ(empty.draw(nullptr, origin, 1), text);
    // The quotient makes the pair taller than a row of digits, and its parentheses follow it.
    EXPECT_GT(p.draw(nullptr, origin, 1).height(), pair("1", "2").draw(nullptr, origin, 1).height());
    EXPECT_GT(three.draw(nullptr, origin, 1).width(), tuple({"1", "2"}).draw(nullptr, origin, 1).width());
}

} // namespace test_morderedpair
