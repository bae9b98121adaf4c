// The two- and multi-step inequality topics: the exact solution of two sides, the kinds of problem
// the settings ask for, the answers that hold for every number or none and their number lines, the
// strictness of wrong choices and the blank line of the student.
#include "inequalitytopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "notation/mheldmaths.h"
#include "objects/msolutionset.h"
#include "recordingdevice.h"
#include "topics/inequalities/mmultistepinequalitiesgenerator.h"
#include "topics/inequalities/monestepinequalitiesgenerator.h"
#include "topics/inequalities/mtwostepinequalitiesgenerator.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace test_inequalitysteps {

using equationkit::Rational;
using equationkit::Side;
using inequalitykit::Exact;
using inequalitykit::Reach;

namespace {

// Gives the maths written by the first item of a problem or choice, or null when there is no item
// or it holds none. The pointer is borrowed from the list's item and must not be deleted or kept
// longer than the question.
const MPrintable* writtenOf(const MMathList& list)
{
    const MMathObject* item = list.itemAt(0);
    const MHeldMaths* held = item ? item->heldMaths() : nullptr;
    return held ? &held->printable() : nullptr;
}

// Null means either that nothing is written or that something other than an inequality is, since
// dynamic_cast passes a null pointer through.
const MInequality* inequalityOf(const MMathList& list)
{
    return dynamic_cast<const MInequality*>(writtenOf(list));
}

// Non-null marks a special answer, one that holds for every number or for none; an ordinary
// solution is an MInequality and gives null here.
const MSolutionSet* setOf(const MMathList& list)
{
    return dynamic_cast<const MSolutionSet*>(writtenOf(list));
}

// The text runs a painting sends in red (the key's colour) or in any colour, spaces left out.
QString paintedText(const std::function<void(QPainter&)>& paint, bool redOnly)
{
    testsupport::RecordingDevice device(6000);
    {
        // The inner block destroys the painter, and so ends the painting, before the recorded runs
        // are read.
        QPainter painter(&device);
        setupPainter(&painter, 0, 1.0);
        paint(painter);
    }
    QString out;
    for (const testsupport::RecordedText& t : device.engine.texts) {
        // Thresholds instead of one exact colour: pure red (255, 0, 0) passes and black fails on
        // the first test.
        const bool red = t.colour.red() > 200 && t.colour.green() < 80 && t.colour.blue() < 80;
        if (!redOnly || red)
            out += t.text;
    }
    // The runs are joined in painting order with no regard to position, and spaces are dropped, so
    // the same maths drawn in two places gives the same string.
    out.remove(QLatin1Char(' '));
    return out;
}

// Paints the question as a free-response item and returns only its red text, which is empty when
// nothing is red. It changes the question's format, number and revealed state, so whatever depends
// on the earlier state has to be read before the call.
QString keyText(MExpQuestion& q, bool revealed)
{
    q.setAnswerFormat(MQuestion::FreeResponse);
    q.setAnswersRevealed(revealed);
    q.setNumber(1);
    return paintedText(
        [&](QPainter& p) { q.paintQuestion(&p, MIntPoint(500, -500), false, true, false); }, true);
}

} // namespace

