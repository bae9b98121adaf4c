#include "expression/mvectorvar.h"

#include "archivesupport.h"
#include "expression/mmathobject.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/mtextutil.h"
#include "markupcheck.h"
#include "testsupport.h"
#include "values/msymbolcode.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the vector style for one test and puts the default back, so the order of tests is free.
class StyleScope
{
public:
    explicit StyleScope(int style)
        : m_old(vectorStyle())
    {
        setVectorStyle(style);
    }
    ~StyleScope() { setVectorStyle(m_old); }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

private:
    int m_old;
};

MVectorVar named(const char* text)
{
    MVectorVar v;
    EXPECT_TRUE(v.setFromText(text)) << text;
    return v;
}

// The letter with a subscript read from linear text.
MVectorVar subscripted(char letter, const char* subscript)
{
    return MVectorVar(letter, MMathObject::fromLinearText(subscript).release());
}

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

QByteArray store(const MVectorVar& v)
{
    return testsupport::storeBytes([&](CArchive& ar) { const_cast<MVectorVar&>(v).Serialize(ar); });
}

// Topmost row holding a dark pixel, or -1 for a blank image.
int topInkRow(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return y;
    return -1;
}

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
    EXPECT_TRUE(s.text().isEmpty());
    EXPECT_TRUE(s.hasSubscript());
    EXPECT_EQ(str(s.name()), "v_1");

    // A failed call keeps a name given before; a later letter replaces it.
    MVectorVar kept = named("AB");
    EXPECT_FALSE(kept.setFromText("2v"));
    EXPECT_EQ(str(kept.name()), "AB");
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
        const CString inner = text.substring(7, text.length() - 8);
        MVectorVar back;
        ASSERT_TRUE(back.setFromText(inner)) << str(text);
        EXPECT_TRUE(back == v) << str(text);
    }
}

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
        ASSERT_TRUE(v.setFromText(text)) << text;
        EXPECT_FALSE(v.hasMarkup(MarkupFormat::Latex)) << text;
        EXPECT_FALSE(v.hasMarkup(MarkupFormat::AsciiMath)) << text;
    }
    EXPECT_TRUE(named("AB'").hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(named("P1").hasMarkup(MarkupFormat::AsciiMath));
}

TEST(VectorVarIdentity, EqualityHashValidity)
{
    // Same entry, different names: equal, while the hashes come from the names.
    MVectorVar a = named("AB");
    MVectorVar b = named("CD");
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.hash(), b.hash());
    EXPECT_EQ(a.hash(), textHash("AB") * 1001);
    EXPECT_EQ(a.hash(), 131131); // 65 + 66, times 1001

    EXPECT_EQ(named("v").hash(), 'v' * 100013);
    EXPECT_FALSE(named("v") == named("w"));

    const MVectorVar v1 = subscripted('v', "1");
    const MVectorVar v2 = subscripted('v', "2");
    EXPECT_FALSE(v1 == v2);
    EXPECT_FALSE(v1 == named("v"));
    EXPECT_TRUE(v1 == subscripted('v', "1"));
    EXPECT_EQ(v1.hash(), subscripted('v', "1").hash());
    EXPECT_NE(v1.hash(), v2.hash());
    EXPECT_EQ(qint32(quint32(v1.hash()) + 9u * quint32(v1.entry().subscript()->hash())), 'v' * 100013);

    // A symbol code above 127 is negative as a signed byte, and the hash keeps that sign.
    EXPECT_EQ(MVectorVar(char(0xC8), nullptr).hash(), -56 * 100013);

    EXPECT_TRUE(MVectorVar().isValid());
    EXPECT_EQ(MVectorVar().entry().symbol(), 48);
    EXPECT_FALSE(MVectorVar(char(0xC8), nullptr).isValid());
    EXPECT_FALSE(MVectorVar(0, nullptr).isValid());
    EXPECT_TRUE(named("AB").isValid());

    // An entry with exponent 2 only arises from a record.
    MVariableEntry squared('v', 2);
    const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) {
        ar.writeInt32(1);
        writeVariableEntry(ar, squared);
        ar << CString();
    });
    MVectorVar loaded;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.entry().exponent(), 2);
    EXPECT_FALSE(loaded.isValid());
}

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

    const MVectorVar s = subscripted('v', "sqrt(x)+12");
    EXPECT_TRUE(s.containsKind(16));
    EXPECT_FALSE(s.containsKind(12));
    EXPECT_FALSE(named("v").containsKind(14));
    double largest = -1;
    EXPECT_TRUE(s.largestNumber(largest));
    EXPECT_EQ(largest, 12.0);
    EXPECT_TRUE(named("AB").largestNumber(largest));
    EXPECT_EQ(largest, 0.0);
}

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
    EXPECT_NE(copy.entry().subscript(), assigned.entry().subscript());
}

