/*
 * Pins down the byte layout of stored expression trees and how the reader behaves on old, newer,
 * damaged and overly deep input. Expected records are spelled out as integer lists followed by
 * term records, then compared with what the writer produces or fed to the reader. A node's record
 * comes before those of its children, so one builder can nest whole trees by joining byte arrays.
 * Results are compared as hex, as a compact text of node kinds, or by identity with the source
 * tree. Where a load must fail, the tests also check the state in which the target expression is
 * left.
 */
#include "expression/mexpression.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace test_mexpressionstore {

namespace {

QByteArray store(const MExpression& e)
{
    return testsupport::storeValue(e, writeExpression);
}

// Reads into an expression the caller already owns, so a test can preset its options or contents
// and inspect what remains after a throw. The load helper below always starts from a default-built
// expression instead.
void loadInto(const QByteArray& bytes, MExpression& e)
{
    testsupport::loadValue(e, bytes, readExpression);
}

MExpression load(const QByteArray& bytes)
{
    MExpression e;
    loadInto(bytes, e);
    return e;
}

// Each value becomes four bytes, lowest byte first: 850 is 0x352 and gives 52 03 00 00. The cast
// to an unsigned type keeps the shifts well defined for negative values, so -99 is written as its
// two's complement pattern.
QByteArray ints(std::initializer_list<qint32> values)
{
    QByteArray out;
    for (qint32 v : values) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF));
    }
    return out;
}

QByteArray termRecord(const MTerm& t)
{
    return testsupport::storeValue(t, writeTerm);
}

// The current record of a term leaf with default options.
QByteArray leafRecord(const MTerm& t, qint32 state = 850)
{
    // Nine integers come first, with 14 as the kind and the state last, and then the term's own
    // record. There is no child count between them.
    return ints({50, 3, 101, 201, 302, 402, 90, 14, state}) + termRecord(t);
}

MExpression leaf(const char* text)
{
    return MExpression(MTerm(text));
}

// Recurses over the children and prints kinds only, so a quotient of two leaves reads 12[14,14].
// Terms, options and states do not show up here and need their own checks.
std::string shape(const MExpression& e)
{
    std::string s = std::to_string(e.kind());
    if (e.childCount() == 0)
        return s;
    s += '[';
    for (int i = 0; i < e.childCount(); ++i)
        s += (i ? "," : "") + shape(*e.child(i));
    return s + ']';
}

TEST(ExprRecord, CurrentFormBytes)
{
    // An illegal node: marker, version, options, kind, state and nothing more.
    MExpression illegal;
    // After clear() the node is illegal, which the expected record shows as kind -99. The option
    // set next must still be written, as 102 in place of 101.
    illegal.clear();
    illegal.setDisplayOption(MExpression::QuotientInline, true);
    EXPECT_EQ(testsupport::toHex(store(illegal)),
        testsupport::toHex(ints({50, 3, 102, 201, 302, 402, 90, -99, 850})));

    // A sum stores its count; a quotient does not.
    const MExpression sum = leaf("x") + MExpression(2) + leaf("y");
    // The additions group to the left, so the tree is (x + 2) + y: an outer sum with count 2 whose
    // first child is again a sum with count 2. The number leaf carries state 851 while the letters
    // carry 850.
    const QByteArray expectedSum = ints({50, 3, 101, 201, 302, 402, 90, 10, 850, 2})
        + ints({50, 3, 101, 201, 302, 402, 90, 10, 850, 2}) + leafRecord(MTerm("x"))
        + leafRecord(MTerm(2), 851) + leafRecord(MTerm("y"));
    EXPECT_EQ(testsupport::toHex(store(sum)), testsupport::toHex(expectedSum));

    // Setting Radians on the quotient must reach both leaves as well, since all three expected
    // records hold 91 where the default is 90. No count follows the state of the kind 12 record.
    MExpression q = MExpression(1) / leaf("x");
    q.setDisplayOption(MExpression::Radians);
    const QByteArray expectedQuotient = ints({50, 3, 101, 201, 302, 402, 91, 12, 850})
        + ints({50, 3, 101, 201, 302, 402, 91, 14, 851}) + termRecord(MTerm(1))
        + ints({50, 3, 101, 201, 302, 402, 91, 14, 850}) + termRecord(MTerm("x"));
    EXPECT_EQ(testsupport::toHex(store(q)), testsupport::toHex(expectedQuotient));
    EXPECT_EQ(testsupport::toHex(store(load(expectedQuotient))), testsupport::toHex(expectedQuotient));
}

