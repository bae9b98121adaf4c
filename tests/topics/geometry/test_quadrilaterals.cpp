// The edge cases of the quadrilaterals topic: the size table and the names, each kind as drawn,
// the missing angle and x against the angle sum (never an equation every x solves, expressions in
// parentheses, labels clear of the sides), trapezoids that never lie flat, the kind flags from a
// file and the dialog, the stored record and the angle-sum preset.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mshapelabels.h"
#include "topics/geometry/mfigureclearance.h"
#include "topics/geometry/mquadrilateralgenerator.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_quadrilaterals {

using namespace geometry1test;

namespace {

using G = MQuadrilateralsGenerator;
using S = MQuadrilateralSettings;

// Draws many quadrilaterals and questions about them and checks each against plain geometry,
// reading the numbers back from the finished figure. The helpers find the polygon in a question, a
// corner's label or right-angle bracket by the end of its name, and the expression a label shows.
// The key test then adds up the corners and compares the result with the correct choice and the
// other choices. Further tests cover the size table, the stored record, a preset and the dialog.
// The random tests seed first, so a failure can be repeated.
const MPolygon* figureOf(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    return item ? dynamic_cast<const MPolygon*>(item->shape()) : nullptr;
}

// The length is compared first, since subtracting a longer tail from the size would wrap around to
// a huge position.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Searches the polygon's children for a label whose name ends with this corner's number. Null is
// an ordinary result: naming questions have no labels, and a right angle may carry a bracket in
// place of a number.
const MLabel* cornerLabel(const MPolygon& p, int v)
{
    const std::string tail = " Angle " + std::to_string(v) + " Label";
    for (int c = 0; c < p.childCount(); ++c)
        if (const auto* label = p.childAtAs<MLabel>(c))
            if (endsWith(text(label->name()), tail))
                return label;
    return nullptr;
}

// The expression of a solve-for-x corner, read back from its one small run of text: "(7x + 2)°" in
// brackets when it has more than one term, "75°" or "3x°" without.
MExpression labelExpression(const MLabel& label)
{
    // The label must hold a single item, because only item 0 is read and a second one would go
    // unnoticed.
    const MMathList& content = label.content();
    EXPECT_EQ(content.count(), 1);
    const MMathObject* item = content.itemAt(0);
    const MFancyText* run = item ? item->fancyText() : nullptr;
    EXPECT_TRUE(run && run->size() == 7) << "an equation's labels are in 7-point type";
    std::string t = item ? text(item->text()) : std::string();
    const std::string degree = "\u00B0";
    const size_t at = t.find(degree);
    EXPECT_NE(at, std::string::npos) << t;
    // The degree sign is removed by its length in bytes, as it takes more than one in UTF-8. A
    // closing parenthesis then becomes the last character, which the check below relies on.
    if (at != std::string::npos)
        t.erase(at, degree.size());
    const MExpression e(t.c_str());
    double at0 = 0;
    double at1 = 0;
    e.evaluate(at0, 'x', 0.0);
    e.evaluate(at1, 'x', 1.0);
    // The value at 0 is the constant and the step from 0 to 1 is the coefficient of x. For 7x + 2
    // these are 2 and 7, so there are two terms and parentheses are required. For 3x the constant
    // is 0 and for 75 the step is 0, so parentheses are refused.
    const bool twoTerms = std::fabs(at0) > 1e-9 && std::fabs(at1 - at0) > 1e-9;
    EXPECT_EQ(twoTerms, !t.empty() && t.front() == '(' && t.back() == ')') << t;
    return e;
}

// Tells whether corner v carries a right-angle bracket, which stands in for a label saying 90
// degrees.
bool hasBracket(const MPolygon& p, int v)
{
    const std::string tail = " Angle " + std::to_string(v) + " Right Angle Bracket";
    for (int c = 0; c < p.childCount(); ++c)
        if (endsWith(text(p.childAt(c)->name()), tail))
            return true;
    return false;
}

} // namespace

