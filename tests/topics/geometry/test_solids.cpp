// Solids: the rules between what is asked, how it is given and which kinds may appear, kept in
// generation as well as in the dialog; and a checker that reads the printed dimensions (the
// sentence, or the labels by the part they sit on), recomputes the volume or surface area from them
// exactly (whole tenths, times pi for the round solids) and judges the key and the choices.
#include "archivesupport.h"
#include "oraclesupport.h"

#include "figures/mlinesegment.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "planefigures/mlabelclearance.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mshapelabels.h"
#include "solids/msphere.h"
#include "topics/geometry/msolidsgenerator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPen>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_solids {

namespace {

using S = MSolidsSettings;
constexpr long double kPiL = 3.141592653589793238462643383279L;

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

std::string listText(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (MVerticalList* lines = item->verticalList()) {
            // A wrapped sentence: its lines joined again by the space the wrap took.
            for (int l = 0; l < lines->lineCount(); ++l)
                out += (l ? " " : "") + listText(*lines->lineAt(l));
        } else {
            out += item->kind() == MMathObject::Expression ? text(toLinearText(item->expression()))
                                                           : text(item->text());
        }
    }
    return out;
}

// The numbers of a text in order, in tenths ("12.5 cm and 3 cm" gives 125, 30); a unit's "²" is no
// digit.  A number with more than one decimal gives -1: nothing here is printed finer than tenths.
std::vector<qint64> tenthsIn(const std::string& s)
{
    std::vector<qint64> out;
    for (size_t i = 0; i < s.size();) {
        if (!isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        qint64 whole = 0;
        for (; i < s.size() && isdigit(static_cast<unsigned char>(s[i])); ++i)
            whole = whole * 10 + (s[i] - '0');
        int decimals = 0;
        qint64 fraction = 0;
        if (i + 1 < s.size() && s[i] == '.' && isdigit(static_cast<unsigned char>(s[i + 1])))
            for (++i; i < s.size() && isdigit(static_cast<unsigned char>(s[i])); ++i, ++decimals)
                fraction = fraction * 10 + (s[i] - '0');
        out.push_back(decimals > 1 ? -1 : whole * 10 + fraction);
    }
    return out;
}

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Dimensions in tenths of the unit; the radius in twentieths, so that half a labelled diameter stays
// whole.
struct Read
{
    std::vector<qint64> base; // base sides as labelled
    std::vector<int> baseSide; // the number of the side each sits on, 0 when none
    qint64 height = 0, slant = 0, altitude = 0, radius20 = 0;
    bool bad = false; // a number printed finer than tenths
};

// Roles by the part a label sits on.
Read readLabels(const MShape& figure)
{
    Read r;
    for (const MLabel* label : collectLabels(figure)) {
        const std::string name = text(label->name());
        const std::vector<qint64> v = tenthsIn(listText(label->content()));
        if (v.size() != 1)
            continue;
        r.bad = r.bad || v[0] < 0;
        if (contains(name, "Diameter"))
            r.radius20 = v[0];
        else if (contains(name, "Radius"))
            r.radius20 = 2 * v[0];
        else if (contains(name, "Slant") || contains(name, "Left Side"))
            r.slant = v[0];
        else if (contains(name, "Altitude") && !contains(name, "Cone"))
            r.altitude = v[0];
        else if (contains(name, "Height") || contains(name, "Edge"))
            r.height = v[0];
        else {
            r.base.push_back(v[0]);
            const size_t at = name.find(" Side ");
            r.baseSide.push_back(at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 6));
        }
    }
    return r;
}

// Legs of three labelled sides of a right triangle, exactly; false when they are none.
bool rightTriangle(std::vector<qint64> s, qint64& a, qint64& b)
{
    if (s.size() != 3)
        return false;
    std::sort(s.begin(), s.end());
    a = s[0];
    b = s[1];
    return a > 0 && a * a + b * b == s[2] * s[2];
}

// A measure as the fraction num / den of the cubed or squared unit, times pi when pi is set.
struct Measure
{
    qint64 num = 0;
    qint64 den = 1;
    bool pi = false;
    bool ok = false;

    // In tenths, halves up; a multiple of pi is never a half.
    qint64 tenths() const
    {
        if (!pi)
            return (20 * num + den) / (2 * den);
        return qint64(std::floor(10.0L * num / den * kPiL + 0.5L));
    }
};

Measure exact(qint64 num, qint64 den, bool pi = false)
{
    return {num, den, pi, num > 0};
}

