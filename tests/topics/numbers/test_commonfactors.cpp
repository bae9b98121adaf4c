// The greatest-common-factor and least-common-multiple topics: their numbers, keys, wrong answers,
// stored records, dialogs and pictures.
#include "topics/numbers/mcommonfactors.h"
#include "topics/numbers/mgcfgenerator.h"
#include "topics/numbers/mlcmgenerator.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "notation/mmathobject.h"
#include "questionimage.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <numeric>
#include <set>

namespace test_commonfactors {

namespace {

// Reports a question of the wrong type as a test failure. The first owner must release the object
// before the typed pointer takes it, or both would delete it.
std::unique_ptr<MExpQuestion> generate(MGenerator& set)
{
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    auto* exp = dynamic_cast<MExpQuestion*>(q.get());
    EXPECT_NE(exp, nullptr);
    q.release();
    return std::unique_ptr<MExpQuestion>(exp);
}

std::string text(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += list.itemAt(i)->text().constData();
    return out;
}

// The numbers of a problem; monomial problems yield their coefficients' values only through
// the expressions.
std::vector<MExpression> numbersOf(const MExpQuestion& q)
{
    std::vector<MExpression> out;
    const MMathList& problem = q.problemRef();
    // A problem also holds objects that are not expressions, which are skipped here; the numbers
    // keep their printed order.
    for (int i = 0; i < problem.count(); ++i)
        if (problem.itemAt(i)->kind() == MMathObject::Expression)
            out.push_back(problem.itemAt(i)->expression());
    return out;
}

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failed conversion the test carries on with whatever n holds.
int integerOf(const MExpression& e)
{
    int n = 0;
    EXPECT_TRUE(e.coefficientAsInteger(n)) << e.isValid();
    return n;
}

// A template, since both generators have these fields but MGenerator, the base the tests share, is
// not where they are reached. Type 1 is multiple choice and 0 free response.
template <class Set> void setOptions(Set& set, int size, int three, int monomials, int type = 0)
{
    set.m_nNumberSize = size;
    set.m_bThree = three;
    set.m_bMonomials = monomials;
    set.m_nQuestionType = type;
}

} // namespace

TEST(CommonFactors, SizeTable)
{
    const int limits[] = {20, 30, 40, 50, 60, 80, 100, 200, 400, 1000};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(commonfactors::sizeLimit(i), limits[i]);
    // Both indexes just outside the table give 13, which is not one of its limits.
    EXPECT_EQ(commonfactors::sizeLimit(-1), 13);
    EXPECT_EQ(commonfactors::sizeLimit(10), 13);
}

TEST(CommonFactors, NumbersStayInRangeAndAnswerIsTheGcf)
{
    preferences().reset();
    struct Row
    {
        int size, three;
    };
    // Covers both ends of the size table and one size between: limits of 20, 50 and 1000, with two
    // and with three numbers.
    for (const Row r : {Row {0, 0}, Row {0, 1}, Row {3, 0}, Row {9, 1}}) {
        MGCFGenerator set;
        setOptions(set, r.size, r.three, 0);
        const int limit = commonfactors::sizeLimit(r.size);
        for (unsigned seed = 1; seed <= 150; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const std::vector<MExpression> numbers = numbersOf(*q);
            ASSERT_EQ(int(numbers.size()), r.three ? 3 : 2);
            // Zero is the neutral start, because gcd(0, n) is n: for 12 and 18 the value goes from
            // 0 to 12 to 6.
            int gcd = 0;
            for (const MExpression& e : numbers) {
                const int n = integerOf(e);
                // A 1 among the numbers would make the GCF 1 at a glance, so 2 is the smallest
                // number accepted.
                EXPECT_GE(n, 2);
                EXPECT_LE(n, limit) << "seed " << seed;
                gcd = std::gcd(gcd, n);
            }
            const MMathList& answer = q->choiceRef(q->correctIndex());
            EXPECT_EQ(integerOf(answer.itemAt(0)->expression()), gcd) << text(q->problemRef());
        }
    }
}

TEST(CommonFactors, WrongAnswersForSmallGcfs)
{
    // A GCF of 1 can only be mistaken for 2 to 5, a GCF of 2 for 4, 6, 8 and 10 (and the LCM).
    preferences().reset();
    MGCFGenerator set;
    // The smallest size, with limit 20 and two plain numbers, so that GCFs of 1 and 2 turn up
    // among the seeds.
    setOptions(set, 0, 0, 0);
    int seenOne = 0, seenTwo = 0;
    // Stops once both cases have been met five times; 2000 seeds is the upper bound if one of them
    // stays rare.
    for (unsigned seed = 1; seed <= 2000 && (seenOne < 5 || seenTwo < 5); ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        const int gcf = integerOf(q->choiceRef(q->correctIndex()).itemAt(0)->expression());
        if (gcf != 1 && gcf != 2)
            continue;
        const std::vector<MExpression> numbers = numbersOf(*q);
        const int lcm = std::lcm(integerOf(numbers[0]), integerOf(numbers[1]));
        // For 8 and 9 the GCF is 1 and the LCM 72, so each wrong answer must be 2, 3, 4, 5 or 72.
        // The LCM is added for each question, as it depends on the numbers drawn.
        const std::set<int> allowed
            = gcf == 1 ? std::set<int> {2, 3, 4, 5, lcm} : std::set<int> {4, 6, 8, 10, lcm};
        (gcf == 1 ? seenOne : seenTwo)++;
        for (int i = 0; i < 5; ++i) {
            if (i == q->correctIndex())
                continue;
            const int wrong = integerOf(q->choiceRef(i).itemAt(0)->expression());
            EXPECT_TRUE(allowed.count(wrong))
                << "GCF " << gcf << " wrong " << wrong << " in " << text(q->problemRef()) << " lcm " << lcm;
        }
    }
    // Without these two checks the test would also pass if no question had a GCF of 1 or 2 and the
    // loop had compared nothing.
    EXPECT_GT(seenOne, 0);
    EXPECT_GT(seenTwo, 0);
}

TEST(CommonFactors, MonomialsAlwaysHoldAVariableAndTheOtherTermIsAChoice)
{
    preferences().reset();
    MGCFGenerator gcf;
    setOptions(gcf, 5, 1, 1);
    MLCMGenerator lcm;
    setOptions(lcm, 4, 1, 1);
    for (unsigned seed = 1; seed <= 150; ++seed) {
        for (MGenerator* set : {static_cast<MGenerator*>(&gcf), static_cast<MGenerator*>(&lcm)}) {
            // Seeding again for each set makes its question depend on the seed alone, not on how
            // many random numbers the other set has used.
            seedRandom(seed);
            auto q = generate(*set);
            ASSERT_FALSE(q->hasInvalidContent()) << "seed " << seed;
            bool variable = false;
            for (const MExpression& e : numbersOf(*q)) {
                // One term with a variable is enough: 12 beside 18x passes, while a problem made
                // of bare numbers fails. The sign, by contrast, is checked on each term.
                variable = variable || e.hasVariables(false);
                EXPECT_FALSE(e.isNegative());
            }
            EXPECT_TRUE(variable) << text(q->problemRef());
        }
    }
}

TEST(CommonFactors, LcmEqualsANumberOnlyWithinTheAllowance)
{
    preferences().reset();
    MLCMGenerator set;
    setOptions(set, 4, 0, 0);
    int equal = 0;
    const int total = 600;
    for (unsigned seed = 1; seed <= unsigned(total); ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        const std::vector<MExpression> numbers = numbersOf(*q);
        const int a = integerOf(numbers[0]);
        const int b = integerOf(numbers[1]);
        const int lcm = integerOf(q->choiceRef(q->correctIndex()).itemAt(0)->expression());
        EXPECT_EQ(lcm, std::lcm(a, b));
        // The LCM equals one of the numbers when that number is a multiple of the other, as for 6
        // and 18, where it is 18. Such questions give little to work out, so they are counted and
        // limited below.
        if (lcm == a || lcm == b)
            ++equal;
        // The GCF is always a choice.
        bool gcfShown = false;
        // Looks through all five choices, since the place of the GCF among them is not fixed. If
        // the LCM itself equals the GCF, the right answer satisfies this too.
        for (int i = 0; i < 5; ++i)
            gcfShown = gcfShown || integerOf(q->choiceRef(i).itemAt(0)->expression()) == std::gcd(a, b);
        EXPECT_TRUE(gcfShown);
    }
    EXPECT_GT(equal, 0);
    // The bound is 8 percent of 600, which is 48, plus 20 for chance: at most 67 questions may be
    // of this kind. The check above also demands at least one, so the generator must not rule them
    // out altogether.
    EXPECT_LT(equal, total * 8 / 100 + 20);
}

TEST(CommonFactors, KeyIgnoresTheOrderOfTheNumbers)
{
    preferences().reset();
    MGCFGenerator set;
    setOptions(set, 6, 1, 0);
    for (unsigned seed = 1; seed <= 100; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        const auto& key = q->duplicateKey();
        EXPECT_EQ(key[0], 160);
        EXPECT_EQ(key[1], 300);
        // The numbers sit at entries 2, 4 and 6, largest first. A problem that prints 12, 30, 18
        // must therefore store 30, 18, 12, and any other order of the same numbers gives the same
        // key.
        EXPECT_GE(key[2], key[4]);
        EXPECT_GE(key[4], key[6]);
        // A multiset rather than a set, so that a number printed twice must also be in the key
        // twice.
        std::multiset<int> values;
        for (const MExpression& e : numbersOf(*q))
            values.insert(integerOf(e));
        EXPECT_EQ(values, (std::multiset<int> {key[2], key[4], key[6]}));
    }
}

TEST(CommonFactors, TheSamePrintedNumbersHaveTheSameKey)
{
    // "48x" is the base 4x times 12 or the base 4 times 12x: one print, one key, or a set asks it twice.
    preferences().reset();
    struct Row
    {
        const char* why;
        bool lcm;
        int three;
    };
    const Row rows[] = {{"GCF of two", false, 0}, {"GCF of three", false, 1}, {"LCM of two", true, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        MGCFGenerator gcf;
        MLCMGenerator lcm;
        // The set is drawn from through the base class, but its options must be written through
        // the concrete type, which is why both generators exist in each round.
        MGenerator& set = r.lcm ? static_cast<MGenerator&>(lcm) : gcf;
        if (r.lcm)
            setOptions(lcm, 2, r.three, 1);
        else
            setOptions(gcf, 2, r.three, 1);
        // Seeded once per row, outside the loop: the 600 questions form one running sequence, as
        // they would in a set. Seeding inside the loop would draw the same question each time.
        seedRandom(84);
        std::map<std::string, std::array<qint32, 7>> keyOfPrint;
        for (int i = 0; i < 600; ++i) {
            auto q = generate(set);
            const std::string printed = q->problemText().constData();
            // emplace inserts only when the print is new and otherwise returns the entry already
            // there. A repeated print is thus compared with the key of its first appearance, and a
            // new one trivially with itself.
            const auto seen = keyOfPrint.emplace(printed, q->duplicateKey());
            EXPECT_EQ(seen.first->second, q->duplicateKey()) << printed;
        }
    }
}

TEST(CommonFactors, ImpossibleDrawsEndInsteadOfHanging)
{
    // Cofactors from 2 to 9 / 4 = 2 can never differ: the draw gives up.
    using namespace commonfactors;
    Numbers n;
    n.base = MExpression(4);
    // The result false tells the caller that no valid draw exists. Code that kept drawing until
    // two cofactors differed would not return from this call.
    EXPECT_FALSE(drawCofactors(BuildRequest {9, false, false}, 4, n));
}

TEST(CommonFactors, FixedSeedReproducesAndRecordsRoundTrip)
{
    preferences().reset();
    MLCMGenerator set;
    setOptions(set, 7, 1, 1, 1);
    seedRandom(99);
    for (int i = 0; i < 12; ++i)
        set.acceptQuestion(set.generateQuestion());
    // Asks for more than 8 questions rather than all 12, so up to three that the set does not take
    // are tolerated, while the record still holds enough of them to be a real test.
    ASSERT_GT(set.questionCount(), 8);
    const QByteArray bytes = testsupport::storeRecord(set);
    MLCMGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // Storing the loaded set again must give the same bytes, which covers the questions as well as
    // the settings checked below.
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    EXPECT_EQ(loaded.m_nNumberSize, 7);
    EXPECT_EQ(loaded.m_nQuestionType, 1);

    MLCMGenerator again;
    setOptions(again, 7, 1, 1, 1);
    // The first run has moved the random sequence on, so it has to be seeded again. Equal bytes
    // then also mean that nothing which differs from run to run may enter the record.
    seedRandom(99);
    for (int i = 0; i < 12; ++i)
        again.acceptQuestion(again.generateQuestion());
    EXPECT_EQ(testsupport::storeRecord(again), bytes);
}

TEST(CommonFactors, StoredSettingsOrderFutureVersionAndBadFlags)
{
    MGCFGenerator set;
    setOptions(set, 4, 1, 0, 1);
    QByteArray bytes = testsupport::storeRecord(set);
    // The topic's part is the last five int32: version, size, three, monomials, type.
    const QByteArray tail = bytes.right(20);
    // Each field is a little-endian int32, so these bytes read 1, 4, 1, 0, 1: version 1 followed
    // by the four options set above.
    EXPECT_EQ(tail,
        QByteArray::fromHex("01000000040000000100000000000000"
                            "01000000"));

    QByteArray future = bytes;
    // This is the lowest byte of the version, the first of the five fields, so version 1 becomes
    // 2.
    future[future.size() - 20] = 2;
    MGCFGenerator loaded;
    EXPECT_THROW(testsupport::loadRecord(loaded, future), MLoadingFutureVersionException);

    // Only the lowest byte of each flag is changed, so they read as 7 and 255. The loader must
    // turn any such value into 1, because the dialog and the tests compare flags with exactly 0 or
    // 1.
    QByteArray odd = bytes;
    odd[odd.size() - 12] = 7; // m_bThree
    odd[odd.size() - 8] = char(0xFF); // m_bMonomials
    MGCFGenerator normalised;
    testsupport::loadRecord(normalised, odd);
    EXPECT_EQ(normalised.m_bThree, 1);
    EXPECT_EQ(normalised.m_bMonomials, 1);
}

TEST(CommonFactors, AnswerFormatTextsAndDefaults)
{
    MGCFGenerator gcf;
    MLCMGenerator lcm;
    EXPECT_EQ(gcf.m_nNumberSize, 3);
    EXPECT_EQ(lcm.m_nNumberSize, 2);
    // The description has no real text until a question has been generated, which is why the texts
    // below are read only after generateQuestion.
    EXPECT_EQ(gcf.description(), CString("DESCRIPTION NOT SET"));
    gcf.setAnswerFormat(8);
    EXPECT_EQ(gcf.m_nQuestionType, 1);
    // Format 3 is tried while the type is 1, so that ignoring it (still 1) can be told from
    // resetting it (0). Only 8 and 9 change the type here.
    gcf.setAnswerFormat(3);
    EXPECT_EQ(gcf.m_nQuestionType, 1);
    gcf.setAnswerFormat(9);
    EXPECT_EQ(gcf.m_nQuestionType, 0);
    setOptions(gcf, 2, 1, 1);
    seedRandom(5);
    std::unique_ptr<MQuestion> q(gcf.generateQuestion());
    EXPECT_EQ(gcf.standardDirections(), CString("Find the GCF of each."));
    EXPECT_EQ(gcf.description(), CString("Finding the GCF of Three Monomials"));
    EXPECT_EQ(q->instruction(), CString("Find the GCF: "));
    setOptions(lcm, 2, 0, 0);
    std::unique_ptr<MQuestion> r(lcm.generateQuestion());
    EXPECT_EQ(lcm.standardDirections(), CString("Find the LCM of each."));
    EXPECT_EQ(lcm.description(), CString("Finding the LCM of Two Numbers"));
    EXPECT_EQ(r->instruction(), CString("Find the LCM: "));
}

TEST(CommonFactorsDialog, PresetsSliderAndExchange)
{
    struct Row
    {
        const char* button;
        int gcf[3];
        int lcm[3];
    };
    // The three values are size, three numbers and monomials. The two topics share one dialog
    // class but not their presets: easy is size 2 for the GCF and size 0 for the LCM.
    const Row rows[] = {
        {"easy", {2, 0, 0}, {0, 0, 0}},
        {"medium", {5, 0, 1}, {4, 0, 0}},
        {"hard", {5, 1, 1}, {4, 1, 1}},
    };
    MGCFGenerator gcfSet;
    MLCMGenerator lcmSet;
    for (MGenerator* set : {static_cast<MGenerator*>(&gcfSet), static_cast<MGenerator*>(&lcmSet)}) {
        auto* dialog = static_cast<MCommonFactorOptions*>(set->optionsDialog());
        ASSERT_NE(dialog, nullptr);
        dialog->setGenerator(set);
        set->settingsToDialog();
        dialog->syncData(false);
        const bool isGcf = set == &gcfSet;
        EXPECT_EQ(dialog->windowTitle(), isGcf ? "Greatest Common Factor" : "Least Common Multiple");
        EXPECT_NE(dialog->findChild<QLabel*>(isGcf ? "label_6" : "label_7"), nullptr);
        EXPECT_EQ(dialog->findChild<QRadioButton*>("IDC_NUMBERS")->text(),
            isGcf ? "GCF of numbers" : "LCM of numbers");
        for (const Row& r : rows) {
            dialog->findChild<QPushButton*>(r.button)->click();
            const int* want = isGcf ? r.gcf : r.lcm;
            EXPECT_EQ(dialog->m_nNumberSize, want[0]) << r.button;
            EXPECT_EQ(dialog->m_bThree, want[1]) << r.button;
            EXPECT_EQ(dialog->m_bMonomials, want[2]) << r.button;
            EXPECT_EQ(dialog->findChild<QSlider*>("numRange")->value(), want[0]);
            // The label shows the limit and not the slider's position: the GCF's medium preset
            // puts the slider at 5 and the label at 80.
            EXPECT_EQ(dialog->findChild<QLabel*>("rangeLabel")->text(),
                QString::number(commonfactors::sizeLimit(want[0])));
            ASSERT_NE(dialog->example(0), nullptr);
            EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
        }
        auto* slider = dialog->findChild<QSlider*>("numRange");
        slider->setValue(8);
        // setValue does not emit sliderReleased, which Qt sends only when a user lets go of the
        // handle, so the test sends it to finish the move. Position 8 stands for 400.
        emit slider->sliderReleased();
        EXPECT_EQ(dialog->findChild<QLabel*>("rangeLabel")->text(), "400");
        dialog->findChild<QRadioButton*>("multipleChoice")->click();
        EXPECT_EQ(dialog->m_nQuestionType, 1);
        set->dialogToSettings();
        // The dialog stays connected to its set: a format change made on the set after the
        // settings were copied must show up in the dialog's own field.
        set->setAnswerFormat(9);
        EXPECT_EQ(dialog->m_nQuestionType, 0);
    }
}

TEST(CommonFactors, GoldenPictures)
{
    preferences().reset();
    struct Case
    {
        const char* name;
        bool lcm;
        int format;
    };
    const Case cases[] = {
        {"gcf_free_response", false, MQuestion::FreeResponse},
        {"gcf_multiple_choice", false, MQuestion::MultipleChoice},
        {"lcm_free_response", true, MQuestion::FreeResponse},
        {"lcm_multiple_choice", true, MQuestion::MultipleChoice},
    };
    // Both pictures of a topic use the same seed and options, so they show the same question in
    // two formats. The format is set after the draw and cannot influence the numbers.
    for (const Case& c : cases) {
        MGCFGenerator gcf;
        MLCMGenerator lcm;
        MGenerator& set = c.lcm ? static_cast<MGenerator&>(lcm) : gcf;
        setOptions(gcf, 5, 0, 1);
        setOptions(lcm, 4, 0, 1);
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(c.format);
        q->setNumber(3);
        q->setSpace(600);
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + c.name + ".png", &message))
            << c.name << ": " << message.toStdString();
    }
}

} // namespace test_commonfactors
