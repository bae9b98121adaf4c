/*
 * Checks the two sorts of vector an expression can hold: the vector variable, a letter or a name,
 * and the component vectors of two and three parts. Small helpers build samples from text, and the
 * tests then compare their text, markup, hashes, equality, layout, stored records and copies, and
 * the algebra and arrow figure of component vectors. The vector style is state shared by the whole
 * program, so tests that depend on it set it through a scope object. Layout tests share a fixture
 * whose image is painted and then scanned for ink. At the end, sample lists for the three classes
 * are plugged into a shared typed test suite.
 */
#include "notation/mlineartext.h"
#include "objects/mvectorvar.h"

#include "archivesupport.h"
#include "attachedcontract.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/mtextutil.h"
#include "markupcheck.h"
#include "notation/mmathobject.h"
#include "objects/mexpvector.h"
#include "testsupport.h"
#include "values/msymbolcode.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace test_vectors {

namespace {

// Sets the vector style for one test and puts the default back, so the order of tests is free.
class StyleScope
{
public:
    // The old style is read in the initializer, before the body sets the new one. The destructor
    // restores exactly that value, so scopes can also be nested.
    explicit StyleScope(int style)
        : m_old(vectorStyle())
    {
        setVectorStyle(style);
    }
    ~StyleScope() { setVectorStyle(m_old); }
    // A copy would restore the style a second time, at the end of its own life, so copying is
    // ruled out.
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

private:
    int m_old;
};

// ASSERT macros need a function returning void, so a refused text is reported by EXPECT and the
// vector is still returned.
MVectorVar named(const char* text)
{
    MVectorVar v;
    EXPECT_TRUE(v.setFromText(text)) << text;
    return v;
}

// The letter with a subscript read from linear text.
MVectorVar subscripted(char letter, const char* subscript)
{
    // release() gives up the ownership of the subscript, so from here on the new vector has to
    // answer for it.
    return MVectorVar(letter, MMathObject::fromLinearText(subscript).release());
}

std::string str(const CString& s)
{
    // The length is passed along, so a zero byte within the text would not cut the comparison
    // short.
    return std::string(s.constData(), size_t(s.length()));
}

// Serialize serves both storing and loading and is therefore not const; the cast lets constant
// samples be stored.
QByteArray store(const MVectorVar& v)
{
    return testsupport::storeBytes([&](CArchive& ar) { const_cast<MVectorVar&>(v).Serialize(ar); });
}

// Topmost row holding a dark pixel, or -1 for a blank image.
int topInkRow(const QImage& image)
{
    // Rows are scanned from the top, so the first hit is the answer, and a smaller result means
    // higher ink. The grey limit of 160 passes over the faint edge pixels of smoothed glyphs.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return y;
    return -1;
}

// Each row starts from a fresh vector, whose symbol is '0'. That symbol after the call can mean a
// refusal or a text kept as a name, so the return value and the name are checked with it.
TEST(VectorVarNaming, FromText)
{
    struct Row
    {
        const char* text;
        bool ok;
        char symbol; // the entry's symbol after the call
        const char* name; // the explicit name after the call
    };
    const Row rows[] = {
        {"v", true, 'v', ""},
        {"AB", true, '0', "AB"}, // two letters are not one entry
        {"x1", true, 'x', ""}, // the letter with the subscript 1
        {"PI", true, char(SymbolPi), ""}, // a symbol name is one entry
        {"x^2", true, '0', "x^2"}, // exponent 2: kept as a name
        {"2v", false, '0', ""}, // coefficient 2 and no leading letter
        {"7", false, '0', ""},
        {"", false, '0', ""},
        {"*", false, '0', ""},
        {"(AB)", false, '0', ""},
    };
    for (const Row& r : rows) {
        MVectorVar v;
        EXPECT_EQ(v.setFromText(r.text), r.ok) << r.text;
        EXPECT_EQ(v.entry().symbol(), r.symbol) << r.text;
        EXPECT_EQ(str(v.text()), r.name) << r.text;
    }

    // A subscripted letter reads as one entry with its subscript.
    MVectorVar s;
    ASSERT_TRUE(s.setFromText("v_1"));
    // The explicit name stays empty here; name() puts "v_1" together from the entry and its
    // subscript.
    EXPECT_TRUE(s.text().isEmpty());
    EXPECT_TRUE(s.hasSubscript());
    EXPECT_EQ(str(s.name()), "v_1");

    // A failed call keeps a name given before; a later letter replaces it.
    MVectorVar kept = named("AB");
    EXPECT_FALSE(kept.setFromText("2v"));
    EXPECT_EQ(str(kept.name()), "AB");
    // Reading a single entry must clear the explicit name, or name() would still give "AB".
    EXPECT_TRUE(kept.setFromText("w"));
    EXPECT_TRUE(kept.text().isEmpty());
    EXPECT_EQ(str(kept.name()), "w");
}

TEST(VectorVarText, NameAndBracketText)
{
    EXPECT_EQ(str(named("v").bracketText()), "vector(v)");
    EXPECT_EQ(str(named("AB").bracketText()), "vector(AB)");
    EXPECT_EQ(str(named("AB").linearText()), "AB");
    EXPECT_EQ(str(named("THETA").name()), "THETA");
    EXPECT_EQ(str(MVectorVar().name()), "0");
    // The bracket text reads back as the same vector.
    for (const MVectorVar& v : {named("theta"), named("v"), subscripted('v', "1"), subscripted('x', "n+1")}) {
        const CString text = v.bracketText();
        ASSERT_TRUE(text.startsWith("vector(") && text.endsWith(")")) << str(text);
        // The prefix "vector(" takes 7 characters and the closing parenthesis one, so 8 come off
        // the length: "vector(v)" has 9 characters and leaves 1, the "v".
        const CString inner = text.substring(7, text.length() - 8);
        MVectorVar back;
        ASSERT_TRUE(back.setFromText(inner)) << str(text);
        EXPECT_TRUE(back == v) << str(text);
    }
}

// The style matters for single entries only: bold for 0, an arrow for 1. Names of several letters
// get an arrow in both styles, in LaTeX \vec for two letters and \overrightarrow for three.
TEST(VectorVarMarkup, BothFormatsAndStyles)
{
    struct Row
    {
        const char* text;
        int style;
        const char* latex;
        const char* asciiMath;
        const char* shown; // what the renderer shows for the AsciiMath form
    };
    const Row rows[] = {
        {"v", 0, "{\\bf v}", "bbv", "v"},
        {"v", 1, "\\vec v", "vecv", "v\u2192"},
        {"theta", 0, "\\boldsymbol{\\theta}", "bbtheta", "\u03b8"},
        {"theta", 1, "\\vec{\\theta}", "vectheta", "\u03b8\u2192"},
        {"AB", 0, "\\vec{AB}", "vec(AB)", "AB\u2192"},
        {"AB", 1, "\\vec{AB}", "vec(AB)", "AB\u2192"},
        {"ABC", 0, "\\overrightarrow{ABC}", "vec(ABC)", "ABC\u2192"},
        {"ABC", 1, "\\overrightarrow{ABC}", "vec(ABC)", "ABC\u2192"},
    };
    QStringList latex;
    QStringList asciiMath;
    QStringList shown;
    for (const Row& r : rows) {
        // The markup depends on the style at the time of the call, so the texts are collected
        // while this scope is alive and can be rendered after it.
        const StyleScope style(r.style);
        const MVectorVar v = named(r.text);
        ASSERT_TRUE(v.hasMarkup(MarkupFormat::Latex)) << r.text;
        ASSERT_TRUE(v.hasMarkup(MarkupFormat::AsciiMath)) << r.text;
        EXPECT_EQ(str(v.markup(MarkupFormat::Latex)), r.latex) << r.text << " style " << r.style;
        EXPECT_EQ(str(v.markup(MarkupFormat::AsciiMath)), r.asciiMath) << r.text << " style " << r.style;
        latex << v.markup(MarkupFormat::Latex).toQString();
        asciiMath << v.markup(MarkupFormat::AsciiMath).toQString();
        shown << QString::fromUtf8(r.shown);
    }
    // Joined without a space, the command and the letter still read as two tokens.
    QStringList texts;
    QString error;
    ASSERT_TRUE(testsupport::mathJaxReadsAs(false, asciiMath, &texts, &error)) << error.toStdString();
    // The lists are compared position by position, so the three lists must be filled in the same
    // order, once per row.
    EXPECT_EQ(texts, shown);
    // Subscripted entries in both styles go to the renderer too.
    for (int style : {0, 1}) {
        const StyleScope scope(style);
        const MVectorVar s = subscripted('v', "12");
        latex << s.markup(MarkupFormat::Latex).toQString();
        asciiMath << s.markup(MarkupFormat::AsciiMath).toQString();
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(asciiMath));
}

TEST(VectorVarMarkup, Availability)
{
    // A subscript text the format cannot hold.
    MVectorVar braced('v', new MMathObject(CString("a{b")));
    EXPECT_FALSE(braced.hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(braced.hasMarkup(MarkupFormat::AsciiMath));

    // A name with a parenthesis has no AsciiMath form.
    const MVectorVar paren = named("A(B");
    EXPECT_FALSE(paren.hasMarkup(MarkupFormat::AsciiMath));

    // Names that would carry commands or scripts into the renderer are not written at all.
    for (const char* text : {"A\\href", "A$B", "A^B", "A%B", "A#B", "A&B", "A~B", "A`B"}) {
        MVectorVar v;
        // The text is accepted as a name; the refusal comes only when markup is asked for. Callers
        // must therefore ask hasMarkup() first, even for a name that was read without complaint.
        ASSERT_TRUE(v.setFromText(text)) << text;
        EXPECT_FALSE(v.hasMarkup(MarkupFormat::Latex)) << text;
        EXPECT_FALSE(v.hasMarkup(MarkupFormat::AsciiMath)) << text;
    }
    // An apostrophe and a digit are common in names of points and must not fall under the refusal
    // above.
    EXPECT_TRUE(named("AB'").hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(named("P1").hasMarkup(MarkupFormat::AsciiMath));
}

TEST(VectorVarIdentity, EqualityHashValidity)
{
    // Same entry, different names: equal, while the hashes come from the names.
    MVectorVar a = named("AB");
    MVectorVar b = named("CD");
    // Neither name is a single entry, so both vectors keep the default symbol '0', and equality
    // goes by the entry.
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.hash(), b.hash());
    EXPECT_EQ(a.hash(), textHash("AB") * 1001);
    EXPECT_EQ(a.hash(), 131131); // 65 + 66, times 1001

    // The code of 'v' is 118, which gives 118 * 100013 = 11801534.
    EXPECT_EQ(named("v").hash(), 'v' * 100013);
    EXPECT_FALSE(named("v") == named("w"));

    const MVectorVar v1 = subscripted('v', "1");
    const MVectorVar v2 = subscripted('v', "2");
    EXPECT_FALSE(v1 == v2);
    EXPECT_FALSE(v1 == named("v"));
    EXPECT_TRUE(v1 == subscripted('v', "1"));
    EXPECT_EQ(v1.hash(), subscripted('v', "1").hash());
    EXPECT_NE(v1.hash(), v2.hash());
    // The subscript's hash enters with the factor -9, so adding it back nine times must leave the
    // part of the letter alone. The sum is done unsigned because it may wrap, which is undefined
    // for signed integers.
    EXPECT_EQ(
        qint32(quint32(v1.hash()) + 9u * quint32(MMathObject::ofSubscript(v1.entry().subscript())->hash())),
        'v' * 100013);

    // A symbol code above 127 is negative as a signed byte, and the hash keeps that sign.
    EXPECT_EQ(MVectorVar(char(0xC8), nullptr).hash(), -56 * 100013);

    EXPECT_TRUE(MVectorVar().isValid());
    // 48 is the character code of '0', the symbol of a vector that was never set.
    EXPECT_EQ(MVectorVar().entry().symbol(), 48);
    EXPECT_FALSE(MVectorVar(char(0xC8), nullptr).isValid());
    EXPECT_FALSE(MVectorVar(0, nullptr).isValid());
    EXPECT_TRUE(named("AB").isValid());

    // An entry with exponent 2 only arises from a record.
    MVariableEntry squared('v', 2);
    // The record is put together by hand in the order Serialize reads it: the version 1, the
    // entry, then an empty name.
    const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) {
        ar.writeInt32(1);
        writeVariableEntry(ar, squared);
        ar << CString();
    });
    MVectorVar loaded;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.entry().exponent(), 2);
    // Loading does not refuse the exponent; the vector only reports itself invalid afterwards, so
    // a loaded vector still needs the isValid() check.
    EXPECT_FALSE(loaded.isValid());
}