// The measure the checker finds for what the question shows; not ok when it cannot read it.
Measure recompute(int kind, int ask, const MMathList& problem, const std::string& sentence)
{
    const Measure none;
    Read r;
    const bool volume = ask == S::Volume;
    if (MShape* figure = problem.singleShape()) {
        r = readLabels(*figure);
    } else {
        const std::vector<qint64> v = tenthsIn(sentence);
        const bool diameter = contains(sentence, "diameter");
        for (qint64 x : v)
            r.bad = r.bad || x < 0;
        switch (kind) {
        case S::SquarePrism:
            if (v.size() != 2)
                return none;
            r.base = {v[0], v[0]};
            r.height = v[1];
            break;
        case S::RectangularPrism:
            if (v.size() != 3)
                return none;
            r.base = {v[0], v[1]};
            r.height = v[2];
            break;
        case S::SquarePyramid:
            if (v.size() != 2)
                return none;
            r.base = {v[0], v[0]};
            (volume ? r.height : r.slant) = v[1];
            break;
        case S::Cylinder:
        case S::Cone:
            if (v.size() != 2)
                return none;
            r.radius20 = diameter ? v[0] : 2 * v[0];
            (kind == S::Cone && !volume ? r.slant : r.height) = v[1];
            break;
        case S::Sphere:
            if (v.size() != 1)
                return none;
            r.radius20 = diameter ? v[0] : 2 * v[0];
            break;
        default:
            return none;
        }
    }
    if (r.bad)
        return none;
    qint64 a = 0, b = 0;
    const qint64 h = r.height, s = r.slant, d = r.radius20;
    switch (kind) {
    case S::SquarePrism:
    case S::RectangularPrism: {
        if (h <= 0)
            return none;
        qint64 l = 0, w = 0;
        if (r.baseSide.size() == 4) {
            // A drawn box: opposite sides of the base carry the same number.
            qint64 bySide[5] = {};
            for (size_t i = 0; i < 4; ++i) {
                if (r.baseSide[i] < 1 || r.baseSide[i] > 4 || bySide[r.baseSide[i]] != 0)
                    return none;
                bySide[r.baseSide[i]] = r.base[i];
            }
            if (bySide[1] != bySide[3] || bySide[2] != bySide[4])
                return none;
            l = bySide[1];
            w = bySide[2];
        } else if (r.base.size() == 2 && r.baseSide.empty()) {
            // A sentence.
            l = r.base[0];
            w = r.base[1];
        } else {
            return none;
        }
        if (kind == S::SquarePrism ? l != w : l == w)
            return none;
        return volume ? exact(l * w * h, 1000) : exact(2 * (l * w + l * h + w * h), 100);
    }
    case S::TriangularPrism: {
        if (r.base.size() != 3 || h <= 0)
            return none;
        const qint64 perimeter = r.base[0] + r.base[1] + r.base[2];
        // Twice the base area, in hundredths.
        qint64 twiceArea;
        if (r.altitude > 0) {
            // Any triangle: its altitude, labelled to the tenth, stands on the longest side; it must be
            // the one the three labelled sides make.
            const qint64 c = *std::max_element(r.base.begin(), r.base.end());
            const long double p = perimeter / 2.0L;
            const long double heron = std::sqrt(p * (p - r.base[0]) * (p - r.base[1]) * (p - r.base[2]));
            if (!(std::fabs(2 * heron / c - r.altitude) <= 0.5L + 1e-9L))
                return none;
            twiceArea = c * r.altitude;
        } else if (rightTriangle(r.base, a, b)) {
            twiceArea = a * b;
        } else {
            return none;
        }
        return volume ? exact(twiceArea * h, 2000) : exact(twiceArea + perimeter * h, 100);
    }
    case S::TriangularPyramid:
        if (volume)
            return rightTriangle(r.base, a, b) && h > 0 ? exact(a * b * h, 6000) : none;
        // 1.5 a s + 0.5 a t on an equilateral base.
        if (r.base.size() != 3 || r.base[0] != r.base[1] || r.base[1] != r.base[2] || s <= 0
            || r.altitude <= 0)
            return none;
        return exact(3 * r.base[0] * s + r.base[0] * r.altitude, 200);
    case S::SquarePyramid:
    case S::RectangularPyramid: {
        if (r.base.size() != 2)
            return none;
        const qint64 l = std::min(r.base[0], r.base[1]), w = std::max(r.base[0], r.base[1]);
        if (volume)
            return h > 0 ? exact(l * w * h, 3000) : none;
        return kind == S::SquarePyramid && l == w && s > 0 ? exact(l * l + 2 * l * s, 100) : none;
    }
    case S::Cylinder:
        if (d <= 0 || h <= 0)
            return none;
        return volume ? exact(d * d * h, 4000, true) : exact(d * d + 2 * d * h, 200, true);
    case S::Cone:
        if (d <= 0)
            return none;
        if (volume)
            return h > 0 ? exact(d * d * h, 12000, true) : none;
        return 2 * s > d ? exact(d * d + 2 * d * s, 400, true) : none;
    case S::Sphere:
        if (d <= 0)
            return none;
        return volume ? exact(d * d * d, 6000, true) : exact(d * d, 100, true);
    default:
        return none;
    }
}

std::unique_ptr<MSolidsGenerator> makeSet(int ask, int given, int size, std::initializer_list<int> kinds)
{
    auto set = std::make_unique<MSolidsGenerator>();
    set->m_nComplexity = ask;
    set->m_nGiven = given;
    set->m_nSize = size;
    for (int k = 1; k <= S::KindCount; ++k)
        set->m_bFigures[k - 1] = 0;
    for (int k : kinds)
        set->m_bFigures[k - 1] = 1;
    set->settingsToDialog();
    return set;
}

} // namespace

