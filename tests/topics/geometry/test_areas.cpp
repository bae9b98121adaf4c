// The areas of triangles and quadrilaterals: number texts, the formulas, the figures against what they
// print, the choices, the rules of the dialog and the stored settings.  The checker reads the printed
// measures and the drawn polygon back and judges the key with whole-number arithmetic of its own.
#include "archivesupport.h"
#include "oraclesupport.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mshapelabels.h"
#include "topics/geometry/mfigureclearance.h"
#include "topics/geometry/msimpleareasgenerator.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_areas {

namespace {

using S = MSimpleAreasSettings;

std::string text(const CString& s)
{
    // Built from pointer and length, so the two bytes of the squared sign are carried over
    // unchanged.
    return std::string(s.constData(), size_t(s.length()));
}

// How many of the smaller unit make one of the larger, by the checker's own table.
int factorOf(const std::string& larger, const std::string& smaller)
{
    // The pairs are ordered with the larger unit first. A reversed or unknown pair gives 0, which
    // judge treats as a failure, so an answer in inches beside a measure in feet does not pass.
    static const std::map<std::pair<std::string, std::string>, int> table {
        {{"ft", "in"}, 12}, {{"yd", "ft"}, 3}, {{"cm", "mm"}, 10}, {{"m", "cm"}, 100}};
    if (larger == smaller)
        return 1;
    const auto it = table.find({larger, smaller});
    return it == table.end() ? 0 : it->second;
}

// A printed measure "12.5 in": tenths of its unit and the unit; false for other text.
struct Printed
{
    // Whole tenths keep the arithmetic exact: "12.5 in" is 125.
    long long tenths = 0;
    std::string unit;
};
bool readMeasure(const std::string& s, Printed& out)
{
    const size_t blank = s.find(' ');
    if (blank == std::string::npos)
        return false;
    const std::string number = s.substr(0, blank);
    // The unit is written before the number has been checked, so out can be half filled when the
    // result is false.
    out.unit = s.substr(blank + 1);
    const size_t dot = number.find('.');
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    if (dot == std::string::npos) {
        out.tenths = std::stoll(number) * 10;
        return true;
    }
    // One digit must follow the point and at least one must precede it, so "12.50", "12." and ".5"
    // are refused.
    if (number.size() - dot != 2 || dot == 0)
        return false;
    out.tenths = std::stoll(number.substr(0, dot)) * 10 + (number[dot + 1] - '0');
    return true;
}

// "24.125 ft²" as thousandths and the unit; false when it is not written that way.
bool readArea(const std::string& s, long long& thousandths, std::string& unit)
{
    // The squared sign is two bytes in UTF-8, so it is compared and cut off as two characters.
    const std::string square = "\xC2\xB2";
    const size_t blank = s.find(' ');
    if (blank == std::string::npos || s.size() < square.size() || s.compare(s.size() - 2, 2, square) != 0)
        return false;
    // What lies between the blank and the squared sign. In "24.125 ft²" the blank is at 6 of 11
    // bytes, leaving 11 - 6 - 1 - 2 = 2 bytes, "ft".
    unit = s.substr(blank + 1, s.size() - blank - 1 - square.size());
    const std::string number = s.substr(0, blank);
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    const size_t dot = number.find('.');
    const std::string whole = number.substr(0, dot);
    std::string part = dot == std::string::npos ? "" : number.substr(dot + 1);
    // A trailing zero is refused and not ignored, so "24.50" fails and the way an area is written
    // is tested along with its value.
    if (whole.empty() || part.size() > 3 || (!part.empty() && part.back() == '0'))
        return false;
    // Padding to three digits gives all areas one scale: the 5 of "24.5" becomes 500, and the
    // result is 24500.
    while (part.size() < 3)
        part += '0';
    thousandths = std::stoll(whole) * 1000 + std::stoll(part);
    return true;
}

std::vector<std::string> labelTexts(const MShape& shape)
{
    std::vector<std::string> out;
    // A label may hold its text in several items, so they are joined into one string before being
    // read as a measure.
    for (const MLabel* label : collectLabels(shape)) {
        std::string s;
        for (int i = 0; i < label->content().count(); ++i)
            s += text(label->content().itemAt(i)->text());
        out.push_back(s);
    }
    return out;
}

// One measure in the main unit as a fraction num / den.
struct Ratio
{
    // The fractions are not reduced. They are compared by cross-multiplying, and the wide type
    // leaves room for the products of several numerators and denominators.
    __int128 num = 0;
    __int128 den = 1;
};

// Some pair (or for a trapezoid some triple) of printed measures gives exactly the printed area.
bool someMeasuresGive(int shape, const std::vector<Ratio>& m, long long thousandths)
{
    // The figure may print extra measures, and nothing marks which are the base and the height, so
    // the combinations are tried until one gives the area exactly.
    const size_t n = m.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            // It is the positions that must differ, not the values: two labels that both say 5 may
            // still be multiplied together.
            if (i == j)
                continue;
            if (shape != S::Trapezoid) {
                // area = b h (/ 2): 1000 b.num h.num == A b.den h.den (2)
                const __int128 lhs = 1000 * m[i].num * m[j].num;
                // For a triangle of 45.3 by 67.1 with area 1519.815, the left side is 1000 * 453 *
                // 671 = 303963000 and the right side is 1519815 * 10 * 10 * 2, the same number.
                const __int128 rhs
                    = __int128(thousandths) * m[i].den * m[j].den * (shape == S::Triangle ? 2 : 1);
                if (lhs == rhs)
                    return true;
                continue;
            }
            for (size_t k = 0; k < n; ++k) {
                if (k == i || k == j)
                    continue;
                // (b1 + b2) h / 2 with b1 = i, b2 = j, h = k.
                const __int128 sumNum = m[i].num * m[j].den + m[j].num * m[i].den;
                // With bases 10.1 and 3.9 the sum is 1400 / 100. With height 3 and area 21, both
                // sides of the test below come to 42000000.
                const __int128 sumDen = m[i].den * m[j].den;
                if (1000 * sumNum * m[k].num == __int128(thousandths) * sumDen * m[k].den * 2)
                    return true;
            }
        }
    return false;
}

