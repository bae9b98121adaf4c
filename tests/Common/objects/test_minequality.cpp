/*
 * Checks an inequality made of two expression sides and an integer relation code: reading it from
 * text, changing the code, writing text and markup, hashing, testing a value, storing and drawing.
 * Many tests walk a table of rows, build an inequality from each row and compare the results with
 * literal expectations. In those tables 40, 50, 60, 70 and 100 stand for <, >, <=, >= and <>,
 * while 80 has no usable relation. A code outside that set is reached through the stored record,
 * which a helper patches before loading it back.
 */
#include "notation/mexpressionlayout.h"
#include "objects/minequality.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_minequality {

namespace {

// TidyLeaves runs on the parsed expression before it is returned, so sides, values and variables
// built through here have all had the same treatment.
MExpression ex(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

// Takes the length from the string itself instead of looking for a terminator. As a std::string
// the result is compared by content, and a failed check prints both texts.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// An inequality with a code the constructors never store, as a loaded record may hold it.
MInequality withStoredCode(const MInequality& source, qint32 code)
{
    QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { writeInequality(ar, source); });
    // The relation code is the last field of the record, four bytes long, so it begins at size
    // minus 4.
    const int at = bytes.size() - 4;
    // Writes the code low byte first: 45 is 0x2D and becomes 2D 00 00 00. Going through quint32
    // splits a negative code without sign extension.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(code) >> (8 * i)) & 0xFF);
    MInequality out;
    // Reading keeps the patched code as it stands, whereas the constructor would turn 45 into
    // Invalid.
    testsupport::loadBytes(bytes, [&](CArchive& ar) { readInequality(ar, out); });
    return out;
}

} // namespace