// Whether a vector is flat depends on the arrow, so the same letter changes its answer with the
// style. The other queries are about the contents.
TEST(VectorVarQueries, FlatnessKindsNumbers)
{
    {
        const StyleScope bold(0);
        EXPECT_TRUE(named("v").isFlat());
        EXPECT_FALSE(named("AB").isFlat()); // always under an arrow
    }
    {
        const StyleScope arrow(1);
        EXPECT_FALSE(named("v").isFlat());
    }

    // The 12 stands in the subscript, so finding it shows that the search for the largest number
    // goes into the subscript expression.
    const MVectorVar s = subscripted('v', "sqrt(x)+12");
    EXPECT_TRUE(s.containsKind(16));
    EXPECT_FALSE(s.containsKind(12));
    EXPECT_FALSE(named("v").containsKind(14));
    double largest = -1;
    EXPECT_TRUE(s.largestNumber(largest));
    EXPECT_EQ(largest, 12.0);
    // A name without a number still succeeds and overwrites the 12 left in the variable with 0.
    EXPECT_TRUE(named("AB").largestNumber(largest));
    EXPECT_EQ(largest, 0.0);
}

// All three copies are taken first and the original is changed afterwards, so a subscript shared
// between them would show up as a changed or dangling name.
TEST(VectorVarCopy, DeepAndIndependent)
{
    MVectorVar original = subscripted('v', "1");
    const MVectorVar copy(original);
    MVectorVar assigned;
    assigned = original;
    std::unique_ptr<MAttachedObject> cloned = original.clone();
    ASSERT_TRUE(original.setFromText("w"));
    EXPECT_EQ(str(copy.name()), "v_1");
    EXPECT_EQ(str(assigned.name()), "v_1");
    EXPECT_TRUE(cloned->equals(copy));
    EXPECT_FALSE(cloned->equals(original));
    // Equal contents are not enough here: the pointers must differ, since each vector holds a
    // subscript of its own.
    EXPECT_NE(copy.entry().subscript(), assigned.entry().subscript());
}

