/*
 * Checks how a product of variables, each with an exponent and an optional subscript, is merged,
 * multiplied, compared, stored, written out and drawn. The tables give their input as Factor rows,
 * which list() turns through entry() into an MVariableList that is still raw, so a test has to
 * call normalize(), or an operation that does the same work, before it can expect merged powers.
 * describe() turns the result back into a short string for comparison. The record tests send lists
 * through store() and load() or feed hand-written bytes to the readers, which fixes both the
 * stored layout and the exceptions raised for bad input.
 */
#include "values/mvariablelist.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"
#include "notation/mmathobject.h"
#include "testsupport.h"
#include "values/mmarkup.h"
#include "values/mterm.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace test_mvariablelist {

namespace {

// One factor as written in the tables below: symbol, exponent and an optional subscript,
// an expression text (sub) or a plain text (text).
struct Factor
{
    // Named symbols such as SymbolPi are passed as their code cast to char, so one field serves
    // for them and for letters.
    char symbol;
    int exponent;
    const char* sub = nullptr;
    const char* text = nullptr;
};

// An expression subscript wins if both are given, and a row with neither gets a null subscript,
// meaning a plain variable. The pointers are tested rather than the text, so an empty string still
// makes a text subscript, as a markup test below needs. The entry takes over ownership of the
// subscript.
MVariableEntry entry(const Factor& f)
{
    std::unique_ptr<MSubscript> s;
    if (f.sub)
        s = MMathObject::fromLinearText(f.sub);
    else if (f.text)
        s = std::make_unique<MMathObject>(CString(f.text));
    return MVariableEntry(f.symbol, f.exponent, std::move(s));
}

// Entries are appended exactly as given: duplicates and zero exponents stay in, which the
// normalising tests rely on.
MVariableList list(std::initializer_list<Factor> factors)
{
    MVariableList out;
    for (const Factor& f : factors)
        out.append(entry(f));
    return out;
}

// "x^2 y_1" style description of the stored entries, in order.
std::string describe(const MVariableList& l)
{
    std::string out;
    for (int i = 0; i < l.count(); ++i) {
        if (i)
            out += ' ';
        // The name holds symbol, subscript and exponent, so one string compares all three. It does
        // not tell a text subscript from an expression: both print as x_max.
        out += l.entryAt(i).nameText().constData();
    }
    return out;
}

QByteArray store(const MVariableList& l)
{
    return testsupport::storeBytes([&](CArchive& ar) { writeVariableList(ar, l); });
}

MVariableList load(const QByteArray& bytes)
{
    MVariableList l;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { readVariableList(ar, l); });
    return l;
}

TEST(VariableList, NormalizeMergesInFirstOrder)
{
    // A merged entry stays where its symbol first stood, so x y x gives x^2 y. An entry whose
    // exponents add up to 0 disappears, as z^2 a z^-2 leaves a. The subscript is part of the
    // identity, which keeps x_1 and x_2 apart.
    struct Case
    {
        MVariableList input;
        const char* expected;
    } cases[] = {
        {list({{'x', 1}, {'y', 1}, {'x', 1}}), "x^2 y"},
        {list({{'x', 1}, {'x', -1}}), ""},
        {list({{'y', 1}, {'x', 0}, {'y', 2}}), "y^3"},
        {list({{'x', 1, "1"}, {'x', 1, "2"}}), "x_1 x_2"},
        {list({{'x', 1, "1"}, {'x', 2, "1"}, {'x', 1}}), "x_1^3 x"},
        {list({{'x', 1, nullptr, "max"}, {'x', 1, "max"}}), "x_max x_max"}, // text and expression differ
        {list({{'z', 2}, {'a', 1}, {'z', -2}}), "a"},
    };
    for (Case& c : cases) {
        EXPECT_FALSE(c.input.isNormalized());
        c.input.normalize();
        EXPECT_TRUE(c.input.isNormalized());
        EXPECT_EQ(describe(c.input), c.expected);
    }
}

