// Fractions, decimals and percents: the decimal writer with its overlined block, rounding half up
// from the exact value, the dialog's rules, and a reader of the printed problem and key that checks
// every conversion exactly (its own arithmetic, not the topic's) for the topic and its presets.
#include "proportiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "oraclesupport.h"
#include "topics/proportions/mfractionsdecimalspercentsgenerator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <set>
#include <string>

namespace test_fractionsdecimalspercents {

using proportiontest::text;
using Gen = MFractionsDecimalsPercentsGenerator;
using S = MFractionsDecimalsPercentsSettings;

namespace {

// A fraction that starts as 0/1. The comparisons below cross-multiply, so they need a positive
// denominator.
struct Exact
{
    long long n = 0;
    long long d = 1;
};

// Reduces by the greatest common divisor, which keeps later products small. Zero over d becomes
// 0/1; n and d must not both be zero, as the divisor would then be zero too.
Exact make(long long n, long long d)
{
    const long long g = std::gcd(n, d);
    return {n / g, d / g};
}

bool same(const Exact& a, const Exact& b)
{
    // Cross-multiplying avoids division, so the two sides need not be in lowest terms: 1/2 and
    // 50/100 both give 100.
    return a.n * b.d == b.n * a.d;
}

// The items of a printed number: "w", ".", digits, "(block)" for an overlined run, "%".
std::string itemsOf(const MMathList& list)
{
    // Items are joined by single spaces, and readNumber relies on that layout to find the parts
    // again.
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (i)
            out += ' ';
        if (const MFancyText* run = item->fancyText()) {
            // A run that lacks the overline is reported but still written in parentheses, so the
            // caller's comparison goes on and shows the whole number.
            EXPECT_NE(run->style() & MFancyText::Overline, 0);
            out += "(" + text(run->text()) + ")";
        } else {
            out += text(item->text());
        }
    }
    return out;
}

// "33 1/3", "3/8", "2" (maths items), or a decimal written in items with an optional repeating
// block, or a rounded decimal text; a trailing "%" divides by 100.  Read with its own arithmetic.
bool readNumber(const std::string& items, Exact& out, bool& percent, bool& lowestTerms)
{
    std::string s = items;
    // The percent sign is a separate item, so it is looked for with the space that itemsOf puts
    // before it.
    percent = s.size() >= 2 && s.compare(s.size() - 2, 2, " %") == 0;
    if (percent)
        s = s.substr(0, s.size() - 2);
    lowestTerms = true;
    std::string whole;
    std::string fixed;
    std::string block;
    // The decimal point alone decides how the rest is read: without one the text is a whole
    // number, a fraction or a mixed number.
    const size_t dot = s.find('.');
    if (dot == std::string::npos) {
        // Whole, fraction or mixed number.
        long long w = 0, a = 0, b = 1;
        const size_t slash = s.find('/');
        if (slash == std::string::npos) {
            w = std::atoll(s.c_str());
        } else {
            const size_t space = s.find(' ');
            // A space before the slash separates the whole part: "33 1/3" gives w = 33, a = 1, b =
            // 3 and so 100/3, while "3/8" leaves w at 0.
            if (space != std::string::npos && space < slash) {
                w = std::atoll(s.substr(0, space).c_str());
                a = std::atoll(s.substr(space + 1, slash - space - 1).c_str());
            } else {
                a = std::atoll(s.substr(0, slash).c_str());
            }
            b = std::atoll(s.substr(slash + 1).c_str());
            // This must be judged on the printed digits, before make reduces them. "2/4" fails on
            // the common divisor and "1 5/3" fails because the fraction beside a whole part must
            // stay below 1.
            lowestTerms = std::gcd(a, b) == 1 && (w == 0 || a < b);
        }
        out = make(w * b + a, b);
    } else {
        whole = s.substr(0, dot);
        std::string rest = s.substr(dot + 1);
        const size_t open = rest.find('(');
        // The overlined block is cut off first, so that its digits are not counted among the fixed
        // ones.
        if (open != std::string::npos) {
            block = rest.substr(open + 1, rest.find(')') - open - 1);
            rest = rest.substr(0, open);
        }
        // Drops the spaces between items. Leading zeros stay, because the number of digits sets
        // the scale below.
        for (char c : rest)
            if (c >= '0' && c <= '9')
                fixed += c;
        for (char& c : whole)
            if (c == ' ')
                c = 0;
        // Ten to the number of fixed digits, so that "08" counts as 8/100 and not 8/10.
        long long scale = 1;
        for (size_t i = 0; i < fixed.size(); ++i)
            scale *= 10;
        Exact v = make(
            std::atoll(whole.c_str()) * scale + (fixed.empty() ? 0 : std::atoll(fixed.c_str())), scale);
        if (!block.empty()) {
            // A block of k digits is worth block / (10^k - 1), moved right by the fixed digits.
            // For "0 . 08 (3)" the fixed part is 8/100 = 2/25 and the tail is 3/900 = 1/300; their
            // sum is 625/7500 = 1/12. In "(005)" the three digits give 999, so the value is 5/999.
            long long nines = 0;
            for (size_t i = 0; i < block.size(); ++i)
                nines = nines * 10 + 9;
            const Exact tail = make(std::atoll(block.c_str()), nines * scale);
            v = make(v.n * tail.d + tail.n * v.d, v.d * tail.d);
        }
        out = v;
    }
    // Percents are returned as plain values, so "50 %" and "1/2" compare equal and callers need no
    // separate case.
    if (percent)
        out = make(out.n, out.d * 100);
    // A printed zero denominator is refused here: "3/0" is reduced to 1/0.
    return out.d > 0;
}

// value rounded half up to places decimals.
Exact roundedTo(const Exact& v, int places)
{
    long long scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // Adding half before the integer division rounds half up: 57/200 to 2 places is (11400 + 200)
    // / 400 = 29, so 29/100. The division truncates toward zero, so this holds for values of zero
    // or more.
    return make((2 * v.n * scale + v.d) / (2 * v.d), scale);
}

} // namespace