// What judge hands back to the test: the unit of the answer and the set of units printed on the
// figure, by which the tests tell mixed questions from plain ones.
struct Judged
{
    std::string mainUnit;
    std::set<std::string> units;
};

// The checker: every printed measure reads, every choice is an area in the question's unit, the
// correct one is what some printed measures give and what the drawn polygon encloses.
void judge(const MExpQuestion& q, int shape, Judged& out, const std::string& where)
{
    // The assertions in here end this function and not the calling test, so a failed question may
    // leave the Judged record partly filled while the test goes on.
    const MMathObject* item = q.problemRef().itemAt(0);
    ASSERT_NE(item, nullptr) << where;
    const auto* polygon = dynamic_cast<const MPolygon*>(item->shape());
    ASSERT_NE(polygon, nullptr) << where;
    long long area = 0;
    std::string unit;
    // The correct choice is read first because its unit is the one the measures are converted to.
    ASSERT_TRUE(readArea(text(q.choiceRef(q.correctIndex()).itemAt(0)->text()), area, unit)) << where;
    ASSERT_GT(area, 0) << where;
    out.mainUnit = unit;
    std::vector<Ratio> measures;
    for (const std::string& s : labelTexts(*polygon)) {
        Printed p;
        ASSERT_TRUE(readMeasure(s, p)) << where << ": " << s;
        const int f = factorOf(unit, p.unit);
        ASSERT_GT(f, 0) << where << ": " << unit << " and " << p.unit;
        out.units.insert(p.unit);
        // The measure as a fraction of the answer's unit: 30 in, in a question answered in feet,
        // is 300 / (10 * 12), which is 2.5 ft.
        measures.push_back({p.tenths, __int128(10) * f});
    }
    EXPECT_TRUE(someMeasuresGive(shape, measures, area)) << where;

    // The set starts with the key's value, and the loop skips the key itself. A wrong choice equal
    // to the key, or to another wrong choice, therefore fails to insert.
    std::set<long long> values {area};
    for (int i = 0; i < q.choicesAvailable(); ++i) {
        long long v = 0;
        std::string u;
        ASSERT_TRUE(readArea(text(q.choiceRef(i).itemAt(0)->text()), v, u)) << where;
        EXPECT_EQ(u, unit) << where;
        EXPECT_GT(v, 0) << where;
        if (i != q.correctIndex())
            EXPECT_TRUE(values.insert(v).second) << where << ": two choices of one value";
    }
}

