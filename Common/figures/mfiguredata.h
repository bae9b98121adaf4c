#pragma once
// Checked conversions shared by the figure elements.  Coordinates are doubles in twips; bounds, keys and
// painted device coordinates are 32-bit ints, and a figure from a document or from a teacher's numbers may
// hold values that do not fit (or are not numbers at all), so every conversion saturates.
#include "foundation/objects/mexception.h"

#include <QtGlobal>

// A stored figure holds a coordinate, length or angle that is not a finite number.
KELBOR_DECLARE_EXCEPTION(MFigureDataError, MArchiveException)

// Truncation toward zero; NaN gives 0 and values beyond the int range saturate.
int truncToInt(double x);
// The value clamped into the int range.
int clampToInt(qint64 x);
// Raises MFigureDataError unless x is finite.  Loaders call it for every double they read.
double requireFinite(double x);

// 32-bit wrapping arithmetic for ordering keys: signed overflow would be undefined.
inline qint32 wrapAdd(qint32 a, qint32 b)
{
    return qint32(quint32(a) + quint32(b));
}
inline qint32 wrapMul(qint32 a, qint32 b)
{
    return qint32(quint32(a) * quint32(b));
}
// hi - lo + 1, the width of an inclusive integer range.
inline int spanOf(int lo, int hi)
{
    return clampToInt(qint64(hi) - lo + 1);
}