TEST(FractionsDecimalsPercents, DecimalsAreWrittenWithTheirRepeatingBlockOverlined)
{
    struct Row
    {
        long long n, d;
        const char* want;
    };
    // The rows cover a block right after the point, fixed digits before the block, zeros inside
    // the block (5/999), a value above 1, and a whole number that has no point at all.
    const Row rows[] = {
        {1, 3, "0 . (3)"},
        {1, 6, "0 . 1 (6)"},
        {1, 12, "0 . 08 (3)"},
        {5, 999, "0 . (005)"},
        {5, 4, "1 . 25"},
        {1, 20, "0 . 05"},
        {1, 7, "0 . (142857)"},
        {100, 3, "33 . (3)"},
        {7, 1, "7"},
    };
    for (const Row& r : rows) {
        MMathList out;
        ASSERT_TRUE(Gen::writeNumber(Gen::reduced(r.n, r.d), out, false)) << r.want;
        EXPECT_EQ(itemsOf(out), r.want);
    }
    MMathList fraction;
    // The last argument asks for fraction form; with false the same 100/3 is expected as the
    // decimal "33 . (3)" above.
    ASSERT_TRUE(Gen::writeNumber(Gen::reduced(100, 3), fraction, true));
    EXPECT_EQ(itemsOf(fraction), "33 1/3") << "a fraction above 1 is a mixed number";
    // A block of sixteen digits cannot be written: the writer says so instead of printing "0.".
    MMathList none;
    EXPECT_FALSE(Gen::writeNumber(Gen::reduced(1, 17), none, false));
}