// Expression subscripts take part in the algebra: normalising simplifies them with the code it is
// given (so x_[n+n] and x_[2n] merge), substitution reaches into them, and a double negation in one
// is removed.
TEST(VariableList, SubscriptsAreSimplifiedSubstitutedAndTidied)
{
    // The code decides the form of the subscript: 2(k+1) expands to 2k + 2, and 2k+2 factors back
    // to 2 (k + 1). Simplifying has to come before merging: 3+4 becomes 7 first, and then the two
    // y_7 combine to y_7^2.
    struct NormalizeCase
    {
        MVariableList input;
        MTransformOp code;
        const char* expected;
    } normalizeCases[] = {
        {list({{'x', 1, "n+n"}}), MTransformOp::ExpandedForm, "x_2n"},
        {list({{'x', 1, "n+n"}, {'x', 2, "2n"}}), MTransformOp::ExpandedForm, "x_2n^3"},
        {list({{'a', 1, "2(k+1)"}}), MTransformOp::ExpandedForm, "a_2k + 2"},
        {list({{'a', 1, "2k+2"}}), MTransformOp::FactoredForm, "a_2 (k + 1)"},
        {list({{'y', 1, "3+4"}, {'y', 1, "7"}}), MTransformOp::ShortestForm, "y_7^2"},
        {list({{'x', 1, nullptr, "n+n"}}), MTransformOp::ExpandedForm, "x_n+n"}, // text stays
    };
    for (NormalizeCase& c : normalizeCases) {
        SCOPED_TRACE(c.expected);
        c.input.normalize(c.code);
        EXPECT_EQ(describe(c.input), c.expected);
    }

    MVariableList l = list({{'x', 1, "n+1"}, {'y', 2}});
    // Normalised beforehand, so that the cleared flag after the substitution can be put down to
    // the substitution. With n = 2 the subscript n+1 becomes 3, but only the next normalize()
    // works it out.
    l.normalize();
    l.substituteInSubscripts('n', MExpression(2), true);
    EXPECT_FALSE(l.isNormalized());
    l.normalize();
    EXPECT_EQ(describe(l), "x_3 y^2");
    // A letter the subscripts do not hold changes nothing.
    l.substituteInSubscripts('k', MExpression(5), true);
    l.normalize();
    EXPECT_EQ(describe(l), "x_3 y^2");

    MVariableList negated = list({{'x', 1, "-(-n)"}});
    // The return value tells whether something was removed, so the second call on the same list
    // gives false, as does an entry without a subscript.
    EXPECT_TRUE(negated.removeDoubleNegation());
    EXPECT_FALSE(negated.isNormalized());
    EXPECT_EQ(describe(negated), "x_n");
    EXPECT_FALSE(negated.removeDoubleNegation());
    MVariableEntry plain('x', 1);
    EXPECT_FALSE(plain.removeDoubleNegation());
}

TEST(VariableList, Multiply)
{
    struct Case
    {
        MVariableList a;
        MVariableList b;
        const char* expected;
    } cases[] = {
        {list({{'x', 2}, {'y', 1}}), list({{'x', 1}, {'y', -1}}), "x^3"},
        {list({{'x', 1}}), list({{'x', -1}}), ""},
        {list({{'x', 1}}), list({{'y', 1}}), "x y"},
        {list({{'x', 1, "1"}}), list({{'x', 1, "1"}}), "x_1^2"},
        {MVariableList(), list({{'t', 3}}), "t^3"},
    };
    for (Case& c : cases) {
        // Multiplying also normalises, with no separate call: x^2 y times x y^-1 adds up to x^3
        // y^0, and the y drops out. An empty list acts as the factor 1.
        c.a *= c.b;
        EXPECT_EQ(describe(c.a), c.expected);
        EXPECT_TRUE(c.a.isNormalized());
    }
}

