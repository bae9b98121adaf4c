// The answer checker of the coordinate-plane topics: seeded sets of every preset and of the settings
// that reach the rarer paths, read back from their print and their drawn planes, judged by SymPy.
#include "coordinatetopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mverticallist.h"
#include "topics/coordinates/meqsystemgraphinggenerator.h"
#include "topics/coordinates/meqsystemsubstitutiongenerator.h"
#include "topics/coordinates/mgraphlinegenerator.h"
#include "topics/coordinates/mlinearequationsgenerator.h"
#include "topics/coordinates/mmidpointgenerator.h"
#include "topics/coordinates/mplottingpointsgenerator.h"
#include "topics/coordinates/mslopegenerator.h"

#include <gtest/gtest.h>

#include <functional>

namespace test_coordinates_oracle {

namespace {

using coordinatetest::Preset;

// Colours are written with blue in the high byte, so this is blue and the 0x0000FF used below is
// red. readElements lists only runs of exactly this colour as line ends, which leaves out runs
// drawn in another colour.
constexpr int kBlue = 0xFF0000;

// Questions per variant: enough in CI for every path of each preset, more on request.
int perVariant()
{
    // 24 divides evenly by the 3 and the 2 used below, giving 8 questions for a variant with
    // planes and 12 for a pair of given and asked form.
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 24);
}

// One row of settings to try: the preset is applied first, then adjust, unless it is null, changes
// single settings on top of it. The label is only pointed to, so its text must outlive the row.
struct Variant
{
    const char* label;
    Preset preset;
    std::function<void(MGenerator&)> adjust;
};

// Lets a row's lambda take its own topic type. The cast is unchecked, so a row built with
// adjust<Slope> may only go to writeSets<Slope>.
template <class Topic> std::function<void(MGenerator&)> adjust(std::function<void(Topic&)> f)
{
    return [f](MGenerator& g) { f(static_cast<Topic&>(g)); };
}

// Builds one tab-separated case: tag, label, settings, problem, plane, index of the key, then the
// choices. The checker script tells the fields apart by tag and position, so a field moved or
// added here needs the same change in check_topics_coordinates.py.
std::string midpointLine(const std::string& label, const MMidpointGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    std::string out = "MID\t" + label + "\t" + std::to_string(g.m_nNumberFormat) + "\t"
        + std::to_string(g.m_bDecimalAnswer) + "\t" + std::to_string(g.m_nComplexity) + "\t"
        + ascii(q.problemRef()) + "\t" + planeData(planeOf(q.problemRef()), kBlue) + "\t"
        + std::to_string(q.correctIndex());
    // Five is fixed here and in the other line builders, and matches the setNumChoices(5) the test
    // calls before it makes any set.
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    // The choices follow once more as plain text, because a choice in words has no AsciiMath and
    // leaves its field in the first group empty.
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Laid out like the midpoint line with the slope settings in front. A problem without a graph
// still fills the plane's column, with "-", so the later columns keep their places.
std::string slopeLine(const std::string& label, const MSlopeGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    std::string out = "SLOPE\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t"
        + std::to_string(g.m_nEquationForm) + "\t" + std::to_string(g.m_bDrawPoints) + "\t"
        + ascii(q.problemRef()) + "\t" + planeData(planeOf(q.problemRef()), kBlue) + "\t"
        + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// The key's figure of a question, read in a plane of the window and size it was drawn on.
std::string answerPlane(const MExpQuestion& q, int lo, int hi, double twips, int colour)
{
    // A question without a key figure still yields a field, so the columns after it do not shift.
    if (!q.answerShape())
        return "-";
    // This plane is never drawn; it only turns the figure's positions into graph units. Its window
    // and its side in twips must equal those the figure was made for, or the points come out
    // shifted or scaled.
    const MGeometryGraph frame(lo, hi, lo, hi, twips, twips, true, true, true, true, CString());
    return coordinatetest::planeData(&frame, colour, q.answerShape());
}

// The equations of a system, one line each.
std::string systemLines(const MExpQuestion& q)
{
    // The system is looked for in the problem's first item, as a stack of lines. If the item or
    // the stack is absent, both equations become "-" and the result still holds two fields.
    const MMathObject* item = q.problemRef().itemAt(0);
    const MVerticalList* lines = item ? item->verticalList() : nullptr;
    std::string out;
    for (int i = 0; i < 2; ++i) {
        const MMathList* line = lines ? lines->lineAt(i) : nullptr;
        out += (i ? "\t" : "") + (line ? coordinatetest::ascii(*line) : std::string("-"));
    }
    return out;
}

// systemLines fills two columns, so the index of the key is the eighth field here: tag, label,
// three settings, two equations, index.
std::string substitutionLine(
    const std::string& label, const MEqSystemSubstitutionGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    std::string out = "SUB\t" + label + "\t" + std::to_string(g.p_bXOnly) + "\t"
        + std::to_string(g.m_nComplexity) + "\t" + std::to_string(g.numberSize()) + "\t" + systemLines(q)
        + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Every item of the problem as AsciiMath, " ;; " between them (words have none).
std::string items(const MMathList& list)
{
    // Words give an empty string but keep their separators, so each item can be found by its
    // position: maths, words, maths becomes "a ;;  ;; b".
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += (i ? " ;; " : "") + coordinatetest::ascii(list.itemAt(i));
    return out;
}

// The given and asked forms are read from the set after its rules have run. Where the rules moved
// a forbidden pair, these fields show the pair in use while the label still shows the one asked
// for.
std::string linearLine(const std::string& label, const MLinearEquationsGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    std::string out = "LIN\t" + label + "\t" + std::to_string(g.m_nGiven) + "\t" + std::to_string(g.m_nForm)
        + "\t" + items(q.problemRef()) + "\t" + planeData(planeOf(q.problemRef()), kBlue) + "\t"
        + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    return out;
}

// The choices are planes here, so each is written as the ends of its blue lines instead of as
// AsciiMath. The key's figure is red and is read in a plane from -6 to 6 with a side of 2880
// twips, which is two inches; these numbers must follow the topic's own plane.
std::string graphLineLine(const std::string& label, const MGraphLineGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    constexpr int kRed = 0x0000FF;
    std::string out = "GL\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t" + items(q.problemRef())
        + "\t" + answerPlane(q, -6, 6, 2880.0, kRed) + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + planeData(planeOf(q.choiceRef(i)), kBlue);
    return out;
}

// The plane for the key grows with the answer range: a range of r is read in a window from -r to
// r, with the side planeTwips gives for the same r. Both must come from the same set, or the
// intersection would be read at the wrong scale.
std::string graphingLine(const std::string& label, const MEqSystemGraphingGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    constexpr int kRed = 0x0000FF;
    std::string out = "GSYS\t" + label + "\t" + std::to_string(g.p_bXOnly) + "\t"
        + std::to_string(g.m_nEquationForm) + "\t" + std::to_string(g.range()) + "\t" + systemLines(q) + "\t"
        + answerPlane(q, -g.range(), g.range(), MEqSystemGraphingGenerator::planeTwips(g.range()), kRed)
        + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// The number of points and the range go through pointsFor and unitsFor, so the checker gets their
// results and not the stored settings. Problem and choices use reading instead of ascii, which
// keeps words in the text. The plane from makeGraph is a temporary that lives until the whole
// expression is done, so the pointer taken from it stays valid inside planeData.
std::string pointsLine(const std::string& label, const MPlottingPointsGenerator& g, const MExpQuestion& q)
{
    using namespace coordinatetest;
    constexpr int kRed = 0x0000FF;
    std::string out = "PTS\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t"
        + std::to_string(MPlottingPointsSettings::pointsFor(g.m_nNumPoints)) + "\t"
        + std::to_string(MPlottingPointsSettings::unitsFor(g.m_nRange)) + "\t"
        + std::to_string(g.firstQuadrant()) + "\t" + reading(q.problemRef()) + "\t"
        + planeData(planeOf(q.problemRef()), kBlue) + "\t"
        + (q.answerShape() ? planeData(g.makeGraph(g.planeSide()).get(), kRed, q.answerShape())
                           : std::string("-"))
        + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + reading(q.choiceRef(i));
    // Dots are collected whatever their colour; the 0 only selects which runs count as lines. A
    // choice without a plane gives "-".
    for (int i = 0; i < 5; ++i)
        out += "\t" + planeData(planeOf(q.choiceRef(i)), 0);
    return out;
}

// Sets of 20 until count questions are written.
template <class Topic, class Line>
int writeSets(std::ofstream& out, const Variant& v, int count, unsigned seed, Line line)
{
    // With a count of 24 the first set gives up to 20 questions and the second the remaining 4,
    // labelled for example mid-easy#0 and mid-easy#1. The limit of 1000 sets ends the loop when
    // sets keep accepting only a few questions.
    int written = 0;
    for (int set = 0; written < count && set < 1000; ++set) {
        Topic t;
        coordinatetest::applyPreset(t, v.preset);
        if (v.adjust) {
            v.adjust(t);
            // The adjustment writes the fields directly, past the dialog, so the topic's rules are
            // applied next and the dialog is filled last, from settings that already follow them.
            t.normaliseSettings();
            t.settingsToDialog();
        }
        // Each set has its own seed; with a shared one every set of a variant would start the same
        // random sequence and repeat its questions. The number after # in the label is what was
        // added to the variant's seed.
        seedRandom(seed + unsigned(set));
        const int n = coordinatetest::fillSet(t, std::min(20, count - written));
        // A set that accepts nothing within fillSet's tries ends the variant early, with fewer
        // questions than asked.
        if (n == 0)
            break;
        for (int i = 0; i < n; ++i)
            out << line(std::string(v.label) + "#" + std::to_string(set), t,
                *static_cast<const MExpQuestion*>(t.questionAt(i)))
                << "\n";
        written += n;
    }
    // Returns what was really written, not what was asked for, because the test adds these up to
    // know how many cases the verdict must cover.
    return written;
}

} // namespace

TEST(CoordinateTopicsOracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    // Comes before the first set is made, since the line builders read five choices from each
    // question.
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int count = perVariant();
    int expected = 0;
    int variants = 0;
    // Raised by 1000 before each use, so the first variant starts at 15100 and the next at 16100.
    // As writeSets makes at most 1000 sets, with seeds 15100 to 16099 for the first, no two
    // variants share a seed. Inserting a variant changes the questions of all that follow.
    unsigned seed = 14100;

    using Mid = MMidpointGenerator;
    // The first four rows take the presets as they are; the others change a setting to reach paths
    // the presets may miss.
    const Variant mid[] = {
        {"mid-default", Preset::Default, nullptr},
        {"mid-easy", Preset::Easy, nullptr},
        {"mid-medium", Preset::Medium, nullptr},
        {"mid-hard", Preset::Hard, nullptr},
        {"mid-graph-exact", Preset::Easy, adjust<Mid>([](Mid& g) { g.m_bDecimalAnswer = 0; })},
        {"mid-fractions-decimal", Preset::Hard, adjust<Mid>([](Mid& g) { g.m_bDecimalAnswer = 1; })},
        {"mid-decimals-largest", Preset::Medium, adjust<Mid>([](Mid& g) { g.m_nSize = 10; })},
        {"mid-smallest", Preset::Default, adjust<Mid>([](Mid& g) { g.m_nSize = 0; })},
    };
    for (const Variant& v : mid) {
        expected += writeSets<Mid>(oracle.cases(), v, count, seed += 1000, midpointLine);
        ++variants;
    }
    using Slope = MSlopeGenerator;
    const Variant slope[] = {
        {"slope-default", Preset::Default, nullptr},
        {"slope-easy", Preset::Easy, nullptr},
        {"slope-medium", Preset::Medium, nullptr},
        {"slope-hard", Preset::Hard, nullptr},
        {"slope-graph-bare", Preset::Easy, adjust<Slope>([](Slope& g) { g.m_bDrawPoints = 0; })},
        {"slope-standard", Preset::Hard, adjust<Slope>([](Slope& g) { g.m_nEquationForm = 0; })},
        {"slope-intercept", Preset::Hard, adjust<Slope>([](Slope& g) { g.m_nEquationForm = 1; })},
        {"slope-parallel", Preset::Hard, adjust<Slope>([](Slope& g) { g.m_nComplexity = 3; })},
        {"slope-perpendicular", Preset::Hard, adjust<Slope>([](Slope& g) {
             g.m_nComplexity = 4;
             g.m_nEquationForm = 0;
         })},
    };
    for (const Variant& v : slope) {
        expected += writeSets<Slope>(oracle.cases(), v, count, seed += 1000, slopeLine);
        ++variants;
    }
    using Sub = MEqSystemSubstitutionGenerator;
    const Variant sub[] = {
        {"sub-default", Preset::Default, nullptr},
        {"sub-easy", Preset::Easy, nullptr},
        {"sub-medium", Preset::Medium, nullptr},
        {"sub-hard", Preset::Hard, nullptr},
        {"sub-x-only", Preset::Medium, adjust<Sub>([](Sub& g) { g.p_bXOnly = 1; })},
        {"sub-largest", Preset::Medium, adjust<Sub>([](Sub& g) { g.m_nNumberSize = 8; })},
        {"sub-no-horizontal", Preset::Medium, adjust<Sub>([](Sub& g) {
             g.m_bIncludeHorizontal = 0;
             g.m_nNumberSize = 0;
         })},
    };
    for (const Variant& v : sub) {
        expected += writeSets<Sub>(oracle.cases(), v, count, seed += 1000, substitutionLine);
        ++variants;
    }
    using Lin = MLinearEquationsGenerator;
    const Variant lin[] = {
        {"lin-default", Preset::Default, nullptr},
        {"lin-easy", Preset::Easy, nullptr},
        {"lin-medium", Preset::Medium, nullptr},
        {"lin-hard", Preset::Hard, nullptr},
    };
    for (const Variant& v : lin) {
        expected += writeSets<Lin>(oracle.cases(), v, count, seed += 1000, linearLine);
        ++variants;
    }
    using GS = MEqSystemGraphingGenerator;
    const Variant gs[] = {
        {"gsys-default", Preset::Default, nullptr},
        {"gsys-easy", Preset::Easy, nullptr},
        {"gsys-medium", Preset::Medium, nullptr},
        {"gsys-hard", Preset::Hard, nullptr},
        {"gsys-choice-hard", Preset::Hard, adjust<GS>([](GS& g) {
             g.m_nQuestionType = 1;
             g.p_bXOnly = 1;
         })},
        {"gsys-standard-20", Preset::Medium, adjust<GS>([](GS& g) {
             g.m_nEquationForm = 0;
             g.m_nAnswerRange = 2;
         })},
    };
    for (const Variant& v : gs) {
        expected += writeSets<GS>(oracle.cases(), v, count, seed += 1000, graphingLine);
        ++variants;
    }
    // Kept apart from the rows above because these put a plane in the problem and get a third of
    // the questions, 8 at the default count. They are counted in planeVariants so that the lower
    // bound at the end weighs them rightly.
    const Variant gsPlanes[] = {
        {"gsys-graph-any", Preset::Hard, adjust<GS>([](GS& g) { g.m_bProvideGraph = 1; })},
        {"gsys-graph-20", Preset::Default, adjust<GS>([](GS& g) {
             g.m_bProvideGraph = 1;
             g.m_nAnswerRange = 2;
         })},
    };
    int planeVariants = 0;
    for (const Variant& v : gsPlanes) {
        expected += writeSets<GS>(oracle.cases(), v, count / 3, seed += 1000, graphingLine);
        ++planeVariants;
    }
    using PP = MPlottingPointsGenerator;
    const Variant pp[] = {
        {"pts-default", Preset::Default, nullptr},
        {"pts-easy", Preset::Easy, nullptr},
        {"pts-medium", Preset::Medium, nullptr},
        {"pts-hard", Preset::Hard, nullptr},
        {"pts-quadrants-three", Preset::Easy, adjust<PP>([](PP& g) { g.m_nNumPoints = 1; })},
        {"pts-quadrants-choice", Preset::Easy, adjust<PP>([](PP& g) { g.m_nQuestionType = 1; })},
        {"pts-coordinates-one", Preset::Hard, adjust<PP>([](PP& g) {
             g.m_nNumPoints = 0;
             g.m_bFirstQuadrantOnly = 1;
         })},
        {"pts-plot-no-grid", Preset::Medium, adjust<PP>([](PP& g) {
             g.m_bGiveGraph = 0;
             g.m_nRange = 0;
             g.m_nNumPoints = 1;
         })},
    };
    for (const Variant& v : pp) {
        expected += writeSets<PP>(oracle.cases(), v, count / 3, seed += 1000, pointsLine);
        ++planeVariants;
    }
    using GL = MGraphLineGenerator;
    const Variant gl[] = {
        {"gl-default", Preset::Default, nullptr},
        {"gl-easy", Preset::Easy, nullptr},
        {"gl-medium", Preset::Medium, nullptr},
        {"gl-hard", Preset::Hard, nullptr},
        {"gl-standard-no-special", Preset::Default, adjust<GL>([](GL& g) {
             g.m_nComplexity = 1;
             g.m_bSpecial = 0;
         })},
    };
    for (const Variant& v : gl) {
        // Six planes a question: fewer of them keep the run short.
        expected += writeSets<GL>(oracle.cases(), v, count / 3, seed += 1000, graphLineLine);
        ++planeVariants;
    }
    // Every given form with both asked forms (the forbidden pairs are moved by the rules).
    for (int given = 0; given < 6; ++given) {
        // Six given forms by two asked forms make 12 pairs, with 12 questions each at the default
        // count, so 144 in all. They are added to expected but to neither variant counter, so the
        // lower bound at the end leaves them out.
        for (int form = 0; form < 2; ++form) {
            const std::string label = "lin-given" + std::to_string(given) + "-form" + std::to_string(form);
            // The row points into the string kept here. A later push_back may move the strings,
            // but by then the row of the earlier pass is gone, and writeSets has copied the label
            // into its lines.
            static std::vector<std::string> labels;
            labels.push_back(label);
            const Variant v {labels.back().c_str(), Preset::Default, adjust<Lin>([given, form](Lin& g) {
                                 g.m_nGiven = given;
                                 g.m_nForm = form;
                             })};
            expected += writeSets<Lin>(oracle.cases(), v, count / 2, seed += 1000, linearLine);
        }
    }
    oracle.keepCasesWhereAsked();
    // All cases are judged in one call, after the last line is written.
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_coordinates.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, expected));
    // Guards against a run that passes because hardly any questions were made. At the default
    // count there are 34 full variants and 15 with planes: 24 * 34 + 8 * 15 = 936, so more than
    // 468 questions are required.
    EXPECT_GT(expected, (count * variants + count / 3 * planeVariants) / 2);
}

} // namespace test_coordinates_oracle
