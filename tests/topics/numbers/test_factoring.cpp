// Factoring numbers and monomials: targets, factor lists and their wrong forms, factorizations,
// the stored record and the form's coupling of "List all factors" to numbers.
#include "topics/numbers/mfactoringgenerator.h"

#include "archivesupport.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "notation/mmathobject.h"
#include "questionimage.h"
#include "testsupport.h"

#include "framework/widgets/mnumberfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace test_factoring {

namespace {

// The caller owns the question. The cast gives null for a question of another class, so the tests,
// which use the result at once, rely on this topic making MExpQuestion objects.
std::unique_ptr<MExpQuestion> generate(MFactoringGenerator& set)
{
    return std::unique_ptr<MExpQuestion>(dynamic_cast<MExpQuestion*>(set.generateQuestion()));
}

// Joins the texts of all items without a separator, so an empty list gives an empty string. The
// tests use it to measure an answer, search it for a sign and label failures.
std::string text(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += list.itemAt(i)->text().constData();
    return out;
}

// Writes the members directly and not through the dialog, so pairs the form would rule out can be
// set here too. Kind is 0 for numbers and 1 for monomials; complexity is 0 for the factor list, 1
// for primes without exponents and 2 for prime powers. Size is the slider position that sizeLimit
// turns into a largest number.
void setOptions(MFactoringGenerator& set, int kind, int complexity, int size, int negatives, int primes)
{
    set.m_nFactorKind = kind;
    set.m_nComplexity = complexity;
    set.m_nNumberSize = size;
    set.m_bUseNegatives = negatives;
    set.m_bIncludePrimes = primes;
}

} // namespace

TEST(Factoring, SizeTable)
{
    // Indexed by slider position, so position 4 means numbers up to 30 and position 9 numbers up
    // to 1000. The other tests count on these limits when they expect certain numbers.
    const int limits[] = {10, 15, 20, 25, 30, 50, 75, 100, 400, 1000};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(MFactoringGenerator::sizeLimit(i), limits[i]);
    // A position past the table does not read beyond it but gives the fixed value 13, which is no
    // entry of the table.
    EXPECT_EQ(MFactoringGenerator::sizeLimit(10), 13);
}

TEST(Factoring, IntruderLists)
{
    // The intruder never divides the number and stands in ascending place.
    for (int n : {6, 12, 13, -12, 97, 360}) {
        // The intruder is drawn at random, so one seed would show only one of its possible places.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            seedRandom(seed);
            const CString list = MFactoringGenerator::factorListWithIntruder(n);
            std::vector<int> items;
            // The list is comma-separated text; each piece is trimmed before it is read as a
            // number.
            for (const QByteArray& item : QByteArray(list.constData()).split(','))
                items.push_back(item.trimmed().toInt());
            int intruders = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                // The comparison adds 1 for an item that leaves a remainder. For 12, a list such
                // as 1, 2, 3, 4, 5, 6, 12 counts one intruder, because 12 % 5 is 2. The absolute
                // value lets -12 be checked against the same positive items.
                intruders += std::abs(n) % items[i] != 0;
                if (i > 0)
                    EXPECT_LT(items[i - 1], items[i]) << list.constData();
            }
            EXPECT_EQ(intruders, 1) << list.constData();
            // With 1 in front and the number itself at the back, the intruder can only stand
            // strictly between them, even for a prime such as 13, whose own factors are just these
            // two.
            EXPECT_EQ(items.front(), 1);
            EXPECT_EQ(items.back(), std::abs(n));
        }
    }
    // Between 1 and 1 there is no room for an intruder, so 1 and -1 give a bare 0 in place of a
    // list.
    EXPECT_EQ(MFactoringGenerator::factorListWithIntruder(1), CString("0"));
    EXPECT_EQ(MFactoringGenerator::factorListWithIntruder(-1), CString("0"));
}

TEST(Factoring, SmallestSliderAsksSixToTen)
{
    preferences().reset();
    struct Row
    {
        // Whether primes may be asked, followed by the exact numbers that must then turn up.
        int primes;
        std::set<int> asked;
    };
    // Position 0 stops at 10, and 7 is the only prime from 6 to 10, so the flag may add 7 and
    // nothing else.
    for (const Row& r : {Row {0, {6, 8, 9, 10}}, Row {1, {6, 7, 8, 9, 10}}}) {
        MFactoringGenerator set;
        setOptions(set, 0, 0, 0, 0, r.primes);
        std::set<int> asked;
        // Two hundred draws for at most five numbers leave each of them ample chance to appear,
        // and the fixed seeds make the outcome the same on every run.
        for (unsigned seed = 1; seed <= 200; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            // The key holds the number in thousandths: 8000 stands for 8.
            asked.insert(q->duplicateKey()[3] / 1000);
        }
        // Comparing whole sets catches both a number outside the range and one that never comes
        // up.
        EXPECT_EQ(asked, r.asked);
    }
}

