// What every expression topic promises about its sets: a fixed seed gives the same questions, a
// stored set loads back byte for byte, and no set holds two questions with the same key.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "topics/expressions/mdivisibilitygenerator.h"
#include "topics/expressions/morderofopgenerator.h"
#include "topics/expressions/mverbalexpressiongenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace test_expressiontopicrecords {

namespace {

// Pairs a label for failure messages with a factory. The test needs three separate generators for
// each preset (two to compare, one to load into), so the table holds a way to make them, not
// finished objects.
struct Topic
{
    const char* name;
    std::function<std::unique_ptr<MGenerator>()> make;
};

const Topic kTopics[] = {
    {"verbal", [] { return std::unique_ptr<MGenerator>(new MVerbalExpressionGenerator); }},
    {"divisibility", [] { return std::unique_ptr<MGenerator>(new MDivisibilityGenerator); }},
    {"order", [] { return std::unique_ptr<MGenerator>(new MOrderOfOpGenerator); }},
    {"order-algebraic",
        [] {
            // The concrete type is kept until both settings are changed, because the base pointer
            // that the table returns does not give access to them.
            auto g = std::make_unique<MOrderOfOpGenerator>();
            g->m_nComplexity = 1;
            g->m_nNumberFormat = MOrderOfOpGenerator::AnyFractions;
            return std::unique_ptr<MGenerator>(std::move(g));
        }},
};

} // namespace

TEST(ExpressionTopicRecords, SeedsReproduceAndRecordsRoundTrip)
{
    for (const Topic& t : kTopics) {
        for (expressiontest::Preset preset :
            {expressiontest::Easy, expressiontest::Medium, expressiontest::Hard}) {
            std::unique_ptr<MGenerator> a = t.make();
            std::unique_ptr<MGenerator> b = t.make();
            expressiontest::applyPreset(*a, preset);
            expressiontest::applyPreset(*b, preset);
            // The seed is set again right before each fill. Without the second call, b would
            // continue the random sequence where a left it and the bytes would differ.
            seedRandom(200);
            const int n = expressiontest::fillSet(*a, 15);
            seedRandom(200);
            expressiontest::fillSet(*b, 15);
            EXPECT_EQ(n, 15) << t.name << " " << preset;
            const QByteArray bytes = testsupport::storeRecord(*a);
            EXPECT_EQ(bytes, testsupport::storeRecord(*b)) << t.name << " " << preset;

            // No preset is applied here, so the second store can match only if the settings as
            // well as the questions came out of the bytes.
            std::unique_ptr<MGenerator> loaded = t.make();
            EXPECT_EQ(testsupport::loadRecord(*loaded, bytes), 0) << t.name;
            EXPECT_EQ(testsupport::storeRecord(*loaded), bytes) << t.name << " " << preset;

            // A set drops equal keys, so its size equals the question count only when no two
            // questions share one.
            std::set<std::array<qint32, 7>> keys;
            for (int i = 0; i < a->questionCount(); ++i)
                keys.insert(a->questionAt(i)->duplicateKey());
            EXPECT_EQ(int(keys.size()), a->questionCount()) << t.name;
        }
    }
}

} // namespace test_expressiontopicrecords