// The free-response key of a solve-and-graph question: the graph alone does not say what was solved
// (and "No solution." graphs nothing), so the solution is written in red beside it; the student's
// page shows none of it.
TEST(InequalityKeys, TheGraphedKeyWritesItsSolution)
{
    MPreferences::instance().setNumChoices(5);
    const struct Row
    {
        const char* why;
        std::function<std::unique_ptr<MGenerator>()> make;
    } rows[] = {
        {"one step", [] { return std::unique_ptr<MGenerator>(new MOneStepInequalitiesGenerator); }},
        {"two steps", [] { return std::unique_ptr<MGenerator>(new MTwoStepInequalitiesGenerator); }},
        {"multi-step, every number or none",
            [] {
                // With the letter on both sides it can cancel, which is what leaves a statement
                // true for every number or for none.
                auto g = std::make_unique<MMultiStepInequalitiesGenerator>();
                g->m_bBothSides = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    // Counts the special answers met, so that the test fails if the seeds never draw one and the
    // case the third row is there for goes unchecked.
    int specialKeys = 0;
    for (const Row& r : rows) {
        for (unsigned seed = 0; seed < 40; ++seed) {
            std::unique_ptr<MGenerator> g = r.make();
            // Seeding just before generating makes each question depend on its seed and row alone,
            // so the seed printed in a failure is enough to draw it again.
            seedRandom(seed);
            auto q = inequalitytest::generated(*g);
            ASSERT_FALSE(inequalitytest::refused(*q)) << r.why << " " << seed;
            ASSERT_NE(q->numberLine(), nullptr) << r.why;
            const MMathObject* written = q->choiceRef(q->correctIndex()).itemAt(0);
            ASSERT_NE(written, nullptr);
            // The expected text comes from drawing the correct choice's first item by itself, in
            // any colour. The numbers of the choice's line are therefore not part of it.
            const QString want = paintedText(
                [&](QPainter& p) {
                    MIntPoint at(0, -500);
                    written->draw(&p, at, 0);
                },
                false);
            ASSERT_FALSE(want.isEmpty());
            specialKeys += setOf(q->choiceRef(q->correctIndex())) != nullptr;
            // Compared for equality, not containment: any other red text in the key fails as well.
            // The same question painted unrevealed must then show no red at all.
            EXPECT_EQ(keyText(*q, true), want) << r.why << " " << seed;
            EXPECT_EQ(keyText(*q, false), QString()) << r.why << " " << seed;
        }
    }
    EXPECT_GT(specialKeys, 0) << "no key held for every number or none";
}

// The red solution written under the key's line stands clear of the line's numbers: "x ≤ −23"
// against the "−26" below the first tick reads as one jumble.
TEST(InequalityKeys, TheWrittenSolutionKeepsClearOfTheLinesNumbers)
{
    MPreferences::instance().setNumChoices(5);
    int checked = 0;
    for (unsigned seed = 0; seed < 30; ++seed) {
        MOneStepInequalitiesGenerator g;
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q)) << seed;
        q->setAnswerFormat(MQuestion::FreeResponse);
        q->setAnswersRevealed(true);
        q->setNumber(1);
        // Painted here directly instead of through keyText(), because the boxes of the runs are
        // needed and not only their text.
        testsupport::RecordingDevice device(6000);
        {
            QPainter painter(&device);
            setupPainter(&painter, 0, 1.0);
            q->paintQuestion(&painter, MIntPoint(500, -500), false, true, false);
        }
        std::vector<QRectF> red, numbers;
        for (const testsupport::RecordedText& t : device.engine.texts) {
            // Sorts the runs into the red solution and the black numbers. A black run counts as a
            // number if it parses as an integer or starts with the minus sign U+2212, so both 26
            // and −26 are caught.
            const bool isRed = t.colour.red() > 200 && t.colour.green() < 80 && t.colour.blue() < 80;
            bool number = false;
            t.text.toInt(&number);
            if (isRed)
                red.push_back(t.box);
            else if (number || t.text.startsWith(QChar(0x2212)))
                numbers.push_back(t.box);
        }
        ASSERT_FALSE(red.empty()) << seed;
        // The line's numbers are the lowest black runs; the written solution comes under them all.
        double lowestNumber = 0;
        // Device y grows downwards, so the lowest number has the largest bottom edge. Each red run
        // must start strictly below it; touching counts as running into it.
        for (const QRectF& n : numbers)
            lowestNumber = std::max(lowestNumber, n.bottom());
        for (const QRectF& r : red)
            EXPECT_GT(r.top(), lowestNumber) << seed << ": the solution runs into the numbers above it";
        ++checked;
    }
    EXPECT_EQ(checked, 30);
}

// Each row reads p1·x + q1 relation p2·x + q2. For 3x + 1 < x + 7, collecting gives 2x < 6 and the
// ray x < 3. For x + 1 ≤ 3x + 7 the letter's multiplier is −2, so −2x ≤ 6 turns into x ≥ −3.
TEST(InequalityKey, TwoSidesGiveARayOrHoldForEveryNumberOrNone)
{
    using namespace equationkit;
    const MExpression x("x");
    struct Row
    {
        const char* why;
        Rational p1, q1, p2, q2;
        int relation;
        Reach want;
        // This and the value are compared only when a ray is wanted; an answer of every number or
        // none has neither a direction nor an end.
        int wantRelation;
        Rational value;
    };
    const Row rows[] = {
        {"the letter on both sides", 3, 1, 1, 7, MInequality::Less, Reach::Ray, MInequality::Less, 3},
        {"more letters on the right turns it", 1, 1, 3, 7, MInequality::LessOrEqual, Reach::Ray,
            MInequality::GreaterOrEqual, -3},
        {"a fraction boundary", 2, 0, -1, 1, MInequality::Greater, Reach::Ray, MInequality::Greater,
            Rational(1, 3)},
        // The letter cancels: the numbers left decide, equality included only by <= and >=.
        {"0 < 0 holds for none", 2, 5, 2, 5, MInequality::Less, Reach::Never, 0, 0},
        {"0 <= 0 holds for all", 2, 5, 2, 5, MInequality::LessOrEqual, Reach::Always, 0, 0},
        {"5 > 3 holds for all", 2, 5, 2, 3, MInequality::Greater, Reach::Always, 0, 0},
        {"3 >= 5 holds for none", -1, 3, -1, 5, MInequality::GreaterOrEqual, Reach::Never, 0, 0},
    };
    // Builds p·x + q from exact rationals. A zero constant is left out, so that 2x + 0 becomes the
    // single term 2x.
    auto side = [&](const Rational& p, const Rational& q) {
        Side s;
        s.append(letterTerm(x, p, Fractions));
        if (!q.isZero())
            s.append(numberTerm(q, Fractions));
        return s;
    };
    for (const Row& r : rows) {
        const Side left = side(r.p1, r.q1);
        const Side right = side(r.p2, r.q2);
        Exact e;
        EXPECT_EQ(inequalitykit::exactSolution(left, right, r.relation, e), r.want) << r.why;
        // The relation and value of e are looked at only for a ray, since the other two results
        // are told by the return value alone.
        if (r.want == Reach::Ray) {
            EXPECT_EQ(e.relation, r.wantRelation) << r.why;
            EXPECT_EQ(e.value, r.value) << r.why;
        }
    }
}

// Runs 80 seeds for each format. The solution may point the other way than the problem, but
// whether the end is included must be the same in the problem, the key and the wrong choices.
TEST(TwoStepInequalities, KeysSolveTheProblemAndWrongChoicesKeepTheStrictness)
{
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* why;
        int format;
        int directions;
    };
    const Row rows[] = {
        {"integers, graphed", 0, 0},
        {"fractions, graphed", 1, 0},
        {"decimals, solve only", 2, 1},
    };
    for (const Row& r : rows) {
        int turned = 0;
        for (unsigned seed = 0; seed < 80; ++seed) {
            MTwoStepInequalitiesGenerator g;
            g.m_nNumberFormat = r.format;
            g.m_nDirections = r.directions;
            // Negative divisors are allowed so that turned relations come up often enough for the
            // count at the end of the loop.
            g.m_bDivNeg = 1;
            seedRandom(seed);
            auto q = inequalitytest::generated(g);
            ASSERT_FALSE(inequalitytest::refused(*q)) << r.why << " " << seed;
            // With fractions only "multiply, then add" is drawn, as for the equations.
            if (r.format == 1)
                EXPECT_EQ(q->duplicateKey()[1], 1) << r.why;
            EXPECT_EQ(q->duplicateKey()[0], 127);
            const MInequality* key = inequalityOf(q->choiceRef(q->correctIndex()));
            const MInequality* problem = inequalityOf(q->problemRef());
            ASSERT_NE(key, nullptr);
            ASSERT_NE(problem, nullptr);
            // Adds one when the relation points the other way in the key than in the problem: −2x
            // < 6 is solved by x > −3, a less type against a greater type.
            turned += problem->isLessType() != key->isLessType();
            for (int i = 0; i < 5; ++i) {
                const MInequality* w = inequalityOf(q->choiceRef(i));
                ASSERT_NE(w, nullptr) << r.why;
                // A wrong choice may turn the direction or change the value, but a problem with <
                // never offers a choice with ≤, which would differ from the key only by its end
                // point.
                EXPECT_EQ(w->isInclusive(), problem->isInclusive()) << r.why << " " << seed;
                // Tested as an equality so that it works both ways: a choice without a line fails
                // in the graph mode, and a choice with one fails in solve only.
                const bool lined = inequalitytest::lineOf(q->choiceRef(i)) != nullptr;
                EXPECT_EQ(lined, r.directions == 0) << r.why;
            }
            EXPECT_EQ(q->numberLine() != nullptr, r.directions == 0) << r.why;
            EXPECT_EQ(q->space(), 800);
        }
        // Guards the strictness check against running on problems whose relation never turns.
        EXPECT_GT(turned, 10) << r.why << ": dividing by a negative or the letter on the right turns it";
    }
}