// Newer and cut records: the attached-object contract at the end.
TEST(VectorVarRecord, RoundTripAndRefusals)
{
    // The samples cover each shape of the record: a plain letter, an explicit name, a subscript,
    // and the default vector.
    for (const MVectorVar& v : {named("v"), named("AB"), subscripted('v', "x+1"), MVectorVar()}) {
        const QByteArray bytes = store(v);
        EXPECT_EQ(bytes.left(4), testsupport::fromHex("01 00 00 00"));
        // The target starts with another name, so loading must overwrite it even when the stored
        // name is empty.
        MVectorVar loaded = named("QQ");
        EXPECT_EQ(testsupport::loadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0);
        // Before comparing, which gives an expression subscript its stored simplified copy.
        EXPECT_EQ(store(loaded), bytes);
        EXPECT_TRUE(loaded == v) << str(v.name());
        // Equality does not look at the names, as with "AB" and "CD" above, so the text is
        // compared on its own.
        EXPECT_EQ(str(loaded.text()), str(v.text()));
        EXPECT_EQ(loaded.hash(), v.hash());
    }
}

TEST(VectorVarRegistry, ReadsTextOfKind42)
{
    ASSERT_TRUE(MAttachedObject::isRegistered(42));
    const std::unique_ptr<MAttachedObject> ab = MAttachedObject::readText(42, "AB");
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->attachedKind(), 42);
    EXPECT_EQ(str(ab->linearText()), "AB");
    // A text that setFromText() refuses gives a null pointer here, not an empty object.
    EXPECT_FALSE(MAttachedObject::readText(42, "2v"));
    const std::unique_ptr<MAttachedObject> spaced = MAttachedObject::readText(42, " w ");
    ASSERT_TRUE(spaced);
    // Spaces around the text are dropped before it is read as an entry.
    EXPECT_EQ(str(spaced->linearText()), "w");
    const std::unique_ptr<MAttachedObject> made = MAttachedObject::make(42);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->equals(MVectorVar()));
}

