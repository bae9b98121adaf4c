// Argument lists of function calls read into a node's children.
#include "expression/mexpression.h"
#include "notation/mexpressionargs.h"

#include <gtest/gtest.h>

namespace test_mexpressionargs {

namespace {

TEST(ExpressionArgumentList, CountsAndPieces)
{
    MExpression perm;
    ASSERT_TRUE(readFunctionArguments(perm, MExpression::Permutations, CString("perm(5,2)"), 2, 2));
    EXPECT_EQ(perm.kind(), MExpression::Permutations);
    ASSERT_EQ(perm.childCount(), 2);
    EXPECT_TRUE(perm.child(0)->equalsInteger(5));
    EXPECT_TRUE(perm.child(1)->equalsInteger(2));
    EXPECT_EQ(perm.normalFormState(), MExpression::NormalRaw);

    for (const char* bad : {"perm(5)", "perm(5,,2)", "perm(5,2,)", "perm()", "perm(5,|)", "perm"}) {
        MExpression e;
        EXPECT_FALSE(readFunctionArguments(e, MExpression::Permutations, CString(bad), 2, 2)) << bad;
        EXPECT_EQ(e.kind(), MExpression::Illegal) << bad;
        EXPECT_EQ(e.childCount(), 0) << bad;
    }

    // A comma inside a nested bracket is no separator: (1,2) is handed to the reader whole.
    MExpression root;
    EXPECT_FALSE(readFunctionArguments(root, MExpression::Root, CString("root(2,(1,2))"), 2, 2));
    MExpression list;
    readArgumentList(list, CString("f(x+1, [a,b], \"p,q\")"));
    EXPECT_EQ(list.kind(), MExpression::Illegal);
    EXPECT_EQ(list.childCount(), 0); // [a,b] is a matrix form, not readable yet
    readArgumentList(list, CString("f(x+1, 2, y)"));
    EXPECT_EQ(list.childCount(), 3);
}

} // namespace

} // namespace test_mexpressionargs