TEST(MultiStepInequalities, WithoutSpecialsNeverAnAnswerForEveryNumberOrNone)
{
    MPreferences::instance().setNumChoices(5);
    for (unsigned seed = 0; seed < 120; ++seed) {
        MMultiStepInequalitiesGenerator g;
        g.m_bIdentityNoSolution = 0;
        // The remainder and the quotient together run through the six pairs of complexity and
        // both-sides: seed 4 gives complexity 1 with both sides on. The 120 seeds meet each pair
        // 20 times.
        g.m_nComplexity = int(seed % 3);
        g.m_bBothSides = int(seed / 3 % 2);
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q)) << seed;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(setOf(q->choiceRef(i)), nullptr) << seed;
            EXPECT_NE(inequalityOf(q->choiceRef(i)), nullptr) << seed;
        }
    }
}

// Generates 500 questions per complexity and remembers the first key seen for each print. A later
// question with the same print must carry that same key. The opposite, two prints sharing one key,
// is not looked at.
TEST(MultiStepInequalities, TheSamePrintedInequalityHasTheSameKey)
{
    // 3(n - 1) < 2(2n - 2) is drawn with either side first: the set refuses a question by its key,
    // so a key of the draws lets one print be asked twice.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        int complexity, bothSides;
    };
    for (const Row& r : {Row {2, 1}, Row {1, 1}, Row {0, 1}}) {
        SCOPED_TRACE("complexity " + std::to_string(r.complexity));
        MMultiStepInequalitiesGenerator g;
        g.m_nSize = 0;
        g.m_nComplexity = r.complexity;
        g.m_bBothSides = r.bothSides;
        g.m_nDirections = 1;
        // Seeded once for the whole run and not per question: the draws have to go on from one
        // another, because the repeats wanted here arise between different questions.
        seedRandom(84);
        std::map<std::string, std::array<qint32, 7>> keyOfPrint;
        for (int i = 0; i < 500; ++i) {
            auto q = inequalitytest::generated(g);
            ASSERT_FALSE(inequalitytest::refused(*q));
            // One letter drawn per question: the same inequality in another letter is the same question.
            std::string printed = q->problemText().constData();
            // Maps each lower-case letter to x, so 3(n - 1) and 3(y - 1) count as one print.
            for (char& c : printed)
                if (c >= 'a' && c <= 'z')
                    c = 'x';
            // emplace() inserts only a print not seen before, but in both cases returns the stored
            // entry. The first sighting is therefore compared with itself and each later one with
            // the first.
            const auto seen = keyOfPrint.emplace(printed, q->duplicateKey());
            EXPECT_EQ(seen.first->second, q->duplicateKey()) << printed;
        }
    }
}