TEST(Solids, RulesClearWhatTheQuestionCannotUseAndKeepOneKind)
{
    struct Case
    {
        int ask;
        int given;
        std::vector<int> on; // before the rules
        int givenAfter;
        std::vector<int> kept;
    };
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const Case cases[] = {
        // Naming is always from a drawing and uses every kind.
        {S::Identify, S::Description, all, S::Diagram, all},
        {S::Volume, S::Diagram, all, S::Diagram, {1, 2, 3, 7, 8, 9, 12, 13, 14}},
        {S::SurfaceArea, S::Diagram, all, S::Diagram, {1, 2, 3, 7, 8, 12, 13, 14}},
        {S::Volume, S::Description, all, S::Description, {2, 3, 8, 12, 13, 14}},
        {S::SurfaceArea, S::Description, all, S::Description, {2, 3, 8, 12, 13, 14}},
        // Nothing usable left: the square prism comes back.
        {S::Volume, S::Diagram, {4, 5, 6, 10, 11}, S::Diagram, {2}},
        {S::SurfaceArea, S::Diagram, {9}, S::Diagram, {2}},
        {S::Volume, S::Description, {}, S::Description, {2}},
    };
    for (const Case& c : cases) {
        S s;
        s.m_nComplexity = c.ask;
        s.m_nGiven = c.given;
        for (int k = 1; k <= S::KindCount; ++k)
            s.m_bFigures[k - 1] = 0;
        for (int k : c.on)
            s.m_bFigures[k - 1] = 1;
        s.normaliseRules();
        EXPECT_EQ(s.m_nGiven, c.givenAfter) << c.ask << "/" << c.given;
        std::vector<int> kept;
        for (int k = 1; k <= S::KindCount; ++k)
            if (s.m_bFigures[k - 1])
                kept.push_back(k);
        EXPECT_EQ(kept, c.kept) << c.ask << "/" << c.given;
    }
}

TEST(Solids, SizePositionsGiveTheirLargestDimension)
{
    const std::pair<int, int> cases[] = {{0, 5}, {2, 8}, {5, 14}, {6, 20}, {9, 100}, {-1, 13}, {10, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(S::numberBoundFor(c.first), c.second) << c.first;
}

TEST(Solids, DialogFollowsTheRules)
{
    MSolidsGenerator set;
    MQueryOptions* dialog = set.optionsDialog();
    ASSERT_NE(dialog, nullptr);
    auto* description = dialog->findChild<QRadioButton*>("IDC_DESCRIPTION");
    auto* area = dialog->findChild<QRadioButton*>("IDC_AREA");
    auto* identify = dialog->findChild<QRadioButton*>("IDC_IDENTIFY");
    auto* rectangularPyramid = dialog->findChild<QCheckBox*>("IDC_RECTANGULARPYRAMID");
    auto* triangularPrism = dialog->findChild<QCheckBox*>("IDC_TRIANGULARPRISM");
    auto* slider = dialog->findChild<QSlider*>("numRange");
    auto* range = dialog->findChild<QLabel*>("rangeLabel");
    ASSERT_TRUE(description && area && identify && rectangularPyramid && triangularPrism && slider && range);
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    EXPECT_FALSE(description->isEnabled());

    area->setChecked(true);
    dialog->optionsChanged();
    EXPECT_TRUE(description->isEnabled());
    EXPECT_FALSE(rectangularPyramid->isEnabled());
    EXPECT_FALSE(rectangularPyramid->isChecked());
    EXPECT_TRUE(triangularPrism->isChecked());

    description->setChecked(true);
    dialog->optionsChanged();
    EXPECT_FALSE(triangularPrism->isChecked());
    EXPECT_FALSE(triangularPrism->isEnabled());

    identify->setChecked(true);
    dialog->optionsChanged();
    EXPECT_FALSE(description->isChecked());
    EXPECT_FALSE(description->isEnabled());
    EXPECT_TRUE(triangularPrism->isEnabled());
    EXPECT_FALSE(triangularPrism->isChecked());

    slider->setValue(0);
    dialog->optionsChanged();
    EXPECT_EQ(range->text(), "5");
    slider->setValue(9);
    dialog->optionsChanged();
    EXPECT_EQ(range->text(), "100");
}

// Settings that never met the dialog (a file, a preset, code) still draw only usable kinds.
TEST(Solids, GenerationDrawsOnlyKindsTheQuestionCanUse)
{
    seedRandom(47);
    auto set = makeSet(S::SurfaceArea, S::Description, 4, {1, 4, 5, 6, 7, 9, 10, 11, 12});
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        std::unique_ptr<MQuestion> q(set->generateQuestion());
        auto* e = dynamic_cast<MExpQuestion*>(q.get());
        ASSERT_NE(e, nullptr);
        seen.insert(e->duplicateKey()[1] / 10000);
    }
    EXPECT_EQ(seen, std::set<int>({S::Cylinder}));

    // Only kinds without a measure: the set refuses rather than print a key of 0.
    auto none = makeSet(S::Volume, S::Diagram, 4, {4, 5, 6, 10, 11});
    std::unique_ptr<MQuestion> q(none->generateQuestion());
    auto* e = dynamic_cast<MExpQuestion*>(q.get());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->hasInvalidContent());
}

