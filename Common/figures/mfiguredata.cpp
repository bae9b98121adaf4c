/*
 * Converts doubles and 64-bit integers to int without leaving the int range, and refuses loaded
 * numbers that are not finite.
 */
#include "figures/mfiguredata.h"

#include <climits>
#include <cmath>

MFigureDataError::MFigureDataError()
    : MArchiveException("A figure in the document holds a damaged value")
{
}

int truncToInt(double x)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= double(INT_MIN))
        return INT_MIN;
    return int(x);
}

int clampToInt(qint64 x)
{
    if (x > INT_MAX)
        return INT_MAX;
    if (x < INT_MIN)
        return INT_MIN;
    return int(x);
}

double requireFinite(double x)
{
    if (!std::isfinite(x))
        MFigureDataError().raise();
    return x;
}
