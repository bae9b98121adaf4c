// The built-in data sets: every invariant of every published set, the generated samples' grids and
// supports, and the choice, thinning, window, shuffle and sort of rows, with the requests a record
// cannot meet ending in an empty record instead of a hang.
#include "Common/statistics/mrealworlddata.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <cstring>
#include <functional>

namespace test_realworlddata {

// The rules compare neighbouring rows only. Descending lets equal values stand side by side, while
// Alphabetical and Years are strict.
enum class Order {
    Fixed, // no rule beyond the named rows
    Descending, // no row larger than the one before it, apart from the listed positions
    Alphabetical, // labels ascending ignoring case, apart from the listed positions
    Years, // one row per year, consecutive
};

struct Row
{
    const char* label;
    double value;
};

// What one published set must look like. A table entry may stop after distinctLabels, which leaves
// rises at -1 and its check switched off.
struct SetCase
{
    int id;
    int rows;
    // In the order title, category header, value header, summary title, list title. An empty
    // string expects the field to stay empty.
    const char* titles[5];
    Row first;
    Row last;
    Row smallest; // the first row holding the smallest value
    // Again the first such row: set 209 names 2009 with 13, although 2014 holds 13 as well.
    Row largest;
    int wholeValues;
    Order order;
    // A listed position drops both comparisons that touch its row, the one with the row before and
    // the one with the row after.
    QList<int> outOfPlace; // 1-based positions the order skips
    // Smaller than the row count where a label repeats, as in set 13 with 43 labels on 44 rows.
    int distinctLabels;
    int rises = -1; // rows larger than the row before them; -1: not counted
};

namespace {

std::string utf8(const CString& s)
{
    return s.toByteArray().toStdString();
}

// A failed build is reported with EXPECT because the ASSERT macros cannot be used in a function
// that returns a value. The count of 0 does not shorten a set with fixed rows, so callers get the
// complete set.
MRealWorldData built(int id)
{
    MRealWorldData d;
    EXPECT_TRUE(d.build(id, 0)) << "set " << id;
    return d;
}

// clang-format off
const SetCase kSets[] = {
    {6, 45, {"2012 Summer Olympics", "Country", "Medals", "Olympic Medals Won", ""},
     {"United States", 104}, {"Tunisia", 3}, {"Tunisia", 3}, {"United States", 104}, 45, Order::Fixed, {}, 45},
    // States by total area, then the District and the territories: close to descending by land area.
    {8, 56, {"Land Area of US States/Territories", "Place", "Area (km²)", "", "Land Area of US States (km²)"},
     {"Alaska", 1477953}, {"Guam", 543}, {"District of Columbia", 158}, {"Alaska", 1477953}, 56, Order::Fixed, {}, 56,
     17},
    {9, 51, {"Educational Attainment by US State", "State", "% Bachelor's Degree", "",
             "% With Bachelor's Degree by State"},
     {"District of Columbia", 48.5}, {"West Virginia", 17.3}, {"West Virginia", 17.3}, {"District of Columbia", 48.5},
     6, Order::Descending, {}, 51},
    // By the 2010 count, except the rows the later estimates put elsewhere: Indianapolis and
    // Jacksonville after Austin, Fremont ahead of Irvine and Gilbert, San Bernardino and Birmingham last.
    {10, 101, {"Large US Cities", "City", "Population", "", "Populations of US Cities"},
     {"New York", 8175133}, {"Birmingham", 212237}, {"Richmond", 204214}, {"New York", 8175133}, 101,
     Order::Descending, {12, 13, 97, 100, 101}, 101, 5},
    {13, 44, {"Age At Inauguration", "President", "Age", "Age of Presidents at Inauguration", ""},
     {"George Washington", 57}, {"Barack Obama", 47}, {"Theodore Roosevelt", 42}, {"Ronald Reagan", 69}, 44,
     Order::Fixed, {}, 43},
    {15, 85, {"Academy Awards", "Movie", "# Awards", "Academy Awards Won by Movie", "# Academy Awards Won by Movie"},
     {"Ben-Hur", 11}, {"Mutiny on the Bounty", 1}, {"The Broadway Melody", 1}, {"Ben-Hur", 11}, 85,
     Order::Descending, {}, 85},
    {18, 51, {"Sales Tax", "State", "Percent", "Sales Tax by State", "Sales Tax by State (%)"},
     {"Alabama", 4}, {"Wyoming", 4}, {"Alaska", 0}, {"California", 7.5}, 29, Order::Alphabetical, {}, 51},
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
};
// clang-format on

} // namespace

// Empty on purpose: it only gives TEST_P a fixture that carries a SetCase.
class PublishedSet : public ::testing::TestWithParam<SetCase>
{
};

TEST_P(PublishedSet, MeetsEveryInvariant)
{
    const SetCase& c = GetParam();
    const MRealWorldData d = built(c.id);
    EXPECT_EQ(d.id, c.id);
    // Both sizes are asserted because the checks below index values and labels up to c.rows.
    ASSERT_EQ(d.values.size(), c.rows);
    ASSERT_EQ(d.labels.size(), c.rows);
    EXPECT_FALSE(MRealWorldData::sourceOf(c.id).isEmpty());

    // The order must match SetCase::titles, since the loop pairs the two by index.
    const CString* fields[] = {&d.title, &d.categoryHeader, &d.valueHeader, &d.summaryTitle, &d.listTitle};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(utf8(*fields[i]), c.titles[i]) << "title " << i + 1;

    EXPECT_EQ(d.labels.first().toStdString(), c.first.label);
    EXPECT_DOUBLE_EQ(d.values.first(), c.first.value);
    EXPECT_EQ(d.labels.last().toStdString(), c.last.label);
    EXPECT_DOUBLE_EQ(d.values.last(), c.last.value);

    // min_element and max_element return the first of equal values, which is why the table names
    // the first row holding each extreme.
    const int lo = int(std::min_element(d.values.begin(), d.values.end()) - d.values.begin());
    const int hi = int(std::max_element(d.values.begin(), d.values.end()) - d.values.begin());
    EXPECT_EQ(d.labels.at(lo).toStdString(), c.smallest.label);
    EXPECT_DOUBLE_EQ(d.values.at(lo), c.smallest.value);
    EXPECT_EQ(d.labels.at(hi).toStdString(), c.largest.label);
    EXPECT_DOUBLE_EQ(d.values.at(hi), c.largest.value);

    // A value is whole when rounding leaves it unchanged, so 57 counts and 48.5 does not.
    int whole = 0;
    for (double v : d.values)
        whole += v == std::round(v) ? 1 : 0;
    EXPECT_EQ(whole, c.wholeValues);
    EXPECT_EQ(QSet<QString>(d.labels.begin(), d.labels.end()).size(), c.distinctLabels);
    // Counts the upward steps of a set that is only nearly descending. The order rule skips the
    // listed rows, or does not apply at all, so this pins how often the values rise. In set 10 the
    // five rises are the five listed rows.
    if (c.rises >= 0) {
        int rises = 0;
        for (int i = 1; i < c.rows; ++i)
            rises += d.values.at(i) > d.values.at(i - 1) ? 1 : 0;
        EXPECT_EQ(rises, c.rises);
    }

    for (int i = 1; i < c.rows; ++i) {
        // Index i is row i + 1, and the row before it is row i. With position 9 listed, i = 8
        // skips rows 8 and 9, and i = 9 skips rows 9 and 10.
        if (c.outOfPlace.contains(i + 1) || c.outOfPlace.contains(i))
            continue;
        switch (c.order) {
        case Order::Descending:
            EXPECT_LE(d.values.at(i), d.values.at(i - 1)) << "row " << i + 1;
            break;
        case Order::Alphabetical:
            // Strictly below 0, so two neighbours with the same label fail as well.
            EXPECT_LT(d.labels.at(i - 1).compare(d.labels.at(i), Qt::CaseInsensitive), 0) << "row " << i + 1;
            break;
        case Order::Years:
            // Labels are text, so the years are converted before the gap of exactly one is
            // checked. A label that is not a number converts to 0.
            EXPECT_EQ(d.labels.at(i).toInt(), d.labels.at(i - 1).toInt() + 1) << "row " << i + 1;
            break;
        case Order::Fixed:
            break;
        }
    }
    // A second build is the same set: none of these draws anything.
    const MRealWorldData again = built(c.id);
    EXPECT_EQ(again.values, d.values);
    EXPECT_EQ(again.labels, d.labels);
}

// The identifier becomes the test name, such as Set6 or Set201. Names within a suite must be
// unique, so a set may appear in the table only once.
INSTANTIATE_TEST_SUITE_P(RealWorldData, PublishedSet, ::testing::ValuesIn(kSets),
    [](const ::testing::TestParamInfo<SetCase>& info) { return "Set" + std::to_string(info.param.id); });

// Compares the complete list, so a set added to the program without an entry in kSets fails here,
// and so does an entry whose set is no longer available.
TEST(RealWorldData, EveryPublishedFileIsCheckedAndEverySampleIsAvailable)
{
    QList<int> expected;
    for (const SetCase& c : kSets)
        expected.append(c.id);
    // Identifiers 101 to 116 are the samples: 101 is a fixed list, and the others are described in
    // kSamples.
    for (int id = 101; id <= 116; ++id)
        expected.append(id);
    // The samples were appended after the time series from 201 on, while availableIds() has to be
    // ascending.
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
    // The literal is split before the C because a hex escape takes in every hex digit that
    // follows, and C is one.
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
        // indexOf() gives -1 for a missing label, so the position is asserted before it is used as
        // an index.
        const int at = d.labels.indexOf(QString::fromUtf8(c.label));
        ASSERT_GE(at, 0) << c.id << " " << c.label;
        EXPECT_EQ(d.values.at(at), c.value) << c.id << " " << c.label;
    }
    // The first five rows of the unemployment rate, in order.
    const MRealWorldData rate = built(204);
    // The parentheses keep the commas inside the braces from being read as separators of macro
    // arguments.
    EXPECT_EQ(rate.values.mid(0, 5), (MDataSet {5.2, 3.3, 3, 2.9, 5.6}));
}

