// Settings of the geometry topics that hold few questions: the capacity each reports is what a set
// of them reaches, and the dialog takes no larger quantity.
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "framework/topic/mquantitycap.h"
#include "framework/widgets/mnumberfield.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/mpythagoreangenerator.h"
#include "topics/geometry/mquadrilateralgenerator.h"
#include "topics/geometry/msquarerootgenerator.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_geometryquantities {

namespace {

// A set filled as far as its options allow: every question it accepts, from many draws.
int reached(MGenerator& set)
{
    // A fixed seed makes the count the same on each run.
    seedRandom(11);
    // Two limits end the loop: 99 questions in the set, or 300 draws. The second is needed because
    // a set with few possible questions goes on refusing repeats and would never get to 99.
    for (int i = 0; i < 300 && set.questionCount() < 99; ++i) {
        MQuestion* q = set.generateOne();
        // A refused question still belongs to the caller and is deleted here, while an accepted
        // one is left to the set.
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

// One setting of a topic: how to build the generator, how to ask for its capacity, and the number
// expected. The two functions hide the generator's type, so one table can hold all topics.
struct Row
{
    const char* why;
    std::function<std::unique_ptr<MGenerator>()> make;
    std::function<int(const MGenerator&)> capacity;
    int expected;
};

// Wraps the static questionCapacity of a generator class in a common signature. The cast is
// unchecked, so a row must name the same class here as in made.
template <class G> std::function<int(const MGenerator&)> capacityOf()
{
    return [](const MGenerator& set) { return G::questionCapacity(static_cast<const G&>(set)); };
}

// Returns a factory that default-constructs a generator and then applies setUp to it. The factory
// keeps its own copy of setUp and builds a new object on each call, so both tests can use a row
// without seeing each other's changes.
template <class G> std::function<std::unique_ptr<MGenerator>()> made(std::function<void(G&)> setUp)
{
    return [setUp] {
        auto set = std::make_unique<G>();
        setUp(*set);
        return std::unique_ptr<MGenerator>(std::move(set));
    };
}

using Roots = MSquareRootGenerator;
using Angles = MAngleMeasureGenerator;
using Pythagoras = MPythagoreanGenerator;
using Quadrilaterals = MQuadrilateralsGenerator;

// Leaves kind 0 as the only one in use. Rows for other kinds start from this and then switch flags
// on or off.
void squaresOnly(Quadrilaterals& q, int complexity)
{
    for (qint32& use : q.m_bUse)
        use = 0;
    q.m_bUse[0] = 1;
    q.m_nComplexity = complexity;
}

// The table is built on the first call and shared afterwards. The dialog test picks rows by
// position, so a new row belongs at the end, or the positions used there must be changed too.
const std::vector<Row>& rows()
{
    // Counts that can be worked out by hand: 0 to 144 holds the squares of 0 to 12, which is 13,
    // and negative roots add 12 more, since 0 has none, giving 25. Angles from 15 to 180 by fives
    // are (180 - 15) / 5 + 1 = 34.
    static const std::vector<Row> table {
        {"square roots at the defaults: the perfect squares 0 to 144", made<Roots>([](Roots&) {}),
            capacityOf<Roots>(), 13},
        {"square roots, negative roots too", made<Roots>([](Roots& r) { r.m_bUseNeg = 1; }),
            capacityOf<Roots>(), 25},
        {"square roots to the nearest whole number, 0 to 20", made<Roots>([](Roots& r) {
             r.m_nNumRange = 0;
             r.m_nAccuracy = Roots::Whole;
         }),
            capacityOf<Roots>(), 11},
        // 16/4 is 4, a whole number's root: left out.
        {"square roots of fractions of perfect squares, 1 to 4 over 2 to 4", made<Roots>([](Roots& r) {
             // Roots 1 to 4 over 2 to 4 make twelve pairs. Four of them are whole numbers (2/2,
             // 3/3, 4/4, 4/2) and 2/4 repeats 1/2, which leaves seven: 1/2, 1/3, 1/4, 2/3, 3/4,
             // 3/2 and 4/3.
             r.m_nNumRange = 0;
             r.m_nNumberFormat = Roots::Fractions;
         }),
            capacityOf<Roots>(), 7},
        {"square roots of decimals: more than a set holds", made<Roots>([](Roots& r) {
             r.m_nNumberFormat = Roots::Decimals;
             r.m_nAccuracy = Roots::Tenths;
         }),
            capacityOf<Roots>(), topicquantity::kMany},
        {"angle measure at the defaults: 15 to 180 by fives", made<Angles>([](Angles&) {}),
            capacityOf<Angles>(), 34},
        {"angle measure, acute by tens", made<Angles>([](Angles& a) {
             // Eight multiples of ten lie between 0 and 90, from 10 to 80.
             a.m_nAnglesAre = 3;
             a.m_nAngleTypes = 0;
         }),
            capacityOf<Angles>(), 8},
        {"the smallest Pythagorean check: 3, 4, 5 and 3, 4, 6", made<Pythagoras>([](Pythagoras& p) {
             p.m_nComplexity = Pythagoras::Verify;
             p.m_nNumbersGiven = Pythagoras::Integers;
             p.m_nNumRange = 0;
         }),
            capacityOf<Pythagoras>(), 2},
        {"a Pythagorean check up to 10: 3, 4, 5 twice as large as well", made<Pythagoras>([](Pythagoras& p) {
             // 6, 8, 10 also fits this range (36 + 64 = 100), which takes the count from 2 to 4.
             p.m_nComplexity = Pythagoras::Verify;
             p.m_nNumbersGiven = Pythagoras::Integers;
             p.m_nNumRange = 2;
             p.m_nGiven = Pythagoras::Measurements;
         }),
            capacityOf<Pythagoras>(), 4},
        {"the hypotenuse of legs up to 6", made<Pythagoras>([](Pythagoras& p) {
             p.m_nComplexity = Pythagoras::Hypotenuse;
             p.m_nNumbersGiven = Pythagoras::Integers;
             p.m_nNumRange = 0;
         }),
            capacityOf<Pythagoras>(), 18},
        {"Pythagorean questions at the defaults: more than a set holds", made<Pythagoras>([](Pythagoras&) {}),
            capacityOf<Pythagoras>(), topicquantity::kMany},
        {"quadrilaterals with no kind checked are squares to name",
            made<Quadrilaterals>([](Quadrilaterals& q) {
                for (qint32& use : q.m_bUse)
                    use = 0;
            }),
            capacityOf<Quadrilaterals>(), 1},
        {"squares only with a missing angle",
            made<Quadrilaterals>([](Quadrilaterals& q) { squaresOnly(q, 1); }), capacityOf<Quadrilaterals>(),
            1},
        {"squares and rectangles share their angles", made<Quadrilaterals>([](Quadrilaterals& q) {
             // A missing angle is 90 degrees in both kinds, so allowing rectangles adds no new
             // question.
             squaresOnly(q, 1);
             q.m_bUse[1] = 1;
         }),
            capacityOf<Quadrilaterals>(), 1},
        {"rhombuses to name, one for each angle from 30 to 60", made<Quadrilaterals>([](Quadrilaterals& q) {
             // The flag moves from kind 0 to kind 2. The angles 30 to 60, both ends included, make
             // 31.
             squaresOnly(q, 0);
             q.m_bUse[0] = 0;
             q.m_bUse[2] = 1;
         }),
            capacityOf<Quadrilaterals>(), 31},
        {"quadrilaterals at the defaults: more than a set holds",
            made<Quadrilaterals>([](Quadrilaterals&) {}), capacityOf<Quadrilaterals>(), topicquantity::kMany},
    };
    return table;
}

} // namespace

TEST(GeometryQuantities, CapacityIsWhatASetReaches)
{
    // Preferences outlive a single test, so they are reset to keep values set elsewhere from
    // changing the counts.
    preferences().reset();
    for (const Row& r : rows()) {
        std::unique_ptr<MGenerator> set = r.make();
        EXPECT_EQ(r.capacity(*set), r.expected) << r.why;
        const int made = reached(*set);
        // The fill stops at 99, so a larger capacity can be confirmed only up to there. Below that
        // the match is exact: a capacity set too high leaves the set short of it, and one set too
        // low is overshot.
        if (r.expected > 99)
            EXPECT_EQ(made, 99) << r.why;
        else
            EXPECT_EQ(made, r.expected) << r.why;
    }
}

// The dialog at a few-question setting refuses more, in words, and a setting with more lifts it.
TEST(GeometryQuantities, TheDialogTakesNoMoreThanTheOptionsMake)
{
    struct DialogRow
    {
        const char* why;
        std::function<std::unique_ptr<MGenerator>()> make;
        // Must agree with the expected count of the table row that make is taken from, as it is
        // written out a second time.
        int cap;
        // A click on the named control lifts the cap to 99 or more.
        const char* lifter;
    };
    // Positions 0, 5, 7 and 12 of the table. The names and caps here have to follow if its order
    // changes.
    const DialogRow dialogRows[] = {
        {"square roots at the defaults", rows()[0].make, 13, "IDC_TENTHS"},
        {"angle measure at the defaults", rows()[5].make, 34, "IDC_ANY"},
        {"the smallest Pythagorean check", rows()[7].make, 2, "IDC_DECIMALS"},
        {"squares only with a missing angle", rows()[12].make, 1, "IDC_QUAD"},
    };
    for (const DialogRow& r : dialogRows) {
        SCOPED_TRACE(r.why);
        std::unique_ptr<MGenerator> set = r.make();
        MQueryOptions* dialog = set->optionsDialog();
        ASSERT_NE(dialog, nullptr);
        // The generator's settings have to be in the dialog before optionsChanged runs, because
        // the cap being tested depends on them.
        dialog->setGenerator(set.get());
        set->settingsToDialog();
        dialog->syncData(false);
        dialog->optionsChanged();
        QLineEdit* quantity = dialog->quantityEdit();
        ASSERT_NE(quantity, nullptr);
        quantity->setText("99");
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        const QString refusal = dialog->quantityField()->refusal();
        // The message must name the cap itself, so at the default square roots it reads "99 is
        // more than 13".
        EXPECT_EQ(refusal,
            QStringLiteral("99 is more than %1, the most different questions these options can make.")
                .arg(r.cap));
        // The cap is inclusive: the exact number is accepted.
        quantity->setText(QString::number(r.cap));
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        auto* lifter = dialog->findChild<QAbstractButton*>(QString::fromLatin1(r.lifter));
        ASSERT_NE(lifter, nullptr);
        lifter->click();
        // The field holds the cap at this point, so 99 is entered again to be judged against the
        // changed options.
        quantity->setText("99");
        EXPECT_TRUE(dialog->okButton()->isEnabled());
    }
}

} // namespace test_geometryquantities
