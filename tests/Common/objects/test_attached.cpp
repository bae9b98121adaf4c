// The node's handling of attached objects: ownership through copies, moves and take-overs, stale
// objects of a former kind, the in-place record, and the questions the node forwards.
#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"
#include "foundation/objects/mexception.h"
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlayoutfonts.h"
#include "notation/mlineartext.h"
#include "objects/mmatrix.h"

#include "archivesupport.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace test_attached {

namespace {

// A counted stand-in for the real objects, of any attached kind, so that leaks, double frees and
// which copy went where show in the counts.
class XAttached : public MAttachedObject
{
public:
    // The kind is given at run time, so one class can sit in a node of whichever attached kind a
    // test needs. Construction raises alive and destruction lowers it, and the fixture compares
    // the two at the end of a test.
    explicit XAttached(int kind, double value = 0.0)
        : m_kind(kind)
        , m_value(value)
    {
        ++alive;
    }
    // Written out because a copy must be counted too. The implicit copy constructor would copy the
    // same members without raising alive, and the later destruction would then take the count
    // below zero.
    XAttached(const XAttached& other)
        : MAttachedObject(other)
        , m_kind(other.m_kind)
        , m_value(other.m_value)
        , m_inner(other.m_inner)
        , m_canEvaluate(other.m_canEvaluate)
    {
        ++alive;
    }
    ~XAttached() override { --alive; }

    int attachedKind() const override { return m_kind; }
    std::unique_ptr<MAttachedObject> clone() const override { return std::make_unique<XAttached>(*this); }
    // Overwrites the value and the inner expression of an object that stays where it is; the kind
    // and m_canEvaluate are left as they were. The cast is unchecked, so other must really be an
    // XAttached. The assigned counter lets a test tell this path from one that clones a new
    // object.
    void assign(const MAttachedObject& other) override
    {
        const auto& o = static_cast<const XAttached&>(other);
        m_value = o.m_value;
        m_inner = o.m_inner;
        ++assigned;
    }
    // A negative value is the way to make an invalid object: node(K::Evaluation, -1) is the
    // invalid node of the query test.
    bool isValid() const override { return m_value >= 0; }
    bool equals(const MAttachedObject& other) const override
    {
        return m_value == static_cast<const XAttached&>(other).m_value;
    }
    // Scaled to give a whole number that is easy to follow through the node's hash: a value of 2
    // hashes to 2000.
    qint32 hash() const override { return qint32(m_value * 1000); }
    bool containsKind(int kind) const override { return m_inner.containsKind(kind); }
    bool largestNumber(double& out) const override
    {
        out = m_value;
        return true;
    }
    // Counted in a static, so a test sees how many objects an invalidation reached without holding
    // pointers to them.
    void invalidateLayout() override { ++invalidations; }
    // Adds the variable's value when the variable is x, which shows that both arguments were
    // passed on: 2.5 with x = 2 gives 4.5, and with another variable 2.5.
    bool evaluate(double& out, char variable, double value) const override
    {
        out = m_value + (variable == 'x' ? value : 0.0);
        return true;
    }
    // Hands out the inner expression when m_canEvaluate is set. Otherwise the answer is false and
    // out is left untouched, as for a bar that cannot be carried out.
    bool evaluateTo(MExpression& out) const override
    {
        if (m_canEvaluate)
            out = m_inner;
        return m_canEvaluate;
    }
    CString linearText() const override { return "X"; }
    // The box is fixed and the painter is not used, so layout sums around it can be worked out by
    // hand. The origin moves by the width of 100 when painting and stays put when measuring, which
    // is how the layout tests tell the two modes apart.
    MBoxSize drawWithFont(QPainter*, MIntPoint& origin, const QFont&, bool measureOnly) const override
    {
        if (!measureOnly)
            origin.x += 100;
        return MBoxSize(100, 50, 10);
    }
    // Stores and reads nothing, so the record tests below work with real matrices instead of this
    // class.
    void Serialize(CArchive&) override { }

    int m_kind;
    double m_value;
    // What containsKind searches and what evaluateTo gives as its result. It plays no part in
    // equals, hash or evaluate.
    MExpression m_inner;
    bool m_canEvaluate = false;
    // Objects constructed and not yet destroyed, over all kinds. The fixture sets it to zero
    // before a test and expects zero after it.
    static int alive;
    // Unlike alive, this and the next counter are not reset by the fixture; a test that reads one
    // sets it to zero first.
    static int assigned;
    static int invalidations;
};

int XAttached::alive = 0;
int XAttached::assigned = 0;
int XAttached::invalidations = 0;

using K = MExpression;

// The node takes the object over through the unique_ptr and gets its kind from attachedKind(), so
// the kind passed here is the kind of the node.
MExpression node(int kind, double value = 0.0)
{
    return MExpression(std::make_unique<XAttached>(kind, value));
}

// Gives -1 when the node offers no object or one of another class, since dynamic_cast turns both
// into null. Tests that read a value back therefore use values of zero or more.
double valueOf(const MExpression& e)
{
    const auto* object = dynamic_cast<const XAttached*>(e.attachedObject());
    return object ? object->m_value : -1.0;
}

// Tests check the kind or attachedAs<MMatrix>() of the result before going on to its cells, so a
// text that was not read as a matrix fails there and not on a null pointer.
MExpression matrixNode(const char* text)
{
    return MExpression(readMatrixText(text));
}

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

QByteArray store(const MExpression& e)
{
    return testsupport::storeValue(e, writeExpression);
}

// Whatever loadValue throws passes through to the caller; the damaged-record cases count on that.
MExpression load(const QByteArray& bytes)
{
    MExpression e;
    testsupport::loadValue(e, bytes, readExpression);
    return e;
}

// Builds the expected bytes of a record by hand, lowest byte first: 850 is 0x352 and becomes 52 03
// 00 00. The shift is done on the unsigned value, so a negative number gives its two's complement
// bytes.
QByteArray ints(std::initializer_list<qint32> values)
{
    QByteArray out;
    for (qint32 v : values)
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF));
    return out;
}

} // namespace