// Sets whose figures are not shipped build nothing, and a random choice never lands on one.
TEST(RealWorldData, LeftOutSetsAreNeverChosen)
{
    // Identifiers that belong to the catalogue but have no figures to build. The loop below
    // requires each catalogue identifier to be in exactly one of this list and availableIds().
    const QList<int> leftOut {2, 3, 4, 5, 7, 11, 12, 14, 16, 17, 19, 22, 203, 205, 206, 215, 216, 217, 218};
    const QList<int> available = MRealWorldData::availableIds();
    for (int id : leftOut) {
        EXPECT_FALSE(available.contains(id)) << id;
        MRealWorldData d;
        // A refused build returns false and leaves no row behind.
        EXPECT_FALSE(d.build(id, 0)) << id;
        EXPECT_EQ(d.rowCount(), 0) << id;
        // Both choosers are tried with each identifier, so one of the two calls also asks for the
        // wrong kind of set.
        d.chooseSample(5, 50, id);
        EXPECT_EQ(d.rowCount(), 0) << id;
        d.chooseTimeSeries(5, id);
        EXPECT_EQ(d.rowCount(), 0) << id;
    }
    // Every identifier of the catalogue is either built or left out.
    for (int id = 2; id <= 218; ++id) {
        // Numbers that belong to none of the three kinds are gaps in the numbering and are passed
        // over. Comparing the two answers with EXPECT_NE demands that exactly one of them is true.
        if (MRealWorldData::isLabelledId(id) || MRealWorldData::isSampleId(id)
            || MRealWorldData::isTimeSeriesId(id))
            EXPECT_NE(available.contains(id), leftOut.contains(id)) << id;
    }
    // An identifier of -1 asks for a random set. No seed is set here, because the claim has to
    // hold for whatever is drawn.
    for (int round = 0; round < 300; ++round) {
        MRealWorldData sample;
        sample.chooseSample(5, 100, -1);
        EXPECT_TRUE(available.contains(sample.id)) << sample.id;
        MRealWorldData series;
        series.chooseTimeSeries(5, -1);
        EXPECT_TRUE(available.contains(series.id)) << series.id;
    }
}