TEST(VariableList, CancelDivideComplementLcm)
{
    MVariableList a = list({{'x', 3}, {'y', 1}});
    MVariableList b = list({{'x', 1}, {'y', 2}});
    // The smaller exponent of each variable is taken from both sides: 1 from x^3 and x, 1 from y
    // and y^2. That leaves x^2 on one side and y on the other.
    cancelCommonFactors(a, b);
    EXPECT_EQ(describe(a), "x^2");
    EXPECT_EQ(describe(b), "y");

    MVariableList out;
    // Every exponent has to divide evenly, so x^3 by 2 is refused; a divisor of 0 is refused as
    // well instead of being divided by.
    EXPECT_TRUE(list({{'x', 4}, {'y', 2}}).divideExponents(2, out));
    EXPECT_EQ(describe(out), "x^2 y");
    EXPECT_FALSE(list({{'x', 3}}).divideExponents(2, out));
    EXPECT_FALSE(list({{'x', 2}}).divideExponents(0, out));

    // The results fit n - e % n with the remainder as C++ computes it: for n = 2, 3 needs 2 - 1 =
    // 1 more, and 2 gets a full 2 although it is already a multiple. For n = 3, -1 has the
    // remainder -1 and gets 3 + 1 = 4.
    EXPECT_EQ(describe(list({{'x', 3}, {'y', 2}}).complementExponents(2)), "x y^2");
    EXPECT_EQ(describe(list({{'x', -1}}).complementExponents(3)), "x^4"); // -1 + 4 is a multiple of 3

    MVariableList l = list({{'x', 2}, {'y', 1}});
    // Takes the larger exponent of each variable, so x^2 and x^3 give x^3, and variables found on
    // one side alone are kept.
    l.lcmWith(list({{'x', 3}, {'z', 1}}));
    l.normalize();
    EXPECT_EQ(describe(l), "x^3 y z");
}

TEST(VariableList, EqualityIgnoresOrder)
{
    struct Case
    {
        MVariableList a;
        MVariableList b;
        bool equal;
    } cases[] = {
        {list({{'x', 1}, {'y', 1}}), list({{'y', 1}, {'x', 1}}), true},
        {list({{'x', 1, "1"}}), list({{'x', 1, "2"}}), false},
        {list({{'x', 2}}), list({{'x', 3}}), false},
        {list({{'x', 1}, {'x', 1}}), list({{'x', 2}}), true}, // raw side compared through a copy
        {list({{'x', 1, "1"}, {'y', 1}}), list({{'y', 1}, {'x', 1, "1"}}), true},
        {list({{'x', 1}}), list({{'x', 1}, {'y', 1}}), false},
        {MVariableList(), MVariableList(), true},
        {list({{'x', 1}, {'x', -1}}), MVariableList(), true},
    };
    for (Case& c : cases) {
        // Both orders are tried because one side may be raw and the other normalised, and the
        // answer must not depend on which is which.
        EXPECT_EQ(c.a == c.b, c.equal) << describe(c.a) << " vs " << describe(c.b);
        EXPECT_EQ(c.b == c.a, c.equal) << describe(c.b) << " vs " << describe(c.a);
    }
    MVariableList raw = list({{'x', 1}, {'x', 1}});
    EXPECT_TRUE(raw == list({{'x', 2}}));
    EXPECT_FALSE(raw.isNormalized()); // comparing leaves the operand alone
    EXPECT_EQ(raw.count(), 2);
}

