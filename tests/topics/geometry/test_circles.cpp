// Circles: the rules between Given, Find and rounding, the values of a radius, and a checker that
// reads the printed (or drawn) given value, recomputes the asked one in long double with its own
// formulas and judges the key and the choices.
#include "archivesupport.h"
#include "oraclesupport.h"

#include "figures/mcircle.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mshapelabels.h"
#include "topics/geometry/mcirclesgenerator.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace test_circles {

namespace {

using S = MCirclesSettings;
// Long double keeps the checker's own arithmetic error far below the 1e-6 that judge() allows
// between the key and the recomputed value.
constexpr long double kPiL = 3.141592653589793238462643383279L;

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// "14*pi", "14pi", "2.5" as a coefficient and whether pi follows; false for anything else.
bool readValue(std::string s, long double& coefficient, bool& pi)
{
    pi = false;
    // The starred marks come first because the loop stops at the first match: were "pi" tried
    // before "*pi", "14*pi" would leave "14*", which the digit test below refuses. A mark counts
    // only at the very end of the text.
    for (const char* mark : {"*PI", "PI", "*pi", "pi", "\xCF\x80"}) {
        const size_t at = s.find(mark);
        if (at != std::string::npos && at + std::strlen(mark) == s.size()) {
            s.erase(at);
            pi = true;
            break;
        }
    }
    // A bare "pi" is a coefficient of 1; without pi an empty text falls through to the refusal
    // below.
    if (s.empty() && pi) {
        coefficient = 1;
        return true;
    }
    // Digits and a point only, so a sign, a blank or a root makes the value unreadable. The
    // coefficient is then left as it was, though pi may already be set.
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    coefficient = std::stold(s);
    return true;
}

// The text of a list: its items' texts one after another.
std::string listText(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        out += item->kind() == MMathObject::Expression ? text(toLinearText(item->expression()))
                                                       : text(item->text());
    }
    return out;
}

// Halves go up: 2 * pi * 3 = 18.8495 becomes 188.495 + 0.5, floored to 188, thus 18.8. Any
// rounding but Whole counts as tenths, so callers must deal with Exact before they come here.
long double rounded(long double v, int rounding)
{
    const long double scale = rounding == S::Whole ? 1 : 10;
    return std::floor(v * scale + 0.5L) / scale;
}

// The radius the problem tells a student (measured to the tenth from a drawn circle), or -1.
long double radiusShown(const MExpQuestion& q, int given, int rounding, std::string& unit)
{
    const MMathList& p = q.problemRef();
    // The comparison relies on the order of the enumeration: the given kinds up to DiameterDiagram
    // are read from a drawn circle, the later ones from printed text.
    if (given <= S::DiameterDiagram) {
        const auto* circle = dynamic_cast<const MCircle*>(p.itemAt(0)->shape());
        if (!circle)
            return -1;
        if (given == S::DiagramToMeasure) {
            unit = "cm";
            // The distance from centre to rim is in twips, so dividing by the generator's constant
            // gives centimetres.
            const long double cm = distanceBetween(circle->center(), circle->pointAt(0))
                / MCirclesGenerator::kTwipsPerCentimetre;
            // A drawn 3.27 cm reads as 3.3, since 32.7 + 0.5 floors to 33. The key is judged
            // against this reading and not against the true length, as a student with a ruler has
            // only the reading.
            return std::floor(cm * 10 + 0.5L) / 10;
        }
        const std::vector<MLabel*> labels = collectLabels(*circle);
        // With a second label it would be unclear which one states the given length, so exactly
        // one is accepted.
        if (labels.size() != 1)
            return -1;
        const std::string shown = listText(labels[0]->content());
        const size_t blank = shown.find(' ');
        long double c = 0;
        bool pi = false;
        if (blank == std::string::npos || !readValue(shown.substr(0, blank), c, pi) || pi)
            return -1;
        // What follows the first blank is the unit. A label "5 in" gives c = 5 and unit "in",
        // which means radius 5 on a radius drawing and 2.5 on a diameter drawing.
        unit = shown.substr(blank + 1);
        return given == S::RadiusDiagram ? c : c / 2;
    }
    long double c = 0;
    bool pi = false;
    // A printed problem must have three items: the words, the value as an expression and the unit
    // as text. The words themselves are not checked.
    if (p.count() != 3 || !readValue(text(toLinearText(p.itemAt(1)->expression())), c, pi))
        return -1;
    // The unit's text starts with a blank, which is dropped here; judge() puts one back when it
    // builds the unit it expects.
    unit = text(p.itemAt(2)->text()).substr(1);
    const long double v = pi ? c * kPiL : c;
    // Pi must appear exactly when an exact circumference or area is given. Both a pi in a rounded
    // value and a missing pi in an exact one end in -1.
    if (pi != (rounding == S::Exact && (given == S::GivenCircumference || given == S::GivenArea)))
        return -1;
    // Each case inverts the formula of the given quantity: a circumference of 10pi is 31.4159, and
    // divided by 2pi that is radius 5.
    switch (given) {
    case S::GivenRadius:
        return v;
    case S::GivenDiameter:
        return v / 2;
    case S::GivenCircumference:
        return v / (2 * kPiL);
    default:
        // An area needs a unit that ends in the squared sign, which is two bytes in UTF-8. Those
        // two bytes are cut off below so that the caller gets the plain unit of length whatever
        // was given.
        if (unit.size() < 2 || unit.compare(unit.size() - 2, 2, "\xC2\xB2") != 0)
            return -1;
        unit.erase(unit.size() - 2);
        return std::sqrt(v / kPiL);
    }
}