TEST(RealWorldData, LandAreaNamedRows)
{
    const MRealWorldData d = built(8);
    // Positions count from 0, so index 10 is the eleventh row. Its neighbours are checked too,
    // which fixes the place of the row and not just its value.
    EXPECT_EQ(d.labels.at(10), "Michigan");
    EXPECT_EQ(d.values.at(10), 146435);
    EXPECT_EQ(d.labels.at(9), "Wyoming");
    EXPECT_EQ(d.labels.at(11), "Minnesota");
    // Of the 56 rows, those from index 50 on are the six places that are not states.
    EXPECT_EQ(d.labels.mid(50),
        (QStringList {"District of Columbia", "Puerto Rico", "Northern Mariana Islands", "US Virgin Islands",
            "American Samoa", "Guam"}));
    // The last two states, directly before the District. The first territory after it, Puerto
    // Rico, is larger than the second of them, so the set as a whole does not descend.
    EXPECT_EQ(d.values.mid(48, 2), (MDataSet {5047, 2678}));
}

TEST(RealWorldData, StatesHaveOneSpellingAcrossSets)
{
    const MRealWorldData degrees = built(9);
    const MRealWorldData tax = built(18);
    const MRealWorldData area = built(8);
    // Copies are sorted because set 9 runs by value and set 18 by name. Both hold 51 labels, so
    // the lists must be equal, while set 8 also has five territories and is only checked for
    // containing them.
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
    // Counting the ties keeps the loop from passing merely because no two neighbours are equal.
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
        // value() returns an empty string for an index past the end, so a pair whose first label
        // stood in the last row would fail this comparison.
        EXPECT_EQ(d.labels.value(i + 1), pair.at(1));
        EXPECT_EQ(d.values.at(i), d.values.at(i + 1));
    }
    // Six states, which agrees with the six whole values kSets expects for set 9.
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
    // Indianapolis and Jacksonville have more people than Austin but stand after it. They are rows
    // 12 and 13, the first two positions kSets lists as out of place.
    EXPECT_EQ(d.labels.mid(austin, 3), (QStringList {"Austin", "Indianapolis", "Jacksonville"}));
    EXPECT_EQ(d.values.mid(austin, 3), (MDataSet {790390, 820445, 821784}));
    EXPECT_EQ(
        d.labels.mid(96), (QStringList {"Fremont", "Boise", "Richmond", "San Bernardino", "Birmingham"}));
    // Rows 97 to 101. San Bernardino and Birmingham are larger than Richmond before them, which
    // explains the listed positions 100 and 101.
    EXPECT_EQ(d.values.mid(96), (MDataSet {214089, 205671, 204214, 209924, 212237}));
    struct Case
    {
        const char* label;
        double people;
    };
    // These entries also fix spellings, such as Saint Paul beside St. Louis. Winston–Salem is
    // written with an en dash of three UTF-8 bytes, so the label goes through fromUtf8().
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
    // Each article includes its space, so a title that merely begins with the same letters keeps
    // them. "The English Patient" becomes "english patient" and sorts before "gigi", while "12
    // Years a Slave" is unchanged because its article is not at the front.
    const auto sortKey = [](QString title) {
        for (const char* article : {"The ", "A ", "An "}) {
            if (title.startsWith(QLatin1String(article)))
                return title.mid(int(strlen(article))).toLower();
        }
        return title.toLower();
    };
    for (int i = 1; i < d.values.size(); ++i) {
        if (d.values.at(i) == d.values.at(i - 1))
            EXPECT_LT(sortKey(d.labels.at(i - 1)), sortKey(d.labels.at(i))) << d.labels.at(i).toStdString();
    }
    EXPECT_LT(d.labels.indexOf("The English Patient"), d.labels.indexOf("Gigi"));
    // The film just before it has four awards, which makes it the first of those with three.
    EXPECT_EQ(d.values.at(d.labels.indexOf("12 Years a Slave") - 1), 4);
    // Films per number of awards, 11 down to 1.
    const int perValue[] = {3, 1, 3, 7, 10, 8, 17, 16, 12, 5, 3};
    // Index 0 stands for 11 awards and index 10 for one. The counts add up to 85, the number of
    // rows of the set, so no film can have any other number of awards.
    for (int awards = 11; awards >= 1; --awards)
        EXPECT_EQ(d.values.count(double(awards)), perValue[11 - awards]) << awards;
}