class VectorVarLayout : public ::testing::Test
{
protected:
    VectorVarLayout()
        : image(600, 400, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has undefined pixels, so it is filled before anything is painted or
        // scanned.
        image.fill(Qt::white);
    }

    // Painted alone on a fresh image; the box and the image's top ink row.
    MBoxSize paint(const MVectorVar& v, int* top = nullptr)
    {
        // One test may paint several times, and ink left from an earlier call would falsify the
        // top row.
        image.fill(Qt::white);
        QPainter painter(&image);
        setupPainter(&painter, 0, 2.0);
        MIntPoint at(300, -2000);
        MBoxSize box;
        v.layout(box, &painter, at, baseFont(), false);
        // Painting has to be finished before the pixels are read back.
        painter.end();
        if (top)
            *top = topInkRow(image);
        // The box is the one from the paint pass, so one call gives both the computed size and the
        // real ink.
        return box;
    }

    QImage image;
};

// A formula is measured first and painted later, so both passes must agree on the box, or
// neighbours would overlap. Each sample goes through layout three times: measuring with a painter,
// painting, and with no painter at all.
TEST_F(VectorVarLayout, MeasureMatchesPaint)
{
    const MVectorVar cases[] = {named("v"), named("f"), named("j"), named("AB"), named("ABC"), named("theta"),
        named("phi"), named("MU"), subscripted('v', "12"), MVectorVar(char(SymbolRaisedEllipsis), nullptr)};
    QPainter painter(&image);
    setupPainter(&painter, 0, 0.1);
    for (int style : {0, 1}) {
        const StyleScope scope(style);
        for (const MVectorVar& v : cases) {
            MIntPoint at(100, -2000);
            MBoxSize measured;
            const MBoxSize returned = v.layout(measured, &painter, at, baseFont(), true);
            // The box comes back both through the reference and as the return value, and the two
            // must match.
            EXPECT_EQ(returned, measured);
            // Measuring leaves the position alone, so the paint pass below can start from the same
            // point.
            EXPECT_EQ(at, MIntPoint(100, -2000));
            MBoxSize painted;
            v.layout(painted, &painter, at, baseFont(), false);
            EXPECT_EQ(measured, painted) << str(v.name()) << " style " << style;
            // Painting moves x on by the width of the box, which is where the next item of a line
            // starts.
            EXPECT_EQ(at.x, 100 + painted.width()) << str(v.name()) << " style " << style;
            EXPECT_GT(painted.width(), 0);
            // Without a painter the measure is the same.
            MIntPoint none(0, 0);
            MBoxSize alone;
            // The flag asks for painting, but without a painter the call can only measure, and the
            // position must stay put.
            v.layout(alone, nullptr, none, baseFont(), false);
            EXPECT_EQ(alone, measured) << str(v.name());
            EXPECT_EQ(none, MIntPoint(0, 0));
        }
    }
}

TEST_F(VectorVarLayout, EqualHeightsSubscriptDepthAndArrow)
{
    // One position serves all the calls below, because measuring does not move it.
    MIntPoint at(0, 0);
    MBoxSize v, ab, theta, sub;
    {
        const StyleScope bold(0);
        named("v").layout(v, nullptr, at, baseFont(), true);
        named("AB").layout(ab, nullptr, at, baseFont(), true);
        named("theta").layout(theta, nullptr, at, baseFont(), true);
        subscripted('v', "1").layout(sub, nullptr, at, baseFont(), true);
    }
    // Every vector variable stands as tall as a plus sign.
    EXPECT_EQ(v.height(), ab.height());
    EXPECT_EQ(v.height(), theta.height());
    EXPECT_EQ(v.depth(), theta.depth());
    // A subscript hangs below the letter: it adds depth and width but leaves the ascent as it was.
    EXPECT_GT(sub.depth(), v.depth());
    EXPECT_EQ(sub.ascent(), v.ascent());
    EXPECT_GT(sub.width(), v.width());

    // The arrow is drawn above the letter: the ink reaches higher than the bold letter's.
    int boldTop = -1;
    int arrowTop = -1;
    {
        const StyleScope bold(0);
        paint(named("v"), &boldTop);
    }
    {
        const StyleScope arrow(1);
        paint(named("v"), &arrowTop);
    }
    // A blank image gives -1, and an arrowTop of -1 would pass the comparison below without any
    // ink, so both are checked first.
    ASSERT_GE(boldTop, 0);
    ASSERT_GE(arrowTop, 0);
    // Rows count downwards, so higher ink has the smaller number. The arrow must start at least 3
    // rows above the bold letter, more than a smoothed edge could account for.
    EXPECT_LT(arrowTop, boldTop - 2);
    // A name gets its arrow whatever the style.
    int nameTop = -1;
    int plainTop = -1;
    {
        const StyleScope bold(0);
        paint(named("AB"), &nameTop);
    }
    // A single capital in the bold style has no arrow and so serves as the measure for the name
    // "AB", whose letters are capitals as well.
    MVectorVar letters('A', nullptr);
    {
        const StyleScope bold(0);
        paint(letters, &plainTop);
    }
    EXPECT_LT(nameTop, plainTop - 2);
}