TEST(QuadrilateralsTables, SizesAndNames)
{
    // Positions -1 and 10, on either side of the tested range 0 to 9, both give 13.
    const std::pair<int, int> sizes[] = {{0, 3}, {4, 12}, {9, 200}, {10, 13}, {-1, 13}};
    for (const auto& [position, want] : sizes)
        EXPECT_EQ(S::maxNumberFor(position), want) << position;
    // A number that is no kind, such as 7, gives an empty name.
    const std::pair<int, const char*> names[]
        = {{G::Square, "Square"}, {G::Trapezoid, "Trapezoid"}, {G::General, "Quadrilateral"}, {7, ""}};
    for (const auto& [kind, want] : names)
        EXPECT_EQ(text(G::quadrilateralName(kind)), want) << kind;
}

TEST(QuadrilateralsFigures, EachKindIsDrawnAsItsName)
{
    G g;
    seedRandom(23);
    for (int kind = G::Square; kind <= G::General; ++kind)
        for (int i = 0; i < 60; ++i) {
            const auto p = g.buildQuadrilateral(kind);
            ASSERT_TRUE(p) << kind;
            ASSERT_EQ(p->vertexCount(), 4);
            // Vertices and sides are numbered from 1, so element 0 stays unused.
            double a[5];
            double s[5];
            for (int v = 1; v <= 4; ++v) {
                a[v] = p->interiorAngle(v);
                s[v] = p->side(v)->length();
            }
            EXPECT_NEAR(a[1] + a[2] + a[3] + a[4], 360.0, 1e-6) << kind;
            // Two right angles side by side are enough here, because the cases that use this also
            // ask for equal opposite angles, which makes the other two right as well.
            const bool right = std::fabs(a[1] - 90) < 1e-6 && std::fabs(a[2] - 90) < 1e-6;
            const bool opposite = std::fabs(a[1] - a[3]) < 1e-6 && std::fabs(a[2] - a[4]) < 1e-6;
            // Three sides are compared, with a tolerance that grows with the figure. The fourth
            // needs no test: wherever this is used the figure has equal opposite angles, so side 4
            // matches side 2.
            const bool allSides
                = std::fabs(s[1] - s[2]) < 1e-6 * s[1] && std::fabs(s[2] - s[3]) < 1e-6 * s[1];
            switch (kind) {
            case G::Square:
                EXPECT_TRUE(right && opposite && allSides);
                break;
            case G::Rectangle:
                EXPECT_TRUE(right && opposite && !allSides);
                break;
            case G::Rhombus:
                EXPECT_TRUE(!right && opposite && allSides);
                break;
            case G::Parallelogram:
                EXPECT_TRUE(!right && opposite && !allSides);
                break;
            case G::Trapezoid:
                // One pair of sides parallel, and never lying nearly flat.
                EXPECT_FALSE(opposite);
                EXPECT_GE(std::min({a[1], a[2], a[3], a[4]}), 30.0 - 0.5);
                break;
            default:
                EXPECT_FALSE(p->hasReflexVertex());
                // Two neighbouring angles adding up to 180 degrees mean a pair of parallel sides.
                // These two sums cover both pairs, and the margin keeps a general figure from
                // looking like a trapezoid: 95 + 80 = 175 would be too close.
                EXPECT_GE(std::fabs(a[1] + a[2] - 180.0), 10.0);
                EXPECT_GE(std::fabs(a[2] + a[3] - 180.0), 10.0);
                break;
            }
        }
}

