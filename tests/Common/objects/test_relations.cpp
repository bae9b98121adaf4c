/*
 * Exercises equations and approximations, two relations that each hold a left and a right
 * expression. A text is split at its relation sign, and a reading that fails leaves an illegal
 * relation rather than the default 0 = 0. From there the tests follow the sides through text,
 * markup, hash, equality, queries and stored records, where a failed load must keep the old
 * content. The drawing tests share a fixture whose painter works on an image in memory, begun
 * before and ended after each test.
 */
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"
#include "objects/mbinaryrelation.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_relations {

namespace {

// Tidies just the leaves after parsing. Tests that need the parser's raw result build an
// MExpression directly instead.
MExpression ex(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

// Copies by length rather than up to a terminating zero, so that comparisons see the whole text
// and failures print it.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

} // namespace

// ---- Reading ------------------------------------------------------------------------------------

TEST(RelationsEquation, ReadsExactlyOneTopLevelEqualsSign)
{
    // When a row does not read, its two sides are ignored. A null left side means that neither
    // this side's text nor the legality of the equation is checked.
    struct Row
    {
        const char* text;
        bool reads;
        const char* left;
        const char* right;
    };
    // In "(a = b) = c" the first sign stands inside parentheses and does not count, so the text
    // splits at the second and the right side is "c". In "a = b = c" both signs are at the top
    // level, and the text is refused.
    const Row rows[] = {
        {"2x + 3 = 7", true, "2x + 3", "7"},
        {"x=3y", true, "x", "3y"},
        // An empty side is no equation either.
        {"x =", false, "", ""},
        {" = 4", false, "", ""},
        {"a = b = c", false, "", ""},
        {"x + 1", false, "", ""},
        {"", false, "", ""},
        {"=", false, "", ""},
        // Signs inside parentheses, square brackets or quotes do not split.
        {"(a = b)", false, "", ""},
        {"[a = b]", false, "", ""},
        {"\"a = b\"", false, "", ""},
        {"(a = b) = c", true, nullptr, "c"},
        {"x_\"a=b\" = 2", true, nullptr, "2"},
        // Blanks, tabs and line breaks around a side are not part of it.
        {"\tx\r\n =\t3 ", true, "x", "3"},
        {"x = \t\r\n", false, "", ""},
        {" \t= 4", false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MEquation e(row.text);
        if (!row.reads) {
            // Never the valid identity 0 = 0, which would solve to every real number.
            EXPECT_TRUE(e.isIllegal());
            EXPECT_FALSE(e.hasMarkup(MarkupFormat::Latex));
            continue;
        }
        if (row.left) {
            EXPECT_FALSE(e.isIllegal());
            EXPECT_EQ(str(toLinearText(e.leftRef())), row.left);
        }
        EXPECT_EQ(str(toLinearText(e.rightRef())), row.right);
    }
}

TEST(RelationsEquation, DefaultIsZeroEqualsZero)
{
    // A default relation is legal, which is why a failed reading must not simply leave the default
    // in place.
    const MEquation e;
    EXPECT_FALSE(e.isIllegal());
    EXPECT_TRUE(e.leftRef().equalsInteger(0));
    EXPECT_TRUE(e.rightRef().equalsInteger(0));
    const MApproximation a;
    EXPECT_EQ(str(a.toText()), "0 ~= 0");
}

TEST(RelationsApproximation, ReadsEitherSpellingAfterTheFirstCharacter)
{
    struct Row
    {
        const char* text;
        const char* plain; // null: does not read
    };
    // Both spellings are written back as "~=", so "2 =~ 1.99" becomes "2 ~= 1.99". A sign at the
    // very start leaves no left side, and a second sign is refused as in an equation.
    const Row rows[] = {
        {"2 ~= 1.99", "2 ~= 1.99"},
        {"2 =~ 1.99", "2 ~= 1.99"},
        {"x~=3.1", "x ~= 3.1"},
        {"~=3", nullptr},
        {"2 = 1.99", nullptr},
        {"2 ~= 1 ~= 0", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MApproximation a(row.text);
        if (!row.plain) {
            EXPECT_TRUE(a.isIllegal());
            continue;
        }
        EXPECT_FALSE(a.isIllegal());
        EXPECT_EQ(str(a.toText()), row.plain);
    }
}

// ---- Texts and markup ---------------------------------------------------------------------------

TEST(RelationsEquation, TextsOfEquationsAndApproximations)
{
    const MEquation eq(ex("2x+3"), ex("7"));
    EXPECT_EQ(str(eq.toText()), "2x + 3 = 7");
    EXPECT_EQ(str(eq.toBracketText()), "[2x + 3 = 7]");
    const MApproximation ap(ex("2"), ex("1.99"));
    EXPECT_EQ(str(ap.toText()), "2 ~= 1.99");
    EXPECT_EQ(str(ap.toBracketText()), "[2 ~= 1.99]");

    // The bracket text reads back as the same relation.
    const CString bracket = eq.toBracketText();
    // The equation reader skips signs inside square brackets, so the outer pair has to go first.
    // "[2x + 3 = 7]" has 12 characters; starting at 1 and taking 10 leaves the bare equation.
    const MEquation back(bracket.substring(1, bracket.length() - 2).constData());
    EXPECT_TRUE(back == eq);
}

TEST(RelationsEquation, MarkupOfBothRelationsParsesInMathJax)
{
    struct Row
    {
        // A pointer keeps the real type of the relation, so an approximation still writes its own
        // sign. Copied into an MEquation it would lose it.
        const MEquation* relation;
        const char* latex;
        const char* ascii;
    };
    const MEquation eq(ex("x^2"), ex("1/2"));
    const MApproximation ap(ex("2"), ex("1.99"));
    const MApproximation apLetter(ex("pi"), ex("3.14"));
    const Row rows[] = {
        {&eq, "x^2=\\frac12", "x^2=1/2"},
        {&ap, "2\\approx1.99", "2~~1.99"},
        {&apLetter, "\\pi\\approx3.14", "pi~~3.14"},
    };
    QStringList latex;
    QStringList ascii;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.latex);
        ASSERT_TRUE(row.relation->hasMarkup(MarkupFormat::Latex));
        EXPECT_EQ(str(row.relation->markup(MarkupFormat::Latex)), row.latex);
        EXPECT_EQ(str(row.relation->markup(MarkupFormat::AsciiMath)), row.ascii);
        latex << row.relation->markup(MarkupFormat::Latex).toQString();
        ascii << row.relation->markup(MarkupFormat::AsciiMath).toQString();
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

// ---- Hash and equality --------------------------------------------------------------------------

TEST(RelationsEquation, HashIsSymmetricEqualityIsNot)
{
    const MExpression x = ex("x");
    const MExpression three = ex("3");
    const MEquation a(x, three);
    const MEquation b(three, x);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a == b);
    // Sides are compared by value, so 1+2 equals 3, but left is compared with left and right with
    // right.
    EXPECT_TRUE(a == MEquation(ex("x"), ex("1+2")));

    const MApproximation pa(x, three);
    const MApproximation pb(three, x);
    EXPECT_EQ(pa.hash(), pb.hash());
    EXPECT_FALSE(pa == pb);
    // The two relations use different multipliers, 97 and 91.
    qint32 ha = qint32(x.hash());
    qint32 hb = qint32(three.hash());
    if (ha > hb)
        std::swap(ha, hb);
    // The arithmetic is unsigned because it may pass 32 bits: unsigned numbers wrap, while signed
    // overflow is undefined. With side hashes 2 and 5 an equation gives 2 * 97 + 5 = 199 and an
    // approximation 2 * 91 + 5 = 187.
    EXPECT_EQ(a.hash(), qint32(quint32(ha) * 97u + quint32(hb)));
    EXPECT_EQ(pa.hash(), qint32(quint32(ha) * 91u + quint32(hb)));
}

// ---- Queries over both sides --------------------------------------------------------------------

TEST(RelationsEquation, QueriesCoverBothSides)
{
    const MEquation e(ex("2x+y"), ex("x-7.25"));
    // The letter x stands on both sides but counts once, so x and y make 2.
    EXPECT_EQ(e.variableCount(true, true), 2);
    EXPECT_EQ(e.variableLetters(true, true).size(), 2);
    double largest = 0;
    ASSERT_TRUE(e.largestNumber(largest));
    // The greatest number is on the right and is subtracted there; it counts by its size, without
    // the minus sign.
    EXPECT_DOUBLE_EQ(largest, 7.25);
    EXPECT_EQ(e.maxDecimalPlaces(), 2);
    EXPECT_EQ(e.children().size(), 2);
    EXPECT_TRUE(e.isFlat());
    EXPECT_FALSE(MEquation(ex("x"), ex("1/2")).isFlat());
    EXPECT_TRUE(MEquation(ex("x"), ex("sqrt(2)")).containsKind(MExpression::Root));
    EXPECT_FALSE(e.containsKind(MExpression::Root));

    MEquation mixed(ex("7/2"), ex("x"));
    mixed.toMixedNumbers();
    EXPECT_TRUE(mixed.leftRef().isMixedNumberLeaf());

    // Built without the tidying helper, so that the sides arrive uncollected. Each side is then
    // expanded in place, and no term moves across the sign.
    MEquation raw(MExpression("x+x"), MExpression("2*3"));
    raw.transformSides(MTransformOp::ExpandedForm);
    EXPECT_EQ(str(raw.toText()), "2x = 6");
}

// ---- Records ------------------------------------------------------------------------------------

TEST(RelationsEquation, RecordsRoundTripAndRefuseNewerVersions)
{
    const MEquation eq(ex("2x+3"), ex("x^2"));
    const MEquation eqBack = testsupport::roundTrip(eq, writeEquation, readEquation);
    EXPECT_TRUE(eqBack == eq);
    EXPECT_EQ(str(eqBack.toText()), str(eq.toText()));

    const MApproximation ap(ex("pi"), ex("3.14"));
    const MApproximation apBack = testsupport::roundTrip(ap, writeApproximation, readApproximation);
    EXPECT_TRUE(apBack == ap);
    EXPECT_EQ(str(apBack.toText()), str(ap.toText()));

    // The approximation record wraps a whole equation record: two versions before the sides.
    const QByteArray eqBytes
        = testsupport::storeBytes([&](CArchive& ar) { writeEquation(ar, MEquation(ap)); });
    const QByteArray apBytes = testsupport::storeBytes([&](CArchive& ar) { writeApproximation(ar, ap); });
    // The four bytes in front are the approximation's own version, the number 1 with its lowest
    // byte first.
    EXPECT_EQ(apBytes, QByteArray::fromHex("01000000") + eqBytes);

    QByteArray future = eqBytes;
    // The lowest byte of the version comes first, so changing this one byte turns version 1 into
    // version 2.
    future[0] = 2;
    MEquation kept(ex("y"), ex("1"));
    EXPECT_THROW(testsupport::loadBytes(future, [&](CArchive& ar) { readEquation(ar, kept); }),
        MLoadingFutureVersionException);
    QByteArray futureOuter = apBytes;
    // Byte 0 belongs to the outer approximation version; the version of the equation inside starts
    // at byte 4 and stays valid here.
    futureOuter[0] = 2;
    MApproximation keptAp;
    EXPECT_THROW(testsupport::loadBytes(futureOuter, [&](CArchive& ar) { readApproximation(ar, keptAp); }),
        MLoadingFutureVersionException);

    // A record cut short raises the archive error and keeps what the equation held.
    const QByteArray cut = eqBytes.left(eqBytes.size() - 3);
    EXPECT_THROW(
        testsupport::loadBytes(cut, [&](CArchive& ar) { readEquation(ar, kept); }), MArchiveException);
    // The same object was the target of both the newer and the shortened record, so this one check
    // covers both failures: readEquation must not leave half-read sides behind.
    EXPECT_EQ(str(kept.toText()), "y = 1");
}

// ---- Layout -------------------------------------------------------------------------------------

class RelationsDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image = QImage(600, 200, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        // The painter has to be active on the image before it is set up, and TearDown ends it
        // while the image still exists.
        m_painter.begin(&m_image);
        setupPainter(&m_painter, 0, 1.0);
    }
    void TearDown() override { m_painter.end(); }

    // Measures, then paints: one box, and painting moves past it.
    MBoxSize measureAndPaint(const MBinaryRelation& r)
    {
        MIntPoint position(100, -1000);
        // The position is passed by reference. Measuring must leave it alone, while painting must
        // advance x by the width of the box, so that whatever is drawn next starts behind the
        // relation.
        const MBoxSize measured = r.drawWithFont(&m_painter, position, baseFont(), true);
        EXPECT_EQ(position, MIntPoint(100, -1000));
        const MBoxSize painted = r.drawWithFont(&m_painter, position, baseFont(), false);
        EXPECT_EQ(painted, measured);
        EXPECT_EQ(position.x, 100 + painted.width());
        return measured;
    }
    int width(const MExpression& e)
    {
        MIntPoint origin;
        return MExpressionLayout::drawExpression(
            e, &m_painter, origin, baseFont(), false, false, false, true, false)
            .width();
    }
    int signWidth(int glyph)
    {
        MIntPoint origin;
        // The blanks around the sign are measured in the symbol font together with it, so they
        // belong to the sign's width.
        const QString sign = " " + symbolGlyph(glyph) + " ";
        return drawTextBox(&m_painter, symbolFont(baseFont(), false), sign, origin, true).width();
    }

    // Declared before the painter, so that it is destroyed after it.
    QImage m_image;
    QPainter m_painter;
};

TEST_F(RelationsDraw, SidesAroundTheSign)
{
    const MExpression left = ex("x^2");
    const MExpression right = ex("1/2");
    const MBoxSize eq = measureAndPaint(MEquation(left, right));
    // The three widths must add up exactly: apart from the blanks around the sign there is no
    // extra space between the parts.
    EXPECT_EQ(eq.width(), width(left) + signWidth(13) + width(right));
    const MBoxSize ap = measureAndPaint(MApproximation(left, right));
    EXPECT_EQ(ap.width(), width(left) + signWidth(49) + width(right));
    // The stacked fraction sets the depth.
    MIntPoint origin;
    EXPECT_EQ(eq.depth(),
        MExpressionLayout::drawExpression(
            right, &m_painter, origin, baseFont(), false, false, false, true, false)
            .depth());
}

} // namespace test_relations
