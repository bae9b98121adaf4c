// The built-in data sets: every invariant of every published set, the generated samples' grids and
// supports, and the choice, thinning, window, shuffle and sort of rows, with the requests a record
// cannot meet ending in an empty record instead of a hang.
#include "Common/statistics/mrealworlddata.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace test_realworlddata {

enum class Order {
    Fixed, // no rule beyond the named rows
    Descending, // no row larger than the one before it, apart from the listed positions
    Alphabetical, // labels ascending ignoring case, apart from the listed positions
    Years, // one row per year, consecutive
    Unsorted, // by neither value nor label
};

struct Row
{
    const char* label; // null: the catalogue names no label here, only the value
    double value;
};

struct NamedRow
{
    const char* label;
    double value;
    int at; // 1-based position; 0: anywhere
};

// What the catalogue states of a set beyond its first, last and extreme rows; unset rules are not
// checked.
struct Rules
{
    int riseCount = -1; // rows larger than the row before them
    int tiedGroups = -1; // values held by more than one row
    int tiedRows = -1; // rows holding such a value
    int distinctValues = -1;
    double step = 0; // every value a multiple of it but the offStep rows
    QStringList offStep;
    QStringList lowest, highest; // every row holding the extreme value
    QList<NamedRow> named;
    QList<QStringList> adjacent; // labels standing one right after the other
    QStringList absent;
    int beyondAscii = -1; // labels holding a letter beyond ASCII
    int quoted = -1; // labels holding a nickname between double quotes
    int maxLabelLength = 0;

    Rules& rises(int n)
    {
        riseCount = n;
        return *this;
    }
    Rules& ties(int groups, int rows)
    {
        tiedGroups = groups;
        tiedRows = rows;
        return *this;
    }
    Rules& distinct(int n)
    {
        distinctValues = n;
        return *this;
    }
    Rules& onStep(double s, QStringList off = {})
    {
        step = s;
        offStep = off;
        return *this;
    }
    Rules& extremes(QStringList low, QStringList high)
    {
        lowest = low;
        highest = high;
        return *this;
    }
    Rules& rows(QList<NamedRow> rows)
    {
        named = rows;
        return *this;
    }
    Rules& next(QList<QStringList> pairs)
    {
        adjacent = pairs;
        return *this;
    }
    Rules& without(QStringList labels)
    {
        absent = labels;
        return *this;
    }
    Rules& labels(int maxLength, int nonAscii, int nicknames = 0)
    {
        maxLabelLength = maxLength;
        beyondAscii = nonAscii;
        quoted = nicknames;
        return *this;
    }
};

struct SetCase
{
    int id;
    int rows;
    const char* titles[5];
    Row first;
    Row last;
    Row smallest; // the first row holding the smallest value
    Row largest;
    int wholeValues; // -1: not counted
    Order order;
    QList<int> outOfPlace; // 1-based positions the order skips
    int distinctLabels;
    Rules more = {};
};

// Failures name the set, not the bytes of its case.
void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << "set " << c.id;
}

namespace {

std::string utf8(const CString& s)
{
    return s.toByteArray().toStdString();
}

MRealWorldData built(int id)
{
    MRealWorldData d;
    EXPECT_TRUE(d.build(id, 0)) << "set " << id;
    return d;
}

bool onStep(double value, double step)
{
    const double k = value / step;
    return std::fabs(k - std::round(k)) < 1e-9 * std::max(1.0, std::fabs(k));
}

} // namespace