class AttachedTest : public ::testing::Test
{
protected:
    void SetUp() override { XAttached::alive = 0; }
    // Runs after the test body has returned and its local nodes are destroyed. A count above zero
    // means that an object outlived its node, a count below zero that more destructions than
    // constructions took place.
    void TearDown() override
    {
        EXPECT_EQ(XAttached::alive, 0) << "an attached object leaked or was freed twice";
    }
};

TEST_F(AttachedTest, TypedAccessorsAnswerOnlyForTheirKind)
{
    const MExpression m = matrixNode("[[1, 2]]");
    ASSERT_EQ(m.kind(), K::Matrix);
    EXPECT_NE(m.attachedAs<MMatrix>(), nullptr);
    EXPECT_EQ(m.attachedObject(), m.attachedAs<MMatrix>());
    const MExpression x = node(K::Summation, 2);
    EXPECT_EQ(x.kind(), K::Summation);
    // The summation node does hold an object, but not an MMatrix, so asking for the matrix type
    // must give null rather than a wrongly typed pointer.
    EXPECT_EQ(x.attachedAs<MMatrix>(), nullptr);
    // A null object has no kind to offer, so the node made from it is Illegal.
    EXPECT_EQ(MExpression(std::unique_ptr<MAttachedObject>()).kind(), K::Illegal);
    EXPECT_EQ(MExpression(3).attachedObject(), nullptr);
}

// Every way a node's content moves into another, on a target that already holds an object of the
// same kind and on one that holds none.
TEST_F(AttachedTest, CopiesAndMovesOwnTheirObject)
{
    struct Case
    {
        const char* name;
        std::function<void(MExpression& source, MExpression& target)> run;
        // True for the two copies, where source and target end up with an object each, and false
        // for the two transfers, where the one object changes hands.
        bool sourceKeepsObject;
    };
    const Case cases[] = {
        {"copy assignment", [](MExpression& s, MExpression& t) { t = s; }, true},
        {"copyInto", [](MExpression& s, MExpression& t) { s.copyInto(t); }, true},
        {"move assignment", [](MExpression& s, MExpression& t) { t = std::move(s); }, false},
        {"takeOver", [](MExpression& s, MExpression& t) { t.takeOver(s); }, false},
    };
    for (const Case& c : cases) {
        for (const bool targetHasOne : {false, true}) {
            {
                // The enclosing block ends both nodes before the count is read again below, so a
                // fault shows under the name of its own case instead of at the end of the test.
                MExpression source = node(K::Evaluation, 7);
                MExpression target = targetHasOne ? node(K::Evaluation, 1) : MExpression(5);
                c.run(source, target);
                EXPECT_EQ(target.kind(), K::Evaluation) << c.name;
                EXPECT_EQ(valueOf(target), 7) << c.name;
                EXPECT_EQ(source.attachedObject() != nullptr, c.sourceKeepsObject) << c.name;
                if (c.sourceKeepsObject)
                    EXPECT_NE(source.attachedObject(), target.attachedObject()) << c.name;
                // A target that had its own object starts the step with two alive. After a
                // transfer one is left, so the target's old object must have been destroyed; after
                // a copy there are two whether or not the target had one.
                EXPECT_EQ(XAttached::alive, c.sourceKeepsObject ? 2 : 1) << c.name << " " << targetHasOne;
            }
            EXPECT_EQ(XAttached::alive, 0) << c.name;
        }
    }
    MExpression original = node(K::Integral, 4);
    const MExpression copy(original);
    MExpression moved(std::move(original));
    EXPECT_EQ(valueOf(copy), 4);
    EXPECT_EQ(valueOf(moved), 4);
    // Move construction takes the object and leaves the kind: the original still says Integral but
    // has no object. The two left alive belong to copy and moved.
    EXPECT_EQ(original.kind(), K::Integral);
    EXPECT_EQ(original.attachedObject(), nullptr);
    EXPECT_EQ(XAttached::alive, 2);
}