TEST(FractionsDecimalsPercents, RoundingIsHalfUpOnTheExactValue)
{
    struct Row
    {
        long long n, d;
        int places;
        const char* want;
        const char* why;
    };
    // The values are already scaled to what is printed: 3/8 as a percent is 75/2 and 1/8 is 25/2,
    // while 1/8 in the fourth row is the plain decimal 0.125.
    const Row rows[] = {
        {75, 2, 1, "37.5", "3/8 to a tenth of a percent"},
        {25, 2, 0, "13", "1/8 to a whole percent: 12.5 rounds up"},
        {1, 2, 3, "0.5", "trailing zeros dropped"},
        {1, 8, 2, "0.13", "0.125 to hundredths"},
        {57, 200, 2, "0.29", "0.285 is a half exactly: up, where binary rounding gives 0.28"},
        {200, 3, 1, "66.7", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(text(Gen::roundedText(Gen::reduced(r.n, r.d), r.places)), r.want) << r.why;
}

TEST(FractionsDecimalsPercents, RecordsHoldOnlyConversionsTheDialogCanMake)
{
    struct Row
    {
        int from, into, accuracy;
        int wantInto, wantAccuracy;
        const char* why;
    };
    // As the reasons show, 0 is percents, 1 decimals and 2 fractions on both sides. A target equal
    // to the source moves one down, and 0 wraps round to 2.
    const Row rows[] = {
        {2, 2, 0, 1, 0, "fractions into fractions steps back to decimals"},
        {1, 1, 2, 0, 2, "decimals into decimals steps back to percents"},
        {0, 0, 0, 2, 0, "percents into percents steps back to fractions"},
        {0, 1, 0, 1, 2, "percents into decimals cannot repeat: thousandths"},
        {2, 1, 1, 1, 0, "fractions into decimals have no fractional parts"},
        {1, 2, 1, 2, 0, "decimals into fractions have no fractional parts"},
        {2, 0, 1, 0, 1, "fractions into percents keep them"},
    };
    for (const Row& r : rows) {
        Gen set;
        set.m_nChangeFrom = r.from;
        set.m_nChangeInto = r.into;
        set.m_nAccuracy = r.accuracy;
        // The file keeps the pair; each question, and the dialog's choices, follow the rules.
        Gen loaded;
        // A return of 0 means the record loaded. The raw pair has to be compared before
        // normaliseSettings runs, since that call rewrites the fields.
        ASSERT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(set)), 0);
        EXPECT_EQ(loaded.m_nChangeInto, r.into) << r.why;
        EXPECT_EQ(loaded.m_nAccuracy, r.accuracy) << r.why;
        seedRandom(8);
        // A question is asked while the stored pair is still unrepaired, so generateOne has to
        // cope with pairs such as fractions into fractions by itself.
        std::unique_ptr<MQuestion> asked(loaded.generateOne());
        ASSERT_NE(asked, nullptr) << r.why;
        EXPECT_FALSE(asked->hasInvalidContent()) << r.why;
        loaded.normaliseSettings();
        EXPECT_EQ(loaded.m_nChangeInto, r.wantInto) << r.why;
        EXPECT_EQ(loaded.m_nAccuracy, r.wantAccuracy) << r.why;
    }
}