// ---- Component vectors ----

MExpression ex(const char* text)
{
    // A text that does not parse is reported with its wording, and the illegal expression is still
    // returned to the test.
    MExpression e(text);
    EXPECT_TRUE(e.isLegal()) << text;
    return e;
}

MExpVector2D v2(const char* a, const char* b)
{
    return MExpVector2D(ex(a), ex(b));
}

QByteArray storeVector(const MExpVectorBase& v)
{
    return testsupport::storeBytes([&](CArchive& ar) { const_cast<MExpVectorBase&>(v).Serialize(ar); });
}

// The algebra only builds expression trees, so the tests look at the shape of each tree first and
// then evaluate it to check the value.
TEST(ComponentVectorAlgebra, AddScaleMagnitude)
{
    // Sums and products are built, not simplified.
    MExpVector2D sum = v2("1", "2");
    sum.add(v2("3", "x"));
    for (int i : {1, 2}) {
        ASSERT_EQ(sum.component(i)->kind(), MExpression::Sum) << i;
        EXPECT_EQ(sum.component(i)->childCount(), 2);
    }
    // The order of the children is part of the rule: the vector's own component comes first, the
    // added one second.
    EXPECT_TRUE(sum.component(1)->child(0)->isIdenticalTo(ex("1")));
    EXPECT_TRUE(sum.component(1)->child(1)->isIdenticalTo(ex("3")));
    EXPECT_TRUE(sum.component(2)->child(1)->isIdenticalTo(ex("x")));
    double value = 0;
    ASSERT_TRUE(sum.component(1)->evaluate(value));
    EXPECT_EQ(value, 4.0);

    // A vector of another dimension leaves the sum alone.
    MExpVector2D kept = v2("1", "2");
    // The mismatch is neither reported nor thrown, so a caller who needs to know must compare the
    // dimensions beforehand.
    kept.add(MExpVector3D(ex("1"), ex("1"), ex("1")));
    EXPECT_TRUE(kept == v2("1", "2"));

    MExpVector2D scaled = v2("1", "2");
    scaled.scale(ex("x"));
    for (int i : {1, 2}) {
        ASSERT_EQ(scaled.component(i)->kind(), MExpression::Product) << i;
        ASSERT_EQ(scaled.component(i)->childCount(), 2);
        // The factor is the second child of each product. With x = 5 the components 1 and 2 become
        // 5 and 10, which is 5 * i.
        EXPECT_TRUE(scaled.component(i)->child(1)->isIdenticalTo(ex("x")));
        ASSERT_TRUE(scaled.component(i)->evaluate(value, 'x', 5.0));
        EXPECT_EQ(value, 5.0 * i);
    }

    // The length: the root of index 2 of the sum of squares, exact for whole lengths.
    const MExpression length = v2("3", "4").magnitude();
    // In a root node child 0 is the index and child 1 the radicand. Here the radicand is 3^2 + 4^2
    // = 25, so the value is exactly 5.
    ASSERT_EQ(length.kind(), MExpression::Root);
    EXPECT_TRUE(length.child(0)->equalsInteger(2));
    const MExpression* squares = length.child(1);
    ASSERT_EQ(squares->kind(), MExpression::Sum);
    ASSERT_EQ(squares->childCount(), 2);
    EXPECT_EQ(squares->child(0)->kind(), MExpression::Power);
    EXPECT_TRUE(squares->child(0)->child(0)->isIdenticalTo(ex("3")));
    ASSERT_TRUE(length.evaluate(value));
    EXPECT_EQ(value, 5.0);

    struct Row
    {
        // These pointers do not own anything; the vectors they point to are locals declared before
        // the table and outlive it.
        MExpVectorBase* vector;
        double x; // value bound to x
        double expected;
    };
    MExpVector3D three(ex("1"), ex("2"), ex("2"));
    // The squares add up to x^2 + 4x^2 + 4x^2 = 9x^2. The row with x = -2 must give 6, not -6,
    // which tells 3|x| from 3x.
    MExpVector3D withX(ex("x"), ex("2*x"), ex("-2*x")); // 3|x|
    // 25 + 144 = 169, whose root is 13; the signs vanish in the squares.
    MExpVector2D negative = v2("-5", "-12");
    const Row rows[] = {{&three, 0, 3.0}, {&withX, 2, 6.0}, {&withX, -2, 6.0}, {&negative, 0, 13.0}};
    for (const Row& r : rows) {
        ASSERT_TRUE(r.vector->magnitude().evaluate(value, 'x', r.x)) << str(r.vector->linearText());
        EXPECT_EQ(value, r.expected) << str(r.vector->linearText());
    }
}

