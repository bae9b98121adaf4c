// Reading and writing numbers: the digit strings, the words, the wrong answers modelled on
// mistakes, the key, the stored record and the form's coupled places.
#include "topics/numbers/mwritingwholenumbersgenerator.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/helpers/mnumberwords.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "questionimage.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace test_readingwriting {

namespace {

using Generator = MWritingWholeNumbersGenerator;

// The caller owns the question a set makes, so it goes straight into a unique_ptr. The cast gives
// the tests the choices and the correct index, and yields null for another kind of question.
std::unique_ptr<MExpQuestion> generate(Generator& set)
{
    return std::unique_ptr<MExpQuestion>(dynamic_cast<MExpQuestion*>(set.generateQuestion()));
}

// The printed text; the lines of a word-wrapped item joined again by spaces.
std::string text(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        // A wrapped item is a list of lines, and each line is itself a math list, so the function
        // calls itself on it. The space goes before the second and later lines, so a one-line item
        // gains none.
        if (const MVerticalList* lines = list.itemAt(i)->verticalList()) {
            for (int l = 0; l < lines->lineCount(); ++l)
                out += (l > 0 ? " " : "") + text(*lines->lineAt(l));
        } else {
            out += list.itemAt(i)->text().constData();
        }
    }
    return out;
}

// Writes the fields directly, so none of the form's coupling between highest and lowest place
// happens here. Direction 1 asks for the numeral of a number given in words, and 0 asks for the
// words.
void setOptions(Generator& set, int zeros, int high, int low, int direction, int commas = 1, int spaces = 0)
{
    set.m_nNumberComplexity = zeros;
    set.m_nHighestPlace = high;
    set.m_nLowestPlace = low;
    set.m_nComplexity = direction;
    set.m_bUseCommas = commas;
    set.m_bUseSpaces = spaces;
}

} // namespace

// The chance of a zero falls by 9 percent a step: position 5 gives 90 - 45 = 45, and 10 gives
// none. Positions outside 0 to 10 fall back to 13.
TEST(ReadingWriting, ZeroChanceAndKeyTables)
{
    const std::pair<int, int> zeros[] = {{0, 90}, {5, 45}, {10, 0}, {11, 13}, {-1, 13}};
    for (const auto& [position, percent] : zeros)
        EXPECT_EQ(Generator::zeroPercent(position), percent);
    struct Row
    {
        const char* digits;
        std::array<int, 6> key;
    };
    // Five or more digits: runs of a = N/5 from index a + 1 on; the character at index a is in no value.
    const Row rows[] = {
        {"1234", {0, 1234, 0, 0, 0, 0}},
        {"0.12", {0, 12, 0, 0, 0, 0}},
        {"12345", {1, 3, 4, 5, 0, 0}},
        {"1234567890", {12, 45, 67, 89, 0, 0}},
        {"12.34567890", {12, 45, 67, 89, 0, 0}},
        {"123456789012", {12, 45, 67, 89, 1, 2}},
    };
    // For "123456789012" N is 12 and a is 2: the first two digits give 12, the 3 is skipped, then
    // come 45, 67, 89, "01" read as 1, and the last digit 2. Below five digits the number stands
    // whole in the second slot. The point is dropped before counting, so "12.34567890" has the key
    // of "1234567890".
    for (const Row& r : rows)
        EXPECT_EQ(Generator::duplicateKeyOf(CString(r.digits)), r.key) << r.digits;
}

TEST(ReadingWriting, NumberWordsTable)
{
    // The rows cover the joints of the wording: a comma between groups, "and" for the point, the
    // singular for a single thousandth, no "zero and" before a pure decimal, and an empty
    // thousands group passed over in 2000005.
    const std::pair<const char*, const char*> rows[] = {
        {"1234567", "one million, two hundred thirty-four thousand, five hundred sixty-seven"},
        {"12.34", "twelve and thirty-four hundredths"},
        {"0.001", "one thousandth"},
        {"0.05", "five hundredths"},
        {"2000005", "two million, five"},
    };
    for (const auto& [digits, words] : rows)
        EXPECT_EQ(numberWords(CString(digits)), CString(words)) << digits;
}