// The verdict on one question; why holds the first rule that failed and is empty when ok is true.
struct Judgement
{
    bool ok = false;
    std::string why;
};

// Takes only the settings from the generator and reads the numbers from the question as shown, so
// an error in the generator's own arithmetic cannot confirm itself.
Judgement judge(const MExpQuestion& q, const S& s)
{
    std::string unit;
    const long double r = radiusShown(q, s.m_nGiven, s.m_nRounding, unit);
    // Catches the -1 of radiusShown() and also a radius of zero, for which no circle question
    // makes sense.
    if (r <= 0)
        return {false, "the given value does not read"};
    const MMathList& key = q.choiceRef(q.correctIndex());
    long double c = 0;
    bool pi = false;
    if (key.count() != 2 || !readValue(text(toLinearText(key.itemAt(0)->expression())), c, pi))
        return {false, "the key does not read: " + listText(key)};
    // Areas are asked in the square of the unit the problem shows, lengths in that same unit. The
    // leading blank belongs to the key's unit text.
    const std::string wantUnit = " " + unit + (s.m_nFind == S::FindArea ? "\xC2\xB2" : "");
    if (text(key.itemAt(1)->text()) != wantUnit)
        return {false, "the key's unit: " + listText(key)};
    long double want = 0;
    const bool round = s.m_nRounding != S::Exact;
    switch (s.m_nFind) {
    case S::FindArea:
        // An exact area is compared by its coefficient alone: radius 5 wants 25, and the pi is
        // checked apart. Rounded to whole, the same radius wants 78.54 brought to 79.
        want = round ? rounded(kPiL * r * r, s.m_nRounding) : r * r;
        break;
    case S::FindCircumference:
        want = round ? rounded(2 * kPiL * r, s.m_nRounding) : 2 * r;
        break;
    case S::FindRadius:
        // An exact radius is compared unrounded and without pi, even when it was worked back from
        // a given circumference or area.
        want = round ? rounded(r, s.m_nRounding) : r;
        break;
    default:
        want = round ? rounded(2 * r, s.m_nRounding) : 2 * r;
        break;
    }
    const bool wantPi = !round && (s.m_nFind == S::FindArea || s.m_nFind == S::FindCircumference);
    // The tolerance grows with the expected value but never falls below 1e-6, so neither large
    // areas nor small radii are judged by an unfit margin.
    if (pi != wantPi || std::fabs(double(c - want)) > 1e-6 * std::max(1.0L, want))
        return {false, "key " + listText(key) + " against " + std::to_string(double(want))};
    // Choices are compared as printed, value and unit together, because two that look alike would
    // leave a student with no way to choose.
    std::set<std::string> seen;
    for (int i = 0; i < q.choicesAvailable(); ++i) {
        const std::string choice = listText(q.choiceRef(i));
        if (!seen.insert(choice).second)
            return {false, "two choices read " + choice};
        if (choice.find(wantUnit) == std::string::npos)
            return {false, "a choice in another unit: " + choice};
    }
    return {true, ""};
}

