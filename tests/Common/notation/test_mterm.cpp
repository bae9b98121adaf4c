/*
 * Checks terms, each a number times powers of symbols, through construction, arithmetic, queries,
 * evaluation, hashing and the archive. A term is either raw, as parsed, or in normal form, where
 * powers of i and repeated symbols are folded; its flag tells which, 45 or 40. Most tests build
 * terms from short texts, run one operation and compare the printed result, so they rely on
 * parsing and printing as well. The archive tests write a term to bytes and read it back, then
 * alter the bytes to see what is refused. The last test looks at a subscripted letter from the
 * expression side.
 */
#include "values/mterm.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathobject.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test_mterm {

namespace {

// The characters are copied into the std::string before the temporary returned by text() is
// destroyed.
std::string text(const MTerm& t)
{
    return t.text().constData();
}

// Takes the term by value, so the caller's term stays raw while the copy is normalised.
MTerm normalized(MTerm t)
{
    t.normalize();
    return t;
}

QByteArray store(const MTerm& t)
{
    return testsupport::storeBytes([&](CArchive& ar) { writeTerm(ar, t); });
}

// An exception thrown while reading passes through to the caller, which the damaged-record test
// depends on.
MTerm load(const QByteArray& bytes)
{
    MTerm t;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { readTerm(ar, t); });
    return t;
}

TEST(Term, Constructors)
{
    struct Case
    {
        MTerm term;
        const char* text;
        // 40 marks a term already in normal form, 45 a raw one that still has to be normalised.
        int flag;
    } cases[] = {
        {MTerm(), "0", 40},
        {MTerm(-7), "-7", 40},
        {MTerm('x', 2), "xx", 40},
        {MTerm('i', 1), "0", 40}, // i is never a variable of its own
        {MTerm('3', 1), "0", 40},
        {MTerm('x', 0), "1", 40},
        {MTerm(int(SymbolPi), 2, 3), "3PI*PI", 40},
        {MTerm(31, 1, 3), "0", 40},
        {MTerm(MNumber(1, 2, false, false)), "1/2", 45},
        {MTerm(MNumber(5)), "5", 40},
        {MTerm(MVariableEntry('y', 1)), "y", 45},
        {MTerm(MNumber(2), MVariableEntry('y', 3)), "2yyy", 40},
        {MTerm(MNumber(2), MVariableEntry('i', 1)), "2i", 45},
        {MTerm(MNumber(2.5), MVariableEntry('y', 1)), "2.5y", 45},
        {MTerm("x"), "x", 45},
        {MTerm("2x+3"), "0", 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.term), c.text);
        EXPECT_EQ(c.term.normalFormFlag(), c.flag) << c.text;
        EXPECT_FALSE(c.term.isLayoutValid());
    }
}

TEST(Term, PowersOfIFoldIntoTheCoefficient)
{
    struct Case
    {
        MTerm term;
        // Expected text after normalising. The exponent of i counts modulo 4: 2iii is 2 times i^3,
        // so -2i, and 2iiii is back at 2.
        const char* text;
    } cases[] = {
        {MTerm("2i"), "2i"},
        {MTerm("2ii"), "-2"},
        {MTerm("2iii"), "-2i"},
        {MTerm("2iiii"), "2"},
        {MTerm("iiiii"), "i"},
        {MTerm("3yi"), "3iy"},
        {MTerm("-ii"), "1"},
        {MTerm("0.5iix"), "-0.5x"},
        {MTerm(MNumber(4), MVariableEntry('i', -1)), "-4i"}, // i^-1 = -i
        {MTerm(MNumber(4), MVariableEntry('i', -2)), "-4"},
        {MTerm(MNumber(4), MVariableEntry('i', 0)), "4"},
    };
    for (const Case& c : cases) {
        const MTerm n = normalized(c.term);
        EXPECT_EQ(text(n), c.text);
        // A remaining i is part of the coefficient after normalising, not a variable, which is why
        // 3yi prints as 3iy.
        EXPECT_FALSE(n.hasPlainVariable('i')) << c.text;
        EXPECT_TRUE(n.isNormalized());
    }
    // Asked of a raw term: the i among the letters p, i and x is enough.
    EXPECT_TRUE(MTerm("2pix").isImaginary());
}