TEST(VariableList, SetEntryAndQueries)
{
    MVariableList l = list({{'x', 2}, {'y', 1}});
    // Setting 0 on a variable that is present succeeds, and normalize() then drops it. Setting 0
    // on one that is absent returns false, as there is nothing to change, whereas a nonzero
    // exponent adds the variable.
    EXPECT_TRUE(l.setExponent('x', 5));
    EXPECT_TRUE(l.setExponent('y', 0));
    EXPECT_FALSE(l.setExponent('z', 0));
    EXPECT_TRUE(l.setExponent('z', 1));
    l.normalize();
    EXPECT_EQ(describe(l), "x^5 z");

    // The probe is looked up without regard to its own exponent, and the exponent found is written
    // back into it: the 0 it starts with becomes 5.
    MVariableEntry probe('x', 0);
    EXPECT_EQ(l.exponentOf(probe), 5);
    EXPECT_EQ(probe.exponent(), 5);

    MVariableList e = list({{'e', 3}, {char(SymbolPi), 1}, {'x', 3}, {'y', 2}});
    // With both flags set e and pi are left out, and x and y remain; clearing the first one lets
    // one of the two constants back in.
    EXPECT_EQ(e.variableCount(true, true), 2);
    EXPECT_EQ(e.variableCount(false, true), 3);
    // The expected 6 is 1 for pi, 3 for x and 2 for y: the flag leaves out the 3 of e but still
    // counts pi.
    EXPECT_EQ(e.totalDegree(true), 6);
    // e and x tie at 3 and the earlier entry wins; with true, e is passed over and x is next. A
    // list with no positive power gives an entry whose symbol is 0.
    EXPECT_EQ(e.highestPowerEntry(false).symbol(), 'e');
    EXPECT_EQ(e.highestPowerEntry(true).symbol(), 'x');
    EXPECT_EQ(list({{'x', -1}}).highestPowerEntry(false).symbol(), 0);
    EXPECT_EQ(e.symbols(true, true), QByteArray("xy"));
    // The expected value is a product with one factor for each entry, so an empty list gives the
    // empty product 1.
    EXPECT_EQ(list({{'x', 2}, {'y', 1}}).exponentSignature(), 55u * 53u);
    EXPECT_EQ(MVariableList().exponentSignature(), 1u);
    EXPECT_TRUE(list({{'x', 2}, {'y', -4}}).allExponentsEven());
    EXPECT_FALSE(list({{'x', 2}, {'y', 1}}).allExponentsEven());
    // Neither entry reaches 3 alone. The query has to add up repeated variables, 1 + 2 = 3, even
    // on a raw list.
    EXPECT_TRUE(list({{'x', 1}, {'x', 2}}).hasExponentAtLeast(3));
    EXPECT_EQ(e.entriesExcept(true, false, false).size(), 3u);
}

TEST(VariableList, CopiesOwnTheirSubscripts)
{
    MVariableList a = list({{'x', 1, "1"}, {'y', 1, nullptr, "max"}});
    MVariableList b(a);
    MVariableList c;
    c = a;
    // The source of a move is read afterwards on purpose: it must be left as a proper empty list
    // with no storage, not in some half-taken state.
    MVariableList d(std::move(a));
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.capacity(), 0);
    EXPECT_TRUE(b == c);
    EXPECT_TRUE(c == d);
    // Equal lists must still hold separate subscript objects. If a copy shared the pointer, the
    // two lists would both own one object.
    EXPECT_NE(b.entryAt(0).subscript(), d.entryAt(0).subscript());
}

TEST(VariableListRecord, CurrentFormBytes)
{
    // The written bytes are compared with a fixed record, because a round trip alone would not
    // notice a change made to writer and reader alike. Going through toHex() on both sides makes a
    // mismatch readable in the failure text.
    const QByteArray bytes = store(list({{'x', 2}, {'y', -1}}));
    EXPECT_EQ(testsupport::toHex(bytes),
        testsupport::toHex(testsupport::fromHex("9C FF FF FF 02 00 00 00 02 00 00 00"
                                                "01 00 00 00 78 02 00 00 00 00 00 00 00"
                                                "01 00 00 00 79 FF FF FF FF 00 00 00 00")));
    MVariableList back = load(bytes);
    EXPECT_EQ(describe(back), "x^2 y^-1");
    // A loaded list comes back raw, whatever it was when stored, so code that needs merged entries
    // has to normalise it first.
    EXPECT_FALSE(back.isNormalized());
}

// Records without the leading marker must stay readable; there the first number is already the
// count, and the entries have no version and no subscript.
TEST(VariableListRecord, OldestFormWithoutMarker)
{
    // Count 3, then int8 symbol and int32 exponent per entry.
    MVariableList l = load(testsupport::fromHex("03 00 00 00 78 02 00 00 00 79 01 00 00 00 01 03 00 00 00"));
    EXPECT_EQ(describe(l), "x^2 y PI^3");
}