TEST(ReadingWriting, DigitsByPlacesAndComplexity)
{
    // Preferences are shared by the tests of one program, so they are reset first; otherwise a
    // setting left by an earlier test could change the numbers or their printing.
    preferences().reset();
    struct Row
    {
        int zeros, high, low, minWhole, maxWhole;
    };
    // Each step down in highest place takes three digits off the whole part: place 0 allows 13 to
    // 15 digits, 2 allows 7 to 9, and 3 allows 4 to 6. Place 5 starts at the tenths, so its whole
    // part is a lone 0 and its limits go unused.
    for (const Row r :
        {Row {10, 2, 0, 7, 9}, Row {10, 5, 2, 0, 0}, Row {0, 3, 3, 4, 6}, Row {5, 0, 0, 13, 15}}) {
        Generator set;
        // Direction 1 puts the numeral among the choices. Commas and spaces are off so that string
        // lengths below are digit counts.
        setOptions(set, r.zeros, r.high, r.low, 1, 0, 0);
        for (unsigned seed = 1; seed <= 100; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const std::string numeral = text(q->choiceRef(q->correctIndex()));
            // Without a point, find gives npos; the first substr then takes the whole text, and
            // the decimals must be set to empty separately, because npos + 1 would wrap round to
            // 0.
            const size_t point = numeral.find('.');
            const std::string whole = numeral.substr(0, point);
            const std::string decimals = point == std::string::npos ? "" : numeral.substr(point + 1);
            // The lowest place is also the number of decimals: 0 ends at the ones, 2 at the
            // hundredths.
            EXPECT_EQ(int(decimals.size()), r.low) << numeral;
            if (r.high == 5) {
                EXPECT_EQ(whole, "0");
            } else {
                EXPECT_GE(int(whole.size()), r.minWhole);
                EXPECT_LE(int(whole.size()), r.maxWhole);
                EXPECT_NE(whole[0], '0');
            }
            // A final 0 would mean that the number really ends at a higher place than the one
            // chosen.
            if (!decimals.empty())
                EXPECT_NE(decimals.back(), '0');
            // At "Complex" no digit is 0 but the whole part of a number below one.
            if (r.zeros == 10)
                EXPECT_EQ((r.high == 5 ? decimals : numeral).find('0'), std::string::npos) << numeral;
            EXPECT_EQ(q->space(), 700);
        }
        EXPECT_EQ(set.spacing(), 700);
        EXPECT_EQ(set.description(), CString("Changing A Number From Words To Symbols"));
    }
}

TEST(ReadingWriting, RecordsRoundTripAndTenthsOverOnesNormalised)
{
    preferences().reset();
    Generator set;
    setOptions(set, 7, 1, 4, 1, 0, 1);
    set.m_nQuestionType = 1;
    seedRandom(12);
    for (int i = 0; i < 10; ++i) {
        MQuestion* q = set.generateQuestion();
        // An accepted question belongs to the set. A refused one stays with the caller and has to
        // be deleted here.
        if (!set.acceptQuestion(q))
            delete q;
    }
    // The options end the record as eight 4-byte numbers, low byte first, so they can be checked
    // as the last 32 bytes: 07000000 is number complexity 7 and 04000000 is lowest place 4.
    const QByteArray bytes = testsupport::storeRecord(set);
    // Version, type, number complexity, highest, lowest, commas, spaces, complexity last.
    EXPECT_EQ(bytes.right(32),
        QByteArray::fromHex("0100000001000000070000000100000004000000000000000100000001000000"));
    Generator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    QByteArray future = bytes;
    // Changes the low byte of the version, the first of those eight numbers, from 1 to 2. Loading
    // has to stop with an exception, not read a layout it doesn't know.
    future[future.size() - 32] = 2;
    Generator refused;
    EXPECT_THROW(testsupport::loadRecord(refused, future), MLoadingFutureVersionException);
    // Tenths over ones is an empty number: the file keeps it, and each question moves the lowest
    // place to hundredths as the dialog would.
    QByteArray empty = bytes;
    // Highest place is the fourth of the eight numbers, 12 bytes into the last 32 and so 20 from
    // the end; lowest place follows at 16 from the end. A new field in the record would shift
    // these offsets.
    empty[empty.size() - 20] = 5;
    empty[empty.size() - 16] = 0;
    Generator kept;
    testsupport::loadRecord(kept, empty);
    EXPECT_EQ(kept.m_nHighestPlace, 5);
    EXPECT_EQ(kept.m_nLowestPlace, 0);
    seedRandom(3);
    std::unique_ptr<MQuestion> q(kept.generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasInvalidContent());
    // Storing after a question was made proves that the correction served that question alone and
    // was not written back to the set's fields.
    EXPECT_EQ(testsupport::storeRecord(kept).right(32), empty.right(32));
}