TEST(Solids, NamingOffersFourOtherNames)
{
    seedRandom(3);
    auto set = makeSet(S::Identify, S::Diagram, 4, {S::SquarePrism});
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<MQuestion> q(set->generateQuestion());
        auto* e = dynamic_cast<MExpQuestion*>(q.get());
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->problemRef().singleShape(), nullptr);
        std::set<std::string> names;
        for (int c = 0; c < 5; ++c) {
            MMathList choice;
            ASSERT_TRUE(e->choice(c, choice));
            names.insert(listText(choice));
        }
        MMathList key;
        ASSERT_TRUE(e->choice(e->correctIndex(), key));
        EXPECT_EQ(listText(key), "square prism");
        EXPECT_EQ(names.size(), 5u);
    }
}

TEST(Solids, PrintedMeasuresAreFullTenthsWithTheirUnit)
{
    const struct
    {
        qint64 tenths;
        int ask;
        const char* shown;
    } cases[] = {{1250, S::Volume, "125 cm\xC2\xB3"}, {123, S::SurfaceArea, "12.3 cm\xC2\xB2"},
        {41887902, S::Volume, "4188790.2 cm\xC2\xB3"}, {5, S::Volume, "0.5 cm\xC2\xB3"}};
    for (const auto& c : cases)
        EXPECT_EQ(text(MSolidsGenerator::measureText(c.tenths, "cm", c.ask)), c.shown);
}

// The outside checker: every measured kind, both questions, drawn and described, small and large.
TEST(Solids, KeysAgreeWithThePrintedDimensions)
{
    const int count = testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 6);
    const int sizes[] = {0, 4, 9};
    int judged = 0;
    int generalPrisms = 0;
    seedRandom(1747);
    for (int ask : {S::Volume, S::SurfaceArea})
        for (int given : {S::Diagram, S::Description})
            for (int kind = 1; kind <= S::KindCount; ++kind) {
                if (!S::kindUsable(kind, ask, given))
                    continue;
                for (int size : sizes) {
                    auto set = makeSet(ask, given, size, {kind});
                    for (int i = 0; i < count; ++i) {
                        std::unique_ptr<MQuestion> q(set->generateQuestion());
                        auto* e = dynamic_cast<MExpQuestion*>(q.get());
                        ASSERT_NE(e, nullptr);
                        const MMathList& problem = e->problemRef();
                        ASSERT_EQ(problem.count(), 1) << kind << " " << ask << " " << given << " " << size;
                        const std::string sentence = problem.singleShape() ? "" : listText(problem);
                        const Measure want = recompute(kind, ask, problem, sentence);
                        std::string labels;
                        if (MShape* figure = problem.singleShape())
                            for (const MLabel* label : collectLabels(*figure))
                                labels += text(label->name()) + "=" + listText(label->content()) + "; ";
                        ASSERT_TRUE(want.ok)
                            << "unreadable: kind " << kind << " ask " << ask << " " << sentence << labels;
                        if (kind == S::TriangularPrism && contains(labels, "Altitude"))
                            ++generalPrisms;
                        MMathList key;
                        ASSERT_TRUE(e->choice(e->correctIndex(), key));
                        const std::string shown = listText(key);
                        EXPECT_EQ(shown.find('e'), std::string::npos) << shown;
                        const std::vector<qint64> v = tenthsIn(shown);
                        ASSERT_EQ(v.size(), 1u) << shown;
                        EXPECT_EQ(v[0], want.tenths()) << "kind " << kind << " ask " << ask << " given "
                                                       << given << " " << sentence << labels;
                        std::set<std::string> choices;
                        for (int c = 0; c < 5; ++c) {
                            MMathList choice;
                            ASSERT_TRUE(e->choice(c, choice));
                            choices.insert(listText(choice));
                        }
                        EXPECT_EQ(choices.size(), 5u);
                        ++judged;
                    }
                }
            }
    EXPECT_GT(judged, 0);
    // Prisms over any triangle were judged by their altitude, not only right ones.
    EXPECT_GT(generalPrisms, 0);
}

TEST(Solids, StoredSettingsComeBack)
{
    auto set = makeSet(S::Volume, S::Description, 7, {S::Cone, S::Sphere});
    std::unique_ptr<CObject> copy = testsupport::loadObject(testsupport::storeObject(set.get()));
    auto* back = dynamic_cast<MSolidsGenerator*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nComplexity, S::Volume);
    EXPECT_EQ(back->m_nGiven, S::Description);
    EXPECT_EQ(back->m_nSize, 7);
    for (int k = 1; k <= S::KindCount; ++k)
        EXPECT_EQ(back->m_bFigures[k - 1], k == S::Cone || k == S::Sphere ? 1 : 0) << k;
}

