// The number topics' stored records and seeded questions stay as they were, older versions included.
#include "topicgoldens.h"

namespace test_numbergoldens {

TEST(NumberGoldens, SeededRecordsAndQuestionsStayTheSame)
{
    topicgoldens::checkSeededRecords("numbers");
}

TEST(NumberGoldens, OlderVersionsLoadAsBefore)
{
    // Version 1 held the number format in the legacy order (1 improper fractions, 2 decimals).
    topicgoldens::checkOlderRecords("numbers",
        {
            {"MAddRationalGenerator", 10, 1, {0, 3, 1, 2, 1, 0, 1, 0}},
            {"MAddRationalGenerator", 10, 1, {1, 5, 2, 0, 0, 1, 0, 1}},
            {"MMultiplyRationalGenerator", 8, 1, {0, 3, 1, 1, 0, 1, 1}},
            {"MMultiplyRationalGenerator", 8, 1, {1, 2, 2, 0, 1, 0, 0}},
            {"MDivideRationalGenerator", 7, 1, {0, 3, 1, 1, 1, 0}},
            {"MDivideRationalGenerator", 7, 1, {1, 4, 2, 0, 0, 1}},
        });
}

} // namespace test_numbergoldens