TEST(ReadingWritingDialog, PlacesStayConsistent)
{
    Generator set;
    auto* dialog = static_cast<MWritingWholeNumbersOptions*>(set.optionsDialog());
    // The order matters: the dialog is tied to its set, the set's settings are copied to the
    // dialog's fields, and syncData(false) then shows those fields in the widgets.
    dialog->setGenerator(&set);
    set.settingsToDialog();
    dialog->syncData(false);
    EXPECT_EQ(dialog->windowTitle(), "Reading & Writing Numbers");
    auto* high = dialog->findChild<QComboBox*>("IDC_HIGH");
    auto* low = dialog->findChild<QComboBox*>("IDC_LOW");
    ASSERT_EQ(high->count(), 6);
    ASSERT_EQ(low->count(), 10);
    EXPECT_EQ(high->itemText(5), "Tenths");
    EXPECT_EQ(low->itemText(9), "Billionths");
    // The box changed last wins and the other one gives way. Highest at tenths leaves lowest at
    // hundredths, and lowest at ones later pulls highest back to ones, index 4. The dialog's
    // fields must follow the boxes each time.
    high->setCurrentIndex(5);
    EXPECT_EQ(low->currentIndex(), 2);
    EXPECT_EQ(dialog->m_nLowestPlace, 2);
    low->setCurrentIndex(1);
    EXPECT_EQ(high->currentIndex(), 5) << "tenths over tenths is allowed";
    low->setCurrentIndex(0);
    EXPECT_EQ(high->currentIndex(), 4);
    EXPECT_EQ(dialog->m_nHighestPlace, 4);
    dialog->findChild<QPushButton*>("hard")->click();
    EXPECT_EQ(high->currentIndex(), 2);
    EXPECT_EQ(low->currentIndex(), 3);
    dialog->findChild<QPushButton*>("easy")->click();
    EXPECT_EQ(dialog->m_nComplexity, 1);
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("IDC_READ")->isChecked());
    ASSERT_NE(dialog->example(0), nullptr);
    EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
    // Edits stay in the dialog until this call; the highest place 3 checked next comes from the
    // easy preset.
    set.dialogToSettings();
    EXPECT_EQ(set.m_nHighestPlace, 3);
}

TEST(ReadingWriting, GoldenPictures)
{
    preferences().reset();
    for (int direction : {0, 1}) {
        Generator set;
        setOptions(set, 5, 2, direction == 0 ? 0 : 2, direction);
        // The picture depends on the drawn number, so the seed is set right before the question is
        // made. A change in how many random numbers a question draws changes the picture too.
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(direction == 0 ? MQuestion::FreeResponse : MQuestion::MultipleChoice);
        q->setNumber(8);
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        const char* name = direction == 0 ? "words_free_response" : "numeral_multiple_choice";
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + name + ".png", &message))
            << name << ": " << message.toStdString();
    }
}

} // namespace test_readingwriting
