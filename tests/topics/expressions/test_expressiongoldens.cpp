// The expression topics' stored records and seeded questions stay as they were, older versions included.
#include "topicgoldens.h"

namespace test_expressiongoldens {

TEST(ExpressionGoldens, SeededRecordsAndQuestionsStayTheSame)
{
    topicgoldens::checkSeededRecords("expressions");
}

TEST(ExpressionGoldens, OlderVersionsLoadAsBefore)
{
    // Version 1 held the number format in the legacy order (1 improper fractions, 2 decimals).
    topicgoldens::checkOlderRecords("expressions",
        {
            {"MOrderOfOpGenerator", 10, 1, {0, 1, 0, 1, 1, 0, 0, 1, 2, 1}},
            {"MOrderOfOpGenerator", 10, 1, {1, 2, 1, 0, 0, 1, 1, 2, 3, 0}},
        });
}

} // namespace test_expressiongoldens