namespace {

MShape* figureOf(MSolidsGenerator& set, std::unique_ptr<MQuestion>& q)
{
    q.reset(set.generateQuestion());
    auto* e = dynamic_cast<MExpQuestion*>(q.get());
    return e ? e->problemRef().singleShape() : nullptr;
}

bool redDashed(const MGeometryElement* e)
{
    const auto* line = dynamic_cast<const MLineSegment*>(e);
    const MGeometryElement* drawn = e;
    if (line && line->segment())
        drawn = line->segment();
    return drawn && drawn->style.colorValue() == 0xff && drawn->style.pen().style() != Qt::SolidLine;
}

// Every element of the tree named exactly so.
void collectNamed(const MShape& shape, const char* name, std::vector<const MGeometryElement*>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        if (text(child->name()) == name)
            out.push_back(child);
        if (const auto* sub = dynamic_cast<const MShape*>(child))
            collectNamed(*sub, name, out);
    }
}

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Right-angle marks: shapes of two lines named "... Part 1" and "... Part 2".
int countBrackets(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i)
        if (const auto* sub = dynamic_cast<const MShape*>(shape.childAt(i)))
            n += sub->childCount() == 2 && endsWith(text(sub->childAt(0)->name()), "Part 1")
                    && endsWith(text(sub->childAt(1)->name()), "Part 2")
                ? 1
                : countBrackets(*sub);
    return n;
}

} // namespace

// The marks of a labelled solid: what a label measures inside the solid is dashed red, a height stands
// on a right-angle mark, a label away from its line hangs on an arrow that ends by the line.
TEST(Solids, LabelledFiguresCarryTheirMeasuresAndMarks)
{
    struct Row
    {
        int kind;
        int ask;
        std::vector<const char*> dashed; // measuring segments by name
        int arrows; // callouts named "Arrow" or "Arrow 2", at least
        int brackets; // right-angle marks, at least
        const char* label; // a label that must be there
    };
    const Row rows[] = {
        {S::Cone, S::Volume, {"Cone Altitude Group"}, 1, 1, "Cone Height Label"},
        {S::Cone, S::SurfaceArea, {}, 0, 0, "Cone Slant Height Label"},
        {S::TriangularPyramid, S::Volume, {}, 3, 2, "Right Triangular Pyramid Height Label"},
        {S::TriangularPyramid, S::SurfaceArea, {"Base Altitude Group", "Slant Height Group"}, 3, 2,
            "Base Altitude Label"},
        {S::SquarePyramid, S::Volume, {"Height Group"}, 1, 1, "Height Label"},
        {S::SquarePyramid, S::SurfaceArea, {"Slant Height Group"}, 1, 1, "Slant Height Label"},
        {S::RectangularPyramid, S::Volume, {"Height Group"}, 1, 1, "Height Label"},
    };
    seedRandom(2024);
    for (const Row& r : rows) {
        auto set = makeSet(r.ask, S::Diagram, 4, {r.kind});
        for (int i = 0; i < 8; ++i) {
            std::unique_ptr<MQuestion> q;
            MShape* figure = figureOf(*set, q);
            ASSERT_NE(figure, nullptr) << r.kind << "/" << r.ask;
            for (const char* name : r.dashed) {
                std::vector<const MGeometryElement*> found;
                collectNamed(*figure, name, found);
                ASSERT_EQ(found.size(), 1u) << name;
                EXPECT_TRUE(redDashed(found[0])) << name;
            }
            std::vector<const MGeometryElement*> arrows;
            collectNamed(*figure, "Arrow Group", arrows);
            collectNamed(*figure, "Arrow 2 Group", arrows);
            EXPECT_GE(int(arrows.size()), r.arrows) << r.kind << "/" << r.ask;
            for (const MGeometryElement* a : arrows) {
                // An arrowhead and its label at the tail.
                const auto* arrow = dynamic_cast<const MLineSegment*>(a);
                ASSERT_NE(arrow, nullptr);
                EXPECT_EQ(collectLabels(*arrow).size(), 1u);
                EXPECT_GE(arrow->childCount(), 3);
                EXPECT_GT(arrow->length(), 100);
            }
            EXPECT_GE(countBrackets(*figure), r.brackets) << r.kind << "/" << r.ask;
            bool labelled = false;
            for (const MLabel* label : collectLabels(*figure))
                labelled = labelled || text(label->name()) == r.label;
            EXPECT_TRUE(labelled) << r.label;
        }
    }
}

// An arrow to the middle of a diameter points at the centre of the sphere, not at the diameter.
// A measure that a rim or an edge runs through cannot be read ("3 yd" across a cylinder's top, the
// base altitude's measure on the prism's hidden edge): such a view is drawn again.
TEST(Solids, NoRimOrEdgeRunsThroughAMeasure)
{
    seedRandom(2031);
    for (int kind : {S::Cylinder, S::Cone, S::TriangularPrism})
        for (int ask : {S::Volume, S::SurfaceArea}) {
            auto set = makeSet(ask, S::Diagram, 6, {kind});
            for (int i = 0; i < 25; ++i) {
                std::unique_ptr<MQuestion> q;
                MShape* figure = figureOf(*set, q);
                ASSERT_NE(figure, nullptr) << kind << "/" << ask;
                const std::vector<MLabelClash> clashes = labelClashes(*figure, MClearance {});
                EXPECT_TRUE(clashes.empty())
                    << kind << "/" << ask << " #" << i << ": "
                    << (clashes.empty() ? "" : clashes.front().label->name().constData());
            }
        }
}