// clang-format off
const SetCase kSets[] = {
    {2, 192, {"Birth Rate", "Country", "Births/woman", "Birth Rate by Country", "Births/Woman by Country"},
     {"Niger", 6.89}, {"Singapore", 0.8}, {"Singapore", 0.8}, {"Niger", 6.89}, 2, Order::Descending, {}, 192,
     // The published figures make 35 groups of equal values holding 82 rows; the catalogue counts 36
     // and 86, but the figures are kept as published rather than bent to those counts.
     Rules().ties(35, 82).onStep(0.01)
         .rows({{"Niger", 6.89, 1}, {"Mali", 6.16, 2}, {"Burundi", 6.14, 3}, {"Somalia", 6.08, 4},
                {"Uganda", 5.97, 5}, {"Lithuania", 1.29, 188}, {"Bosnia & Herzegovina", 1.26, 189},
                {"South Korea", 1.25, 190}, {"Taiwan", 1.11, 191}, {"Singapore", 0.8, 192},
                {"Western Sahara", 4.07, 0}, {"Cook Islands", 2.27, 0}, {"Ireland", 2.0, 0}, {"Tunisia", 2.0, 0},
                {"Yemen", 4.09, 0}, {"Ghana", 4.09, 0}, {"S\xC3\xA3o Tom\xC3\xA9 and Pr\xC3\xADncipe", 4.67, 0}})
         .next({{"Yemen", "Ghana"}}).without({"Congo (DRC)", "Rep. of Congo", "Croatia", "Montenegro"})},
    {3, 190, {"Life Expectancy", "Country", "Years", "Life Expectancy by Country", ""},
     {"Andorra", 84.2}, {"Sierra Leone", 47.5}, {"Sierra Leone", 47.5}, {"Andorra", 84.2}, 93, Order::Descending,
     {33, 50, 52, 53, 67, 104, 121, 126}, 190,
     Rules().ties(44, 135).onStep(0.1, {"Japan", "Algeria", "Morocco", "Ukraine"})
         .rows({{"Andorra", 84.2, 1}, {"Singapore", 84.0, 2}, {"Japan", 83.65, 3}, {"San Marino", 83.5, 4},
                {"Iceland", 83.3, 5}, {"United States", 79.8, 32}, {"Finland", 81.0, 33}, {"Chile", 79.5, 34},
                {"Bahrain", 77.0, 49}, {"Algeria", 73.12, 50}, {"Belize", 77.0, 51}, {"Slovakia", 76.3, 52},
                {"Morocco", 72.51, 53}, {"The Bahamas", 76.5, 54}, {"Malaysia", 75.7, 66}, {"Tunisia", 74.6, 67},
                {"St. Lucia", 75.5, 68}, {"Serbia", 74.0, 103}, {"Jamaica", 74.8, 104}, {"Iran", 73.5, 105},
                {"Russia", 70.5, 120}, {"Bhutan", 70.8, 121}, {"Guyana", 70.5, 122}, {"Kyrgyzstan", 69.0, 125},
                {"Iraq", 68.5, 126}, {"North Korea", 69.0, 127}, {"Ukraine", 68.25, 0}, {"Swaziland", 50.0, 186},
                {"Somalia", 50.0, 187}, {"Congo (DRC)", 49.5, 188}, {"Central African Rep.", 48.5, 189},
                {"Sierra Leone", 47.5, 190}})
         .without({"Italy"})},
    {6, 45, {"2012 Summer Olympics", "Country", "Medals", "Olympic Medals Won", ""},
     {"United States", 104}, {"Tunisia", 3}, {"Tunisia", 3}, {"United States", 104}, 45, Order::Fixed, {}, 45,
     Rules().rows({{"Great Britain", 65, 3}, {"Russia", 81, 4}})},
    // States by total area, then the District and the territories: close to descending by land area.
    {8, 56, {"Land Area of US States/Territories", "Place", "Area (km²)", "", "Land Area of US States (km²)"},
     {"Alaska", 1477953}, {"Guam", 543}, {"District of Columbia", 158}, {"Alaska", 1477953}, 56, Order::Fixed, {}, 56,
     Rules().rises(17).ties(0, 0)},
    {9, 51, {"Educational Attainment by US State", "State", "% Bachelor's Degree", "",
             "% With Bachelor's Degree by State"},
     {"District of Columbia", 48.5}, {"West Virginia", 17.3}, {"West Virginia", 17.3}, {"District of Columbia", 48.5},
     6, Order::Descending, {}, 51, Rules().ties(3, 6)},
    // By the 2010 count, except the rows the later estimates put elsewhere: Indianapolis and
    // Jacksonville after Austin, Fremont ahead of Irvine and Gilbert, San Bernardino and Birmingham last.
    {10, 101, {"Large US Cities", "City", "Population", "", "Populations of US Cities"},
     {"New York", 8175133}, {"Birmingham", 212237}, {"Richmond", 204214}, {"New York", 8175133}, 101,
     Order::Descending, {12, 13, 97, 100, 101}, 101, Rules().rises(5).ties(0, 0)},
    {13, 44, {"Age At Inauguration", "President", "Age", "Age of Presidents at Inauguration", ""},
     {"George Washington", 57}, {"Barack Obama", 47}, {"Theodore Roosevelt", 42}, {"Ronald Reagan", 69}, 44,
     Order::Fixed, {}, 43, Rules().labels(20, 0)},
    {14, 100, {"Age Assumed Office", "Senator", "Age", "US Senators When Assuming Office",
               "Age of Senators When Assuming Office"},
     {nullptr, 0}, {nullptr, 0}, {nullptr, 34}, {nullptr, 68}, 100, Order::Unsorted, {}, 100, Rules().labels(18, 0)},
    {15, 85, {"Academy Awards", "Movie", "# Awards", "Academy Awards Won by Movie", "# Academy Awards Won by Movie"},
     {"Ben-Hur", 11}, {"Mutiny on the Bounty", 1}, {"The Broadway Melody", 1}, {"Ben-Hur", 11}, 85,
     Order::Descending, {}, 85},
    {16, 109, {"Mountain Heights", "Name", "Feet", "", "Mountain Heights (ft)"},
     {"Mount Everest", 29029}, {"Lupghar Sar", 23622}, {"Lupghar Sar", 23622}, {"Mount Everest", 29029}, 109,
     Order::Descending, {}, 109,
     Rules().ties(6, 12)
         .rows({{"Mount Everest", 29029, 1}, {"K2", 28251, 2}, {"Kangchenjunga", 28169, 3}, {"Lhotse", 27940, 4},
                {"Makalu", 27838, 5}, {"Noijin Kangsang", 23642, 105}, {"Langtang Ri", 23638, 106},
                {"Kangphu Kang", 23635, 107}, {"Singhi Kangri", 23629, 108}, {"Lupghar Sar", 23622, 109},
                {"Dhaulagiri I", 26795, 0}, {"Dhaulagiri II", 25430, 0}, {"Annapurna I", 26545, 0},
                {"Annapurna II", 26040, 0}, {"Annapurna III", 24787, 0}, {"Gasherbrum I", 26509, 0},
                {"Gasherbrum II", 26362, 0}, {"Gasherbrum IV", 26024, 0}, {"Saser KangriI", 25171, 0},
                {"Saser Kangri II E", 24649, 0}, {"Saser Kangri III", 24590, 0}, {"Kabru N", 24318, 0},
                {"K12", 24370, 0}, {"Istor-o-Nal", 24288, 0}, {"Noshaq", 24580, 0}, {"Pumari Chhish", 24580, 0}})
         .next({{"Noshaq", "Pumari Chhish"}})},
    {18, 51, {"Sales Tax", "State", "Percent", "Sales Tax by State", "Sales Tax by State (%)"},
     {"Alabama", 4}, {"Wyoming", 4}, {"Alaska", 0}, {"California", 7.5}, 29, Order::Alphabetical, {}, 51,
     Rules().extremes({"Alaska", "Delaware", "Montana", "New Hampshire", "Oregon"}, {"California"})},
    // The labels are the laureates' names as the records write them: no Polish letter among them.
    {19, 298, {"Nobel Laureates", "Name", "Age", "", "Age of Nobel Laureates"},
     {nullptr, 0}, {nullptr, 0}, {nullptr, 17}, {nullptr, 88}, 298, Order::Unsorted, {}, 298,
     Rules().distinct(55).labels(0, 28, 6)},
    {20, 33, {"Boiling Point", "Substance", "°C", "Boiling Point (°C)", ""},
     {"Aluminum", 2519}, {"Zinc", 907}, {"Chloroform", 61.2}, {"Carbon", 4827}, 23, Order::Alphabetical, {9}, 33},
    // Argon melts far below the freezing point of water.
    {21, 28, {"Melting Point", "Substance", "°C", "Melting Point (°C)", ""},
     {"Aluminum", 660.3}, {"Zinc", 419.5}, {"Argon", -189.3}, {"Carbon", 3550}, 13, Order::Alphabetical, {8}, 28},
    {23, 35, {"Basketball Tournament Champions", "School", "Times Won", "Times Winning the Basketball Tournament",
              "Times Winning the Basketball Tournament by School"},
     {"UCLA", 11}, {"NY City College", 1}, {"Syracuse", 1}, {"UCLA", 11}, 35, Order::Descending, {}, 35},
    {201, 146, {"Cost of a Stamp", "Year", "Cost (¢)", "", "Cost of a Stamp (¢)"},
     {"1870", 6}, {"2015", 49}, {"1886", 2}, {"2015", 49}, 146, Order::Years, {}, 146},
    {202, 25, {"Strongest Earthquake", "Year", "Magnitude", "Strongest Earthquake Each Year",
               "Strength of Strongest Earthquake"},
     {"1990", 7.7}, {"2014", 8.2}, {"1991", 7.6}, {"2004", 9.1}, 3, Order::Years, {}, 25},
    {204, 65, {"Unemployment Rate", "Year", "Percent", "Unemployment Rate By Year", "Unemployment Rate By Year (%)"},
     {"1950", 5.2}, {"2014", 6.2}, {"1953", 2.9}, {"1982", 9.7}, 4, Order::Years, {}, 65},
    {205, 154, {"Atlantic Hurricanes", "Year", "Number", "", "# Hurricanes Each Year"},
     {"1860", 6}, {"2013", 2}, {"1907", 0}, {"2005", 15}, 154, Order::Years, {}, 154,
     Rules().extremes({"1907", "1914"}, {"2005"})
         .rows({{"1861", 6, 2}, {"1862", 3, 3}, {"1863", 5, 4}, {"1864", 3, 5}, {"2009", 3, 150}, {"2010", 12, 151},
                {"2011", 7, 152}, {"2012", 10, 153}})},
    {206, 66, {"Prime Interest Rate", "Year", "Percent", "Prime Interest Rate By Year",
               "Prime Interest Rate By Year (%)"},
     {"1950", 2}, {"2015", 3.25}, {"1950", 2}, {"1981", 21.5}, -1, Order::Years, {}, 66,
     Rules().onStep(0.25).extremes({"1950"}, {"1981"})
         .rows({{"1951", 2.25, 2}, {"1952", 3, 3}, {"1953", 3, 4}, {"1954", 3.25, 5}, {"2009", 3.25, 60},
                {"2010", 3.25, 61}, {"2011", 3.25, 62}, {"2012", 3.25, 63}, {"2013", 3.25, 64}, {"2014", 3.25, 65}})},
    {207, 40, {"Federal Income Tax", "Income", "Tax Rate (%)", "", "Federal Income Tax Rate (%)"},
     {"$5,000", 10}, {"$200,000", 25}, {"$5,000", 10}, {"$190,000", 25}, 40, Order::Fixed, {}, 40},
    {208, 35, {"Cost of Flour, per Pound", "Year", "Cost (¢)", "", "Cost of Flour per Pound by Year (¢)"},
     {"1980", 20}, {"2014", 54}, {"1980", 20}, {"2014", 54}, 35, Order::Years, {}, 35},
    {209, 35, {"Cost of Electricity, per kWh", "Year", "Cost (¢)", "", "Cost of Electricity per kWh by Year (¢)"},
     {"1980", 5}, {"2014", 13}, {"1980", 5}, {"2009", 13}, 35, Order::Years, {}, 35},
    {210, 12, {"Tech Company Revenue", "Month", "Revenue (Billions)", "", "Tech Company Monthly Revenue (Billions)"},
     {"January", 10}, {"December", 15}, {"February", 7}, {"April", 22}, 12, Order::Fixed, {}, 12},
    {211, 105, {"Nobel Laureates", "Year", "Number", "Nobel Laureates per Year", "# Nobel Laureates per Year"},
     {"1910", 5}, {"2014", 13}, {"1940", 0}, {"2001", 15}, 105, Order::Years, {}, 105},
    {212, 35, {"Average Math SAT Score", "Year", "Score", "Average Math SAT Score by Year", ""},
     {"1980", 492}, {"2014", 513}, {"1980", 492}, {"2005", 520}, 35, Order::Years, {}, 35},
    {213, 35, {"Average Reading SAT Score", "Year", "Score", "Average Reading SAT Score by Year", ""},
     {"1980", 502}, {"2014", 497}, {"2012", 496}, {"1985", 509}, 35, Order::Years, {}, 35},
    {214, 24, {"Olympic Medal Count", "Year", "Medals", "Olympic Medal Count by Year", ""},
     {"1908", 5}, {"2012", 3}, {"2004", 2}, {"1924", 37}, 24, Order::Fixed, {}, 24},
    {217, 114, {"US Population Growth", "Year", "Growth Rate", "US Population Growth Rate by Year",
                "US Population Growth Rate by Year (%)"},
     {"1900", 2}, {"2013", 0.7}, {"1918", 0}, {"1900", 2}, -1, Order::Years, {}, 114,
     Rules().onStep(0.1)
         .extremes({"1918"}, {"1900", "1901", "1902", "1905", "1908", "1909", "1910", "1913", "1921", "1950"})
         .rows({{"1901", 2, 2}, {"1902", 2, 3}, {"1903", 1.9, 4}, {"1904", 1.9, 5}, {"1917", 1.3, 18},
                {"1919", 1.3, 20}, {"2009", 0.9, 110}, {"2010", 0.8, 111}, {"2011", 0.7, 112}, {"2012", 0.8, 113}})},
};
// clang-format on