TEST(RealWorldData, ZeroValuesAreOrdinaryRows)
{
    const MRealWorldData d = built(211);
    QStringList zeros;
    // A zero is a real figure here, and its row must not be dropped as if the value were missing.
    // The labels are collected in stored order.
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
    // Most changes are pinned from both sides, for example 6 in 1883 and 4 in 1884, so a step that
    // moves by a year is noticed.
    const Case cases[] = {{1883, 6}, {1884, 4}, {1885, 4}, {1886, 2}, {1917, 2}, {1918, 3}, {1919, 3},
        {1920, 2}, {1932, 2}, {1933, 3}, {2011, 44}, {2012, 44}, {2013, 45}, {2014, 46}};
    // The set starts in 1870 with one row per year, so the year minus 1870 is the index: 1883 is
    // row index 13.
    for (const Case& c : cases)
        EXPECT_EQ(d.values.at(c.year - 1870), c.cents) << c.year;
    // The years 1886 to 1917 are 32 rows and 1920 to 1932 are 13, together 45.
    EXPECT_EQ(d.values.count(2.0), 45);
}

TEST(RealWorldData, NewAndClearedRecordsAreEmpty)
{
    MRealWorldData d;
    EXPECT_EQ(d.id, 0);
    EXPECT_TRUE(d.summaryChartTitle().isEmpty());
    EXPECT_TRUE(d.valueListTitle().isEmpty());
    // A record without a set has nothing to reload and has to stay empty.
    d.reload();
    EXPECT_TRUE(d.values.isEmpty());
    ASSERT_TRUE(d.build(20, 0));
    // Clearing resets the identifier, both lists and the five title fields, so nothing of set 20
    // is left for the next build.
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
    // Set 21 has 28 rows, which go after the one already there to make 29. It defines no list
    // title, so the earlier text survives. A caller that wants only the set has to clear the
    // record first.
    ASSERT_TRUE(d.build(21, 0));
    EXPECT_EQ(d.values.size(), 29);
    EXPECT_EQ(d.labels.first(), "kept");
    EXPECT_EQ(utf8(d.listTitle), "earlier");
}

