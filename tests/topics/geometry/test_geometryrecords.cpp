// Combinations only the geometry topics' dialogs exclude: a file keeps them, each question
// follows the dialog's rules.
#include "topicgoldens.h"

namespace test_geometryrecords {

// Builds stored records field by field and hands them, with a class name and a reason, to a shared
// check that such combinations are kept on loading. The solids records are long, so a helper lays
// them out: three leading numbers, the kind flags, then the complexity.
std::vector<qint32> solids(qint32 given, std::vector<qint32> kinds, qint32 complexity)
{
    std::vector<qint32> fields {0, 4, given};
    fields.insert(fields.end(), kinds.begin(), kinds.end());
    fields.push_back(complexity);
    return fields;
}

TEST(GeometryRecords, CombinationsOnlyTheDialogExcludesLoadAsStored)
{
    // Fourteen flags with only index 3 set, which makes a record of 18 numbers.
    std::vector<qint32> trapezoidalOnly(14, 0);
    trapezoidalOnly[3] = 1;
    topicgoldens::checkCombinationsKept({
        {"MAngleMeasureGenerator", "a measured angle with no ray drawn", {0, 2, 4, 2, 1}},
        {"MDistanceGenerator", "fractions on a graph", {0, 3, 1, 0, 1}},
        {"MDistanceGenerator", "decimal points with an exact answer", {0, 3, 2, 0, 0}},
        {"MCirclesGenerator", "the radius given and asked", {0, 1, 2, 2, 4}},
        {"MCirclesGenerator", "a measured diagram with an exact answer", {0, 0, 0, 0, 4}},
        {"MSolidsGenerator", "names read from a description", solids(1, std::vector<qint32>(14, 1), 0)},
        {"MSolidsGenerator", "a volume of a kind it has no formula for", solids(0, trapezoidalOnly, 1)},
        {"MSolidsGenerator", "no kind at all", solids(0, std::vector<qint32>(14, 0), 1)},
    });
}

} // namespace test_geometryrecords
