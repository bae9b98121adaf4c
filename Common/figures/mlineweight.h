#pragma once
// The line-weight factor: the preference "LineThickness" (stored as the factor times 100) that scales
// every painted line of every figure at once.  The preferences set it when they load; painters on any
// thread read it at each pen they make, so a change shows at the next paint without touching figures.

inline constexpr double kDefaultLineWeightFactor = 1.0;
// Factors outside (0, kMaxLineWeightFactor] or not finite are refused.
inline constexpr double kMaxLineWeightFactor = 100.0;

double lineWeightFactor();
// False (and the factor unchanged) for a value that is not finite, not positive or above the maximum.
bool setLineWeightFactor(double factor);

// Sets a factor for its lifetime and puts back the previous one (tests, print previews).
class MLineWeightScope
{
public:
    explicit MLineWeightScope(double factor);
    ~MLineWeightScope();
    MLineWeightScope(const MLineWeightScope&) = delete;
    MLineWeightScope& operator=(const MLineWeightScope&) = delete;

private:
    double m_previous;
};
