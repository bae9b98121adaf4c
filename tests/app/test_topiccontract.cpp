// Every registered topic and preset keeps the promises of a question set, without a test per topic.
// One case per class, so a failure names its class and the cases spread over the entry's shards.
#include "topiccontract.h"
#include "topicgoldens.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace test_topiccontract {

std::vector<CRuntimeClass*> classes()
{
    static const std::vector<CRuntimeClass*> all = topiccontract::questionSetClasses();
    return all;
}

std::string className(const testing::TestParamInfo<CRuntimeClass*>& info)
{
    return info.param->name();
}

class TopicContract : public testing::TestWithParam<CRuntimeClass*>
{
};

TEST(TopicContractRegistry, EveryTopicAndPresetIsRegistered)
{
    // Twelve topics of two chapters and 22 presets: a library that fell out of the link shrinks this.
    EXPECT_GE(classes().size(), 34u);
}

// What a file of a new set holds must not move with the plumbing: every class has its golden record.
TEST(TopicContractRegistry, EveryClassStoresItsGoldenFreshRecord)
{
    for (CRuntimeClass* record : classes())
        topicgoldens::checkFreshRecord(record);
}

// The other way round: a golden file whose class is not registered means a chapter fell out of the
// link (or a class was renamed), which the walk over the registry cannot see.
TEST(TopicContractRegistry, EveryGoldenFreshRecordNamesARegisteredClass)
{
    std::set<QString> registered;
    for (CRuntimeClass* record : classes())
        registered.insert(topicgoldens::freshRecordFile(record));
    int files = 0;
    QDirIterator it(topicgoldens::goldenDir(), QStringList {QStringLiteral("*_fresh.rec")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        ++files;
        EXPECT_EQ(registered.count(file.fileName()), 1u)
            << file.filePath().toStdString() << " names no registered class";
    }
    EXPECT_EQ(files, int(registered.size()));
}

TEST_P(TopicContract, SeededQuestionsAndRecords)
{
    topiccontract::checkGeneration(GetParam());
}

TEST_P(TopicContract, OutOfRangeStoredFieldsComeBackInRange)
{
    topiccontract::checkOutOfRangeFields(GetParam());
}

TEST_P(TopicContract, OptionsDialogsBuildWithFourExamples)
{
    topiccontract::checkDialog(GetParam());
}

// The classes are read when the cases are registered, after every library's records are in.
INSTANTIATE_TEST_SUITE_P(EveryClass, TopicContract, testing::ValuesIn(classes()), className);

} // namespace test_topiccontract