TEST_F(AttachedTest, CopyIntoAssignsAnExistingObjectOfTheKind)
{
    XAttached::assigned = 0;
    const MExpression source = node(K::Evaluation, 3);
    MExpression target = node(K::Evaluation, 9);
    // The address is remembered because the value alone would not show whether the target's object
    // was assigned to or replaced by a clone. The same address with one counted assign shows the
    // first.
    const MAttachedObject* before = target.attachedObject();
    source.copyInto(target);
    EXPECT_EQ(target.attachedObject(), before);
    EXPECT_EQ(XAttached::assigned, 1);
    EXPECT_EQ(valueOf(target), 3);
}

// A node that changes kind keeps its object, which nothing may look at, until it is replaced or
// the node goes.
TEST_F(AttachedTest, StaleObjectsAreIgnored)
{
    MExpression e = node(K::Evaluation, 2);
    // Clearing changes the kind and keeps the object. From here attachedObject() answers null for
    // the Illegal kind, while heldObject() still shows what the node owns.
    e.clear();
    EXPECT_EQ(e.kind(), K::Illegal);
    EXPECT_EQ(e.attachedObject(), nullptr);
    EXPECT_NE(e.heldObject(), nullptr);
    EXPECT_FALSE(e.isValid());
    EXPECT_EQ(e.hash(), 0xF0F0F0F0u);

    MExpression sum = MExpression(1) + MExpression(2);
    // A sum brings no object of its own, so the old one stays held under the new kind. The
    // evaluation must then come from the children, 1 + 2 = 3, and not from the stale object, which
    // would give 2.
    e.takeOver(sum);
    EXPECT_EQ(e.kind(), K::Sum);
    EXPECT_NE(e.heldObject(), nullptr);
    EXPECT_EQ(e.attachedObject(), nullptr);
    double v = 0;
    ASSERT_TRUE(e.evaluate(v));
    EXPECT_EQ(v, 3);

    // A stale matrix does not paint for a node of another kind.
    MExpression m = matrixNode("[[1]]");
    m.clear();
    MIntPoint origin(0, 0);
    // Measuring needs no painter, so null is passed. The box must be empty although the cleared
    // node still holds its matrix.
    const MBoxSize box = MExpressionLayout::drawAttachedObject(m, nullptr, origin, QFont(), true);
    EXPECT_EQ(box.width(), 0);
    EXPECT_EQ(box.height(), 0);
    EXPECT_EQ(box.depth(), 0);

    // A node of an attached kind whose object stayed behind as stale is neither valid nor stored as one.
    MExpression bare;
    // Sets the kind alone, on a node that holds no object. Such a node must not pass as a matrix:
    // it is invalid, and its stored form loads as Illegal.
    bare.setKind(K::Matrix);
    EXPECT_FALSE(bare.isValid());
    EXPECT_EQ(load(store(bare)).kind(), K::Illegal);

    // Copies never carry a stale object along.
    const MExpression copy(e);
    EXPECT_EQ(copy.heldObject(), nullptr);
    EXPECT_EQ(XAttached::alive, 1);
}

// The source lives inside the target's own object: the object must outlive the reading of it.
TEST_F(AttachedTest, SourceInsideTheTargetsMatrix)
{
    // The four transfers again, now with cell (1, 2) of the target's own matrix as the source.
    // Cells count from 1, so this is the second cell of the only row. Freeing or overwriting the
    // target's matrix before the cell has been read would destroy the source halfway through.
    const std::function<void(MExpression&)> steps[] = {
        [](MExpression& m) { m = std::move(*m.attachedAs<MMatrix>()->cell(1, 2)); },
        [](MExpression& m) { m.takeOver(*m.attachedAs<MMatrix>()->cell(1, 2)); },
        [](MExpression& m) { m = *m.attachedAs<MMatrix>()->cell(1, 2); },
        [](MExpression& m) { m.attachedAs<MMatrix>()->cell(1, 2)->copyInto(m); },
    };
    for (const auto& step : steps) {
        // Made anew for each step, since a step replaces the outer matrix by its inner one. The
        // text [[5, 6]] afterwards shows that the inner matrix arrived whole.
        MExpression m = matrixNode("[[1, [[5, 6]]]]");
        ASSERT_NE(m.attachedAs<MMatrix>(), nullptr);
        ASSERT_EQ(m.attachedAs<MMatrix>()->cell(1, 2)->kind(), K::Matrix);
        step(m);
        ASSERT_EQ(m.kind(), K::Matrix);
        ASSERT_NE(m.attachedAs<MMatrix>(), nullptr);
        EXPECT_EQ(str(toLinearText(m)), "[[5, 6]]");
    }
}

