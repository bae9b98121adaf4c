// The edge cases of the drawing and measuring angles topic: the angles each setting allows, the drawn
// rays against the printed measure, the protractor slips offered as wrong choices, the stored record
// and the dialog's ray list.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "topics/geometry/manglemeasuregenerator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace test_angles {

using namespace geometry1test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A null shape and a child of another type both come back as nullptr, so callers assert the result
// before they measure it.
const MSimpleLineSegment* rayOf(const MShape* shape, const char* name)
{
    return shape ? dynamic_cast<const MSimpleLineSegment*>(shape->findChildByName(name, true)) : nullptr;
}

// The angle the ray makes with the positive x axis, whole degrees in (0, 360].
int degreesOf(const MSimpleLineSegment* ray)
{
    // The direction is taken from end minus start, so the place of the vertex in the figure does
    // not affect the result.
    const MPoint e = ray->endPoint();
    const MPoint s = ray->startPoint();
    double d = std::atan2(e.y - s.y, e.x - s.x) * 180.0 / kPi;
    // atan2 answers in (-180, 180], so -90 becomes 270. A ray lying exactly on the positive x axis
    // gives 0 and becomes 360, which is why the start ray is expected at 360 below.
    if (d <= 0.0)
        d += 360.0;
    // Rounded and not cut, because an endpoint worked out with sine and cosine can read back as
    // 34.9999999 for a 35-degree ray.
    return int(std::lround(d));
}

double lengthOf(const MSimpleLineSegment* ray)
{
    const MPoint e = ray->endPoint();
    const MPoint s = ray->startPoint();
    return std::hypot(e.x - s.x, e.y - s.y);
}

// The first number of a printed text.
int measureOf(const std::string& text)
{
    // Words before the number are skipped and atoi stops at the first character after its digits.
    // Text with no digit gives -1, which is no angle a question can have.
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at);
}

// The angle of a figure choice, or the number of a measure choice.
int choiceAngle(const MMathList& list)
{
    const MMathObject* item = list.itemAt(0);
    // A figure with a single child is taken as a wrapper, and the rays are looked for one level
    // down. Otherwise the rays are the figure's own children. Index 1 is the second ray in both
    // cases, and its direction is the angle because the first ray lies along the x axis.
    if (item && item->shape()) {
        // The second ray, whatever the figure's name puts before "Angle End Ray".
        const auto* end = item->shape()->childCount() == 1
            ? dynamic_cast<const MShape*>(item->shape()->childAt(0))->childAtAs<MSimpleLineSegment>(1)
            : item->shape()->childAtAs<MSimpleLineSegment>(1);
        return end ? degreesOf(end) : -1;
    }
    return item ? measureOf(text(item->text())) : -1;
}

} // namespace

TEST(AnglesPicks, StepsAndTypesGiveTheirRanges)
{
    struct Row
    {
        const char* why;
        // Chooses the step between angles: 0 gives 1, 1 gives 2, 2 gives 5 and 3 gives 10, as the
        // step column repeats.
        int anglesAre;
        // 0 is acute, 1 is obtuse and 2 is either, and 2 is the setting that lets 90 and 180 in.
        int types;
        int step;
        int lo;
        int hi;
    };
    const Row rows[] = {
        // Neither 90 nor 180 is acute or obtuse.
        {"any acute angle starts at 15", 0, 0, 1, 15, 89},
        {"even acute angles start below 15, at 14", 1, 0, 2, 14, 88},
        {"multiples of ten start at 10", 3, 0, 10, 10, 80},
        {"any obtuse angle", 0, 1, 1, 91, 179},
        {"even obtuse angles", 1, 1, 2, 92, 178},
        {"multiples of five, obtuse", 2, 1, 5, 95, 175},
        {"multiples of ten, obtuse", 3, 1, 10, 100, 170},
        {"either type spans both", 3, 2, 10, 10, 180},
    };
    for (const Row& r : rows) {
        MAngleMeasureGenerator g;
        g.m_nAnglesAre = r.anglesAre;
        g.m_nAngleTypes = r.types;
        seedRandom(21);
        // Both starting values lie outside the possible angles, so the first draw replaces them.
        int seenLo = 1000;
        int seenHi = -1;
        // The extremes must be hit exactly, not just respected. The longest list, 91 to 179, has
        // 89 values, so 3000 even draws would give each about 33 times, and the fixed seed makes a
        // run repeatable.
        for (int i = 0; i < 3000; ++i) {
            const int a = g.pickAngle();
            EXPECT_EQ(a % r.step, 0) << r.why;
            seenLo = std::min(seenLo, a);
            seenHi = std::max(seenHi, a);
        }
        EXPECT_EQ(seenLo, r.lo) << r.why;
        EXPECT_EQ(seenHi, r.hi) << r.why;
    }
}