TEST(ComponentVectorText, LinearBracketAndMarkup)
{
    const MExpVector2D a = v2("1", "2");
    EXPECT_EQ(str(a.linearText()), "<1, 2>");
    // The bracket text is the form the expression reader takes, as the node tests further down
    // show, while the angle brackets are for display.
    EXPECT_EQ(str(a.bracketText()), "vector(1, 2)");
    EXPECT_EQ(str(MExpVector3D(ex("x"), ex("-y"), ex("1/2")).linearText()), "<x, -y, 1 / 2>");

    struct Row
    {
        MExpVectorBase* vector;
        const char* latex;
        const char* asciiMath;
    };
    MExpVector2D numbers = v2("1", "2");
    MExpVector2D letters = v2("x", "y");
    MExpVector3D three(ex("1"), ex("x"), ex("3"));
    // LaTeX reads letters after a backslash as one command name, so a space must part \langle from
    // x. A digit ends the name by itself, and no space is written before 1.
    const Row rows[] = {
        {&numbers, "\\langle1,2\\rangle", "(:1,2:)"},
        {&letters, "\\langle x,y\\rangle", "(:x,y:)"},
        {&three, "\\langle1,x,3\\rangle", "(:1,x,3:)"},
    };
    QStringList latex;
    QStringList asciiMath;
    for (const Row& r : rows) {
        ASSERT_TRUE(r.vector->hasMarkup(MarkupFormat::Latex));
        EXPECT_EQ(str(r.vector->markup(MarkupFormat::Latex)), r.latex);
        EXPECT_EQ(str(r.vector->markup(MarkupFormat::AsciiMath)), r.asciiMath);
    }

    // A stacked fraction is not flat: the brackets stretch.
    const MExpVector2D fraction(ex("(x+1)/2"), ex("3"));
    EXPECT_FALSE(fraction.isFlat());
    EXPECT_TRUE(numbers.isFlat());
    const CString tall = fraction.markup(MarkupFormat::Latex);
    // \left and \right let the brackets grow with the fraction, and LaTeX accepts them only as a
    // pair, so both ends are checked.
    EXPECT_TRUE(tall.startsWith("\\left\\langle")) << str(tall);
    EXPECT_TRUE(tall.endsWith("\\right\\rangle")) << str(tall);

    // The loop needs a list of one element type, and pointers to different classes have none until
    // they are cast to the base.
    for (MExpVectorBase* v : {static_cast<MExpVectorBase*>(&numbers), static_cast<MExpVectorBase*>(&letters),
             static_cast<MExpVectorBase*>(&three)}) {
        latex << v->markup(MarkupFormat::Latex).toQString();
        asciiMath << v->markup(MarkupFormat::AsciiMath).toQString();
    }
    latex << tall.toQString();
    asciiMath << fraction.markup(MarkupFormat::AsciiMath).toQString();
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(asciiMath));
}

TEST(ComponentVectorIdentity, HashAndEquality)
{
    const MExpVector2D a = v2("x", "1");
    const MExpVector2D swapped = v2("1", "x");
    EXPECT_FALSE(a == swapped);
    EXPECT_NE(a.hash(), swapped.hash());
    EXPECT_TRUE(a == v2("x", "1"));
    EXPECT_EQ(a.hash(), v2("x", "1").hash());
    EXPECT_EQ(v2("y", "y").hash(), v2("y", "y").hash());

    const qint32 h1 = qint32(ex("x").hash());
    const qint32 h2 = qint32(ex("1").hash());
    // The two components carry different factors, 2 and -17, so swapping them changes the hash.
    // The arithmetic is unsigned so that it wraps without undefined behaviour.
    EXPECT_EQ(a.hash(), qint32(2u * quint32(h1) - 17u * quint32(h2) - 13u));

    // Equal components of the same value in other forms compare equal, like their expressions.
    EXPECT_TRUE(v2("2*x", "1") == v2("x*2", "1"));
    // The first two components agree, but a vector of another dimension is not equal, even when
    // its extra component is zero.
    EXPECT_FALSE(a.equals(MExpVector3D(ex("x"), ex("1"), ex("0"))));

    const MExpVector3D three(ex("1"), ex("2"), ex("3"));
    const MExpVector3D turned(ex("3"), ex("2"), ex("1"));
    EXPECT_NE(three.hash(), turned.hash());
}

TEST(ComponentVectorQueries, ValidityKindsNumbersCopies)
{
    const MExpVector2D a(ex("sqrt(x)"), ex("25"));
    EXPECT_TRUE(a.isValid());
    EXPECT_TRUE(a.containsKind(MExpression::Root));
    EXPECT_FALSE(a.containsKind(MExpression::Log));
    double largest = 0;
    ASSERT_TRUE(a.largestNumber(largest));
    EXPECT_EQ(largest, 25.0);

    MExpression illegal;
    // clear() leaves an illegal expression, and one such component is enough to make the whole
    // vector invalid.
    illegal.clear();
    EXPECT_FALSE(MExpVector2D(ex("1"), illegal).isValid());

    MExpVector2D original = v2("1", "2");
    const MExpVector2D copy(original);
    std::unique_ptr<MAttachedObject> cloned = original.clone();
    // Components are numbered from 1, so this changes the first one. The copy and the clone were
    // made before and must keep their 1.
    original.setComponent(1, ex("7"));
    EXPECT_TRUE(copy == v2("1", "2"));
    EXPECT_TRUE(cloned->equals(v2("1", "2")));
    // Numbers outside 1 to the dimension give a null pointer, so a loop that starts from 0 has to
    // add 1.
    EXPECT_EQ(original.component(0), nullptr);
    EXPECT_EQ(original.component(3), nullptr);
    EXPECT_EQ(MExpVector3D().dimension(), 3);
    EXPECT_TRUE(MExpVector3D().component(3)->equalsInteger(0));

    bool ok = false;
    EXPECT_EQ(v2("3", "-4").numericValue(&ok), MVector(3, -4));
    EXPECT_TRUE(ok);
    // A component with a free variable has no value. The zero vector returned then is also a
    // possible real result, so only the flag tells the two apart.
    EXPECT_EQ(v2("3", "x").numericValue(&ok), MVector(0, 0));
    EXPECT_FALSE(ok);
}

