// Inputs found by fuzzing the value loaders and the term parser, kept so the faults stay fixed.
#include "values/mterm.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test_subscriptfindings {

namespace {

// Every subscript below nests the next one, and each level also holds digit subscripts that the
// nested one is compared with.  Comparing subscripts as terms at every level made the work double
// with each level: these took seconds (the fuzzer's text) or would not end in practice.
std::string nestedSubscripts(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "p0p1p_";
    return text + "p0";
}

TEST(FuzzFindings, NestedSubscriptsCompareInBoundedTime)
{
    struct Case
    {
        const char* name;
        std::string text;
        int normalizedEntries;
    };
    const Case cases[] = {
        {"fuzzer text, 241 bytes",
            testsupport::fromHex(
                "416532747465787030703365707870307032705F6170787030657878703070336570787030703270"
                "5F70696938376870307032705F617069693837686969383741653270307032705F61706969383768"
                "69693837416532747465787030703565707870307032705F61707870306578787030703365707870"
                "307032705F70696938376870307032705F6170696938376869693837687032703270707468703270"
                "32707074747465787030703565707870307032705F61707870306578787030703365707870307032"
                "705F70696938376870307032705F6170696938376869693837687032703270707468703270327070"
                "74")
                .toStdString(),
            10},
        // p_0, p_1 and p with the rest of the text as its subscript.
        {"30 levels", nestedSubscripts(30), 3},
    };
    for (const Case& c : cases) {
        MTerm a, b;
        ASSERT_TRUE(parseTerm(a, c.text.c_str())) << c.name;
        ASSERT_TRUE(parseTerm(b, c.text.c_str())) << c.name;
        EXPECT_TRUE(a == b) << c.name;
        a.normalize();
        EXPECT_EQ(a.variables().count(), c.normalizedEntries) << c.name;
    }
}

// The bound must leave the outer comparison of subscripts as terms working.
TEST(FuzzFindings, SubscriptsStillCompareAsTerms)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"x_[ny]", "x_[yn]", true}, // the same letters in another order
        {"x_[2ny]", "x_[yn]", false},
        {"x_[ba_[n]]", "x_[a_[n]b]", true}, // a nested subscript with the same text
        {"x_[ba_[n]]", "x_[a_[m]b]", false},
        {"x_[ny]x_[yn]", "x_[ny]x_[ny]", true}, // like entries merge when normalising
    };
    for (const Case& c : cases)
        EXPECT_EQ(MTerm(c.a) == MTerm(c.b), c.equal) << c.a << " vs " << c.b;
}

} // namespace

} // namespace test_subscriptfindings

namespace test_subscriptfindings {

// Subscripts nest through the term records, on the call stack, and the reader takes only so many
// levels: whatever the writer stores must read back, and a deeper nesting is refused when storing.
TEST(SubscriptRecords, TheWriterStoresNoNestingTheReaderRefuses)
{
    int stored = 0;
    int refused = 0;
    for (int levels = 1; levels <= 40; ++levels) {
        SCOPED_TRACE(levels);
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "x_[";
        text += "n+1";
        for (int i = 0; i < levels; ++i)
            text += "+1]";
        const MExpression e(text.c_str());
        QByteArray bytes;
        try {
            bytes = testsupport::storeValue(e, writeExpression);
        } catch (const MArchiveTooDeep&) {
            ++refused;
            continue;
        }
        ++stored;
        MExpression back;
        EXPECT_NO_THROW(testsupport::loadValue(back, bytes, readExpression)) << "stored but not read";
        EXPECT_EQ(testsupport::storeValue(back, writeExpression), bytes);
    }
    EXPECT_GE(stored, 8);
    EXPECT_GT(refused, 0) << "forty levels are past any the reader takes";
}

} // namespace test_subscriptfindings