TEST(AnglesFigures, DrawnRaysMeasureWhatThePrintSays)
{
    // Set before any question is generated, because the loop at the end of the test reads choices
    // 0 to 4.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* why;
        int complexity;
        int ray;
        int questionType;
        // The ray's length in twips, 1440 to the inch: 2.5 inches is 3600 and 1.5 inches is 2160.
        double length;
    };
    const Row rows[] = {
        {"measuring a 2.5-inch angle", 1, 0, 0, 3600},
        {"measuring a 1-inch angle in multiple choice", 1, 3, 1, 1440},
        {"measuring with no ray from a file still prints 1-inch rays", 1, 4, 0, 1440},
        {"drawing on a 2-inch ray", 0, 1, 0, 2880},
        {"drawing on a 1.5-inch ray with figure choices", 0, 2, 1, 2160},
    };
    for (const Row& r : rows) {
        MAngleMeasureGenerator g;
        g.m_nComplexity = r.complexity;
        g.m_nRay = r.ray;
        g.m_nAnglesAre = 0;
        g.m_nQuestionType = r.questionType;
        seedRandom(31);
        for (int i = 0; i < 40; ++i) {
            auto q = generated(g);
            ASSERT_FALSE(q->hasInvalidContent()) << r.why;
            // The key is read from the correct choice in free response too, so the choices must be
            // filled in for both question types.
            const int key = choiceAngle(q->choiceRef(q->correctIndex()));
            // Measuring (1) shows the figure as the problem and asks for the number. Drawing (0)
            // prints the number and keeps the figure for the answer, so the two branches compare
            // opposite sides with the key.
            if (r.complexity == 1) {
                const MSimpleLineSegment* start = rayOf(q->workShape(), "Angle Start Ray");
                const MSimpleLineSegment* end = rayOf(q->workShape(), "Angle End Ray");
                ASSERT_TRUE(start && end) << r.why;
                // The start ray must lie along the positive x axis, which degreesOf reports as
                // 360. Only then is the end ray's own direction equal to the angle between the
                // two.
                EXPECT_EQ(degreesOf(start), 360) << r.why;
                EXPECT_EQ(degreesOf(end), key) << r.why;
                EXPECT_NEAR(lengthOf(end), r.length, 1e-6) << r.why;
                EXPECT_TRUE(q->alwaysShowWorkShape()) << r.why;
                ASSERT_NE(q->answerShape(), nullptr) << r.why;
                EXPECT_NE(q->answerShape()->findChildByName("Answer Arc"), nullptr) << r.why;
            } else {
                const int printed = measureOf(text(q->problemText()));
                EXPECT_EQ(key, printed) << r.why;
                const MSimpleLineSegment* shown = rayOf(q->answerShape(), "Angle End Ray");
                ASSERT_NE(shown, nullptr) << r.why;
                EXPECT_EQ(degreesOf(shown), printed) << r.why;
                EXPECT_NEAR(lengthOf(shown), r.length, 1e-6) << r.why;
            }
            // A wrong choice must differ by more than 10 degrees, so that a reading slightly off
            // cannot land on it. With a key of 35, the choices 24 and 46 are allowed, but 25 and
            // 45 are not.
            for (int c = 0; c < 5; ++c)
                if (c != q->correctIndex())
                    EXPECT_GT(std::abs(choiceAngle(q->choiceRef(c)) - key), 10) << r.why;
        }
    }
}