TEST(QuadrilateralsKeys, TheMissingAngleAndXFollowTheAngleSum)
{
    // The loop over the choices at the end of this test reads five of them, so the number is fixed
    // before a question is made.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* why;
        int complexity;
        // A position in the size table, not a number itself: position 4 stands for numbers up to
        // 12 and position 9 for numbers up to 200.
        int size;
    };
    const Row rows[] = {
        {"identify", 0, 4},
        {"the missing angle", 1, 4},
        {"x with small numbers", 2, 2},
        {"x at the largest size", 2, 9},
    };
    for (const Row& r : rows) {
        G g;
        g.m_nComplexity = r.complexity;
        g.m_nSizeOfNumbers = r.size;
        g.m_nQuestionType = 1;
        // Gives each row a seed of its own: 1104, 1114, 1122 and 1129.
        seedRandom(unsigned(1100 + r.complexity * 10 + r.size));
        for (int i = 0; i < 100; ++i) {
            auto q = generated(g);
            ASSERT_TRUE(q) << r.why;
            ASSERT_FALSE(q->hasInvalidContent()) << r.why;
            const MPolygon* p = figureOf(*q);
            ASSERT_NE(p, nullptr) << r.why;
            EXPECT_TRUE(labelsAreClear(*p, 0)) << r.why << " labels clear of each other and the sides";
            // Two labels that touch read as one: "110°70°".
            EXPECT_FALSE(hasOverlappingLabels(*p, 25, false)) << r.why << " labels run together";
            const std::string key = text(q->choiceText(q->correctIndex()));
            // A naming question is checked against the figure's own name. It has no angles to add,
            // so the rest of the loop is skipped.
            if (r.complexity == 0) {
                EXPECT_EQ(key, text(p->name())) << r.why;
                for (int v = 1; v <= 4; ++v)
                    EXPECT_EQ(cornerLabel(*p, v), nullptr) << r.why << " no numbers when naming";
                continue;
            }
            // Collects the angles shown at the corners. The asked angle b is left out, so the sum
            // covers three corners for a missing angle and all four when solving for x.
            MExpression sum(0);
            std::vector<MExpression> labelled;
            int unknown = 0;
            for (int v = 1; v <= 4; ++v) {
                const MLabel* label = cornerLabel(*p, v);
                if (!label) {
                    // A corner without a label is allowed only for a missing angle and only with a
                    // bracket. It then counts as 90.
                    ASSERT_TRUE(r.complexity == 1 && hasBracket(*p, v)) << r.why << " corner " << v;
                    EXPECT_NEAR(p->interiorAngle(v), 90.0, 1e-6) << r.why;
                    sum = sum + MExpression(90);
                    continue;
                }
                const std::string shown = text(label->content().itemAt(0)->text());
                if (r.complexity == 1 && shown == "b") {
                    unknown = v;
                    continue;
                }
                // The conversion stops at the degree sign, so "75°" gives 75. With x in the labels
                // this value is replaced by the parsed expression.
                MExpression e = MExpression(std::atoi(shown.c_str()));
                if (r.complexity == 2)
                    e = labelExpression(*label);
                labelled.push_back(e);
                sum = sum + e;
            }
            double at0 = 0;
            double at1 = 0;
            ASSERT_TRUE(sum.evaluate(at0, 'x', 0.0) && sum.evaluate(at1, 'x', 1.0)) << r.why;
            if (r.complexity == 1) {
                ASSERT_NE(unknown, 0) << r.why;
                // Corners of 110, 70 and 95 degrees add up to 275, so the key must be 85.
                EXPECT_EQ(std::atoi(key.c_str()), 360 - int(std::lround(at0))) << r.why;
                // The labels are read as whole degrees, so the drawn angle may differ a little
                // from the key.
                EXPECT_NEAR(p->interiorAngle(unknown), 360 - at0, 2.0) << r.why << " b as drawn";
            } else {
                // The terms in x must not cancel. Corners of 2x + 50, 130 - 2x, 80 and 100 would
                // add up to 360 whatever x is.
                EXPECT_GT(std::fabs(at1 - at0), 1e-9) << r.why << " every x solves it";
                double v = 0;
                // Putting the key back in for x must bring the four corners to 360 degrees.
                ASSERT_TRUE(sum.evaluate(v, 'x', std::atof(key.c_str()))) << r.why;
                EXPECT_NEAR(v, 360.0, 1e-9) << r.why;
            }
            // Every choice must give the angles a convex quadrilateral can have: no 183°, no x that
            // makes a labelled angle 0° or negative, and never the answer x = 0.
            if (r.complexity == 2)
                EXPECT_NE(key, "0") << r.why;
            for (int c = 0; c < 5; ++c) {
                const std::string shown = text(q->choiceText(c));
                const int value = std::atoi(shown.c_str());
                if (r.complexity == 1) {
                    EXPECT_TRUE(value > 0 && value < 180) << r.why << " b = " << shown;
                    continue;
                }
                // A wrong choice has to be believable too. With a corner of 7x + 2, x = 25 gives
                // 177 degrees and passes, while x = 26 gives 184 and fails.
                for (const MExpression& e : labelled) {
                    double angle = 0;
                    ASSERT_TRUE(e.evaluate(angle, 'x', value)) << r.why;
                    EXPECT_TRUE(angle > 0 && angle < 180) << r.why << " x = " << shown << " gives " << angle;
                }
            }
        }
    }
}