TEST_F(AttachedTest, QueriesGoThroughTheObject)
{
    XAttached::invalidations = 0;
    // The inner expression must be set before the object is moved into its node, as the pointer is
    // empty afterwards. The finished tree is the object times 3, so each answer below has to pass
    // from the product down to the object.
    auto object = std::make_unique<XAttached>(K::Evaluation, 2.5);
    object->m_inner = MExpression(MTerm("x")) + MExpression(K::Sin, new MExpression(1), nullptr);
    MExpression e = MExpression(std::move(object)) * MExpression(3);

    EXPECT_TRUE(e.containsKind(K::Sin));
    EXPECT_FALSE(e.hasNodeOfKind(K::Sin)); // children only: the object is not a child
    EXPECT_TRUE(e.containsKind(K::Evaluation));
    double most = 0;
    ASSERT_TRUE(e.largestNumber(most));
    // The larger of the object's 2.5 and the factor 3.
    EXPECT_EQ(most, 3);
    double v = 0;
    ASSERT_TRUE(e.evaluate(v, 'x', 2));
    // The object turns x = 2 into 2.5 + 2 = 4.5, and the product makes it 13.5.
    EXPECT_EQ(v, (2.5 + 2) * 3);
    e.invalidateLayout();
    EXPECT_EQ(XAttached::invalidations, 1);
    EXPECT_TRUE(e.isValid());

    EXPECT_FALSE(node(K::Evaluation, -1).isValid()); // the object's own test
    EXPECT_TRUE(node(K::Evaluation, 4).isIdenticalTo(node(K::Evaluation, 4)));
    EXPECT_FALSE(node(K::Evaluation, 4).isIdenticalTo(node(K::Evaluation, 5)));
    EXPECT_FALSE(node(K::Evaluation, 4).isIdenticalTo(node(K::Integral, 4)));
}

TEST_F(AttachedTest, HashIsTheObjectsCubedByTheKindsPrime)
{
    // Evaluation's prime is 109 (kind 31); the stand-in hashes to value * 1000.
    EXPECT_EQ(node(K::Evaluation, 2).hash(), 109u * 109u * 109u * 2000u);
    EXPECT_EQ(node(K::Evaluation, 2).hash(), node(K::Evaluation, 2).hash());
    // Inside a sum the object's node combines order-free like any term.
    const MExpression a = node(K::Evaluation, 1) + MExpression(MTerm("x"));
    const MExpression b = MExpression(MTerm("x")) + node(K::Evaluation, 1);
    EXPECT_EQ(a.hash(), b.hash());
    // Display options do not enter.
    MExpression m = matrixNode("[[1, 2]]");
    const quint32 before = m.hash();
    m.setDisplayOption(MExpression::QuotientInline);
    EXPECT_EQ(m.hash(), before);
}

// The node codes 102 on a matrix reach every cell, and the answer is false.
TEST_F(AttachedTest, DisplayOptionReachesMatrixCells)
{
    MExpression m = matrixNode("[[1/2, x], [3, y/4]]");
    ASSERT_NE(m.attachedAs<MMatrix>(), nullptr);
    // False is the answer even though the option has taken effect, as the next checks show; a
    // caller cannot read it as a sign that nothing changed.
    EXPECT_FALSE(m.setDisplayOption(MExpression::QuotientInline));
    EXPECT_EQ(m.quotientStyle(), MExpression::QuotientInline);
    EXPECT_EQ(m.attachedAs<MMatrix>()->cell(1, 1)->quotientStyle(), MExpression::QuotientInline);
    EXPECT_EQ(m.attachedAs<MMatrix>()->cell(2, 2)->quotientStyle(), MExpression::QuotientInline);
    EXPECT_FALSE(m.setDisplayOption(MExpression::Radians, true));
    EXPECT_EQ(m.attachedAs<MMatrix>()->cell(2, 2)->angleUnit(), MExpression::Radians);
    EXPECT_FALSE(m.setDisplayOption(150));
}

TEST_F(AttachedTest, EvaluationBarIsCarriedOutBySimplifiers)
{
    for (const MTransformOp operation : {MTransformOp::ExpandedForm, MTransformOp::FactoredForm}) {
        // Built by hand and not through node(), because the inner expression and the flag have to
        // be set before the tree takes the object.
        auto bar = std::make_unique<XAttached>(K::Evaluation, 0);
        bar->m_inner = MExpression(2) + MExpression(3);
        bar->m_canEvaluate = true;
        MExpression e(std::move(bar));
        // The simplifier has to put the inner 2 + 3 in the place of the bar and then go on to add
        // it up, since the node is compared with the single integer 5.
        e.transform(operation);
        EXPECT_TRUE(e.equalsInteger(5)) << transformCode(operation) << " " << str(toLinearText(e));
    }
    // A bar that cannot be carried out stays.
    MExpression stays = node(K::Evaluation, 1);
    // node() leaves m_canEvaluate false, so evaluateTo refuses. The node must come through with
    // its kind and its value of 1 unchanged.
    stays.transform(MTransformOp::ExpandedForm);
    EXPECT_EQ(stays.kind(), K::Evaluation);
    EXPECT_EQ(valueOf(stays), 1);
}

TEST_F(AttachedTest, DoubleNegationInsideMatrixCells)
{
    MExpression m = matrixNode("[[1, 2]]");
    ASSERT_NE(m.attachedAs<MMatrix>(), nullptr);
    *m.attachedAs<MMatrix>()->cell(1, 2) = MExpression(-1) * MExpression(-3);
    // The answer tells whether anything was changed: the first call turns the cell's product of -1
    // and -3 into 3 and says true, the second finds nothing more to do and says false.
    EXPECT_TRUE(m.removeDoubleNegation());
    EXPECT_EQ(str(toLinearText(*m.attachedAs<MMatrix>()->cell(1, 2))), "3");
    EXPECT_FALSE(m.removeDoubleNegation());
}

