#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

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

TEST(MTransformOptionsTest, AssignmentCopiesEveryField)
{
    MTransformOptions changed;
    changed.exponentsToRoots = 0;
    changed.distributeOverProducts = 1;
    changed.distributeOverTerms = 1;
    changed.expandPowersOfSums = 0;
    changed.exponentOperation = 610;
    changed.budget = 7;
    changed.separateQuotientParts = 1;
    changed.quotientStep = 0;
    changed.absForEvenRoots = 0;
    changed.factoringOption = 3;
    MTransformOptions copy;
    EXPECT_NE(copy, changed);
    copy = changed;
    EXPECT_EQ(copy, changed);
    EXPECT_EQ(copy.factoringOption, 3);
    EXPECT_EQ(copy.budget, 7);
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