TEST(ComponentVectorFigure, ArrowShape)
{
    struct Row
    {
        const char* a;
        const char* b;
        double length;
        MPoint from;
        MPoint to;
        MPoint start;
        MPoint end;
    };
    // Without points the arrow starts at the origin and takes only its direction from the
    // components. For 3 and 4 that is (0.6, 0.8), scaled by 1000 per unit of length: 1.0 gives
    // (600, 800) and 2.5 gives (1500, 2000).
    const Row rows[] = {
        {"3", "4", 1.0, {0, 0}, {0, 0}, {0, 0}, {600, 800}},
        {"3", "4", 2.5, {0, 0}, {0, 0}, {0, 0}, {1500, 2000}},
        {"3", "4", 1.0, {100, 100}, {400, -300}, {100, 100}, {400, -300}}, // the points win
        {"x", "4", 1.0, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, // no value: no direction
    };
    for (const Row& r : rows) {
        const std::unique_ptr<MShape> figure = v2(r.a, r.b).arrowShape(r.length, r.from, r.to, 1.5);
        ASSERT_TRUE(figure);
        // The unique pointer keeps the ownership; this one only looks at the figure as a segment.
        auto* line = dynamic_cast<MLineSegment*>(figure.get());
        ASSERT_TRUE(line);
        EXPECT_EQ(str(line->segment()->name()), "Vector");
        EXPECT_EQ(line->startPoint(), r.start);
        EXPECT_EQ(line->endPoint(), r.end);
        // The width is stored in tenths, so 1.5 becomes 15.
        EXPECT_EQ(line->segment()->style.width(), 15);
        ASSERT_EQ(line->childCount(), 2); // the line and its arrowhead
        // The line and the arrowhead each have a style of their own, so the colour has to reach
        // both.
        for (int i = 0; i < line->childCount(); ++i)
            EXPECT_EQ(line->childAt(i)->style.colorValue(), 0xFF0000) << i;
    }
    // 0.99 in tenths is 9.9 and is stored as 9: the width is cut off, not rounded.
    EXPECT_EQ(
        v2("3", "4").arrowShape(1, {0, 0}, {0, 0}, 0.99)->childAtAs<MSimpleLineSegment>(0)->style.width(), 9);
}

TEST(ComponentVectorRecord, NewerVersionRefused)
{
    // The version comes first and is judged before anything else is read.
    for (int kind : {43, 44}) {
        std::unique_ptr<MAttachedObject> target = MAttachedObject::make(kind);
        ASSERT_TRUE(target);
        const CString before = target->linearText();
        // The four bytes are the little-endian number 2, one above the version 1 that is written.
        // Nothing follows them, so reading on before judging the version would end in a different
        // exception.
        EXPECT_THROW(testsupport::loadBytes(
                         testsupport::fromHex("02 00 00 00"), [&](CArchive& ar) { target->Serialize(ar); }),
            MLoadingFutureVersionException)
            << kind;
        // Two bytes break off within the version number itself, which is reported as a damaged
        // archive and not as a newer version.
        EXPECT_THROW(testsupport::loadBytes(
                         testsupport::fromHex("01 00"), [&](CArchive& ar) { target->Serialize(ar); }),
            MArchiveException)
            << kind;
        // Checked after both refusals: a failed load must leave the components as they were.
        EXPECT_EQ(str(target->linearText()), str(before));
    }
}

// Round trips and cut records: the attached-object contract at the end.
TEST(ComponentVectorRecord, RoundTripShapeAndCuts)
{
    const MExpVector2D a(ex("x+1"), ex("1/2"));
    const MExpVector3D b(ex("1"), ex("sqrt(2)"), ex("-y"));
    for (const MExpVectorBase* v :
        {static_cast<const MExpVectorBase*>(&a), static_cast<const MExpVectorBase*>(&b)})
        EXPECT_EQ(storeVector(*v).left(4), testsupport::fromHex("01 00 00 00"));

    // A record of the other dimension is damaged data and keeps the vector.
    MExpVector2D target = v2("5", "6");
    // The version is fine but the record holds three components. The target has to notice this
    // before it takes over any of them, since its old values are checked next.
    EXPECT_THROW(testsupport::loadBytes(storeVector(b), [&](CArchive& ar) { target.Serialize(ar); }),
        MArchiveException);
    EXPECT_TRUE(target == v2("5", "6"));
}

TEST(VectorNodes, ReadWriteStoreAndCopy)
{
    struct Row
    {
        const char* text;
        int kind;
        const char* linear; // the node's linear text
    };
    // The number of arguments chooses the kind: one is read as the name of a vector variable, two
    // and three as components.
    const Row rows[] = {
        {"vector(1, 2)", MExpression::Vector2D, "<1, 2>"},
        {"vector(x+1, 2, y)", MExpression::Vector3D, "<x + 1, 2, y>"},
        {"vector(v)", MExpression::VectorVariable, "v"},
        {"vector(AB)", MExpression::VectorVariable, "AB"},
        {"vector(v_1)", MExpression::VectorVariable, "v_1"},
    };
    for (const Row& r : rows) {
        const MExpression e(r.text);
        ASSERT_EQ(e.kind(), r.kind) << r.text;
        // attachedAs() gives a null pointer for any class but the attached one, so exactly one of
        // the three checks holds for each row.
        EXPECT_EQ(e.attachedAs<MVectorVar>() != nullptr, r.kind == MExpression::VectorVariable) << r.text;
        EXPECT_EQ(e.attachedAs<MExpVector2D>() != nullptr, r.kind == MExpression::Vector2D) << r.text;
        EXPECT_EQ(e.attachedAs<MExpVector3D>() != nullptr, r.kind == MExpression::Vector3D) << r.text;
        EXPECT_EQ(str(toLinearText(e)), r.linear) << r.text;
    }

    // A copied node owns its own vector.
    MExpression original("vector(1, 2)");
    const MExpression copy(original);
    original.attachedAs<MExpVector2D>()->setComponent(1, ex("9"));
    EXPECT_TRUE(copy.attachedAs<MExpVector2D>()->component(1)->equalsInteger(1));

    // Wrong argument counts and unreadable names are not vectors.
    for (const char* text : {"vector(1, 2, 3, 4)", "vector(2v)", "vector()"})
        EXPECT_FALSE(MExpression(text).isLegal()) << text;
}

TEST(ComponentVectorRegistry, ArgumentsMakeKinds43And44)
{
    const std::vector<MExpression> two {ex("1"), ex("x")};
    const std::vector<MExpression> three {ex("1"), ex("x"), ex("y")};
    const std::unique_ptr<MAttachedObject> a = MAttachedObject::readArguments(43, two);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->attachedKind(), 43);
    EXPECT_EQ(str(a->linearText()), "<1, x>");
    const std::unique_ptr<MAttachedObject> b = MAttachedObject::readArguments(44, three);
    ASSERT_TRUE(b);
    EXPECT_EQ(str(b->linearText()), "<1, x, y>");
    // The count must fit the kind exactly: neither a surplus, a missing nor an empty list of
    // arguments is cut down or filled up, and the answer is a null pointer.
    EXPECT_FALSE(MAttachedObject::readArguments(43, three));
    EXPECT_FALSE(MAttachedObject::readArguments(44, two));
    EXPECT_FALSE(MAttachedObject::readArguments(43, {}));
}