TEST(VariableListRecord, SubscriptsRoundTrip)
{
    const MVariableList original = list({{'x', 1, "1"}, {'a', 2, "n"}, {'y', 3, nullptr, "max"}});
    const MVariableList back = testsupport::roundTrip(original, writeVariableList, readVariableList);
    EXPECT_EQ(describe(back), "x_1 a_n^2 y_max^3");
    EXPECT_TRUE(back == original);
    // The kinds are checked separately because describe() prints text and expression subscripts
    // alike.
    EXPECT_EQ(back.entryAt(0).subscriptKind(), MSubscriptExpression);
    EXPECT_EQ(back.entryAt(2).subscriptKind(), MSubscriptText);
}

// Reads one entry without the list header around it, so that its bytes and those of its subscript
// can be tested alone.
MVariableEntry loadEntry(const QByteArray& bytes)
{
    MVariableEntry e;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { readVariableEntry(ar, e); });
    return e;
}

TEST(VariableListRecord, EntryWithTextSubscript)
{
    // Entry version 1, "x", exponent 1, a subscript: the maths container's record (version 3, kind 508,
    // the text "ab", then size, colour, weight 400, italic and underline).
    const char* current = "01 00 00 00 78 01 00 00 00 01 00 00 00"
                          "03 00 00 00 FC 01 00 00 02 61 62"
                          "00 00 00 00 00 00 00 00 90 01 00 00 00 00 00 00 00 00 00 00";
    // The entry is first written and compared with the bytes above, then the same bytes are read
    // back, so writer and reader are each held to the fixed record and not merely to each other.
    const QByteArray stored = testsupport::storeBytes([](CArchive& ar) {
        writeVariableEntry(ar, entry({'x', 1, nullptr, "ab"}));
    });
    EXPECT_EQ(testsupport::toHex(stored), testsupport::toHex(testsupport::fromHex(current)));
    EXPECT_EQ(std::string(loadEntry(testsupport::fromHex(current)).nameText().constData()), "x_ab");

    // A version 1 container record carries no style.
    const MVariableEntry old = loadEntry(testsupport::fromHex("01 00 00 00 78 02 00 00 00 01 00 00 00"
                                                              "01 00 00 00 FC 01 00 00 02 61 62"));
    EXPECT_EQ(std::string(old.nameText().constData()), "x_ab^2");
    EXPECT_EQ(old.subscriptKind(), MSubscriptText);

    // A subscript record with a version above the current 3 is reported as coming from a newer
    // program, while the next one, which has a known version but ends too early, counts as
    // damaged. The two cases raise different exceptions, so callers can tell them apart.
    EXPECT_THROW(loadEntry(testsupport::fromHex("01 00 00 00 78 01 00 00 00 01 00 00 00 04 00 00 00")),
        MLoadingFutureVersionException);
    EXPECT_THROW(loadEntry(testsupport::fromHex("01 00 00 00 78 01 00 00 00 01 00 00 00 03 00 00 00 FC 01")),
        MArchiveException);
}

TEST(VariableListRecord, NewerVersionsAreRefused)
{
    // List and entry each carry a version, and each has to be checked: a newer layout read by the
    // old rules would give wrong variables instead of an error.
    const char* records[] = {
        "9C FF FF FF 03 00 00 00 00 00 00 00", // list version 3
        "9C FF FF FF 02 00 00 00 01 00 00 00 02 00 00 00 78 01 00 00 00 00", // entry version 2
    };
    for (const char* hex : records)
        EXPECT_THROW(load(testsupport::fromHex(hex)), MLoadingFutureVersionException) << hex;
}

