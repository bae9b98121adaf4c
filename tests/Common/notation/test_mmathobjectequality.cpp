// Equality of maths containers: an expression item stands for its simplified expression, which it
// makes once, keeps through copies and stores in its record.
#include "notation/mlineartext.h"
#include "notation/mmathobject.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "foundation/objects/carchive.h"
#include "notation/mlabel.h"

#include <memory>

#include <gtest/gtest.h>

namespace test_mmathobjectequality {

namespace {

MMathObject item(const char* linear)
{
    std::unique_ptr<MMathObject> out = MMathObject::fromLinearText(linear);
    EXPECT_TRUE(out) << linear;
    return out ? *out : MMathObject();
}

QByteArray record(const MMathObject& object)
{
    return testsupport::storeBytes([&](CArchive& ar) { object.write(ar); });
}

// The simplified copy a record holds after its expression; false when it holds none.
bool storedSimplified(const QByteArray& bytes, MExpression& out)
{
    bool present = false;
    testsupport::loadBytes(bytes, [&](CArchive& ar) {
        ar.readInt32(); // version
        EXPECT_EQ(ar.readInt32(), MMathObject::Expression);
        MExpression e;
        readExpression(ar, e);
        present = ar.readInt32() != 0;
        if (present)
            readExpression(ar, out);
    });
    return present;
}

TEST(MathObjectEquality, ExpressionsCompareAsTheMathsTheyStandFor)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"x + x", "2x", true},
        {"x + 1", "1 + x", true},
        {"(x + 1)^2", "x^2 + 2x + 1", true},
        {"2(x - 3)", "2x - 6", true},
        {"x/2 + x/2", "x", true},
        {"sin(x + x)", "sin(2x)", true},
        {"x_[n + n]", "x_[2n]", true},
        {"x + x", "3x", false},
        {"x^2", "2x", false},
        {"x + 1", "x - 1", false},
        {"x_1", "x_2", false},
    };
    for (const Case& c : cases) {
        const MMathObject a = item(c.a);
        const MMathObject b = item(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(b == a, c.equal) << c.b << " vs " << c.a;
        EXPECT_EQ(a != b, !c.equal) << c.a << " vs " << c.b;
    }
    // Texts stay texts: the same words, byte for byte.
    EXPECT_FALSE(MMathObject("x + x") == MMathObject("2x"));
    EXPECT_FALSE(MMathObject("x + x") == item("x + x"));
}

TEST(MathObjectEquality, TheSimplifiedCopyIsKeptCopiedAndStored)
{
    MMathObject a = item("x + x");
    MExpression simplified;
    EXPECT_FALSE(storedSimplified(record(a), simplified)) << "nothing is simplified before it is needed";

    ASSERT_TRUE(a == item("2x"));
    const QByteArray compared = record(a);
    ASSERT_TRUE(storedSimplified(compared, simplified));
    MExpression expected("x + x");
    expected.transform(MTransformOp::ExpandedForm);
    EXPECT_TRUE(simplified.isIdenticalTo(expected)) << toLinearText(simplified).constData();

    // Copies, assignments and loaded records keep it; loading and storing again gives the same bytes.
    EXPECT_EQ(record(MMathObject(a)), compared);
    MMathObject assigned;
    assigned = a;
    EXPECT_EQ(record(assigned), compared);
    std::unique_ptr<MMathObject> loaded;
    testsupport::loadBytes(compared, [&](CArchive& ar) { loaded = MMathObject::read(ar); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(record(*loaded), compared);

    // Changing the expression drops it, and the next comparison sees the new expression.
    MMathObject changed(a);
    changed.expressionRef() = MExpression("3x");
    EXPECT_FALSE(storedSimplified(record(changed), simplified));
    EXPECT_FALSE(changed == item("2x"));
    EXPECT_TRUE(changed == item("x + 2x"));
    MMathObject transformed(a);
    transformed.transform(MTransformOp::FactoredForm, nullptr);
    EXPECT_FALSE(storedSimplified(record(transformed), simplified));
}

// Figures compare by the congruence test, labels as the maths they show; a label's item that was
// compared (and so holds its simplified copy) must not make two figures that show the same differ.
TEST(MathObjectEquality, FiguresCompareAlikeWhetherTheirLabelsWereComparedOrNot)
{
    MMathObject answer = item("x + x");
    ASSERT_TRUE(answer == item("2x"));
    auto figure = [](const MMathObject& label) {
        auto* shape = new MShape("side");
        shape->addChild(std::make_unique<MLabel>(label, MPoint(0, 0), 0));
        return MMathObject(shape);
    };
    EXPECT_TRUE(figure(answer) == figure(item("x + x")));
    EXPECT_TRUE(figure(answer) == figure(item("2x")));
    EXPECT_FALSE(figure(answer) == figure(item("3x")));
}

} // namespace

} // namespace test_mmathobjectequality