TEST(Factoring, ListsStayShortAndNegativesKeepPositiveFactors)
{
    preferences().reset();
    MFactoringGenerator set;
    // The last slider position allows numbers up to 1000, where factor lists are longest;
    // negatives and primes are both switched on.
    setOptions(set, 0, 0, 9, 1, 1);
    // Records that a negative number was really asked. Without it, the check for a minus sign in
    // the answers could pass on positive numbers alone.
    bool negative = false;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        // An ASSERT ends the test here, because the answer of an invalid question would say
        // nothing about the rules below.
        ASSERT_FALSE(q->hasInvalidContent());
        const std::string answer = text(q->choiceRef(q->correctIndex()));
        EXPECT_LE(answer.size(), 55u);
        EXPECT_EQ(answer.find('-'), std::string::npos);
        // Only the sign matters, so the key is not divided by 1000 first.
        negative = negative || q->duplicateKey()[3] < 0;
    }
    EXPECT_TRUE(negative);
}

TEST(Factoring, MonomialsHaveAVariableAndNoPrimeOrNegativeCoefficient)
{
    preferences().reset();
    MFactoringGenerator set;
    // Negatives are switched on deliberately: for monomials the coefficient must stay positive all
    // the same. With primes off, the two checks on it together leave 4 as the smallest possible
    // value.
    setOptions(set, 1, 1, 7, 1, 0);
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        ASSERT_FALSE(q->hasInvalidContent());
        const MExpression& p = q->problemRef().itemAt(0)->expression();
        EXPECT_TRUE(p.hasVariables(false)) << text(q->problemRef());
        // For a monomial the same key entry holds the coefficient in thousandths, so 12000 means
        // 12, and the entry after it holds the degree.
        const int coefficient = q->duplicateKey()[3] / 1000;
        EXPECT_GE(coefficient, 2);
        EXPECT_FALSE(isPrime(coefficient)) << coefficient;
        // The key must carry the degree as well, or two monomials with the same coefficient and
        // different degrees would look more alike to the duplicate check than they are.
        EXPECT_EQ(q->duplicateKey()[4], p.degree());
    }
}

TEST(Factoring, TextsPerComplexity)
{
    preferences().reset();
    struct Row
    {
        // The settings come first, then the three texts they must lead to: one on the question
        // itself and two on the set.
        int kind, complexity;
        const char* instruction;
        const char* directions;
        const char* description;
    };
    // Each complexity appears once. The middle row uses a monomial, which must alter the
    // description but not the wording of the instruction.
    const Row rows[] = {
        {0, 0, "List all positive factors: ", "List all positive factors of each.",
            "Finding All Factors of a Number"},
        {1, 1, "Write the prime factorization, without exponents: ",
            "Write the prime factorization of each.  Do not use exponents.",
            "Prime Factorization of Monomials Without Exponents"},
        {0, 2, "Write the prime-power factorization: ", "Write the prime-power factorization of each.",
            "Prime-Power Factorization with Numbers"},
    };
    for (const Row& r : rows) {
        MFactoringGenerator set;
        setOptions(set, r.kind, r.complexity, 5, 0, 1);
        seedRandom(4);
        auto q = generate(set);
        // The instruction belongs to the question, while directions and description are asked of
        // the set, here after it has made a question.
        EXPECT_EQ(q->instruction(), CString(r.instruction));
        EXPECT_EQ(set.standardDirections(), CString(r.directions));
        EXPECT_EQ(set.description(), CString(r.description));
    }
}

