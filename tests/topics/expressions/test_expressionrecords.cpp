// Combinations only the expression topics' dialogs exclude: a file keeps them, each question
// follows the dialog's rules.
#include "topicgoldens.h"

namespace test_expressionrecords {

// Lays out a record in stored order: a leading 0, the phrase flags, then complexity, equation,
// inequality, expression and variables. With 18 flags that makes 24 fields. The parameters have to
// stay in this order, as nothing but position tells the fields apart.
std::vector<qint32> verbal(std::vector<qint32> phrases, qint32 complexity, qint32 equation, qint32 inequality,
    qint32 expression, qint32 variables)
{
    std::vector<qint32> fields {0};
    fields.insert(fields.end(), phrases.begin(), phrases.end());
    fields.insert(fields.end(), {complexity, equation, inequality, expression, variables});
    return fields;
}

TEST(ExpressionRecords, CombinationsOnlyTheDialogExcludesLoadAsStored)
{
    // Both lists hold 18 flags. One more or one fewer would shift the five fields after them, and
    // the record would test another combination than its label says.
    const std::vector<qint32> phrases {1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0};
    const std::vector<qint32> none(18, 0);
    topicgoldens::checkCombinationsKept({
        {"MVerbalExpressionGenerator", "numbers to evaluate as an equation", verbal(phrases, 2, 1, 0, 1, 0)},
        {"MVerbalExpressionGenerator", "no variables in an inequality", verbal(phrases, 0, 0, 1, 0, 3)},
        {"MVerbalExpressionGenerator", "no kind of statement", verbal(phrases, 0, 0, 0, 0, 0)},
        {"MVerbalExpressionGenerator", "no phrase", verbal(none, 0, 0, 0, 1, 0)},
        {"MOrderOfOpGenerator", "no negatives, yet absolute values and brackets round negatives",
            {0, 0, 0, 1, 1, 1, 0, 0, 1, 1}},
    });
}

} // namespace test_expressionrecords