TEST(VariableListRecord, DamagedRecordsRaise)
{
    // The count comes from the file and cannot be relied on: a huge or negative one has to end in
    // the exception, just like a record that stops in the middle. The form without a marker needs
    // the same check, as its count is the first thing read.
    const char* records[] = {
        "9C FF FF FF 02 00 00 00 FF FF FF 7F", // huge count
        "9C FF FF FF 02 00 00 00 FF FF FF FF", // negative count
        "40 42 0F 00 78 01", // old form, a million entries
        "9C FF FF FF 02 00 00 00 01 00 00 00 01 00 00 00 78", // entry cut short
        "9C FF FF FF 02 00 00 00 01 00 00 00 01 00 00 00 78 01 00 00 00 01", // subscript missing
        "9C FF FF FF", // no version
    };
    for (const char* hex : records)
        EXPECT_THROW(load(testsupport::fromHex(hex)), MArchiveException) << hex;
}

TEST(VariableListText, LinearText)
{
    // Single letters are repeated for a power, xxy for x^2 y, while named symbols and lettered
    // subscripts need a "*" between items or they would run together. Repetition is bounded: 32 is
    // still written out, but 40 and 2147483647 use "^". Exponents of 0 or below write nothing.
    struct Case
    {
        MVariableList input;
        const char* text;
    } cases[] = {
        {list({{char(SymbolPi), 1}, {'x', 1}}), "PI*x"},
        {list({{'x', 2}, {'y', 1}}), "xxy"},
        {list({{'x', 1}, {char(SymbolPi), 2}}), "x*PI*PI"},
        {list({{'x', 1, "1"}}), "x1"},
        {list({{'x', 1, "n"}, {'y', 1}}), "x_n*y"},
        {list({{'x', 1, "n+1"}}), "x_[n + 1]"},
        {list({{'x', 1, nullptr, "max"}}), "x_\"max\""},
        {list({{'x', -1}, {'y', 0}}), ""},
        {list({{'x', 32}}), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {list({{'x', 2147483647}, {'y', 1}}), "x^2147483647*y"}, // a stored power never repeats without end
        {list({{'y', 1}, {char(SymbolPi), 40, "1"}}), "y*PI1^40"},
        // A subscript stays with its symbol, and one "*" keeps the next item apart.
        {list({{char(SymbolPi), 1, "1"}, {'x', 1}}), "PI1*x"},
        {list({{char(SymbolTheta), 1, "n"}, {'y', 2}}), "THETA_n*yy"},
        {list({{char(SymbolPi), 2, "1"}}), "PI1*PI1"},
        {list({{char(SymbolPi), 1}, {char(SymbolTheta), 1}}), "PI*THETA"},
        {list({{'x', 2, "n"}}), "x_n*x_n"},
        {list({{'x', 1, "1"}, {char(SymbolPi), 1}}), "x1*PI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.input.text().constData()), c.text);
}

// Digits alone stand for an integer subscript; a subscript whose value is only known once it is
// normalised (i times i is -1) is written out, and every text reads back as the same variable.
TEST(VariableListText, SubscriptTextReadsBackAsTheSameVariable)
{
    // A subscript with a sign or an operator goes into brackets, since without them "x_n + 1"
    // would read as a sum. A simple one follows the underscore directly. i four times over is 1
    // and prints as x1, while ii stays written out.
    struct Case
    {
        const char* subscript;
        const char* text;
    } cases[] = {
        {"1", "x1"},
        {"12", "x12"},
        {"0", "x0"},
        {"ii", "x_ii"},
        {"10ii", "x_10ii"},
        {"iiii", "x1"},
        {"-1", "x_[-1]"},
        {"n", "x_n"},
        {"n+1", "x_[n + 1]"},
        {"n^2", "x_[(n) ^ 2]"},
        {"2.5", "x_2.5"},
    };
    for (const Case& c : cases) {
        const MVariableList input = list({{'x', 1, c.subscript}});
        const CString text = input.text();
        EXPECT_EQ(std::string(text.constData()), c.text) << c.subscript;
        MTerm back;
        ASSERT_TRUE(parseTerm(back, text.constData())) << text.constData();
        // Comparing with a term of coefficient 1 and the original entry catches a text that parses
        // but means something else, such as x12 read as x1 times 2.
        EXPECT_TRUE(back == MTerm(MNumber(1), input.entryAt(0))) << c.subscript << " as " << text.constData();
    }
}

// Fills the AsciiMath symbol table once, before the first test of the suite; the tests that write
// or parse AsciiMath derive from this fixture for that reason.
class VariableListMarkup : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initAsciiMathSymbols(); }
};

TEST_F(VariableListMarkup, LatexAndAsciiMath)
{
    // In LaTeX an exponent of more than one character needs braces, as in x^{10}, because without
    // them only the 1 would be raised. The space after the pi command ends its name, which would
    // otherwise swallow the x. AsciiMath groups a longer subscript with parentheses instead.
    struct Case
    {
        MVariableList input;
        const char* latex;
        const char* asciiMath;
    } cases[] = {
        {list({{char(SymbolTheta), 2}}), "\\theta^2", "theta^2"},
        {list({{'x', 10}}), "x^{10}", "x^10"},
        {list({{'x', -1}}), "x^{-1}", "x^-1"},
        {list({{'d', 1}, {'x', 1}}), "dx", "dx"},
        {list({{'x', 1, "1"}, {'y', 2}}), "x_1y^2", "x_1y^2"},
        // An expression subscript in the expression's own markup.
        {list({{'x', 1, "n+1"}}), "x_{n+1}", "x_(n+1)"},
        {list({{'x', 1, "n^2"}}), "x_{n^2}", "x_(n^2)"},
        {list({{'a', 1, "2n"}, {'b', 1}}), "a_{2n}b", "a_(2n)b"},
        {list({{'x', 1, "sqrt(n)"}}), "x_{\\sqrt n}", "x_sqrt(n)"},
        {list({{char(SymbolPi), 1}, {'x', 1}}), "\\pi x", "pix"},
        {list({{char(SymbolInfinity), 1}}), "\\infty", "oo"},
        {list({{char(SymbolBlank), 1}}), "\\_\\_", "text(__)"},
    };
    // The strings are collected and handed over together after the loop, so that besides matching
    // the expected text they are also checked by compiling and parsing them.
    QStringList latex, asciiMath;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.input.hasMarkup(MarkupFormat::Latex));
        EXPECT_TRUE(c.input.hasMarkup(MarkupFormat::AsciiMath));
        EXPECT_EQ(std::string(c.input.writeMarkup(MarkupFormat::Latex).constData()), c.latex);
        EXPECT_EQ(std::string(c.input.writeMarkup(MarkupFormat::AsciiMath).constData()), c.asciiMath);
        latex << QString::fromUtf8(c.input.writeMarkup(MarkupFormat::Latex).constData());
        asciiMath << QString::fromUtf8(c.input.writeMarkup(MarkupFormat::AsciiMath).constData());
    }
    // These two symbols have no fixed string to compare with; they join just the compile and parse
    // check.
    const MVariableList text = list({{'x', 1, nullptr, "max"}, {char(SymbolDegrees), 1}});
    latex << QString::fromUtf8(text.writeMarkup(MarkupFormat::Latex).constData());
    asciiMath << QString::fromUtf8(text.writeMarkup(MarkupFormat::AsciiMath).constData());
    EXPECT_TRUE(testsupport::latexCompiles(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(asciiMath));
    // A bare list writes no delimited markup of its own: that is the term's.
    EXPECT_TRUE(list({{'x', 1}}).delimitedMarkup(DelimitedForm::Latex).isEmpty());
}

