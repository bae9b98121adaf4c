/*
 * Checks how two inequalities joined by "and" (code 55) or "or" (code 56) are read, written,
 * compared, tried against a value, stored and drawn as one statement. Text goes in through the
 * constructor, which also takes a chain such as 1 < x <= 5 as an "and" with a shared middle; join
 * code 0 marks text it could not read. The tests then query the resulting object, and the expected
 * hash, record bytes and widths are built from its two parts, so they follow whatever a single
 * inequality does.
 */
#include "objects/mcompoundinequality.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"
#include "values/mmarkup.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_mcompoundinequality {

namespace {

// Tidying here gives the operands one common form, so a comparison with a part read from text does
// not fail over untidied leaves.
MExpression ex(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

// Passing the length keeps any characters after an embedded zero, and std::string is a type gtest
// can print when a comparison fails.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// The cast is needed because Serialize is non-const: the same method also loads, as loadCompound
// shows.
void serializeCompound(CArchive& ar, const MCompoundInequality& c)
{
    const_cast<MCompoundInequality&>(c).Serialize(ar);
}

void loadCompound(CArchive& ar, MCompoundInequality& c)
{
    c.Serialize(ar);
}

} // namespace

TEST(RelationsCompound, ReadsTheThreeForms)
{
    // A join of 0 means the text is refused, and plain then holds the error notice that stands in
    // for the statement.
    struct Row
    {
        const char* text;
        int join;
        bool chained;
        const char* plain;
    };
    const Row rows[] = {
        {"x > 1 and x < 5", 55, false, "x > 1 and x < 5"},
        {"x > 1 AND x < 5", 55, false, "x > 1 and x < 5"},
        {"x < -2 OR x >= 3", 56, false, "x < -2 or x >= 3"},
        {"x < -2 Or x >= 3", 56, false, "x < -2 or x >= 3"},
        {"1 < x <= 5", 55, true, "1 < x <= 5"},
        {"1 <= x < 5", 55, true, "1 <= x < 5"},
        {"5 > x >= -1", 55, true, "5 > x >= -1"},
        {"1<x<5", 55, true, "1 < x < 5"},
        // Two equal parts print once.
        {"x < 3 or x < 3", 56, false, "x < 3"},
        // Not a compound, or parts that are not inequalities.
        {"x = 3", 0, false, "ERROR 197.7"},
        {"x < 3", 0, false, "ERROR 197.7"},
        {"x > 1 and y", 0, false, "ERROR 197.7"},
        {"x > 1 or ", 0, false, "ERROR 197.7"},
        {"or x > 1", 0, false, "ERROR 197.7"},
        {"", 0, false, "ERROR 197.7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MCompoundInequality c {CString(row.text)};
        EXPECT_EQ(c.join(), row.join);
        EXPECT_EQ(c.isValid(), row.join != 0);
        EXPECT_EQ(c.isChained(), row.chained);
        EXPECT_EQ(str(c.toText()), row.plain);
        EXPECT_EQ(str(c.toBracketText()), "[" + std::string(row.plain) + "]");
        // A refused compound still answers its queries: the hash is -1, the markup is empty and no
        // value satisfies it.
        if (row.join == 0) {
            EXPECT_EQ(c.hash(), -1);
            EXPECT_FALSE(c.hasMarkup(MarkupFormat::Latex));
            EXPECT_EQ(c.markup(MarkupFormat::Latex).length(), 0);
            EXPECT_FALSE(c.isSatisfiedBy(ex("0"), ex("x")));
        }
    }
    // A chain is split at its middle: 1 <= x < 5 becomes 1 <= x (code 60) and x < 5 (code 40),
    // with x as the right side of the first part and the left side of the second.
    const MCompoundInequality c {CString("1 <= x < 5")};
    EXPECT_TRUE(c.firstRef() == MInequality(ex("1"), 60, ex("x")));
    EXPECT_TRUE(c.secondRef() == MInequality(ex("x"), 40, ex("5")));
}

TEST(RelationsCompound, ConstructorsAndDefault)
{
    // The default is a valid "and" even though no number can make it true, since 1 < 1 already
    // fails.
    const MCompoundInequality def;
    EXPECT_EQ(def.join(), 55);
    EXPECT_TRUE(def.isValid());
    EXPECT_EQ(str(def.firstRef().toText()), "1 < 1");
    EXPECT_EQ(str(def.secondRef().toText()), "1 > 1");

    // The middle operand serves both parts, so five arguments describe 0 < x and x <= 2. Both
    // relations point the same way, which lets them print as one chain.
    const MCompoundInequality chain(ex("0"), 40, ex("x"), 60, ex("2"));
    EXPECT_TRUE(chain.isChained());
    EXPECT_EQ(str(chain.toText()), "0 < x <= 2");
    // Pointing opposite ways is an "and", not a chain.
    const MCompoundInequality opposite(ex("0"), 40, ex("x"), 70, ex("2"));
    EXPECT_FALSE(opposite.isChained());
    EXPECT_EQ(str(opposite.toText()), "0 < x and x >= 2");
    // Both parts are good here; 57 is neither join code, and that alone turns the compound into
    // the refused state.
    const MCompoundInequality bad(MInequality("x<1"), 57, MInequality("x>2"));
    EXPECT_EQ(bad.join(), 0);
    EXPECT_EQ(str(bad.toText()), "ERROR 197.7");
}

TEST(RelationsCompound, MarkupOfEachShapeParsesInMathJax)
{
    struct Row
    {
        const char* text;
        const char* latex;
        const char* ascii;
    };
    // The chain writes its middle once and the doubled "or" writes one part. In LaTeX the words go
    // inside \text with their spaces, because math mode would drop plain spaces.
    const Row rows[] = {
        {"1 < x <= 5", "1\\lt x\\le5", "1ltxlt=5"},
        {"x > 1 and x < 5", "x>1\\text{ and }x\\lt5", "x>1and xlt5"},
        {"x < -2 or x >= 3", "x\\lt-2\\text{ or }x\\ge3", "xlt-2orx>=3"},
        {"x < 3 or x < 3", "x\\lt3", "xlt3"},
    };
    QStringList latex;
    QStringList ascii;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MCompoundInequality c {CString(row.text)};
        ASSERT_TRUE(c.hasMarkup(MarkupFormat::Latex));
        EXPECT_EQ(str(c.markup(MarkupFormat::Latex)), row.latex);
        EXPECT_EQ(str(c.markup(MarkupFormat::AsciiMath)), row.ascii);
        latex << c.markup(MarkupFormat::Latex).toQString();
        ascii << c.markup(MarkupFormat::AsciiMath).toQString();
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
    // Parsing alone would not show whether run-together AsciiMath such as "xlt5" splits into the
    // right symbols, so the text MathJax reads is compared as well. Index 1 is the "x > 1 and x <
    // 5" row.
    QStringList shown;
    QString error;
    ASSERT_TRUE(testsupport::mathJaxReadsAs(false, ascii, &shown, &error)) << error.toStdString();
    EXPECT_EQ(shown.at(1), QString::fromUtf8("x>1andx<5"));
}

TEST(RelationsCompound, EqualityComparesTheJoinsHashFollowsEquality)
{
    const MInequality gt1("x > 1");
    const MInequality lt5("x < 5");
    const MCompoundInequality andAB(gt1, 55, lt5);
    const MCompoundInequality andBA(lt5, 55, gt1);
    const MCompoundInequality orAB(gt1, 56, lt5);
    const MCompoundInequality orBA(lt5, 56, gt1);
    // Either order is the same pair.
    EXPECT_TRUE(andAB == andBA);
    EXPECT_EQ(andAB.hash(), andBA.hash());
    EXPECT_TRUE(orAB == orBA);
    EXPECT_EQ(orAB.hash(), orBA.hash());
    // "and" and "or" are different statements: a wrong choice must not pass for the answer.
    EXPECT_FALSE(andAB == orAB);
    EXPECT_NE(andAB.hash(), orAB.hash());
    // The "and" hash is the plain sum of the part hashes, which is why swapping the parts leaves
    // it unchanged. Adding as unsigned lets the sum wrap, where signed overflow would be
    // undefined.
    EXPECT_EQ(andAB.hash(), qint32(quint32(gt1.hash()) + quint32(lt5.hash())));
    EXPECT_FALSE(andAB == MCompoundInequality(gt1, 55, MInequality("x < 6")));
}

TEST(RelationsCompound, IsSatisfiedByDecidesWithTheFirstWhenItCan)
{
    struct Row
    {
        const char* compound;
        const char* value;
        bool satisfied;
    };
    // The values sit on the ends as well as inside: 1 fails x < 1, while -1 passes -1 <= x. At 0
    // both parts of "x < -2 or x >= 3" fail.
    const Row rows[] = {
        {"x < -2 or x >= 3", "0", false},
        {"x < -2 or x >= 3", "3", true},
        {"x < -2 or x >= 3", "-5", true},
        {"x > -1 and x < 1", "0", true},
        {"x > -1 and x < 1", "1", false},
        {"x > -1 and x < 1", "-1", false},
        {"-1 <= x <= 1", "-1", true},
        {"-1 <= x <= 1", "1.5", false},
        // The second part does not evaluate at 0: "and" fails, "or" holds with the first.
        {"x > -1 and 1/x > 0", "0", false},
        {"x > -1 or 1/x > 0", "0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.compound) + " at " + row.value);
        const MCompoundInequality c {CString(row.compound)};
        ASSERT_TRUE(c.isValid());
        EXPECT_EQ(c.isSatisfiedBy(ex(row.value), ex("x")), row.satisfied);
    }
}

TEST(RelationsCompound, QueriesCoverBothParts)
{
    // The parts are chosen so that neither can answer for both: the one decimal place comes from
    // 1.5 in the first, the root and the largest number 12 from the second. The four children are
    // the two sides of each part.
    const MCompoundInequality c {CString("x > 1.5 and sqrt(x) < 12")};
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(c.children().size(), 4);
    double largest = 0;
    ASSERT_TRUE(c.largestNumber(largest));
    EXPECT_DOUBLE_EQ(largest, 12);
    EXPECT_TRUE(c.containsKind(MExpression::Root));
    EXPECT_FALSE(c.isIllegal());
    EXPECT_EQ(c.maxDecimalPlaces(), 1);
}

TEST(RelationsCompound, RecordsInPlaceAndAsAStoredObject)
{
    const MCompoundInequality c {CString("x < -2 or x >= 3")};
    const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { serializeCompound(ar, c); });
    const QByteArray first
        = testsupport::storeBytes([&](CArchive& ar) { writeInequality(ar, c.firstRef()); });
    const QByteArray second
        = testsupport::storeBytes([&](CArchive& ar) { writeInequality(ar, c.secondRef()); });
    // The record is a 4-byte schema number 1, the two inequalities in order, then the join.
    // Integers are little-endian, so 38000000 is 0x38, or 56, the "or" code.
    EXPECT_EQ(bytes, QByteArray::fromHex("01000000") + first + second + QByteArray::fromHex("38000000"));

    const MCompoundInequality back = testsupport::roundTrip(c, serializeCompound, loadCompound);
    EXPECT_TRUE(back == c);
    EXPECT_EQ(str(back.toText()), str(c.toText()));

    // Through the class registry, as a document stores it.
    const QByteArray object
        = testsupport::storeBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&c); });
    // Reading through the pointer creates the object, and the test owns it until the delete below.
    CObject* loaded = nullptr;
    testsupport::loadBytes(object, [&](CArchive& ar) { ar >> loaded; });
    auto* compound = dynamic_cast<MCompoundInequality*>(loaded);
    ASSERT_NE(compound, nullptr);
    EXPECT_TRUE(*compound == c);
    delete loaded;

    // This target is reused for three failing loads. Its text is checked after the last one, so a
    // load has to finish reading before it changes the object.
    MCompoundInequality kept {CString("1 < x < 2")};
    QByteArray future = bytes;
    // Byte 0 is the low byte of the compound's own schema, so this makes it 2, one above the known
    // version.
    future[0] = 2;
    EXPECT_THROW(testsupport::loadBytes(future, [&](CArchive& ar) { loadCompound(ar, kept); }),
        MLoadingFutureVersionException);
    QByteArray innerFuture = bytes;
    // Byte 4 is where the first inequality's record starts, right after the 4-byte outer schema,
    // so here the outer version is good and the inner one is too new.
    innerFuture[4] = 2;
    EXPECT_THROW(testsupport::loadBytes(innerFuture, [&](CArchive& ar) { loadCompound(ar, kept); }),
        MLoadingFutureVersionException);
    // Dropping the last byte cuts into the join, after both inequalities have been read in full.
    EXPECT_THROW(
        testsupport::loadBytes(bytes.left(bytes.size() - 1), [&](CArchive& ar) { loadCompound(ar, kept); }),
        MArchiveException);
    EXPECT_EQ(str(kept.toText()), "1 < x < 2");
}

