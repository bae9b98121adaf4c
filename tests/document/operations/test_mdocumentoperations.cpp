// Whole-document operations on documents of fixed-height questions: fitting to a page count,
// regrouping, consolidating, scrambling and scaling.
#include "spacedtopic.h"

#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace test_mdocumentoperations {

using namespace docops;

namespace {

// Collects the document's messages while it exists and puts opstest::failOnMessage back as the
// sink when it goes. The sink holds a pointer to this object, so it must stay where it was built
// and must not be copied.
struct Messages
{
    Messages()
    {
        MDocument::setMessageSink([this](const QString& title, const QString& text) {
            titles.append(title);
            texts.append(text);
        });
    }
    ~Messages() { MDocument::setMessageSink(opstest::failOnMessage); }
    QStringList titles;
    QStringList texts;
};

// Answers the length question with answer, and counts what it was asked.
struct Asker
{
    // The callback stored in ask writes to the counters through this, so tests pass asker.ask and
    // read the counters from the same object. A copy would still count in the original.
    explicit Asker(int answer)
        : ask([this, answer](double shortest, int roundUp) {
            ++calls;
            lastShortest = shortest;
            lastRoundUp = roundUp;
            return answer;
        })
    {
    }
    int calls = 0;
    double lastShortest = 0.0;
    int lastRoundUp = 0;
    LengthAsker ask;
};

} // namespace

class OperationsTest : public testing::Test
{
protected:
    // Each test gets its own document. Loops within a test have to call resetToNew() themselves
    // before they fill it again.
    void SetUp() override { document.resetToNew(); }
    MDocument document;
};

namespace {

// Gives the sets in document order. The pointers still belong to the document and go stale once it
// drops a set.
QList<MGenerator*> setsOf(const MDocument& d)
{
    QList<MGenerator*> out;
    for (int i = 0; i < d.setCount(); ++i)
        out.append(d.setAt(i));
    return out;
}

} // namespace

// ---- Fitting ----