TEST(Factoring, StoredOrderFutureVersionAndContradictoryFlags)
{
    MFactoringGenerator set;
    // The values differ from one another where they can, so that two fields stored in the wrong
    // order would show in the bytes below.
    set.m_nQuestionType = 1;
    setOptions(set, 1, 2, 6, 1, 0);
    // The topic's own part is the last 28 bytes: seven 32-bit values with the low byte first. What
    // precedes them is left out of the comparison.
    const QByteArray bytes = testsupport::storeRecord(set);
    // Version, type, kind, complexity, negatives, size, primes.
    EXPECT_EQ(
        bytes.right(28), QByteArray::fromHex("01000000010000000100000002000000010000000600000000000000"));
    MFactoringGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // Storing the loaded set again compares every stored field at once, including those before the
    // last 28 bytes.
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    QByteArray future = bytes;
    // 28 bytes from the end is the low byte of the version, so this turns version 1 into 2, which
    // loading must refuse.
    future[future.size() - 28] = 2;
    MFactoringGenerator refused;
    EXPECT_THROW(testsupport::loadRecord(refused, future), MLoadingFutureVersionException);
    // A factor list of a monomial cannot be asked: the file keeps its monomial flag, and each
    // question lists the factors of a number as the dialog would.
    QByteArray listOfMonomial = bytes;
    // 16 bytes from the end is the low byte of the complexity, after version, type and kind with
    // four bytes each. The stored 2 becomes 0, the factor list, while the kind stays 1.
    listOfMonomial[listOfMonomial.size() - 16] = 0;
    MFactoringGenerator kept;
    testsupport::loadRecord(kept, listOfMonomial);
    EXPECT_EQ(kept.m_nComplexity, 0);
    EXPECT_EQ(kept.m_nFactorKind, 1);
    seedRandom(4);
    std::unique_ptr<MQuestion> q(kept.generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasInvalidContent());
    // Checked again after generating: the switch to numbers holds for the question only and must
    // not be written back, or saving the file would change it.
    EXPECT_EQ(kept.m_nFactorKind, 1);
}

TEST(Factoring, SeededSetsRepeatByteForByte)
{
    preferences().reset();
    QByteArray first;
    // Both rounds build a new set from the same seed, so any state carried over from the first
    // round would make the bytes differ.
    for (int round = 0; round < 2; ++round) {
        MFactoringGenerator set;
        setOptions(set, 1, 2, 7, 1, 1);
        // Seeded once for each set and not for each question; all fifteen draws come from one
        // random sequence, so an extra or missing draw anywhere shifts everything after it.
        seedRandom(321);
        for (int i = 0; i < 15; ++i) {
            MQuestion* q = set.generateQuestion();
            // An accepted question belongs to the set; a refused one stays with the caller, who
            // must delete it.
            if (!set.acceptQuestion(q))
                delete q;
        }
        const QByteArray bytes = testsupport::storeRecord(set);
        MFactoringGenerator loaded;
        testsupport::loadRecord(loaded, bytes);
        // The accepted questions are part of the record too, so they have to survive loading and
        // storing unchanged.
        EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
        if (round == 0)
            first = bytes;
        else
            EXPECT_EQ(bytes, first);
    }
}

TEST(FactoringDialog, ListAllFactorsForcesNumbersAndPresets)
{
    MFactoringGenerator set;
    auto* dialog = static_cast<MFactoringOptions*>(set.optionsDialog());
    dialog->setGenerator(&set);
    // The order matters: settingsToDialog copies the set's settings into the dialog's members, and
    // syncData(false) then shows those members in the widgets.
    set.settingsToDialog();
    dialog->syncData(false);
    EXPECT_EQ(dialog->windowTitle(), "Factoring");
    auto* numbers = dialog->findChild<QRadioButton*>("IDC_NUMBERS");
    auto* monomial = dialog->findChild<QRadioButton*>("IDC_MONOMIAL");
    // This preset selects prime powers of monomials with negatives on, hence the plus-minus sign
    // in the range label.
    dialog->findChild<QPushButton*>("hard")->click();
    EXPECT_EQ(dialog->m_nFactorKind, 1);
    EXPECT_EQ(dialog->m_nComplexity, 2);
    EXPECT_TRUE(monomial->isChecked());
    EXPECT_TRUE(numbers->isEnabled());
    EXPECT_EQ(dialog->findChild<QLabel*>("rangeLabel")->text(), QString::fromUtf8("\u00B1100"));
    // A factor list makes sense for numbers only, so the click must both move the choice to
    // numbers and lock the two buttons.
    dialog->findChild<QRadioButton*>("IDC_ALLFACTORS")->click();
    EXPECT_EQ(dialog->m_nFactorKind, 0);
    EXPECT_TRUE(numbers->isChecked());
    EXPECT_FALSE(numbers->isEnabled());
    EXPECT_FALSE(monomial->isEnabled());
    // Leaving the factor list must unlock the choice again; otherwise monomials would stay out of
    // reach.
    dialog->findChild<QRadioButton*>("IDC_PRIMEPOWER")->click();
    EXPECT_TRUE(monomial->isEnabled());
    // A click toggles the box. The preset had ticked it, so this turns negatives off and the sign
    // disappears from the label.
    dialog->findChild<QCheckBox*>("IDC_USENEG")->click();
    EXPECT_EQ(dialog->m_bUseNegatives, 0);
    EXPECT_EQ(dialog->findChild<QLabel*>("rangeLabel")->text(), "100");
    dialog->findChild<QPushButton*>("medium")->click();
    EXPECT_EQ(dialog->m_nComplexity, 1);
    EXPECT_EQ(dialog->m_nNumberSize, 6);
    EXPECT_EQ(dialog->m_bIncludePrimes, 1);
    ASSERT_NE(dialog->example(0), nullptr);
    EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
    // Only this call carries the dialog's members back into the set.
    set.dialogToSettings();
    EXPECT_EQ(set.m_nComplexity, 1);
}

