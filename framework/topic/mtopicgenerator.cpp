/*
 * Marks a question as refused by resetting its choices and making NaN its whole problem, then
 * returns the same pointer, which must not be null.
 */
#include "mtopicgenerator.h"

#include "expression/mexpression.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <limits>

namespace topickit {

MExpQuestion* refuse(MExpQuestion* q)
{
    q->resetChoices();
    q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
    return q;
}

} // namespace topickit