// ---------------------------------------------------------------------------------------------
// The record

TEST_F(AttachedTest, MatrixRecordInPlace)
{
    MExpression m = matrixNode("det([[1, x], [2, 3]])");
    ASSERT_NE(m.attachedAs<MMatrix>(), nullptr);
    // Set away from its default so that the round trip proves the flag is stored; it stands
    // outside the leading numbers checked here.
    m.attachedAs<MMatrix>()->setPrintAsAugmentedMatrix(true);
    const QByteArray bytes = store(m);
    // The node's header, then the matrix's own version 2, rows, columns and determinant flag.
    EXPECT_EQ(bytes.left(36), ints({50, 3, 101, 201, 302, 402, 90, 18, 850}));
    EXPECT_EQ(bytes.mid(36, 16), ints({2, 2, 2, 1}));
    const MExpression back = load(bytes);
    ASSERT_NE(back.attachedAs<MMatrix>(), nullptr);
    EXPECT_TRUE(back.attachedAs<MMatrix>()->isDeterminant());
    EXPECT_TRUE(back.attachedAs<MMatrix>()->printAsAugmentedMatrix());
    EXPECT_TRUE(back.isIdenticalTo(m));
    // A loaded node starts in the raw state, so no normal form is taken as already worked out.
    EXPECT_EQ(back.normalFormState(), MExpression::NormalRaw);
    // Inside a tree the rest of the stream stays in step.
    const MExpression tree = MExpression(MTerm("y")) * m + MExpression(4);
    // The matrix is followed by more of the tree. If its reader took too few or too many bytes,
    // the nodes after it would be read from the wrong place and the text would differ.
    const MExpression again = load(store(tree));
    EXPECT_EQ(str(toLinearText(again)), str(toLinearText(tree)));
}

