// Decimal places and rounding: the rounding, trimming and comparing rules, the places a question
// uses, its wrong answers, the stored record and the form.
#include "topics/numbers/mroundinggenerator.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mnumberdisplay.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "notation/mfancytext.h"
#include "notation/mmathobject.h"
#include "questionimage.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace test_rounding {

namespace {

using Generator = MRoundingGenerator;

std::unique_ptr<MExpQuestion> generate(Generator& set)
{
    return std::unique_ptr<MExpQuestion>(dynamic_cast<MExpQuestion*>(set.generateQuestion()));
}

// Joins the items with nothing between them, so a number split around its marked digit reads as
// one again: "1,", "2" and "34" give "1,234".
std::string text(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += list.itemAt(i)->text().constData();
    return out;
}

// Flag f stands for the place with exponent 9 - f: 0 is the billions, 9 the ones, 10 the tenths
// and 15 the millionths. The other flags are cleared first, so what the set had on before doesn't
// matter.
void onlyPlaces(Generator& set, std::initializer_list<int> flags)
{
    set.m_nUsePlace.fill(0);
    for (int f : flags)
        set.m_nUsePlace[size_t(f)] = 1;
}

} // namespace

// The index counts characters, separators and point included, and names the digit to round to. The
// next digit decides: in "3456.7891" index 2 is the 5, the 6 after it rounds it up, and the ones
// become 0, giving 3460. With truncate, the decimals after the rounded place are dropped; without
// it, zeros stand in for them and separators keep their position.
TEST(Rounding, RoundDigitStringTable)
{
    struct Row
    {
        const char* text;
        int index;
        bool truncate;
        const char* rounded;
    };
    const Row rows[] = {
        {"3456.7891", 2, true, "3460"}, // tens
        {"3456.7891", 6, true, "3456.79"}, // hundredths
        {"9.96", 2, true, "10.0"}, // carry through the point and out of the first digit
        {"999", 1, true, "1000"}, // tens
        {"3456.7891", 8, true, "3456.7891"}, // the last digit: nothing decides
        {"12,345", 1, false, "12,000"}, // the deciding digit found past ","
        {"1.4 9", 2, false, "1.5 0"}, // and past " "
        {"0.5", 0, true, "1"},
        {"7.3", 0, true, "7"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Generator::roundDigitString(CString(r.text), r.index, r.truncate), CString(r.rounded))
            << r.text << " at " << r.index;
    // With truncate on, the number is rounded ungrouped and commas are put in afterwards, because
    // a carry can add a digit: 999 becomes 1000, and only then is it known that a comma is needed.
    int cursor = 0;
    EXPECT_EQ(groupDigits(Generator::roundDigitString(CString("999"), 1, true), cursor, true, false),
        CString("1,000"));
}

// Brings equal values to one text before they are compared. Leading zeros go together with their
// separators, and trailing zeros go only after a point, so "10.0" becomes "10" while "1,000" keeps
// its zeros. A point left with nothing behind it goes too.
TEST(Rounding, ComparableNumberTextTable)
{
    const std::pair<const char*, const char*> rows[] = {{"0,012.500", "12.5"}, {"10.", "10"},
        {"1,000", "1,000"}, {"10.0", "10"}, {"3.14 159 20", "3.14 159 2"}};
    for (const auto& [text, comparable] : rows)
        EXPECT_EQ(Generator::comparableNumberText(CString(text)), CString(comparable)) << text;
}

TEST(Rounding, TheKeyHoldsTheNumberAsPrinted)
{
    // Leading zeros are not printed, so such texts are one question; the point's place, a digit
    // and a trailing zero are printed, so those are another.
    struct Row
    {
        const char* a;
        const char* b;
        bool same;
    };
    // The last three rows use numbers of seventeen digits that differ in one digit: the last, the
    // last before the point, or the first after it. Each has to change the key, so a long number
    // may not be cut short or rounded on its way into it.
    const Row rows[] = {
        {"784.2", "0784.2", true},
        {"784.2", "00784.2", true},
        {"0.52", "0.52", true},
        {"784.2", "78.42", false},
        {"784.2", "784.20", false},
        {"784.2", "7842", false},
        {"784.2", "784.3", false},
        {"1234567890.1234567", "1234567890.1234568", false},
        {"1234567890.1234567", "1234567891.1234567", false},
        {"1234567890.1234567", "1234567890.2234567", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(
            Generator::duplicateKeyOf(CString(r.a), 0) == Generator::duplicateKeyOf(CString(r.b), 0), r.same)
            << r.a << " and " << r.b;
    // The second argument is part of the key, so the same number asked with another value there
    // counts as a different question.
    EXPECT_NE(Generator::duplicateKeyOf(CString("784.2"), 0), Generator::duplicateKeyOf(CString("784.2"), 1));
}

// The index is a character position, so the comma counts: index 2 of "1,234" is the 2. That digit
// becomes an item of its own between the text before and after it. At index 0 there is nothing
// before it, and no empty item is made, which leaves two.
TEST(Rounding, UnderlinedDigitList)
{
    const MMathList list = Generator::underlinedDigitList(CString("1,234"), 2);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(text(list), "1,234");
    EXPECT_EQ(list.itemAt(1)->text(), CString("2"));
    EXPECT_EQ(list.itemAt(1)->kind(), MMathObject::FancyTextKind);
    EXPECT_EQ(Generator::underlinedDigitList(CString("12"), 0).count(), 2);
}

TEST(Rounding, TrimmedNumbersByAllowedPlaces)
{
    preferences().reset();
    struct Row
    {
        std::initializer_list<int> places;
        int complexity;
    };
    // The four rows allow the ones alone, decimals alone, and two mixtures of whole and decimal
    // places. Complexity 1 asks for rounding, and 0 asks for the name of the place.
    const Row rows[] = {{{9}, 1}, {{10, 11, 12, 13, 14, 15}, 1}, {{0, 4, 8, 12}, 1}, {{3, 7, 11}, 0}};
    for (const Row& r : rows) {
        Generator set;
        onlyPlaces(set, r.places);
        set.m_nComplexity = r.complexity;
        // Without commas, the lengths measured below are digit counts.
        set.m_bUseCommas = 0;
        for (unsigned seed = 1; seed <= 150; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const MMathList& problem = q->problemRef();
            std::string number = text(problem);
            const size_t point = number.find('.');
            const int whole = int(point == std::string::npos ? number.size() : point);
            const int decimals = point == std::string::npos ? 0 : int(number.size() - point - 1);
            // The second entry of the key is the exponent of the place asked: 0 for ones, 1 for
            // tens, -1 for tenths.
            const int exponent = q->duplicateKey()[1];
            // The flags of a row are listed in rising order, so the first one tells whether a
            // whole place is allowed (up to 9) and the last one whether a decimal place is (from
            // 10).
            const bool wholePlaces = *r.places.begin() <= 9;
            const bool decimalPlaces = *(r.places.end() - 1) >= 10;
            // With whole places alone the number has no decimals, with one exception: rounding to
            // the ones needs a digit to decide it, so one decimal is printed.
            if (!decimalPlaces)
                EXPECT_EQ(decimals, exponent == 0 && r.complexity == 1 ? 1 : 0) << number;
            if (!wholePlaces)
                EXPECT_EQ(whole, 1) << number;
            // In a mixture, the side of the point away from the place asked is kept short: at most
            // two whole digits for a decimal place, and at most three decimals for a whole place.
            if (wholePlaces && decimalPlaces && exponent < 0)
                EXPECT_LE(whole, 2) << number;
            if (wholePlaces && decimalPlaces && exponent >= 0)
                EXPECT_LE(decimals, 3) << number;
            // At least one character follows the marked digit.
            EXPECT_FALSE(problem.itemAt(problem.count() - 1)->kind() == MMathObject::FancyTextKind) << number;
            // Equal texts fall together in a set, so a size of five proves that no two choices
            // read the same.
            std::set<std::string> choices;
            for (int i = 0; i < 5; ++i)
                choices.insert(text(q->choiceRef(i)));
            EXPECT_EQ(choices.size(), 5u);
        }
    }
}

TEST(Rounding, NamingAnswersArePluralPlaceNames)
{
    preferences().reset();
    // The naming preset's settings: every place, naming the place indicated.
    Generator set;
    set.m_nUsePlace.fill(1);
    set.m_nComplexity = 0;
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        for (int i = 0; i < 5; ++i) {
            const std::string name = text(q->choiceRef(i));
            EXPECT_EQ(name.back(), 's');
            EXPECT_EQ(QString::fromStdString(name).toLower().toStdString(), name);
            seen.insert(name);
        }
    }
    // The flags end at the millionths, so a smaller place such as billionths can appear here only
    // as a wrong choice. Finding one shows that the wrong names reach beyond the places a set can
    // ask.
    EXPECT_TRUE(seen.count("billionths") || seen.count("ten-millionths") || seen.count("hundred-millionths"));
    EXPECT_EQ(set.description(), CString("Naming Decimal Places"));
}

TEST(Rounding, RecordsRoundTripAndFutureVersion)
{
    preferences().reset();
    Generator set;
    set.m_nUsePlace.fill(1);
    set.m_nIndicateBy = 0;
    set.m_bUseSpaces = 1;
    set.m_nQuestionType = 1;
    seedRandom(8);
    for (int i = 0; i < 12; ++i) {
        MQuestion* q = set.generateQuestion();
        // The set keeps a question it accepts; one it refuses is still the caller's to delete.
        if (!set.acceptQuestion(q))
            delete q;
    }
    const QByteArray bytes = testsupport::storeRecord(set);
    // After the sixteen flags: indicate-by, commas, spaces, complexity last.
    EXPECT_EQ(bytes.right(16), QByteArray::fromHex("00000000010000000100000001000000"));
    Generator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    QByteArray future = bytes;
    // The options take twenty-two 4-byte numbers at the end of the record: the version, one more,
    // sixteen flags and the four checked above. The version's low byte is therefore 88 bytes from
    // the end.
    future[future.size() - 4 * 22] = 2;
    Generator refused;
    EXPECT_THROW(testsupport::loadRecord(refused, future), MLoadingFutureVersionException);
    // Every place off in a file: the ones are asked.
    QByteArray none = bytes;
    // The flags begin 80 bytes from the end. Each is stored as 1 with its low byte first, so
    // clearing that byte clears the flag. The loop runs from 80 to 20 bytes before the end and
    // leaves the last four numbers alone.
    for (int i = 0; i < 16; ++i)
        none[none.size() - 4 * 20 + 4 * i] = 0;
    Generator ones;
    testsupport::loadRecord(ones, none);
    seedRandom(2);
    EXPECT_EQ(generate(ones)->duplicateKey()[1], 0);
}

TEST(RoundingDialog, NamingFixesTheUnderlineAndOnesComeBack)
{
    Generator set;
    auto* dialog = static_cast<MRoundingOptions*>(set.optionsDialog());
    // The set's values go to the dialog's fields first and from there to the widgets; the clicks
    // below rely on the boxes showing the set's places.
    dialog->setGenerator(&set);
    set.settingsToDialog();
    dialog->syncData(false);
    EXPECT_EQ(dialog->windowTitle(), "Decimal Places and Rounding");
    auto* byName = dialog->findChild<QRadioButton*>("IDC_BYNAME");
    auto* byUnderline = dialog->findChild<QRadioButton*>("IDC_BYUNDERLINE");
    byName->click();
    EXPECT_EQ(dialog->m_nIndicateBy, 0);
    // Asking for the name of a place that is itself given by name would give the answer away.
    // Choosing to name therefore switches to the underline and disables the other button.
    dialog->findChild<QRadioButton*>("IDC_NAME")->click();
    EXPECT_FALSE(byName->isEnabled());
    EXPECT_TRUE(byUnderline->isChecked());
    EXPECT_EQ(dialog->m_nIndicateBy, 1);
    // Going back to rounding enables the button again but does not bring back the earlier choice,
    // so the underline stays selected.
    dialog->findChild<QRadioButton*>("IDC_ROUND")->click();
    EXPECT_TRUE(byName->isEnabled());
    EXPECT_TRUE(byUnderline->isChecked());
    // Each click turns one box off. When the last place goes, the form turns the ones on by
    // itself, so that there is always a place to ask, and the field has to follow the box.
    for (const char* name : {"IDC_TENTHS", "IDC_HUNDREDTHS", "IDC_THOUSANDTHS", "IDC_10THOUSANDTHS"})
        dialog->findChild<QCheckBox*>(name)->click();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_ONES")->isChecked());
    EXPECT_EQ(dialog->m_nUsePlace[9], 1);
    dialog->findChild<QPushButton*>("medium")->click();
    EXPECT_EQ(dialog->m_nComplexity, 1);
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_BILLIONS")->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("IDC_ONES")->isChecked());
    ASSERT_NE(dialog->example(0), nullptr);
    EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
    // Copies the dialog's fields to the set. Flags 0 and 12 show both sides of the medium preset:
    // the billions on, the thousandths off.
    set.dialogToSettings();
    EXPECT_EQ(set.m_nUsePlace[0], 1);
    EXPECT_EQ(set.m_nUsePlace[12], 0);
}

TEST(Rounding, GoldenPictures)
{
    preferences().reset();
    // Complexity also picks the answer format and the picture: 0 draws a naming question with its
    // choices, and 1 a rounding question without them. The seed is set again in each round, so
    // neither picture depends on the other.
    for (int complexity : {0, 1}) {
        Generator set;
        set.m_nUsePlace.fill(1);
        set.m_nComplexity = complexity;
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(complexity == 0 ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
        q->setNumber(9);
        q->setSpace(600);
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        const char* name = complexity == 0 ? "naming_multiple_choice" : "rounding_free_response";
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + name + ".png", &message))
            << name << ": " << message.toStdString();
    }
}

} // namespace test_rounding
