#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

namespace test_mtransformoptions {

namespace {

TEST(MTransformOptionsTest, DefaultsFieldByField)
{
    const MTransformOptions o;
    const qint32 fields[] = {o.exponentsToRoots, o.distributeOverProducts, o.distributeOverTerms,
        o.expandPowersOfSums, o.exponentOperation, o.budget, o.separateQuotientParts, o.quotientStep,
        o.absForEvenRoots, o.factoringOption};
    const qint32 expected[] = {1, 0, 0, 1, 0, -1, 0, 1, 1, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields[i], expected[i]) << "field " << i + 1;
}

// One field changed at a time, so a field that operator== or the copy leaves out shows up.
TEST(MTransformOptionsTest, EveryFieldCountsAndIsCopied)
{
    struct Row
    {
        const char* name;
        qint32 MTransformOptions::*field;
        qint32 value;
    } const rows[] = {
        {"exponentsToRoots", &MTransformOptions::exponentsToRoots, 0},
        {"distributeOverProducts", &MTransformOptions::distributeOverProducts, 1},
        {"distributeOverTerms", &MTransformOptions::distributeOverTerms, 1},
        {"expandPowersOfSums", &MTransformOptions::expandPowersOfSums, 0},
        {"exponentOperation", &MTransformOptions::exponentOperation, 610},
        {"budget", &MTransformOptions::budget, 7},
        {"separateQuotientParts", &MTransformOptions::separateQuotientParts, 1},
        {"quotientStep", &MTransformOptions::quotientStep, 0},
        {"absForEvenRoots", &MTransformOptions::absForEvenRoots, 0},
        {"factoringOption", &MTransformOptions::factoringOption, 3},
    };
    static_assert(sizeof rows / sizeof rows[0] * sizeof(qint32) == sizeof(MTransformOptions),
        "one row for every field");
    for (const Row& row : rows) {
        MTransformOptions changed;
        changed.*row.field = row.value;
        const MTransformOptions defaults;
        EXPECT_NE(changed, defaults) << row.name;
        EXPECT_FALSE(changed == defaults) << row.name;
        MTransformOptions copy;
        copy = changed;
        EXPECT_EQ(copy, changed) << row.name;
        EXPECT_EQ(copy.*row.field, row.value) << row.name;
        const MTransformOptions constructed(changed);
        EXPECT_EQ(constructed.*row.field, row.value) << row.name;
    }
}

// The codes are kept as numbers in the record, so they must not move; the gaps between them (602,
// 645, ...), 0 and numbers far off name no operation and leave out alone.
TEST(MTransformOptionsTest, OperationCodesAreFixedAndChecked)
{
    const int operations[] = {600, 601, 603, 604, 605, 606, 607, 610, 630, 631, 632, 641, 642, 643, 644, 646,
        647, 660, 670, 671, 672, 700, 710};
    for (int code : operations) {
        MTransformOp op = MTransformOp::DropIdentities;
        ASSERT_TRUE(transformOpFromCode(code, op)) << code;
        EXPECT_EQ(transformCode(op), code);
    }
    int accepted = 0;
    for (int code = -1000; code <= 2000; ++code) {
        MTransformOp op = MTransformOp::DropIdentities;
        if (transformOpFromCode(code, op))
            ++accepted;
        else
            EXPECT_EQ(transformCode(op), transformCode(MTransformOp::DropIdentities)) << code;
    }
    EXPECT_EQ(accepted, int(sizeof operations / sizeof operations[0]));
}

TEST(MTransformOptionsTest, BudgetIsTakenAndGivenBack)
{
    MTransformOptions unlimited;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(unlimited.enterLevel());
    EXPECT_EQ(unlimited.budget, -1);
    EXPECT_TRUE(unlimited.isUnlimited());

    // With 0 left the first node entered is refused (it becomes illegal).
    MTransformOptions spent;
    spent.budget = 0;
    EXPECT_FALSE(spent.enterLevel());
    EXPECT_EQ(spent.budget, 0);

    // Two levels: a third nested node is refused; leaving gives the levels back.
    MTransformOptions two;
    two.budget = 2;
    EXPECT_TRUE(two.enterLevel());
    EXPECT_TRUE(two.enterLevel());
    EXPECT_FALSE(two.enterLevel());
    two.leaveLevel();
    EXPECT_TRUE(two.enterLevel());
    two.leaveLevel();
    two.leaveLevel();
    EXPECT_EQ(two.budget, 2);
}

} // namespace

} // namespace test_mtransformoptions