// Walks 400 questions with the letter on both sides. Special choices are checked wherever they
// appear, right or wrong; the counts at the end take in only the questions whose correct answer is
// special.
TEST(MultiStepInequalities, SpecialAnswersAreGraphedBlankOrCovered)
{
    MPreferences::instance().setNumChoices(5);
    int specials = 0;
    int none = 0;
    int questions = 0;
    for (unsigned seed = 0; seed < 400; ++seed) {
        MMultiStepInequalitiesGenerator g;
        g.m_nComplexity = int(seed % 3);
        g.m_bBothSides = 1;
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q)) << seed;
        ++questions;
        std::set<int> kinds;
        for (int i = 0; i < 5; ++i) {
            const MSolutionSet* s = setOf(q->choiceRef(i));
            if (!s)
                continue;
            // insert() reports false for a state already present, so a question can offer each
            // kind of special set at most once.
            EXPECT_TRUE(kinds.insert(s->state()).second) << seed << ": the same set offered twice";
            const MLineGraph* line = inequalitytest::lineOf(q->choiceRef(i));
            ASSERT_NE(line, nullptr);
            // Every number is drawn as a single interval open-ended on both sides. The other state
            // must be the empty set, whose line carries no interval at all.
            if (s->state() == MSolutionSet::AllReals) {
                ASSERT_EQ(line->intervals().size(), 1u);
                EXPECT_TRUE(line->intervals().front()->isLowUnbounded());
                EXPECT_TRUE(line->intervals().front()->isHighUnbounded());
                EXPECT_DOUBLE_EQ(line->widthInches(), 0.6);
            } else {
                EXPECT_TRUE(s->isEmpty());
                EXPECT_TRUE(line->intervals().empty());
                EXPECT_DOUBLE_EQ(line->widthInches(), 1.0);
            }
        }
        if (setOf(q->choiceRef(q->correctIndex()))) {
            ++specials;
            none += setOf(q->choiceRef(q->correctIndex()))->isEmpty();
            // The student still gets a line, and it must be blank for both kinds. For a question
            // with no solution the correct graph is blank as well.
            const MLineGraph* blank = q->numberLine();
            ASSERT_NE(blank, nullptr);
            EXPECT_TRUE(blank->intervals().empty());
        }
    }
    // About one question in five asks for one, half of each kind.
    EXPECT_GT(specials, questions / 10);
    // Of 400 questions, more than 40 and fewer than 120 must be special, around an expected 80.
    // With 80 specials, more than 16 and fewer than 64 of them must have no solution. The margins
    // are wide enough for the scatter of the draws but catch a kind that has vanished or taken
    // over.
    EXPECT_LT(specials, questions * 3 / 10);
    EXPECT_GT(none, specials / 5);
    EXPECT_LT(none, specials * 4 / 5);
}

