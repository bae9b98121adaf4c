/*
 * Exercises MMatrix from its text reader through cell access, arithmetic, comparison, markup and
 * painting to archive records. Matrices are mostly built from bracketed text, put through an
 * operation and compared by way of valueAt() or the linear text, so a break in the reader or
 * writer also shows up in the other groups. Rows and columns passed to cell() count from 1, and an
 * empty matrix is what refused text turns into. The determinant flag takes part in equality and
 * the augmented flag does not, so the latter needs its own checks. The samples at the end feed the
 * shared AttachedContract suite, and their specialization has to come before its instantiation.
 */
#include "objects/mmatrix.h"

#include "archivesupport.h"
#include "attachedcontract.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace test_mmatrix {

namespace {

using K = MExpression;

// Copies by length instead of stopping at a terminator, and gives gtest a type it can compare and
// print.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// A missing cell, or one without a numeric value, records a failure naming the position, and the
// test carries on. EXPECT is used because the ASSERT macros return without a value and so do not
// fit a function returning double.
double valueAt(const MMatrix& m, int row, int column)
{
    double v = 0;
    const MExpression* c = m.cell(row, column);
    // The null test comes first, so a position outside the matrix fails the check instead of being
    // dereferenced.
    EXPECT_TRUE(c && c->evaluate(v)) << row << "," << column;
    return v;
}

} // namespace

TEST(MatrixText, ReaderShapes)
{
    struct Case
    {
        const char* text;
        // Zero rows and columns mean the reader refuses the text; the loop derives the expected
        // isEmpty() from the rows alone.
        int rows;
        int columns;
    };
    const Case cases[] = {
        {"[[1, 2], [3, 4]]", 2, 2},
        {" [ [1,2 ] , [ 3,4] ] ", 2, 2},
        {"[[x^2, y, 1/2]]", 1, 3},
        {"[[a], [b], [c]]", 3, 1},
        {"[[[[1]]]]", 1, 1},
        {"[[1, 2], [3]]", 0, 0}, // unequal rows
        {"[1, 2]", 0, 0}, // no inner brackets
        {"[[1, 2]], [[3]]", 0, 0}, // more after the outer bracket
        {"[[1, 2]]]", 0, 0}, // unbalanced
        {"[[1, 2],3]", 0, 0}, // a row without its bracket
        {"[[1, x+]]", 0, 0}, // a cell that does not read
        {"[[]]", 0, 0},
        {"[[root(2, x), 1]]", 0, 0}, // commas inside parentheses cut cells too
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const MMatrix m(c.text);
        EXPECT_EQ(m.rows(), c.rows) << c.text;
        EXPECT_EQ(m.columns(), c.columns) << c.text;
        EXPECT_EQ(m.isEmpty(), c.rows == 0) << c.text;
    }
    // The constructor turns refused text into an empty matrix, while readMatrixText() reports the
    // same refusal as null. It also accepts a DET(...) wrapper in capitals, which becomes the
    // determinant flag and not a cell.
    EXPECT_EQ(readMatrixText("[1, 2]"), nullptr);
    const auto det = readMatrixText("DET([[1, 2], [3, 4]])");
    ASSERT_NE(det, nullptr);
    EXPECT_TRUE(det->isDeterminant());
    // The fallback painted for an empty matrix must read, or painting would not end.
    EXPECT_FALSE(MMatrix("[[Invalid], [Matrix]]").isEmpty());
}

// The bound is inclusive. The wide text has one leading cell plus maxDimension more, so it is one
// column too many and is refused. The tall text starts its loop at 1, which gives exactly
// maxDimension rows and is accepted.
TEST(MatrixText, ReaderRefusesShapesBeyondTheBound)
{
    std::string wide = "[[1";
    for (int i = 0; i < MMatrix::maxDimension; ++i)
        wide += ",1";
    wide += "]]";
    EXPECT_TRUE(MMatrix(wide.c_str()).isEmpty());
    std::string tall = "[[1]";
    for (int i = 1; i < MMatrix::maxDimension; ++i)
        tall += ",[1]";
    tall += "]";
    EXPECT_EQ(MMatrix(tall.c_str()).rows(), MMatrix::maxDimension);
}