TEST(RelationsCompound, DrawsEachShape)
{
    QImage image(800, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    auto measure = [&](const MPrintable& p) {
        MIntPoint o;
        return p.draw(&painter, o, 1);
    };
    auto textWidth = [&](const QFont& font, const QString& text) {
        MIntPoint o;
        return drawTextBox(&painter, font, text, o, true).width();
    };
    const MCompoundInequality andC {CString("x > 1 and x < 5")};
    const MCompoundInequality chain {CString("1 < x <= 5")};
    const MCompoundInequality same {CString("x < 3 or x < 3")};
    const MCompoundInequality none {CString("x = 3")};
    for (const MCompoundInequality* c : {&andC, &chain, &same}) {
        // The last argument is 1 to measure and 0 to paint. Both calls share one position, so x
        // ending at a single width shows that measuring did not move it.
        MIntPoint position(0, -500);
        const MBoxSize measured = c->draw(&painter, position, 1);
        const MBoxSize painted = c->draw(&painter, position, 0);
        EXPECT_EQ(painted, measured);
        EXPECT_EQ(position.x, painted.width());
    }
    EXPECT_EQ(measure(andC).width(),
        measure(andC.firstRef()).width() + textWidth(baseFont(), " and ")
            + measure(andC.secondRef()).width());
    // The chain draws "1 < x", then the second relation in the symbol font, then just the right
    // side "5". Drawing the second part whole would show x twice.
    EXPECT_EQ(measure(chain).width(),
        measure(chain.firstRef()).width()
            + textWidth(symbolFont(baseFont(), false), " " + MInequality::relationGlyph(60) + " ")
            + measure(chain.secondRef().rightRef()).width());
    EXPECT_EQ(measure(same).width(), measure(same.firstRef()).width());
    // A refused compound takes up no room: its box is the empty one.
    EXPECT_EQ(measure(none), MBoxSize());
}

} // namespace test_mcompoundinequality
