/*
 * Fills a set of values with its titles and, for published data, a label for each row. Published
 * sets are read from JSON resources on first use and kept; sample sets are drawn at random on each
 * build. chooseSample and chooseTimeSeries pick an id, clear the old contents, call build and cut
 * the result to the wanted count, trying again or ending empty when that fails. Values and labels
 * are parallel lists, so whatever cuts or reorders one must treat the other alike; sample sets
 * have no labels.
 */
#include "Common/statistics/mrealworlddata.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

// The resource of a static library registers itself only when something names it.
static void registerDataResources()
{
    // Q_INIT_RESOURCE declares a function and must be expanded outside any namespace, which is why
    // this helper stands ahead of the unnamed one.
    Q_INIT_RESOURCE(realworlddata);
}

namespace {

// The translation context for all titles and labels. Qt returns the source text when it finds no
// match, so a changed name would lose the translations without an error.
constexpr const char* kContext = "MAbsValueEquationsGenerator";

struct PublishedVariant
{
    // In order: title, category header, value header, summary title, list title. buildPublished
    // assigns them by position.
    QString titles[5];
    QList<QPair<QString, double>> rows;
};

struct PublishedSet
{
    int id = 0;
    QString source;
    bool translateLabels = true;
    QList<PublishedVariant> variants; // one, or several of which each build draws one
};

// Expects exactly five titles, where an unused one is an empty string, and at least one row of the
// form [text, number]. On failure the variant may be partly filled, and the caller has to drop it.
bool readVariant(const QJsonObject& object, PublishedVariant& variant)
{
    const QJsonArray titles = object.value("titles").toArray();
    const QJsonArray rows = object.value("rows").toArray();
    if (titles.size() != 5 || rows.isEmpty())
        return false;
    for (int i = 0; i < 5; ++i)
        variant.titles[i] = titles.at(i).toString();
    for (const QJsonValue& row : rows) {
        const QJsonArray pair = row.toArray();
        if (pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isDouble())
            return false;
        variant.rows.append({pair.at(0).toString(), pair.at(1).toDouble()});
    }
    return true;
}

// A file that does not read as a whole set is left out: half a set would pass for a whole one.
bool readSet(const QString& path, PublishedSet& set)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Broken JSON gives an empty object here, which the check for a source below turns away.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    set.id = object.value("id").toInt();
    set.source = object.value("source").toString();
    set.translateLabels = object.value("translateLabels").toBool(true);
    if (!MRealWorldData::isLabelledId(set.id) && !MRealWorldData::isTimeSeriesId(set.id))
        return false;
    if (set.source.isEmpty())
        return false;
    const QJsonArray variants = object.value("variants").toArray();
    // Without a list of variants the file's own top level holds the titles and rows of its single
    // variant.
    if (variants.isEmpty()) {
        PublishedVariant only;
        if (!readVariant(object, only))
            return false;
        set.variants.append(only);
    } else {
        for (const QJsonValue& v : variants) {
            PublishedVariant variant;
            if (!readVariant(v.toObject(), variant))
                return false;
            set.variants.append(variant);
        }
    }
    return true;
}

const QHash<int, PublishedSet>& publishedSets()
{
    // Built on the first call and unchanged afterwards, so references into it stay valid until the
    // program ends. The resource must be registered before the first file is opened.
    static const QHash<int, PublishedSet> sets = [] {
        registerDataResources();
        QHash<int, PublishedSet> result;
        for (int id = 2; id <= 218; ++id) {
            if (!MRealWorldData::isLabelledId(id) && !MRealWorldData::isTimeSeriesId(id))
                continue;
            PublishedSet set;
            // The id inside the file must agree with its name; a 5.json that says 6 is left out
            // and not filed under either number.
            if (readSet(QStringLiteral(":/realworld/%1.json").arg(id), set) && set.id == id)
                result.insert(id, set);
        }
        return result;
    }();
    return sets;
}

void assignTitle(CString& field, const QString& source)
{
    // An empty source leaves the field as it was. build does not clear first, so the caller must,
    // or a title of the previous set would remain.
    if (!source.isEmpty())
        field = CString(MRealWorldData::tr(source.toUtf8().constData()));
}

// Bucket weights of the weighted samples, index 0 first.
const quint32 kShoeSizes[] = {9, 2, 18, 19, 59, 58, 125, 112, 160, 118, 130, 45, 93, 7, 30, 1, 8, 1, 3, 1};
// The index is the number of hits itself, 0 to 24.
const quint32 kHackySackHits[]
    = {2, 6, 12, 30, 30, 45, 33, 18, 24, 9, 6, 3, 21, 12, 3, 12, 1, 3, 9, 9, 3, 1, 1, 1, 2};