class PublishedSet : public ::testing::TestWithParam<SetCase>
{
};

TEST_P(PublishedSet, MeetsEveryInvariant)
{
    const SetCase& c = GetParam();
    const MRealWorldData d = built(c.id);
    EXPECT_EQ(d.id, c.id);
    ASSERT_EQ(d.values.size(), c.rows);
    ASSERT_EQ(d.labels.size(), c.rows);
    EXPECT_FALSE(MRealWorldData::sourceOf(c.id).isEmpty());

    const CString* fields[] = {&d.title, &d.categoryHeader, &d.valueHeader, &d.summaryTitle, &d.listTitle};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(utf8(*fields[i]), c.titles[i]) << "title " << i + 1;

    const auto expectRow = [&d](int at, const Row& row, const char* what) {
        if (row.label) {
            EXPECT_EQ(d.labels.at(at).toStdString(), row.label) << what;
        }
        EXPECT_DOUBLE_EQ(d.values.at(at), row.value) << what;
    };
    if (c.first.label)
        expectRow(0, c.first, "first");
    if (c.last.label)
        expectRow(c.rows - 1, c.last, "last");
    const int lo = int(std::min_element(d.values.begin(), d.values.end()) - d.values.begin());
    const int hi = int(std::max_element(d.values.begin(), d.values.end()) - d.values.begin());
    expectRow(lo, c.smallest, "smallest");
    expectRow(hi, c.largest, "largest");

    int whole = 0;
    for (double v : d.values)
        whole += v == std::round(v) ? 1 : 0;
    if (c.wholeValues >= 0) {
        EXPECT_EQ(whole, c.wholeValues);
    }
    EXPECT_EQ(QSet<QString>(d.labels.begin(), d.labels.end()).size(), c.distinctLabels);

    int rises = 0, falls = 0, labelsDown = 0;
    for (int i = 1; i < c.rows; ++i) {
        rises += d.values.at(i) > d.values.at(i - 1) ? 1 : 0;
        falls += d.values.at(i) < d.values.at(i - 1) ? 1 : 0;
        labelsDown += d.labels.at(i - 1).compare(d.labels.at(i), Qt::CaseInsensitive) > 0 ? 1 : 0;
        if (c.outOfPlace.contains(i + 1) || c.outOfPlace.contains(i))
            continue;
        switch (c.order) {
        case Order::Descending:
            EXPECT_LE(d.values.at(i), d.values.at(i - 1)) << "row " << i + 1;
            break;
        case Order::Alphabetical:
            EXPECT_LT(d.labels.at(i - 1).compare(d.labels.at(i), Qt::CaseInsensitive), 0) << "row " << i + 1;
            break;
        case Order::Years:
            EXPECT_EQ(d.labels.at(i).toInt(), d.labels.at(i - 1).toInt() + 1) << "row " << i + 1;
            break;
        case Order::Fixed:
        case Order::Unsorted:
            break;
        }
    }
    if (c.order == Order::Unsorted) {
        EXPECT_TRUE(rises > 0 && falls > 0) << "sorted by value";
        EXPECT_TRUE(labelsDown > 0 && labelsDown < c.rows - 1) << "sorted by label";
    }
    // A second build is the same set: none of these draws anything.
    const MRealWorldData again = built(c.id);
    EXPECT_EQ(again.values, d.values);
    EXPECT_EQ(again.labels, d.labels);
}