TEST_F(VariableListMarkup, TextSubscripts)
{
    const MVariableList plain = list({{'x', 1, nullptr, "max"}});
    EXPECT_EQ(std::string(plain.writeMarkup(MarkupFormat::AsciiMath).constData()), "x_text(max)");
    EXPECT_EQ(std::string(plain.writeMarkup(MarkupFormat::Latex).constData()), "x_\\text{max}");
    // A text that would break out of its text form has no markup in that format.
    EXPECT_FALSE(list({{'x', 1, nullptr, "f(1)"}}).hasMarkup(MarkupFormat::AsciiMath));
    // Whether a text is allowed depends on the format: a parenthesis would close the text form of
    // AsciiMath early but means nothing special in LaTeX, where braces are the problem.
    EXPECT_TRUE(list({{'x', 1, nullptr, "f(1)"}}).hasMarkup(MarkupFormat::Latex));
    EXPECT_FALSE(list({{'x', 1, nullptr, "{a}"}}).hasMarkup(MarkupFormat::Latex));
    // An empty text subscript shows nothing rather than an error text.
    EXPECT_EQ(std::string(list({{'x', 1, nullptr, ""}}).writeMarkup(MarkupFormat::Latex).constData()), "x");
}

TEST(VariableListLayout, FlatAndDigits)
{
    // Flat means that nothing rises above the line or hangs below the baseline: the small
    // subscript "ab" still passes, while an exponent does not.
    EXPECT_TRUE(list({{'x', 1}, {'y', 1, nullptr, "ab"}}).isFlat());
    EXPECT_FALSE(list({{'x', 2}}).isFlat());
    EXPECT_FALSE(list({{'x', 1, nullptr, "big"}}).isFlat()); // "g" reaches below the baseline
    EXPECT_TRUE(MVariableList().isFlat());
    // Takes the longest run of digits in a subscript or exponent, not the total: 5 from 12345
    // against 3 from 100. The minus sign of -1234 is not counted.
    EXPECT_EQ(list({{'x', 1, "12345"}, {'y', 100}}).subscriptDigitCount(), 5);
    EXPECT_EQ(list({{'x', -1234}}).subscriptDigitCount(), 4);
}

