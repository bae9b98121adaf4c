// The simplifiers' arithmetic on matrix and vector nodes: sums of equal-size objects, products of
// matrices, scalar multiples, and the cells worked in the form of the transform that reached them.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "objects/mexpvector.h"
#include "objects/mmatrix.h"

#include <gtest/gtest.h>

#include <string>

namespace test_mmatrixsteps {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

std::string transformed(const char* text, MTransformOp operation)
{
    MExpression e(text);
    EXPECT_TRUE(e.isValid()) << text;
    e.transform(operation);
    return str(toLinearText(e));
}

} // namespace

TEST(MatrixVectorSteps, TransformsWorkTheObjects)
{
    struct Case
    {
        const char* input;
        MTransformOp operation;
        const char* expected;
    };
    const MTransformOp A = MTransformOp::ExpandedForm;
    const MTransformOp B = MTransformOp::FactoredForm;
    const MTransformOp N = MTransformOp::Normalize;
    const Case cases[] = {
        // Components are worked in the form asked for.
        {"vector(1 + 1, x*x)", A, "<2, x^2>"},
        {"vector(x^2 - 1, 2, 3)", B, "<(x - 1) (x + 1), 2, 3>"},
        {"vector((x + 1)^2, 0)", A, "<x^2 + 2x + 1, 0>"},
        // Vectors of one dimension are added; 2-D and 3-D ones stay apart.
        {"vector(1, 2) + vector(3, x)", A, "<4, 2 + x>"},
        {"vector(1, 2) + vector(3, x)", B, "<4, 2 + x>"},
        {"vector(1, 2, 3) + vector(x, y, z) + vector(1, 1, 1)", A, "<2 + x, 3 + y, 4 + z>"},
        {"vector(1, 2) + vector(1, 2, 3)", A, "<1, 2> + <1, 2, 3>"},
        {"vector(x, 1) + vector(-x, -1)", A, "<0, 0>"},
        // A term factor scales the vector.
        {"2*vector(1, x)", A, "<2, 2x>"},
        {"vector(1, x)*3x", A, "<3x, 3x^2>"},
        {"2*vector(1, x)", B, "<2, 2x>"},
        {"2*vector(1, 2) + vector(3, 4)", A, "<5, 8>"},
        {"x*vector(x + 1, 2) - vector(x^2, 0)", A, "<x, 2x>"},
        // The factor reaches the vector only once it is a leaf: the root is worked first.
        {"sqrt(4)*vector(1, 2)", A, "<2, 4>"},
        {"sqrt(4)*vector(1, 2)", B, "<2, 4>"},
        {"sqrt(4)*vector(x^2, -x)", B, "<2x^2, -2x>"},
        {"2*sqrt(3)*vector(1, 2)", B, "root(2, 3) * <2, 4>"},
        // 0 times a vector or a matrix is the zero object, not the number 0.
        {"0*vector(1, x)", A, "<0, 0>"},
        {"0*vector(1, x)", B, "<0, 0>"},
        {"vector(1, x, 2)*0", N, "<0, 0, 0>"},
        {"0*[[1, x]]", A, "[[0, 0]]"},
        {"0*[[1, x]]", B, "[[0, 0]]"},
        {"x*vector(1, 2) - x*vector(1, 2)", A, "<0, 0>"},
        // Objects that a child's rules make are added by the factored sum rule.
        {"sqrt(4)*vector(1, 2) + vector(3, 4)", B, "<5, 8>"},
        {"sqrt(4)*vector(x, 2) + vector(x, 4)*x", B, "<x (2 + x), 4 (1 + x)>"},
        {"sqrt(4)*vector(x, 2) + vector(x, 4)*x", A, "<2x + x^2, 4 + 4x>"},
        {"2*[[1, 2]] + [[3, 4]]", B, "[[5, 8]]"},
        // The canonical form scales only a product of one leaf and one vector.
        {"2*x*vector(1, 2)", N, "<2x, 4x>"},
        {"vector(1, 2)*3", N, "<3, 6>"},
        {"2*sqrt(3)*vector(1, 2)", N, "2 * root(2, 3) * <1, 2>"},
        {"vector(1, 2, 3)*y + vector(1, 1, 1)", N, "<y + 1, 2y + 1, 3y + 1>"},
        // Matrices in the factored form: products and scalar multiples.
        {"[[1, 2]]*[[3], [4]]", B, "[[11]]"},
        {"sqrt(4)*[[1, x], [0, 1]]", B, "[[2, 2x], [0, 2]]"},
        {"[[1, 2]]*[[3], [4]]", A, "[[11]]"},
        // Objects of one kind are not alike atoms: nothing is gathered into a power.
        {"[[1, 2]]*[[3, 4]]", B, "[[1, 2]] * [[3, 4]]"},
        {"[[1, 2]]*[[3, 4]]", A, "[[1, 2]] * [[3, 4]]"},
        {"vector(1, 2)*vector(3, 4)", A, "<1, 2> * <3, 4>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformed(c.input, c.operation), c.expected) << c.input << " under " << int(c.operation);
}

} // namespace test_mmatrixsteps
