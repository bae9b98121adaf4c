// Figure labels made from expressions: the linear text without enclosing parentheses, and the
// degree form that keeps a compound value together before its "°".
#include "expression/mexpression.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mlineartext.h"
#include "notation/mmathobject.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_tolabel {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// A product holding only a sum: its linear text carries two pairs around the sum.
std::unique_ptr<MExpression> productOfOneSum()
{
    auto* sum = new MExpression(MExpression::Sum, new MExpression(MTerm("x")), new MExpression(MTerm(1)));
    return std::make_unique<MExpression>(MExpression::Product, sum, nullptr);
}

TEST(ToLabel, TextAndDegrees)
{
    struct Row
    {
        const char* source;
        bool asDegrees;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"x", false, "x"},
        {"x", true, "x\xC2\xB0"},
        {"-30", true, "-30\xC2\xB0"},
        {"x+30", false, "x + 30"},
        {"x+30", true, "(x + 30)\xC2\xB0"},
        {"((x+1))", false, "x + 1"},
        // The first ")" closes the first "(", so nothing may be dropped.
        {"(x+1)*(x-1)", false, "(x + 1) (x - 1)"},
        {"x^2", false, "(x) ^ 2"},
        {"x^2", true, "((x) ^ 2)\xC2\xB0"},
        {"sin(x)", true, "(sin(x))\xC2\xB0"},
    };
    for (const Row& row : rows) {
        MLabel label;
        toLabel(MExpression(row.source), label, row.asDegrees, 10);
        ASSERT_EQ(label.content().count(), 1) << row.source;
        const MFancyText* run = label.content().itemAt(0)->fancyText();
        ASSERT_NE(run, nullptr) << row.source;
        EXPECT_EQ(str(run->text()), row.text) << row.source << " degrees " << row.asDegrees;
    }
}

TEST(ToLabel, EveryEnclosingPairIsDropped)
{
    const std::unique_ptr<MExpression> e = productOfOneSum();
    ASSERT_EQ(str(toLinearText(*e)), "(x + 1)");
    MLabel plain;
    toLabel(*e, plain, false, 10);
    EXPECT_EQ(str(plain.content().itemAt(0)->fancyText()->text()), "x + 1");
    MLabel degrees;
    toLabel(*e, degrees, true, 10);
    EXPECT_EQ(str(degrees.content().itemAt(0)->fancyText()->text()), "(x + 1)\xC2\xB0");
}

TEST(ToLabel, UprightArialRunOfTheGivenSizeReplacingTheOldContent)
{
    MLabel label("old", MPoint(5, 5), 0);
    toLabel(MExpression("2x"), label, false, 14);
    ASSERT_EQ(label.content().count(), 1);
    const MFancyText* run = label.content().itemAt(0)->fancyText();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(*run, MFancyText("2x", 0, 14, "Arial", 0));
    EXPECT_EQ(label.anchor().x, 0.0);
}

} // namespace

} // namespace test_tolabel
