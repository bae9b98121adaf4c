// Combinations only the coordinate topics' dialogs exclude: a file keeps them, each question
// follows the dialog's rules.
#include "topicgoldens.h"

namespace test_coordinaterecords {

TEST(CoordinateRecords, CombinationsOnlyTheDialogExcludesLoadAsStored)
{
    topicgoldens::checkCombinationsKept({
        {"MPlottingPointsGenerator", "quadrants asked of the first quadrant only", {0, 1, 2, 1, 1, 0}},
        {"MPlottingPointsGenerator", "coordinates read without a graph", {0, 1, 2, 0, 1, 2}},
        {"MMidpointGenerator", "fractions on a graph", {0, 3, 1, 0, 1}},
        {"MMidpointGenerator", "decimal ends, answer not as a decimal", {0, 3, 2, 0, 0}},
    });
}

} // namespace test_coordinaterecords