TEST_P(PublishedSet, MeetsTheCataloguesRules)
{
    const SetCase& c = GetParam();
    const Rules& r = c.more;
    const MRealWorldData d = built(c.id);
    ASSERT_EQ(d.values.size(), c.rows);

    if (r.riseCount >= 0) {
        int rises = 0;
        for (int i = 1; i < c.rows; ++i)
            rises += d.values.at(i) > d.values.at(i - 1) ? 1 : 0;
        EXPECT_EQ(rises, r.riseCount);
    }
    QHash<double, int> perValue;
    for (double v : d.values)
        ++perValue[v];
    if (r.tiedGroups >= 0) {
        int groups = 0, rows = 0;
        for (int n : perValue) {
            groups += n > 1 ? 1 : 0;
            rows += n > 1 ? n : 0;
        }
        EXPECT_EQ(groups, r.tiedGroups);
        EXPECT_EQ(rows, r.tiedRows);
    }
    if (r.distinctValues >= 0) {
        EXPECT_EQ(perValue.size(), r.distinctValues);
    }
    if (r.step > 0) {
        QStringList off;
        for (int i = 0; i < c.rows; ++i) {
            if (!onStep(d.values.at(i), r.step))
                off << d.labels.at(i);
        }
        EXPECT_EQ(off, r.offStep);
    }
    const auto holding = [&d](double value) {
        QStringList labels;
        for (int i = 0; i < d.values.size(); ++i) {
            if (d.values.at(i) == value)
                labels << d.labels.at(i);
        }
        return labels;
    };
    if (!r.lowest.isEmpty()) {
        EXPECT_EQ(holding(d.values.minimum()), r.lowest);
    }
    if (!r.highest.isEmpty()) {
        EXPECT_EQ(holding(d.values.maximum()), r.highest);
    }
    for (const NamedRow& row : r.named) {
        const int at = d.labels.indexOf(QString::fromUtf8(row.label));
        ASSERT_GE(at, 0) << row.label;
        EXPECT_EQ(d.values.at(at), row.value) << row.label;
        if (row.at > 0) {
            EXPECT_EQ(at + 1, row.at) << row.label;
        }
    }
    for (const QStringList& pair : r.adjacent)
        EXPECT_EQ(d.labels.indexOf(pair.at(1)), d.labels.indexOf(pair.at(0)) + 1)
            << pair.join(" ").toStdString();
    for (const QString& label : r.absent)
        EXPECT_FALSE(d.labels.contains(label)) << label.toStdString();
    if (r.beyondAscii >= 0) {
        int beyond = 0, quoted = 0, longest = 0;
        for (const QString& label : d.labels) {
            beyond += std::any_of(label.begin(), label.end(), [](QChar ch) { return ch.unicode() > 127; })
                ? 1
                : 0;
            quoted += label.count('"') == 2 ? 1 : 0;
            longest = std::max(longest, int(label.size()));
        }
        EXPECT_EQ(beyond, r.beyondAscii);
        EXPECT_EQ(quoted, r.quoted);
        if (r.maxLabelLength > 0) {
            EXPECT_LE(longest, r.maxLabelLength);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealWorldData, PublishedSet, ::testing::ValuesIn(kSets),
    [](const ::testing::TestParamInfo<SetCase>& info) { return "Set" + std::to_string(info.param.id); });

TEST(RealWorldData, EveryPublishedFileIsCheckedAndEverySampleIsAvailable)
{
    QList<int> expected;
    for (const SetCase& c : kSets)
        expected.append(c.id);
    for (int id = 101; id <= 116; ++id)
        expected.append(id);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(MRealWorldData::availableIds(), expected);
}

TEST(RealWorldData, TextsBeyondAsciiKeepTheirBytes)
{
    struct Case
    {
        int id;
        QByteArray valueHeader;
    };
    const Case cases[] = {{20,
                              "\xC2\xB0"
                              "C"},
        {201, "Cost (\xC2\xA2)"}, {8, "Area (km\xC2\xB2)"}};
    for (const Case& c : cases) {
        const MRealWorldData d = built(c.id);
        EXPECT_EQ(d.valueHeader.toByteArray(), c.valueHeader) << c.id;
    }
    // Every label of the champions is a school, spelled the same, so a chart never shows two spellings.
    const MRealWorldData champions = built(23);
    EXPECT_TRUE(champions.labels.contains("Loyola-Chicago"));
}

// Rows the catalogue names by label and value, where the figures of today's sources differ.
TEST(RealWorldData, NamedRowsHoldTheCataloguesFigures)
{
    struct Case
    {
        int id;
        const char* label;
        double value;
    };
    const Case cases[] = {{20, "Radium", 1140}, {20, "Silicon", 2357}, {20, "Sea Water", 100.7},
        {20, "Water", 100}, {204, "1950", 5.2}, {204, "1951", 3.3}, {204, "1952", 3}, {204, "1953", 2.9},
        {204, "1954", 5.6}, {204, "2010", 9.6}, {204, "2014", 6.2}, {18, "Missouri", 4.23},
        {18, "Minnesota", 6.875}, {18, "New Mexico", 5.125}, {18, "Connecticut", 6.35},
        {18, "District of Columbia", 5.75}, {15, "12 Years a Slave", 3}, {15, "West Side Story", 10}};
    for (const Case& c : cases) {
        const MRealWorldData d = built(c.id);
        const int at = d.labels.indexOf(QString::fromUtf8(c.label));
        ASSERT_GE(at, 0) << c.id << " " << c.label;
        EXPECT_EQ(d.values.at(at), c.value) << c.id << " " << c.label;
    }
    // The first five rows of the unemployment rate, in order.
    const MRealWorldData rate = built(204);
    EXPECT_EQ(rate.values.mid(0, 5), (MDataSet {5.2, 3.3, 3, 2.9, 5.6}));
}

// Sets whose figures are not shipped build nothing, and a random choice never lands on one.
TEST(RealWorldData, LeftOutSetsAreNeverChosen)
{
    const QList<int> leftOut {4, 5, 7, 11, 12, 17, 22, 203, 215, 216, 218};
    const QList<int> available = MRealWorldData::availableIds();
    for (int id : leftOut) {
        EXPECT_FALSE(available.contains(id)) << id;
        MRealWorldData d;
        EXPECT_FALSE(d.build(id, 0)) << id;
        EXPECT_EQ(d.rowCount(), 0) << id;
        d.chooseSample(5, 50, id);
        EXPECT_EQ(d.rowCount(), 0) << id;
        d.chooseTimeSeries(5, id);
        EXPECT_EQ(d.rowCount(), 0) << id;
    }
    // Every identifier of the catalogue is either built or left out.
    for (int id = 2; id <= 218; ++id) {
        if (MRealWorldData::isLabelledId(id) || MRealWorldData::isSampleId(id)
            || MRealWorldData::isTimeSeriesId(id)) {
            EXPECT_NE(available.contains(id), leftOut.contains(id)) << id;
        }
    }
    for (int round = 0; round < 300; ++round) {
        MRealWorldData sample;
        sample.chooseSample(5, 100, -1);
        EXPECT_TRUE(available.contains(sample.id)) << sample.id;
        MRealWorldData series;
        series.chooseTimeSeries(5, -1);
        EXPECT_TRUE(available.contains(series.id)) << series.id;
    }
}

// The questions that give the data as a table or a chart draw labelled sets and time series: over
// enough draws every set of its kind is chosen, for the smallest and the largest count a question
// asks for.
TEST(RealWorldData, EverySetIsChosenForTheQuestionsOfItsKind)
{
    QSet<int> labelled, series, samples;
    for (const SetCase& c : kSets)
        (MRealWorldData::isLabelledId(c.id) ? labelled : series).insert(c.id);
    for (int id = 101; id <= 116; ++id)
        samples.insert(id);
    seedRandom(31);
    seedStatisticsEngine(31);
    for (int count : {9, 23}) {
        QSet<int> chosenLabelled, chosenSeries, chosenSamples;
        for (int round = 0; round < 400; ++round) {
            MRealWorldData d;
            d.chooseSample(count, 100, -1);
            chosenLabelled.insert(d.id);
            d.chooseSample(count, 0, -1);
            chosenSamples.insert(d.id);
            d.chooseTimeSeries(count, -1);
            chosenSeries.insert(d.id);
        }
        EXPECT_EQ(chosenLabelled, labelled) << count;
        EXPECT_EQ(chosenSamples, samples) << count;
        // The twelve months are too few for a count of 23.
        EXPECT_EQ(chosenSeries, count <= 12 ? series : series - QSet<int> {210}) << count;
    }
}

namespace {

// Marks every text of the data sets' context, so a test can tell which texts went through it.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return qstrcmp(context, "MAbsValueEquationsGenerator") == 0 ? "<" + QString::fromUtf8(source) + ">"
                                                                    : QString();
    }
};

} // namespace

