// Roots as fractional powers and back, collected powers of equal bases, and the small quotient
// steps of the exponent forms.

#include "passhelpers.h"
#include "sympytext.h"

#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

namespace test_mexponentforms {

using namespace passtest;

namespace {

// An invalid result becomes the word ILLEGAL, so a row can expect failure in the same way as any
// other text, and sympyText is called for valid expressions only.
std::string formText(const MExpression& e)
{
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

// One case: build makes the starting expression, step changes it in place, and expected is the
// exact text afterwards. The lambdas may capture locals of the test by reference, so the rows have
// to run before those locals go out of scope.
struct StepRow
{
    const char* name;
    std::function<MExpression()> build;
    std::function<void(MExpression&)> step;
    const char* expected;
};

// Every row builds its own expression, so no step can influence a later row. EXPECT_EQ lets the
// remaining rows run after a mismatch, and the printed name tells which one differed.
void runRows(const std::vector<StepRow>& rows)
{
    for (const StepRow& row : rows) {
        MExpression e = row.build();
        row.step(e);
        EXPECT_EQ(formText(e), row.expected) << row.name;
    }
}

// Coefficient, letter and exponent go into one term, so leafOf(5, 'x', 1) is the single leaf 5x
// and not a product of 5 and x. Rows use this to see whether a step splits a leaf.
MExpression leafOf(int coefficient, char letter, int exponent)
{
    return MExpression(MTerm(MNumber(coefficient), MVariableEntry(letter, exponent)));
}

} // namespace

// The helper root takes the degree first and the radicand second, while the printed text has them
// the other way round: root(n(2), x) prints as root((1*x), (2)).
TEST(ExponentFormSteps, RootsAndFractionalPowers)
{
    const MExpression x = v('x');
    // The exponent of the radicand goes over the degree, so the square root of x^3 gives 3/2,
    // whether x^3 is a power node or one leaf. A coefficient stays in the base, as in (2x)^(1/3).
    auto toPower = [](MExpression& e) { e.rootToPower(MTransformOp::ExpandedForm, nullptr); };
    // With the last argument true, a root of a plain number is kept and a root holding a letter is
    // converted. The root also sits below a product here, so the step has to reach children.
    auto onlyVariables = [](MExpression& e) { e.rootsToPowers(MTransformOp::ExpandedForm, nullptr, true); };
    // The denominator becomes the degree and the numerator stays as a power inside: x^(3/4) is the
    // fourth root of x^3, and for x^(1/2) the base is left bare. An integer exponent leaves the
    // power unchanged.
    auto toRoot = [](MExpression& e) { e.fractionalPowerToRoot(); };
    runRows({
        {"sqrt of the power node x^3", [&] { return root(n(2), pw(x, n(3))); }, toPower,
            "((1*x))**(((3))/((2)))"},
        {"sqrt of the leaf x^3", [&] { return root(n(2), v('x', 3)); }, toPower, "((1*x))**(((3))/((2)))"},
        {"cube root of 2x", [&] { return root(n(3), leafOf(2, 'x', 1)); }, toPower, "((2*x))**(((1))/((3)))"},
        {"sqrt 2 stays with the flag", [] { return root(n(2), n(2)); }, onlyVariables, "root((2), (2))"},
        {"sqrt x goes with the flag", [&] { return n(3) * root(n(2), x); }, onlyVariables,
            "((3)*((1*x))**(((1))/((2))))"},
        {"x^(1/2) as a quotient node", [&] { return pw(x, n(1) / n(2)); }, toRoot, "root((1*x), (2))"},
        {"x^(3/4)", [&] { return pw(x, n(3) / n(4)); }, toRoot, "root(((1*x))**((3)), (4))"},
        {"x^(3/4) with a fraction leaf", [&] { return pw(x, frac(3, 4)); }, toRoot,
            "root(((1*x))**((3)), (4))"},
        {"x^2 is no fractional power", [&] { return pw(x, n(2)); }, toRoot, "((1*x))**((2))"},
        {"powers to roots bottom-up", [&] { return pw(pw(x, n(1) / n(2)) + n(1), n(1) / n(3)); },
            [](MExpression& e) { e.powersToRoots(); }, "root((root((1*x), (2)) + (1)), (3))"},
        {"roots to fractional powers", [&] { return root(n(3), root(n(2), x) + n(1)); },
            [](MExpression& e) { e.rootsToFractionalPowers(); },
            "((((1*x))**(((1))/((2))) + (1)))**(((1))/((3)))"},
    });
}

// Takes its argument by value, so the caller's expression stays as it was and the simplified copy
// is returned. Rows called finished pass their factors through here, because collecting treats raw
// and finished factors differently.
MExpression done(MExpression e)
{
    e.simplifyExpanded(nullptr);
    return e;
}

// The new node gets a heap copy of e, and the null second child makes it unary. The angle unit
// stays at degrees, which is why the expected texts contain pi/180.
MExpression sinOf(const MExpression& e)
{
    return MExpression(MExpression::Sin, new MExpression(e), nullptr);
}

MExpression cosOf(const MExpression& e)
{
    return MExpression(MExpression::Cos, new MExpression(e), nullptr);
}

TEST(ExponentFormSteps, CollectedPowers)
{
    const MExpression x = v('x');
    const MExpression x1 = x + n(1);
    // Adds the exponents of equal bases, counting a bare factor as exponent 1. It does nothing
    // when no base occurs twice.
    auto combine = [](MExpression& e) { e.combineLikePowers(MTransformOp::ExpandedForm, nullptr); };
    // Goes further than combining powers: it also matches factors by value while they are raw, and
    // rewrites one number as a power of another. The base of the result is taken from the first of
    // the matching factors.
    auto collect = [](MExpression& e) { e.collectRepeatedFactors(nullptr); };
    runRows({
        {"(x+1)^2 (x+1)",
            [&] {
                return product({pw(x1, n(2)), x1});
            },
            combine, "(((1*x) + (1)))**((3))"},
        {"(x+1)^1 (x+1)^-1",
            [&] {
                // The exponents sum to 0, so the whole product collapses to the number 1 and not
                // to a power with exponent 0.
                return product({pw(x1, n(1)), pw(x1, n(-1))});
            },
            combine, "(1)"},
        {"0^1 0^-1",
            [] {
                // The exponents again sum to 0, but 0^-1 has no value. Cancelling to 1 would hide
                // that, so the result has to be illegal.
                return product({pw(n(0), n(1)), pw(n(0), n(-1))});
            },
            combine, "ILLEGAL"},
        {"x^2 x^3 5x",
            [&] {
                // The leaf 5x gives its letter to the power and leaves its coefficient behind as a
                // factor: 2 + 3 + 1 = 6, followed by 5.
                return product({pw(x, n(2)), pw(x, n(3)), leafOf(5, 'x', 1)});
            },
            combine, "(((1*x))**((6))*(5))"},
        {"no power, nothing to do",
            [&] {
                return product({x1, x});
            },
            combine, "(((1*x) + (1))*(1*x))"},
        {"x x^2 x",
            [&] {
                return product({x, pw(x, n(2)), x});
            },
            collect, "((1*x))**((4))"},
        {"2 * 8",
            [] {
                // The bases differ as written, but 8 is 2^3, so the exponents add to 1 + 3 = 4.
                return product({n(2), n(8)});
            },
            collect, "((2))**((4))"},
        {"3 x 3x^2",
            [&] {
                // The leaf 3x^2 is taken apart because both of its pieces have a partner: 3 with 3
                // gives 3^2, and x with x^2 gives x^3.
                return product({n(3), x, leafOf(3, 'x', 2)});
            },
            collect, "(((3))**((2))*((1*x))**((3)))"},
        {"(x+1)^999999 (x+1)",
            [&] {
                // Only the exponent may change, 999999 + 1 = 1000000. Multiplying the sum out
                // would not finish in reasonable time.
                return product({pw(x1, n(999999)), x1});
            },
            collect, "(((1*x) + (1)))**((1000000))"},
        {"5 root(5) apart",
            [] {
                return product({n(5), root(n(2), n(5))});
            },
            collect, "((5)*root((5), (2)))"},
        {"root(4) 2 of one value",
            [] {
                // The raw root has the value 2, so the two factors count as copies. The root comes
                // first and therefore stays as the written base.
                return product({root(n(2), n(4)), n(2)});
            },
            collect, "(root((4), (2)))**((2))"},
        {"3 cube root of 27 of one value",
            [] {
                return product({n(3), root(n(3), n(27))});
            },
            collect, "((3))**((2))"},
        {"1000 root(1000001) near",
            [] {
                // The root is about 1000.0005, so a comparison with too wide a tolerance would
                // merge it with 1000 and change the value.
                return product({n(1000), root(n(2), n(1000001))});
            },
            collect, "((1000)*root((1000001), (2)))"},
        // A whole number or a letter term beside a finished root, of a sum, of a letter or of a
        // number the number equals, before it or after it: the equality tells them apart by form.
        {"-4 root(2 - root(2)), finished",
            [] {
                return product({n(-4), done(root(n(2), n(2) - root(n(2), n(2))))});
            },
            collect, "((-4)*root(((2) + ((-1)*root((2), (2)))), (2)))"},
        {"root(x) 3, finished",
            [&] {
                return product({done(root(n(2), x)), n(3)});
            },
            collect, "(root((1*x), (2))*(3))"},
        {"4x root(3), finished",
            [] {
                // The leaf 4x stays whole here, since neither the 4 nor the x has a partner to be
                // collected with.
                return product({done(leafOf(4, 'x', 1)), done(root(n(2), n(3)))});
            },
            collect, "((4*x)*root((3), (2)))"},
        {"root(2 + root(3)) x^2, finished",
            [] {
                return product({done(root(n(2), n(2) + root(n(2), n(3)))), done(leafOf(1, 'x', 2))});
            },
            collect, "(root(((2) + root((3), (2))), (2))*(1*x**(2)))"},
        {"2 root(4) marked finished",
            [] {
                MExpression r = root(n(2), n(4));
                // Sets the state by hand without simplifying, so root(4) claims to be finished
                // although it could become 2. A finished root is compared by form, hence it is not
                // merged with the 2 in front.
                r.setNormalFormState(MExpression::NormalA);
                return product({n(2), r});
            },
            collect, "((2)*root((4), (2)))"},
        {"4/2 root(4) marked finished, the number raw",
            [] {
                MExpression r = root(n(2), n(4));
                r.setNormalFormState(MExpression::NormalA);
                // 4/2 is stored unreduced and raw. Its value equals that of the root, but a raw
                // number beside a finished root is still not enough for a match.
                return product({MExpression(MTerm(MNumber(4, 2, false, false))), r});
            },
            collect, "((Rational(4,2))*root((4), (2)))"},
        {"3 |x| apart",
            [&] {
                return product({n(3), MExpression(MExpression::Absolute, new MExpression(x), nullptr)});
            },
            collect, "((3)*Abs((1*x)))"},
        {"|2| 2 of one value",
            [] {
                return product({MExpression(MExpression::Absolute, new MExpression(n(2)), nullptr), n(2)});
            },
            collect, "(Abs((2)))**((2))"},
        {"units never divide",
            [&] {
                // A 1 divides everything, so counting it as a repeated factor would only produce
                // 1^2. Units are left where they are.
                return product({n(1), v('y'), n(1)});
            },
            collect, "((1)*(1*y)*(1))"},
        // Factors told apart by kind or value must still be collected where the equality finds
        // them equal.
        {"sin(x) cos(x) sin(x), finished",
            [&] {
                // The equal factors need not be neighbours. The power takes the place of the first
                // sine and the cosine follows it.
                return product({done(sinOf(x)), done(cosOf(x)), done(sinOf(x))});
            },
            collect, "((sin((1*x)*pi/180))**((2))*cos((1*x)*pi/180))"},
        {"2 root(4), raw",
            [] {
                // Same factors as in the row marked finished above, but with the root raw: now its
                // value 2 counts and the result is 2^2.
                return product({n(2), root(n(2), n(4))});
            },
            collect, "((2))**((2))"},
        {"root(2) 3 root(2), finished",
            [] {
                return product({done(root(n(2), n(2))), n(3), done(root(n(2), n(2)))});
            },
            collect, "((root((2), (2)))**((2))*(3))"},
        {"root(2 + root(2)) x root(2 + root(2)), finished",
            [&] {
                const MExpression r = done(root(n(2), n(2) + root(n(2), n(2))));
                return product({r, x, r, n(-1)});
            },
            collect, "((root(((2) + root((2), (2))), (2)))**((2))*(1*x)*(-1))"},
        // Copies of one factor and nothing else: the power at once, but only of copies that are
        // alike node for node.
        {"sin(x) sin(x) sin(x), finished",
            [&] {
                return product({done(sinOf(x)), done(sinOf(x)), done(sinOf(x))});
            },
            collect, "(sin((1*x)*pi/180))**((3))"},
        {"sin(x) sin(2x), finished",
            [&] {
                // The kinds agree but the arguments x and 2x do not, so counting factors of one
                // kind would give a wrong square.
                return product({done(sinOf(x)), done(sinOf(n(2) * x))});
            },
            collect, "(sin((1*x)*pi/180)*sin((2*x)*pi/180))"},
        // Factors of kinds all different, at most one leaf among them: nothing to collect, unless
        // a raw one has the value of another.
        {"2 sin(x) cos(x), finished",
            [&] {
                return product({n(2), done(sinOf(x)), done(cosOf(x))});
            },
            collect, "((2)*sin((1*x)*pi/180)*cos((1*x)*pi/180))"},
        {"cos(x) x sin(x), finished",
            [&] {
                return product({done(cosOf(x)), x, done(sinOf(x))});
            },
            collect, "(cos((1*x)*pi/180)*(1*x)*sin((1*x)*pi/180))"},
        {"2 |2| sin(x), the bar raw",
            [&] {
                return product({n(2), MExpression(MExpression::Absolute, new MExpression(n(2)), nullptr),
                    done(sinOf(x))});
            },
            collect, "(((2))**((2))*sin((1*x)*pi/180))"},
        {"|1| sin(90), both raw, of one value",
            [] {
                // Bar and sine are different kinds, yet |1| and the sine of 90 degrees both equal
                // 1. A shortcut that trusts differing kinds must therefore not be taken for raw
                // factors.
                return product({MExpression(MExpression::Absolute, new MExpression(n(1)), nullptr),
                    MExpression(MExpression::Sin, new MExpression(n(90)), nullptr)});
            },
            collect, "(Abs((1)))**((2))"},
        {"x sin(x) x, finished: leaves beside a node",
            [&] {
                return product({x, done(sinOf(x)), x});
            },
            collect, "(((1*x))**((2))*sin((1*x)*pi/180))"},
        {"2 root(2) 2, finished: numbers beside a root",
            [] {
                return product({n(2), done(root(n(2), n(2))), n(2)});
            },
            collect, "(((2))**((2))*root((2), (2)))"},
        {"4 root(x), the root raw: a number beside the root of a letter",
            [&] {
                return product({n(4), root(n(2), x)});
            },
            collect, "((4)*root((1*x), (2)))"},
        {"root(3x) 2, the root raw",
            [&] {
                return product({root(n(3), MExpression(MTerm(MNumber(3), MVariableEntry('x', 1)))), n(2)});
            },
            collect, "(root((3*x), (3))*(2))"},
        {"4 root(x) root(x), the roots raw, are collected",
            [&] {
                return product({n(4), root(n(2), x), root(n(2), x)});
            },
            collect, "((4)*(root((1*x), (2)))**((2)))"},
        {"(x+1) (x+1)",
            [&] {
                return product({x1, x1});
            },
            collect, "(((1*x) + (1)))**((2))"},
        {"(x+1)^2 (x+1)^2 are powers, added as exponents",
            [&] {
                // The factors are already powers of one base, so the exponents add to 2 + 2 = 4
                // instead of the result being a square of (x+1)^2.
                return product({pw(x1, n(2)), pw(x1, n(2))});
            },
            collect, "(((1*x) + (1)))**((4))"},
        {"1 1 stays",
            [] {
                return product({n(1), n(1)});
            },
            collect, "((1)*(1))"},
        {"root(2) 2 root(8), finished: root(8) is 2 root(2)",
            [] {
                // Simplifying turns root(8) into the product of 2 and root(2). That product stays
                // one factor, so its parts are not matched with the 2 and root(2) outside it.
                return product({done(root(n(2), n(2))), n(2), done(root(n(2), n(8)))});
            },
            collect, "(root((2), (2))*(2)*((2)*root((2), (2))))"},
    });
}

TEST(ExponentFormSteps, QuotientSteps)
{
    const MExpression x = v('x');
    // Here pi is a symbol entry of a term, not a decimal number, so dividing 2.5 by it cannot fold
    // into one number.
    const MExpression pi(MTerm(MNumber(1), MVariableEntry(SymbolPi, 1)));
    // Folds only when a decimal takes part: 2.5/2 becomes 1.25, while 5/2 stays an exact quotient.
    // A zero divisor makes the result illegal.
    auto fold = [](MExpression& e) { e.foldDecimalQuotient(); };
    // In the row that splits over a sum, (x + 2)/4 gives x/4 and 2/4, and the second part is
    // reduced to 1/2.
    runRows({
        {"2.5/2", [] { return MExpression(2.5) / n(2); }, fold, "(1.25)"},
        {"5/2 stays", [] { return n(5) / n(2); }, fold, "((5))/((2))"},
        {"2.5/pi stays a legal value", [&] { return MExpression(2.5) / pi; }, fold, "((2.5))/((1*pi))"},
        {"2.5/0", [] { return MExpression(2.5) / n(0); }, fold, "ILLEGAL"},
        {"split over a sum", [&] { return (x + n(2)) / n(4); },
            [](MExpression& e) { e.splitQuotientOverSum(MTransformOp::ExpandedForm); },
            "(((1*x))/((4)) + ((1))/((2)))"},
        {"product absorbed",
            [&] {
                // Numerators and denominators are gathered over one bar, 2 x y over 3 x, and the
                // common x cancels, leaving 2y/3.
                return product({n(2), x / n(3), v('y') / x});
            },
            [](MExpression& e) { e.absorbIntoQuotient(MExpression::ExpandedMode, nullptr); },
            "((2*y))/((3))"},
        {"products inside absorbed",
            [&] {
                // The product lies below a sine, so this step has to walk down the tree instead of
                // looking at the top node only.
                return MExpression(MExpression::Sin, new MExpression(product({n(2), x / n(3)})), nullptr);
            },
            [](MExpression& e) { e.absorbProductsIntoQuotients(); }, "sin(((2*x))/((3))*pi/180)"},
    });
}

TEST(ExponentFormSteps, LargeExponentsStayBounded)
{
    const MExpression x = v('x');
    // Each must come back at once, the power still a power.
    for (MTransformOp code :
        {MTransformOp::ExpandedFormWithDivision, MTransformOp::PositiveExponentsKeepingSums,
            MTransformOp::NegativeExponentsKeepingSums, MTransformOp::PositiveExponents,
            MTransformOp::PositiveExponentsSplitOverTerms, MTransformOp::NegativeExponents,
            MTransformOp::NegativeExponentsSplitOverTerms, MTransformOp::ExponentFormWithoutRoots}) {
        // The loop variable is a copy, so every code starts from an untouched expression; eight
        // codes and four expressions make 32 runs. The texts are not compared, only success and
        // validity.
        for (MExpression e : {x ^ n(1000000000), (x + n(1)) ^ n(999999), n(2) ^ n(1000000),
                 root(n(2), x ^ n(1000000000)) / (x ^ n(3))}) {
            ASSERT_TRUE(e.transform(code)) << transformCode(code);
            EXPECT_TRUE(e.isValid()) << transformCode(code);
        }
    }
    // Each exponent fits a 32-bit int, but their sum of 4000000000 does not. The step need not
    // merge the powers, but it must not leave an invalid expression.
    MExpression many = product({pw(x, n(2000000000)), pw(x, n(2000000000))});
    many.combineLikePowers(MTransformOp::ExpandedForm, nullptr);
    EXPECT_TRUE(many.isValid());
}

} // namespace test_mexponentforms