// Questions per row of the checker: a few seconds in CI, more by the flag.
int caseCount()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 40);
}

std::unique_ptr<MExpQuestion> generated(MSimpleAreasGenerator& set)
{
    // The caller owns the question, which is never handed to the set, so generating many this way
    // does not fill the set.
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(set.generateQuestion()));
}

} // namespace

TEST(AreasNumbers, SizePositionsGiveTheTableAndOthers13)
{
    // Positions 0 to 9 are the table's own. The last two rows step just past its ends and must get
    // the fallback, 13.
    const std::pair<int, int> rows[] = {{0, 3}, {2, 8}, {4, 12}, {7, 50}, {9, 1000}, {10, 13}, {-1, 13}};
    for (const auto& [size, want] : rows)
        EXPECT_EQ(S::numberBoundFor(size), want) << size;
}

TEST(AreasNumbers, TextsAreExactWithoutExponentOrTrailingZeros)
{
    struct Row
    {
        const char* why;
        // The number scaled by ten to the power of decimals: 1519815 with 3 decimals stands for
        // 1519.815. Printing with six significant digits would give 1519.82, and a million would
        // become 1e+06.
        qint64 value;
        int decimals;
        const char* want;
    };
    const Row rows[] = {
        {"six digits would cut the last one", 1519815, 3, "1519.815"},
        {"a million is no exponent form", 1000000000, 3, "1000000"},
        {"trailing zeros go", 24500, 3, "24.5"},
        {"whole tenths", 120, 1, "12"},
        {"a value below one keeps its zero", 125, 3, "0.125"},
        {"inner zeros stay", 1005, 3, "1.005"},
        {"a small tenth", 4, 1, "0.4"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(text(MSimpleAreasGenerator::scaledText(r.value, r.decimals)), r.want) << r.why;
    EXPECT_EQ(text(MSimpleAreasGenerator::areaText(24500, "ft")), "24.5 ft\xC2\xB2");
}

TEST(AreasNumbers, FormulasPerShapeInThousandths)
{
    struct Row
    {
        int shape;
        qint64 base;
        qint64 height;
        qint64 second;
        qint64 want;
    };
    // Tenths times tenths are hundredths, so a product needs a factor of 10 to become thousandths,
    // or 5 when it is halved: 453 * 671 * 5 = 1519815. The factor is whole in both cases, so
    // nothing is rounded.
    const Row rows[] = {
        {S::Triangle, 453, 671, 0, 1519815}, // 45.3 by 67.1, halved
        {S::Triangle, 3, 3, 0, 45}, // 0.3 by 0.3 is 0.045 after halving
        {S::Square, 50, 50, 0, 25000}, {S::Rectangle, 10000, 10000, 0, 1000000000}, // 1000 by 1000
        {S::Parallelogram, 75, 40, 0, 30000}, {S::Trapezoid, 101, 30, 39, 21000}, // (10.1 + 3.9) / 2 * 3 = 21
    };
    for (const Row& r : rows) {
        // The measures are filled in by hand and buildFigure is not called, so this tests the
        // formula apart from any drawing.
        MSimpleAreasGenerator::Figure f;
        f.shape = r.shape;
        f.base.tenths = r.base;
        f.height.tenths = r.height;
        f.secondBase.tenths = r.second;
        EXPECT_EQ(f.areaThousandths(), r.want) << r.shape;
    }
}

TEST(AreasFigures, EveryShapeDrawsWhatItPrintsAtEverySize)
{
    MSimpleAreasGenerator set;
    for (int shape = 0; shape < S::ShapeCount; ++shape)
        for (int size = 0; size <= 9; ++size)
            for (int mixed = 0; mixed < 2; ++mixed) {
                set.m_nSize = size;
                set.m_bExtraInfo = size % 2;
                // The seed differs for each combination of shape, size and units, so a failing
                // case named by where can be repeated by itself.
                seedRandom(unsigned(1000 * shape + 10 * size + mixed));
                MSimpleAreasGenerator::Figure f;
                const std::string where
                    = std::to_string(shape) + "/" + std::to_string(size) + "/" + std::to_string(mixed);
                ASSERT_TRUE(mixed ? set.buildFigure(shape, "ft", "in", 12, f)
                                  : set.buildFigure(shape, "cm", "cm", 1, f))
                    << where;
                // The bound is in tenths to match the measures: size 4 allows numbers up to 12,
                // which is 120 tenths. Triangles are held only to the lower bound.
                const double n = 10.0 * S::numberBoundFor(size);
                EXPECT_GE(f.base.tenths, 1) << where;
                EXPECT_GE(f.height.tenths, 1) << where;
                if (shape != S::Triangle) {
                    EXPECT_LE(f.base.tenths, n) << where;
                    EXPECT_LE(f.height.tenths, n) << where;
                }
                // The drawn polygon encloses the area; triangles round their measures to tenths.
                const double drawn = f.polygon->area() / (f.drawingScale * f.drawingScale);
                const double exact = double(f.areaThousandths()) / 1000;
                // Rounding to a tenth moves a measure by up to 0.05, which shifts a triangle's
                // area by about 0.05 * (b + h) / 2. The slack is twice that plus 0.01: for 45.3 by
                // 67.1 it is 5.63.
                const double slack = shape == S::Triangle
                    ? 0.05 * (f.base.tenths + f.height.tenths) / 10.0 + 0.01
                    : 1e-6 * exact;
                EXPECT_NEAR(drawn, exact, slack) << where;
                // The height shown is the length of the segment that shows it.
                const double heightDrawn = f.heightSegment->length() / f.drawingScale;
                // Half a tenth is the most that rounding can add to a triangle's height, with a
                // little over for floating point. The other shapes are drawn from their printed
                // values and must match closely.
                EXPECT_NEAR(heightDrawn, f.height.tenths / 10.0, shape == S::Triangle ? 0.051 : 1e-6)
                    << where;
                // An even sum keeps the mean of the two bases in whole tenths: 101 + 39 = 140
                // gives a mean of 7.0. The area then needs no more than two decimals.
                if (shape == S::Trapezoid)
                    EXPECT_EQ((f.base.tenths + f.secondBase.tenths) % 2, 0) << where;
                EXPECT_FALSE(hasOverlappingLabels(*f.polygon, 0, false)) << where;
            }
}

// A measure is read only where no line runs through it: the height's label clear of the sides, of
// its own dashed line and of the mark at its foot.
TEST(AreasFigures, NoLineRunsThroughAMeasure)
{
    MSimpleAreasGenerator set;
    // Crossed figures are counted over the whole run and checked once, so a failure shows how
    // common they are.
    int crossed = 0;
    for (int shape = 0; shape < S::ShapeCount; ++shape)
        for (int size = 0; size <= 9; ++size)
            for (int seed = 0; seed < 6; ++seed) {
                set.m_nSize = size;
                // Adding the seed switches the extra measures on and off within a size. As the
                // seed's parity also picks the units, taking the size into account lets both
                // settings meet both kinds of units over the run.
                set.m_bExtraInfo = (size + seed) % 2;
                seedRandom(unsigned(1000 * shape + 10 * size + 100000 * seed));
                MSimpleAreasGenerator::Figure f;
                ASSERT_TRUE(seed % 2 ? set.buildFigure(shape, "ft", "in", 12, f)
                                     : set.buildFigure(shape, "m", "m", 1, f));
                if (!labelsAreClear(*f.polygon, 0))
                    ++crossed;
            }
    EXPECT_EQ(crossed, 0) << "figures with a line through a measure, of " << S::ShapeCount * 60;
}

namespace {

// Red sits in the low byte, the order of a Windows COLORREF. Read as an ordinary RGB hex number,
// this value would be blue.
constexpr int kRed = 0x0000FF;

// Elements of the tree painted red: leaves and shapes by their style, labels by their text.
int redElements(const MShape& shape)
{
    // The shape's own style is counted here, once. A nested shape is left to the recursive call,
    // which is why the loop continues straight after it.
    int red = shape.style.colorValue() == kRed ? 1 : 0;
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        if (const auto* sub = dynamic_cast<const MShape*>(child)) {
            red += redElements(*sub);
            continue;
        }
        if (child->style.colorValue() == kRed)
            ++red;
        if (const auto* label = dynamic_cast<const MLabel*>(child))
            for (int k = 0; k < label->content().count(); ++k) {
                const MMathObject* item = label->content().itemAt(k);
                // A fancy text run carries a colour of its own, which is read in place of the
                // item's. A label red in both style and text counts more than once, which does no
                // harm because the test asks for zero.
                const auto* run = dynamic_cast<const MFancyText*>(item->heldObject());
                if ((run ? run->colour() : item->colour()) == kRed)
                    ++red;
            }
    }
    return red;
}

} // namespace

// Red is the key's colour; the student's copy shows the height, its mark and its measure in black.
TEST(AreasFigures, NothingOfTheProblemIsDrawnInTheKeysColour)
{
    MSimpleAreasGenerator set;
    for (int shape = 0; shape < S::ShapeCount; ++shape)
        for (int seed = 0; seed < 12; ++seed) {
            // Twelve seeds go through sizes 0 to 9 and then 0 and 1 again with other random
            // figures.
            set.m_nSize = seed % 10;
            set.m_bExtraInfo = seed % 2;
            seedRandom(unsigned(77 + 100 * shape + seed));
            MSimpleAreasGenerator::Figure f;
            ASSERT_TRUE(set.buildFigure(shape, "cm", "cm", 1, f));
            EXPECT_EQ(redElements(*f.polygon), 0) << shape << " " << seed;
        }
}

TEST(AreasFigures, RectanglesAloneAreNeverSquares)
{
    // With "Rectangles" the only shape, a figure with equal sides would be a square.
    MSimpleAreasGenerator set;
    for (int size = 0; size <= 9; ++size) {
        set.m_nSize = size;
        seedRandom(unsigned(5100 + size));
        for (int i = 0; i < 200; ++i) {
            MSimpleAreasGenerator::Figure f;
            ASSERT_TRUE(set.buildFigure(S::Rectangle, "ft", "in", 12, f)) << size;
            // The tenths of both measures are in one unit even when a label prints inches, so
            // comparing them compares the real sides. At size 0 the numbers stop at 3, where equal
            // sides would soon turn up by chance.
            EXPECT_NE(f.base.tenths, f.height.tenths) << "size " << size;
        }
    }
}

TEST(AreasQuestions, BaseAndHeightInEitherOrderAreTheSameQuestion)
{
    // Base 3 and height 5 ask what base 5 and height 3 ask (a rectangle turned a quarter prints the
    // same figure): a set holds only one.
    for (int shape : {S::Rectangle, S::Triangle, S::Parallelogram}) {
        SCOPED_TRACE(shape);
        MSimpleAreasGenerator set;
        for (int i = 0; i < S::ShapeCount; ++i)
            set.m_bShapes[i] = i == shape ? 1 : 0;
        // The smallest range makes the same pair of numbers come up often. With no extra measures
        // and a single unit, the labels of a turned figure match the first one's exactly.
        set.m_nSize = 0;
        set.m_bExtraInfo = 0;
        set.m_nMixUnits = S::Never;
        seedRandom(5200);
        // A small range may run out of different questions before 150 are accepted, so the number
        // of attempts is limited as well.
        for (int i = 0; i < 3000 && set.questionCount() < 150; ++i) {
            MQuestion* q = set.generateOne();
            // An accepted question belongs to the set, and a refused one is still the caller's to
            // delete.
            if (!set.acceptQuestion(q))
                delete q;
        }
        ASSERT_GT(set.questionCount(), 1);
        // A multiset ignores the order of the labels, so "3 ft" and "5 ft" match either way round,
        // yet it keeps two equal labels apart where a plain set would merge them.
        std::set<std::multiset<std::string>> printed;
        for (int i = 0; i < set.questionCount(); ++i) {
            const auto* q = static_cast<const MExpQuestion*>(set.questionAt(i));
            const MMathObject* item = q->problemRef().itemAt(0);
            ASSERT_TRUE(item && item->shape());
            std::multiset<std::string> labels;
            for (const MLabel* label : collectLabels(*item->shape()))
                for (int c = 0; c < label->content().count(); ++c)
                    labels.insert(text(label->content().itemAt(c)->text()));
            EXPECT_TRUE(printed.insert(labels).second)
                << "printed twice: " << *labels.begin() << ", " << *labels.rbegin();
        }
    }
}

TEST(AreasFigures, AnUprightLegOfATrapezoidIsItsHeight)
{
    MSimpleAreasGenerator set;
    set.m_nSize = 2;
    seedRandom(77);
    int upright = 0;
    for (int i = 0; i < 300; ++i) {
        MSimpleAreasGenerator::Figure f;
        ASSERT_TRUE(set.buildFigure(S::Trapezoid, "m", "m", 1, f));
        // Corners 1 and 4 are where the two legs meet the same base, so a right angle at either
        // one makes that leg perpendicular to both bases.
        const bool atFirst = std::fabs(f.polygon->interiorAngle(1) - 90) < 1e-6;
        const bool atFourth = std::fabs(f.polygon->interiorAngle(4) - 90) < 1e-6;
        if (!atFirst && !atFourth)
            continue;
        ++upright;
        // Not a second dashed line beside the leg.
        EXPECT_EQ(f.heightSegment, f.polygon->side(atFirst ? 1 : 3)) << i;
    }
    // Without this the test would pass on a run that drew no upright leg at all.
    EXPECT_GT(upright, 0);
}

TEST(AreasQuestions, TheCheckerAgreesWithEveryKeyAndChoice)
{
    struct Row
    {
        const char* why;
        // One flag per shape, indexed by the same constants that buildFigure takes.
        int shapes[S::ShapeCount];
        int size;
        int mix;
        int extra;
    };
    const Row rows[] = {
        {"defaults", {1, 0, 0, 1, 1}, 4, S::Never, 0},
        {"every shape, extra measures", {1, 1, 1, 1, 1}, 4, S::Never, 1},
        {"always mixed", {1, 1, 1, 1, 1}, 7, S::Always, 1},
        {"the smallest measures", {1, 1, 1, 1, 1}, 0, S::Sometimes, 1},
        {"the largest measures", {1, 1, 1, 1, 1}, 9, S::Always, 0},
    };
    const int count = caseCount();
    for (const Row& r : rows) {
        MSimpleAreasGenerator set;
        // Set explicitly because judge also reads the wrong choices.
        set.setAnswerFormat(MQuestion::MultipleChoice);
        std::copy(std::begin(r.shapes), std::end(r.shapes), set.m_bShapes);
        set.m_nSize = r.size;
        set.m_nMixUnits = r.mix;
        set.m_bExtraInfo = r.extra;
        seedRandom(unsigned(r.size * 7 + r.mix));
        int mixedSeen = 0;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<MExpQuestion> q = generated(set);
            ASSERT_FALSE(q->hasInvalidContent()) << r.why;
            // The second entry of the duplicate key is the shape. It selects the formula judge
            // uses, and the next check makes sure that the shape was switched on.
            const int shape = q->duplicateKey()[1];
            ASSERT_TRUE(r.shapes[shape]) << r.why;
            Judged j;
            judge(*q, shape, j, std::string(r.why) + " #" + std::to_string(i));
            // Without mixing, the figure may use only the answer's unit. With constant mixing it
            // must show exactly two units, so a figure whose labels all happened to share one unit
            // would fail.
            if (r.mix == S::Never)
                EXPECT_EQ(j.units, std::set<std::string> {j.mainUnit}) << r.why;
            if (r.mix == S::Always)
                EXPECT_EQ(j.units.size(), 2u) << r.why;
            // Counted over the row because one question proves nothing when mixing is occasional.
            // At least one of the row's questions has to mix units.
            mixedSeen += j.units.size() > 1;
        }
        if (r.mix == S::Sometimes)
            EXPECT_GT(mixedSeen, 0) << r.why;
    }
}