// The life expectancies by country keep their labels as written; every other set translates its
// labels, and every set its titles.
TEST(RealWorldData, OnlyTheLifeExpectanciesByCountryKeepUntranslatedLabels)
{
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    for (const SetCase& c : kSets) {
        const MRealWorldData d = built(c.id);
        EXPECT_EQ(utf8(d.title), std::string("<") + c.titles[0] + ">") << c.id;
        const bool marked = d.labels.first().startsWith('<');
        EXPECT_EQ(marked, c.id != 3) << c.id;
    }
    QCoreApplication::removeTranslator(&marking);
    EXPECT_EQ(built(3).labels.first(), "Andorra");
}

// The countries are written one way in every set; these common other forms must not appear.
TEST(RealWorldData, CountriesKeepTheCataloguesForms)
{
    const QStringList otherForms {"Antigua and Barbuda", "Bosnia and Herzegovina", "Saint Kitts and Nevis",
        "Saint Lucia", "Saint Vincent and the Grenadines", "Trinidad and Tobago", "Central African Republic",
        "Republic of the Congo", "Congo, Republic of the", "Democratic Republic of the Congo", "Bahamas",
        "Gambia", "Cote d'Ivoire", "C\xC3\xB4te d'Ivoire", "Timor-Leste", "Guinea Bissau", "Eswatini",
        "North Macedonia", "Sao Tome and Principe", "Great Britain", "Korea, South", "Korea, North",
        "Myanmar"};
    const QString saoTome = QString::fromUtf8("S\xC3\xA3o Tom\xC3\xA9 and Pr\xC3\xADncipe");
    for (int id : {2, 3}) {
        const MRealWorldData d = built(id);
        for (const QString& form : otherForms)
            EXPECT_FALSE(d.labels.contains(form)) << id << " " << form.toStdString();
        for (const char* form :
            {"Bosnia & Herzegovina", "St. Lucia", "The Bahamas", "Ivory Coast", "East Timor"})
            EXPECT_TRUE(d.labels.contains(form)) << id << " " << form;
        EXPECT_TRUE(d.labels.contains(saoTome)) << id;
    }
}

TEST(RealWorldData, LandAreaNamedRows)
{
    const MRealWorldData d = built(8);
    EXPECT_EQ(d.labels.at(10), "Michigan");
    EXPECT_EQ(d.values.at(10), 146435);
    EXPECT_EQ(d.labels.at(9), "Wyoming");
    EXPECT_EQ(d.labels.at(11), "Minnesota");
    EXPECT_EQ(d.labels.mid(50),
        (QStringList {"District of Columbia", "Puerto Rico", "Northern Mariana Islands", "US Virgin Islands",
            "American Samoa", "Guam"}));
    EXPECT_EQ(d.values.mid(48, 2), (MDataSet {5047, 2678}));
}