// The weight 0 at the front keeps a game without goals from being drawn.
const quint32 kHockeyGoals[] = {0, 3, 3, 17, 6, 32, 13, 21, 5, 9, 3, 4, 1};
// One weight for each whole minute from 15 to 48; case 108 adds the tenths.
const quint32 kRunTimes[] = {2, 8, 11, 24, 55, 66, 80, 101, 119, 128, 204, 237, 249, 247, 301, 330, 323, 372,
    286, 260, 208, 181, 131, 111, 100, 82, 106, 83, 64, 52, 52, 32, 29, 16};
const quint32 kFirstJobAges[] = {2, 4, 9, 7, 9, 9, 14, 10, 3, 2, 3, 3, 1};
const quint32 kHouseholdIncomes[] = {35, 41, 59, 57, 59, 55, 56, 51, 48, 41, 43, 35, 37, 32, 30, 29, 25, 21,
    21, 19, 21, 14, 14, 13, 13, 11, 10, 7, 8, 7, 10, 6, 6, 5, 5, 4, 3, 3, 3, 2};
const quint32 kCarWeights[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 1};
const quint32 kBookTitleLengths[] = {11, 32, 16, 10, 7, 4};

template <int N> int bucket(const quint32 (&weights)[N])
{
    // N comes from the array type, so a table can grow or shrink without a separate count to keep
    // in step.
    return statisticsWeightedIndex(weights, N);
}

// Revenues and injuries below zero are impossible figures, though the densities' grids reach below 0:
// such values are drawn again, a few rounds at most (each round is rarer than the last).
template <typename Draw> void redrawNegatives(MDataSet& values, int first, Draw draw)
{
    for (int round = 0; round < 8; ++round) {
        int removed = 0;
        // Runs from the back so that a removal does not shift values still to be checked. Values
        // before first belong to an earlier fill and are left alone.
        for (int i = values.size() - 1; i >= first; --i) {
            if (values.at(i) < 0.0) {
                values.removeAt(i);
                ++removed;
            }
        }
        if (removed == 0)
            return;
        MDataSet more;
        // As many values are drawn as were removed, so the length is restored unless the draw
        // itself fails.
        draw(more, removed);
        values.append(more);
    }
    // After the last round the remaining negatives go without replacement. The set is then short,
    // and chooseSample builds it again.
    for (int i = values.size() - 1; i >= first; --i) {
        if (values.at(i) < 0.0)
            values.removeAt(i);
    }
}

} // namespace

QString MRealWorldData::tr(const char* source)
{
    return QCoreApplication::translate(kContext, source, nullptr, -1);
}

CString MRealWorldData::summaryChartTitle() const
{
    return summaryTitle.isEmpty() ? title : summaryTitle;
}

CString MRealWorldData::valueListTitle() const
{
    // Falls back from list title to summary title to title. Set 115 has only a summary title of
    // its own, so its list is headed by that one.
    if (!listTitle.isEmpty())
        return listTitle;
    return summaryTitle.isEmpty() ? title : summaryTitle;
}

void MRealWorldData::clear()
{
    values.clear();
    id = 0;
    title = CString();
    categoryHeader = CString();
    valueHeader = CString();
    summaryTitle = CString();
    listTitle = CString();
    labels.clear();
}

void MRealWorldData::addRow(double value, const QString& label)
{
    // Adds to both lists at once, which keeps them parallel; the sample draws append to values
    // directly.
    values.append(value);
    labels.append(label);
}