TEST_F(AttachedTest, DamagedMatrixRecordsRaise)
{
    // Puts the node header of a good matrix record in front of the given numbers, so that what
    // differs between the cases is the matrix's own part: version, rows, columns, determinant
    // flag.
    const auto header = [](std::initializer_list<qint32> rest) {
        QByteArray b = ints({50, 3, 101, 201, 302, 402, 90, 18, 850});
        b += ints(rest);
        return b;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The first record ends after its row count. The second asks for a million by a million cells,
    // a product that does not fit in 32 bits. The third promises nine cells and then ends.
    const Case cases[] = {
        {"cut short", header({2, 2})},
        {"rows beyond the bound", header({2, 1000000, 1000000, 0})},
        {"cells announced, none there", header({2, 3, 3, 0})},
    };
    for (const Case& c : cases) {
        MExpression e = MExpression(1) + MExpression(2);
        EXPECT_THROW(e = load(c.bytes), MArchiveException) << c.name;
    }
    // Version 3 is one past the version 2 that is written now. It has its own exception, so that a
    // newer record can be told from a damaged one.
    EXPECT_THROW(load(header({3, 1, 1, 0})), MLoadingFutureVersionException);
    // An older matrix record ends after its cells.
    QByteArray v1 = header({1, 1, 1, 0});
    // One cell for the announced 1 by 1 matrix and nothing after it. The augmented flag is missing
    // from a version 1 record, so it must come out false and not be read past the end.
    v1 += store(MExpression(7));
    const MExpression old = load(v1);
    ASSERT_NE(old.attachedAs<MMatrix>(), nullptr);
    EXPECT_TRUE(old.attachedAs<MMatrix>()->cell(1, 1)->equalsInteger(7));
    EXPECT_FALSE(old.attachedAs<MMatrix>()->printAsAugmentedMatrix());
}

// ---------------------------------------------------------------------------------------------
// Text, markup and layout of the node

TEST_F(AttachedTest, LinearTextOfMatrixNodes)
{
    // The Illegal rows are a matrix with rows of unequal length, a single pair of brackets with
    // and without det, and a row with an empty cell. They have no text to compare, hence the null.
    struct Case
    {
        const char* text;
        int kind;
        const char* written;
    };
    const Case cases[] = {
        {"[[1, 2], [3, 4]]", K::Matrix, "[[1, 2], [3, 4]]"},
        {"[[ 1,2 ],[ 3 , 4]]", K::Matrix, "[[1, 2], [3, 4]]"},
        {"det([[a, b], [c, d]])", K::Matrix, "det([[a, b], [c, d]])"},
        {"2*[[x]]", K::Product, "2 * [[x]]"},
        {"[[1, 2], [3]]", K::Illegal, nullptr},
        {"[1, 2]", K::Illegal, nullptr},
        {"det([1])", K::Illegal, nullptr},
        {"[[1, ]]", K::Illegal, nullptr},
    };
    for (const Case& c : cases) {
        const MExpression e(c.text);
        EXPECT_EQ(e.kind(), c.kind) << c.text;
        if (c.written)
            EXPECT_EQ(str(toLinearText(e)), c.written) << c.text;
        // Reading back is asked of the matrix nodes alone; the product row is checked by its text.
        if (c.kind == K::Matrix)
            EXPECT_TRUE(MExpression(toLinearText(e).constData()).isIdenticalTo(e)) << c.text;
    }
}

// The function and bracket forms reach whichever class has registered the kind.
TEST_F(AttachedTest, TextFormsAskTheRegistry)
{
    struct Case
    {
        const char* text;
        int kind;
    };
    const Case cases[] = {
        {"eval(x^2, 3)", K::Evaluation},
        {"integral(x, x, 0, 1)", K::Integral},
        {"[sum from [i = 1] to [3] of [i]]", K::Summation},
        {"vector(1, 2)", K::Vector2D},
        {"vector(1, 2, 3)", K::Vector3D},
        {"det([[1, 2], [3, 4]])", K::Matrix},
    };
    for (const Case& c : cases) {
        const MExpression e(c.text);
        // Whether a kind has a class depends on what is registered in the program under test.
        // Without one the text must read as Illegal, so the test holds in both situations.
        if (!MAttachedObject::isRegistered(c.kind)) {
            EXPECT_EQ(e.kind(), K::Illegal) << c.text;
            continue;
        }
        EXPECT_EQ(e.kind(), c.kind) << c.text;
        EXPECT_TRUE(e.isValid()) << c.text;
        // The bracket text reads back; the linear text of these forms is not meant to.
        MExpression copy(e);
        CString written;
        toBracketText(copy, written);
        const MExpression again(written.constData());
        EXPECT_TRUE(again.isIdenticalTo(e)) << c.text << " wrote " << str(written);
    }
    // A wrong number of arguments is refused whether or not the class is registered: eval with no
    // point to evaluate at, and integral with five arguments.
    EXPECT_EQ(MExpression("eval(x^2)").kind(), K::Illegal);
    EXPECT_EQ(MExpression("integral(1, 2, 3, 4, 5)").kind(), K::Illegal);
}

// The numeric value of an evaluation bar comes from its object, a norm's from the vector's length.
TEST_F(AttachedTest, ValuesThroughObjects)
{
    struct Case
    {
        const char* text;
        int kind; // the class that must be there
        double value;
    };
    // Worked by hand: 3^2 - 1^2 = 8, then 2 * 8 + 1 = 17; the vector (3, 4) has length 5, and (1,
    // 2, 2) has length 3, doubled to 6.
    const Case cases[] = {
        {"eval(x^2, 1, 3)", K::Evaluation, 8},
        {"2*eval(x^2, 1, 3) + 1", K::Evaluation, 17},
        {"norm(vector(3, 4))", K::Vector2D, 5},
        {"norm(vector(1, 2, 2)) * 2", K::Vector3D, 6},
    };
    for (const Case& c : cases) {
        if (!MAttachedObject::isRegistered(c.kind))
            continue;
        double v = 0;
        ASSERT_TRUE(MExpression(c.text).evaluate(v)) << c.text;
        EXPECT_NEAR(v, c.value, 1e-12) << c.text;
    }
    double v = 0;
    // A norm of something that is not a vector has no length, and a matrix is not a number even
    // with a single cell. Both must answer false.
    EXPECT_FALSE(MExpression("norm(x)").evaluate(v));
    EXPECT_FALSE(MExpression("[[1]]").evaluate(v));
}

// Nested matrix texts are bounded by the reader's depth limit, never by the call stack.
TEST_F(AttachedTest, DeeplyNestedMatrixTextIsRefused)
{
    // Three thousand nested matrices, correctly closed, so that depth is the one reason to refuse
    // the text. The short text at the end, three levels deep, shows that ordinary nesting is still
    // read.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "[[";
    text += "1";
    for (int i = 0; i < 3000; ++i)
        text += "]]";
    EXPECT_FALSE(MExpression(text.c_str()).isLegal());
    EXPECT_EQ(MExpression("[[[[[[1]]]]]]").kind(), K::Matrix);
}

TEST_F(AttachedTest, MarkupAndPaintingDelegate)
{
    const MExpression m = matrixNode("[[1, x]]");
    EXPECT_EQ(str(m.markup(MarkupFormat::Latex)), "\\begin{bmatrix}1&x\\end{bmatrix}");
    EXPECT_EQ(str(m.markup(MarkupFormat::AsciiMath)), "[[1,x]]");
    EXPECT_TRUE(m.hasMarkup(MarkupFormat::Latex));
    MExpression empty;
    // A matrix object made without a size or cells: the node is of a matrix kind but has nothing
    // to write as markup.
    empty.setAttachedObject(std::make_unique<MMatrix>());
    EXPECT_FALSE(empty.hasMarkup(MarkupFormat::Latex));
    EXPECT_FALSE(MExpression("1/0+").hasMarkup(MarkupFormat::Latex));

    // The stand-in measures 100 x 50; the node's layout is its box, and painting moves by it.
    const MExpression x = node(K::Evaluation, 1);
    QImage image(400, 400, QImage::Format_ARGB32);
    // Declared after the image so that it is destroyed first; Qt requires a painter to be finished
    // before its device goes away.
    QPainter painter(&image);
    MIntPoint origin(10, 200);
    const MBoxSize measured
        = MExpressionLayout::drawExpression(x, &painter, origin, QFont(), false, false, false, true, false);
    EXPECT_EQ(measured.width(), 100);
    EXPECT_EQ(measured.height(), 50);
    EXPECT_EQ(origin.x, 10);
    // The same call with the fourth flag false, which switches from measuring to painting: the
    // origin goes from 10 to 10 + 100, where the measuring call left it at 10.
    MExpressionLayout::drawExpression(x, &painter, origin, QFont(), false, false, false, false, false);
    EXPECT_EQ(origin.x, 110);
}

// The bar painter around an argument whose box is known: the stand-in measures 100 x 50, 10 deep.
TEST_F(AttachedTest, BarsAroundAnArgument)
{
    struct Case
    {
        int pixels;
        int width, height, depth; // gap, pad and bar width scaled from 50, 10 and 12 at 240
    };
    // The widths are the argument plus four gaps and two bars, the heights add two pads and the
    // depth one. At 250 pixels the gap is 50 * 250 / 240 = 52.08, taken as 52, and the bar 12.5,
    // taken as 13, so the width is 100 + 208 + 26 = 334.
    const Case cases[] = {
        {24, 100 + 4 * 5 + 2 * 1, 50 + 2 * 1, 10 + 1},
        {240, 100 + 4 * 50 + 2 * 12, 50 + 2 * 10, 10 + 10},
        {250, 100 + 4 * 52 + 2 * 13, 50 + 2 * 10, 10 + 10},
    };
    QImage image(800, 800, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (const int kind : {K::Absolute, K::Norm}) {
        for (const Case& c : cases) {
            QFont font;
            font.setPixelSize(c.pixels);
            const MExpression bars(kind, new MExpression(node(K::Evaluation, 1)), nullptr);
            MIntPoint origin(5, 400);
            const MBoxSize measured
                = MExpressionLayout::drawAbsoluteValue(bars, &painter, origin, font, true);
            EXPECT_EQ(measured, MBoxSize(c.width, c.height, c.depth)) << kind << " " << c.pixels;
            EXPECT_EQ(origin.x, 5);
            const MBoxSize painted
                = MExpressionLayout::drawAbsoluteValue(bars, &painter, origin, font, false);
            // Painting must give the same box as measuring, because a caller lays out with the one
            // and draws with the other.
            EXPECT_EQ(painted, measured);
            EXPECT_EQ(origin.x, 5 + c.width) << "an odd bar width must still move by the box";
        }
    }
}

TEST_F(AttachedTest, FontAndPenHelpers)
{
    struct Case
    {
        int pixels;
        int reduced; // * 12 / 20
        int half;
        int pen; // / 24
    };
    // Whole-number division throughout: 23 * 12 / 20 is 13.8 and gives 13, 23 / 2 gives 11, and 23
    // / 24 gives 0. A pen of width 0 still draws in Qt, as a line one pixel wide.
    const Case cases[] = {{240, 144, 120, 10}, {25, 15, 12, 1}, {23, 13, 11, 0}};
    for (const Case& c : cases) {
        QFont font;
        font.setPixelSize(c.pixels);
        font.setItalic(true);
        EXPECT_EQ(copyFont(font), font);
        EXPECT_EQ(reducedFont(font).pixelSize(), c.reduced) << c.pixels;
        const QFont half = halfSymbolFont(font);
        EXPECT_EQ(half.pixelSize(), c.half) << c.pixels;
        // The font passed in is italic and copyFont keeps that, while the half-size symbol font
        // must be upright.
        EXPECT_FALSE(half.italic());
        const QPen pen = thinPen(font, Qt::red);
        EXPECT_EQ(pen.width(), c.pen) << c.pixels;
        EXPECT_EQ(pen.color(), QColor(Qt::red));
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
        EXPECT_EQ(font.pixelSize(), c.pixels); // the argument is left alone
    }
}

// The expanded simplifier adds, multiplies and scales matrix nodes and tidies the cells.
TEST_F(AttachedTest, SimplifierCombinesMatrices)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // The row times the column is 1 * 3 + 2 * 4 = 11, a matrix of one cell and not a plain number.
    // In the last row the left side has two columns and the right side one row, so they cannot be
    // multiplied.
    const Case cases[] = {
        {"[[1, 2]] + [[3, x]]", "[[4, x + 2]]"},
        {"2*[[1, x]]", "[[2, 2x]]"},
        {"[[1, 2]]*[[3], [4]]", "[[11]]"},
        {"[[1, 2], [3, 4]]*[[1, 0], [0, 1]]", "[[1, 2], [3, 4]]"},
        {"[[1, 2]] + [[3]]", nullptr}, // sizes differ: two matrices stay
        {"[[1, 2]]*[[3, 4]]", nullptr},
    };
    for (const Case& c : cases) {
        MExpression e(c.text);
        ASSERT_TRUE(e.isValid()) << c.text;
        e.transform(MTransformOp::ExpandedForm);
        // Without a result the two matrices must not have been merged into one; what else the
        // simplifier makes of the expression is left open.
        if (!c.result) {
            EXPECT_NE(e.kind(), K::Matrix) << c.text << " gave " << str(toLinearText(e));
            continue;
        }
        ASSERT_EQ(e.kind(), K::Matrix) << c.text << " gave " << str(toLinearText(e));
        // Compared as matrices and not as text, so the check does not hang on how the result is
        // written.
        EXPECT_TRUE(*e.attachedAs<MMatrix>() == MMatrix(c.result))
            << c.text << " gave " << str(toLinearText(e));
    }
}

// Equality asks the objects about their contents: two matrices are not alike for having no children,
// neither in the normal forms nor in the polynomial form that compares quotients.
TEST_F(AttachedTest, EqualityLooksInsideTheObjects)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    // The true rows differ in writing but not in value, such as x + x and 2x in a cell, or a
    // factor outside the matrix and the same factor multiplied in. The rows divided by x take the
    // path that compares quotients.
    const Case cases[] = {
        {"[[1, 2]]", "[[3], [4]]", false},
        {"[[1, 2]]", "[[1, 3]]", false},
        {"[[1, x + x]]", "[[1, 2x]]", true},
        {"2*[[1, 2]]", "[[2, 4]]", true},
        {"[[1, 2]] + x", "[[1, 3]] + x", false},
        {"x*[[1, 2]]", "x*[[1, 2]]", true},
        {"[[1, 2]]/x", "[[3, 4]]/x", false},
        {"vector(1, 2)", "vector(1, 3)", false},
        {"vector(1, 2)", "vector(1, 1 + 1)", true},
        {"vector(1, 2)/x", "vector(1, 3)/x", false},
        {"vector(1, 2, 3)", "vector(1, 2)", false},
    };
    for (const Case& c : cases) {
        const MExpression a(c.a), b(c.b);
        ASSERT_TRUE(a.isValid() && b.isValid()) << c.a << " / " << c.b;
        EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b;
        // Asked both ways round, so that the answer cannot depend on which side is looked into
        // first.
        EXPECT_EQ(b == a, c.equal) << c.b << " == " << c.a;
    }
}