// Keeps stored order: the chosen rows are a subsequence of the set as built.
static bool isSubsequence(const MRealWorldData& part, const MRealWorldData& whole)
{
    // The position in the whole set only moves forward and passes each matched row, so a repeated
    // value needs a second row of its own. Taking the earliest match is enough, because it leaves
    // the most rows for the rest. Without labels in the part, only the values are compared.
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
        // With no set named, a second argument of 100 leads to a labelled set and 0 to a sample.
        d.chooseSample(10, 100, -1);
        ASSERT_EQ(d.values.size(), 10);
        ASSERT_EQ(d.labels.size(), 10);
        ASSERT_TRUE(MRealWorldData::isLabelledId(d.id)) << d.id;
        // The set can be built again for comparison because published sets come out the same each
        // time.
        EXPECT_TRUE(isSubsequence(d, built(d.id))) << d.id;

        // The record still holds the labelled rows from above. The new choice has to replace them,
        // which the empty label list shows.
        d.chooseSample(10, 0, -1);
        ASSERT_EQ(d.values.size(), 10);
        EXPECT_TRUE(d.labels.isEmpty());
        EXPECT_TRUE(MRealWorldData::isSampleId(d.id)) << d.id;
    }
    MRealWorldData games;
    // Set 101 is the sample with a fixed list, so its chosen rows can be compared with a fresh
    // build. The other samples are drawn anew.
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
    // Each request fails for one reason: set 21 has 28 rows, set 210 has 12, the longest series
    // has 146, and 50 is the identifier of no set. A series also needs at least two rows, and the
    // two choosers do not accept each other's identifiers.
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
        // The old row shows that a refused request empties the record instead of leaving earlier
        // data in place.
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
    // Zero rows is a valid request for a sample, unlike for a series: the rows are empty but the
    // set counts as chosen.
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
    // All 12 months are asked for, so only one window fits. This complete series then serves to
    // look up where the shorter ones start.
    whole.chooseTimeSeries(12, 210);
    ASSERT_EQ(whole.labels.size(), 12);
    EXPECT_EQ(whole.labels.first(), "January");
    EXPECT_EQ(whole.labels.last(), "December");

    // Ten of twelve months leave three possible starts: January, February and March.
    int starts[3] = {0, 0, 0};
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        MRealWorldData d;
        d.chooseTimeSeries(10, 210);
        ASSERT_EQ(d.values.size(), 10);
        // The month labels are distinct, so the first label tells where the window began.
        const int start = whole.labels.indexOf(d.labels.first());
        ASSERT_TRUE(start >= 0 && start <= 2);
        // Consecutive months: no thinning of a series with a largest stride of 1.
        EXPECT_EQ(d.labels.last(), whole.labels.at(start + 9));
        ++starts[start];
    }
    // Chances 1/6, 2/6 and 3/6: five standard deviations of slack.
    const double want[3] = {1.0 / 6, 2.0 / 6, 3.0 / 6};
    for (int s = 0; s < 3; ++s) {
        // The standard deviation of a count over the rounds. For start 0 it is the root of 3000 *
        // 1/6 * 5/6, about 20.4, so 500 is expected with a slack of about 102.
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
        // The set has one row per year, so the difference between two labels is also the stride in
        // rows. Nine rows at stride 18 span 8 * 18 + 1 = 145 of the 146.
        const int step = d.labels.at(1).toInt() - d.labels.at(0).toInt();
        for (int i = 1; i < 9; ++i)
            ASSERT_EQ(d.labels.at(i).toInt() - d.labels.at(i - 1).toInt(), step);
        // Thinning counts from the first row of the set, not from the start of the window. With
        // stride 5 a series may begin in 1870, 1875 or 1880, but not in 1872.
        ASSERT_EQ((d.labels.first().toInt() - 1870) % step, 0) << "stride " << step;
        strides.insert(step);
        EXPECT_EQ(d.id, 201);
    }
    // Equality works both ways: each of the four strides must turn up within the 400 rounds, and
    // no other may.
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
    // One set of each kind: a published one, a generated sample and a time series, since each is
    // chosen in a different way.
    for (const Case& c : {Case {20, 15}, Case {106, 11}, Case {212, 9}}) {
        MRealWorldData d;
        if (MRealWorldData::isTimeSeriesId(c.id))
            d.chooseTimeSeries(c.count, c.id);
        else
            d.chooseSample(c.count, 0, c.id);
        // Reloading may bring other rows, so only the identifier and the count are compared.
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
    // The two rows with the value 3 keep their order, A before C, and each label moves with its
    // value.
    d.sortByValue();
    EXPECT_EQ(d.values, (MDataSet {1, 2, 3, 3}));
    EXPECT_EQ(d.labels, (QStringList {"B", "D", "A", "C"}));

    MRealWorldData plain;
    // Samples have values without labels, so sorting must work when the label list is empty.
    plain.values = {5, -1, 2};
    plain.sortByValue();
    EXPECT_EQ(plain.values, (MDataSet {-1, 2, 5}));

    seedRandom(4);
    MRealWorldData melting = built(21);
    const MRealWorldData original = built(21);
    melting.shuffleRows();
    // A shuffle could by chance return the stored order. The fixed seed makes the outcome the same
    // on each run.
    EXPECT_NE(melting.labels, original.labels);
    // Labels in set 21 are distinct, so looking up a label finds the one row its value must have
    // come from.
    for (int i = 0; i < melting.values.size(); ++i)
        EXPECT_EQ(melting.values.at(i), original.values.at(original.labels.indexOf(melting.labels.at(i))));
}