TEST(Solids, ACalloutToADiameterEndsAwayFromTheCentre)
{
    seedRandom(2025);
    auto set = makeSet(S::Volume, S::Diagram, 4, {S::Sphere});
    int callouts = 0;
    for (int i = 0; i < 60; ++i) {
        std::unique_ptr<MQuestion> q;
        MShape* figure = figureOf(*set, q);
        ASSERT_NE(figure, nullptr);
        const auto* sphere = dynamic_cast<const MSphere*>(figure);
        ASSERT_NE(sphere, nullptr) << text(figure->name());
        ASSERT_NE(sphere->ring(), nullptr);
        const MPoint centre = sphere->ring()->centre();
        std::vector<const MGeometryElement*> arrows;
        collectNamed(*figure, "Arrow Group", arrows);
        for (const MGeometryElement* a : arrows) {
            const auto* arrow = dynamic_cast<const MLineSegment*>(a);
            ASSERT_NE(arrow, nullptr);
            const MPoint head = arrow->endPoint();
            EXPECT_GT(std::hypot(head.x - centre.x, head.y - centre.y),
                0.15 * sphere->ring()->horizontalAxisLength())
                << "the arrow ends at the centre";
            ++callouts;
        }
    }
    EXPECT_GT(callouts, 0);
}

// Both triangular prisms: the right one's base carries a bracket in its right angle, the other one its
// altitude on the longest side, dashed red with a right-angle mark at the foot.
TEST(Solids, TriangularPrismsShowWhatTheirBaseAreaNeeds)
{
    seedRandom(31);
    auto set = makeSet(S::Volume, S::Diagram, 5, {S::TriangularPrism});
    int right = 0, general = 0;
    for (int i = 0; i < 40; ++i) {
        std::unique_ptr<MQuestion> q;
        MShape* figure = figureOf(*set, q);
        ASSERT_NE(figure, nullptr);
        const MPolygon* base = figure->childAtAs<MPolygon>(0);
        const MPolygon* top = figure->childAtAs<MPolygon>(1);
        ASSERT_TRUE(base && top);
        if (text(figure->name()) == "Triangular Prism") {
            ++general;
            // From one corner (the largest angle of the model; the view changes angles).
            const MLineSegment* altitude = nullptr;
            CString name;
            for (int k = 1; k <= 3; ++k) {
                CString candidate;
                candidate.format("Triangle X Point %i Altitude Group", k);
                if (const auto* found = dynamic_cast<const MLineSegment*>(base->findChildByName(candidate))) {
                    EXPECT_EQ(altitude, nullptr);
                    altitude = found;
                    name = candidate;
                }
            }
            ASSERT_NE(altitude, nullptr);
            EXPECT_TRUE(redDashed(altitude));
            EXPECT_EQ(countBrackets(*altitude), 1);
            // On the base only.
            EXPECT_EQ(top->findChildByName(name), nullptr);
            const auto labels = collectLabels(*altitude);
            ASSERT_EQ(labels.size(), 1u);
            // In the small upright type that keeps it inside the base.
            ASSERT_EQ(labels[0]->content().count(), 1);
            const MFancyText* run = labels[0]->content().itemAt(0)->fancyText();
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->size(), 7);
            EXPECT_EQ(text(run->fontFamily()), "Arial");
            EXPECT_EQ(run->style(), 0);
            EXPECT_EQ(run->colour(), 0);
        } else {
            ++right;
            EXPECT_EQ(text(figure->name()), "Right Triangular Prism");
            EXPECT_EQ(countBrackets(*base), 1);
        }
    }
    // Six in ten are right prisms.
    EXPECT_GT(right, 12);
    EXPECT_GT(general, 6);
}

// Dimensions: a cone at least twice its radius tall (past the size's largest number when it must) with
// its slant height to the tenth; a cylinder at least half its radius tall.
TEST(Solids, RoundSolidsKeepTheirProportions)
{
    seedRandom(5);
    for (int size : {0, 9}) {
        auto set = makeSet(S::SurfaceArea, S::Diagram, size, {S::Cone, S::Cylinder});
        const int n = S::numberBoundFor(size);
        bool tallerThanTheSize = false;
        for (int i = 0; i < 300; ++i) {
            MSolidsGenerator::Solid cone, cylinder;
            set->drawDimensions(S::Cone, cone);
            set->drawDimensions(S::Cylinder, cylinder);
            const qint64 r = cone.radius / 10, h = cone.height / 10;
            EXPECT_EQ(cone.radius % 10 + cone.height % 10, 0);
            EXPECT_GE(h, 2 * r);
            EXPECT_LE(h, std::max<qint64>(2 * r, n));
            tallerThanTheSize = tallerThanTheSize || h > n;
            EXPECT_EQ(cone.slant, qint64(std::floor(std::sqrt(double(h * h + r * r)) * 10 + 0.5)))
                << r << " " << h;
            const qint64 cr = cylinder.radius / 10, ch = cylinder.height / 10;
            EXPECT_GE(ch, std::max<qint64>(1, (cr + 1) / 2)) << cr;
            EXPECT_LE(ch, n);
        }
        if (size == 0)
            EXPECT_TRUE(tallerThanTheSize);
    }
}

