// The stem-and-leaf plot (leaf units, stems, leaves, the key, negative values), the frequency table
// in both layouts, and the data list's plain and paired tables.
#include "Common/statistics/mtablecharts.h"

#include "figures/mshape.h"
#include "notation/mlabel.h"

#include "charttest.h"

#include <gtest/gtest.h>

namespace test_tablecharts {

using charttest::labelNamed;
using charttest::labelText;
using charttest::labelTexts;

namespace {

// The plots are built from a pointer to this set, so it is static and outlives each of them.
const MDataSet& tens()
{
    static const MDataSet values {23, 25, 31, 44, 47, 47, 52, 68, 70, 78};
    return values;
}

// The texts of the built table, in child order (labels of cells and of the key).
QString joined(const MShape& chart)
{
    return labelTexts(chart).join("/");
}

} // namespace

TEST(StemAndLeaf, LeafUnitStemsLeavesAndKey)
{
    MStemAndLeafPlot plot(&tens());
    EXPECT_EQ(plot.chooseLeafUnit(), 1.0);
    ASSERT_TRUE(plot.build());
    // The unit reported by chooseLeafUnit() is also the one build() leaves in the field.
    EXPECT_EQ(plot.leafUnit, 1.0);
    const QString texts = joined(plot);
    // A row's leaves are joined in one label: 23 and 25 give "3 5" on stem 2, and both 47s keep a
    // leaf in "4 7 7".
    for (const char* want : {"Stem", "Leaf", "3 5", "4 7 7", "0 8"})
        EXPECT_TRUE(texts.contains(want)) << want << " in " << texts.toStdString();
    MLabel* key = labelNamed(plot, "Key");
    ASSERT_TRUE(key);
    EXPECT_EQ(labelText(*key), QString("Key: 4|7 = 47"));
    // Stems 2 to 7 hold fewer than two values each on average. That marks the plot as crowded and
    // unsuitable, yet build() has succeeded: unsuitable is a judgement, not a refusal.
    EXPECT_TRUE(plot.crowded) << "10 values on 6 stems";
    EXPECT_TRUE(plot.isUnsuitable());
}

TEST(StemAndLeaf, TitleFromTheDataSet)
{
    MRealWorldData d;
    d.values = tens();
    d.title = "Title";
    d.summaryTitle = "Summary";
    MStemAndLeafPlot plot(&d);
    // With both titles given, the summary title wins, and it is in place before build() runs.
    EXPECT_EQ(plot.title, CString("Summary"));
    ASSERT_TRUE(plot.build());
    EXPECT_EQ(labelText(*labelNamed(plot, "Chart Title Label")), QString("Summary"));
}

TEST(StemAndLeaf, FineUnitsShowTheirPlace)
{
    const MDataSet values {0.53, 0.61, 0.72, 0.75, 0.88, 0.98, 0.66};
    MStemAndLeafPlot plot(&values);
    // The unit is set by hand before build(), so leaves stand for hundredths. The key must then
    // show decimals on both sides of its equals sign; which value it uses as the example is left
    // open.
    plot.leafUnit = 0.01;
    ASSERT_TRUE(plot.build());
    const QString key = labelText(*labelNamed(plot, "Key"));
    EXPECT_TRUE(key.startsWith("Key: 0.")) << key.toStdString();
    EXPECT_TRUE(key.contains(" = 0.")) << key.toStdString();
}

TEST(StemAndLeaf, NegativeValuesKeepTheirSign)
{
    // -3 must not read as 3 in stem 0: it gets a stem of its own.
    const MDataSet values {-13, -3, 4, 12, 15, 27};
    MStemAndLeafPlot plot(&values);
    plot.leafUnit = 1;
    ASSERT_TRUE(plot.build());
    // A QStringList looks for whole entries, so "0" is not found inside "-0". Values -13, -3 and 4
    // therefore have to give three separate stem labels.
    const QStringList texts = labelTexts(plot);
    EXPECT_TRUE(texts.contains("-0")) << texts.join("/").toStdString();
    EXPECT_TRUE(texts.contains("-1"));
    EXPECT_TRUE(texts.contains("0"));
    const int minusZero = texts.indexOf("-0");
    const int zero = texts.indexOf("0");
    EXPECT_LT(minusZero, zero) << "the stems run from the lowest";
}

TEST(StemAndLeaf, NoUsableUnitIsRefused)
{
    // A range of 1e8: even the coarsest unit, 1e5, gives 101 stems.
    const MDataSet values {0, 5, 1e8};
    MStemAndLeafPlot plot(&values);
    // A unit of 0 means that none fits. build() then returns false and must leave the plot without
    // children, so a refused plot draws nothing.
    EXPECT_EQ(plot.chooseLeafUnit(), 0.0);
    EXPECT_TRUE(plot.isUnsuitable());
    EXPECT_FALSE(plot.build());
    EXPECT_EQ(plot.childCount(), 0);
    // A single value is refused as well.
    const MDataSet one {5};
    MStemAndLeafPlot single(&one);
    EXPECT_FALSE(single.build());
}

TEST(StemAndLeaf, SuitableData)
{
    MDataSet values;
    for (int v :
        {21, 24, 26, 33, 35, 35, 37, 38, 41, 42, 43, 44, 46, 47, 48, 51, 52, 53, 55, 56, 63, 64, 65, 71})
        values.append(v);
    MStemAndLeafPlot plot(&values);
    // Here 24 values share stems 2 to 7, four per stem on average, against ten values on the same
    // six stems in the first test.
    EXPECT_FALSE(plot.isUnsuitable());
    ASSERT_TRUE(plot.build());
    EXPECT_FALSE(plot.crowded);
}

TEST(FrequencyTable, ValueAndCategoryLayouts)
{
    const MDataSet values {1, 1, 2, 4};
    MFrequencyTable table(&values);
    ASSERT_TRUE(table.build());
    // The joined text shows the order of the cells: a header, then each value with its count. The
    // value 3 does not occur and gets no entry here.
    EXPECT_EQ(joined(table), QString("Frequency/1/2/2/1/4/1"));
    MFrequencyTable categories(&values);
    categories.categoryLabels = QStringList {"one", "two", "three", "four"};
    categories.horizontalAxisLabel = "Pets";
    ASSERT_TRUE(categories.build());
    // With labels, the values act as positions counted from 1, and a category without data keeps
    // its cell: "three" shows 0. The axis label becomes the first header.
    EXPECT_EQ(joined(categories), QString("Pets/Frequency/one/2/two/1/three/0/four/1"));
    const MDataSet empty;
    EXPECT_FALSE(MFrequencyTable(&empty).build());
}

TEST(FrequencyTable, Suitability)
{
    // Three shapes are told apart by their counts: 3, 3, 3, 3 is flat, and 1, 1, 1, 5 has mostly
    // single values; both are unsuitable. Counts of 1, 3, 5, 2 pass.
    const MDataSet even {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    EXPECT_TRUE(MFrequencyTable(&even).isUnsuitable());
    const MDataSet ones {1, 2, 3, 4, 4, 4, 4, 4};
    EXPECT_TRUE(MFrequencyTable(&ones).isUnsuitable());
    const MDataSet varied {1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4};
    EXPECT_FALSE(MFrequencyTable(&varied).isUnsuitable());
}

TEST(DataList, PlainAndPairedTables)
{
    const MDataSet seven {1, 2, 3, 4, 5, 6, 7};
    MDataList plain(&seven);
    // The caller owns the returned table, hence the unique_ptr. Seven values do not fill rows of
    // three, and the unfilled places add no label.
    std::unique_ptr<MShape> three(plain.buildTable(3));
    ASSERT_TRUE(three);
    EXPECT_EQ(labelTexts(*three).size(), 7);
    EXPECT_EQ(plain.buildTable(0), nullptr);

    MRealWorldData d;
    d.values = seven;
    d.labels = QStringList {"a", "b", "c", "d", "e", "f", "g"};
    d.title = "Title";
    d.categoryHeader = "Name";
    d.valueHeader = "Count";
    MDataList paired(&d);
    EXPECT_EQ(paired.title, CString("Title"));
    std::unique_ptr<MShape> two(paired.buildPairedTable(2));
    ASSERT_TRUE(two);
    const QStringList texts = labelTexts(*two);
    EXPECT_EQ(texts.count("Name"), 2) << "a header over each group";
    // Two groups with two headers each give 4 labels, and seven pairs give 14.
    EXPECT_EQ(texts.size(), 4 + 14);
    EXPECT_EQ(paired.buildPairedTable(8), nullptr) << "more groups than pairs";
    EXPECT_TRUE(paired.layoutToWidth(2.75));
    EXPECT_TRUE(labelNamed(paired, "Chart Title Label"));

    MRealWorldData mismatched = d;
    // One label fewer than values means that the data can't be paired, yet the list still lays out
    // with columns. The list title is taken here although the plain title is set too.
    mismatched.labels.removeLast();
    mismatched.listTitle = "List";
    MDataList fallback(&mismatched);
    EXPECT_EQ(fallback.title, CString("List"));
    EXPECT_TRUE(fallback.layoutWithColumns(3));

    MDataList exact(&seven);
    exact.decimalText = false;
    EXPECT_TRUE(exact.layoutWithColumns(2));
    const MDataSet none;
    MDataList nothing(&none);
    // An empty set is refused without adding any child.
    EXPECT_FALSE(nothing.layoutToWidth(2.75));
    EXPECT_EQ(nothing.childCount(), 0);

    MRealWorldData ten;
    for (int i = 0; i < 10; ++i) {
        ten.values.append(i * 1.5);
        ten.labels << QString("L%1").arg(i);
    }
    ten.categoryHeader = "L";
    MDataList across(&ten);
    across.orientation = 0;
    std::unique_ptr<MShape> five(across.buildPairedTable(5));
    ASSERT_TRUE(five);
    // Ten pairs give 20 labels. The value header is not set, so each of the five groups adds just
    // its label header, 25 in all.
    EXPECT_EQ(labelTexts(*five).size(), 10 * 2 + 5) << "a label header in each of the five groups";
}

} // namespace test_tablecharts