TEST(AnglesFigures, TheMeasureLabelSitsOutsideItsArc)
{
    // 35 degrees: an arc of 36000 / (35 pi), about 327 twips; the label on the 17.5-degree bisector
    // beyond it.  90 degrees: the smallest arc, 170.
    const std::pair<int, double> rows[] = {{35, 36000.0 / (35.0 * kPi)}, {90, 170.0}};
    // The 35-degree row tests the radius that shrinks as the angle grows, and the 90-degree row
    // tests its floor: 36000 / (90 pi) would be about 127, which is under 170.
    for (const auto& [angle, radius] : rows) {
        MAngleMeasureGenerator g;
        g.m_nComplexity = 1;
        g.m_nAnglesAre = 0;
        // Acute angles stop at 89, so 90 can come up only with the setting for either type.
        g.m_nAngleTypes = angle < 90 ? 0 : 2;
        seedRandom(3);
        std::unique_ptr<MExpQuestion> q;
        // There is no setting for one exact angle, so questions are drawn until the wanted one
        // turns up. If the loop runs out, q holds the last question drawn and the assertion after
        // the loop reports it.
        for (int i = 0; i < 2000; ++i) {
            q = generated(g);
            if (choiceAngle(q->choiceRef(q->correctIndex())) == angle)
                break;
        }
        ASSERT_EQ(choiceAngle(q->choiceRef(q->correctIndex())), angle);
        const auto* label = dynamic_cast<const MLabel*>(q->answerShape()->findChildByName("Answer Label"));
        ASSERT_NE(label, nullptr);
        int left = 0, right = 0, bottom = 0, top = 0;
        ASSERT_TRUE(label->bounds(0, 0, &left, &right, &bottom, &top, true));
        // The point of the label's box nearest the vertex lies beyond the arc.
        const double nx = std::clamp(0.0, double(std::min(left, right)), double(std::max(left, right)));
        // Clamping zero into both ranges gives the box's nearest point to the origin. A box from
        // 340 to 500 across and -20 to 120 up gives (340, 0), which is 340 away and past an arc of
        // 327. The min and max come first because clamp needs its lower bound before its upper
        // one, whichever way the box's axes run.
        const double ny = std::clamp(0.0, double(std::min(bottom, top)), double(std::max(bottom, top)));
        EXPECT_GT(std::hypot(nx, ny), radius) << angle;
    }
}

TEST(AnglesSpace, DrawingWithNoRayGivesRoomOnlyInFreeResponse)
{
    for (int type = 0; type < 2; ++type) {
        MAngleMeasureGenerator g;
        g.m_nRay = MAngleMeasureSettings::kNoRay;
        g.m_nQuestionType = type;
        // Read before generating, because a free-response question with no ray changes the spacing
        // of the set itself, while a multiple-choice one must leave it as it was.
        const int before = g.spacing();
        auto q = generated(g);
        EXPECT_EQ(q->workShape(), nullptr);
        if (type == 0) {
            EXPECT_EQ(q->space(), 1000);
            EXPECT_EQ(g.spacing(), 1000);
        } else
            EXPECT_EQ(g.spacing(), before);
    }
}

TEST(AnglesSpace, TheRoomReachesTheSetThatWorkersFill)
{
    // The workers generate on copies of the set; the room must be the set's own once its options are
    // taken, or the set and its regenerated questions keep the 480 twips of a set with a ray.
    MAngleMeasureGenerator g;
    // The dialog is filled from the set first, so that the ray is the one setting that differs
    // when dialogToSettings takes the values back.
    g.settingsToDialog();
    auto* dialog = static_cast<MAngleMeasureOptions*>(g.optionsDialog());
    dialog->m_nRay = MAngleMeasureSettings::kNoRay;
    g.dialogToSettings();
    EXPECT_EQ(g.spacing(), MAngleMeasureGenerator::kDrawingRoom);
    // Cloned after the options are taken, as the copy starts from the set's settings at that
    // moment.
    std::unique_ptr<MGenerator> copy(g.cloneWithoutQuestions());
    ASSERT_TRUE(copy);
    MQuestion* q = copy->generateOne();
    ASSERT_TRUE(q);
    ASSERT_TRUE(g.acceptQuestion(q));
    // The question's room is read after this call, so it must still be the drawing room once the
    // question settings have been restored.
    g.restoreQuestionSettings(nullptr);
    EXPECT_EQ(g.questionAt(0)->space(), MAngleMeasureGenerator::kDrawingRoom);
}

