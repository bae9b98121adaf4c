// Similar figures: the labels of the two drawn figures read back and checked for one scale factor
// that carries the labelled sides of one figure onto the other and gives the key for "x"; the
// labelling rules, the wrong choices and the records.
#include "proportiontopicstest.h"

#include "archivesupport.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/proportions/msimilarfiguresgenerator.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace test_similarfigures {

using proportiontest::text;

namespace {

// Walks the shape and its nested shapes depth first and appends one string per label, in child
// order. A label without text still adds an empty string, so the size of the list is the number of
// labels.
void labelTexts(const MShape& shape, std::vector<std::string>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(child)) {
            std::string t;
            // The items of a label are joined without a separator, so a number split over several
            // items is read back as one. Fancy text takes precedence over an item's plain text.
            for (int k = 0; k < label->content().count(); ++k) {
                const MMathObject* item = label->content().itemAt(k);
                t += item->fancyText() ? text(item->fancyText()->text()) : text(item->text());
            }
            out.push_back(t);
        } else if (const auto* inner = dynamic_cast<const MShape*>(child)) {
            labelTexts(*inner, out);
        }
    }
}

// A choice's number as its linear text, without the bracket marks of the question text.
std::string choiceNumber(const MExpQuestion& q, int i)
{
    // Gives "?" for a choice that is not exactly one item. std::stod throws on it, so such a
    // choice fails the test instead of passing as a number.
    const MMathList& list = q.choiceRef(i);
    return list.count() == 1 ? text(list.itemAt(0)->text()) : std::string("?");
}

// Puts a side into whole tenths, "12.5" to 125, so that scales can be compared in integers without
// a tolerance. Rounding instead of truncating absorbs the binary error of the product.
long long tenthsOf(const std::string& s)
{
    return std::llround(std::stod(s) * 10);
}

// Some scale r with the x figure's values r times all but one of the other's, the key r times that one.
bool similarWithKey(
    const std::vector<std::string>& withX, const std::vector<std::string>& other, long long key)
{
    // The given sides of the figure with x. At least one must remain, since v[0] and rest[0] are
    // read below.
    std::vector<long long> v;
    for (const std::string& s : withX)
        if (s != "x")
            v.push_back(tenthsOf(s));
    std::vector<long long> u;
    for (const std::string& s : other)
        u.push_back(tenthsOf(s));
    if (v.size() + 1 != u.size())
        return false;
    // A positive scale keeps the order of size, so once both lists are sorted the sides correspond
    // index by index, however the labels were ordered in the figures.
    std::sort(v.begin(), v.end());
    // Tries the sides of the other figure in turn as the partner of x. Take x, 6, 8 against 3, 4,
    // 5 with the key 10: leaving out 30 or 40 gives unequal products, leaving out 50 gives 80 * 30
    // == 40 * 60, and the key fits as 100 * 30 == 50 * 60.
    for (size_t e = 0; e < u.size(); ++e) {
        std::vector<long long> rest;
        for (size_t i = 0; i < u.size(); ++i)
            if (i != e)
                rest.push_back(u[i]);
        std::sort(rest.begin(), rest.end());
        // v = (a / b) rest, exactly: v[i] * b == rest[i] * a with a/b = v[0]/rest[0].
        const long long a = v[0];
        const long long b = rest[0];
        bool all = true;
        for (size_t i = 0; i < v.size(); ++i)
            all = all && v[i] * b == rest[i] * a;
        // Sides that fit with a key that does not are no failure yet, as another side may be the
        // partner of x. With two labels per figure the loop above holds for either pairing, so the
        // key alone decides.
        if (all && key * b == u[e] * a)
            return true;
    }
    return false;
}

} // namespace