// A described solid is a sentence wrapped to the width of a column, every word kept.
TEST(Solids, DescriptionsAreWrappedSentences)
{
    seedRandom(12);
    auto set = makeSet(S::Volume, S::Description, 9, {S::RectangularPrism, S::SquarePyramid, S::Cylinder});
    for (int i = 0; i < 12; ++i) {
        std::unique_ptr<MQuestion> q(set->generateQuestion());
        auto* e = dynamic_cast<MExpQuestion*>(q.get());
        ASSERT_NE(e, nullptr);
        const MMathList& problem = e->problemRef();
        ASSERT_EQ(problem.count(), 1);
        MVerticalList* lines = problem.itemAt(0)->verticalList();
        ASSERT_NE(lines, nullptr);
        // Each of these sentences is longer than one line of the column.
        EXPECT_GE(lines->lineCount(), 2);
        const std::string sentence = listText(problem);
        EXPECT_EQ(sentence.substr(0, 2), "A ");
        EXPECT_EQ(sentence.back(), '.');
        EXPECT_FALSE(contains(sentence, "  "));
    }
}

// The duplicate key reads what is printed: a sphere given by its radius and one given by its
// diameter, or the same one in another unit, are two questions, so a set of spheres seldom draws one
// twice (by the rounded radius alone a set of 20 took about 30 draws, one of 99 over 500).
TEST(Solids, SpheresRarelyRepeatAPrintedQuestion)
{
    MPreferences::instance().setNumChoices(5);
    std::unique_ptr<CObject> object(createObjectByName("MVolumeSphereGenerator"));
    auto* set = dynamic_cast<MSolidsGenerator*>(object.get());
    ASSERT_NE(set, nullptr);
    seedRandom(99);
    int attempts = 0;
    while (set->questionCount() < 20 && attempts < 400) {
        MQuestion* q = set->generateOne();
        ++attempts;
        if (!set->acceptQuestion(q))
            delete q;
    }
    EXPECT_EQ(set->questionCount(), 20);
    EXPECT_LE(attempts, 24) << attempts;
}

namespace {

// The angle at the corner between the sides a and b of a triangle with the third side c, in degrees.
double cornerAngle(double a, double b, double c)
{
    return std::acos((a * a + b * b - c * c) / (2 * a * b)) * 180 / M_PI;
}

} // namespace

// The named-only solids whose shape comes from drawn lengths: the trapezoidal prism over its bottom,
// slanted side and top, and the triangular pyramid over any triangle of sides 5 to 10; the duplicate
// key carries those lengths and no measure is made.
TEST(Solids, NamedSolidsDrawTheirBasesInRange)
{
    seedRandom(404);
    for (int size : {0, 4, 9}) {
        auto set = makeSet(S::Identify, S::Diagram, size, {S::TrapezoidalPrism, S::TriangularPyramid});
        const int n = S::numberBoundFor(size);
        for (int i = 0; i < 200; ++i) {
            MSolidsGenerator::Solid t;
            set->drawDimensions(S::TrapezoidalPrism, t);
            ASSERT_EQ(t.length % 10 + t.width % 10 + t.side % 10 + t.height % 20, 0);
            const int b = int(t.length / 10), w = int(t.width / 10), top = int(t.side / 10);
            EXPECT_GE(b, n / 2);
            EXPECT_LE(b, n);
            EXPECT_GE(w, 1);
            EXPECT_LE(w, std::max(1, int(std::lround(0.6 * b)))) << b;
            EXPECT_GE(top, std::max(1, int(std::lround(0.2 * b)))) << b;
            EXPECT_LE(top, std::max(2, int(std::lround(0.6 * b)))) << b;
            EXPECT_GE(w + top, b);
            EXPECT_NE(top, b);
            const double angle = std::atan((b - top) / (2.0 * w));
            EXPECT_GE(angle * 180 / M_PI, 20 - 1e-9) << b << " " << w << " " << top;
            // The closing side runs from the end of the top back to the bottom's far corner.
            const double closing = std::hypot(b - w * std::cos(angle) - top, w * std::sin(angle));
            const double shortest = std::min({double(b), double(w), double(top), closing});
            const int drawn = int(t.height / 20);
            EXPECT_GE(drawn, std::max(1, int(std::lround(0.5 * shortest)))) << shortest;
            EXPECT_LE(drawn, std::max(2, int(std::lround(1.5 * shortest)))) << shortest;
            EXPECT_EQ(t.volume + t.surfaceArea, 0);

            MSolidsGenerator::Solid p;
            set->drawDimensions(S::TriangularPyramid, p);
            const double a = p.length / 10.0, c = p.width / 10.0, e = p.side / 10.0;
            for (double x : {a, c, e}) {
                EXPECT_GE(x, 5);
                EXPECT_LE(x, 10);
                EXPECT_EQ(x, std::floor(x));
            }
            ASSERT_TRUE(a < c + e && c < a + e && e < a + c) << a << " " << c << " " << e;
            for (double angleAt : {cornerAngle(a, c, e), cornerAngle(c, e, a), cornerAngle(e, a, c)}) {
                EXPECT_GE(angleAt, 15 - 1e-9);
                EXPECT_LE(angleAt, 165 + 1e-9);
            }
            EXPECT_GE(p.height, 50);
            EXPECT_LE(p.height, 150);
            EXPECT_EQ(p.height % 10, 0);
            EXPECT_EQ(p.volume + p.surfaceArea, 0);
        }
        for (int i = 0; i < 12; ++i) {
            std::unique_ptr<MQuestion> q(set->generateQuestion());
            auto* e = dynamic_cast<MExpQuestion*>(q.get());
            ASSERT_NE(e, nullptr);
            const MShape* figure = e->problemRef().singleShape();
            ASSERT_NE(figure, nullptr);
            EXPECT_TRUE(collectLabels(*figure).empty());
            const std::array<qint32, 7>& key = e->duplicateKey();
            const int kind = key[1] / 10000;
            MMathList answer;
            ASSERT_TRUE(e->choice(e->correctIndex(), answer));
            EXPECT_EQ(listText(answer), text(MSolidsGenerator::solidName(kind)));
            if (kind == S::TriangularPyramid) {
                EXPECT_EQ(text(figure->name()), "Triangular Pyramid");
                // Sides 1 and 2, then side 3.
                EXPECT_GE(key[2], 505);
                EXPECT_LE(key[2], 1010);
                EXPECT_GE(key[3], 5);
                EXPECT_LE(key[3], 10);
            } else {
                EXPECT_EQ(kind, S::TrapezoidalPrism);
                EXPECT_GE(key[2] / 100, n / 2);
                EXPECT_GE(key[3], 1);
            }
        }
    }
}