TEST(AnglesRecords, StoredInOrderAndMeasuringAlwaysHasRaysOnLoad)
{
    MAngleMeasureGenerator g;
    g.m_nQuestionType = 1;
    g.m_nAnglesAre = 3;
    g.m_nRay = 0;
    g.m_nAngleTypes = 1;
    g.m_nComplexity = 1;
    const QByteArray bytes = testsupport::storeRecord(g);
    // The last five numbers are the fields in the order they are set above: question type, step,
    // ray, angle type and complexity. A change to that order would make stored sets load wrongly.
    const qint32 want[] = {1, 1, 3, 0, 1, 1};
    // Only the last 24 bytes are compared, so whatever the record holds before these six numbers
    // does not matter here.
    const QByteArray tail = bytes.right(int(sizeof(want)));
    for (int i = 0; i < 6; ++i) {
        // The number is rebuilt from its highest byte down, which fixes the stored order as lowest
        // byte first: 03 00 00 00 reads as 3. The quint8 cast keeps a byte of 128 or more from
        // turning negative.
        qint32 v = 0;
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }

    struct Row
    {
        const char* why;
        qint32 complexity, ray, anglesAre;
        // loadedRay is expected straight after loading and wantRay after normaliseSettings. They
        // differ only in the first row, where 4 is a valid ray by itself but not together with
        // measuring.
        qint32 loadedRay, wantRay, wantAnglesAre;
    };
    // A value out of range is brought back on loading; the rule between fields is the dialog's,
    // which each question and the dialog's choices follow.
    const Row rows[] = {
        {"measuring with no ray becomes a 1-inch angle", 1, 4, 2, 4, 3, 2},
        {"drawing keeps no ray", 0, 4, 2, 4, 4, 2},
        {"a ray past the list is the default", 0, 9, 2, 2, 2, 2},
        {"an unknown step is multiples of 5", 0, 1, -3, 1, 1, 2},
    };
    for (const Row& r : rows) {
        MAngleMeasureGenerator stored;
        stored.m_nComplexity = r.complexity;
        stored.m_nRay = r.ray;
        stored.m_nAnglesAre = r.anglesAre;
        MAngleMeasureGenerator loaded;
        EXPECT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(stored)), 0) << r.why;
        EXPECT_EQ(loaded.m_nRay, r.loadedRay) << r.why;
        EXPECT_EQ(loaded.m_nAnglesAre, r.wantAnglesAre) << r.why;
        seedRandom(9);
        // Generated while the loaded ray may still be 4 with measuring, so the question has to
        // cope with that pair by itself.
        std::unique_ptr<MQuestion> asked(loaded.generateOne());
        ASSERT_NE(asked, nullptr) << r.why;
        EXPECT_FALSE(asked->hasInvalidContent()) << r.why;
        // Called after the loaded values are checked, since it changes 4 to 3 when measuring and
        // would hide what loading gave.
        loaded.normaliseSettings();
        EXPECT_EQ(loaded.m_nRay, r.wantRay) << r.why;
    }
}

TEST(AnglesDialog, MeasuringRelabelsTheListAndNoneBecomesOneInch)
{
    MAngleMeasureGenerator g;
    g.m_nRay = MAngleMeasureSettings::kNoRay;
    auto* dialog = static_cast<MAngleMeasureOptions*>(g.optionsDialog());
    g.settingsToDialog();
    // The order matters: settingsToDialog fills the dialog's members, syncData(false) shows them
    // in the controls, and optionsChanged then brings the dependent controls up to date.
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("IDC_RAYCOMBO"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("IDC_RAYSTATIC"));
    auto* measure = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_MEASURE"));
    auto* draw = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_DRAW"));
    ASSERT_TRUE(combo && label && measure && draw);
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentText(), QStringLiteral("None"));
    // Measuring needs a figure, so "None" leaves the list. The selection was at index 4, which a
    // list of four no longer has, and it must move to index 3, the 1-inch entry.
    measure->click();
    EXPECT_EQ(label->text(), QStringLiteral("Angle size:"));
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), QStringLiteral("1 inch"));
    EXPECT_EQ(dialog->m_nRay, 3);
    // Going back to drawing keeps the 1 inch and does not bring back the earlier "None". The same
    // entry is now worded as a ray's length.
    draw->click();
    EXPECT_EQ(label->text(), QStringLiteral("Provide a ray:"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("1 inch long"));
}

TEST(AnglesDialog, ACancelledSwitchToMeasuringLeavesTheRayListWhole)
{
    MAngleMeasureGenerator g;
    g.m_nRay = MAngleMeasureSettings::kNoRay;
    auto* dialog = static_cast<MAngleMeasureOptions*>(g.optionsDialog());
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("IDC_RAYCOMBO"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("IDC_RAYSTATIC"));
    auto* measure = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_MEASURE"));
    ASSERT_TRUE(combo && label && measure);
    g.settingsToDialog();
    dialog->syncData(false);
    // The click shortens the list in the controls themselves. The same dialog object is used again
    // after reject, so without a rebuild the short list would still be there the next time.
    measure->click();
    dialog->reject();

    // Shown again with the set's drawing settings, then taken with OK.
    g.settingsToDialog();
    // This time optionsChanged is not called, so syncData(false) alone must restore the label and
    // the fifth entry before it can select "None".
    dialog->syncData(false);
    EXPECT_EQ(label->text(), QStringLiteral("Provide a ray:"));
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentText(), QStringLiteral("None"));
    // With true the controls are read back into the dialog's members, which has to happen before
    // dialogToSettings copies those members to the set.
    dialog->syncData(true);
    g.dialogToSettings();
    EXPECT_EQ(g.m_nRay, MAngleMeasureSettings::kNoRay);
    EXPECT_EQ(g.m_nComplexity, MAngleMeasureSettings::Draw);
}

} // namespace test_angles