TEST(VectorVarRecord, RoundTripAndRefusals)
{
    for (const MVectorVar& v : {named("v"), named("AB"), subscripted('v', "x+1"), MVectorVar()}) {
        const QByteArray bytes = store(v);
        EXPECT_EQ(bytes.left(4), testsupport::fromHex("01 00 00 00"));
        MVectorVar loaded = named("QQ");
        EXPECT_EQ(testsupport::loadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0);
        EXPECT_TRUE(loaded == v) << str(v.name());
        EXPECT_EQ(str(loaded.text()), str(v.text()));
        EXPECT_EQ(loaded.hash(), v.hash());
        EXPECT_EQ(store(loaded), bytes);
    }

    // A newer record is refused; a cut record raises and keeps what was there.
    QByteArray newer = store(named("AB"));
    newer[0] = 2;
    MVectorVar target = named("CD");
    EXPECT_THROW(testsupport::loadBytes(newer, [&](CArchive& ar) { target.Serialize(ar); }),
        MLoadingFutureVersionException);
    const QByteArray good = store(subscripted('v', "x+1"));
    for (int cut = 0; cut < good.size(); ++cut) {
        EXPECT_THROW(testsupport::loadBytes(good.left(cut), [&](CArchive& ar) { target.Serialize(ar); }),
            MArchiveException)
            << cut;
        EXPECT_EQ(str(target.name()), "CD") << cut;
    }
}

TEST(VectorVarRegistry, ReadsTextOfKind42)
{
    ASSERT_TRUE(MAttachedObject::isRegistered(42));
    const std::unique_ptr<MAttachedObject> ab = MAttachedObject::readText(42, "AB");
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->attachedKind(), 42);
    EXPECT_EQ(str(ab->linearText()), "AB");
    EXPECT_FALSE(MAttachedObject::readText(42, "2v"));
    const std::unique_ptr<MAttachedObject> spaced = MAttachedObject::readText(42, " w ");
    ASSERT_TRUE(spaced);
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
        image.fill(Qt::white);
    }

    // Painted alone on a fresh image; the box and the image's top ink row.
    MBoxSize paint(const MVectorVar& v, int* top = nullptr)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        setupPainter(&painter, 0, 2.0);
        MIntPoint at(300, -2000);
        MBoxSize box;
        v.layout(box, &painter, at, baseFont(), false);
        painter.end();
        if (top)
            *top = topInkRow(image);
        return box;
    }

    QImage image;
};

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
            EXPECT_EQ(returned, measured);
            EXPECT_EQ(at, MIntPoint(100, -2000));
            MBoxSize painted;
            v.layout(painted, &painter, at, baseFont(), false);
            EXPECT_EQ(measured, painted) << str(v.name()) << " style " << style;
            EXPECT_EQ(at.x, 100 + painted.width()) << str(v.name()) << " style " << style;
            EXPECT_GT(painted.width(), 0);
            // Without a painter the measure is the same.
            MIntPoint none(0, 0);
            MBoxSize alone;
            v.layout(alone, nullptr, none, baseFont(), false);
            EXPECT_EQ(alone, measured) << str(v.name());
            EXPECT_EQ(none, MIntPoint(0, 0));
        }
    }
}

TEST_F(VectorVarLayout, EqualHeightsSubscriptDepthAndArrow)
{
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
    ASSERT_GE(boldTop, 0);
    ASSERT_GE(arrowTop, 0);
    EXPECT_LT(arrowTop, boldTop - 2);
    // A name gets its arrow whatever the style.
    int nameTop = -1;
    int plainTop = -1;
    {
        const StyleScope bold(0);
        paint(named("AB"), &nameTop);
    }
    MVectorVar letters('A', nullptr);
    {
        const StyleScope bold(0);
        paint(letters, &plainTop);
    }
    EXPECT_LT(nameTop, plainTop - 2);
}

} // namespace