// The caller owns the question. The cast is unchecked and relies on this generator producing
// MExpQuestion objects.
std::unique_ptr<MExpQuestion> generated(MCirclesGenerator& set)
{
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(set.generateQuestion()));
}

} // namespace

TEST(CirclesRules, FindNeverAsksForWhatIsGivenAndMeasuringIsNeverExact)
{
    struct Row
    {
        const char* why;
        int given;
        int find;
        int rounding;
        int wantFind;
        int wantRounding;
    };
    // In the first three rows the asked quantity equals the given one and must give way to
    // another; the fourth changes only the rounding; the last must come through untouched.
    const Row rows[] = {
        {"radius given, radius asked", S::GivenRadius, S::FindRadius, S::Tenths, S::FindArea, S::Tenths},
        {"diameter drawn, diameter asked", S::DiameterDiagram, S::FindDiameter, S::Whole, S::FindArea,
            S::Whole},
        {"area given, area asked", S::GivenArea, S::FindArea, S::Exact, S::FindCircumference, S::Exact},
        {"a ruler gives tenths", S::DiagramToMeasure, S::FindArea, S::Exact, S::FindArea, S::Tenths},
        {"a sound pair stays", S::GivenCircumference, S::FindRadius, S::Exact, S::FindRadius, S::Exact},
    };
    for (const Row& r : rows) {
        MCirclesGenerator stored;
        stored.m_nGiven = r.given;
        stored.m_nFind = r.find;
        stored.m_nRounding = r.rounding;
        // The file keeps the pair; each question, and the dialog's choices, follow the rules.
        MCirclesGenerator loaded;
        // A round trip through the record must bring back the contradictory pair unchanged, so the
        // two checks below have to come before normaliseSettings().
        testsupport::loadRecord(loaded, testsupport::storeRecord(stored));
        EXPECT_EQ(loaded.m_nFind, r.find) << r.why;
        EXPECT_EQ(loaded.m_nRounding, r.rounding) << r.why;
        seedRandom(9);
        std::unique_ptr<MQuestion> asked(loaded.generateOne());
        ASSERT_NE(asked, nullptr) << r.why;
        EXPECT_FALSE(asked->hasInvalidContent()) << r.why;
        // Only this explicit call is expected to rewrite the fields, so the wanted values are
        // compared after it.
        loaded.normaliseSettings();
        EXPECT_EQ(loaded.m_nFind, r.wantFind) << r.why;
        EXPECT_EQ(loaded.m_nRounding, r.wantRounding) << r.why;
    }
}

TEST(CirclesValues, RoundedValuesStandForTheRadiusTheyImply)
{
    // valueOf() takes the radius by reference and may replace it, which is why r is set again
    // before most calls and checked after some of them.
    MCirclesGenerator set;
    set.m_nRounding = S::Exact;
    double r = 5;
    // The expected text is printed from an expression by the same function, so the test does not
    // depend on how pi is written out.
    EXPECT_EQ(text(toLinearText(set.valueOf(S::FindCircumference, r, false))),
        text(toLinearText(MExpression("10pi"))));
    EXPECT_EQ(r, 5);
    r = 2.5;
    // With the last argument true a wrong answer is made: radius 2.5 has the area 6.25pi, and the
    // wrong one must read 6pi.
    EXPECT_EQ(text(toLinearText(set.valueOf(S::FindArea, r, true))), text(toLinearText(MExpression("6pi"))))
        << "a wrong exact answer has a whole coefficient";

    set.m_nRounding = S::Tenths;
    r = 3;
    EXPECT_EQ(text(toLinearText(set.valueOf(S::FindCircumference, r, false))), "18.8");
    // The printed 18.8 implies a radius of about 2.992, not 3. A value computed later from r then
    // agrees with what the student sees.
    EXPECT_NEAR(r, 18.8 / (2 * M_PI), 1e-12) << "the radius follows the rounded circumference";
    set.m_nRounding = S::Whole;
    r = 2.5;
    EXPECT_EQ(text(toLinearText(set.valueOf(S::FindRadius, r, false))), "3");
    EXPECT_EQ(r, 3);
}