// A named polygon solid is told apart by its drawing height: a set of one of them at the smallest size
// still fills twenty distinct questions (by a height up to the size's largest number it had five).
TEST(Solids, NamedSolidsFillASetAtTheSmallestSize)
{
    MPreferences::instance().setNumChoices(5);
    seedRandom(77);
    for (int kind : {S::PentagonalPrism, S::HexagonalPyramid}) {
        auto set = makeSet(S::Identify, S::Diagram, 0, {kind});
        int attempts = 0;
        while (set->questionCount() < 20 && attempts < 200) {
            MQuestion* q = set->generateOne();
            ++attempts;
            if (!set->acceptQuestion(q))
                delete q;
        }
        EXPECT_EQ(set->questionCount(), 20) << kind;
        EXPECT_LE(attempts, 40) << kind;
    }
}

// At the smallest size the right triangles are all 3-4-5; the surface-area pyramid works from its
// slant height and base altitude as printed.
TEST(Solids, SmallestSizeTriangles)
{
    seedRandom(345);
    auto volume = makeSet(S::Volume, S::Diagram, 0, {S::TriangularPrism});
    auto area = makeSet(S::SurfaceArea, S::Diagram, 0, {S::TriangularPyramid});
    int rightPrisms = 0;
    bool sawExample = false;
    for (int i = 0; i < 300; ++i) {
        MSolidsGenerator::Solid prism, pyramid, measured;
        volume->drawDimensions(S::TriangularPrism, prism);
        if (!prism.general) {
            ++rightPrisms;
            EXPECT_EQ(std::vector<qint64>({prism.length, prism.width, prism.side}),
                std::vector<qint64>({30, 40, 50}));
            EXPECT_GE(prism.height, 10);
            EXPECT_LE(prism.height, 50);
        }
        volume->drawDimensions(S::TriangularPyramid, pyramid);
        EXPECT_EQ(std::vector<qint64>({pyramid.length, pyramid.width, pyramid.side}),
            std::vector<qint64>({30, 40, 50}));
        // Half the hypotenuse rounds to 3, raised to 4: a volume of 8 or 10.
        EXPECT_TRUE(pyramid.height == 40 || pyramid.height == 50) << pyramid.height;
        EXPECT_EQ(pyramid.volume, pyramid.height == 40 ? 80 : 100);
        area->drawDimensions(S::TriangularPyramid, measured);
        if (measured.side == 40 && measured.height == 30) {
            sawExample = true;
            // t = 3.5 from 3.464..., s = 3.2 from 3.2146..., 1.5 * 4 * 3.2 + 0.5 * 4 * 3.5.
            EXPECT_EQ(measured.altitude, 35);
            EXPECT_EQ(measured.slant, 32);
            EXPECT_EQ(measured.surfaceArea, 262);
        }
    }
    EXPECT_GT(rightPrisms, 100);
    EXPECT_TRUE(sawExample);
}

} // namespace test_solids
