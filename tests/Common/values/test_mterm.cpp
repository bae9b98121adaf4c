// Multiplying a term in place by the plain 1, or the plain 1 by a term, skips the arithmetic for
// normalised exact terms; it must give every term exactly as the full product does.

#include "values/mterm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test_mterm {

namespace {

std::string fields(const MTerm& t)
{
    const MNumber& c = t.coefficientRef();
    char buf[200];
    std::snprintf(buf, sizeof buf, "%d %d %d %.17g %s", t.normalFormFlag(), c.kind(), c.isImaginary(),
        c.value(), t.text().constData());
    std::string out = buf;
    for (int i = 0; i < t.variables().count(); ++i) {
        const MVariableEntry& v = t.variables().entryAt(i);
        std::snprintf(buf, sizeof buf, " %c^%d", v.symbol(), v.exponent());
        out += buf;
    }
    return out;
}

MTerm raw(MTerm t)
{
    t.markRaw();
    return t;
}

} // namespace

TEST(MTermTest, ProductsWithOneInPlaceMatchTheFullProduct)
{
    const MTerm terms[] = {
        MTerm(1),
        MTerm(-7),
        MTerm(0),
        MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 2)),
        MTerm(MNumber(-5, 3, false, true)),
        MTerm(MNumber(7, 2, true, false), MVariableEntry('y', 1)), // a mixed number
        MTerm(MNumber(2.5), MVariableEntry('x', 1)),
        MTerm(MNumber::wholeNumber(qint64(1) << 40)),
        MTerm(MNumber(6, 8, false, false)), // not reduced until normalised
        raw(MTerm(MNumber(6, 8, false, false), MVariableEntry('x', 1))),
        MTerm("3xxy"),
        MTerm("-2i"),
    };
    const MTerm one(1);
    for (const MTerm& written : terms) {
        MTerm normalized(written);
        normalized.normalize();
        for (const MTerm& t : {written, normalized}) {
            MTerm inPlace(t);
            inPlace *= one;
            EXPECT_EQ(fields(inPlace), fields(t * one)) << fields(t);
            EXPECT_FALSE(inPlace.isLayoutValid());
            MTerm oneInPlace(one);
            oneInPlace *= t;
            EXPECT_EQ(fields(oneInPlace), fields(one * t)) << fields(t);
            EXPECT_FALSE(oneInPlace.isLayoutValid());
        }
    }
}

// A raw whole number, alone or times one letter, normalises to the very term that the general
// steps leave, here where a letter and its inverse cancel out of it: same coefficient, letters,
// flags and an unmeasured layout.  i, a zero power and a repeated letter are normalised as well.
TEST(MTermTest, RawTermsOfOneLetterNormaliseAsTermsWhoseLettersCancel)
{
    const MNumber numbers[] = {MNumber(5), MNumber(-7), MNumber(1), MNumber(3, true), MNumber(0),
        MNumber(6, 8, false, false), MNumber(2.0)};
    const std::vector<MVariableEntry> letters[] = {{}, {MVariableEntry('x', 1)}, {MVariableEntry('y', -2)},
        {MVariableEntry('i', 1)}, {MVariableEntry('x', 0)}, {MVariableEntry('x', 1), MVariableEntry('x', 1)},
        {MVariableEntry(char(SymbolPi), 3)}};
    for (const MNumber& k : numbers) {
        for (const std::vector<MVariableEntry>& v : letters) {
            MTerm alone = raw(MTerm(k)), cancelling = raw(MTerm(k));
            for (const MVariableEntry& e : v) {
                alone.variablesRef().append(e);
                cancelling.variablesRef().append(e);
            }
            cancelling.variablesRef().append(MVariableEntry('z', 1));
            cancelling.variablesRef().append(MVariableEntry('z', -1));
            alone.variablesRef().setNormalized(false);
            cancelling.variablesRef().setNormalized(false);
            alone.normalize();
            cancelling.normalize();
            EXPECT_EQ(fields(alone), fields(cancelling));
            EXPECT_TRUE(alone.isNormalized());
            EXPECT_TRUE(alone.variables().isNormalized()) << fields(alone);
            EXPECT_FALSE(alone.isLayoutValid()) << fields(alone);
            EXPECT_EQ(alone, cancelling) << fields(alone);
        }
    }
}

// Raw numbers without letters compare as their normalised copies do: typed twice, reduced or not,
// zero and imaginary, whole numbers past 32 bits, and an undefined value.
TEST(MTermTest, RawNumbersCompareAsTheirNormalForms)
{
    const std::vector<MNumber> numbers
        = {MNumber(157.5), MNumber(22.5), MNumber(0.1), MNumber(2, 4, false, false),
            MNumber(1, 2, false, false), MNumber(0.5), MNumber(3, 6, false, false), MNumber(-7), MNumber(7),
            MNumber(7.0), MNumber(0), MNumber(0.0), MNumber(0, true), MNumber(2, true), MNumber(2.0, true),
            MNumber::wholeNumber(4294967297LL), MNumber(4294967297.0), MNumber(1, 0, false, false)};
    for (const MNumber& x : numbers) {
        for (const MNumber& y : numbers) {
            const MTerm a = raw(MTerm(x)), b = raw(MTerm(y));
            MTerm normalA(a), normalB(b);
            normalA.normalize();
            normalB.normalize();
            EXPECT_EQ(a == b, normalA == normalB) << fields(a) << " against " << fields(b);
        }
    }
}

// A number times a multiple of one letter, in place, is the product the general steps leave: whole,
// fraction, decimal, imaginary and wide numbers, products past 32 bits, raw terms, negative and
// higher powers, and i, which the general steps fold.
TEST(MTermTest, NumbersTimesOneLetterInPlaceMatchTheFullProduct)
{
    const MTerm numbers[] = {MTerm(3), MTerm(-1), MTerm(MNumber(3, 4, false, false)), MTerm(MNumber(2.5)),
        MTerm(MNumber(2, true)), MTerm(MNumber::wholeNumber(qint64(1) << 40)), MTerm(65536), raw(MTerm(6)),
        MTerm(MNumber(6, 8, false, false)), raw(MTerm(MNumber(4.0)))};
    const MTerm letters[] = {MTerm(MNumber(1), MVariableEntry('x', 1)),
        raw(MTerm(MNumber(1), MVariableEntry('x', 1))), MTerm(MNumber(65536), MVariableEntry('x', 1)),
        MTerm(MNumber(-4), MVariableEntry('y', 3)), MTerm(MNumber(1), MVariableEntry('x', -1)),
        MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 1)),
        MTerm(MNumber(2.0), MVariableEntry('x', 1)), MTerm(MNumber(5, true), MVariableEntry('z', 2)),
        MTerm("3i")};
    for (const MTerm& number : numbers) {
        for (const MTerm& letter : letters) {
            MTerm inPlace(number);
            inPlace *= letter;
            const MTerm full = number * letter;
            EXPECT_EQ(fields(inPlace), fields(full)) << fields(number) << " times " << fields(letter);
            EXPECT_EQ(inPlace.variables().isNormalized(), full.variables().isNormalized()) << fields(full);
            EXPECT_FALSE(inPlace.isLayoutValid()) << fields(full);
        }
    }
}

} // namespace test_mterm