TEST(ExprRecord, OlderPackedForm)
{
    // 101, 201, 302402 packs options 3 and 4; the angle unit is the target's.
    const QByteArray older = ints({101, 201, 302402, 12, 850}) + ints({103, 202, 301401, 14, 851})
        + termRecord(MTerm(3)) + ints({101, 201, 302, 14, 850}) + termRecord(MTerm("x"));
    MExpression target;
    // The two presets behave differently on loading. The older record has no angle unit, so
    // Radians survives, while the unpacked 402 overwrites the imaginary option.
    target.setDisplayOption(MExpression::Radians, true);
    target.setDisplayOption(MExpression::ImaginaryParenthesized, true);
    loadInto(older, target);
    ASSERT_EQ(shape(target), "12[14,14]");
    EXPECT_EQ(target.quotientStyle(), MExpression::QuotientStacked);
    EXPECT_EQ(target.displayOption3(), MExpression::NegativeConstantsPlain);
    EXPECT_EQ(target.displayOption4(), MExpression::ImaginaryPlain);
    EXPECT_EQ(target.angleUnit(), MExpression::Radians);
    // The numerator's 301401 splits into 301 and 401, both the parenthesized choices. Its 103 and
    // 202 select stacked leaves and the cross, and its 851 reads back as NormalA.
    const MExpression* num = target.child(0);
    EXPECT_TRUE(num->equalsInteger(3));
    EXPECT_EQ(num->quotientStyle(), MExpression::QuotientStackedLeaves);
    EXPECT_EQ(num->displayOption2(), MExpression::ProductCross);
    EXPECT_EQ(num->displayOption3(), MExpression::NegativeConstantsParenthesized);
    EXPECT_EQ(num->displayOption4(), MExpression::ImaginaryParenthesized);
    EXPECT_EQ(num->normalFormState(), MExpression::NormalA);
    // An unpacked option 3 leaves option 4 as the (default-built) child had it.
    const MExpression* den = target.child(1);
    EXPECT_TRUE(den->term() == MTerm("x"));
    EXPECT_EQ(den->displayOption3(), MExpression::NegativeConstantsPlain);
    EXPECT_EQ(den->displayOption4(), MExpression::ImaginaryPlain);
    // The angle unit kept by the target is not handed down: a child read from the older form has
    // the unit of a freshly built expression.
    EXPECT_EQ(den->angleUnit(), MExpression::Degrees);

    // A counted kind in the older form.
    const QByteArray olderSum = ints({101, 201, 302, 10, 850, 2}) + ints({101, 201, 302, 14, 850})
        + termRecord(MTerm("a")) + ints({101, 201, 302, 14, 850}) + termRecord(MTerm("b"));
    EXPECT_EQ(shape(load(olderSum)), "10[14,14]");
}

