/*
 * Stores the ends and flags of a real interval and tests membership by ruling a value out one end
 * at a time.
 */
#include "objects/mrealinterval.h"

#include "foundation/numbers/mnumeric.h"

MRealInterval::MRealInterval(double lowEnd, bool lowIsClosed, double highEnd, bool highIsClosed)
    : low(lowEnd)
    , lowClosed(lowIsClosed ? 1 : 0)
    , high(highEnd)
    , highClosed(highIsClosed ? 1 : 0)
{
}

// The order differs from the constructor's, and since bool and double convert implicitly,
// arguments in the wrong order still compile.
void MRealInterval::set(double lowEnd, double highEnd, bool lowIsClosed, bool highIsClosed)
{
    low = lowEnd;
    high = highEnd;
    lowClosed = lowIsClosed ? 1 : 0;
    highClosed = highIsClosed ? 1 : 0;
}

bool MRealInterval::contains(double x) const
{
    // A NaN would pass every comparison below.
    if (x != x)
        return false;
    if (low > x)
        return false;
    // x equal to low passes the strict test above, so the flag decides here: with low 0, x = 0
    // stays only if lowClosed is nonzero.
    if (lowClosed == 0 && approxEqual(x, low, 4.0))
        return false;
    if (high < x)
        return false;
    if (highClosed == 0 && approxEqual(x, high, 4.0))
        return false;
    return true;
}