TEST(QuadrilateralsRecords, NoKindFromAFileMeansSquaresAndThePresetKeepsTwoKinds)
{
    G g;
    g.m_nQuestionType = 1;
    g.m_nSizeOfNumbers = 6;
    g.m_nComplexity = 2;
    for (int i = 0; i < S::kKinds; ++i)
        g.m_bUse[i] = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // The six zeros are the kind flags, stored just as they are; squares are put in only on
    // loading. The last two numbers are the size and the complexity set above.
    const qint32 want[] = {1, 1, 0, 0, 0, 0, 0, 0, 6, 2};
    // Only the last 40 bytes are compared, so whatever the record holds before them does not
    // matter.
    const QByteArray tail = bytes.right(int(sizeof(want)));
    for (int i = 0; i < 10; ++i) {
        qint32 v = 0;
        // Each number is put together from its highest byte down, as the record stores the lowest
        // byte first. This gives the same result on any machine.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
    G loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(loaded.m_bUse[0], 1) << "squares";
    for (int i = 1; i < S::kKinds; ++i)
        EXPECT_EQ(loaded.m_bUse[i], 0) << i;
    seedRandom(3);
    auto q = generated(loaded);
    EXPECT_FALSE(q->hasInvalidContent());

    std::unique_ptr<CObject> object(createObjectByName("MQuadrilateralAngleSumGenerator"));
    auto* preset = dynamic_cast<G*>(object.get());
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->m_nComplexity, S::MissingAngle);
    // Only the last two kinds, trapezoids and general quadrilaterals, are on in this preset.
    const qint32 kinds[S::kKinds] = {0, 0, 0, 0, 1, 1};
    for (int i = 0; i < S::kKinds; ++i)
        EXPECT_EQ(preset->m_bUse[i], kinds[i]) << i;
    // The easy preset replaces what the class started with: naming instead of a missing angle, and
    // squares, which were off, switched on.
    applyPreset(*preset, Preset::Easy);
    EXPECT_EQ(preset->m_nComplexity, S::Identify);
    EXPECT_EQ(preset->m_bUse[0], 1);
}

TEST(QuadrilateralsDialog, ClearingEveryKindChecksSquares)
{
    G g;
    auto* dialog = static_cast<MQuadrilateralsOptions*>(g.optionsDialog());
    g.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_NE(label, nullptr);
    // 12 is the largest number for position 4 in the size table.
    EXPECT_EQ(label->text(), QStringLiteral("12"));
    const char* names[] = {
        "IDC_SQUARES", "IDC_RECTANGLES", "IDC_RHOMBUSES", "IDC_PARALLELOGRAMS", "IDC_TRAPEZOIDS", "IDC_QUAD"};
    // A click toggles a box, so the loop relies on the kinds being checked at the start. Squares
    // are cleared first, so finding them checked at the end shows the dialog put them back once no
    // kind was left.
    for (const char* name : names) {
        auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->click();
    }
    auto* squares = dialog->findChild<QCheckBox*>(QStringLiteral("IDC_SQUARES"));
    EXPECT_TRUE(squares->isChecked());
    // The dialog's field must follow the box, not just the picture on screen.
    EXPECT_EQ(dialog->m_bUse[0], 1);
}

} // namespace test_quadrilaterals