QList<int> MRealWorldData::availableIds()
{
    // QHash gives its keys in no fixed order; without the sort below, the same random draw could
    // pick a different set in another run. The sample ids need no file and are therefore present
    // in any case.
    QList<int> ids = publishedSets().keys();
    for (int id = 101; id <= 116; ++id)
        ids.append(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString MRealWorldData::sourceOf(int setId)
{
    // An id that was not loaded gives a default set here, hence an empty source.
    return publishedSets().value(setId).source;
}

int MRealWorldData::randomAvailableId(int first, int last) const
{
    QList<int> ids;
    for (int candidate : availableIds()) {
        if (candidate >= first && candidate <= last)
            ids.append(candidate);
    }
    if (ids.isEmpty())
        return 0;
    return ids.at(randomInt(0, ids.size() - 1));
}

bool MRealWorldData::build(int setId, int count)
{
    // count matters to the samples alone. A published set comes in its full length, and the
    // choosing methods cut it.
    if (isSampleId(setId)) {
        buildSample(setId, count);
        return true;
    }
    return buildPublished(setId);
}

bool MRealWorldData::buildPublished(int setId)
{
    const auto found = publishedSets().constFind(setId);
    if (found == publishedSets().constEnd())
        return false;
    const PublishedSet& set = found.value();
    id = setId;
    // A random number is used up only when there is a choice between variants.
    const int variant = set.variants.size() > 1 ? randomInt(1, set.variants.size()) - 1 : 0;
    const PublishedVariant& chosen = set.variants.at(variant);
    assignTitle(title, chosen.titles[0]);
    assignTitle(categoryHeader, chosen.titles[1]);
    assignTitle(valueHeader, chosen.titles[2]);
    assignTitle(summaryTitle, chosen.titles[3]);
    assignTitle(listTitle, chosen.titles[4]);
    for (const auto& row : chosen.rows)
        addRow(row.second, set.translateLabels ? tr(row.first.toUtf8().constData()) : row.first);
    return true;
}

void MRealWorldData::buildSample(int setId, int count)
{
    struct Titles
    {
        int id;
        const char* texts[5];
    };
    static const Titles kTitles[] = {
        {101, {"Games per World Series", "Series", "Games", "", ""}},
        {102, {"Hours Slept", "Person", "Hours", "", ""}},
        {103, {"Shoe Size", "Woman", "Size", "", ""}},
        {104, {"Adult Male Heights", "Man", "Inches", "", "Mens Heights (Inches)"}},
        {105, {"Hits in a Round of Hacky Sack", "Round", "Hits", "", ""}},
        {106, {"Test Scores", "Student", "Score", "", ""}},
        {107, {"Goals in a Hockey Game", "Game", "Goals", "", ""}},
        {108, {"Time to Run 5km", "Runner", "Minutes", "", "Minutes to Run 5km"}},
        {109, {"Age at First Job", "Person", "Age", "", ""}},
        {110, {"Annual Household Income", "Household", "Income ($)", "", ""}},
        {111, {"Annual Precipitation", "Year", "Inches", "", "Annual Precipitation (Inches)"}},
        {112, {"Monthly Revenue", "Month", "Revenue", "", ""}},
        {113, {"Single Family Home Prices", "House", "Price", "", ""}},
        {114, {"Car Weights", "Car", "Weight (kg)", "", "Car Weights (kg)"}},
        {115,
            {"Injuries Due to Distracted Driving", "Month", "Injuries",
                "Injuries Due to Distracted Driving per Month", ""}},
        {116, {"Length of Book Titles", "Book", "# Words", "", "# Words in Book Titles"}},
    };
    // The table is indexed by position, so its rows must stay in id order without a gap, and setId
    // must lie from 101 to 116.
    const Titles& t = kTitles[setId - 101];
    id = setId;
    if (setId == 112) {
        assignTitle(title, t.texts[0]);
        assignTitle(valueHeader, t.texts[2]);
        assignTitle(categoryHeader, t.texts[1]);
    } else {
        assignTitle(title, t.texts[0]);
        assignTitle(categoryHeader, t.texts[1]);
        assignTitle(valueHeader, t.texts[2]);
        assignTitle(summaryTitle, t.texts[3]);
        assignTitle(listTitle, t.texts[4]);
    }

    // A fixed list of 64 values, added whole whatever count asks for. chooseSample thins it for
    // smaller counts, and for more than 64 it ends up empty.
    static const double kWorldSeriesGames[]
        = {7, 6, 4, 7, 5, 6, 5, 4, 5, 4, 4, 6, 7, 7, 5, 4, 4, 7, 6, 6, 6, 6, 7, 4, 4, 5, 7, 7, 7, 5, 5, 7, 6,
            6, 7, 6, 6, 4, 7, 5, 7, 7, 7, 5, 5, 7, 7, 4, 7, 7, 4, 7, 5, 7, 6, 7, 7, 7, 7, 4, 6, 7, 6, 4};
    const int n = std::max(count, 0);
    // Marks where this call's values begin, so that redrawNegatives touches no others.
    const int first = values.size();
    switch (setId) {
    case 101:
        for (double games : kWorldSeriesGames)
            values.append(games);
        break;
    case 102:
        values.appendNormalDensityValues(n, 7, 1, 0.25);
        break;
    case 103:
        for (int i = 0; i < n; ++i) {
            const int k = bucket(kShoeSizes);
            // Half sizes from 4 at k = 0 to 12.5 at k = 17, then 13 and 14. Size 13.5 does not
            // occur, so the formula cannot be used for the last bucket.
            values.append(k <= 17 ? 4 + 0.5 * k : (k == 18 ? 13 : 14));
        }
        break;
    case 104:
        values.appendNormalDensityValues(n, 70, 4, 1);
        break;
    case 105:
        for (int i = 0; i < n; ++i)
            values.append(bucket(kHackySackHits));
        break;
    case 106:
        values.appendLeftSkewedValues(n, 50, 5, 1);
        break;
    case 107:
        for (int i = 0; i < n; ++i)
            values.append(bucket(kHockeyGoals));
        break;
    case 108:
        for (int i = 0; i < n; ++i) {
            const int k = bucket(kRunTimes);
            // With k from 0 to 33 the times run from 15.0 to 49.0; j = 10 gives the next whole
            // minute, so k = 8 with j = 10 is 24.0.
            const int j = randomInt(0, 10);
            // Formed in tenths, so that 23.7 is the double nearest to 23.7.
            values.append((10 * (k + 15) + j) / 10.0);
        }
        break;
    case 109:
        for (int i = 0; i < n; ++i)
            values.append(bucket(kFirstJobAges) + 11);
        break;
    case 110:
        for (int i = 0; i < n; ++i) {
            const int k = bucket(kHouseholdIncomes);
            // Multiples of 50 from 5,000 to 48,950.
            values.append(1000 * (k + 5) + 50 * randomInt(0, 99));
        }
        break;
    case 111:
        values.appendUniformValues(n, 5, 70, 0.2);
        break;
    case 112: {
        // Drawn once and captured, so the values redrawn for negative ones come from the same
        // distribution as the rest.
        const double location = 1000.0 * randomInt(20, 60);
        const auto draw = [location](MDataSet& into, int k) {
            into.appendRightSkewedValuesBySpread(k, location, 15000, 10);
        };
        draw(values, n);
        redrawNegatives(values, first, draw);
        break;
    }
    case 113:
        // The mean is drawn once for the whole set, from 120,000 to 600,000 in whole thousands.
        values.appendNormalDensityValues(n, 1000.0 * randomInt(120, 600), 12000, 100);
        break;
    case 114:
        for (int i = 0; i < n; ++i) {
            const int k = bucket(kCarWeights);
            // Multiples of 5 from 800 to 1,995.
            values.append(100 * (k + 8) + 5 * randomInt(0, 19));
        }
        break;
    case 115: {
        const auto draw = [](MDataSet& into, int k) { into.appendNormalDensityValues(k, 8100, 2000, 1); };
        draw(values, n);
        redrawNegatives(values, first, draw);
        break;
    }
    case 116:
        for (int i = 0; i < n; ++i)
            values.append(bucket(kBookTitleLengths) + 1);
        break;
    default:
        break;
    }
}

void MRealWorldData::chooseSample(int count, int labelledPercent, int requestedId)
{
    // Drawn once, ahead of the loop, so the choice between labelled and sample data holds for all
    // attempts. It is drawn even when an id is given, and then has no effect.
    const bool labelled = percentChance(labelledPercent);
    if (count < 0) {
        clear();
        return;
    }
    for (int attempt = 0; attempt < kMaxChoiceAttempts; ++attempt) {
        clear();
        int setId = requestedId;
        if (setId <= 0)
            setId = labelled ? randomAvailableId(2, 23) : randomAvailableId(101, 116);
        // An id of neither kind, such as a time series, ends the search at once with an empty set.
        if (!(isLabelledId(setId) || isSampleId(setId)) || !build(setId, count)) {
            clear();
            return;
        }
        // Drops rows at random places, so the survivors keep their order. The label at the same
        // index goes too; the bound check covers samples, whose label list is empty.
        while (values.size() > count) {
            const int index = randomInt(0, values.size() - 1);
            values.removeAt(index);
            if (index < labels.size())
                labels.removeAt(index);
        }
        // A set shorter than count cannot be filled up, so the next attempt picks or draws another
        // one.
        if (values.size() == count)
            return;
        // A set asked for by id comes out the same length every time: no point in building it again.
        if (requestedId > 0 && !isSampleId(setId))
            break;
    }
    clear();
}

void MRealWorldData::chooseTimeSeries(int count, int requestedId)
{
    // Two points are the least for a series, and the stride computation divides by count - 1.
    if (count < 2) {
        clear();
        return;
    }
    for (int attempt = 0; attempt < kMaxChoiceAttempts; ++attempt) {
        clear();
        const int setId = requestedId >= 1 ? requestedId : randomAvailableId(201, 218);
        if (!isTimeSeriesId(setId) || !build(setId, count)) {
            clear();
            return;
        }
        const int n = values.size();
        if (n > count) {
            // Taken before anything is cut, because the sizes are compared only while both lists
            // are whole.
            const bool inStep = labels.size() == n;
            // The widest spacing that still leaves count values. With 50 values and a count of 10
            // it is 49 / 9 = 5, and taking each fifth value leaves exactly 10.
            const int maxStride = (n - 1) / (count - 1);
            int stride = 1;
            if (maxStride >= 2 && percentChance(50)) {
                static const int kStrides[] = {2, 5, 10, 20};
                // Limits the pick to the strides that do not exceed maxStride: for 5 these are 2
                // and 5. A single choice is taken without using up a random number.
                const int choices = maxStride >= 20 ? 4 : maxStride >= 10 ? 3 : maxStride >= 5 ? 2 : 1;
                // Equal weights: one draw of the thread's sequence picks the slot.
                stride = choices == 1 ? 2 : kStrides[programRand() % choices];
            }
            if (stride > 1) {
                const int kept = (n - 1) / stride + 1;
                // Copying in place works because j * stride is never below j, so a value is read
                // before its slot is overwritten.
                for (int j = 0; j < kept; ++j) {
                    values[j] = values.at(j * stride);
                    if (inStep)
                        labels[j] = labels.at(j * stride);
                }
                values.erase(values.begin() + kept, values.end());
                if (inStep)
                    labels.erase(labels.begin() + kept, labels.end());
            }
            const int extra = values.size() - count;
            if (extra >= 1) {
                // Keeps a run of count neighbours, since a time series must not lose points from
                // its middle. With 50 values, a count of 10 and stride 2, 25 remain and start lies
                // from 0 to 15.
                const int start = risingRandomInRange(0, extra);
                // The tail goes first; erasing the front would shift the positions that start +
                // count refers to.
                values.erase(values.begin() + start + count, values.end());
                values.erase(values.begin(), values.begin() + start);
                if (inStep) {
                    labels.erase(labels.begin() + start + count, labels.end());
                    labels.erase(labels.begin(), labels.begin() + start);
                }
            }
        }
        if (values.size() == count)
            return;
        if (requestedId >= 1)
            break;
    }
    clear();
}

void MRealWorldData::reload()
{
    // Count and id are handed over by value, which matters because the choosing methods clear this
    // object before they build. The 0 percent has no bearing when an id is given.
    const int count = values.size();
    if (isLabelledId(id) || isSampleId(id))
        chooseSample(count, 0, id);
    else if (isTimeSeriesId(id))
        chooseTimeSeries(count, id);
}

void MRealWorldData::shuffleRows()
{
    const int n = values.size();
    const bool inStep = labels.size() == n;
    for (int i = 0; i + 1 < n; ++i) {
        // A Fisher-Yates shuffle: the partner comes from position i onward, itself included.
        // Drawing from the whole list each time would favour some orders over others.
        const int j = randomInt(i, n - 1);
        if (j == i)
            continue;
        values.swapItemsAt(i, j);
        if (inStep)
            labels.swapItemsAt(i, j);
    }
}

void MRealWorldData::sortByValue()
{
    // Without a label for each value there is nothing to carry along, so the values are sorted
    // alone and the labels stay put.
    if (labels.size() != values.size()) {
        std::stable_sort(values.begin(), values.end());
        return;
    }
    // Paired up so that a label moves with its value. The stable sort keeps rows of equal value in
    // the order they had.
    QList<QPair<QString, double>> rows;
    for (int i = 0; i < values.size(); ++i)
        rows.append({labels.at(i), values.at(i)});
    std::stable_sort(rows.begin(), rows.end(),
        [](const QPair<QString, double>& a, const QPair<QString, double>& b) { return a.second < b.second; });
    for (int i = 0; i < rows.size(); ++i) {
        labels[i] = rows.at(i).first;
        values[i] = rows.at(i).second;
    }
}