TEST(MultiStepInequalities, DecimalSidesAndAnswersKeepTheirPlaces)
{
    MPreferences::instance().setNumChoices(5);
    for (unsigned seed = 0; seed < 60; ++seed) {
        MMultiStepInequalitiesGenerator g;
        g.m_nNumberFormat = 2;
        g.m_nComplexity = int(seed % 3);
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q)) << seed;
        const std::string printed = inequalitytest::ascii(q->problemRef().itemAt(0));
        // No number of more than three places anywhere, in the problem or the choices.
        auto places = [](const std::string& s) {
            // Returns the longest run of digits after any point in the text: "0.125x < 2.5" gives
            // 3, and text without a point gives 0.
            int most = 0;
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] == '.') {
                    int n = 0;
                    // Moves i over the digits it counts, so the outer loop goes on behind them.
                    // The cast is needed because isdigit() is undefined for negative char values.
                    while (i + 1 < s.size() && isdigit(static_cast<unsigned char>(s[i + 1]))) {
                        ++n;
                        ++i;
                    }
                    most = std::max(most, n);
                }
            return most;
        };
        EXPECT_LE(places(printed), 3) << printed;
        for (int i = 0; i < 5; ++i)
            EXPECT_LE(places(inequalitytest::ascii(q->choiceRef(i).itemAt(0))), 3) << printed;
    }
}

} // namespace test_inequalitysteps
