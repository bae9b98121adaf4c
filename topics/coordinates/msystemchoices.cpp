/*
 * Produces the right answer of a system through answerOf and wrong ones through perturbSolution.
 * Both write the pair, its x, or one of the two texts, so the items look alike. perturbSolution
 * changes base, so a caller that still needs the solution must pass a copy.
 */
#include "msystemchoices.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mmathobject.h"
#include "objects/mlinearsystem.h"
#include "objects/morderedpair.h"

namespace systemkit {

const char* const kNoSolution = "No solution";
const char* const kInfinitelyMany = "Infinite number of solutions";

namespace {

MExpression negated(const MExpression& e)
{
    MExpression n = -e;
    n.transform(MTransformOp::ExpandedForm);
    return n;
}

} // namespace

void perturbSolution(MOrderedPair& base, MMathList& out, int range, bool xOnly)
{
    // The chances are independent, and about 42 percent of steps (0.8 * 0.8 * 0.9 * 0.9 * 0.85 *
    // 0.95) change nothing. The caller must therefore expect out to repeat the solution or an
    // earlier item.
    if (percentChance(20))
        base.setX(negated(base.x()));
    if (percentChance(20))
        base.setY(negated(base.y()));
    if (percentChance(10))
        base.setX(MExpression(randomInt(-range, range, true)));
    if (percentChance(10))
        base.setY(MExpression(randomInt(-range, range, true)));
    if (percentChance(15)) {
        // x is saved because setX overwrites it. With xOnly, (2, -3) then shows -3, the other
        // unknown's value.
        const MExpression x = base.x();
        base.setX(base.y());
        base.setY(x);
    }
    if (percentChance(5))
        out = MMathList(MMathObject(CString(percentChance(50) ? kNoSolution : kInfinitelyMany)));
    else
        out = xOnly ? MMathList(MMathObject(base.x())) : MMathList(MMathObject(base));
}

MMathList answerOf(int outcome, const MOrderedPair& solution, bool xOnly)
{
    switch (outcome) {
    case MLinearSystem::InfinitelyMany:
        return MMathList(MMathObject(CString(kInfinitelyMany)));
    case MLinearSystem::NoSolution:
        return MMathList(MMathObject(CString(kNoSolution)));
    default:
        return xOnly ? MMathList(MMathObject(solution.x())) : MMathList(MMathObject(solution));
    }
}

} // namespace systemkit
