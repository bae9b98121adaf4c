/*
 * Exercises a summation made of index, lower limit, upper limit and body, built either from four
 * expressions or from a sentence with bracketed phrases. The tests keep two states apart:
 * complete, when the phrases were found, and valid, when the parts can also be used. Text,
 * equality, hash, markup, layout and stored records are then checked on objects made in either
 * way. A sample list at the end feeds the same type to the shared contract suite, which is
 * instantiated after the specialization it draws on.
 */
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "objects/msummation.h"

#include "expression/mexpression.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"

#include "attachedcontract.h"
#include "calculustest.h"
#include "markupcheck.h"

#include <QFont>

#include <gtest/gtest.h>

namespace test_msummation {

using calculustest::e;
using calculustest::int32Bytes;

namespace {

// sum from i = 1 to n of body.
MSummation summation(const char* body, const char* upper = "n")
{
    // The index i and the lower limit 1 are fixed, so a test that needs another index or lower
    // limit calls the four-expression constructor itself.
    return MSummation(e("i"), e("1"), e(upper), e(body));
}

} // namespace

// ---- The verbal reader ----

TEST(SummationReader, VerbalForms)
{
    // A text can be complete and still invalid, but in this table an incomplete one is never
    // valid.
    struct Case
    {
        const char* text;
        bool complete;
        bool valid;
    };
    // Blanks outside the outer brackets do no harm, while one blank between the opening bracket
    // and the word sum defeats the reading. Upper case, a leading "the" and even "thesum" are
    // accepted; "total" is not.
    const Case cases[] = {
        {"[sum from [x = 1] to [100] of [xx]]", true, true},
        {"[SUM FROM [x = 1] TO [100] OF [xx]]", true, true},
        {"[The Sum from [x = 1] to [100] of [xx]]", true, true},
        {"[thesum from [x = 1] to [100] of [xx]]", true, true},
        // Phrases in any order, other words between them ignored.
        {"[sum of [xx] taken from [x = 1] up to [100]]", true, true},
        {"sum from [x = 1] to [100] of [xx]", true, true},
        {"  [sum from [x = 1] to [100] of [xx]]  ", true, true},
        // Not a summation at all.
        {"[sum from [x = 1] to [100]]", false, false},
        {"[sum from [x = 1] of [xx]]", false, false},
        {"[sum to [100] of [xx]]", false, false},
        {"[total from [x = 1] to [100] of [xx]]", false, false},
        {"[ sum from [x = 1] to [100] of [xx]]", false, false},
        {"[sum from [x = 1] to [100] of [xx]", false, false},
        {"", false, false},
        // An index without exactly one "=" is no identity 0 = 0: the summation is there but unusable.
        {"[sum from [x] to [100] of [xx]]", true, false},
        {"[sum from [x = 1 = 2] to [100] of [xx]]", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MSummation s(c.text);
        EXPECT_EQ(s.isComplete(), c.complete);
        EXPECT_EQ(s.isValid(), c.valid);
        // The parts come as a full set of four or as none. "[sum from [x] to [100] of [xx]]" is
        // invalid for want of an equals sign, yet it still reports 4 children.
        EXPECT_EQ(s.children().size(), c.complete ? 4 : 0);
        // Reading by kind goes by completeness too, so it also yields an object for a summation
        // that is complete but invalid.
        EXPECT_EQ(MAttachedObject::readText(MSummation::kKind, c.text) != nullptr, c.complete);
    }
}

TEST(SummationReader, PhrasesInAnyOrderReadTheSameSummation)
{
    const MSummation a("[sum from [k = 0] to [n + 1] of [2k - 1]]");
    const MSummation b("[sum of [2k - 1] to [n + 1] from [k = 0]]");
    // The accessors below return pointers that are dereferenced unchecked, so the test has to stop
    // here if the text did not read.
    ASSERT_TRUE(a.isValid());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.toLinearText(), b.toLinearText());
    // The phrase "k = 0" is split at its equals sign into the index variable k and the lower limit
    // 0.
    EXPECT_TRUE(a.indexVariable()->isIdenticalTo(e("k")));
    EXPECT_TRUE(a.lowerLimit()->isIdenticalTo(e("0")));
}

TEST(SummationReader, TextWrittenReadsBackEqual)
{
    for (const char* text :
        {"[sum from [x = 1] to [100] of [xx]]", "[sum from [j = -2] to [2m] of [(j + 1)/(j^2 + 5)]]",
            "[sum from [i = 1] to [n] of [sin(i) + i]]"}) {
        SCOPED_TRACE(text);
        const MSummation s(text);
        // Two incomplete summations compare equal, so the comparison below means something only
        // once the first reading is known to be valid.
        ASSERT_TRUE(s.isValid());
        const MSummation again(s.toBracketText().constData());
        EXPECT_TRUE(again.isValid()) << s.toBracketText().constData();
        EXPECT_TRUE(again == s) << s.toBracketText().constData();
    }
}

TEST(SummationReader, NestingIsBounded)
{
    // Deeper than any reader allows: refused without exhausting the stack.
    std::string text = "x";
    // Each pass wraps the text so far as the body of a new summation, so the nesting grows from
    // the inside out to 400 levels.
    for (int i = 0; i < 400; ++i)
        text = "[sum from [x = 1] to [2] of [" + text + "]]";
    const MSummation s(text.c_str());
    // Just validity is pinned; whether the outermost summation still counts as complete is left
    // open.
    EXPECT_FALSE(s.isValid());
}

// ---- Text ----

TEST(SummationText, LinearAndBracketText)
{
    const MSummation s(e("x"), e("1"), e("100"), e("x^2"));
    CString body;
    MExpression square = e("x^2");
    // The body's expected text comes from the expression writer itself, so this test pins the
    // frame around it: the words, the tight brackets of the index phrase and the blanks inside
    // those of the upper limit.
    toBracketText(square, body, true);
    const CString expected = CString("sum from [x = 1] to [ 100 ] of ") + body;
    EXPECT_STREQ(s.toLinearText().constData(), expected.constData());
    EXPECT_STREQ(s.toBracketText().constData(), (CString("[") + expected + "]").constData());
    EXPECT_STREQ(s.linearText().constData(), expected.constData());
}

// ---- Equality and hash ----

TEST(SummationEquality, CompleteAndIncomplete)
{
    const MSummation empty;
    // Without its from and to phrases this text leaves the same incomplete state as the default
    // constructor.
    const MSummation alsoEmpty("[sum of [x]]");
    const MSummation full = summation("i + 1");
    struct Case
    {
        // The rows hold references, so the summations named outside the table must live as long as
        // it does.
        const MSummation& a;
        const MSummation& b;
        bool equal;
    };
    // The terms are swapped but the value is the same: bodies are compared by value, not by the
    // order in which they are written.
    const MSummation sameValue = summation("1 + i");
    const MSummation otherBody = summation("i + 2");
    const MSummation otherUpper = summation("i + 1", "m");
    const MSummation otherLower(e("i"), e("0"), e("n"), e("i + 1"));
    // The body keeps the letter i, so the index is the sole difference from the full summation.
    const MSummation otherIndex(e("j"), e("1"), e("n"), e("i + 1"));
    const Case cases[] = {
        {empty, alsoEmpty, true},
        // An incomplete summation equals only an incomplete one.
        {empty, full, false},
        {full, empty, false},
        {full, sameValue, true},
        {full, otherBody, false},
        {full, otherUpper, false},
        {full, otherLower, false},
        {full, otherIndex, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal)
            << c.a.toLinearText().constData() << " vs " << c.b.toLinearText().constData();
        // The member function is asked as well as the operator, so that the two ways to compare
        // cannot drift apart.
        EXPECT_EQ(c.a.equals(c.b), c.equal);
    }
}

TEST(SummationEquality, Hash)
{
    EXPECT_EQ(MSummation().hash(), 0);
    // Summations that compare equal must hash equal, so the hash may not depend on the order of
    // the terms either.
    EXPECT_EQ(summation("i + 1").hash(), summation("1 + i").hash());
    // Different hashes are no general promise, since collisions can occur. These chosen pairs show
    // that both the upper limit and the body enter the hash.
    EXPECT_NE(summation("i + 1").hash(), summation("i + 1", "2n").hash());
    EXPECT_NE(summation("i + 1").hash(), summation("i + 2").hash());
    EXPECT_NE(summation("i + 1").hash(), 0);
}

TEST(SummationEquality, CopiesAreDeepAndIncompleteSourcesCopyEmpty)
{
    MSummation a = summation("i^2");
    const MSummation copy(a);
    // Emptying the source after copying proves that the copy has parts of its own; with shared
    // ones the body checked below would be gone.
    a = MSummation();
    EXPECT_FALSE(a.isComplete());
    ASSERT_TRUE(copy.isValid());
    EXPECT_TRUE(copy.body()->isIdenticalTo(e("i^2")));
}

// ---- Queries ----

TEST(SummationQueries, LargestNumberAndKinds)
{
    const MSummation s(e("k"), e("3"), e("40"), e("7k + sin(k)"));
    double largest = 0;
    ASSERT_TRUE(s.largestNumber(largest));
    // The numbers are 3, 40 and 7, and the greatest stands in the upper limit: the search covers
    // the limits as well as the body.
    EXPECT_EQ(largest, 40);
    EXPECT_TRUE(s.containsKind(MExpression::Sin));
    EXPECT_FALSE(s.containsKind(MExpression::Cos));
    EXPECT_FALSE(MSummation().largestNumber(largest));
    EXPECT_FALSE(MSummation().containsKind(MExpression::TermLeaf));
}

// ---- Markup ----

TEST(SummationMarkup, Forms)
{
    struct Case
    {
        MSummation s;
        const char* latex;
        const char* ascii;
    };
    // The two formats group differently. LaTeX puts 100 in braces but leaves the single letter n
    // bare, while AsciiMath takes 100 as it is and needs parentheses for n+1.
    const Case cases[] = {
        {MSummation(e("x"), e("1"), e("100"), e("x^2")), "\\sum_{x=1}^{100}x^2", "sum_(x=1)^100x^2"},
        // A sum as the body goes in parentheses.
        {summation("i + 1"), "\\sum_{i=1}^n(i+1)", "sum_(i=1)^n(i+1)"},
        {summation("i", "n + 1"), "\\sum_{i=1}^{n+1}i", "sum_(i=1)^(n+1)i"},
    };
    QStringList latex;
    QStringList ascii;
    for (const Case& c : cases) {
        ASSERT_TRUE(c.s.hasMarkup(MarkupFormat::Latex));
        ASSERT_TRUE(c.s.hasMarkup(MarkupFormat::AsciiMath));
        EXPECT_STREQ(c.s.markup(MarkupFormat::Latex).constData(), c.latex);
        EXPECT_STREQ(c.s.markup(MarkupFormat::AsciiMath).constData(), c.ascii);
        latex << c.s.markup(MarkupFormat::Latex).toQString();
        ascii << c.s.markup(MarkupFormat::AsciiMath).toQString();
    }
    // Limits and bodies that end or start in names must not run together.
    for (const char* text :
        {"[sum from [n = 1] to [infinity] of [x^n]]", "[sum from [k = 0] to [pi] of [pi k]]",
            "[sum from [i = 1] to [10] of [[sum from [j = 1] to [i] of [ij]]]]",
            "[sum from [i = 1] to [n] of [(i + 1)/(i - 1)]]"}) {
        const MSummation s(text);
        // A text without markup is passed over, so this loop adds to the parser check just those
        // summations that offer some.
        if (!s.hasMarkup(MarkupFormat::Latex))
            continue;
        latex << s.markup(MarkupFormat::Latex).toQString();
        ascii << s.markup(MarkupFormat::AsciiMath).toQString();
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

TEST(SummationMarkup, NoneWithoutValidParts)
{
    // The first has no parts at all, the second has its phrases but an index without an equals
    // sign. Neither may offer markup.
    for (const MSummation& s : {MSummation(), MSummation("[sum from [x] to [5] of [x]]")}) {
        EXPECT_FALSE(s.hasMarkup(MarkupFormat::Latex));
        EXPECT_FALSE(s.hasMarkup(MarkupFormat::AsciiMath));
    }
}

// ---- Layout (one box for measuring and painting, ink inside: the attached-object contract) ----

TEST(SummationLayout, SigmaAndLimitsStandAboveAndBelowTheBody)
{
    const MSummation s = summation("i");
    MIntPoint origin(0, 0);
    // The last argument asks for measuring alone, so a null painter is enough here and nothing is
    // painted.
    const MBoxSize box = s.drawWithFont(nullptr, origin, baseFont(), true);
    MIntPoint at(0, 0);
    const MBoxSize body = MExpressionLayout::drawExpression(
        e("i"), nullptr, at, baseFont(), false, false, false, true, false);
    EXPECT_GT(box.ascent(), body.ascent());
    EXPECT_GT(box.depth(), body.depth());
    EXPECT_GT(box.width(), body.width());
}

TEST(SummationLayout, ASumBodyIsPaintedInParentheses)
{
    MIntPoint at(0, 0);
    const MExpression body = e("i + 1");
    const int bare
        = MExpressionLayout::drawExpression(body, nullptr, at, baseFont(), false, false, false, true, false)
              .width();
    // The first flag after the font asks for parentheses; everything else matches the bare
    // measurement above.
    const int parenthesised
        = MExpressionLayout::drawExpression(body, nullptr, at, baseFont(), true, false, false, true, false)
              .width();
    MIntPoint origin(0, 0);
    const int withSum = summation("i + 1").drawWithFont(nullptr, origin, baseFont(), true).width();
    const int withLeaf = summation("i").drawWithFont(nullptr, origin, baseFont(), true).width();
    const int leaf
        = MExpressionLayout::drawExpression(e("i"), nullptr, at, baseFont(), false, false, false, true, false)
              .width();
    // Both summations have the same sigma and limits, so subtracting their widths cancels these
    // and leaves the difference between the two bodies. It matches only if the sum is laid out
    // with its parentheses.
    EXPECT_EQ(withSum - withLeaf, parenthesised - leaf);
    // Makes sure that the parentheses do add width, without which the equality above would not
    // show that they are there.
    EXPECT_GT(parenthesised, bare);
}

// ---- Stored record (round trips, newer and cut records: the attached-object contract below) ----

TEST(SummationRecord, IncompleteWritesSchemaAndZero)
{
    // The two numbers are the whole record of eight bytes: the schema 1, then 0 for no parts.
    EXPECT_EQ(calculustest::storeRecord(MSummation()), int32Bytes({1, 0}));
    // Loading that record over a complete summation empties it.
    MSummation s = summation("i");
    testsupport::loadBytes(int32Bytes({1, 0}), [&](CArchive& ar) { s.Serialize(ar); });
    EXPECT_FALSE(s.isComplete());
}

TEST(SummationRecord, CompleteRecordLayout)
{
    const QByteArray bytes = calculustest::storeRecord(summation("i"));
    // Schema, presence, then the index equation's own version.
    EXPECT_EQ(bytes.left(12), int32Bytes({1, 1, 1}));
}

TEST(SummationRecord, BadRecords)
{
    const QByteArray good = calculustest::storeRecord(summation("i"));
    QByteArray futureEquation = good;
    // Offset 8 is the third number, the version of the index equation. Raising it from 1 to 2
    // makes that inner record newer than the reader knows, while the summation's own schema stays
    // valid.
    futureEquation.replace(8, 4, int32Bytes({2}));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool future;
    };
    const Case cases[] = {
        {"future equation", futureEquation, true},
        {"presence neither 0 nor 1", int32Bytes({1, 7}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSummation s = summation("i + 5");
        auto read = [&] { testsupport::loadBytes(c.bytes, [&](CArchive& ar) { s.Serialize(ar); }); };
        // A newer record and a damaged one must raise different exceptions, so that a caller can
        // tell them apart.
        if (c.future)
            EXPECT_THROW(read(), MLoadingFutureVersionException);
        else
            EXPECT_THROW(read(), MArchiveException);
    }
}

} // namespace test_msummation

// A specialization has to be declared before anything instantiates the template for this type, so
// it must stay above the suite instantiation at the end.
template <> struct testsupport::AttachedSamples<MSummation> : testsupport::AttachedSampleDefaults
{
    static std::vector<MSummation> make()
    {
        using namespace test_msummation;
        // Every sample differs from the others in at least one part. Between them they cover a
        // negative lower limit, a sum as upper limit, and powers, sums and fractions as bodies.
        return {summation("i^2 + 1"), MSummation("[sum from [x = -3] to [2y] of [x/(x + 4)]]"),
            summation("i", "n + 1"), summation("i^2"), summation("i + 1", "n + 1"), summation("1/i")};
    }
};
namespace testsupport {
INSTANTIATE_TYPED_TEST_SUITE_P(Summation, AttachedContract, MSummation);
} // namespace testsupport
