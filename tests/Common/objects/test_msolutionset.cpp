// Solution sets: states, multiplicities, set algebra, interval restriction, texts, markup, layout
// and the stored record; real intervals.

#include "archivesupport.h"
#include "markupcheck.h"
#include "notation/mlineartext.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"
#include "values/mmarkup.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace test_msolutionset {

namespace {

MExpression ex(const char* text)
{
    return MExpression(text);
}

// A List set of the linear texts, in order; "*" first makes it AllRealsExcept.
MSolutionSet setOf(std::vector<const char*> values, bool keep = false)
{
    // The multiplicity flag is set while the set is still empty, because setKeepMultiplicities
    // refuses once solutions are listed.
    MSolutionSet s;
    s.setKeepMultiplicities(keep);
    bool except = false;
    if (!values.empty() && std::string(values.front()) == "*") {
        except = true;
        values.erase(values.begin());
    }
    // Values go in through addSolution, so a value that equals an earlier one is merged rather
    // than listed twice. Tests that need real repeats use append instead.
    for (const char* v : values)
        s.addSolution(ex(v), 1);
    // The state changes last. While it is still List, addSolution appends; in AllRealsExcept the
    // same call would take a value off the exceptions. Moving to AllRealsExcept keeps the list,
    // which then reads as the exceptions.
    if (except)
        s.setState(MSolutionSet::AllRealsExcept);
    return s;
}

MSolutionSet allReals()
{
    MSolutionSet s;
    s.setState(MSolutionSet::AllReals);
    return s;
}

std::string text(const MSolutionSet& s)
{
    return s.toText().constData();
}

// The numeric values of the solutions in list order. A solution without a value fails the calling
// test with its index but does not stop the loop, so later positions still match the set.
std::vector<double> values(const MSolutionSet& s)
{
    std::vector<double> out;
    for (int i = 0; i < s.count(); ++i) {
        // NaN equals nothing, itself included, so if evaluate fails without writing v, the
        // caller's vector comparison fails too.
        double v = std::nan("");
        EXPECT_TRUE(s.solution(i)->evaluate(v)) << i;
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST(SolutionSetTexts, FixedTextsOfEachState)
{
    MSolutionSet empty;
    EXPECT_EQ(text(empty), "NO SOLUTIONS");
    EXPECT_STREQ(empty.toBracketText().constData(), "No solution.");
    EXPECT_TRUE(empty.markup(MarkupFormat::Latex).isEmpty());
    // Markup exists even though the string above is empty: an empty result here is the answer for
    // a set without solutions, not a sign that markup could not be made.
    EXPECT_TRUE(empty.hasMarkup(MarkupFormat::Latex));
    // A set shown as a sentence gets no math delimiters, whichever delimited form is asked for.
    EXPECT_STREQ(empty.delimitedMarkup(DelimitedForm::Shorter).constData(), "No solution.");

    const MSolutionSet all = allReals();
    EXPECT_EQ(text(all), "{ All real numbers. }");
    // Printed as a sentence, like "No solution.": no period inside braces.
    EXPECT_STREQ(all.toBracketText().constData(), "All real numbers.");
    EXPECT_TRUE(all.markup(MarkupFormat::AsciiMath).isEmpty());
    EXPECT_STREQ(
        all.delimitedMarkup(DelimitedForm::Latex).constData(), escapeHtml("All real numbers.").constData());

    // The exceptions keep the order in which they were given, 0 before -3; nothing sorts them.
    const MSolutionSet except = setOf({"*", "0", "-3"});
    EXPECT_EQ(text(except), "All reals except {0, -3}");
    EXPECT_TRUE(except.markup(MarkupFormat::Latex).isEmpty());
    // Only the braces are math, so the backticks enclose them alone and the words stay outside as
    // plain text.
    EXPECT_STREQ(except.delimitedMarkup(DelimitedForm::AsciiMath).constData(), "All reals except `{0,-3}`");

    // Text from a teacher or a file reaches the page's HTML escaped.
    MSolutionSet shown;
    // On an empty set the display text takes the place of "No solution.". delimitedMarkup escapes
    // it for HTML, while toBracketText hands it back exactly as it was set.
    shown.setDisplayText("<b>none</b>");
    EXPECT_STREQ(
        shown.delimitedMarkup(DelimitedForm::Latex).constData(), escapeHtml("<b>none</b>").constData());
    EXPECT_STREQ(shown.toBracketText().constData(), "<b>none</b>");
}

TEST(SolutionSetBuilding, RepeatsAndMultiplicities)
{
    struct Row
    {
        bool keep;
        const char* expected;
        // What addSolution returns for the repeated value. It is 0 in both rows, so the result
        // does not tell whether a multiplicity grew.
        int repeatResult;
    };
    for (const Row& row : {Row {true, "{2 mult. 2, 3}", 0}, Row {false, "{2, 3}", 0}}) {
        MSolutionSet s;
        ASSERT_TRUE(s.setKeepMultiplicities(row.keep));
        // The result says what happened: 3 for a value appended to a list, 0 for one already
        // listed. StateMoves shows the other two, 1 when the set is already all reals and 2 when
        // an exception is taken back.
        EXPECT_EQ(s.addSolution(ex("2"), 1), 3);
        EXPECT_EQ(s.addSolution(ex("3"), 1), 3);
        // Mathematical equality: 4/2 is the 2 already listed.
        EXPECT_EQ(s.addSolution(ex("4/2"), 1), row.repeatResult);
        EXPECT_EQ(text(s), row.expected);
        EXPECT_EQ(s.count(), 2);
        int m = 0;
        ASSERT_TRUE(s.multiplicityOf(ex("2"), m));
        // With multiplicities kept, 2 was added twice and counts 2. Without them the value is
        // still found, so the call succeeds, but the multiplicity comes back as -1.
        EXPECT_EQ(m, row.keep ? 2 : -1);
        EXPECT_FALSE(s.setKeepMultiplicities(!row.keep)) << "refused once the set holds solutions";
    }
}

TEST(SolutionSetBuilding, StateMoves)
{
    MSolutionSet s = allReals();
    // All reals already contain 5, so nothing is listed and the count stays 0.
    EXPECT_EQ(s.addSolution(ex("5"), 1), 1);
    EXPECT_EQ(s.count(), 0);
    // Removing a number from all reals turns the state into AllRealsExcept with that number as its
    // first exception.
    EXPECT_TRUE(s.removeSolution(ex("0")));
    EXPECT_EQ(text(s), "All reals except {0}");
    // Removing a number that is already missing also succeeds, unlike on a List, where removing an
    // absent value returns false.
    EXPECT_TRUE(s.removeSolution(ex("0")));
    EXPECT_EQ(s.count(), 1) << "an exception is listed once";
    // Adding 0 strikes it from the exceptions. It was the only one, so the set must become
    // AllReals again instead of an AllRealsExcept with nothing excepted.
    EXPECT_EQ(s.addSolution(ex("0"), 1), 2);
    EXPECT_EQ(s.state(), MSolutionSet::AllReals);

    MSolutionSet list = setOf({"1", "2"});
    EXPECT_FALSE(list.removeSolution(ex("7")));
    EXPECT_TRUE(list.removeSolution(ex("1")));
    EXPECT_EQ(text(list), "{2}");

    // Numbers that name no state are refused and leave the current state in place.
    EXPECT_FALSE(list.setState(0));
    EXPECT_FALSE(list.setState(-4));
    EXPECT_EQ(list.state(), MSolutionSet::List);
    // The remaining member 2 changes its meaning here from the only solution to the only
    // exception.
    EXPECT_TRUE(list.setState(MSolutionSet::AllRealsExcept));
    EXPECT_EQ(list.count(), 1) << "-2 keeps the list";
    EXPECT_TRUE(list.setState(MSolutionSet::AllReals));
    EXPECT_EQ(list.count(), 0) << "-1 deletes it";

    MSolutionSet named = setOf({"1"}, true);
    named.setDisplayText("None");
    // clear drops the solutions but neither the multiplicity flag nor the display text.
    named.clear();
    EXPECT_TRUE(named.isEmpty());
    EXPECT_TRUE(named.keepMultiplicities());
    EXPECT_STREQ(named.displayText().constData(), "None");
}

TEST(SolutionSetBuilding, CursorRemoval)
{
    MSolutionSet s = setOf({"1", "2", "3"});
    EXPECT_FALSE(s.removeCurrent()) << "no search yet";
    // A successful contains leaves the cursor on the match, here 2 at index 1. Removing it moves 3
    // into index 1, so the second removeCurrent takes 3. The cursor is then past the end of {1}
    // and the third call fails.
    ASSERT_TRUE(s.contains(ex("2")));
    EXPECT_TRUE(s.removeCurrent());
    EXPECT_TRUE(s.removeCurrent()) << "the cursor moved on to 3";
    EXPECT_EQ(text(s), "{1}");
    EXPECT_FALSE(s.removeCurrent());

    // The 7 is a marker: an index outside the list must return false and leave the output as it
    // was. Only {1} remains, so index 1 is just past the end.
    MExpression out(7);
    EXPECT_FALSE(s.solutionAt(1, out));
    EXPECT_FALSE(s.solutionAt(-1, out));
    EXPECT_TRUE(out.equalsInteger(7));
    EXPECT_TRUE(s.solutionAt(0, out));
    EXPECT_TRUE(out.equalsInteger(1));
}

TEST(SolutionSetCompare, EqualityAndHashIgnoreOrder)
{
    EXPECT_EQ(setOf({"1", "2"}), setOf({"2", "1"}));
    // Sets that compare equal must hash alike, so the hash may not depend on the order of the
    // members.
    EXPECT_EQ(setOf({"1", "2"}).hash(), setOf({"2", "1"}).hash());
    EXPECT_EQ(setOf({"1/2", "x"}).hash(), setOf({"x", "1/2"}).hash());
    EXPECT_EQ(allReals().hash(), 314159);
    EXPECT_EQ(MSolutionSet().hash(), 99);
    EXPECT_EQ(MSolutionSet(), MSolutionSet());

    EXPECT_NE(setOf({"1", "2"}), setOf({"1", "3"}));
    EXPECT_NE(setOf({"1", "2"}), setOf({"1"}));
    // The members are the same, but one set is the number 1 and the other is everything but 1, so
    // the state has to take part in both equality and hash.
    EXPECT_NE(setOf({"1"}), setOf({"*", "1"}));
    EXPECT_NE(setOf({"1"}).hash(), setOf({"*", "1"}).hash());
    // A repeated value may not match twice.
    MSolutionSet twice;
    // append lists the value without merging, which is how {1, 1} comes about. Both sets have two
    // members, and each member of {1, 1} can be found in {1, 2}, so a search that reuses a match
    // would call them equal. The comparison is made both ways round because only one direction
    // would show that.
    twice.append(ex("1"), 1);
    twice.append(ex("1"), 1);
    MSolutionSet mixed;
    mixed.append(ex("1"), 1);
    mixed.append(ex("2"), 1);
    EXPECT_NE(twice, mixed);
    EXPECT_NE(mixed, twice);

    // Multiplicities count; the display text does not.
    MSolutionSet a = setOf({"2"}, true);
    MSolutionSet b = setOf({"2"}, true);
    // The second add raises the multiplicity of 2 in b to 2, while a keeps 1; the listed values
    // are identical.
    b.addSolution(ex("2"), 1);
    EXPECT_NE(a, b);
    EXPECT_NE(a.hash(), b.hash());
    MSolutionSet c = MSolutionSet();
    c.setDisplayText("None");
    EXPECT_EQ(c, MSolutionSet());
}

TEST(SolutionSetAlgebra, UnionDifferenceIntersection)
{
    struct Row
    {
        const char* name;
        MSolutionSet result;
        const char* expected;
    };
    const MSolutionSet a12 = setOf({"1", "2"});
    // Each expected text follows from set logic. {1, 2} joined with everything but 2 and 5 brings
    // back 2 and leaves 5 out. Two excepts joined miss only what both miss: without {1, 2} and
    // without {2, 3} gives without {2}. Taking everything but 2 away from {1, 2} leaves 2. A union
    // lists the left set first, then the new values of the right in their own order.
    const std::vector<Row> rows = {
        {"list with except", a12.unionWith(setOf({"*", "2", "5"})), "All reals except {5}"},
        {"except with list", setOf({"*", "2", "5"}).unionWith(a12), "All reals except {5}"},
        {"two excepts keep the common", setOf({"*", "1", "2"}).unionWith(setOf({"*", "2", "3"})),
            "All reals except {2}"},
        {"except emptied", setOf({"*", "2"}).unionWith(setOf({"2"})), "{ All real numbers. }"},
        {"lists in order", a12.unionWith(setOf({"3", "1", "0"})), "{1, 2, 3, 0}"},
        {"with all reals", a12.unionWith(allReals()), "{ All real numbers. }"},
        {"all reals minus a list", allReals().difference(setOf({"1"})), "All reals except {1}"},
        {"list minus except", a12.difference(setOf({"*", "2"})), "{2}"},
        {"list minus all reals", a12.difference(allReals()), "NO SOLUTIONS"},
        {"list minus list", setOf({"1", "2", "3"}).difference(setOf({"2", "9"})), "{1, 3}"},
        {"except minus list", setOf({"*", "1"}).difference(setOf({"2"})), "All reals except {1, 2}"},
        {"intersection keeps a's order", intersection(setOf({"1", "2", "3"}), setOf({"3", "1"})), "{1, 3}"},
        {"intersection with except", intersection(setOf({"1", "2", "3"}), setOf({"*", "2"})), "{1, 3}"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text(row.result), row.expected) << row.name;

    // a12 has been an operand in many rows above and must still be {1, 2}, since unionWith and
    // difference return new sets. unite, in contrast, changes the set it is called on.
    MSolutionSet u = a12;
    u.unite(setOf({"4"}));
    EXPECT_EQ(text(u), "{1, 2, 4}");
    MSolutionSet out;
    intersectSolutionSets(out, setOf({"x", "1"}), setOf({"1"}));
    EXPECT_EQ(text(out), "{1}");
}

TEST(SolutionSetAlgebra, MultiplicitiesAddUp)
{
    MSolutionSet a = setOf({"1"}, true);
    MSolutionSet b = setOf({"1", "2"}, true);
    // b now holds 1 twice, and a holds it once, so the union counts 1 + 2 = 3.
    b.addSolution(ex("1"), 1);
    EXPECT_EQ(text(a.unionWith(b)), "{1 mult. 3, 2}");
    // A set without multiplicities counts each of its values once.
    EXPECT_EQ(text(a.unionWith(setOf({"1"}))), "{1 mult. 2}");
}

TEST(SolutionSetInterval, GeneralSolutionExpands)
{
    MSolutionSet general = setOf({"30+360n"});
    MSolutionSet out;
    // n = 0 gives 30 and n = 1 gives 390; n = -1 gives -330 and n = 2 gives 750, both outside. The
    // parameter takes whole numbers, negative ones included.
    ASSERT_TRUE(general.restrictToInterval(0, true, 720, true, out));
    EXPECT_EQ(values(out), (std::vector<double> {30, 390}));

    // The step may be negative and the constant part may hold pi.
    MSolutionSet negative = setOf({"pi/2-pi*n"});
    // n = -1 gives 3pi/2, about 4.71, and n = 0 gives pi/2, about 1.57; n = -2 gives about 7.85,
    // beyond 7. The values follow rising n, so with a negative step the larger comes first. The
    // results of the call before are replaced, not extended.
    ASSERT_TRUE(negative.restrictToInterval(0, true, 7, false, out));
    const std::vector<double> v = values(out);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 3 * M_PI / 2, 1e-12);
    EXPECT_NEAR(v[1], M_PI / 2, 1e-12);

    // A parameter under a square meets the same values twice; each is listed once.
    ASSERT_TRUE(setOf({"(n-2)^2"}).restrictToInterval(0, true, 4.5, true, out));
    // For n = 0 to 4 the values are 4, 1, 0, 1, 4, and the next on either side is 9. The order is
    // that of first appearance, not of size.
    EXPECT_EQ(values(out), (std::vector<double> {4, 1, 0}));

    // Open ends leave out the end values; constants are kept or dropped.
    MSolutionSet mixed = setOf({"90n", "45", "800"});
    ASSERT_TRUE(mixed.restrictToInterval(0, false, 180, false, out));
    // 90n meets 0, 90 and 180, of which only 90 lies strictly inside. 45 is kept and 800 dropped
    // without failing the call. The result follows the order of the solutions in the source list.
    EXPECT_EQ(values(out), (std::vector<double> {90, 45}));

    // High not above low and states other than List fail and leave out alone.
    MSolutionSet untouched = setOf({"7"});
    EXPECT_FALSE(general.restrictToInterval(720, true, 0, true, untouched));
    EXPECT_FALSE(general.restrictToInterval(5, true, 5, true, untouched));
    EXPECT_FALSE(setOf({"*", "1"}).restrictToInterval(0, true, 1, true, untouched));
    EXPECT_EQ(text(untouched), "{7}");
    // All reals succeed but are not cut down to the interval: the output simply becomes AllReals.
    EXPECT_TRUE(allReals().restrictToInterval(0, true, 1, true, untouched));
    EXPECT_EQ(untouched.state(), MSolutionSet::AllReals);

    // In place: the display text survives.
    MSolutionSet inPlace = setOf({"30+360n"});
    inPlace.setDisplayText("None");
    // The nearest values are 390 and 750, so nothing lies in 400 to 700. That is a success with an
    // empty set; false is kept for input that cannot be restricted, such as the reversed ends
    // below.
    ASSERT_TRUE(inPlace.restrictToInterval(400, true, 700, true));
    EXPECT_TRUE(inPlace.isEmpty());
    EXPECT_STREQ(inPlace.displayText().constData(), "None");
    EXPECT_FALSE(inPlace.restrictToInterval(1, true, 0, true));
}

TEST(SolutionSetInterval, ExpansionRefusals)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        const char* name;
        const char* solution;
        MRealInterval domain;
    };
    // Expansion needs one parameter, finite ends and a step that moves. n/1000 up to a million
    // would list a billion values, and n-n+1 contains a parameter but stays at 1, so stepping
    // would never leave the interval. A constant outside the interval is refused here, whereas
    // restrictToInterval above merely leaves it out.
    const std::vector<Row> rows = {
        {"two parameters", "n+m", MRealInterval(0, true, 10, true)},
        {"infinite high end", "2n", MRealInterval(0, true, inf, true)},
        {"infinite low end", "2n", MRealInterval(-inf, true, 0, true)},
        {"NaN end", "2n", MRealInterval(std::nan(""), true, 1, true)},
        {"more values than the cap", "n/1000", MRealInterval(0, true, 1e6, true)},
        {"zero step", "n-n+1", MRealInterval(0, true, 2, true)},
        {"constant outside", "5", MRealInterval(0, true, 2, true)},
        {"constant without a value", "1/0", MRealInterval(0, true, 2, true)},
    };
    for (const Row& row : rows) {
        MSolutionSet out = setOf({"7"});
        EXPECT_FALSE(expandSolutionInInterval(ex(row.solution), row.domain, out)) << row.name;
    }
    MSolutionSet out;
    ASSERT_TRUE(expandSolutionInInterval(ex("n"), MRealInterval(0, true, 999, true), out));
    // Both ends count, 0 to 999, so a thousand values must still be under the cap.
    EXPECT_EQ(out.count(), 1000);
}

TEST(SolutionSetInterval, ToleranceAtTheEnds)
{
    struct Row
    {
        double x;
        MRealInterval interval;
        // Expected result of the interval's own contains; valueIn below is that of
        // valueInInterval. They are kept apart because the two treat values very close to an end
        // differently.
        bool contains;
        bool valueIn;
    };
    // A double distinct from 1 and strictly below it, but so near that contains treats it as the
    // open end itself and leaves it out, while valueInInterval lets it in.
    const double below1 = 1 - 1e-15;
    // An interval whose ends coincide holds its one point only when both ends are closed. One with
    // low above high holds nothing, and NaN lies in no interval.
    const std::vector<Row> rows = {
        {0, MRealInterval(0, true, 1, true), true, true},
        {1, MRealInterval(0, true, 1, true), true, true},
        {0.5, MRealInterval(0, true, 1, true), true, true},
        {0.5, MRealInterval(0, false, 1, false), true, true},
        {0, MRealInterval(0, false, 1, false), false, false},
        {1, MRealInterval(0, false, 1, false), false, false},
        {below1, MRealInterval(0, false, 1, false), false, true},
        {2, MRealInterval(2, true, 2, true), true, true},
        {2, MRealInterval(2, false, 2, true), false, false},
        {2, MRealInterval(2, true, 2, false), false, false},
        {1.5, MRealInterval(2, true, 1, true), false, false},
        // Just below a closed low end: outside for contains, inside for valueInInterval.
        {-1e-300, MRealInterval(0, true, 1, true), false, true},
        {std::nan(""), MRealInterval(0, true, 1, true), false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.interval.contains(row.x), row.contains) << row.x;
        EXPECT_EQ(valueInInterval(row.x, row.interval), row.valueIn) << row.x;
    }
    MRealInterval i;
    // set takes both ends first and then both flags, while the constructor pairs each end with its
    // flag. Mixing up the two orders can still compile, since numbers and bools convert into each
    // other.
    i.set(1, 3, true, false);
    EXPECT_EQ(i.low, 1);
    EXPECT_EQ(i.high, 3);
    EXPECT_EQ(i.lowClosed, 1);
    EXPECT_EQ(i.highClosed, 0);
}

TEST(SolutionSetRewrite, DecimalsMixedNumbersImaginary)
{
    MSolutionSet s = setOf({"1/4", "x", "sqrt(2)"});
    // The result is false because x has no decimal value, yet the members that have one are
    // converted all the same.
    EXPECT_FALSE(s.toDecimals());
    EXPECT_EQ(s.solution(0)->kind(), MExpression::TermLeaf);
    EXPECT_STREQ(toLinearText(*s.solution(0)).constData(), "0.25");
    EXPECT_STREQ(toLinearText(*s.solution(1)).constData(), "x") << "no value: left as it was";
    EXPECT_EQ(s.solution(2)->kind(), MExpression::TermLeaf);
    double root2 = 0;
    ASSERT_TRUE(s.solution(2)->evaluate(root2));
    EXPECT_NEAR(root2, std::sqrt(2.0), 1e-12);
    // 0.25 alone needs two places; how many the decimal of sqrt(2) gets is left open.
    EXPECT_GE(s.maxDecimalPlaces(), 2);

    MSolutionSet m = setOf({"7/2", "1/2", "-9/4"});
    m.toMixedNumbers();
    // Only fractions beyond one in size change: 7/2 becomes 3 1/2 and -9/4 becomes -2 1/4 with the
    // sign in front of the whole, while 1/2 stays a plain fraction.
    EXPECT_EQ(text(m), "{3 1/2, 1 / 2, -2 1/4}");

    MSolutionSet c = setOf({"2i", "3", "1+i"});
    // A sum with an imaginary part goes as well, not just a pure multiple of i, so 1+i is dropped
    // together with 2i.
    c.removeImaginary();
    EXPECT_EQ(text(c), "{3}");
    MSolutionSet e = setOf({"*", "i"});
    e.removeImaginary();
    EXPECT_EQ(e.count(), 1) << "only lists lose their imaginary members";
}

TEST(SolutionSetQueries, WalksOverTheSolutions)
{
    MSolutionSet s = setOf({"2", "-7.5", "sin(x)"});
    double largest = 0;
    EXPECT_TRUE(s.largestNumber(largest));
    // The size counts without the sign, so -7.5 beats 2 and is reported as 7.5.
    EXPECT_EQ(largest, 7.5);
    // With no solutions there is no number to report, and the call returns false.
    EXPECT_FALSE(MSolutionSet().largestNumber(largest));
    EXPECT_TRUE(s.containsKind(MExpression::Sin));
    EXPECT_FALSE(s.containsKind(MExpression::Root));
    EXPECT_FALSE(s.isIllegal());
    MSolutionSet bad;
    // A member that is not a number makes the whole set illegal.
    bad.append(MExpression(std::nan("")), 1);
    EXPECT_TRUE(bad.isIllegal());
    EXPECT_EQ(s.children().size(), 3);
}

TEST(SolutionSetMarkup, ListsInBothFormats)
{
    struct Row
    {
        MSolutionSet set;
        const char* latex;
        const char* ascii;
    };
    MSolutionSet withMult = setOf({"2", "5"}, true);
    // Adds 2 with multiplicity 2 to the one already listed, which makes 3 in the markup checked
    // after the loop.
    withMult.addSolution(ex("2"), 2);
    // A null text means that the exact spelling is not pinned for that row. Its markup still goes
    // through the delimiter checks and both parsers. The check of latex[2] below relies on
    // withMult staying the third row.
    const std::vector<Row> rows = {
        {setOf({"1", "2"}), "\\{1,2\\}", "{1,2}"},
        {setOf({"1/2"}), "\\left\\{\\frac12\\right\\}", nullptr},
        {withMult, nullptr, nullptr},
        {setOf({"sqrt(x)", "-3"}), nullptr, nullptr},
        {setOf({"x", "-3"}), "\\{x,-3\\}", "{x,-3}"},
    };
    QStringList latex, ascii;
    for (const Row& row : rows) {
        const CString l = row.set.markup(MarkupFormat::Latex);
        const CString a = row.set.markup(MarkupFormat::AsciiMath);
        if (row.latex)
            EXPECT_STREQ(l.constData(), row.latex);
        if (row.ascii)
            EXPECT_STREQ(a.constData(), row.ascii);
        latex << l.toQString();
        ascii << a.toQString();
        // Delimited forms wrap the same list.
        EXPECT_STREQ(row.set.delimitedMarkup(DelimitedForm::Latex).constData(),
            (CString("\\(") + l + CString("\\)")).constData());
        EXPECT_STREQ(row.set.delimitedMarkup(DelimitedForm::AsciiMath).constData(),
            (CString("`") + a + CString("`")).constData());
        const CString shorter = row.set.delimitedMarkup(DelimitedForm::Shorter);
        // Shorter picks the form with fewer characters, delimiters included: LaTeX adds four,
        // AsciiMath two. For {1,2} that is 7 + 4 = 11 against 5 + 2 = 7.
        EXPECT_EQ(shorter.length(), std::min(l.length() + 4, a.length() + 2));
    }
    EXPECT_TRUE(latex[2].contains("mult. 3")) << latex[2].toStdString();
    // The markup of all rows is collected first, so each parser is called once for the whole
    // batch.
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

TEST(SolutionSetLayout, BoxesAndCache)
{
    QImage image(400, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    const QFont font = baseFont();

    MSolutionSet empty;
    MIntPoint origin(0, 0);
    // The last argument of layout chooses between measuring, true, and painting, false.
    const MBoxSize emptyBox = empty.layout(&painter, origin, font, true);
    MIntPoint textOrigin(0, 0);
    EXPECT_EQ(emptyBox, drawTextBox(&painter, font, "No solution.", textOrigin, true));

    const MSolutionSet list = setOf({"1/2", "3"});
    MIntPoint at(100, 50);
    const MBoxSize measured = list.layout(&painter, at, font, true);
    EXPECT_EQ(at.x, 100) << "measuring does not move the cursor";
    const MBoxSize painted = list.layout(&painter, at, font, false);
    EXPECT_EQ(painted, measured);
    // Painting moves the point right by the width of the box, so whatever is drawn next follows
    // on.
    EXPECT_EQ(at.x, 100 + measured.width());
    MIntPoint zero(0, 0);
    // With whole-number heights this means at least as tall as the solutions without their
    // surroundings; equal height is allowed.
    EXPECT_GT(measured.height(), list.drawSolutions(&painter, zero, font, true).height() - 1);

    MSolutionSet except = setOf({"*", "1/2", "3"});
    MIntPoint o2(0, 0);
    EXPECT_GT(except.layout(&painter, o2, font, true).width(), measured.width());

    // The cache belongs to a font: a larger font measures larger.
    QFont big(font);
    big.setPixelSize(fontPixelSize(font) * 2);
    MIntPoint o3(0, 0);
    EXPECT_GT(list.layout(&painter, o3, big, true).width(), measured.width());
    MIntPoint o4(0, 0);
    // The last layout used the doubled font. draw must not reuse that box and has to arrive at the
    // size measured with the base font.
    EXPECT_EQ(list.draw(&painter, o4, 1), measured);

    // A change to the list forgets the box.
    MSolutionSet grown(list);
    grown.addSolution(ex("12345"), 1);
    MIntPoint o5(0, 0);
    EXPECT_GT(grown.layout(&painter, o5, font, true).width(), measured.width());
}

TEST(SolutionSetRecord, RoundTripAndOlderVersion)
{
    MSolutionSet s = setOf({"1/2", "x+1"}, true);
    s.addSolution(ex("1/2"), 1);
    s.setDisplayText("None");
    const MSolutionSet back = testsupport::roundTrip(s, writeSolutionSet, readSolutionSet);
    // Equality ignores the display text, so the text needs its own check after the round trip.
    EXPECT_EQ(back, s);
    EXPECT_TRUE(back.keepMultiplicities());
    EXPECT_STREQ(back.displayText().constData(), "None");
    EXPECT_EQ(text(back), "{1 / 2 mult. 2, x + 1}");

    for (const MSolutionSet& other : {allReals(), setOf({"*", "0"}), MSolutionSet()})
        EXPECT_EQ(testsupport::roundTrip(other, writeSolutionSet, readSolutionSet), other);

    // Version 1: no flag, no display text, no multiplicities.
    const QByteArray v1 = testsupport::storeBytes([](CArchive& ar) {
        ar.writeInt32(1);
        ar.writeInt32(MSolutionSet::List);
        ar.writeInt32(2);
        writeExpression(ar, MExpression(4));
        writeExpression(ar, MExpression(4));
    });
    // The target starts with a member, the flag and a display text of its own, so the checks below
    // show that loading an old record resets all three instead of leaving what the record does not
    // mention.
    MSolutionSet old = setOf({"9"}, true);
    old.setDisplayText("None");
    EXPECT_EQ(testsupport::loadBytes(v1, [&](CArchive& ar) { readSolutionSet(ar, old); }), 0);
    EXPECT_FALSE(old.keepMultiplicities());
    EXPECT_STREQ(old.displayText().constData(), "No solution.");
    EXPECT_EQ(old.count(), 2) << "loading does not merge repeats";
}

TEST(SolutionSetRecord, BadRecordsLeaveTheSet)
{
    // Builds the head of a version 2 record: version, state, multiplicity flag, display text and
    // count. No expressions follow, so a count above zero always promises more than the bytes
    // hold.
    const auto record = [](qint32 version, qint32 state, qint32 count) {
        return testsupport::storeBytes([=](CArchive& ar) {
            ar.writeInt32(version);
            ar.writeInt32(state);
            ar.writeInt32(0);
            ar.writeString("x");
            ar.writeInt32(count);
        });
    };
    // One set serves all the loads, so a reader that changed it before finding the error would
    // show in the final check. Reading has to finish before the target is touched.
    MSolutionSet kept = setOf({"5"});
    const auto load = [&](const QByteArray& bytes) {
        testsupport::loadBytes(bytes, [&](CArchive& ar) { readSolutionSet(ar, kept); });
    };
    EXPECT_THROW(load(record(3, -3, 0)), MLoadingFutureVersionException);
    EXPECT_THROW(load(record(2, 7, 0)), MArchiveException);
    EXPECT_THROW(load(record(2, -3, -1)), MArchiveException);
    // An absurd count must end in the archive exception, not in an attempt to reserve room for two
    // billion members.
    EXPECT_THROW(load(record(2, -3, 2000000000)), MArchiveException);
    EXPECT_THROW(load(record(2, -3, 3)), MArchiveException) << "fewer nodes than announced";
    EXPECT_THROW(load(record(0, -3, 0)), MArchiveException);
    // Two bytes are too few even for the version number. The length is passed because the zero
    // byte would otherwise end the string early.
    EXPECT_THROW(load(QByteArray("\x02\x00", 2)), MArchiveException);
    EXPECT_EQ(text(kept), "{5}");
}

} // namespace test_msolutionset
