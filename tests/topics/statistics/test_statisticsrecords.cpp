// The stored records of the statistics topics and their presets, byte for byte: two int32 values
// then one byte per box, as their dialogs' boxes are bools.  Records are built here by hand, not
// by the program, so a layout that drifts from the one older files hold shows.
#include "archivesupport.h"
#include "testsupport.h"

#include "foundation/objects/cobject.h"
#include "framework/mgenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_statisticsrecords {

// Little-endian bytes, as an archive holds them.
struct Bytes
{
    QByteArray data;
    Bytes& i32(qint32 v)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& b(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes& bools(std::initializer_list<int> values)
    {
        for (int v : values)
            b(v);
        return *this;
    }
};

// Centre and spread: version, answer format, size, sort, seven ways of giving, eight measures.
QByteArray centreAndSpread(std::initializer_list<int> given, std::initializer_list<int> find)
{
    Bytes r;
    r.i32(1).i32(0).i32(1).b(0).bools(given).bools(find);
    return r.data;
}

QByteArray visualizing(qint32 chart)
{
    Bytes r;
    r.i32(1).i32(0).i32(1).b(0).i32(chart).i32(2);
    return r.data;
}

QByteArray scatter(int construct, int correlation, int relationship, int fit, qint32 size)
{
    Bytes r;
    r.i32(1).i32(0).bools({construct, correlation, relationship, fit}).i32(size).bools({1, 1});
    return r.data;
}

struct Row
{
    const char* className;
    QByteArray topicPart;
};

std::vector<Row> freshRows()
{
    const auto defaultGiven = {1, 1, 1, 0, 0, 0, 0};
    const auto defaultFind = {0, 1, 1, 0, 0, 0, 0, 0};
    Bytes models;
    models.i32(1).i32(0).bools({1, 1, 0, 1, 1, 0, 0});
    return {
        {"MCenterAndSpreadGeneratorQMR", centreAndSpread(defaultGiven, defaultFind)},
        {"MModeGeneratorQMR", centreAndSpread(defaultGiven, {1, 0, 0, 0, 0, 0, 0, 0})},
        {"MMedianGeneratorQMR", centreAndSpread(defaultGiven, {0, 1, 0, 0, 0, 0, 0, 0})},
        {"MMeanGeneratorQMR", centreAndSpread(defaultGiven, {0, 0, 1, 0, 0, 0, 0, 0})},
        {"MRangeGeneratorQMR", centreAndSpread(defaultGiven, {0, 0, 0, 1, 0, 0, 0, 0})},
        {"MQuartilesGeneratorQMR", centreAndSpread(defaultGiven, {0, 0, 0, 0, 1, 1, 0, 0})},
        {"MInterquartileRangeGeneratorQMR", centreAndSpread(defaultGiven, {0, 0, 0, 0, 0, 0, 1, 0})},
        {"MMeanAbsoluteDeviationGeneratorQMR", centreAndSpread(defaultGiven, {0, 0, 0, 0, 0, 0, 0, 1})},
        {"MReadingDotPlotGeneratorQMR", centreAndSpread({0, 0, 1, 0, 0, 0, 0}, defaultFind)},
        {"MReadingStemAndLeafPlotGeneratorQMR", centreAndSpread({0, 0, 0, 1, 0, 0, 0}, defaultFind)},
        {"MReadingBarGraphGeneratorQMR", centreAndSpread({0, 0, 0, 0, 1, 0, 0}, defaultFind)},
        {"MReadingLineGraphGeneratorQMR", centreAndSpread({0, 0, 0, 0, 0, 1, 0}, defaultFind)},
        {"MReadingFrequencyTableGeneratorQMR", centreAndSpread({0, 0, 0, 0, 0, 0, 1}, defaultFind)},
        {"MRepresentingDataGeneratorQMR", visualizing(0)},
        {"MStemLeafPlotGeneratorQMR", visualizing(1)},
        {"MBoxWhiskersPlotGeneratorQMR", visualizing(2)},
        {"MScatterPlotsQMRGenerator", scatter(1, 1, 1, 0, 1)},
        // The correlation preset fixes five settings; the graph and sorting boxes stay on.
        {"MCorrelationQMRGenerator", scatter(0, 1, 0, 0, 2)},
        {"MFindLinearRegressionQMRGenerator", scatter(0, 0, 0, 1, 1)},
        {"MApplyingStatModelsQMRGenerator", models.data},
    };
}

std::unique_ptr<MGenerator> make(const char* className)
{
    CRuntimeClass* record = findRuntimeClass(className);
    if (!record)
        return nullptr;
    return std::unique_ptr<MGenerator>(static_cast<MGenerator*>(record->createObject()));
}

TEST(StatisticsRecords, FreshSetsStoreTheirBoxesAsSingleBytes)
{
    for (const Row& row : freshRows()) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<MGenerator> set = make(row.className);
        ASSERT_NE(set, nullptr);
        const QByteArray stored = testsupport::storeRecord(*set);
        ASSERT_GT(stored.size(), row.topicPart.size());
        EXPECT_EQ(testsupport::toHex(stored.right(row.topicPart.size())), testsupport::toHex(row.topicPart));

        // The question-set part before the topic's, then the bytes as built here.
        const QByteArray head = stored.left(stored.size() - row.topicPart.size());
        std::unique_ptr<MGenerator> loaded = make(row.className);
        ASSERT_EQ(testsupport::loadRecord(*loaded, head + row.topicPart), 0);
        EXPECT_EQ(testsupport::storeRecord(*loaded), stored);

        // The assessment service is told the same settings.
        EXPECT_TRUE(set->settingsBytes().endsWith(row.topicPart));
    }
}