TEST(RelationsInequality, ReadsTheFirstSignAfterTheFirstCharacter)
{
    struct Row
    {
        const char* text;
        int code; // 0: does not read
        // Null where the sign is found but a side does not read, so the whole is invalid.
        const char* plain;
    };
    // The expected text has one space on each side of the sign whatever the input held: x<>3
    // becomes x <> 3, while the minus of -2 stays attached to its number.
    const Row rows[] = {
        {"x<>3", MInequality::NotEqual, "x <> 3"},
        {"x <= 3", MInequality::LessOrEqual, "x <= 3"},
        {"x >= -2", MInequality::GreaterOrEqual, "x >= -2"},
        {"2x+1 < 7", MInequality::Less, "2x + 1 < 7"},
        {"3 > x", MInequality::Greater, "3 > x"},
        // Only the first sign counts; the rest goes to the right side, which then does not read.
        {"1 < x < 5", MInequality::Less, nullptr},
        // A sign at the start is not seen, nor is a missing one; an empty side is no inequality.
        {"<5", 0, nullptr},
        {"x = 3", 0, nullptr},
        {"x", 0, nullptr},
        {"", 0, nullptr},
        {"x <", 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MInequality q(row.text);
        if (row.code == 0) {
            // Never the valid 0 <= 0.
            EXPECT_FALSE(q.isValid());
            continue;
        }
        // The code is checked for invalid rows too: 1 < x < 5 keeps Less although its right side,
        // x < 5, is not an expression.
        EXPECT_EQ(q.relationCode(), row.code);
        if (row.plain) {
            EXPECT_TRUE(q.isValid());
            EXPECT_EQ(str(q.toText()), row.plain);
        } else {
            EXPECT_FALSE(q.isValid());
        }
    }
}

TEST(RelationsInequality, CodesAndDirections)
{
    const MInequality def;
    EXPECT_EQ(def.relationCode(), MInequality::LessOrEqual);
    EXPECT_EQ(str(def.toText()), "0 <= 0");
    // The constructor replaces a code it does not know by Invalid, while setRelation below ignores
    // such a code and keeps the present one.
    EXPECT_EQ(MInequality(ex("x"), 45, ex("1")).relationCode(), MInequality::Invalid);
    EXPECT_EQ(MInequality(ex("x"), 100, ex("1")).relationCode(), MInequality::NotEqual);

    MInequality q(ex("x"), MInequality::Less, ex("1"));
    // setRelation accepts fewer codes than the constructor: 100 was taken just above, but here it
    // changes nothing and Less stays.
    q.setRelation(100);
    EXPECT_EQ(q.relationCode(), MInequality::Less);
    q.setRelation(80);
    EXPECT_EQ(q.relationCode(), MInequality::Less);
    q.setRelation(MInequality::GreaterOrEqual);
    EXPECT_EQ(q.relationCode(), MInequality::GreaterOrEqual);

    struct Row
    {
        int code;
        int reversed;
        bool less, greater, inclusive;
        int direction; // -1: none
    };
    const Row rows[] = {
        {40, 50, true, false, false, 1},
        {50, 40, false, true, false, 0},
        {60, 70, true, false, true, 1},
        {70, 60, false, true, true, 0},
        {100, 100, false, false, false, -1},
        {80, 80, false, false, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        MInequality r(ex("x"), row.code, ex("2"));
        EXPECT_EQ(r.isLessType(), row.less);
        EXPECT_EQ(r.isGreaterType(), row.greater);
        EXPECT_EQ(r.isInclusive(), row.inclusive);
        // 7 is neither of the expected results 0 and 1, so finding it afterwards shows that
        // direction() left its argument alone when it returned false.
        int isLess = 7;
        EXPECT_EQ(r.direction(isLess), row.direction >= 0);
        EXPECT_EQ(isLess, row.direction >= 0 ? row.direction : 7);
        r.reverse();
        EXPECT_EQ(r.relationCode(), row.reversed);
    }

    // swapSides keeps the meaning and reverse does not: 2 < x becomes x > 2 when sides and sign
    // both turn, but 2 > x when only the sign does.
    MInequality s("2 < x");
    s.swapSides();
    EXPECT_EQ(str(s.toText()), "x > 2");
    MInequality t("2 < x");
    t.reverse();
    EXPECT_EQ(str(t.toText()), "2 > x");
}

TEST(RelationsInequality, TextsMarkupAndHashOfEveryCode)
{
    struct Row
    {
        int code;
        const char* plain;
        const char* bracket;
        const char* latex;
        const char* ascii;
    };
    // The 80 row fails differently in each form: plain text gives an error phrase, bracket text a
    // question mark, and markup just the two sides run together. Only hasMarkup tells that last
    // result from real markup.
    const Row rows[] = {
        {40, "x < 3", "[x < 3]", "x\\lt3", "xlt3"},
        {50, "x > 3", "[x > 3]", "x>3", "x>3"},
        {60, "x <= 3", "[x <= 3]", "x\\le3", "xlt=3"},
        {70, "x >= 3", "[x >= 3]", "x\\ge3", "x>=3"},
        {100, "x <> 3", "[x <> 3]", "x\\ne3", "x!=3"},
        {80, "Error with type.", "[x ? 3]", "x3", "x3"},
    };
    QStringList latex;
    QStringList ascii;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const MInequality q(ex("x"), row.code, ex("3"));
        EXPECT_EQ(str(q.toText()), row.plain);
        EXPECT_EQ(str(q.toBracketText()), row.bracket);
        EXPECT_EQ(str(q.markup(MarkupFormat::Latex)), row.latex);
        EXPECT_EQ(str(q.markup(MarkupFormat::AsciiMath)), row.ascii);
        EXPECT_EQ(q.hasMarkup(MarkupFormat::Latex), row.code != 80);
        // The markup of code 80 carries no relation, so leaving it out keeps the lists in step
        // with the five readings expected below.
        if (row.code != 80) {
            latex << q.markup(MarkupFormat::Latex).toQString();
            ascii << q.markup(MarkupFormat::AsciiMath).toQString();
        }
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
    // The signs run into the sides and still read as signs.
    QStringList shown;
    QString error;
    ASSERT_TRUE(testsupport::mathJaxReadsAs(false, ascii, &shown, &error)) << error.toStdString();
    // The escapes are the single characters for less-or-equal, greater-or-equal and not-equal, in
    // the order the rows were collected.
    EXPECT_EQ(shown, QStringList({"x<3", "x>3", "x\u22643", "x\u22653", "x\u22603"}));

    // A code outside the table, as only a loaded record can hold it.
    const MInequality odd = withStoredCode(MInequality(ex("x"), 40, ex("3")), 45);
    EXPECT_EQ(odd.relationCode(), 45);
    EXPECT_FALSE(odd.isValid());
    EXPECT_EQ(str(odd.toText()), "Error with type.");
    EXPECT_EQ(str(odd.toBracketText()), "[x ? 3]");
    // The hash tells the two unusable codes apart: 99 for the loaded 45 and -1 for 80.
    EXPECT_EQ(odd.hash(), 99);
    EXPECT_EQ(MInequality(ex("x"), 80, ex("3")).hash(), -1);
}

TEST(RelationsInequality, HashPairsMirrorImagesEqualityDoesNot)
{
    const MExpression x = ex("x");
    const MExpression one = ex("1");
    const quint32 a = x.hash();
    const quint32 b = one.hash();
    const MInequality lt(x, 40, one);
    const MInequality gt(one, 50, x);
    EXPECT_EQ(lt.hash(), gt.hash());
    // The greater side counts once and the lesser side is multiplied by -7, so x < 1 and 1 > x
    // give the same number. Unsigned arithmetic lets an overflow wrap before the result is read as
    // qint32. A match is only a hint, since the two still compare unequal.
    EXPECT_EQ(lt.hash(), qint32(b - 7u * a));
    EXPECT_FALSE(lt == gt);
    EXPECT_EQ(MInequality(x, 60, one).hash(), MInequality(one, 70, x).hash());
    EXPECT_NE(MInequality(x, 60, one).hash(), lt.hash());
    EXPECT_EQ(MInequality(x, 100, one).hash(), MInequality(one, 100, x).hash());
    // Equality is mathematical on each side.
    EXPECT_TRUE(lt == MInequality(ex("x"), 40, ex("3-2")));
    EXPECT_FALSE(lt == MInequality(x, 60, one));
}

TEST(RelationsInequality, IsSatisfiedBy)
{
    struct Row
    {
        const char* inequality;
        const char* value;
        bool satisfied;
    };
    // Boundary values separate strict from inclusive signs: 3 satisfies x <= 3 but not x < 3. In
    // x^2 >= 4 the value -2 goes in as a whole and gives 4, not -4.
    const Row rows[] = {
        {"x <= 3", "3", true},
        {"x < 3", "3", false},
        {"x < 3", "2.5", true},
        {"2x > 3", "2", true},
        {"2x > 3", "1", false},
        {"x >= 1/3", "1/3", true},
        {"x^2 >= 4", "-2", true},
        {"x <> 3", "3", false},
        {"x <> 3", "-3", true},
        // The difference does not evaluate at the value: no relation holds.
        {"1/x < 2", "0", false},
        {"1/x > 2", "0", false},
        {"1/x <> 2", "0", false},
        {"sqrt(x) >= 0", "-4", false},
    };
    const MExpression x = ex("x");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.inequality) + " at " + row.value);
        const MInequality q(row.inequality);
        // Asserted first, because an inequality that failed to read could answer false for its own
        // reason and let the false rows pass.
        ASSERT_TRUE(q.isValid());
        EXPECT_EQ(q.isSatisfiedBy(ex(row.value), x), row.satisfied);
    }
}