TEST(Term, ComparisonNormalizesCopies)
{
    const MTerm raw("xyx");
    MVariableList l;
    l.append(MVariableEntry('x', 2));
    l.append(MVariableEntry('y', 1));
    MTerm built(MNumber(1), MVariableEntry('x', 2));
    built.setVariable(MVariableEntry('y', 1));
    EXPECT_TRUE(raw == built);
    EXPECT_TRUE(built == raw);
    // Comparing must not change its operands. The raw term still has the three entries x, y, x
    // that normalising would merge into two.
    EXPECT_FALSE(raw.isNormalized());
    EXPECT_EQ(raw.variables().count(), 3);

    struct Case
    {
        MTerm a;
        MTerm b;
        bool equal;
        // Like terms agree in their variables and in whether i is present; the number doesn't
        // matter, so 2ix goes with 5ix but not with 3x.
        bool like;
    } cases[] = {
        {MTerm("2x"), MTerm("3x"), false, true},
        {MTerm("2x"), MTerm("2y"), false, false},
        {MTerm("2ix"), MTerm("3x"), false, false},
        {MTerm("2ix"), MTerm("5ix"), false, true},
        {MTerm("2xy"), MTerm("2yx"), true, true},
        {MTerm("0x"), MTerm(0), true, true},
        {MTerm("0.5"), MTerm(MNumber(1, 2, false, false)), true, true},
        {MTerm("x1"), MTerm("x2"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << text(c.a) << " vs " << text(c.b);
        EXPECT_EQ(c.a.isLikeTerm(c.b), c.like) << text(c.a) << " vs " << text(c.b);
    }
}

TEST(Term, Multiply)
{
    MTerm zero(0);
    // A zero product loses its variables, whichever side the zero is on, and so equals a plain 0.
    zero *= MTerm("3xy");
    EXPECT_EQ(text(zero), "0");
    EXPECT_EQ(zero.normalFormFlag(), 40);
    EXPECT_EQ(zero.variableCount(), 0);

    MTerm x("3xy");
    x *= MTerm(0);
    EXPECT_EQ(text(x), "0");

    struct Case
    {
        MTerm a;
        MTerm b;
        const char* product;
    } cases[] = {
        {MTerm("2x"), MTerm(MNumber(3), MVariableEntry('x', -1)), "6"},
        {MTerm("2i"), MTerm("3i"), "-6"},
        {MTerm("2x"), MTerm("0.5y"), "xy"},
        {MTerm("-x"), MTerm("xx"), "-xxx"},
        {MTerm("x"), MTerm(0), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.a * c.b), c.product);
        // The in-place form has to give the same text as the operator, and it leaves a normalised
        // result. Exponents add up: 2x times 3x^-1 is 6 with no x left.
        MTerm in(c.a);
        in *= c.b;
        EXPECT_EQ(text(in), c.product);
        EXPECT_TRUE(in.isNormalized());
    }
}

TEST(Term, AddLikeTerm)
{
    struct Case
    {
        MTerm a;
        MTerm b;
        // Whether the sum can be held in one term. If it can't, the first operand keeps its value,
        // as in 2 plus 3i; a zero accepts any of these partners and becomes it.
        bool accepted;
        const char* sum;
    } cases[] = {
        {MTerm(2), MTerm("3i"), false, "2"},
        {MTerm(0), MTerm("3i"), true, "3i"},
        {MTerm("2x"), MTerm("3x"), true, "5x"},
        {MTerm("2x"), MTerm("-2x"), true, "0"},
        {MTerm(MNumber(1, 2, false, false)), MTerm(MNumber(1, 3, false, false)), true, "5/6"},
        {MTerm("2ix"), MTerm("ix"), true, "3ix"},
    };
    // Not const, because addLikeTerm() adds into its first argument.
    for (Case& c : cases) {
        EXPECT_EQ(addLikeTerm(c.a, c.b), c.accepted) << c.sum;
        EXPECT_EQ(text(c.a), c.sum);
    }
}

TEST(Term, DivisionAndCommonFactors)
{
    MTerm q;
    EXPECT_TRUE(divideTerms(MTerm("6xxx"), MTerm("2x"), q));
    EXPECT_EQ(text(q), "3xx");
    MTerm untouched(7);
    // When the division fails, the output keeps its old value, so a caller must test the result
    // before using it.
    EXPECT_FALSE(divideTerms(MTerm("x"), MTerm("y"), untouched));
    EXPECT_EQ(text(untouched), "7");
    // The second term is the divisor: xy divides xxy, but not the other way round.
    EXPECT_TRUE(variablePartDivides(MTerm("xxy"), MTerm("xy")));
    EXPECT_FALSE(variablePartDivides(MTerm("xy"), MTerm("xxy")));

    struct Case
    {
        MTerm a;
        MTerm b;
        bool multiple;
        const char* quotient;
    } cases[] = {
        {MTerm("6x"), MTerm("3x"), true, "2"},
        {MTerm("6x"), MTerm("-3"), true, "-2x"},
        {MTerm(3), MTerm(6), false, ""},
        {MTerm("2.5x"), MTerm(5), true, "0.5x"},
        {MTerm("4xy"), MTerm("2y"), true, "2x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isMultipleOf(c.a, c.b), c.multiple) << text(c.a) << " / " << text(c.b);
        MTerm out;
        EXPECT_EQ(exactQuotient(c.a, c.b, out), c.multiple);
        if (c.multiple) {
            EXPECT_EQ(text(out), c.quotient);
        }
    }

    struct GcfCase
    {
        MTerm a;
        MTerm b;
        const char* gcf;
    } gcfs[] = {
        {MTerm("-6xx"), MTerm("4x"), "2x"},
        {MTerm("6xy"), MTerm("4xx"), "2x"},
        {MTerm(3), MTerm(5), "1"},
        {MTerm("-4y"), MTerm("-6y"), "2y"},
        {MTerm("x"), MTerm("y"), "1"},
    };
    for (const GcfCase& c : gcfs) {
        const MTerm g = greatestCommonFactor(c.a, c.b);
        EXPECT_EQ(text(g), c.gcf) << text(c.a) << ", " << text(c.b);
        // The common factor is positive even when both terms are negative: -4y and -6y give 2y, so
        // dividing by it keeps each sign.
        EXPECT_FALSE(g.coefficient().isNegative());
    }

    MTerm a("6xxx"), b("4xy");
    // Divides both terms in place by their common factor 2x: 6xxx becomes 3xx and 4xy becomes 2y.
    cancelCommonFactors(a, b);
    EXPECT_EQ(text(a), "3xx");
    EXPECT_EQ(text(b), "2y");
}

TEST(Term, Queries)
{
    const MTerm t("3eexxy"); // 3 e^2 x^2 y, raw
    EXPECT_EQ(t.exponentOf('x'), 2);
    EXPECT_EQ(t.exponentOf('z'), 0);
    // Counting e, the exponents add up to 2 + 2 + 1 = 5; treating it as a constant leaves 3.
    EXPECT_EQ(t.degree(false), 5);
    EXPECT_EQ(t.degree(true), 3);
    EXPECT_EQ(t.variableCount(true, false), 2);
    EXPECT_EQ(t.factorCount(), 4);
    EXPECT_EQ(t.symbols(), QByteArray("exy"));
    // e and x are tied at power 2. e is the answer while it counts as a symbol, and x once
    // constants are left out.
    EXPECT_EQ(t.highestPowerSymbol(false), 'e');
    EXPECT_EQ(t.highestPowerSymbol(true), 'x');
    EXPECT_TRUE(t.hasPlainVariable('y'));
    EXPECT_FALSE(t.isConstant(false, true));
    EXPECT_TRUE((MTerm(int(SymbolPi), 1, 2) * MTerm("e")).isConstant(true, true));
    EXPECT_FALSE(MTerm("2pie").isConstant(true, true)); // the letters p, i and e: no pi here
    EXPECT_EQ(text(t.variablePart(true, false)), "xxy");
    const MTerm piXE = MTerm(int(SymbolPi), 1, 5) * MTerm("xe");
    EXPECT_EQ(text(piXE.constantFactors(false, false)), "5PI*e");
    EXPECT_EQ(text(piXE.constantFactors(true, false)), "5e");
    EXPECT_FALSE(t.isReal(false));
    // With true, letters are taken to stand for real values, so just an i can make the term not
    // real; with false, the variables alone rule it out.
    EXPECT_TRUE(t.isReal(true));
    EXPECT_FALSE(MTerm("2i").isReal(true));
    EXPECT_TRUE(MTerm("2i").hasVariables(true));
    EXPECT_FALSE(MTerm("2i").hasVariables(false));
    EXPECT_TRUE(MTerm("-4").equalsInteger(-4));
    EXPECT_FALSE(MTerm("-4x").equalsInteger(-4));
    int n = 0;
    EXPECT_TRUE(MTerm("12").toInteger(n));
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(MTerm("1.5").toInteger(n));
    // Works on the normalised value: ii is -1 and therefore an integer, though the term is written
    // with letters.
    EXPECT_TRUE(MTerm("ii").toInteger(n));
    EXPECT_EQ(n, -1);
    EXPECT_FALSE(MTerm("2i").isPlainInteger());
    double largest = 0;
    EXPECT_TRUE(normalized(MTerm("-2xxxy")).largestNumber(largest));
    // The larger of the coefficient's size, 2, and the highest exponent, 3.
    EXPECT_DOUBLE_EQ(largest, 3.0);

    MTerm s("2x");
    // Returns whether anything changed, so the same call repeated gives false. An exponent of 0
    // removes the variable.
    EXPECT_TRUE(s.setExponent('y', 3));
    EXPECT_FALSE(s.setExponent('y', 3));
    EXPECT_TRUE(s.setExponent('x', 0));
    EXPECT_EQ(text(s), "2yyy");
    EXPECT_TRUE(s.negate());
    EXPECT_EQ(text(s), "-2yyy");
    s.makeCoefficientUnit();
    EXPECT_EQ(text(s), "yyy");
    MTerm im("-3ix");
    im.normalize();
    // Drops the sign and the number but keeps the i: -3ix becomes ix.
    im.makeCoefficientUnit();
    EXPECT_EQ(text(im), "ix");
    // Removes the i and the variables alike, leaving the real number 1, and the term counts as raw
    // again.
    im.keepRealCoefficient();
    EXPECT_EQ(text(im), "1");
    EXPECT_FALSE(im.isNormalized());
}

TEST(Term, Evaluate)
{
    struct Case
    {
        MTerm term;
        // The letter that gets the value; 0 when none is given, so a term with a variable can't be
        // evaluated.
        char letter;
        double value;
        bool ok;
        double expected;
    } cases[] = {
        {MTerm("3y"), 'x', 2.0, false, 0},
        {MTerm("2e"), 0, 0.0, true, 5.43656365691809},
        {MTerm(5), 'x', 7.0, true, 5},
        {MTerm("2xx"), 'x', 3.0, true, 18},
        {MTerm("pi"), 0, 0.0, true, 3.141592653589793},
        {MTerm(MNumber(3), MVariableEntry('x', -2)), 'x', 2.0, true, 0.75},
        {MTerm("3i"), 0, 0.0, false, 0},
        {MTerm("ii"), 0, 0.0, true, -1},
        {MTerm("x"), 0, 0.0, false, 0},
    };
    for (const Case& c : cases) {
        // A marker value that shows a failed evaluation leaves the output alone. A remaining i
        // fails, as in 3i, while ii folds to -1 and succeeds.
        double out = -123.0;
        EXPECT_EQ(c.term.evaluate(out, c.letter, c.value), c.ok) << text(c.term);
        if (c.ok) {
            EXPECT_NEAR(out, c.expected, 1e-12) << text(c.term);
        } else {
            EXPECT_EQ(out, -123.0);
        }
    }
}

TEST(Term, HashFollowsEquality)
{
    // Each pair reaches the same value by different routes. Equal terms must hash alike, or a
    // hashed lookup would miss them.
    const std::pair<MTerm, MTerm> pairs[] = {
        {MTerm("3xxy"), MTerm(MNumber(3), MVariableEntry('x', 2)) * MTerm("y")},
        {MTerm("2ii"), MTerm(-2)},
        {MTerm("0x"), MTerm(0)},
    };
    for (const auto& p : pairs) {
        const MTerm a = normalized(p.first);
        const MTerm b = normalized(p.second);
        ASSERT_TRUE(a == b);
        EXPECT_EQ(a.hash(), b.hash()) << text(a);
    }
    EXPECT_NE(normalized(MTerm("2x")).hash(), normalized(MTerm("2xx")).hash());
    EXPECT_NE(normalized(MTerm("2x")).hash(), normalized(MTerm("3x")).hash());
    EXPECT_NE(normalized(MTerm("2x")).hash(), normalized(MTerm("2ix")).hash());
}

TEST(TermRecord, Bytes)
{
    // Number 3 (tag 1003, version 2, not imaginary), the list x^1, the flag 40.
    const QByteArray expected = testsupport::fromHex("EB 03 00 00 02 00 00 00 00 00 00 00 03 00 00 00"
                                                     "9C FF FF FF 02 00 00 00 01 00 00 00"
                                                     "01 00 00 00 78 01 00 00 00 00 00 00 00"
                                                     "28 00 00 00");
    const MTerm t = normalized(MTerm("3x"));
    // Compared as hex text so that a failure prints both records readably.
    EXPECT_EQ(testsupport::toHex(store(t)), testsupport::toHex(expected));
    const MTerm back = load(expected);
    EXPECT_TRUE(back == t);
    EXPECT_EQ(back.normalFormFlag(), 40);
}

TEST(TermRecord, RoundTrips)
{
    // Raw and normalised terms are mixed, so the flag has to come from the record; normalising on
    // reading would change it for 2iix.
    const MTerm terms[] = {MTerm("2iix"), normalized(MTerm("-2.5pixe")), MTerm(MNumber(7, 2, true, false)),
        normalized(MTerm("x12y_n")), MTerm("3x_\"max\"")};
    for (const MTerm& t : terms) {
        const MTerm back = testsupport::roundTrip(t, writeTerm, readTerm);
        EXPECT_TRUE(back == t) << text(t);
        EXPECT_EQ(back.normalFormFlag(), t.normalFormFlag());
        EXPECT_EQ(text(back), text(t));
    }
}

TEST(TermRecord, ExpressionSubscriptsKeepTheirTree)
{
    // A subscript larger than one term is stored as its expression tree and reads back as one.
    const MTerm back = testsupport::roundTrip(MTerm("x_[n+1]y"), writeTerm, readTerm);
    // Stops here if the subscript is of another kind, because the next check reads it as an
    // expression.
    ASSERT_EQ(back.variables().entryAt(0).subscriptKind(), MSubscriptExpression);
    EXPECT_EQ(MMathObject::ofSubscript(back.variables().entryAt(0).subscript())->expression().kind(),
        MExpression::Sum);
    EXPECT_TRUE(back == MTerm("x_[n+1]y"));
    EXPECT_FALSE(back == MTerm("x_[n+2]y"));
    EXPECT_EQ(text(back), text(MTerm("x_[n+1]y")));
}

TEST(TermRecord, DamagedOrNewer)
{
    // An unknown flag reads as raw, so the term is normalised again before use.
    QByteArray bytes = store(MTerm(4));
    // The flag is the record's last four bytes, low byte first, so this replaces the 40 with a 7.
    bytes[bytes.size() - 4] = 0x07;
    EXPECT_EQ(load(bytes).normalFormFlag(), 45);

    QByteArray cut = store(MTerm("3x"));
    // Cuts the final flag in half, so reading runs out of data in the middle of a value.
    cut.chop(2);
    EXPECT_THROW(load(cut), MArchiveException);

    QByteArray newer = store(MTerm("3x"));
    // The number record takes up the first 16 bytes; the list follows with a four-byte tag and
    // then its version.
    newer[16 + 4] = 0x05; // list version 5
    EXPECT_THROW(load(newer), MLoadingFutureVersionException);
}

} // namespace

// A subscripted letter built from an expression gets the container as its subscript.
TEST(ExprNode, SubscriptedLetter)
{
    const MExpression sub = MExpression("n") + MExpression(1);
    const MExpression e('a', sub, 2);
    EXPECT_EQ(e.kind(), 14);
    ASSERT_EQ(e.term().variables().count(), 1);
    const MVariableEntry& v = e.term().variables().entryAt(0);
    EXPECT_EQ(v.symbol(), 'a');
    EXPECT_EQ(v.exponent(), 2);
    ASSERT_TRUE(v.hasSubscript());
    EXPECT_EQ(v.subscriptKind(), MSubscriptExpression);
    // Plain a^2 is a different variable.
    EXPECT_FALSE(e.term() == MTerm("aa"));
    // The second expression is built separately, so subscripts must compare by value and not by
    // object identity.
    EXPECT_TRUE(e.term() == MExpression('a', sub, 2).term());
    EXPECT_FALSE(e.term() == MExpression('a', MExpression("n"), 2).term());
}

} // namespace test_mterm