TEST(CirclesQuestions, TheCheckerAgreesWithEveryKey)
{
    // Per pair of settings: a few seconds in CI, more by the flag.
    const int count = testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 12);
    int rows = 0;
    for (int given = 0; given < S::GivenCount; ++given)
        for (int find = 0; find < S::FindCount; ++find)
            for (int rounding = 0; rounding < 3; ++rounding) {
                MCirclesGenerator set;
                set.setAnswerFormat(MQuestion::MultipleChoice);
                set.m_nGiven = given;
                set.m_nFind = find;
                set.m_nRounding = rounding;
                // The size varies with the three settings, so several sizes are covered without a
                // fourth loop; the remainder keeps it within 0 to 9.
                set.m_nSize = (given + find + rounding) % 10;
                set.normaliseSettings();
                // A combination that the rules alter would only repeat one that the loops reach by
                // themselves, so it is skipped and not counted.
                if (set.m_nFind != find || set.m_nRounding != rounding)
                    continue;
                ++rows;
                // The seed depends on the three settings alone, so a failure can be repeated from
                // the numbers in its message without running the other combinations.
                seedRandom(unsigned(100 * given + 10 * find + rounding));
                for (int i = 0; i < count; ++i) {
                    std::unique_ptr<MExpQuestion> q = generated(set);
                    const std::string where = std::to_string(given) + "/" + std::to_string(find) + "/"
                        + std::to_string(rounding) + " #" + std::to_string(i);
                    ASSERT_FALSE(q->hasInvalidContent()) << where;
                    const Judgement j = judge(*q, set);
                    EXPECT_TRUE(j.ok) << where << ": " << j.why;
                }
            }
    // Without this floor, rules that rejected nearly every combination would let the test pass
    // having judged almost nothing.
    EXPECT_GT(rows, 60);
}

TEST(CirclesQuestions, TextsFollowGivenFindAndRounding)
{
    MCirclesGenerator set;
    set.m_nGiven = S::DiagramToMeasure;
    set.m_nFind = S::FindArea;
    set.m_nRounding = S::Tenths;
    seedRandom(3);
    std::unique_ptr<MExpQuestion> q = generated(set);
    EXPECT_EQ(text(set.description()), "Circles: Finding Area by Measurement");
    // Measuring with rounding asks for two roundings, first of the measurement and then of the
    // answer. The double blanks between sentences are part of the expected text.
    EXPECT_EQ(text(set.standardDirections()),
        "Find the area of each by measuring.  Use centimeters.  Round your measurement to the nearest tenth. "
        " "
        "Round your answer to the nearest tenth.");
    EXPECT_EQ(q->duplicateKey()[0], 174);

    // The same generator is changed and used again, so its texts must follow the current settings.
    // An exact answer has no sentence about rounding.
    set.m_nGiven = S::GivenRadius;
    set.m_nFind = S::FindCircumference;
    set.m_nRounding = S::Exact;
    q = generated(set);
    EXPECT_EQ(text(set.description()), "Circles: Finding Circumference Given the Radius");
    EXPECT_EQ(text(set.standardDirections()), "Find the circumference of each circle.");
}

TEST(CirclesDialog, ButtonsThatWouldAskForTheGivenAreDisabled)
{
    MCirclesGenerator set;
    MQueryOptions* dialog = set.optionsDialog();
    // The order matters: the settings go into the dialog first, and syncData(false) then passes
    // them on to the buttons.
    set.settingsToDialog();
    dialog->syncData(false);
    auto* given = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_RADIUS"));
    auto* scale = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_SCALE"));
    auto* exact = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_ROUNDEXACT"));
    auto* tenths = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_TENTHS"));
    auto* findRadius = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_FINDRADIUS"));
    ASSERT_TRUE(given && scale && exact && tenths && findRadius);
    given->setChecked(true);
    // Called by hand because setChecked() does not emit clicked() as a user's click would.
    dialog->optionsChanged();
    EXPECT_FALSE(findRadius->isEnabled());
    // Exact is chosen before the drawing to measure, so that there is an exact choice for the rule
    // to switch away from.
    exact->setChecked(true);
    scale->setChecked(true);
    dialog->optionsChanged();
    EXPECT_FALSE(exact->isEnabled());
    EXPECT_TRUE(tenths->isChecked()) << "measuring switches exact answers to tenths";
    given->setChecked(true);
    dialog->optionsChanged();
    EXPECT_TRUE(exact->isEnabled());
    EXPECT_TRUE(tenths->isChecked()) << "and does not switch back";
}

} // namespace test_circles
