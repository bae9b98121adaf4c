// Combinations only the proportion topics' dialogs exclude: a file keeps them, each question
// follows the dialog's rules.
#include "topicgoldens.h"

namespace test_proportioncombinations {

TEST(ProportionCombinations, CombinationsOnlyTheDialogExcludesLoadAsStored)
{
    topicgoldens::checkCombinationsKept({
        {"MProportionsGenerator", "decimal terms with fraction answers", {0, 3, 1, 0, 0, 0, 0}},
        {"MFractionsDecimalsPercentsGenerator", "a form into itself", {0, 0, 2, 2, 0, 1, 1}},
        {"MFractionsDecimalsPercentsGenerator", "percents into repeating decimals", {0, 0, 0, 1, 0, 1, 1}},
        {"MFractionsDecimalsPercentsGenerator", "fractional parts without percents", {0, 1, 2, 1, 0, 1, 1}},
    });
}

} // namespace test_proportioncombinations