TEST(RealWorldData, StatesHaveOneSpellingAcrossSets)
{
    const MRealWorldData degrees = built(9);
    const MRealWorldData tax = built(18);
    const MRealWorldData area = built(8);
    QStringList a = degrees.labels, b = tax.labels;
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
    for (const QString& state : degrees.labels)
        EXPECT_TRUE(area.labels.contains(state)) << state.toStdString();
}

TEST(RealWorldData, EqualDegreeSharesStandAlphabetically)
{
    const MRealWorldData d = built(9);
    int ties = 0;
    for (int i = 1; i < d.values.size(); ++i) {
        if (d.values.at(i) == d.values.at(i - 1)) {
            ++ties;
            EXPECT_LT(d.labels.at(i - 1), d.labels.at(i));
        }
    }
    // Wyoming's published share is 23.8, not 34.5 beside New Jersey: three ties remain.
    EXPECT_EQ(ties, 3);
    const QStringList pairs[]
        = {{"Montana", "Nebraska"}, {"Florida", "New Mexico"}, {"Iowa", "South Dakota"}};
    for (const QStringList& pair : pairs) {
        const int i = d.labels.indexOf(pair.at(0));
        ASSERT_GE(i, 0);
        EXPECT_EQ(d.labels.value(i + 1), pair.at(1));
        EXPECT_EQ(d.values.at(i), d.values.at(i + 1));
    }
    for (const char* whole :
        {"Virginia", "New Hampshire", "Washington", "Tennessee", "Alabama", "Kentucky"}) {
        const double v = d.values.at(d.labels.indexOf(whole));
        EXPECT_EQ(v, std::round(v)) << whole;
    }
}

TEST(RealWorldData, CityNamedRows)
{
    const MRealWorldData d = built(10);
    const int austin = d.labels.indexOf("Austin");
    ASSERT_GE(austin, 0);
    EXPECT_EQ(d.labels.mid(austin, 3), (QStringList {"Austin", "Indianapolis", "Jacksonville"}));
    EXPECT_EQ(d.values.mid(austin, 3), (MDataSet {790390, 820445, 821784}));
    EXPECT_EQ(
        d.labels.mid(96), (QStringList {"Fremont", "Boise", "Richmond", "San Bernardino", "Birmingham"}));
    EXPECT_EQ(d.values.mid(96), (MDataSet {214089, 205671, 204214, 209924, 212237}));
    struct Case
    {
        const char* label;
        double people;
    };
    const Case cases[] = {{"Washington DC", 601723}, {"St. Louis", 319294}, {"Saint Paul", 285068},
        {"St. Petersburg", 244769}, {"Winston\xE2\x80\x93Salem", 229617}, {"Oklahoma City", 579999},
        {"North Las Vegas", 216961}, {"Los Angeles", 3792621}, {"Chicago", 2695598}, {"Houston", 2100263},
        {"Philadelphia", 1526006}};
    for (const Case& c : cases) {
        const int i = d.labels.indexOf(QString::fromUtf8(c.label));
        ASSERT_GE(i, 0) << c.label;
        EXPECT_EQ(d.values.at(i), c.people) << c.label;
    }
}

// Films with as many awards stand by title, a leading article not counted, so "The English Patient"
// comes before "Gigi" and "12 Years a Slave" heads the films with three.
TEST(RealWorldData, AwardTiesStandByTitleWithoutTheirArticle)
{
    const MRealWorldData d = built(15);
    const auto sortKey = [](QString title) {
        for (const char* article : {"The ", "A ", "An "}) {
            if (title.startsWith(QLatin1String(article)))
                return title.mid(int(strlen(article))).toLower();
        }
        return title.toLower();
    };
    for (int i = 1; i < d.values.size(); ++i) {
        if (d.values.at(i) == d.values.at(i - 1)) {
            EXPECT_LT(sortKey(d.labels.at(i - 1)), sortKey(d.labels.at(i))) << d.labels.at(i).toStdString();
        }
    }
    EXPECT_LT(d.labels.indexOf("The English Patient"), d.labels.indexOf("Gigi"));
    EXPECT_EQ(d.values.at(d.labels.indexOf("12 Years a Slave") - 1), 4);
    // Films per number of awards, 11 down to 1.
    const int perValue[] = {3, 1, 3, 7, 10, 8, 17, 16, 12, 5, 3};
    for (int awards = 11; awards >= 1; --awards)
        EXPECT_EQ(d.values.count(double(awards)), perValue[11 - awards]) << awards;
}

TEST(RealWorldData, ZeroValuesAreOrdinaryRows)
{
    const MRealWorldData d = built(211);
    QStringList zeros;
    for (int i = 0; i < d.values.size(); ++i) {
        if (d.values.at(i) == 0)
            zeros << d.labels.at(i);
    }
    EXPECT_EQ(zeros, (QStringList {"1940", "1941", "1942"}));
}

TEST(RealWorldData, StampCostStepsAndLevels)
{
    const MRealWorldData d = built(201);
    struct Case
    {
        int year;
        double cents;
    };
    const Case cases[] = {{1883, 6}, {1884, 4}, {1885, 4}, {1886, 2}, {1917, 2}, {1918, 3}, {1919, 3},
        {1920, 2}, {1932, 2}, {1933, 3}, {2011, 44}, {2012, 44}, {2013, 45}, {2014, 46}};
    for (const Case& c : cases)
        EXPECT_EQ(d.values.at(c.year - 1870), c.cents) << c.year;
    EXPECT_EQ(d.values.count(2.0), 45);
}

TEST(RealWorldData, NewAndClearedRecordsAreEmpty)
{
    MRealWorldData d;
    EXPECT_EQ(d.id, 0);
    EXPECT_TRUE(d.summaryChartTitle().isEmpty());
    EXPECT_TRUE(d.valueListTitle().isEmpty());
    d.reload();
    EXPECT_TRUE(d.values.isEmpty());
    ASSERT_TRUE(d.build(20, 0));
    d.clear();
    EXPECT_EQ(d.id, 0);
    EXPECT_TRUE(d.values.isEmpty() && d.labels.isEmpty());
    for (const CString* t : {&d.title, &d.categoryHeader, &d.valueHeader, &d.summaryTitle, &d.listTitle})
        EXPECT_TRUE(t->isEmpty());
}