TEST(SimilarFigures, TheLabelsOfBothFiguresShareOneScaleAndGiveTheKey)
{
    struct Mix
    {
        int size, format, triangles, rectangles, quad, extra, same;
        const char* why;
    };
    const Mix mixes[] = {
        {0, 0, 1, 1, 1, 0, 1, "smallest sides, two labels each"},
        {4, 0, 0, 1, 0, 0, 1, "rectangles: two adjacent sides"},
        {4, 0, 1, 0, 1, 1, 0, "every side labelled, turned figures"},
        {5, 1, 1, 0, 1, 1, 0, "sides in tenths"},
        {9, 1, 0, 0, 1, 0, 1, "the largest size with tenths: a step of 1 twip"},
    };
    int tenthsAmongWholeSides = 0;
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.why);
        MSimilarFiguresGenerator set;
        set.m_nNumRange = m.size;
        set.m_nNumberFormat = m.format;
        set.m_bTriangles = m.triangles;
        set.m_bRectangles = m.rectangles;
        set.m_bQuad = m.quad;
        set.m_bExtraInfo = m.extra;
        set.m_bSameOrientation = m.same;
        for (int seed = 1; seed <= 40; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const MMathList& problem = q->problemRef();
            ASSERT_EQ(problem.count(), 3);
            std::vector<std::string> first;
            std::vector<std::string> second;
            ASSERT_NE(problem.itemAt(0)->shape(), nullptr);
            ASSERT_NE(problem.itemAt(2)->shape(), nullptr);
            labelTexts(*problem.itemAt(0)->shape(), first);
            labelTexts(*problem.itemAt(2)->shape(), second);
            const int xs = int(
                std::count(first.begin(), first.end(), "x") + std::count(second.begin(), second.end(), "x"));
            ASSERT_EQ(xs, 1);
            // similarWithKey relies on equal counts: once x is taken out, its list is one shorter
            // than the other.
            ASSERT_EQ(first.size(), second.size());
            if (!m.extra)
                EXPECT_EQ(first.size(), 2u);
            else
                EXPECT_GE(first.size(), 3u);
            const bool xFirst = std::count(first.begin(), first.end(), "x") == 1;
            const std::string answer = choiceNumber(*q, q->correctIndex());
            EXPECT_TRUE(similarWithKey(xFirst ? first : second, xFirst ? second : first, tenthsOf(answer)))
                << answer;
            if (m.format == 0)
                EXPECT_EQ(answer.find('.'), std::string::npos) << answer;
            std::set<std::string> distinct;
            for (int i = 0; i < 5; ++i) {
                const std::string c = choiceNumber(*q, i);
                distinct.insert(c);
                EXPECT_GT(std::stod(c), 0.0) << c;
                const size_t point = c.find('.');
                // A point may be followed by one digit: in "12.5" it is at 2 and 2 + 2 is the
                // length 4, while "12.25" has length 5 and fails.
                EXPECT_TRUE(point == std::string::npos || point + 2 == c.size()) << "cut to tenths: " << c;
                if (m.format == 0 && point != std::string::npos)
                    ++tenthsAmongWholeSides;
            }
            EXPECT_EQ(distinct.size(), 5u);
        }
    }
    // A given side divided by the factor, as a student would divide it, among whole sides too.
    EXPECT_GT(tenthsAmongWholeSides, 0);
}

TEST(SimilarFigures, AllFigureKindsOffIsRepairedInTheDialogAndOnLoad)
{
    MSimilarFiguresGenerator set;
    set.m_bTriangles = set.m_bRectangles = set.m_bQuad = 0;
    MSimilarFiguresGenerator loaded;
    // All three flags are 0 when the record is written, so this covers the repair on load; the
    // dialog's own repair is tried separately below.
    ASSERT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(set)), 0);
    EXPECT_EQ(loaded.m_bTriangles, 1);

    MQueryOptions* d = loaded.optionsDialog();
    loaded.settingsToDialog();
    d->syncData(false);
    for (const char* name : {"IDC_TRIANGLES", "IDC_RECTANGLES", "IDC_QUAD"})
        d->findChild<QCheckBox*>(name)->setChecked(false);
    d->optionsChanged();
    EXPECT_TRUE(d->findChild<QCheckBox*>("IDC_TRIANGLES")->isChecked());
}

TEST(SimilarFigures, RoundedSidesMustStillCloseAFigure)
{
    // The longest side must be less than the others together: 10 + 10 equals 20 and lies flat, 30
    // + 40 exceeds 50 and closes, and 10 + 10 + 10 falls short of 40.
    const long long flat[3] = {10, 10, 20};
    const long long fine[3] = {30, 40, 50};
    const long long quad[4] = {10, 10, 10, 40};
    EXPECT_FALSE(MSimilarFiguresGenerator::closes(reinterpret_cast<const qint64*>(flat), 3));
    EXPECT_TRUE(MSimilarFiguresGenerator::closes(reinterpret_cast<const qint64*>(fine), 3));
    EXPECT_FALSE(MSimilarFiguresGenerator::closes(reinterpret_cast<const qint64*>(quad), 4));
}

} // namespace test_similarfigures
