#pragma once
// A plain interval of real numbers with open or closed ends: the domain that root and
// discontinuity finding may be restricted to and the x range a graph plots over.  A value record:
// nothing requires low <= high, and an interval with high < low contains nothing.

#include <QtGlobal>

class MRealInterval
{
public:
    MRealInterval() = default;
    MRealInterval(double low, bool lowClosed, double high, bool highClosed);

    // Both ends first, then both flags.
    void set(double low, double high, bool lowClosed, bool highClosed);

    // Beyond an end values compare exactly; at an open end values within approxEqual (4 units) of it
    // are outside too.
    bool contains(double x) const;

    double low = 0.0;
    qint32 lowClosed = 0;
    double high = 0.0;
    qint32 highClosed = 0;
};
