/*
 * Does the arithmetic, tolerant comparison, angle work and storage of real-valued plane points and
 * vectors. Points and vectors share one record layout, written and read by a single helper.
 * Directions given in degrees are first brought into one range, which both the construction of a
 * unit vector and the angle between two vectors rely on. Lengths and distances all go through the
 * vector's own length.
 */
#include "values/mpoint.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <cmath>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MPoint, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MVector, CObject, 1)

namespace {

constexpr double kPi = 3.141592653589793;
constexpr qint32 kStoredVersion = 1;

void serializeCoordinates(CArchive& ar, double& x, double& y)
{
    if (ar.isStoring()) {
        ar.writeInt32(kStoredVersion);
        ar.writeDouble(x);
        ar.writeDouble(y);
        return;
    }
    // A cut-off record raises instead of quietly reading zeros.
    ar.requireItems(1, 4);
    const qint32 version = ar.readInt32();
    if (version > kStoredVersion)
        throwFutureVersion();
    // The version is judged before the coordinates are asked for, and neither coordinate is
    // assigned until both are known to be present.
    ar.requireItems(2, 8);
    x = ar.readDouble();
    y = ar.readDouble();
}

// Into (-180, 180].
double signedAngle(double degrees)
{
    // fmod keeps the sign of its argument and stays within 360 of zero, so one correction is
    // enough: 270 becomes -90, and -180 becomes 180.
    double a = std::fmod(degrees, 360.0);
    if (a <= -180.0)
        a += 360.0;
    else if (a > 180.0)
        a -= 360.0;
    return a;
}

} // namespace

MPoint::MPoint(const MVector& v)
    : x(v.x)
    , y(v.y)
{
}

MPoint::MPoint(const MPoint& p, const MVector& v)
    : x(p.x + v.x)
    , y(p.y + v.y)
{
}

void MPoint::Serialize(CArchive& ar)
{
    serializeCoordinates(ar, x, y);
}

MPoint MPoint::operator+(const MVector& v) const
{
    return MPoint(x + v.x, y + v.y);
}

MPoint MPoint::operator-(const MVector& v) const
{
    return MPoint(x - v.x, y - v.y);
}

bool MPoint::operator==(const MPoint& other) const
{
    // The tolerance applies to each coordinate separately, so two points that both equal a third
    // need not equal each other.
    return approxEqual(x, other.x) && approxEqual(y, other.y);
}

MIntPoint MPoint::toIntPoint() const
{
    auto truncated = [](double v) {
        // NaN is the one value unequal to itself and becomes 0. Other values are limited before
        // the cast, since converting a double outside the int range is undefined; -2.7 gives -2.
        if (!(v == v))
            return 0;
        return int(qBound(-2147483648.0, std::trunc(v), 2147483647.0));
    };
    return MIntPoint(truncated(x), truncated(y));
}

MVector::MVector(double angleDegrees)
{
    // Reducing the angle first lets 270 reach the exact -90 case below. Both vertical directions
    // are split off because the tangent has no finite value there.
    const double a = signedAngle(angleDegrees);
    if (approxEqual(a, 90.0)) {
        set(0.0, 1.0);
        return;
    }
    if (approxEqual(a, -90.0)) {
        set(0.0, -1.0);
        return;
    }
    set(1.0, std::tan(a * kPi / 180.0));
    // (1, tan a) points into the right half-plane, so directions beyond 90 degrees are turned
    // round: 135 gives (1, -1), then (-1, 1), then about (-0.707, 0.707). The length is at least 1
    // here, so unit cannot return the zero vector.
    if (a > 90.0 || a < -90.0)
        set(-x, -y);
    *this = unit();
}

void MVector::Serialize(CArchive& ar)
{
    serializeCoordinates(ar, x, y);
}

MVector& MVector::operator+=(const MVector& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

MVector& MVector::operator-=(const MVector& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

MVector& MVector::operator*=(double factor)
{
    x *= factor;
    y *= factor;
    return *this;
}

MVector MVector::operator/(double divisor) const
{
    if (approxEqual(divisor, 0.0))
        return *this;
    return MVector(x / divisor, y / divisor);
}

bool MVector::operator!=(const MVector& other) const
{
    return !(approxEqual(x, other.x) && approxEqual(y, other.y));
}

double MVector::length() const
{
    return std::sqrt(x * x + y * y);
}

MVector MVector::unit() const
{
    const double len = length();
    if (approxEqual(len, 0.0))
        return MVector();
    return MVector(x / len, y / len);
}

double MVector::angle() const
{
    // atan2 takes y first and gives 0 for the zero vector, so no separate test is needed.
    return std::atan2(y, x) * 180.0 / kPi;
}

MVector MVector::rotated(double degrees) const
{
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return MVector(x * c - y * s, x * s + y * c);
}

void MVector::swapCoordinates()
{
    std::swap(x, y);
}

double distanceBetween(const MPoint& a, const MPoint& b)
{
    return MVector(a, b).length();
}

double angleBetweenVectors(const MVector& a, const MVector& b)
{
    // signedAngle also turns a -180 from atan2 into 180, so the two spellings of that direction
    // agree.
    const double start = signedAngle(a.angle());
    double end = signedAngle(b.angle());
    // Raising the end makes the difference run from 0 to below 360: for 170 and -170 the end
    // becomes 190 and the result is 20. In the opposite order the difference is 340, which the
    // last line folds back to 20.
    if (end < start)
        end += 360.0;
    const double d = end - start;
    return d <= 180.0 ? d : 360.0 - d;
}

void swapPoints(MPoint& a, MPoint& b)
{
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
}