TEST(FractionsDecimalsPercents, TheDialogGreysWhatThePairCannotUse)
{
    Gen set;
    MQueryOptions* d = set.optionsDialog();
    set.settingsToDialog();
    d->syncData(false);
    d->optionsChanged();
    auto button = [&](const char* name) { return d->findChild<QAbstractButton*>(name); };
    // A new set changes fractions into percents, so fractions are greyed as a target while the
    // special values stay available.
    EXPECT_FALSE(button("IDC_TOFRACTIONS")->isEnabled()) << "the source's own form";
    EXPECT_TRUE(button("IDC_SPECIAL")->isEnabled());
    // All three buttons are set before optionsChanged, so the dialog judges the finished
    // combination and not the steps on the way to it.
    button("IDC_FROMPERCENTS")->setChecked(true);
    button("IDC_TODECIMALS")->setChecked(true);
    button("IDC_REPEATINGDECIMALS")->setChecked(true);
    d->optionsChanged();
    EXPECT_TRUE(button("IDC_TENTHS")->isChecked()) << "percents into decimals round to thousandths";
    EXPECT_FALSE(button("IDC_REPEATINGDECIMALS")->isEnabled());
    // One button serves two roundings: its accuracy means tenths for percents but thousandths for
    // decimals, so its text has to follow the target.
    EXPECT_EQ(button("IDC_TENTHS")->text().toStdString(), "Round to thousandths");
    EXPECT_FALSE(button("IDC_SPECIAL")->isEnabled());
    // The same form on both sides moves the target one step back.
    button("IDC_FROMDECIMALS")->setChecked(true);
    d->optionsChanged();
    EXPECT_TRUE(button("IDC_TOPERCENTS")->isChecked());
}

TEST(FractionsDecimalsPercents, EveryConversionPrintsTheKeyOfItsProblemExactly)
{
    struct Row
    {
        const char* name;
        int accuracy; // -1: the preset's own
        const char* description;
    };
    const Row rows[] = {
        {"MFractionsDecimalsPercentsGenerator", -1, "Changing Fractions to Percents"},
        {"MFractionsDecimalsPercentsGenerator", 1, "Changing Fractions to Percents"},
        {"MFractionsDecimalsPercentsGenerator", 2, "Changing Fractions to Percents"},
        {"MFractionsDecimalsPercentsGenerator", 3, "Changing Fractions to Percents"},
        {"MFractionToDecimalGenerator", -1, "Changing Fractions to Decimals"},
        {"MPercentToFractionGenerator", -1, "Changing Percents to Fractions"},
        {"MPercentToDecimalGenerator", -1, "Changing Percents to Decimals"},
        {"MDecimalToPercentGenerator", -1, "Changing Decimals to Percents"},
        {"MDecimalToFractionGenerator", -1, "Changing Decimals to Fractions"},
    };
    // A hundred per conversion in CI; KELBOR_TOPICS_ORACLE_COUNT asks for more.
    const int count = testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 100);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.accuracy));
        // The presets are created by name and must all be kinds of this generator. The object
        // pointer keeps ownership; set only borrows from it.
        std::unique_ptr<CObject> object(createObjectByName(r.name));
        auto* set = dynamic_cast<Gen*>(object.get());
        ASSERT_NE(set, nullptr);
        if (r.accuracy >= 0)
            set->m_nAccuracy = r.accuracy;
        // Read after the override, so that the expected values below follow the settings in force.
        const int into = set->m_nChangeInto;
        const int accuracy = set->m_nAccuracy;
        for (int seed = 1; seed <= count; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(*set);
            ASSERT_FALSE(q->hasInvalidContent());
            const std::string problem = itemsOf(q->problemRef());
            const std::string key = itemsOf(q->choiceRef(q->correctIndex()));
            Exact v, k;
            bool pv = false, pk = false, lowest = true;
            ASSERT_TRUE(readNumber(problem, v, pv, lowest)) << problem;
            ASSERT_TRUE(readNumber(key, k, pk, lowest)) << key;
            EXPECT_EQ(pk, into == S::Percents) << key;
            EXPECT_NE(v.n, 0) << problem;
            Exact want = v;
            // Accuracy 2 and 3 round the answer, except for fractions, which are compared exactly.
            if (accuracy >= 2 && into != S::Fractions) {
                // Percents get one place at accuracy 2 and none at 3; decimals get three places
                // and two.
                const int places = into == S::Percents ? (accuracy == 2 ? 1 : 0) : (accuracy == 2 ? 3 : 2);
                // Rounding applies to the number that is printed, so a percent is multiplied by
                // 100 first. 1/8 becomes 25/2, which rounds to 13 at accuracy 3; dividing by 100
                // again gives 13/100, the form in which readNumber returns the key.
                const Exact p = into == S::Percents ? make(v.n * 100, v.d) : v;
                want = roundedTo(p, places);
                if (into == S::Percents)
                    want = make(want.n, want.d * 100);
            }
            EXPECT_TRUE(same(k, want)) << problem << " -> " << key;
            EXPECT_NE(k.n, 0) << "nothing rounds away to 0: " << problem << " -> " << key;
            // The second readNumber call overwrote this flag, so it speaks for the key and not for
            // the problem.
            if (into == S::Fractions)
                EXPECT_TRUE(lowest) << key;
            // Choices are compared as printed, so two that look the same count once even if they
            // were built in different ways.
            std::set<std::string> choices;
            for (int i = 0; i < 5; ++i)
                choices.insert(itemsOf(q->choiceRef(i)));
            EXPECT_EQ(choices.size(), 5u) << problem;
        }
        EXPECT_EQ(text(set->description()), r.description);
    }
}