TEST(ExprRecord, RoundTrips)
{
    MExpression lim;
    lim.setKind(MExpression::Limit);
    lim.appendCopy(leaf("x"));
    lim.appendCopy(MExpression(0));
    lim.appendCopy(MExpression(1) / leaf("x"));
    lim.appendCopy(MExpression(-1));
    MExpression d;
    d.setKind(MExpression::LeibnizNotation);
    d.appendCopy(MExpression(2));
    d.appendCopy(leaf("y"));
    d.appendCopy(leaf("x"));
    // A product with no children must survive as a product, not turn into the illegal node.
    MExpression empty;
    empty.setKind(MExpression::Product);
    MExpression withOptions = (leaf("2x") ^ MExpression(3)) - leaf("pi");
    withOptions.setDisplayOption(MExpression::QuotientStackedLeaves);
    withOptions.setDisplayOption(MExpression::ProductParenthesized);
    withOptions.setDisplayOption(MExpression::NegativeConstantsParenthesized);
    withOptions.setDisplayOption(MExpression::ImaginaryParenthesized);
    withOptions.setDisplayOption(MExpression::Radians);
    withOptions.setNormalFormState(MExpression::NormalB);
    // The set covers a default-built expression, a decimal term with several letters, every option
    // moved off its default, kinds with three and four children, a childless kind and a
    // subscripted name.
    const MExpression trees[] = {MExpression(), leaf("-3.5xye"), withOptions, lim, d, empty,
        MExpression(MExpression::Log, new MExpression(2), new MExpression(MTerm("x_[n+1]")))};
    for (const MExpression& t : trees) {
        const QByteArray bytes = store(t);
        const MExpression back = load(bytes);
        EXPECT_TRUE(back.isIdenticalTo(t)) << shape(t);
        // Writing the loaded tree again must give the same bytes, which also catches a stored
        // field that the identity check might not look at.
        EXPECT_EQ(store(back), bytes) << shape(t);
        EXPECT_EQ(back.normalFormState(), t.normalFormState());
        // A cached size is not part of the record, so a loaded tree must start without one.
        EXPECT_FALSE(back.isSizeCached());
    }
}

TEST(ExprRecord, WriterNeverWritesWhatTheReaderCannotRead)
{
    // A quotient with three children and an attached kind without its object are written as the
    // illegal node; the rest of the stream stays readable.
    MExpression bad;
    bad.setKind(MExpression::Quotient);
    bad.appendCopy(MExpression(1));
    bad.appendCopy(MExpression(2));
    bad.appendCopy(MExpression(3));
    MExpression matrix;
    matrix.setKind(MExpression::Matrix);
    MExpression unknown;
    // Kind 77 is also written as the illegal node, and its child is dropped with it. A child left
    // in the stream would be read as the next sibling.
    unknown.setKind(77);
    unknown.appendCopy(MExpression(1));
    MExpression leafWithChildren = leaf("x");
    leafWithChildren.appendCopy(MExpression(1));
    // The sum nests to the left, so 5 and the bad quotient sit deepest. Reading the expected shape
    // from inside out gives 5, then the three illegal nodes, then the leaf, which loses its extra
    // child but keeps its term.
    const MExpression sum = MExpression(5) + bad + matrix + unknown + leafWithChildren;
    const MExpression back = load(store(sum));
    EXPECT_EQ(shape(back), "10[10[10[10[14,-99],-99],-99],14]");
    EXPECT_TRUE(back.child(0)->child(0)->child(0)->child(0)->equalsInteger(5));
    EXPECT_TRUE(back.child(1)->term() == MTerm("x"));
}

TEST(ExprRecord, FutureVersionAndAttachedKinds)
{
    // The target starts with two children so that the checks after the throw prove the old
    // contents are gone.
    MExpression target = leaf("x") + leaf("y");
    EXPECT_THROW(
        loadInto(ints({50, 4, 101, 201, 302, 402, 90, 14, 850}), target), MLoadingFutureVersionException);
    EXPECT_FALSE(target.isLegal());
    EXPECT_EQ(target.childCount(), 0);

    // An attached kind's record ends before its object's: a class that is not there, or its
    // object cut short.
    for (qint32 kind : {18, 19, 31, 37, 42, 43, 44}) {
        MExpression e = leaf("x") + leaf("y");
        EXPECT_THROW(loadInto(ints({50, 3, 101, 201, 302, 402, 90, kind, 850}), e), MArchiveException)
            << kind;
        EXPECT_FALSE(e.isLegal());
        EXPECT_EQ(e.childCount(), 0);
    }
    // Inside a tree as well, and a future version in a child.
    const QByteArray nested
        = ints({50, 3, 101, 201, 302, 402, 90, 15, 850, 50, 3, 101, 201, 302, 402, 90, 19, 850});
    EXPECT_THROW(load(nested), MArchiveException);
    // The child's bytes stop right after its version 9, so the version has to be judged before
    // anything more is read. Otherwise this would surface as an end of file.
    const QByteArray newerChild = ints({50, 3, 101, 201, 302, 402, 90, 15, 850, 50, 9});
    EXPECT_THROW(load(newerChild), MLoadingFutureVersionException);
}