TEST(RealWorldData, BuildingWithoutClearingAppendsAndKeepsUnsetTitles)
{
    MRealWorldData d;
    d.addRow(1.0, "kept");
    d.listTitle = "earlier";
    ASSERT_TRUE(d.build(21, 0));
    EXPECT_EQ(d.values.size(), 29);
    EXPECT_EQ(d.labels.first(), "kept");
    EXPECT_EQ(utf8(d.listTitle), "earlier");
}

// Keeps stored order: the chosen rows are a subsequence of the set as built.
static bool isSubsequence(const MRealWorldData& part, const MRealWorldData& whole)
{
    int j = 0;
    for (int i = 0; i < part.values.size(); ++i) {
        while (j < whole.values.size()
            && !(whole.values.at(j) == part.values.at(i)
                && (part.labels.isEmpty() || whole.labels.at(j) == part.labels.at(i))))
            ++j;
        if (j == whole.values.size())
            return false;
        ++j;
    }
    return true;
}

TEST(RealWorldData, ChooseSampleGivesExactlyCountRowsInStoredOrder)
{
    seedRandom(21);
    seedStatisticsEngine(21);
    for (int round = 0; round < 30; ++round) {
        MRealWorldData d;
        d.chooseSample(10, 100, -1);
        ASSERT_EQ(d.values.size(), 10);
        ASSERT_EQ(d.labels.size(), 10);
        ASSERT_TRUE(MRealWorldData::isLabelledId(d.id)) << d.id;
        EXPECT_TRUE(isSubsequence(d, built(d.id))) << d.id;

        d.chooseSample(10, 0, -1);
        ASSERT_EQ(d.values.size(), 10);
        EXPECT_TRUE(d.labels.isEmpty());
        EXPECT_TRUE(MRealWorldData::isSampleId(d.id)) << d.id;
    }
    MRealWorldData games;
    games.chooseSample(15, 0, 101);
    ASSERT_EQ(games.values.size(), 15);
    EXPECT_TRUE(isSubsequence(games, built(101)));
    MRealWorldData hits;
    hits.chooseSample(30, 0, 105);
    EXPECT_EQ(hits.values.size(), 30);
    EXPECT_EQ(hits.id, 105);
}

TEST(RealWorldData, RequestsThatCannotBeMetEndEmpty)
{
    struct Case
    {
        const char* what;
        std::function<void(MRealWorldData&)> request;
    };
    const Case cases[] = {
        {"set shorter than the count", [](MRealWorldData& d) { d.chooseSample(40, 0, 21); }},
        {"set 101 past its 64 rows", [](MRealWorldData& d) { d.chooseSample(65, 0, 101); }},
        {"id of no set", [](MRealWorldData& d) { d.chooseSample(5, 0, 50); }},
        {"negative count", [](MRealWorldData& d) { d.chooseSample(-1, 100, -1); }},
        {"series of one row", [](MRealWorldData& d) { d.chooseTimeSeries(1, -1); }},
        {"series of no row", [](MRealWorldData& d) { d.chooseTimeSeries(0, 201); }},
        {"series shorter than the count", [](MRealWorldData& d) { d.chooseTimeSeries(13, 210); }},
        {"time series id asked as a sample", [](MRealWorldData& d) { d.chooseSample(5, 0, 201); }},
        {"sample id asked as a series", [](MRealWorldData& d) { d.chooseTimeSeries(5, 105); }},
        {"no series that long", [](MRealWorldData& d) { d.chooseTimeSeries(500, -1); }},
    };
    for (const Case& c : cases) {
        MRealWorldData d;
        d.addRow(1, "stale");
        c.request(d);
        EXPECT_TRUE(d.values.isEmpty()) << c.what;
        EXPECT_TRUE(d.labels.isEmpty()) << c.what;
        EXPECT_EQ(d.id, 0) << c.what;
    }
}

TEST(RealWorldData, CountZeroKeepsTheSetsIdAndTitles)
{
    MRealWorldData d;
    d.chooseSample(0, 0, 107);
    EXPECT_EQ(d.id, 107);
    EXPECT_TRUE(d.values.isEmpty());
    EXPECT_EQ(utf8(d.title), "Goals in a Hockey Game");
}

TEST(RealWorldData, TimeSeriesWindowsFavourTheLatestRows)
{
    seedRandom(5);
    seedStatisticsEngine(5);
    MRealWorldData whole;
    whole.chooseTimeSeries(12, 210);
    ASSERT_EQ(whole.labels.size(), 12);
    EXPECT_EQ(whole.labels.first(), "January");
    EXPECT_EQ(whole.labels.last(), "December");

    int starts[3] = {0, 0, 0};
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        MRealWorldData d;
        d.chooseTimeSeries(10, 210);
        ASSERT_EQ(d.values.size(), 10);
        const int start = whole.labels.indexOf(d.labels.first());
        ASSERT_TRUE(start >= 0 && start <= 2);
        // Consecutive months: no thinning of a series with a largest stride of 1.
        EXPECT_EQ(d.labels.last(), whole.labels.at(start + 9));
        ++starts[start];
    }
    // Chances 1/6, 2/6 and 3/6: five standard deviations of slack.
    const double want[3] = {1.0 / 6, 2.0 / 6, 3.0 / 6};
    for (int s = 0; s < 3; ++s) {
        const double sd = std::sqrt(rounds * want[s] * (1 - want[s]));
        EXPECT_NEAR(starts[s], rounds * want[s], 5 * sd) << "start " << s;
    }
}

TEST(RealWorldData, ThinnedSeriesKeepEveryStrideRowFromTheFirst)
{
    // 146 rows into 9: largest stride 18, so strides 2, 5 and 10 besides none.
    seedRandom(9);
    seedStatisticsEngine(9);
    QSet<int> strides;
    for (int round = 0; round < 400; ++round) {
        MRealWorldData d;
        d.chooseTimeSeries(9, 201);
        ASSERT_EQ(d.values.size(), 9);
        ASSERT_EQ(d.labels.size(), 9);
        const int step = d.labels.at(1).toInt() - d.labels.at(0).toInt();
        for (int i = 1; i < 9; ++i)
            ASSERT_EQ(d.labels.at(i).toInt() - d.labels.at(i - 1).toInt(), step);
        ASSERT_EQ((d.labels.first().toInt() - 1870) % step, 0) << "stride " << step;
        strides.insert(step);
        EXPECT_EQ(d.id, 201);
    }
    EXPECT_EQ(strides, (QSet<int> {1, 2, 5, 10}));
}

