/*
 * Checks an expression evaluated at one value, or from a lower to an upper value: reading it from
 * words or arguments, writing it back, comparing, computing the difference, markup and stored
 * records. Input becomes an MEvaluation holding the expression, a mode and one or two values; the
 * later tests start from such objects and follow them out to text, numbers or bytes. Two closing
 * groups also take in summations and integrals, for the notices of incomplete objects and for the
 * expression nodes that carry them. The samples at the end feed the contract suite shared by
 * attached objects, which covers layout and record round trips.
 */
#include "notation/mbrackettext.h"
#include "notation/mlineartext.h"
#include "objects/mevaluation.h"

#include "expression/mexpression.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "objects/mintegral.h"
#include "objects/msummation.h"

#include "attachedcontract.h"
#include "calculustest.h"
#include "markupcheck.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace test_mevaluation {

using calculustest::bracketOf;
using calculustest::e;
using calculustest::int32Bytes;

// ---- The verbal reader ----

TEST(EvaluationReader, VerbalForms)
{
    // The mode and second fields count just for complete rows; the loop leaves a refused row
    // before it looks at them.
    struct Case
    {
        const char* text;
        bool complete;
        int mode;
        bool second;
    };
    // Keywords match in either case, "to" may come before "from", and the outer brackets may be
    // missing. A lower value alone is still complete, but an upper value alone is not.
    const Case cases[] = {
        {"[evaluate [x^2] from [[1]] to [[3]]]", true, MEvaluation::FromTo, true},
        {"[EVALUATE [x^2] FROM [[1]] TO [[3]]]", true, MEvaluation::FromTo, true},
        {"[Eval [x^2] from [[1]] to [[3]]]", true, MEvaluation::FromTo, true},
        {"[evaluate [x^2] to [[3]] from [[1]]]", true, MEvaluation::FromTo, true},
        {"[eval [x^2] from [[1]]]", true, MEvaluation::FromTo, false},
        {"[Evaluate [x^2] at [[2]]]", true, MEvaluation::At, false},
        {"[ evaluate [x^2] at [[2]] ]", true, MEvaluation::At, false},
        {"eval [x^2] at [[2]]", true, MEvaluation::At, false},
        // "at" with "from" or "to", or neither, is no evaluation.
        {"[evaluate [x^2] at [[2]] to [[3]]]", false, 0, false},
        {"[evaluate [x^2] at [[2]] from [[1]]]", false, 0, false},
        {"[evaluate [x^2] to [[3]]]", false, 0, false},
        {"[evaluate [x^2]]", false, 0, false},
        {"[value of [x^2] at [[2]]]", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MEvaluation v(c.text);
        ASSERT_EQ(v.isComplete(), c.complete);
        // The registry's reader has to agree with the constructor: it returns null for exactly
        // those rows whose constructed object is incomplete.
        EXPECT_EQ(MAttachedObject::readText(MEvaluation::kKind, c.text) != nullptr, c.complete);
        if (!c.complete)
            continue;
        EXPECT_TRUE(v.isValid());
        EXPECT_EQ(v.mode(), c.mode);
        EXPECT_EQ(v.secondValue() != nullptr, c.second);
        EXPECT_TRUE(v.expression()->isIdenticalTo(e("x^2")));
    }
}

TEST(EvaluationReader, FunctionFormsThroughTheRegistry)
{
    struct Case
    {
        std::vector<MExpression> arguments;
        int mode; // 0: refused
    };
    // The number of arguments picks the mode: two give a value at a point, three a lower and an
    // upper value. One or four are refused with a null pointer.
    const Case cases[] = {
        {{e("x^2"), e("2")}, MEvaluation::At},
        {{e("x^2"), e("1"), e("3")}, MEvaluation::FromTo},
        {{e("x^2")}, 0},
        {{e("x^2"), e("1"), e("3"), e("4")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        const std::unique_ptr<MAttachedObject> o
            = MAttachedObject::readArguments(MEvaluation::kKind, c.arguments);
        ASSERT_EQ(o != nullptr, c.mode != 0);
        // The static_cast relies on having asked the registry for MEvaluation::kKind; the null
        // check covers the refused rows.
        if (o)
            EXPECT_EQ(static_cast<const MEvaluation&>(*o).mode(), c.mode);
    }
}

// ---- Text ----

TEST(EvaluationText, LinearAndBracketText)
{
    // The expected strings take x^2 from the expression writer itself, so these rows test the
    // words and brackets around it and not how a power is written.
    CString f;
    MExpression square = e("x^2");
    toBracketText(square, f, true);
    const MEvaluation fromOnly("[eval [x^2] from [[1]]]");
    const MEvaluation atEquation("[eval [x^2] at [[x = 2]]]");
    struct Case
    {
        MEvaluation v;
        CString linear;
        CString bracket;
    };
    // The linear column is the verbal form. The bracket column uses the shorter eval(...) form
    // where the values fit it and otherwise puts brackets around the verbal text.
    const Case cases[] = {
        {MEvaluation(e("x^2"), e("2"), MEvaluation::At), "eval " + f + " at [[ 2 ]]",
            "eval(" + bracketOf("x^2") + ", 2)"},
        {MEvaluation(e("x^2"), e("1"), e("3")), "eval " + f + " from [[ 1 ]] to [[ 3 ]]",
            "eval(" + bracketOf("x^2") + ", 1, 3)"},
        // A lower value alone: no " to [" part and no function form.
        {fromOnly, "eval " + f + " from [[ 1 ]]", "[eval " + f + " from [[ 1 ]]]"},
        // A value that is not one expression keeps the verbal form.
        {atEquation, atEquation.toLinearText(), "[" + atEquation.toLinearText() + "]"},
        {MEvaluation(), "Invalid Evaluation", "[Invalid Evaluation]"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.v.toLinearText().constData(), c.linear.constData());
        EXPECT_STREQ(c.v.toBracketText().constData(), c.bracket.constData());
    }
    // The atEquation row above is compared with its own output, so this search is what pins the
    // equation's text. Unlike "[[ 2 ]]", it has no spaces inside the brackets.
    EXPECT_GE(atEquation.toLinearText().find(" at [[x = 2]]"), 0) << atEquation.toLinearText().constData();
}

TEST(EvaluationText, LinearTextReadsBack)
{
    // The texts cover both modes, a lower value alone and an equation as the value. Equality
    // compares mode and values too, so losing any of these on the way would show.
    for (const char* text : {"[evaluate [x^2 + 1] from [[-1]] to [[a + 2]]]",
             "[evaluate [sin(x)] at [[pi/2]]]", "[eval [t^3] from [[0]]]", "[eval [x] at [[x = 4]]]"}) {
        SCOPED_TRACE(text);
        const MEvaluation v(text);
        ASSERT_TRUE(v.isComplete());
        const MEvaluation again(v.toLinearText().constData());
        EXPECT_TRUE(again == v) << v.toLinearText().constData();
    }
}

// ---- Equality and hash ----

TEST(EvaluationEquality, ModesAndValues)
{
    const MEvaluation at(e("x^2"), e("1"), MEvaluation::At);
    const MEvaluation fromOne(e("x^2"), e("1"), MEvaluation::FromTo);
    const MEvaluation fromOneToThree(e("x^2"), e("1"), e("3"));
    // Written as "x x", the function still has to equal x^2, so comparison works on the maths and
    // not on the typed text.
    const MEvaluation fromOneToThreeAgain("[evaluate [x x] from [[1]] to [[3]]]");
    const MEvaluation fromOneToFour(e("x^2"), e("1"), e("4"));
    const MEvaluation otherFunction(e("x^3"), e("1"), e("3"));
    const MEvaluation empty;
    // This names a function but no value, so it is as incomplete as the default object and equals
    // it.
    const MEvaluation alsoEmpty("[eval [x]]");
    // The rows hold references, so the objects above must outlive the table.
    struct Case
    {
        const MEvaluation& a;
        const MEvaluation& b;
        bool equal;
    };
    const Case cases[] = {
        // f(1) is not f evaluated from 1: the modes count.
        {at, fromOne, false},
        {fromOne, fromOneToThree, false},
        {fromOneToThree, fromOneToThreeAgain, true},
        {fromOneToThree, fromOneToFour, false},
        {fromOneToThree, otherFunction, false},
        // An incomplete evaluation equals only an incomplete one.
        {empty, alsoEmpty, true},
        {empty, at, false},
        {at, empty, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal)
            << c.a.toLinearText().constData() << " vs " << c.b.toLinearText().constData();
        EXPECT_EQ(c.a.equals(c.b), c.equal);
    }
    // Equal evaluations built separately must share a hash, or hashed lookups would miss them. An
    // incomplete one hashes to 0.
    EXPECT_EQ(fromOneToThree.hash(), MEvaluation(e("x^2"), e("1"), e("3")).hash());
    EXPECT_NE(fromOneToThree.hash(), fromOneToFour.hash());
    EXPECT_EQ(empty.hash(), 0);
}

TEST(EvaluationEquality, CopiesAreDeep)
{
    MEvaluation a(e("x^2"), e("1"), e("3"));
    // The copy is made before the original is cleared, so a shared expression or value would be
    // gone or changed when the copy is read below. Clearing also puts the mode back to At.
    const MEvaluation copy(a);
    a.clear();
    EXPECT_FALSE(a.isComplete());
    EXPECT_EQ(a.mode(), MEvaluation::At);
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(copy.mode(), MEvaluation::FromTo);
    EXPECT_TRUE(copy.secondValue()->singleExpression()->isIdenticalTo(e("3")));
}

// ---- Evaluating between two values ----

TEST(EvaluationValue, FromLowerToUpper)
{
    MExpression difference;
    // The upper copy minus the lower is 3^2 - 1^2 = 9 - 1 = 8, and the symbolic difference,
    // numericValue and evaluate must all arrive at it.
    const MEvaluation square(e("x^2"), e("1"), e("3"));
    ASSERT_TRUE(square.canEvaluate());
    ASSERT_TRUE(square.evaluateTo(difference));
    // Not simplified: the two substituted copies, upper minus lower.
    EXPECT_EQ(difference.kind(), MExpression::Sum);
    EXPECT_FALSE(difference.hasVariables(false));
    double value = 0;
    ASSERT_TRUE(difference.evaluate(value));
    EXPECT_DOUBLE_EQ(value, 8);
    // The letter and its value are both 0 here because no variable is left after the substitution;
    // the scaled example below passes a real letter.
    ASSERT_TRUE(square.numericValue(value, 0, 0));
    EXPECT_DOUBLE_EQ(value, 8);
    ASSERT_TRUE(square.evaluate(value, 0, 0));
    EXPECT_DOUBLE_EQ(value, 8);

    // A constant: 0 whatever the values.
    ASSERT_TRUE(MEvaluation(e("5"), e("1"), e("3")).evaluateTo(difference));
    // The result must be the integer 0 itself, not an unsimplified 5 - 5.
    EXPECT_TRUE(difference.isIdenticalTo(MExpression(0)));
    // Another letter stays free and can be bound.
    const MEvaluation scaled(e("x^2 + a"), e("a"), e("2a"));
    // Here x is replaced by a and 2a while the a in the function stays. With a = 3 the bounds are
    // 3 and 6, giving 39 - 12 = 27.
    ASSERT_TRUE(scaled.numericValue(value, 'a', 3));
    EXPECT_DOUBLE_EQ(value, (36 + 3) - (9 + 3));
}

TEST(EvaluationValue, RefusedWithoutTwoUsableValues)
{
    // Each refused call gets a copy of this expression as its output, to show that failure leaves
    // the caller's value alone.
    const MExpression untouched = e("y + 7");
    // The four reasons for refusal are a value at a point, a missing upper value, values that are
    // words instead of expressions, and an empty object.
    for (const MEvaluation& v :
        {MEvaluation(e("x^2"), e("2"), MEvaluation::At), MEvaluation("[eval [x^2] from [[1]]]"),
            MEvaluation("[eval [x^2] from [one] to [two]]"), MEvaluation()}) {
        SCOPED_TRACE(v.toLinearText().constData());
        EXPECT_FALSE(v.canEvaluate());
        MExpression out(untouched);
        EXPECT_FALSE(v.evaluateTo(out));
        EXPECT_TRUE(out.isIdenticalTo(untouched));
        double value = 0;
        EXPECT_FALSE(v.numericValue(value, 0, 0));
    }
}

TEST(EvaluationValue, EquationValuesNameTheVariable)
{
    const MEvaluation v("[evaluate [x^2 + t] from [[t = 1]] to [[t = 4]]]");
    ASSERT_TRUE(v.isComplete());
    // Whether a value line can hold an equation depends on the reader, so the test is skipped when
    // it does not, since the rest needs the binding.
    if (!v.firstValue()->singleEquation())
        GTEST_SKIP() << "value lines do not hold equations in this build";
    MExpression variable;
    MExpression value;
    // The equation t = 1 splits into the variable to replace and the value to put there.
    ASSERT_TRUE(MEvaluation::equationBinding(*v.firstValue(), variable, value));
    EXPECT_TRUE(variable.isIdenticalTo(e("t")));
    EXPECT_TRUE(value.isIdenticalTo(e("1")));
    double result = 0;
    // The bounds replace t, which leaves x free to be bound to 2: (4 + 4) - (4 + 1) = 3. Had the
    // bounds gone into x instead, the result would differ.
    ASSERT_TRUE(v.numericValue(result, 'x', 2));
    EXPECT_DOUBLE_EQ(result, 3);
    // The left side must be a plain variable.
    const MEvaluation notPlain("[evaluate [x^2] from [[2t = 1]] to [[2t = 4]]]");
    EXPECT_FALSE(notPlain.canEvaluate());
    // Bounds that bind two different letters give no single substitution.
    const MEvaluation twoLetters("[evaluate [t + u] from [[t = 1]] to [[u = 4]]]");
    EXPECT_FALSE(twoLetters.canEvaluate());
    // The output starts as 7 so that a partly built difference would be noticed after the refusal.
    MExpression out(e("7"));
    EXPECT_FALSE(twoLetters.evaluateTo(out));
    EXPECT_TRUE(out.isIdenticalTo(e("7")));
}

TEST(EvaluationValue, AgreesWithSymPy)
{
    struct Case
    {
        const char* f;
        const char* variable;
        const char* lower;
        const char* upper;
    };
    // Besides polynomials, the rows have quotients, a root, powers with the variable in the
    // exponent, a constant and a letter other than x. In e^x the e has to stay a number while x is
    // replaced.
    const Case cases[] = {
        {"x^2", "x", "1", "3"},
        {"x^3 - 2x + 1", "x", "-2", "5"},
        {"1/x", "x", "1", "4"},
        {"(x + 1)/(x - 3)", "x", "0", "2"},
        {"sqrt(x)", "x", "4", "9"},
        {"3t^2 - t", "t", "1/2", "3/4"},
        {"2^x", "x", "0", "10"},
        {"5", "x", "1", "3"},
        {"e^x", "x", "0", "1"},
    };
    testsupport::OracleRun oracle("evaluation.txt");
    ASSERT_TRUE(oracle.isValid());
    {
        std::ofstream& out = oracle.cases();
        for (const Case& c : cases) {
            // The variable column is not passed to the evaluation, which has to find the letter
            // itself; it is written out for the judge.
            const MEvaluation v(e(c.f), e(c.lower), e(c.upper));
            MExpression difference;
            double value = 0;
            ASSERT_TRUE(v.evaluateTo(difference)) << c.f;
            ASSERT_TRUE(difference.evaluate(value)) << c.f;
            char number[64];
            // Seventeen significant digits are enough to give back the same double when the number
            // is read again.
            std::snprintf(number, sizeof number, "%.17g", value);
            // One line per case, six fields split by tabs: function, variable, lower, upper, the
            // difference as text and its value. The judging script depends on this order.
            out << c.f << '\t' << c.variable << '\t' << c.lower << '\t' << c.upper << '\t'
                << toLinearText(difference).constData() << '\t' << number << '\n';
        }
    }
    // The skip comes after the loop, so the checks that every difference can be built and
    // evaluated run even without SymPy.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const testsupport::OracleVerdict verdict = oracle.judge("check_evaluation.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, int(std::size(cases))));
}

// ---- Markup ----

TEST(EvaluationMarkup, Forms)
{
    struct Case
    {
        MEvaluation v;
        const char* latex;
        const char* ascii; // null: refused
    };
    // At a point the markup looks like a function call, so a sum needs parentheses: x+1 at 2 is
    // (x+1)(2). Between two values LaTeX draws a bar, with braces around a limit of more than one
    // character, as in _{-1}; without them the subscript would take just the minus sign.
    const Case cases[] = {
        {MEvaluation(e("x^2"), e("2"), MEvaluation::At), "x^2(2)", "x^2(2)"},
        {MEvaluation(e("x + 1"), e("2"), MEvaluation::At), "(x+1)(2)", "(x+1)(2)"},
        {MEvaluation(e("x^2"), e("1"), e("3")), "\\left.x^2\\right|_1^3", nullptr},
        {MEvaluation(e("x^2 + 1"), e("-1"), e("a + b")), "\\left.\\left(x^2+1\\right)\\right|_{-1}^{a+b}",
            nullptr},
        // No upper value: no superscript.
        {MEvaluation("[eval [x^2] from [[1]]]"), "\\left.x^2\\right|_1", nullptr},
    };
    QStringList latex;
    QStringList ascii;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latex);
        ASSERT_TRUE(c.v.hasMarkup(MarkupFormat::Latex));
        EXPECT_STREQ(c.v.markup(MarkupFormat::Latex).constData(), c.latex);
        latex << c.v.markup(MarkupFormat::Latex).toQString();
        // The query and the writer must agree: where hasMarkup says no, markup gives empty text.
        EXPECT_EQ(c.v.hasMarkup(MarkupFormat::AsciiMath), c.ascii != nullptr);
        if (c.ascii) {
            EXPECT_STREQ(c.v.markup(MarkupFormat::AsciiMath).constData(), c.ascii);
            ascii << c.v.markup(MarkupFormat::AsciiMath).toQString();
        } else {
            EXPECT_TRUE(c.v.markup(MarkupFormat::AsciiMath).isEmpty());
        }
    }
    // These have no fixed expected text; they just join the lists, so MathJax also gets to parse
    // functions and fractions in the expression and the values.
    for (const char* text : {"[evaluate [sin(x)] at [[pi/2]]]", "[evaluate [1/x] from [[1/2]] to [[e]]]",
             "[evaluate [x^2] at [[1/(x + 1)]]]"}) {
        const MEvaluation v(text);
        ASSERT_TRUE(v.hasMarkup(MarkupFormat::Latex)) << text;
        latex << v.markup(MarkupFormat::Latex).toQString();
        if (v.hasMarkup(MarkupFormat::AsciiMath))
            ascii << v.markup(MarkupFormat::AsciiMath).toQString();
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

TEST(EvaluationMarkup, NoneWithoutValidParts)
{
    // The second object has a value, but it is words and not maths, so there is nothing to build
    // markup from.
    for (const MEvaluation& v : {MEvaluation(), MEvaluation("[eval [x] at [some text]]")}) {
        EXPECT_FALSE(v.hasMarkup(MarkupFormat::Latex));
        EXPECT_FALSE(v.hasMarkup(MarkupFormat::AsciiMath));
    }
}

// ---- Layout (one box for measuring and painting, ink inside: the attached-object contract) ----

// ---- Stored record (round trips, newer and cut records: the attached-object contract below) ----

TEST(EvaluationRecord, SchemaPresenceAndMode)
{
    // An empty evaluation stores two integers, schema 1 and presence 0, and stops there.
    EXPECT_EQ(calculustest::storeRecord(MEvaluation()), int32Bytes({1, 0}));
    // Schema, presence, mode.
    EXPECT_EQ(calculustest::storeRecord(MEvaluation(e("x"), e("1"), e("3"))).left(12), int32Bytes({1, 1, 2}));
}

TEST(EvaluationRecord, BadRecords)
{
    const QByteArray good = calculustest::storeRecord(MEvaluation(e("x"), e("1"), e("3")));
    QByteArray badMode = good;
    // Offset 8 skips the 4-byte schema and the 4-byte presence, so this overwrites the mode with 3
    // and leaves the rest of the record good.
    badMode.replace(8, 4, int32Bytes({3}));
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"mode neither 1 nor 2", badMode},
        {"presence neither 0 nor 1", int32Bytes({1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts out complete, so that a load which cleared it before finding the
        // damage would be noticed.
        MEvaluation v(e("x^2"), e("5"), MEvaluation::At);
        EXPECT_THROW(testsupport::loadRecord(v, c.bytes), MArchiveException);
        // A damaged record leaves what was there.
        EXPECT_TRUE(v.isComplete());
    }
}

// ---- The notices of the three objects ----

TEST(CalculusNotices, IncompleteObjectsSayWhatTheyAre)
{
    const MSummation summation;
    const MIntegral integral;
    const MEvaluation evaluation;
    // Written and painted notices have separate columns because they can differ: the summation
    // changes a capital and the integral shows another code.
    struct Case
    {
        const MAttachedObject& object;
        const char* linear;
        const char* bracket;
        const char* painted;
    };
    const Case cases[] = {
        {summation, "Invalid Summation", "[Invalid Summation]", "Invalid summation"},
        {integral, "Invalid integral (AM77)", "[Invalid integral (AM77)]", "Invalid Integral (XN2)"},
        {evaluation, "Invalid Evaluation", "[Invalid Evaluation]", "Invalid Evaluation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linear);
        EXPECT_STREQ(c.object.linearText().constData(), c.linear);
        EXPECT_STREQ(c.object.bracketText().constData(), c.bracket);
        EXPECT_FALSE(c.object.isValid());
        EXPECT_FALSE(c.object.hasMarkup(MarkupFormat::Latex));
        EXPECT_TRUE(c.object.children().isEmpty());
        // Painted in red, in the box of that text.
        calculustest::Ink ink;
        const MBoxSize box = calculustest::checkLayout(c.object, baseFont(), &ink);
        MIntPoint at(0, 0);
        // With a null painter and mode 1 the notice text is just measured, which gives the box the
        // object must report.
        EXPECT_EQ(box, MFancyText(c.painted, baseFont()).draw(nullptr, at, 1));
        // Twenty is a floor that shows red ink is really there, not an expected count, which would
        // change with the font.
        EXPECT_GT(ink.redPixels, 20);
    }
}

// ---- The node that carries each object ----

TEST(CalculusNodes, EachAccessorAnswersOnlyForItsKind)
{
    const MExpression x = e("x");
    // Each node takes ownership of its object through the unique_ptr, so the pointers attachedAs
    // returns are borrowed from the node.
    MExpression summation(std::make_unique<MSummation>(e("i"), e("1"), e("n"), e("i")));
    MExpression integral(std::make_unique<MIntegral>(x));
    MExpression evaluation(std::make_unique<MEvaluation>(x, e("1"), e("2")));
    struct Case
    {
        const MExpression& node;
        int kind;
        bool summation;
        bool integral;
        bool evaluation;
    };
    // The last row is a plain leaf, for which all three accessors must give null.
    const Case cases[] = {
        {summation, MExpression::Summation, true, false, false},
        {integral, MExpression::Integral, false, true, false},
        {evaluation, MExpression::Evaluation, false, false, true},
        {x, MExpression::TermLeaf, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.node.kind(), c.kind);
        EXPECT_EQ(c.node.attachedAs<MSummation>() != nullptr, c.summation);
        EXPECT_EQ(c.node.attachedAs<MIntegral>() != nullptr, c.integral);
        EXPECT_EQ(c.node.attachedAs<MEvaluation>() != nullptr, c.evaluation);
    }
    // A node that changed kind ignores its stale object.
    summation.setKind(MExpression::Integral);
    EXPECT_EQ(summation.attachedAs<MSummation>(), nullptr);
    EXPECT_EQ(summation.attachedAs<MIntegral>(), nullptr);
}

TEST(CalculusNodes, ASummationInsideASummationIsItsBody)
{
    // The inner upper limit x is the outer variable, so the inner sum makes sense just as the body
    // of the outer one.
    const MSummation outer("[sum from [x = 1] to [50] of [[sum from [y = 1] to [x] of [xy]]]]");
    ASSERT_TRUE(outer.isComplete());
    // Reading the nested sum depends on the linear-text reader. If it cannot, the body is Illegal
    // and the checks below would have nothing to look at.
    if (outer.body()->kind() == MExpression::Illegal)
        GTEST_SKIP() << "the linear-text reader reads no bracketed objects in this build";
    ASSERT_EQ(outer.body()->kind(), MExpression::Summation);
    const MSummation* inner = outer.body()->attachedAs<MSummation>();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isValid());
    EXPECT_TRUE(inner->upperLimit()->isIdenticalTo(e("x")));
    EXPECT_TRUE(outer.isValid());
    // The nested brackets must survive writing and reading, so that the inner sum comes back as
    // the body.
    EXPECT_TRUE(MSummation(outer.toLinearText().constData()) == outer) << outer.toLinearText().constData();
    EXPECT_TRUE(testsupport::mathJaxLatexParses({outer.markup(MarkupFormat::Latex).toQString()}));
}

} // namespace test_mevaluation

// This stands outside test_mevaluation because C++ accepts a specialisation just in a namespace
// that encloses the template's own. It must also come before the suite below, which uses it.
template <> struct testsupport::AttachedSamples<MEvaluation> : testsupport::AttachedSampleDefaults
{
    // The samples span both modes, a lower value alone, an equation as the value and fractions, so
    // the shared contract runs on the different layouts and record shapes. A new form of
    // evaluation should get a sample here.
    static std::vector<MEvaluation> make()
    {
        using namespace test_mevaluation;
        return {MEvaluation(e("x^2"), e("2"), MEvaluation::At), MEvaluation(e("x^2"), e("1"), e("3")),
            MEvaluation("[eval [x^3 + x] from [[-2]]]"), MEvaluation("[eval [x] at [[x = 4]]]"),
            MEvaluation("[evaluate [x + 1] at [[1/2]]]"), MEvaluation("[evaluate [(x + 1)/x] from [[-1]]]")};
    }
};
namespace testsupport {
// The macro refers to names generated where the typed suite was registered, so it has to be
// expanded inside testsupport.
INSTANTIATE_TYPED_TEST_SUITE_P(Evaluation, AttachedContract, MEvaluation);
} // namespace testsupport