TEST(RelationsInequality, RecordsRoundTripTheCodeAsStored)
{
    const MInequality q(ex("2x+1"), MInequality::GreaterOrEqual, ex("x^2"));
    const MInequality back = testsupport::roundTrip(q, writeInequality, readInequality);
    EXPECT_TRUE(back == q);
    EXPECT_EQ(str(back.toText()), str(q.toText()));

    QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { writeInequality(ar, q); });
    // The record opens with the schema number 1 and closes with the code 70, which is 0x46, each
    // as four bytes with the low byte first.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("01000000"));
    EXPECT_EQ(bytes.right(4), QByteArray::fromHex("46000000"));
    // Starts with a known value, so the last check can show that neither failed load changed its
    // target.
    MInequality kept("x < 1");
    QByteArray future = bytes;
    future[0] = 2;
    EXPECT_THROW(testsupport::loadBytes(future, [&](CArchive& ar) { readInequality(ar, kept); }),
        MLoadingFutureVersionException);
    // Dropping two bytes cuts into the relation code, after both sides are complete in the record.
    // The target must not be left with new sides and an old sign.
    EXPECT_THROW(
        testsupport::loadBytes(bytes.left(bytes.size() - 2), [&](CArchive& ar) { readInequality(ar, kept); }),
        MArchiveException);
    EXPECT_EQ(str(kept.toText()), "x < 1");
}

TEST(RelationsInequality, DrawsTheSignOfItsCode)
{
    QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    const MExpression x = ex("x");
    const MExpression three = ex("3");
    MIntPoint origin;
    // Width of the two sides drawn by themselves, to which only the width of the sign should be
    // added.
    const int sides
        = MExpressionLayout::drawExpression(x, &painter, origin, baseFont(), false, false, false, true, false)
              .width()
        + MExpressionLayout::drawExpression(
            three, &painter, origin, baseFont(), false, false, false, true, false)
              .width();
    for (int code : {40, 50, 60, 70, 100, 80}) {
        SCOPED_TRACE(code);
        const MInequality q(x, code, three);
        MIntPoint position(0, -500);
        // Only one of the two calls may advance the position: after measuring and painting, x is
        // one width and not two.
        const MBoxSize measured = q.drawWithFont(&painter, position, baseFont(), true);
        const MBoxSize painted = q.drawWithFont(&painter, position, baseFont(), false);
        EXPECT_EQ(painted, measured);
        EXPECT_EQ(position.x, painted.width());
        MIntPoint o;
        // The sign is set in the symbol font with a space on each side, and these spaces are part
        // of the expected width.
        const QString sign
            = " " + (code == 80 ? QStringLiteral("?") : MInequality::relationGlyph(code)) + " ";
        EXPECT_EQ(measured.width(),
            sides + drawTextBox(&painter, symbolFont(baseFont(), false), sign, o, true).width());
    }
}

} // namespace test_minequality