TEST(FractionsDecimalsPercents, SizesLeftOutAreNeitherAskedNorOffered)
{
    struct Row
    {
        int from, into, accuracy, big, small, special;
    };
    // The set's defaults first: small values and special values on, large values off.
    const Row rows[] = {
        {S::Fractions, S::Percents, S::Repeating, 0, 1, 1},
        {S::Fractions, S::Percents, S::RoundWhole, 0, 1, 1},
        {S::Fractions, S::Decimals, S::Repeating, 0, 1, 1},
        {S::Percents, S::Fractions, S::FractionalParts, 0, 1, 1},
        {S::Decimals, S::Fractions, S::RoundTenths, 0, 1, 1},
        {S::Fractions, S::Percents, S::RoundTenths, 0, 0, 1},
        {S::Percents, S::Decimals, S::RoundTenths, 0, 0, 0},
        {S::Decimals, S::Percents, S::FractionalParts, 1, 0, 0},
        {S::Percents, S::Fractions, S::Repeating, 1, 0, 1},
    };
    // The limits are compared as plain values after the percent is divided out. With large values
    // off, 1 itself is already too big; with small values off, 1/100 itself is still allowed.
    const Exact one {1, 1};
    const Exact hundredth {1, 100};
    auto below = [](const Exact& a, const Exact& b) { return a.n * b.d < b.n * a.d; };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.from) + " into " + std::to_string(r.into) + ", accuracy "
            + std::to_string(r.accuracy) + ", big " + std::to_string(r.big) + ", small "
            + std::to_string(r.small));
        Gen set;
        set.m_nChangeFrom = r.from;
        set.m_nChangeInto = r.into;
        set.m_nAccuracy = r.accuracy;
        set.m_bBigPercents = r.big;
        set.m_bSmallPercents = r.small;
        set.m_bSpecial = r.special;
        // Seeded once for the 200 questions of a row, so a failing question depends on the draws
        // before it and has to be reproduced from the start of the row.
        seedRandom(84);
        for (int i = 0; i < 200; ++i) {
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            // The problem goes first, so that printed[0] can name it in the messages. The wrong
            // choices are held to the same limits as the problem and the key, so that an odd size
            // does not give a choice away.
            std::vector<std::string> printed {itemsOf(q->problemRef())};
            for (int c = 0; c < 5; ++c)
                printed.push_back(itemsOf(q->choiceRef(c)));
            for (const std::string& items : printed) {
                Exact v;
                bool percent = false, lowest = true;
                ASSERT_TRUE(readNumber(items, v, percent, lowest)) << items;
                if (!r.big)
                    EXPECT_TRUE(below(v, one)) << items << " in " << printed[0];
                if (!r.small)
                    EXPECT_FALSE(below(v, hundredth)) << items << " in " << printed[0];
            }
        }
    }
}

} // namespace test_fractionsdecimalspercents