// Each attached kind is made by its class name too, and the object the kind's maker makes is of the
// class of that name.
TEST(AttachedRecords, KindsAndClassNamesAgree)
{
    const struct
    {
        int kind;
        const char* name;
    } rows[] = {
        {MExpression::Matrix, "MMatrix"},
        {MExpression::Summation, "MSummation"},
        {MExpression::Evaluation, "MEvaluation"},
        {MExpression::Integral, "MIntegral"},
        {MExpression::VectorVariable, "MVectorVar"},
        {MExpression::Vector2D, "MExpVector2D"},
        {MExpression::Vector3D, "MExpVector3D"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The creator returns a bare pointer; the unique_ptr takes it over, so it is freed even
        // when an assertion leaves the test early.
        const std::unique_ptr<CObject> byName(createObjectByName(row.name));
        const auto* attached = dynamic_cast<const MAttachedObject*>(byName.get());
        ASSERT_NE(attached, nullptr);
        EXPECT_EQ(attached->attachedKind(), row.kind);
        const std::unique_ptr<MAttachedObject> byKind = MAttachedObject::make(row.kind);
        // The class name is reached through CObject, so the object has to be one as well as an
        // attached object; a null here means that it is not.
        const auto* stored = dynamic_cast<const CObject*>(byKind.get());
        ASSERT_NE(stored, nullptr);
        EXPECT_STREQ(stored->runtimeClass()->name(), row.name);
    }
}

// The linear-text reader makes attached nodes through the classes' registered readers.
TEST(AttachedText, MatrixFormsReadAsMatrixNodes)
{
    for (const char* text : {"[[1,2],[3,4]]", "det([[1,2],[3,4]])"}) {
        const MExpression e(text);
        EXPECT_EQ(e.kind(), MExpression::Matrix) << text;
        EXPECT_TRUE(e.isValid()) << text;
    }
    // One pair of brackets is not a matrix, not even of a single row.
    EXPECT_FALSE(MExpression("[1,2]").isValid());
}

// An evaluation or an integral inside a tree: its linear text reads back as the same object, in the
// tree as it stood.
TEST(AttachedLinearText, EvaluationsAndIntegralsReadBack)
{
    for (const char* text : {"eval(x^2, 3)", "eval(x^2, 1, 2)", "integral(x^2, x, 0, 1)", "integral(x^2)",
             "2 + eval(x^2, 3) * x", "[sum from [x = 1] to [100] of [xx]]", "[[1,2],[3,4]]"}) {
        const MExpression e(text);
        ASSERT_TRUE(e.isValid()) << text;
        const CString written = toLinearText(e);
        const MExpression back(written.constData());
        // Validity is tested first, so that two expressions that could not be read do not count as
        // a match.
        EXPECT_TRUE(back.isValid() && back == e) << text << " -> " << written.constData();
        // Writing the reread tree must give the same text once more, which also catches a change
        // of form that equality as maths would let pass.
        EXPECT_STREQ(toLinearText(back).constData(), written.constData()) << text;
    }
}

} // namespace test_attached