TEST(OfferedLengthTest, RoundsUpAndSkipsALengthWithinATenth)
{
    // The next whole length is offered unless it is within a tenth of the shortest. 2.95 is only
    // 0.05 below 3, so 4 is offered, while 2.89 is 0.11 below and gets 3. A length that is already
    // whole, such as 3.0, goes on to 4.
    const struct
    {
        double shortest;
        int offered;
    } rows[] = {{2.95, 4}, {2.5, 3}, {3.0, 4}, {2.89, 3}, {0.3, 1}, {0.95, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(offeredLength(row.shortest), row.offered) << row.shortest;
}

TEST_F(OperationsTest, FitGrowsToWholeAndHalfPageLengths)
{
    // Whole lengths may fall a little short but must not run over, since a sliver past 3.0 would
    // take a fourth sheet. A half-page target may miss slightly in both directions.
    const struct
    {
        double desired;
        double low;
        double high;
    } rows[] = {{3.0, 2.9, 3.0001}, {2.5, 2.4, 2.56}, {2.0, 1.9, 2.0001}};
    for (const auto& row : rows) {
        document.resetToNew();
        opstest::addSet(document, "A", "Solve.", 12, 1000);
        opstest::addSet(document, "B", "Graph.", 6, 800);
        const FitOutcome out = fitToPageCount(document, row.desired);
        EXPECT_TRUE(out.reached) << row.desired;
        EXPECT_TRUE(out.applied);
        EXPECT_GE(out.pages, row.low) << row.desired;
        EXPECT_LE(out.pages, row.high) << row.desired;
        // The reported length has to match a new measurement, so the outcome describes the
        // document as it was left and not some step on the way.
        EXPECT_NEAR(document.measurePageCount(false, false), out.pages, 1e-9);
    }
}

TEST_F(OperationsTest, FitShrinksADocumentWithTooMuchSpace)
{
    opstest::addSet(document, "A", "Solve.", 20, 1000);
    document.setAt(0)->setSpacing(5000);
    // Guards the set-up: if the document did not start well above the target, the fit would not
    // have to shrink anything.
    ASSERT_GT(document.measurePageCount(false, false), 4.0);
    const FitOutcome out = fitToPageCount(document, 3.0);
    EXPECT_TRUE(out.reached);
    EXPECT_LE(out.pages, 3.0001);
    EXPECT_GT(out.pages, 2.9);
}

TEST_F(OperationsTest, FitBelowTheShortestLengthAsks)
{
    // Answers: round up, shortest, cancel.
    opstest::addSet(document, "A", "Solve.", 20, 1000);
    document.setAt(0)->setSpacing(700);
    // One question gets a space of its own. Restoring by setting 700 everywhere would then be
    // noticed, as the spaces have to come back one by one.
    document.setAt(0)->questionAt(3)->setSpace(1234);
    const QList<int> before = questionSpaces(document);
    // The shortest length is the one with no space at all, so it is measured that way. The two
    // lines after the measurement rebuild the spacing that was recorded in before.
    document.setSpacing(0);
    const double shortest = document.measurePageCount(false, false);
    document.setAt(0)->setSpacing(700);
    document.setAt(0)->questionAt(3)->setSpace(1234);

    {
        Asker asker(LengthCancel);
        // The request equals the shortest length, the edge case: it counts as too short and asks.
        const FitOutcome out = fitToPageCount(document, shortest, asker.ask);
        EXPECT_EQ(asker.calls, 1) << "asking for exactly the shortest length asks";
        EXPECT_NEAR(asker.lastShortest, shortest, 1e-9);
        EXPECT_EQ(asker.lastRoundUp, offeredLength(shortest));
        EXPECT_FALSE(out.applied);
        EXPECT_EQ(questionSpaces(document), before);
        // A set keeps a spacing apart from those of its questions, so comparing the questions
        // alone would miss it.
        EXPECT_EQ(document.setAt(0)->spacing(), 700) << "the set's trailing space comes back too";
    }
    {
        Asker asker(LengthShortest);
        // The blocks share one document. This one starts from the spacing that the cancelled fit
        // gave back, and the next one starts from zero spaces.
        fitToPageCount(document, 0.5, asker.ask);
        EXPECT_EQ(asker.calls, 1);
        for (int space : questionSpaces(document))
            EXPECT_EQ(space, 0);
        EXPECT_NEAR(document.measurePageCount(false, false), shortest, 1e-9);
    }
    {
        Asker asker(LengthRoundUp);
        const FitOutcome out = fitToPageCount(document, 0.5, asker.ask);
        EXPECT_EQ(asker.calls, 1);
        // The fit goes on with the offered whole length in place of the requested half page, with
        // the usual tolerance of a tenth below.
        EXPECT_GT(out.pages, offeredLength(shortest) - 0.1);
        EXPECT_LE(out.pages, offeredLength(shortest) + 0.0001);
    }
}

TEST_F(OperationsTest, FitWithoutAskingTakesTheShortestLength)
{
    opstest::addSet(document, "A", "Solve.", 20, 1000);
    // With no callback there is nobody to ask, so a length that is too short ends in the shortest
    // layout. The outcome then has reached false and a message for the caller.
    const FitOutcome out = fitToPageCount(document, 0.2);
    EXPECT_FALSE(out.reached);
    EXPECT_FALSE(out.message.isEmpty());
    for (int space : questionSpaces(document))
        EXPECT_EQ(space, 0);
}

TEST_F(OperationsTest, FitStopsOnADocumentThatCannotGrowSoLong)
{
    // Two questions can never fill five pages: growth ends at its bound and says so.
    opstest::addSet(document, "A", "Solve.", 2, 1000);
    // Has to exist before the fit, because the message comes during the call and would otherwise
    // reach the sink set for the other tests.
    Messages messages;
    Asker asker(LengthCancel);
    const FitOutcome out = fitToPageCount(document, 5.0, asker.ask);
    // Five pages are more than the shortest length, so there is no question to ask. The failure is
    // one of growth and is told by a message instead.
    EXPECT_EQ(asker.calls, 0);
    EXPECT_FALSE(out.reached);
    EXPECT_LT(out.pages, 5.0);
    ASSERT_EQ(messages.titles.size(), 1);
    EXPECT_EQ(messages.titles.first(), QStringLiteral("Assignment Length"));
}

TEST_F(OperationsTest, FitOfAnEmptyDocumentEnds)
{
    Asker asker(LengthRoundUp);
    Messages messages;
    // With no questions there is no space to grow, so a loop that waits for the length to reach
    // 2.0 would not end. Returning at all is the main point of this test.
    const FitOutcome out = fitToPageCount(document, 2.0, asker.ask);
    EXPECT_FALSE(out.reached);
}

TEST_F(OperationsTest, SpreadingAFullPageMovesQuestionsCloser)
{
    // The questions of page 1 reach below the kept band: the step is negative.
    opstest::addSet(document, "A", "Solve.", 30, 1000);
    document.setAt(0)->setSpacing(600);
    document.measurePageCount(false, false);
    const QList<int> before = questionSpaces(document);
    spreadPage(document, 1, 0.5);
    const QList<int> after = questionSpaces(document);
    EXPECT_LT(after.first(), before.first());
}

// A document of many small sets over about `pages` pages: mixed heights and directions, some
// sets running over a page break, one set long enough to span pages, tight layout on or off.
void fillForRespace(MDocument& d, int pages, bool tight)
{
    d.resetToNew();
    d.setTightLayout(tight ? 1 : 0);
    const char* directions[] = {"Solve.", "Solve.", "Graph each line.", "", "Simplify."};
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G"};
    // The loop measures after each set and stops at the first one that brings the document to the
    // wanted length, so the number of sets follows from the heights.
    for (int i = 0; d.measurePageCount(false, false) < pages; ++i) {
        // Sets have 1 to 4 questions, and one in eleven has 14 so that it can run over a page
        // break. Heights spread from 700 up to below 1800: set 1 gets 1037, set 4 gets 700 + 1348
        // % 1100 = 948.
        MSpacedTopic* set = opstest::addSet(
            d, names[i % 7], directions[i % 5], i % 11 == 3 ? 14 : 1 + i % 4, 700 + (i * 337) % 1100);
        set->setSpacing((i * 131) % 400);
    }
    d.renumberQuestions();
}

TEST_F(OperationsTest, RespacingAllPagesGivesWhatSpreadingEachPageInTurnGives)
{
    for (bool tight : {false, true}) {
        SCOPED_TRACE(tight ? "tight layout" : "plain layout");
        MDocument byPage;
        fillForRespace(byPage, 12, tight);
        fillForRespace(document, 12, tight);
        const double pages = byPage.measurePageCount(false, false);
        // The number of pages is taken before the loop, and the pages go in rising order, because
        // spreading one page moves what follows it.
        for (int page = 1; page <= ceilToInt(pages); ++page)
            spreadPage(byPage, page, 1.0);
        const double fullPages = byPage.measurePageCount(false, false);

        document.respace(0);
        // The spaces are compared question by question. Equal page counts alone could hide
        // differences that cancel out.
        EXPECT_EQ(questionSpaces(document), questionSpaces(byPage));
        // Both ways could agree by doing nothing. The untouched third document proves that
        // respacing changed the spaces.
        EXPECT_NE(questionSpaces(document), [&] {
            MDocument untouched;
            fillForRespace(untouched, 12, tight);
            return questionSpaces(untouched);
        }());
        EXPECT_NEAR(document.measurePageCount(false, false), fullPages, 1e-9);
    }
}

TEST_F(OperationsTest, RespacingLaysEverySetOutAFewTimesWhateverThePageCount)
{
    for (int pages : {5, 40}) {
        SCOPED_TRACE(pages);
        fillForRespace(document, pages, false);
        // The counter runs on over the document's life, so the cost of respacing is the difference
        // to this value.
        const qint64 before = document.setLayoutCount();
        document.respace(0);
        // A pass per page over every set would give about three times the pages per set.
        EXPECT_LE(document.setLayoutCount() - before, 12 * qint64(document.setCount()));
    }
}

// ---- Consolidating, regrouping, scrambling ----

TEST_F(OperationsTest, ConsolidateMergesEqualSetsIntoTheFirst)
{
    MGenerator* a = opstest::addSet(document, "A", "Solve.", 2);
    opstest::addSet(document, "B", "Graph.", 1);
    opstest::addSet(document, "C", "Solve.", 2);
    EXPECT_TRUE(consolidate(document));
    // Sets are separated by a bar and questions by a space. C joins A although B lies between
    // them, and B moves up to second place.
    EXPECT_EQ(opstest::layout(document), QStringLiteral("A1 A2 C1 C2|B1"));
    // The first of the equal sets is the one that survives, as the same object, so pointers to it
    // stay good.
    EXPECT_EQ(document.setAt(0), a);
    // The merged questions are renumbered: the last one from C is now number 4.
    EXPECT_EQ(a->questionAt(3)->number(), 4);
    // The result tells whether anything changed, so a second run on the merged document gives
    // false.
    EXPECT_FALSE(consolidate(document));
}

TEST_F(OperationsTest, ConsolidateKeepsEqualQuestionsAndCustomSets)
{
    MGenerator* a = opstest::addSet(document, "A", "Solve.", 1);
    MGenerator* b = opstest::addSet(document, "B", "Solve.", 1);
    // Equal questions in equal sets: both stay.
    b->questionAt(0)->setDuplicateKey(1, 1);
    a->questionAt(0)->setDuplicateKey(1, 1);
    // Two sets with the same directions that would merge if they were ordinary ones. Custom sets
    // stay apart, each with its own question.
    opstest::addSet(document, "X", "Type.", 1, 1000, new MCustomLikeTopic);
    opstest::addSet(document, "Y", "Type.", 1, 1000, new MCustomLikeTopic);
    EXPECT_TRUE(consolidate(document));
    EXPECT_EQ(opstest::layout(document), QStringLiteral("A1 B1|X1|Y1"));
}

TEST_F(OperationsTest, RegroupByDirections)
{
    // Each letter becomes a set of one question with that letter as its directions, and the label
    // adds its place. In XYXZY the X sets stand at 1 and 3, the Y sets at 2 and 5, so the groups
    // come in order of first appearance: X1, X3, Y2, Y5, Z4. The sets are moved, not merged.
    const struct
    {
        const char* directions;
        const char* expected;
        bool changed;
    } rows[] = {
        {"XYXZY", "X1|X3|Y2|Y5|Z4", true},
        {"XXY", "X1|X2|Y3", false},
        {"XYZ", "X1|Y2|Z3", false},
        {"YXYX", "Y1|Y3|X2|X4", true},
        {"", "", false},
    };
    for (const auto& row : rows) {
        document.resetToNew();
        const QByteArray dirs(row.directions);
        for (int i = 0; i < dirs.size(); ++i) {
            const QByteArray name = dirs.mid(i, 1) + QByteArray::number(0);
            MSpacedTopic* set = opstest::addSet(document, name.constData(), dirs.mid(i, 1).constData(), 1);
            // A key of its own for each question keeps any two from counting as equal.
            set->questionAt(0)->setDuplicateKey(0, i);
            static_cast<MSpacedQuestion*>(set->questionAt(0))->label
                = CString(QStringLiteral("%1%2").arg(QChar::fromLatin1(dirs.at(i))).arg(i + 1));
        }
        // False means that the sets already stood in groups, as in XXY, or that there was nothing
        // to group.
        EXPECT_EQ(regroupByDirections(document), row.changed) << row.directions;
        EXPECT_EQ(opstest::layout(document), QString::fromLatin1(row.expected)) << row.directions;
    }
}

TEST_F(OperationsTest, ScrambleOfOneSetStaysOneSet)
{
    MGenerator* a = opstest::addSet(document, "A", "Solve.", 5);
    // The random generator is shared, so it is seeded right before the scramble to make the
    // outcome repeatable.
    seedRandom(7);
    EXPECT_TRUE(scrambleAll(document));
    ASSERT_EQ(document.setCount(), 1);
    EXPECT_EQ(document.setAt(0), a);
    EXPECT_EQ(a->questionCount(), 5);

    document.resetToNew();
    opstest::addSet(document, "A", "Solve.", 1);
    // A single question has no other order, so nothing is done and the result is false. The same
    // goes for an empty list of sets.
    EXPECT_FALSE(scrambleAll(document));
    QList<MGenerator*> none;
    EXPECT_FALSE(scrambleAcrossSets(document, none));
}

TEST_F(OperationsTest, ScrambleAcrossSetsMakesOneSetPerRunAndLosesNothing)
{
    // Several seeds are tried because the rules below must hold for whatever order comes out, not
    // for one lucky one.
    for (unsigned seed : {1u, 2u, 3u, 5u, 11u, 42u}) {
        document.resetToNew();
        MGenerator* a = opstest::addSet(document, "A", "Solve.", 3);
        MGenerator* b = opstest::addSet(document, "B", "Graph.", 3, 900);
        MGenerator* empty = opstest::addSet(document, "E", "Empty.", 0, 500);
        seedRandom(seed);
        ASSERT_TRUE(scrambleAll(document));
        const QString result = opstest::layout(document);

        // Every question once; each set holds one run of one origin; runs alternate origins.
        QStringList all
            = result.split(QLatin1Char('|'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).split(' ');
        all.sort();
        // Sorting takes the order out of the comparison, so a lost or doubled question shows and
        // the scrambled order does not matter.
        EXPECT_EQ(all, QStringList({"A1", "A2", "A3", "B1", "B2", "B3"})) << result.toStdString();
        QChar previous;
        QSet<QChar> seen;
        for (int s = 0; s < document.setCount(); ++s) {
            MGenerator* set = document.setAt(s);
            if (set->questionCount() == 0) {
                EXPECT_EQ(set, empty) << "the empty set is kept, at the end";
                EXPECT_EQ(s, document.setCount() - 1);
                continue;
            }
            // The first letter of the label tells which set a question came from, since the labels
            // travel with the questions.
            const QChar origin = static_cast<MSpacedQuestion*>(set->questionAt(0))->label.toQString().at(0);
            for (int i = 0; i < set->questionCount(); ++i)
                EXPECT_EQ(static_cast<MSpacedQuestion*>(set->questionAt(i))->label.toQString().at(0), origin);
            // Two neighbouring sets of the same origin would be one run split in two. The null
            // character in previous lets the first set pass.
            EXPECT_NE(origin, previous) << result.toStdString();
            // The first run stays in the set itself; later runs are copies with its settings.
            MGenerator* source = origin == QLatin1Char('A') ? a : b;
            if (!seen.contains(origin))
                EXPECT_EQ(set, source);
            else
                EXPECT_NE(set, source);
            EXPECT_EQ(set->effectiveDirections(), source->effectiveDirections());
            // The question height belongs to the set, so a copied set that lost it would lay out
            // its questions at the wrong size.
            EXPECT_EQ(static_cast<MSpacedTopic*>(set)->questionHeight,
                static_cast<MSpacedTopic*>(source)->questionHeight);
            seen.insert(origin);
            previous = origin;
        }
        EXPECT_EQ(document.totalQuestionCount(), 6);
        // The numbers run through to 6 after the scramble, so the questions were renumbered across
        // the new sets.
        EXPECT_EQ(document.questionByNumber(6) != nullptr, true);

        // The same seed gives the same result.
        document.resetToNew();
        opstest::addSet(document, "A", "Solve.", 3);
        opstest::addSet(document, "B", "Graph.", 3, 900);
        opstest::addSet(document, "E", "Empty.", 0, 500);
        seedRandom(seed);
        scrambleAll(document);
        EXPECT_EQ(opstest::layout(document), result);
    }
}

TEST_F(OperationsTest, ScrambleByDirectionsMixesOnlyConsecutiveRuns)
{
    for (unsigned seed : {1u, 9u, 23u}) {
        document.resetToNew();
        // A and B share directions and stand together, so they may mix. D has the same directions
        // but lies beyond the Y set and must not join them.
        opstest::addSet(document, "A", "X.", 3);
        opstest::addSet(document, "B", "X.", 3, 900);
        MGenerator* y = opstest::addSet(document, "C", "Y.", 3);
        opstest::addSet(document, "D", "X.", 2, 700);
        seedRandom(seed);
        ASSERT_TRUE(scrambleByDirections(document));
        const QList<MGenerator*> sets = setsOf(document);
        const int yAt = sets.indexOf(y);
        // A and B have different question heights and cannot end up in one set, so at least two
        // sets stand before Y.
        ASSERT_GE(yAt, 2);
        EXPECT_EQ(opstest::layout(document).split('|').at(yAt).split(' ').size(), 3);
        // Before the Y set only A and B; after it only D, untouched.
        const QStringList before = opstest::layout(document).split('|').mid(0, yAt);
        for (const QString& run : before)
            EXPECT_TRUE(run.startsWith('A') || run.startsWith('B')) << run.toStdString();
        // A run of one set is left alone, so D keeps even the order of its two questions.
        EXPECT_EQ(opstest::layout(document).split('|').mid(yAt + 1), QStringList({"D1 D2"}));
        EXPECT_EQ(document.totalQuestionCount(), 11);
    }
    document.resetToNew();
    EXPECT_FALSE(scrambleByDirections(document));
}

// A scramble that would split the questions into more sets than a file holds is refused before
// anything moves; one that keeps to the cap saves and opens again.
TEST_F(OperationsTest, ScrambleAllKeepsToTheSetsAFileHolds)
{
    Messages messages;
    const int cap = MDocument::maxSetsPerFile;
    // At the cap: sets of one question each come back as as many sets.
    for (int i = 0; i < cap; ++i)
        opstest::addSet(document, "S", "Solve.", 1, 100 + i);
    seedRandom(3);
    ASSERT_TRUE(scrambleAll(document));
    EXPECT_EQ(document.setCount(), cap);
    EXPECT_TRUE(messages.texts.isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scrambled.zt-qmr"));
    QString error;
    ASSERT_TRUE(document.saveToFile(file, &error)) << error.toStdString();
    MDocument opened;
    ASSERT_TRUE(opened.openFile(file, &error)) << error.toStdString();
    EXPECT_EQ(opened.setCount(), cap);
    EXPECT_EQ(opened.totalQuestionCount(), cap);

    // One set of two among them: unless its two questions land side by side, one set too many.
    document.resetToNew();
    for (int i = 0; i < cap - 1; ++i)
        opstest::addSet(document, "S", "Solve.", 1, 100 + i);
    // There are now as many sets as the cap allows but one question more. If the two questions of
    // T are separated, they need two sets and the total becomes 5001.
    opstest::addSet(document, "T", "Solve.", 2, 50);
    int refused = 0;
    // The outcome depends on the shuffle, so both are allowed for: a success must respect the cap
    // and ends the loop, a refusal must leave the layout unchanged and give one message.
    for (unsigned seed : {1u, 2u, 4u}) {
        const QString before = opstest::layout(document);
        messages.texts.clear();
        seedRandom(seed);
        if (scrambleAll(document)) {
            EXPECT_LE(document.setCount(), cap) << seed;
            EXPECT_TRUE(messages.texts.isEmpty()) << seed;
            break;
        }
        ++refused;
        // A refused scramble leaves the document as it was, so the next seed can work on it
        // without building 5000 sets again.
        EXPECT_EQ(opstest::layout(document), before) << seed;
        EXPECT_EQ(document.setCount(), cap);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts.first().contains(QStringLiteral("5001")))
            << messages.texts.first().toStdString();
        EXPECT_TRUE(messages.texts.first().contains(QStringLiteral("5000")));
    }
    // Without at least one refusal the loop would have tested nothing about the cap.
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(scrambleByDirections(document) && document.setCount() > cap);
}

// ---- Scaling ----

TEST(ProportionalCountsTest, SharesAndCorrections)
{
    // Describes one set for scaling. By default it is an ordinary one that can go from 1 to 99
    // questions; read-only and custom rows narrow the limits, and custom ones also carry a weight.
    const auto set = [](int count, int minimum = 1, int maximum = 99, double weight = 0.0) {
        MScaleLimit l;
        l.count = count;
        l.minimum = minimum;
        l.maximum = maximum;
        l.weight = weight;
        return l;
    };
    // Shares are proportional and rounded: 10, 10 and 5 scaled to 10 give 4, 4 and 2. Two sets of
    // 3 scaled to 5 get 2.5 each, both round up to 3, and the first gives one back. When a set
    // hits its maximum the others take the rest, as in 2 and 6 out of 8. If the limits leave no
    // room, the nearest counts come back with an error text: at most 1 + 4 = 5 out of 6.
    const struct
    {
        QList<MScaleLimit> limits;
        int total;
        QList<int> expected;
        const char* error;
    } rows[] = {
        {{set(10), set(10), set(5)}, 10, {4, 4, 2}, ""},
        // Halves go up, so one must go: the first set on a tie.
        {{set(3), set(3)}, 5, {2, 3}, ""},
        {{set(1), set(9)}, 2, {1, 1}, ""},
        // Read-only: never above its own count.
        {{set(8, 1, 8)}, 3, {3}, ""},
        {{set(2, 1, 2), set(2)}, 8, {2, 6}, ""},
        // A custom set keeps its count.
        {{set(1, 1, 1, 1.0), set(4)}, 9, {1, 8}, ""},
        {{set(1, 1, 1, 1.0), set(4, 1, 4)}, 6, {1, 4}, "Scaling Error 1"},
        {{set(3), set(3)}, 12, {6, 6}, ""},
    };
    for (const auto& row : rows) {
        QString error;
        EXPECT_EQ(proportionalCounts(row.limits, row.total, &error), row.expected) << row.total;
        EXPECT_EQ(error, QString::fromLatin1(row.error)) << row.total;
    }
}

TEST_F(OperationsTest, ScaleRegeneratesEverySetToItsShare)
{
    opstest::addSet(document, "A", "Solve.", 10);
    opstest::addSet(document, "B", "Graph.", 10);
    opstest::addSet(document, "C", "Name.", 5);
    int total = 0, minimum = 0, maximum = 0;
    scaleRange(document, total, minimum, maximum);
    EXPECT_EQ(total, 25);
    // At least one question for each of the three sets, and at most 99 for each, so 3 and 297.
    EXPECT_EQ(minimum, 3);
    EXPECT_EQ(maximum, 297);
    // The 10 questions are shared in proportion to 10, 10 and 5, which gives the 4, 4 and 2
    // checked below.
    EXPECT_TRUE(scaleToQuestionCount(document, 10));
    EXPECT_EQ(document.setAt(0)->questionCount(), 4);
    EXPECT_EQ(document.setAt(1)->questionCount(), 4);
    EXPECT_EQ(document.setAt(2)->questionCount(), 2);
}

TEST_F(OperationsTest, ScaleRefusesTheCurrentTotalAndOutOfRange)
{
    Messages messages;
    EXPECT_FALSE(scaleToQuestionCount(document, 3)) << "no sets";
    opstest::addSet(document, "A", "Solve.", 3);
    opstest::addSet(document, "X", "Type.", 1, 1000, new MCustomLikeTopic);
    // The total is already 3 + 1 = 4, so there is nothing to do. This is refused without a message
    // and without marking the document as modified.
    EXPECT_FALSE(scaleToQuestionCount(document, 4));
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(messages.titles.isEmpty());
    // Two sets need at least two questions, so 1 is too low. The upper end is 99 for the ordinary
    // set and 1 for the custom one, 100 together, so 102 is too high.
    EXPECT_FALSE(scaleToQuestionCount(document, 1));
    EXPECT_FALSE(scaleToQuestionCount(document, 102));
    ASSERT_EQ(messages.titles, QStringList({"Quantity Too Low", "Quantity Too High"}));
    EXPECT_TRUE(
        messages.texts.at(0).startsWith("The minimum number of questions that you can scale to is 2."));
    EXPECT_TRUE(messages.texts.at(1).contains("Custom questions cannot be duplicated."));
    // The refusals leave the document with the questions it had.
    EXPECT_EQ(document.totalQuestionCount(), 4);
}

TEST_F(OperationsTest, ScaleShortensReadOnlySetsOnly)
{
    MGenerator* source = opstest::addSet(document, "R", "Solve.", 8);
    // The set is taken out of the document first, so that the document no longer refers to it when
    // it is deleted below.
    document.takeSet(source);
    MReadOnlyGenerator* wrapper = source->toReadOnly();
    // The wrapper has to stand on its own: its source is gone before the wrapper is used.
    delete source;
    document.appendSet(wrapper);
    document.renumberQuestions();
    ASSERT_EQ(wrapper->numberedQuestionCount(), 8);
    int total = 0, minimum = 0, maximum = 0;
    scaleRange(document, total, minimum, maximum);
    // A read-only set cannot make new questions, so its maximum is the 8 it has instead of 99.
    EXPECT_EQ(maximum, 8);
    Messages messages;
    // Refused because 9 is more than the set holds. Messages is there to take up any message the
    // refusal gives.
    EXPECT_FALSE(scaleToQuestionCount(document, 9));
    EXPECT_TRUE(scaleToQuestionCount(document, 3));
    EXPECT_EQ(wrapper->numberedQuestionCount(), 3);
}

} // namespace test_mdocumentoperations
