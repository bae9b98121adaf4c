// Solids: the rules between what is asked, how it is given and which kinds may appear, kept in
// generation as well as in the dialog; and a checker that reads the printed dimensions (the
// sentence, or the labels by the part they sit on), recomputes the volume or surface area in long
// double from them and judges the key and the choices.
#include "archivesupport.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mshapelabels.h"
#include "topics/geometry/msolidsgenerator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
        out += item->kind() == MMathObject::Expression ? text(toLinearText(item->expression()))
                                                       : text(item->text());
    }
    return out;
}

// The numbers of a text in order ("12.5 cm and 3 cm" gives 12.5, 3); a unit's "²" is no digit.
std::vector<long double> numbersIn(const std::string& s)
{
    std::vector<long double> out;
    for (size_t i = 0; i < s.size();) {
        if (isdigit(static_cast<unsigned char>(s[i]))) {
            char* end = nullptr;
            out.push_back(std::strtold(s.c_str() + i, &end));
            i = size_t(end - s.c_str());
        } else {
            ++i;
        }
    }
    return out;
}

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Tenths, halves up, as the key is printed; a half that the arithmetic left a hair below is a half.
long double tenths(long double x)
{
    return std::floor(x * 10.0L + 0.5L + 1e-9L * std::max(1.0L, x)) / 10.0L;
}

struct Read
{
    std::vector<long double> base; // base sides as labelled
    long double height = 0, slant = 0, altitude = 0, radius = 0;
};

// Roles by the part a label sits on.
Read readLabels(const MShape& figure)
{
    Read r;
    for (const MLabel* label : collectLabels(figure)) {
        const std::string name = text(label->name());
        const std::vector<long double> v = numbersIn(listText(label->content()));
        if (v.size() != 1)
            continue;
        if (contains(name, "Diameter"))
            r.radius = v[0] / 2;
        else if (contains(name, "Radius"))
            r.radius = v[0];
        else if (contains(name, "Slant") || contains(name, "Left Side"))
            r.slant = v[0];
        else if (contains(name, "Altitude") && !contains(name, "Cone"))
            r.altitude = v[0];
        else if (contains(name, "Height") || contains(name, "Edge"))
            r.height = v[0];
        else
            r.base.push_back(v[0]);
    }
    return r;
}

// Legs and hypotenuse of three labelled sides of a right triangle; false when they are none.
bool rightTriangle(std::vector<long double> s, long double& a, long double& b)
{
    if (s.size() != 3)
        return false;
    std::sort(s.begin(), s.end());
    a = s[0];
    b = s[1];
    return std::fabs(a * a + b * b - s[2] * s[2]) < 1e-6L;
}

// The measure the checker finds for what the question shows; NaN when it cannot read it.
long double recompute(int kind, int ask, const MMathList& problem, const std::string& sentence)
{
    const long double nan = std::nanl("");
    Read r;
    const bool volume = ask == S::Volume;
    if (MShape* figure = problem.singleShape()) {
        r = readLabels(*figure);
    } else {
        const std::vector<long double> v = numbersIn(sentence);
        const bool diameter = contains(sentence, "diameter");
        switch (kind) {
        case S::SquarePrism:
            if (v.size() != 2)
                return nan;
            r.base = {v[0], v[0]};
            r.height = v[1];
            break;
        case S::RectangularPrism:
            if (v.size() != 3)
                return nan;
            r.base = {v[0], v[1]};
            r.height = v[2];
            break;
        case S::SquarePyramid:
            if (v.size() != 2)
                return nan;
            r.base = {v[0], v[0]};
            (volume ? r.height : r.slant) = v[1];
            break;
        case S::Cylinder:
        case S::Cone:
            if (v.size() != 2)
                return nan;
            r.radius = diameter ? v[0] / 2 : v[0];
            (kind == S::Cone && !volume ? r.slant : r.height) = v[1];
            break;
        case S::Sphere:
            if (v.size() != 1)
                return nan;
            r.radius = diameter ? v[0] / 2 : v[0];
            break;
        default:
            return nan;
        }
    }
    long double a = 0, b = 0;
    switch (kind) {
    case S::SquarePrism:
    case S::RectangularPrism: {
        if (r.base.size() != 2 || r.height <= 0)
            return nan;
        const long double l = r.base[0], w = r.base[1], h = r.height;
        return volume ? l * w * h : 2 * (l * w + l * h + w * h);
    }
    case S::TriangularPrism:
        if (!rightTriangle(r.base, a, b) || r.height <= 0)
            return nan;
        return volume ? a * b / 2 * r.height : a * b + (r.base[0] + r.base[1] + r.base[2]) * r.height;
    case S::TriangularPyramid:
        if (volume)
            return rightTriangle(r.base, a, b) && r.height > 0 ? a * b / 6 * r.height : nan;
        if (r.base.empty() || r.slant <= 0 || r.altitude <= 0)
            return nan;
        return 1.5L * r.base[0] * r.slant + 0.5L * r.base[0] * r.altitude;
    case S::SquarePyramid:
    case S::RectangularPyramid: {
        if (r.base.size() != 2)
            return nan;
        const long double l = std::min(r.base[0], r.base[1]), w = std::max(r.base[0], r.base[1]);
        if (volume)
            return r.height > 0 ? l * w * r.height / 3 : nan;
        return kind == S::SquarePyramid && l == w && r.slant > 0 ? l * l + 2 * l * r.slant : nan;
    }
    case S::Cylinder:
        if (r.radius <= 0 || r.height <= 0)
            return nan;
        return volume ? kPiL * r.radius * r.radius * r.height
                      : 2 * kPiL * r.radius * r.radius + 2 * kPiL * r.radius * r.height;
    case S::Cone:
        if (r.radius <= 0)
            return nan;
        if (volume)
            return r.height > 0 ? kPiL * r.radius * r.radius * r.height / 3 : nan;
        return r.slant > r.radius ? kPiL * r.radius * r.radius + kPiL * r.radius * r.slant : nan;
    case S::Sphere:
        if (r.radius <= 0)
            return nan;
        return volume ? 4 * kPiL * r.radius * r.radius * r.radius / 3 : 4 * kPiL * r.radius * r.radius;
    default:
        return nan;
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
                        const long double want = recompute(kind, ask, problem, sentence);
                        std::string labels;
                        if (MShape* figure = problem.singleShape())
                            for (const MLabel* label : collectLabels(*figure))
                                labels += text(label->name()) + "=" + listText(label->content()) + "; ";
                        ASSERT_FALSE(std::isnan(want))
                            << "unreadable: kind " << kind << " ask " << ask << " " << sentence << labels;
                        MMathList key;
                        ASSERT_TRUE(e->choice(e->correctIndex(), key));
                        const std::string shown = listText(key);
                        EXPECT_EQ(shown.find('e'), std::string::npos) << shown;
                        const std::vector<long double> v = numbersIn(shown);
                        ASSERT_EQ(v.size(), 1u) << shown;
                        EXPECT_NEAR(double(v[0]), double(tenths(want)), 1e-6 * std::max(1.0L, want))
                            << "kind " << kind << " ask " << ask << " given " << given << " " << sentence;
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
