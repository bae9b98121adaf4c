// The properties-of-exponents topic: its stored record, the rule that keeps a question possible,
// the edges of the problem builder, the dialog and the three presets over it.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/expressions/mexponentgenerator.h"
#include "topics/expressions/mexponentoptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace test_mexponentgenerator {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // Initialised before the constructor body runs, so it holds the preference as it was before
    // the five was set.
    int m_before = MPreferences::instance().numChoices();
};

using S = MExponentSettings;

// Produces the stored form of a list of settings, four bytes each, for comparing with settingsPart
// or for appending to a record's head.
QByteArray ints(std::initializer_list<qint32> values)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        for (qint32 v : values)
            ar << v;
    });
}

// The settings part of a stored set: everything after the framework's part.
QByteArray settingsPart(const MExponentGenerator& g)
{
    // The settings part is the version and ten settings, eleven values of four bytes.
    return testsupport::storeRecord(g).right(11 * 4);
}

// Gives the problem as AsciiMath, a plain text form in which the tests can search for exponents
// and parentheses. A problem without a first item gives an empty string.
std::string problemOf(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    return item ? expressiontest::text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

// The same text for the correct choice, whose position varies from question to question and is
// therefore asked for each time.
std::string keyOf(const MExpQuestion& q)
{
    const MMathObject* item = q.choiceRef(q.correctIndex()).itemAt(0);
    return item ? expressiontest::text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

bool hasNegativeExponent(const MExpQuestion& q)
{
    // In this markup a negative exponent is a caret followed directly by a minus, as in x^-2. A
    // minus before a coefficient has no caret and does not match.
    return problemOf(q).find("^-") != std::string::npos;
}

// Looks up a widget by its object name and type. The name is put in the failure message, since a
// renamed widget would otherwise show only as a null pointer at the call.
template <class Widget> Widget* child(QWidget* dialog, const char* name)
{
    auto* w = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Brings the dialog to the state a user would see. The fields are filled from the generator first,
// then the widgets from the fields, and optionsChanged last, because the range label and the
// property rule depend on the values already in place.
MExponentOptions* openDialog(MExponentGenerator& g)
{
    auto* d = static_cast<MExponentOptions*>(g.optionsDialog());
    g.settingsToDialog();
    d->syncData(false);
    d->optionsChanged();
    return d;
}

} // namespace

TEST(ExponentRecord, StoredOrderAndValuesFromAFile)
{
    MExponentGenerator g;
    // Version, then MC, size, product, power, quotient, letters, negative, zero, no-negative,
    // complexity: not the member order.
    EXPECT_EQ(settingsPart(g), ints({1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 1}));
    // Changes three settings whose places are far apart, so a swap in the stored order shows:
    // power is the fifth value, letters the seventh and complexity the last.
    g.m_bPowerProp = 1;
    g.m_nNumVariables = 2;
    g.m_nComplexity = S::Numeric;
    EXPECT_EQ(settingsPart(g), ints({1, 0, 2, 1, 1, 0, 2, 0, 0, 1, 0}));

    struct Row
    {
        const char* why;
        // The eleven values of a crafted settings part. Each row differs from the defaults in one
        // or two places, so the expected correction has a single cause.
        std::initializer_list<qint32> stored;
        std::function<bool(const MExponentGenerator&)> holds;
    };
    const Row rows[] = {
        {"no property and no negative exponents can draw nothing: the product property comes on",
            {1, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1},
            [](const MExponentGenerator& s) { return s.m_bProductProp == 1; }},
        {"negative exponents alone are a question", {1, 0, 2, 0, 0, 0, 0, 1, 0, 1, 1},
            [](const MExponentGenerator& s) { return s.m_bProductProp == 0 && s.m_bUseNegative == 1; }},
        {"a size beyond the slider is its end", {1, 0, 40, 1, 0, 0, 0, 0, 0, 1, 1},
            [](const MExponentGenerator& s) { return s.m_nSize == 8; }},
        {"an unknown number of letters is one", {1, 0, 2, 1, 0, 0, 9, 0, 0, 1, 1},
            [](const MExponentGenerator& s) { return s.m_nNumVariables == 0; }},
        {"an unknown complexity is algebraic", {1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 5},
            [](const MExponentGenerator& s) { return s.m_nComplexity == S::Algebraic; }},
        {"any nonzero box is ticked", {1, 0, 2, 7, 0, 0, 0, 0, 0, -1, 1},
            [](const MExponentGenerator& s) { return s.m_bProductProp == 1 && s.m_bNoNegative == 1; }},
    };
    // What g was set to above does not matter here: the head ends before the settings part, which
    // each row supplies itself.
    const QByteArray head = testsupport::storeRecord(g).left(testsupport::storeRecord(g).size() - 11 * 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MExponentGenerator loaded;
        // Values out of range are corrected while loading and are not an error, so the result is 0
        // for each row.
        ASSERT_EQ(testsupport::loadRecord(loaded, head + ints(row.stored)), 0);
        EXPECT_TRUE(row.holds(loaded));
        // The dialog holds what was loaded.
        const MExponentOptions* d = openDialog(loaded);
        EXPECT_EQ(d->m_bProductProp, loaded.m_bProductProp);
        EXPECT_EQ(d->m_nSize, loaded.m_nSize);
    }
}

TEST(ExponentGenerator, EdgesOfTheBuilder)
{
    // Needed for the whole loop, since every question below is expected to show five choices.
    const FiveChoices choices;
    struct Row
    {
        const char* why;
        // Applied once to a fresh generator; check then runs after each of its 40 questions. It
        // gets the generator as well, because the base, the letters and the description are read
        // from there for the question just drawn.
        std::function<void(MExponentGenerator&)> settings;
        std::function<void(const MExponentGenerator&, const MExpQuestion&)> check;
    };
    const Row rows[] = {
        {"negative exponents alone: one monomial, always with a negative exponent",
            [](MExponentGenerator& g) {
                // The product property is on by default, so it has to be switched off to leave
                // negative exponents alone.
                g.m_bProductProp = 0;
                g.m_bUseNegative = 1;
                g.m_nNumVariables = 1;
            },
            [](const MExponentGenerator& g, const MExpQuestion& q) {
                EXPECT_TRUE(hasNegativeExponent(q)) << problemOf(q);
                // Two factors side by side would print as one closing and one opening parenthesis;
                // without that pair the problem is a single monomial.
                EXPECT_EQ(problemOf(q).find(")("), std::string::npos) << problemOf(q);
                EXPECT_EQ(expressiontest::text(g.description()), "Negative Exponents");
            }},
        {"numbers: the base is never 1 or -1, and the name says numbers",
            [](MExponentGenerator& g) {
                g.m_nComplexity = S::Numeric;
                g.m_bNoNegative = 0;
                g.m_bQuotientProp = 1;
            },
            [](const MExponentGenerator& g, const MExpQuestion& q) {
                // With a base of 1 or -1 the power would be 1 or -1 whatever the exponent, and the
                // question would not test the property.
                EXPECT_NE(g.m_base, MExpression(1));
                EXPECT_NE(g.m_base, MExpression(-1));
                EXPECT_EQ(problemOf(q).find('o'), std::string::npos) << problemOf(q);
                EXPECT_EQ(expressiontest::text(g.description()),
                    "Exponents and Multiplication/Division (Using Numbers)");
            }},
        {"the power property at the largest size: exponents up to 30, coefficients 1 or 2",
            [](MExponentGenerator& g) {
                g.m_bProductProp = 0;
                g.m_bPowerProp = 1;
                g.m_nSize = 8;
            },
            [](const MExponentGenerator& g, const MExpQuestion& q) {
                // The limit is 30 for letters at the last size; the dialog test reads the same 30
                // from the range label.
                EXPECT_EQ(g.maxNumber(), 30);
                const MExpression& problem = q.problemRef().itemAt(0)->expression();
                double largest = 0;
                // A failed ASSERT inside this lambda ends only the lambda, so the loop goes on
                // with the next question.
                ASSERT_TRUE(problem.largestNumber(largest));
                // largestNumber looks at the whole problem, so this one limit covers the
                // coefficients and the exponents.
                EXPECT_LE(largest, 30) << problemOf(q);
                EXPECT_EQ(expressiontest::text(g.description()), "The Power Property of Exponents");
            }},
        {"three letters from a file are honoured",
            [](MExponentGenerator& g) {
                // The setting counts from 0, so 2 means three letters. The dialog test works with
                // choices for one and two letters only, which is why this value is described as
                // coming from a file.
                g.m_nNumVariables = 2;
                g.m_bQuotientProp = 1;
            },
            [](const MExponentGenerator& g, const MExpQuestion&) {
                // The third letter must be a real variable; a constant 1 in its place would vanish
                // from the problem.
                EXPECT_NE(g.m_var3, MExpression(1));
                EXPECT_TRUE(g.m_var3.singleVariable());
            }},
        {"all three properties with negatives",
            [](MExponentGenerator& g) {
                g.m_bPowerProp = 1;
                g.m_bQuotientProp = 1;
                g.m_bUseNegative = 1;
                g.m_bNoNegative = 0;
                g.m_nNumVariables = 1;
            },
            [](const MExponentGenerator& g, const MExpQuestion&) {
                // The name for all three properties takes precedence: negative exponents are also
                // on in this row but are not mentioned.
                EXPECT_EQ(expressiontest::text(g.description()), "Exponents with All Three Properties");
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MExponentGenerator g;
        row.settings(g);
        g.m_nQuestionType = 1;
        // Seeded again for each row, so adding or removing a row does not change the questions of
        // the others.
        seedRandom(31);
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
            ASSERT_TRUE(q->problemRef().itemAt(0)) << i;
            // Never the answer 0, and the key has positive exponents only.
            EXPECT_NE(keyOf(*q), "0");
            // This is required of every row, including those that set m_bNoNegative to 0: negative
            // exponents may stand in the problem but not in the answer.
            EXPECT_EQ(keyOf(*q).find("^-"), std::string::npos) << keyOf(*q);
            EXPECT_EQ(q->choicesShown(), 5);
            row.check(g, *q);
        }
    }
}

TEST(ExponentGenerator, ThreeLettersUseTheThird)
{
    MExponentGenerator g;
    // Position 2 in the list of letter counts, that is, three letters.
    g.m_nNumVariables = 2;
    seedRandom(5);
    std::set<char> letters;
    for (int i = 0; i < 40; ++i) {
        std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
        for (char c : problemOf(*q))
            if (c == g.m_var3.singleVariable())
                letters.insert(c);
    }
    EXPECT_FALSE(letters.empty());
}

TEST(ExponentGenerator, TheSamePrintedProblemHasTheSameKey)
{
    const FiveChoices choices;
    struct Row
    {
        const char* why;
        std::function<void(MExponentGenerator&)> settings;
    };
    const Row rows[] = {
        {"numbers, products of powers at the largest size",
            [](MExponentGenerator& g) {
                g.m_nComplexity = S::Numeric;
                g.m_bPowerProp = 1;
                // With numbers and the power property the range stays small even at a high size,
                // so the 400 draws are likely to repeat a print, which is what this test needs.
                g.m_nSize = 8;
            }},
        {"numbers, all three properties",
            [](MExponentGenerator& g) {
                g.m_nComplexity = S::Numeric;
                g.m_bPowerProp = 1;
                g.m_bQuotientProp = 1;
                g.m_nSize = 4;
            }},
        {"letters, products of powers", [](MExponentGenerator& g) { g.m_bPowerProp = 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MExponentGenerator g;
        row.settings(g);
        seedRandom(84);
        // The set refuses a question by its key, so one print with two keys can be asked twice.
        std::map<std::string, std::array<qint32, 7>> keyOfPrint;
        for (int i = 0; i < 400; ++i) {
            std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
            ASSERT_TRUE(q->problemRef().itemAt(0)) << i;
            // emplace keeps the entry already there. A print seen for the first time is compared
            // with itself, and a repeated one with the key of its first appearance.
            const auto seen = keyOfPrint.emplace(problemOf(*q), q->duplicateKey());
            EXPECT_EQ(seen.first->second, q->duplicateKey()) << problemOf(*q);
        }
    }
}

TEST(ExponentGenerator, SettingsThatAdmitNoMonomialEndInARefusal)
{
    // Bypassing the rule (a caller that never normalises): the draw gives up instead of spinning.
    MExponentGenerator g;
    // Fields set directly are not corrected, unlike those that come from a file or the dialog.
    // With no property and no negative exponents there is nothing a problem could be built from.
    g.m_bProductProp = 0;
    g.m_bUseNegative = 0;
    MQuestion* q = g.generateQuestion();
    // Giving up still returns a question object and not null. The failure shows one step later,
    // when acceptQuestion refuses it.
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(g.acceptQuestion(q));
    // A refused question is not taken into the set, so it still belongs to the caller.
    delete q;
}

TEST(ExponentDialog, PropertyRuleRangeLabelAndPresets)
{
    MExponentGenerator g;
    MExponentOptions* d = openDialog(g);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("The Properties Of Exponents"));
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_PRODUCTPROP")->isChecked());
    // The default size 2 shows as a range of 4.
    EXPECT_EQ(child<QLabel>(d, "rangeLabel")->text(), QStringLiteral("\u00B14"));

    // Unticking the last property with negative exponents off ticks the product property again.
    child<QCheckBox>(d, "IDC_PRODUCTPROP")->setChecked(false);
    d->optionsChanged();
    // The rule corrects the widget as well as the field, so the user sees the box come back and
    // both stay in agreement.
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_PRODUCTPROP")->isChecked());
    EXPECT_EQ(d->m_bProductProp, 1);
    // With negative exponents on, all three may be off.
    child<QCheckBox>(d, "IDC_USENEG")->setChecked(true);
    child<QCheckBox>(d, "IDC_PRODUCTPROP")->setChecked(false);
    d->optionsChanged();
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_PRODUCTPROP")->isChecked());

    // Numbers: the letter count is disabled and kept; the power property above size 2 shows 4.
    child<QRadioButton>(d, "IDC_2")->setChecked(true);
    child<QRadioButton>(d, "IDC_NUMERIC")->setChecked(true);
    child<QCheckBox>(d, "IDC_POWERPROP")->setChecked(true);
    child<QSlider>(d, "numRange")->setValue(6);
    d->optionsChanged();
    EXPECT_FALSE(child<QRadioButton>(d, "IDC_1")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(d, "IDC_2")->isEnabled());
    // The field still holds 1, meaning two letters, so switching back to letters finds the earlier
    // choice.
    EXPECT_EQ(d->m_nNumVariables, 1);
    EXPECT_EQ(child<QLabel>(d, "rangeLabel")->text(), QStringLiteral("\u00B14"));
    child<QRadioButton>(d, "IDC_ALGEBRAIC")->setChecked(true);
    // With letters the power property does not hold the range at 4: position 8 now gives 30.
    child<QSlider>(d, "numRange")->setValue(8);
    d->optionsChanged();
    EXPECT_EQ(child<QLabel>(d, "rangeLabel")->text(), QStringLiteral("\u00B130"));

    struct Preset
    {
        // A pointer to a method of the base dialog class, so the three presets can be pressed in
        // one loop.
        void (MQueryOptions::*press)();
        int size, letters, product, quotient, negative, zero, noNegative;
    };
    // All rows use the same dialog, one after another, so each preset has to set every listed
    // field itself. Medium, for example, must switch off the product property that easy has just
    // switched on.
    const Preset presets[] = {
        {&MQueryOptions::setEasyOptions, 1, 0, 1, 0, 0, 1, 1},
        {&MQueryOptions::setMediumOptions, 3, 1, 0, 1, 0, 1, 1},
        {&MQueryOptions::setHardOptions, 3, 1, 1, 1, 1, 1, 0},
    };
    for (const Preset& p : presets) {
        // Both fields are set to 1 before each preset, so finding them still 1 afterwards shows
        // that the preset leaves them alone.
        d->m_bPowerProp = 1;
        d->m_nQuestionType = 1;
        (d->*p.press)();
        EXPECT_EQ(d->m_nSize, p.size);
        EXPECT_EQ(d->m_nComplexity, S::Algebraic);
        EXPECT_EQ(d->m_nNumVariables, p.letters);
        EXPECT_EQ(d->m_bProductProp, p.product);
        EXPECT_EQ(d->m_bQuotientProp, p.quotient);
        EXPECT_EQ(d->m_bUseNegative, p.negative);
        EXPECT_EQ(d->m_bUseZero, p.zero);
        EXPECT_EQ(d->m_bNoNegative, p.noNegative);
        // The power property and the question type stay.
        EXPECT_EQ(d->m_bPowerProp, 1);
        EXPECT_EQ(d->m_nQuestionType, 1);
    }
}

TEST(ExponentPresets, FixedSettingsDescriptionsAndTheRule)
{
    struct Row
    {
        const char* name;
        const char* description;
        // Expected check boxes as 0 or 1; letters is the list position, so 1 means that the
        // two-letter button is chosen.
        int product, quotient, power, negative, letters;
    };
    const Row rows[] = {
        {"MPowerPropertyGenerator", "The Power Property of Exponents", 0, 0, 1, 0, 0},
        {"MNegativeExponentsGenerator", "Negative Exponents", 0, 0, 0, 1, 1},
        {"MDividingExponentsGenerator", "Exponents and Division", 0, 1, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The object is created from its class name alone and belongs to the test. The cast then
        // confirms that the class is a kind of exponent generator before its settings are used.
        std::unique_ptr<CObject> object(createObjectByName(row.name));
        auto* g = dynamic_cast<MExponentGenerator*>(object.get());
        ASSERT_NE(g, nullptr);
        // The preset reports its own name but has the general generator as its base, which is
        // where its dialog and question building come from.
        EXPECT_STREQ(g->runtimeClass()->baseName(), "MExponentGenerator");
        EXPECT_EQ(expressiontest::text(g->className()), row.name);
        MExponentOptions* d = openDialog(*g);
        EXPECT_EQ(child<QCheckBox>(d, "IDC_PRODUCTPROP")->isChecked(), row.product == 1);
        EXPECT_EQ(child<QCheckBox>(d, "IDC_QUOTIENTPROP")->isChecked(), row.quotient == 1);
        EXPECT_EQ(child<QCheckBox>(d, "IDC_POWERPROP")->isChecked(), row.power == 1);
        EXPECT_EQ(child<QCheckBox>(d, "IDC_USENEG")->isChecked(), row.negative == 1);
        EXPECT_EQ(child<QRadioButton>(d, "IDC_2")->isChecked(), row.letters == 1);
        // The letter count can be chosen only when the problems use letters, so an enabled button
        // also shows that the preset is algebraic.
        EXPECT_TRUE(child<QRadioButton>(d, "IDC_2")->isEnabled());
        // Building the examples names the set as the preset did.
        seedRandom(3);
        // The question itself is not needed and is deleted at once. It is drawn because the
        // description is expected to be right after a question has been built.
        delete g->generateQuestion();
        EXPECT_EQ(expressiontest::text(g->description()), row.description);
    }
    // Clearing negative exponents of the negative-exponents preset brings the product property.
    std::unique_ptr<CObject> object(createObjectByName("MNegativeExponentsGenerator"));
    auto* g = static_cast<MExponentGenerator*>(object.get());
    MExponentOptions* d = openDialog(*g);
    // This preset has all three properties off, so clearing its only remaining choice leaves
    // nothing to ask, and the rule turns the product property on just as it does for the general
    // generator.
    child<QCheckBox>(d, "IDC_USENEG")->setChecked(false);
    d->optionsChanged();
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_PRODUCTPROP")->isChecked());
}

} // namespace test_mexponentgenerator