// Damage must end in an archive exception or an illegal node. A count of 3 with a single leaf
// behind it fails just like a huge or negative one.
TEST(ExprRecord, DamagedRecords)
{
    const QByteArray good = store(leaf("x") + MExpression(1) / leaf("y"));
    // Cut anywhere: an archive exception, never a half-read tree.
    for (int cut = 0; cut < good.size(); cut += 3) {
        MExpression e = leaf("z");
        EXPECT_THROW(loadInto(good.left(cut), e), MArchiveException) << cut;
        EXPECT_FALSE(e.isLegal());
    }
    // Child counts beyond the bytes left, or negative.
    for (qint32 count : {-1, 1000000, 0x7FFFFFFF, 3})
        EXPECT_THROW(load(ints({50, 3, 101, 201, 302, 402, 90, 10, 850, count}) + leafRecord(MTerm(1))),
            MArchiveEndOfFile)
            << count;
    // An unknown kind reads as the illegal node with nothing after it.
    const MExpression unknown = load(ints({50, 3, 101, 201, 302, 402, 90, 7, 851}));
    // The state after an unknown kind is still consumed and kept, so 851 gives NormalA on an
    // illegal node.
    EXPECT_FALSE(unknown.isLegal());
    EXPECT_EQ(unknown.normalFormState(), MExpression::NormalA);
}

// Nested absolute values, depth levels below a leaf.
QByteArray nestedRecord(int depth)
{
    // Kind 15 takes one child and writes no count, so repeating this 36-byte record opens one more
    // level each time.
    const QByteArray open = ints({50, 3, 101, 201, 302, 402, 90, 15, 850});
    QByteArray out;
    out.reserve(open.size() * depth + 64);
    for (int i = 0; i < depth; ++i)
        out += open;
    return out + leafRecord(MTerm(1));
}

TEST(ExprRecord, DepthLimit)
{
    // With maxReadDepth - 1 wrappers the leaf is node number maxReadDepth on the path, the deepest
    // one accepted. One more wrapper must throw.
    const MExpression ok = load(nestedRecord(MExpression::maxReadDepth - 1));
    EXPECT_EQ(ok.kind(), 15);
    EXPECT_THROW(load(nestedRecord(MExpression::maxReadDepth)), MArchiveTooDeep);
    EXPECT_THROW(load(nestedRecord(100000)), MArchiveTooDeep);

    // A tree deeper than the reader takes is written with its deep end cut to the illegal node.
    MExpression deep(1);
    // Each pass moves the tree built so far into a new absolute value node, which avoids copying
    // an ever deeper tree.
    for (int i = 0; i < MExpression::maxReadDepth + 50; ++i)
        deep = MExpression(MExpression::Absolute, new MExpression(std::move(deep)), nullptr);
    const MExpression back = load(store(deep));
    EXPECT_FALSE(back.isValid());
    int depth = 0;
    // Counts the steps from the root down to the childless node. The illegal node that replaces
    // the deep end must sit exactly where the deepest readable leaf may.
    for (const MExpression* n = &back; n->childCount() > 0; n = n->child(0))
        ++depth;
    EXPECT_EQ(depth, MExpression::maxReadDepth - 1);
}

} // namespace

} // namespace test_mexpressionstore