TEST(AreasQuestions, TheCheckerAgreesWithEveryPresetClass)
{
    for (const char* name : {"MAreaTrianglesGenerator", "MAreaSquaresGenerator", "MAreaRectanglesGenerator",
             "MAreaParallelogramsGenerator", "MAreaTrapezoidsGenerator", "MQuadrilateralAreaGenerator"}) {
        // object owns the generator and set is only a view of it. A name that creates nothing, or
        // an object of another class, leaves set null and stops the test.
        std::unique_ptr<CObject> object(createObjectByName(name));
        auto* set = dynamic_cast<MSimpleAreasGenerator*>(object.get());
        ASSERT_NE(set, nullptr) << name;
        set->setAnswerFormat(MQuestion::MultipleChoice);
        seedRandom(31);
        // Half the usual count, 20 by default, since six classes are run.
        for (int i = 0; i < caseCount() / 2; ++i) {
            std::unique_ptr<MExpQuestion> q = generated(*set);
            const int shape = q->duplicateKey()[1];
            // The preset's own flags say which shapes are expected, so the list of names needs no
            // table of shapes beside it.
            ASSERT_TRUE(set->m_bShapes[shape]) << name;
            Judged j;
            judge(*q, shape, j, std::string(name) + " #" + std::to_string(i));
        }
    }
}