TEST(StatisticsRecords, RecordsInTheByteLayoutLoadTheirSettings)
{
    // A file's bytes for settings the fresh sets do not have; a box byte above 1 is on.
    const struct
    {
        const char* className;
        QByteArray topicPart;
        QByteArray restored;
    } rows[] = {
        {"MCenterAndSpreadGeneratorQMR",
            Bytes()
                .i32(1)
                .i32(1)
                .i32(2)
                .b(1)
                .bools({0, 0, 0, 1, 0, 0, 0})
                .bools({0, 0, 0, 0, 1, 1, 7, 0})
                .data,
            Bytes()
                .i32(1)
                .i32(1)
                .i32(2)
                .b(1)
                .bools({0, 0, 0, 1, 0, 0, 0})
                .bools({0, 0, 0, 0, 1, 1, 1, 0})
                .data},
        {"MRepresentingDataGeneratorQMR", Bytes().i32(1).i32(1).i32(0).b(255).i32(2).i32(1).data,
            Bytes().i32(1).i32(1).i32(0).b(1).i32(2).i32(1).data},
        {"MScatterPlotsQMRGenerator", Bytes().i32(1).i32(1).bools({0, 0, 0, 1}).i32(2).bools({0, 0}).data,
            Bytes().i32(1).i32(1).bools({0, 0, 0, 1}).i32(2).bools({0, 0}).data},
        {"MApplyingStatModelsQMRGenerator", Bytes().i32(1).i32(1).bools({0, 0, 1, 0, 0, 1, 1}).data,
            Bytes().i32(1).i32(1).bools({0, 0, 1, 0, 0, 1, 1}).data},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<MGenerator> fresh = make(row.className);
        ASSERT_NE(fresh, nullptr);
        const QByteArray stored = testsupport::storeRecord(*fresh);
        const QByteArray head = stored.left(stored.size() - row.topicPart.size());
        std::unique_ptr<MGenerator> loaded = make(row.className);
        // Nothing of the record is left over, and nothing past it is read.
        ASSERT_EQ(
            testsupport::loadRecord(*loaded, head + row.topicPart + QByteArray("\x5A\x5A\x5A\x5A", 4)), 4);
        EXPECT_EQ(
            testsupport::toHex(testsupport::storeRecord(*loaded)), testsupport::toHex(head + row.restored));
    }
}

} // namespace test_statisticsrecords