TEST(MatrixText, Writer)
{
    // The writer sets its own spacing and puts the base of a power in parentheses, so y^2 comes
    // out as (y) ^ 2 whatever the input looked like.
    EXPECT_EQ(str(MMatrix("[[1,2],[x,y^2]]").toLinearText()), "[[1, 2], [x, (y) ^ 2]]");
    MMatrix empty;
    EXPECT_EQ(str(empty.toLinearText()), "[Empty Matrix]");
    // The determinant flag can be set without any cells, and its det() wrapper then goes around
    // the placeholder text.
    empty.setDeterminant(true);
    EXPECT_EQ(str(empty.toLinearText()), "det([Empty Matrix])");
    MMatrix det("[[1, 2], [3, 4]]");
    det.setDeterminant(true);
    EXPECT_EQ(str(det.toLinearText()), "det([[1, 2], [3, 4]])");
    // The written text reads back as the same matrix.
    const auto back = readMatrixText(det.toLinearText());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == det);
}

// Positions run from 1 to the row or column count. Zero, negative and too large positions give
// null, so callers have to test the pointer before using it.
TEST(MatrixCells, AccessAndResize)
{
    MMatrix m(2, 3);
    struct Case
    {
        int row;
        int column;
        bool present;
    };
    const Case cases[] = {{1, 1, true}, {2, 3, true}, {0, 1, false}, {1, 0, false}, {3, 1, false},
        {1, 4, false}, {-1, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(m.cell(c.row, c.column) != nullptr, c.present) << c.row << "," << c.column;
    // Cells of a matrix built by size start as the number 0, not as blank expressions.
    EXPECT_TRUE(m.cell(2, 3)->equalsInteger(0));
    EXPECT_EQ(MMatrix().cell(1, 1), nullptr);

    m.setDeterminant(true);
    m.setPrintAsAugmentedMatrix(true);
    // Resizing to no rows drops the cells and the augmented flag but keeps the determinant flag,
    // so the two flags have different lifetimes.
    m.resize(0, 3);
    EXPECT_TRUE(m.isEmpty());
    EXPECT_TRUE(m.isDeterminant());
    EXPECT_FALSE(m.printAsAugmentedMatrix());
    // A size above maxDimension is answered with an empty matrix, the same bound the reader keeps.
    m.resize(MMatrix::maxDimension + 1, 1);
    EXPECT_TRUE(m.isEmpty());

    MMatrix column(3, 1);
    column.setColumn(1, MExpression(4), MExpression(5), MExpression(6));
    EXPECT_EQ(valueAt(column, 3, 1), 6);
    // The matrix has a single column, so writing to column 2 changes nothing, and the 4 stored in
    // column 1 must still be there.
    column.setColumn(2, MExpression(9), MExpression(9));
    EXPECT_EQ(valueAt(column, 1, 1), 4);
    MMatrix two(2, 1);
    two.setColumn(1, MExpression(1), MExpression(2), MExpression(3)); // too few rows: nothing
    EXPECT_EQ(valueAt(two, 1, 1), 0);
}

TEST(MatrixArithmetic, AddAndMultiply)
{
    const MMatrix a("[[1, 2, 3], [4, 5, 6]]");
    const MMatrix b("[[1], [0], [2]]");
    // The 9 is a marker: a failed add or multiply returns false and must leave the output as it
    // was.
    MMatrix out("[[9]]");
    EXPECT_FALSE(MMatrix::add(a, b, out));
    EXPECT_EQ(str(out.toLinearText()), "[[9]]");
    // In this order the inner sizes disagree: b has 1 column and a has 2 rows. The other order
    // works, as a has 3 columns and b has 3 rows.
    EXPECT_FALSE(MMatrix::multiply(b, a, out));
    EXPECT_FALSE(MMatrix::multiply(a, MMatrix(), out));
    EXPECT_EQ(str(out.toLinearText()), "[[9]]");

    ASSERT_TRUE(MMatrix::multiply(a, b, out));
    EXPECT_EQ(out.rows(), 2);
    EXPECT_EQ(out.columns(), 1);
    EXPECT_EQ(valueAt(out, 1, 1), 7);
    // Second row of a times the column of b: 4*1 + 5*0 + 6*2 = 16.
    EXPECT_EQ(valueAt(out, 2, 1), 16);
    // Built, not simplified: 1*1 + 2*0 + 3*2 as nested sums of products.
    EXPECT_EQ(out.cell(1, 1)->kind(), K::Sum);

    MMatrix sum = a;
    ASSERT_TRUE(MMatrix::add(sum, a, sum)); // the output may be an input
    EXPECT_EQ(valueAt(sum, 2, 3), 12);
    EXPECT_EQ(sum.cell(2, 3)->kind(), K::Sum);

    MMatrix square("[[1, 2], [3, 4]]");
    // Both inputs are also the output, so the product must be complete before it replaces them.
    // The last cell is 3*2 + 4*4 = 22; had earlier results already overwritten the 3 and the 2, it
    // would come out differently.
    ASSERT_TRUE(MMatrix::multiply(square, square, square));
    EXPECT_EQ(valueAt(square, 1, 1), 7);
    EXPECT_EQ(valueAt(square, 2, 2), 22);
}

// The side of the scalar is kept in the built product: the constructor puts k first, as child 0,
// and rightScalarProduct() puts it last, as child 1. Code that walks the children depends on that
// order.
TEST(MatrixArithmetic, ScalarMultiples)
{
    const MMatrix m("[[1, x]]");
    const MExpression k(MTerm("k"));
    const MMatrix left(k, m);
    ASSERT_EQ(left.cell(1, 2)->kind(), K::Product);
    EXPECT_TRUE(left.cell(1, 2)->child(0)->isIdenticalTo(k));
    const MMatrix right = m.rightScalarProduct(k);
    ASSERT_EQ(right.cell(1, 2)->kind(), K::Product);
    EXPECT_TRUE(right.cell(1, 2)->child(1)->isIdenticalTo(k));
    MMatrix inPlace(m);
    inPlace.multiplyCellsInPlace(MExpression(3));
    double v = 0;
    // With x = 2 the cell 3 * x gives 6.
    ASSERT_TRUE(inPlace.cell(1, 2)->evaluate(v, 'x', 2));
    EXPECT_EQ(v, 6);
    // Neither the scaled copies nor the in-place change on inPlace may reach the source matrix, so
    // copies must not share cells.
    EXPECT_EQ(str(m.toLinearText()), "[[1, x]]");
}

// Equality and hash answer different questions here. 2x and x + x are equal but hash differently,
// while a row and a column with the same cells hash alike without being equal. A differing hash
// therefore does not prove two matrices unequal, and the hash cannot back a lookup that relies on
// operator==.
TEST(MatrixCompare, EqualityAndHash)
{
    MMatrix det("[[1, 2], [3, 4]]");
    det.setDeterminant(true);
    MMatrix augmented("[[1, 2], [3, 4]]");
    augmented.setPrintAsAugmentedMatrix(true);
    struct Case
    {
        const char* name;
        MMatrix a;
        MMatrix b;
        bool equal;
        bool sameHash; // the hash follows the cells' structure, not their values
    };
    const Case cases[] = {
        {"same cells", MMatrix("[[1, 2], [3, 4]]"), MMatrix("[[1,2],[3,4]]"), true, true},
        {"equal values", MMatrix("[[2x, 1]]"), MMatrix("[[x + x, 1]]"), true, false},
        {"determinant", det, MMatrix("[[1, 2], [3, 4]]"), false, false},
        {"augmented only", augmented, MMatrix("[[1, 2], [3, 4]]"), true, true},
        {"transposed shape", MMatrix("[[1, 2]]"), MMatrix("[[1], [2]]"), false, true},
        {"one cell", MMatrix("[[1, 2]]"), MMatrix("[[1, 3]]"), false, false},
        {"both empty", MMatrix(), MMatrix(), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Comparing both ways round checks that equality is symmetric.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
        EXPECT_EQ(c.a.hash() == c.b.hash(), c.sameHash) << c.name;
    }
    EXPECT_EQ(MMatrix().hash(), 0);
    EXPECT_NE(det.hash(), MMatrix("[[1, 2], [3, 4]]").hash());

    // Starting at -1 shows that hashSums() writes the three outputs even without cells; the OR
    // below is 0 only if they are all 0.
    int h0 = -1, h1 = -1, h2 = -1;
    MMatrix().hashSums(h0, h1, h2);
    EXPECT_EQ(h0 | h1 | h2, 0);
    // Cells go to the sums by (row + column) mod 3; the augmented flag starts the third.
    const MMatrix m("[[a, b], [c, d]]");
    augmented = m;
    augmented.setPrintAsAugmentedMatrix(true);
    m.hashSums(h0, h1, h2);
    // cell() counts from 1 but the sums use indices from 0. Cell (1, 1) therefore has index sum 0,
    // (1, 2) and (2, 1) have 1, and (2, 2) has 2.
    const auto h = [&](int r, int c) { return int(m.cell(r, c)->hash()); };
    // Added as unsigned because hashes may wrap, which is undefined for signed integers. For this
    // 2 by 2 matrix the first two sums start at 2.
    EXPECT_EQ(h0, int(2u + quint32(h(1, 1))));
    EXPECT_EQ(h1, int(2u + quint32(h(1, 2)) + quint32(h(2, 1))));
    EXPECT_EQ(h2, h(2, 2));
    int a0 = 0, a1 = 0, a2 = 0;
    augmented.hashSums(a0, a1, a2);
    EXPECT_EQ(a2, int(quint32(h2) + 1u));
}

TEST(MatrixCompare, QuestionsOverCells)
{
    const MMatrix m("[[1, sin(x)], [-7, 12.5]]");
    double most = 0;
    ASSERT_TRUE(m.largestNumber(most));
    EXPECT_EQ(most, 12.5);
    EXPECT_FALSE(MMatrix().largestNumber(most));
    EXPECT_TRUE(m.containsKind(K::Sin));
    EXPECT_FALSE(m.containsKind(K::Cos));
    EXPECT_TRUE(m.isValid());
    EXPECT_FALSE(MMatrix().isValid());
    MMatrix bad(m);
    // Clearing one cell is enough to make the whole matrix invalid. It is done on a copy, so m
    // still has its four children below.
    bad.cell(1, 1)->clear();
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(m.children().size(), 4);
}

// The flags choose the LaTeX environment. Plain and determinant matrices use bmatrix and vmatrix,
// while an augmented one needs an array with a separator before the last column, which leaves it
// without AsciiMath.
TEST(MatrixMarkup, Forms)
{
    MMatrix det("[[1, 2], [3, 4]]");
    det.setDeterminant(true);
    MMatrix augmented("[[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]]");
    augmented.setPrintAsAugmentedMatrix(true);
    MMatrix augmentedDet(augmented);
    augmentedDet.setDeterminant(true);
    MMatrix oneColumn("[[1], [2]]");
    oneColumn.setPrintAsAugmentedMatrix(true); // a single column has nothing to separate
    struct Case
    {
        const char* name;
        // Held by reference, so the named matrices above and plain below have to outlive the
        // table.
        const MMatrix& m;
        const char* latex;
        const char* ascii; // null: no AsciiMath markup
    };
    const MMatrix plain("[[1, x], [1/2, y]]");
    const Case cases[] = {
        {"plain", plain, "\\begin{bmatrix}1&x\\\\\\frac12&y\\end{bmatrix}", "[[1,x],[1/2,y]]"},
        {"determinant", det, "\\begin{vmatrix}1&2\\\\3&4\\end{vmatrix}", "abs([1,2],[3,4])"},
        {"augmented", augmented,
            "\\left[\\begin{array}{rrr:r}1&2&3&4\\\\5&6&7&8\\\\9&10&11&12\\end{array}\\right]", nullptr},
        {"augmented determinant", augmentedDet,
            "\\left|\\begin{array}{rrr:r}1&2&3&4\\\\5&6&7&8\\\\9&10&11&12\\end{array}\\right|", nullptr},
        {"one column", oneColumn, "\\begin{bmatrix}1\\\\2\\end{bmatrix}", "[[1],[2]]"},
    };
    // Collected in the loop and checked together afterwards: exact strings alone would not show
    // that the markup is accepted by MathJax or an AsciiMath reader.
    QStringList latex;
    QStringList ascii;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.m.hasMarkup(MarkupFormat::Latex)) << c.name;
        EXPECT_EQ(str(c.m.markup(MarkupFormat::Latex)), c.latex) << c.name;
        latex << QString::fromUtf8(c.m.markup(MarkupFormat::Latex).constData());
        EXPECT_EQ(c.m.hasMarkup(MarkupFormat::AsciiMath), c.ascii != nullptr) << c.name;
        if (c.ascii) {
            EXPECT_EQ(str(c.m.markup(MarkupFormat::AsciiMath)), c.ascii) << c.name;
            ascii << QString::fromUtf8(c.ascii);
        }
    }
    EXPECT_FALSE(MMatrix().hasMarkup(MarkupFormat::Latex));
    QString error;
    EXPECT_TRUE(testsupport::checkMathJaxLatex(latex, &error)) << error.toStdString();
    EXPECT_TRUE(testsupport::checkAsciiMath(ascii, &error)) << error.toStdString();
}

TEST(MatrixLayout, MeasuredBoxIsPaintedBox)
{
    QImage image(4000, 4000, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = baseFont();
    font.setPixelSize(240);
    for (const char* text : {"[[1, 2], [3, 4]]", "[[x], [y], [z]]", "[[1/2, 3]]"}) {
        MMatrix m(text);
        // The one loop variable drives both flags, so each text is laid out once plain and once as
        // an augmented determinant.
        for (const bool det : {false, true}) {
            m.setDeterminant(det);
            m.setPrintAsAugmentedMatrix(det);
            MIntPoint origin(100, 2000);
            // The last argument selects measuring, which must leave the origin alone. Painting
            // then starts from the same point and moves x on by the measured width, so the order
            // of the two calls matters.
            const MBoxSize measured = m.drawWithFont(&painter, origin, font, true);
            EXPECT_EQ(origin.x, 100) << text;
            const MBoxSize painted = m.drawWithFont(&painter, origin, font, false);
            EXPECT_EQ(origin.x, 100 + measured.width()) << text;
            EXPECT_EQ(painted.width(), measured.width()) << text;
            EXPECT_EQ(painted.height(), measured.height()) << text;
            EXPECT_EQ(painted.depth(), measured.depth()) << text;
            EXPECT_GT(measured.ascent(), 0) << text;
            EXPECT_GT(measured.depth(), 0) << text;
        }
    }
    // Three alike rows: the baseline runs through the middle one, so the two outer rows add as
    // much above it as below.
    MIntPoint origin(0, 0);
    // Measuring does not advance x, so one origin serves the remaining calls.
    const MBoxSize three = MMatrix("[[1], [1], [1]]").drawWithFont(&painter, origin, font, true);
    const MBoxSize one = MMatrix("[[1]]").drawWithFont(&painter, origin, font, true);
    // If each outer row adds h, both differences are h; a baseline through the first or last row
    // would put all the extra height on one side.
    EXPECT_EQ(three.ascent() - one.ascent(), three.depth() - one.depth());
    // An empty matrix lays out as the fallback text.
    const MBoxSize empty = MMatrix().drawWithFont(&painter, origin, font, true);
    const MBoxSize fallback = MMatrix("[[Invalid], [Matrix]]").drawWithFont(&painter, origin, font, true);
    EXPECT_EQ(empty.width(), fallback.width());
    EXPECT_EQ(empty.height(), fallback.height());
}

// Round trips, newer and cut records of every sample: the attached-object contract below.
TEST(MatrixRecord, RoundTripAndOlderVersions)
{
    MMatrix m("[[1, x], [y^2, 4]]");
    m.setDeterminant(true);
    m.setPrintAsAugmentedMatrix(true);
    const QByteArray bytes = testsupport::storeRecord(m);
    MMatrix back("[[7]]");
    testsupport::loadRecord(back, bytes);
    // Equality ignores this flag, so comparing the matrices would not notice its loss.
    EXPECT_TRUE(back.printAsAugmentedMatrix());

    MMatrix empty;
    MMatrix target("[[1]]");
    // Loading an empty record has to remove the cell the target already holds.
    testsupport::loadRecord(target, testsupport::storeRecord(empty));
    EXPECT_TRUE(target.isEmpty());

    MMatrix newer("[[5]]");
    QByteArray huge = bytes;
    // Byte 4 is the low byte of the row count, which follows the four bytes in front of it.
    // Changing it in the copy leaves bytes as it was.
    huge[4] = 0x70; // 112 rows
    EXPECT_THROW(testsupport::loadRecord(newer, huge), MArchiveException);
    EXPECT_EQ(str(newer.toLinearText()), "[[5]]"); // a failed load keeps what was there

    // Creation by class name hands over ownership, hence the unique_ptr; the cast gives null if
    // the name yields another type.
    std::unique_ptr<CObject> made(createObjectByName("MMatrix"));
    EXPECT_NE(dynamic_cast<MMatrix*>(made.get()), nullptr);
}

} // namespace test_mmatrix

// Supplies the typed suite with its matrices. An explicit specialization must be declared before
// anything instantiates the template, so it has to stay above the INSTANTIATE line.
template <> struct testsupport::AttachedSamples<MMatrix> : testsupport::AttachedSampleDefaults
{
    static std::vector<MMatrix> make()
    {
        MMatrix det("[[1, 2], [3, 4]]");
        det.setDeterminant(true);
        // The augmented flag leaves equality alone; the record must keep it all the same.
        MMatrix augmented("[[1, x], [y^2, 4]]");
        augmented.setDeterminant(true);
        augmented.setPrintAsAugmentedMatrix(true);
        // The list covers a square, a determinant, a single row, a single column and both flags
        // together. Building the vector this way copies the matrices.
        return {MMatrix("[[1, 2], [3, 4]]"), det, MMatrix("[[x^2, y, 1/2]]"), MMatrix("[[a], [b], [c]]"),
            augmented};
    }
};
namespace testsupport {
INSTANTIATE_TYPED_TEST_SUITE_P(Matrix, AttachedContract, MMatrix);
} // namespace testsupport