// The same contract as for vector variables: equal boxes in both passes, no movement while
// measuring, and a step by the width after painting.
TEST_F(VectorVarLayout, ComponentVectorMeasureMatchesPaint)
{
    QPainter painter(&image);
    setupPainter(&painter, 0, 0.1);
    const MExpVector2D flat = v2("1", "x");
    const MExpVector2D tall(ex("(x+1)/2"), ex("3"));
    const MExpVector3D three(ex("1"), ex("2"), ex("3"));
    for (const MExpVectorBase* v : {static_cast<const MExpVectorBase*>(&flat),
             static_cast<const MExpVectorBase*>(&tall), static_cast<const MExpVectorBase*>(&three)}) {
        MIntPoint at(100, -2000);
        MBoxSize measured;
        EXPECT_EQ(v->layout(measured, &painter, at, baseFont(), true), measured);
        EXPECT_EQ(at, MIntPoint(100, -2000));
        MBoxSize painted;
        v->layout(painted, &painter, at, baseFont(), false);
        EXPECT_EQ(measured, painted) << str(v->linearText());
        EXPECT_EQ(at.x, 100 + painted.width()) << str(v->linearText());
    }
    MIntPoint at(0, 0);
    MBoxSize small, big, wide;
    flat.layout(small, nullptr, at, baseFont(), true);
    tall.layout(big, nullptr, at, baseFont(), true);
    three.layout(wide, nullptr, at, baseFont(), true);
    // The stacked fraction makes its vector taller than the flat one, and a third component makes
    // it wider.
    EXPECT_GT(big.height(), small.height());
    EXPECT_GT(wide.width(), small.width());
}

} // namespace

} // namespace test_vectors

// The specializations stand outside test_vectors because C++ wants them in a namespace that
// encloses the template. The helpers are brought in by a using directive within each function.
template <> struct testsupport::AttachedSamples<MVectorVar> : testsupport::AttachedSampleDefaults
{
    static std::vector<MVectorVar> make()
    {
        using namespace test_vectors;
        return {named("v"), named("AB"), subscripted('v', "x+1")};
    }
    // The record ends in the written name.
    static int textTail(const MVectorVar& v) { return v.text().length(); }
};
template <> struct testsupport::AttachedSamples<MExpVector2D> : testsupport::AttachedSampleDefaults
{
    // Component vectors are made from a list of arguments, not from one text, so the text reading
    // part of the contract does not apply to them.
    static constexpr bool kReadsText = false;
    static std::vector<MExpVector2D> make()
    {
        using namespace test_vectors;
        // The first and the last sample hold the same components in opposite order, so a
        // comparison that ignored the order would not tell them apart.
        return {v2("x+1", "1/2"), v2("3", "-4"), v2("1/2", "x+1")};
    }
};
template <> struct testsupport::AttachedSamples<MExpVector3D> : testsupport::AttachedSampleDefaults
{
    static constexpr bool kReadsText = false;
    static std::vector<MExpVector3D> make()
    {
        using namespace test_vectors;
        return {MExpVector3D(ex("1"), ex("sqrt(2)"), ex("-y")), MExpVector3D(ex("1"), ex("2"), ex("3"))};
    }
};
namespace testsupport {
using VectorKinds = ::testing::Types<MVectorVar, MExpVector2D, MExpVector3D>;
// This has to stand in the namespace where the suite is registered, and after the sample
// specializations, since it instantiates the tests for all three classes.
INSTANTIATE_TYPED_TEST_SUITE_P(Vectors, AttachedContract, VectorKinds);
} // namespace testsupport