// A set of numbers holds one question a number: what the dialog may ask for is what a set reaches.
TEST(Factoring, CapacityIsWhatASetReaches)
{
    preferences().reset();
    struct Row
    {
        const char* why;
        // The settings in the order setOptions takes them.
        int kind, complexity, size, negatives, primes;
        int capacity;
    };
    // The capacities can be counted by hand. From 15 to 30 there are 16 numbers, and without the
    // primes 17, 19, 23 and 29 there remain 12. From 6 to 10 without 7 there are 4, doubled to 8
    // by negatives. From 25 to 50 there are 26.
    const Row rows[] = {
        {"the defaults: 15 to 30, no primes", 0, 0, 4, 0, 0, 12},
        {"smallest, primes too", 0, 0, 0, 0, 1, 5},
        {"negatives double the numbers", 0, 1, 0, 1, 0, 8},
        {"prime-power of numbers, 25 to 50", 0, 2, 5, 0, 1, 26},
        {"monomials reach more than a set holds", 1, 2, 0, 0, 0, MFactoringGenerator::kManyQuestions},
    };
    for (const Row& r : rows) {
        MFactoringGenerator set;
        setOptions(set, r.kind, r.complexity, r.size, r.negatives, r.primes);
        EXPECT_EQ(MFactoringGenerator::questionCapacity(set), r.capacity) << r.why;
        // The loop below stops at 99 questions, so a larger capacity cannot be confirmed by
        // filling a set.
        if (r.capacity > 99)
            continue;
        seedRandom(7);
        // Far more tries than numbers, because draws repeat and acceptQuestion refuses the
        // repeats.
        for (int i = 0; i < 400 && set.questionCount() < 99; ++i) {
            MQuestion* q = set.generateOne();
            if (!set.acceptQuestion(q))
                delete q;
        }
        // The count must match exactly: too few would mean the dialog allows a quantity that no
        // set reaches, too many that it refuses one that could be made.
        EXPECT_EQ(set.questionCount(), r.capacity) << r.why;
    }
}

TEST(FactoringDialog, TakesNoMoreQuestionsThanTheOptionsMake)
{
    MFactoringGenerator set;
    auto* dialog = static_cast<MFactoringOptions*>(set.optionsDialog());
    dialog->setGenerator(&set);
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    QLineEdit* quantity = dialog->quantityEdit();
    ASSERT_NE(quantity, nullptr);
    quantity->setText("99");
    EXPECT_FALSE(dialog->okButton()->isEnabled()) << "the defaults make 12 questions";
    // The refusal must name the limit, so that the user learns which quantity would be accepted.
    EXPECT_NE(dialog->quantityField()->refusal().indexOf("12"), -1)
        << dialog->quantityField()->refusal().toStdString();
    // The limit itself is still allowed; only numbers above it are refused.
    quantity->setText("12");
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    // Monomials lift the limit at once.
    dialog->findChild<QRadioButton*>("IDC_PRIMEPOWER")->click();
    // The monomial button is locked while the factor list is selected, so the prime-power click
    // has to come first.
    dialog->findChild<QRadioButton*>("IDC_MONOMIAL")->click();
    quantity->setText("99");
    EXPECT_TRUE(dialog->okButton()->isEnabled());
}

TEST(Factoring, GoldenPictures)
{
    preferences().reset();
    // Both formats start from the same seed and settings, and the format is set only after
    // generating, so the two pictures should show the same question laid out in two ways.
    for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
        MFactoringGenerator set;
        setOptions(set, 1, 2, 6, 0, 0);
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(format);
        q->setNumber(2);
        q->setSpace(600);
        // Revealed answers become part of the picture, so a change in the answer is caught as well
        // as one in the problem.
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        const char* name
            = format == MQuestion::FreeResponse ? "factoring_free_response" : "factoring_multiple_choice";
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + name + ".png", &message))
            << name << ": " << message.toStdString();
    }
}

} // namespace test_factoring