TEST(RealWorldData, ReloadKeepsTheSetAndTheCount)
{
    seedRandom(3);
    seedStatisticsEngine(3);
    struct Case
    {
        int id;
        int count;
    };
    for (const Case& c : {Case {20, 15}, Case {106, 11}, Case {212, 9}}) {
        MRealWorldData d;
        if (MRealWorldData::isTimeSeriesId(c.id))
            d.chooseTimeSeries(c.count, c.id);
        else
            d.chooseSample(c.count, 0, c.id);
        d.reload();
        EXPECT_EQ(d.id, c.id);
        EXPECT_EQ(d.values.size(), c.count);
    }
}

TEST(RealWorldData, SortIsStableAndShuffleKeepsPairs)
{
    MRealWorldData d;
    const double values[] = {3, 1, 3, 2};
    const char* labels[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        d.addRow(values[i], labels[i]);
    d.sortByValue();
    EXPECT_EQ(d.values, (MDataSet {1, 2, 3, 3}));
    EXPECT_EQ(d.labels, (QStringList {"B", "D", "A", "C"}));

    MRealWorldData plain;
    plain.values = {5, -1, 2};
    plain.sortByValue();
    EXPECT_EQ(plain.values, (MDataSet {-1, 2, 5}));

    seedRandom(4);
    MRealWorldData melting = built(21);
    const MRealWorldData original = built(21);
    melting.shuffleRows();
    EXPECT_NE(melting.labels, original.labels);
    for (int i = 0; i < melting.values.size(); ++i)
        EXPECT_EQ(melting.values.at(i), original.values.at(original.labels.indexOf(melting.labels.at(i))));
}

struct SampleCase
{
    int id;
    double low;
    double high;
    double step;
    std::function<bool(double)> allowed; // beyond the grid; null: every grid point
    const char* titles[5];
};

// clang-format off
const SampleCase kSamples[] = {
    {102, 0.75, 13.25, 0.25, nullptr, {"Hours Slept", "Person", "Hours", "", ""}},
    {103, 4, 14, 0.5, [](double v) { return v <= 12.5 || v == 13 || v == 14; }, {"Shoe Size", "Woman", "Size", "", ""}},
    {104, 45, 95, 1, nullptr, {"Adult Male Heights", "Man", "Inches", "", "Mens Heights (Inches)"}},
    {105, 0, 24, 1, nullptr, {"Hits in a Round of Hacky Sack", "Round", "Hits", "", ""}},
    {106, 31, 65, 1, nullptr, {"Test Scores", "Student", "Score", "", ""}},
    {107, 1, 12, 1, nullptr, {"Goals in a Hockey Game", "Game", "Goals", "", ""}},
    {108, 15, 49, 0.1, nullptr, {"Time to Run 5km", "Runner", "Minutes", "", "Minutes to Run 5km"}},
    {109, 11, 23, 1, nullptr, {"Age at First Job", "Person", "Age", "", ""}},
    {110, 5000, 48950, 50, nullptr, {"Annual Household Income", "Household", "Income ($)", "", ""}},
    {111, 5, 70, 0.2, nullptr, {"Annual Precipitation", "Year", "Inches", "", "Annual Precipitation (Inches)"}},
    {112, 0, 105000, 10, nullptr, {"Monthly Revenue", "Month", "Revenue", "", ""}},
    {113, 120000 - 68800, 600000 + 68800, 100, nullptr, {"Single Family Home Prices", "House", "Price", "", ""}},
    {114, 800, 1995, 5, nullptr, {"Car Weights", "Car", "Weight (kg)", "", "Car Weights (kg)"}},
    {115, 0, 18554, 1, nullptr, {"Injuries Due to Distracted Driving", "Month", "Injuries",
                                 "Injuries Due to Distracted Driving per Month", ""}},
    {116, 1, 6, 1, nullptr, {"Length of Book Titles", "Book", "# Words", "", "# Words in Book Titles"}},
};
// clang-format on

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << "sample " << c.id;
}

class GeneratedSample : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(GeneratedSample, StaysOnItsGridAndSupport)
{
    const SampleCase& c = GetParam();
    seedRandom(unsigned(c.id));
    seedStatisticsEngine(quint32(c.id));
    MRealWorldData d;
    ASSERT_TRUE(d.build(c.id, 300));
    EXPECT_EQ(d.id, c.id);
    ASSERT_EQ(d.values.size(), 300);
    EXPECT_TRUE(d.labels.isEmpty());
    const CString* fields[] = {&d.title, &d.categoryHeader, &d.valueHeader, &d.summaryTitle, &d.listTitle};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(utf8(*fields[i]), c.titles[i]) << "title " << i + 1;
    for (double v : d.values) {
        ASSERT_GE(v, c.low - 1e-9);
        ASSERT_LE(v, c.high + 1e-9);
        ASSERT_NEAR(v / c.step, std::round(v / c.step), 1e-6) << v;
        if (c.allowed) {
            ASSERT_TRUE(c.allowed(v)) << v;
        }
    }
    // Drawn anew on every build.
    MRealWorldData again;
    ASSERT_TRUE(again.build(c.id, 300));
    EXPECT_NE(again.values, d.values);
}

INSTANTIATE_TEST_SUITE_P(RealWorldData, GeneratedSample, ::testing::ValuesIn(kSamples),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return "Set" + std::to_string(info.param.id); });

TEST(RealWorldData, HomePricesClusterAroundOneCentre)
{
    seedRandom(13);
    seedStatisticsEngine(13);
    for (int round = 0; round < 5; ++round) {
        MRealWorldData d;
        d.build(113, 50);
        EXPECT_LE(d.values.maximum() - d.values.minimum(), 2 * 68800.0);
    }
}

TEST(RealWorldData, RevenueNeverGoesBelowZero)
{
    // The lowest locations put part of the grid below 0; builds are drawn until one reaches the low
    // tail, and no value of any build may be negative.
    seedRandom(17);
    seedStatisticsEngine(17);
    bool reachedLowTail = false;
    for (int round = 0; round < 120 && !reachedLowTail; ++round) {
        MRealWorldData d;
        d.build(112, 1500);
        ASSERT_EQ(d.values.size(), 1500);
        ASSERT_GE(d.values.minimum(), 0.0);
        reachedLowTail = d.values.minimum() < 2000.0;
    }
    EXPECT_TRUE(reachedLowTail);
}

TEST(RealWorldData, WorldSeriesGamesAreTheFixedList)
{
    const MRealWorldData d = built(101);
    ASSERT_EQ(d.values.size(), 64);
    EXPECT_EQ(d.values.count(4.0), 13);
    EXPECT_EQ(d.values.count(5.0), 11);
    EXPECT_EQ(d.values.count(6.0), 14);
    EXPECT_EQ(d.values.count(7.0), 26);
}

} // namespace test_realworlddata