TEST(AreasSettings, LoadedSettingsAreBroughtBackIntoRange)
{
    MSimpleAreasGenerator stored;
    // Three settings that cannot be used as they stand: no shape at all, a size far past 9 and an
    // unknown way of mixing.
    std::fill(std::begin(stored.m_bShapes), std::end(stored.m_bShapes), 0);
    stored.m_nSize = 40;
    stored.m_nMixUnits = 7;
    const QByteArray bytes = testsupport::storeRecord(stored);
    MSimpleAreasGenerator loaded;
    testsupport::loadRecord(loaded, bytes);
    EXPECT_EQ(loaded.m_bShapes[S::Triangle], 1) << "no shape at all draws triangles";
    // The size goes to the nearest end of its range, while the unknown mixing value falls back to
    // Never and not to the last choice.
    EXPECT_EQ(loaded.m_nSize, 9);
    EXPECT_EQ(loaded.m_nMixUnits, S::Never);
    seedRandom(5);
    std::unique_ptr<MExpQuestion> q = generated(loaded);
    // The question and the description must both follow the repaired shape flags, not the empty
    // ones that were stored.
    EXPECT_EQ(q->duplicateKey()[1], S::Triangle);
    EXPECT_EQ(text(loaded.description()), "Finding Areas of Triangles");
}