// The range and grid of one generated sample. The bounds include both ends, and the grid is
// counted from 0 rather than from low, so a value divided by step must be whole: 0.75 / 0.25 = 3.
struct SampleCase
{
    int id;
    double low;
    double high;
    double step;
    // Narrows the grid where some points may not occur. For set 103 the half steps run up to 12.5,
    // then 13 and 14 follow, and 13.5 is refused.
    std::function<bool(double)> allowed; // beyond the grid; null: every grid point
    const char* titles[5];
};

namespace {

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

} // namespace

// Like PublishedSet, this only carries the parameter for the test below.
class GeneratedSample : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(GeneratedSample, StaysOnItsGridAndSupport)
{
    const SampleCase& c = GetParam();
    // Seeding by identifier gives each set its own repeatable draw, whichever tests ran before.
    seedRandom(unsigned(c.id));
    seedStatisticsEngine(quint32(c.id));
    MRealWorldData d;
    // For these sets the count decides how many values are drawn, whereas the published sets
    // ignore it.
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
        // Steps such as 0.1 have no exact binary form, so the quotient is compared with the
        // nearest whole number within a tolerance instead of for equality.
        ASSERT_NEAR(v / c.step, std::round(v / c.step), 1e-6) << v;
        // An empty function converts to false, so samples without an extra rule skip this check.
        if (c.allowed)
            ASSERT_TRUE(c.allowed(v)) << v;
    }
    // Drawn anew on every build.
    MRealWorldData again;
    // The random sources are not seeded again, so the second build continues the sequence and 300
    // equal values are practically impossible.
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
        // Prices lie within 68800 of a centre drawn per build, so one build spreads over at most
        // 137600. The range in kSamples is much wider because the centre itself varies from 120000
        // to 600000.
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
    // The loop ends at the first build with a value below 2000. If 120 builds bring none, the last
    // check fails, since the lower bound would then not have been put to the test.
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
    // The count of 0 passed by built() does not matter here: the fixed list arrives in full.
    const MRealWorldData d = built(101);
    ASSERT_EQ(d.values.size(), 64);
    // 13 + 11 + 14 + 26 = 64, so the four counts cover the list and no other number of games
    // occurs.
    EXPECT_EQ(d.values.count(4.0), 13);
    EXPECT_EQ(d.values.count(5.0), 11);
    EXPECT_EQ(d.values.count(6.0), 14);
    EXPECT_EQ(d.values.count(7.0), 26);
}

} // namespace test_realworlddata
