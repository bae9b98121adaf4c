// Every registered topic and preset keeps the promises of a question set, without a test per topic.
#include "topiccontract.h"

#include <gtest/gtest.h>

namespace {

std::vector<CRuntimeClass*> classes()
{
    static const std::vector<CRuntimeClass*> all = topiccontract::questionSetClasses();
    return all;
}

} // namespace

TEST(TopicContract, EveryTopicAndPresetIsRegistered)
{
    // Twelve topics of two chapters and 22 presets: a library that fell out of the link shrinks this.
    EXPECT_GE(classes().size(), 34u);
}

TEST(TopicContract, SeededQuestionsAndRecords)
{
    for (const CRuntimeClass* record : classes())
        topiccontract::checkGeneration(record);
}

TEST(TopicContract, OutOfRangeStoredFieldsComeBackInRange)
{
    for (const CRuntimeClass* record : classes())
        topiccontract::checkOutOfRangeFields(record);
}

TEST(TopicContract, OptionsDialogsBuildWithFourExamples)
{
    for (const CRuntimeClass* record : classes())
        topiccontract::checkDialog(record);
}