TEST(AreasDialog, ClearingEveryShapeChecksTrianglesAndPresetsKeepTheQuestionType)
{
    MSimpleAreasGenerator set;
    set.setAnswerFormat(MQuestion::MultipleChoice);
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_NE(label, nullptr);
    // The label shows the bound of the slider's position, not the position itself: 12 belongs to
    // position 4.
    EXPECT_EQ(label->text(), QStringLiteral("12"));
    for (const char* name : {"IDC_TRIANGLES", "IDC_PARALLELOGRAMS", "IDC_TRAPEZOIDS"}) {
        auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isChecked()) << name;
        box->setChecked(false);
    }
    // The boxes were cleared with setChecked, which does not emit clicked, so the rule that at
    // least one shape stays on is applied here by hand.
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("IDC_TRIANGLES"))->isChecked());

    // The preset changes the dialog's members, syncData(false) shows them in the controls, and
    // dialogToSettings then passes them to the set.
    dialog->setHardOptions();
    dialog->syncData(false);
    set.dialogToSettings();
    // Still the multiple choice chosen at the start: the preset changes the size and the mixing
    // but must leave the question type alone.
    EXPECT_EQ(set.m_nQuestionType, 1);
    EXPECT_EQ(set.m_nSize, 7);
    const int hard[] = {1, 0, 0, 1, 1};
    EXPECT_TRUE(std::equal(std::begin(hard), std::end(hard), set.m_bShapes));
    EXPECT_EQ(set.m_nMixUnits, S::Sometimes);
}

} // namespace test_areas