TEST(VariableListLayout, MeasureMatchesPaint)
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 0.1);

    const MVariableList cases[] = {
        list({{'x', 1}}),
        list({{'x', 2}, {'y', 1}}),
        list({{'x', 1, "1"}}),
        list({{'x', 12, "1"}, {char(SymbolTheta), 1}}),
        list({{char(SymbolRaisedEllipsis), 1}, {char(SymbolDegrees), 1}}),
    };
    for (const MVariableList& l : cases) {
        // Measuring must leave the position alone, and painting must move it right by exactly the
        // width it returns, so that the next item can be drawn from there. Starting at 100 rather
        // than 0 shows that the width is added to the position and does not replace it. Both modes
        // must report the same box, or a layout planned from the measured one would not fit what
        // is painted.
        MIntPoint at(100, -2000);
        const MBoxSize measured = l.draw(&painter, at, baseFont(), true);
        EXPECT_EQ(at, MIntPoint(100, -2000));
        const MBoxSize painted = l.draw(&painter, at, baseFont(), false);
        EXPECT_EQ(measured, painted) << describe(l);
        EXPECT_EQ(at.x, 100 + painted.width()) << describe(l);
        EXPECT_GT(painted.width(), 0);
    }

    MIntPoint at(0, 0);
    EXPECT_EQ(MVariableList().draw(&painter, at, baseFont(), false), MBoxSize(0, 0, 0));

    // A subscript hangs below the baseline; an exponent widens the box.
    MIntPoint origin(0, 0);
    // The three lists can share one origin because measuring does not move it.
    const MBoxSize x = list({{'x', 1}}).draw(&painter, origin, baseFont(), true);
    const MBoxSize x1 = list({{'x', 1, "1"}}).draw(&painter, origin, baseFont(), true);
    const MBoxSize x2 = list({{'x', 2}}).draw(&painter, origin, baseFont(), true);
    EXPECT_GT(x1.depth(), x.depth());
    // The subscript adds depth and width but must not lift the top of the box, so the ascent stays
    // that of the bare x.
    EXPECT_EQ(x1.ascent(), x.ascent());
    EXPECT_GT(x1.width(), x.width());
    EXPECT_GT(x2.width(), x.width());
    EXPECT_EQ(x2.height(), x.height());
}

} // namespace

} // namespace test_mvariablelist
