#pragma once
// The line-weight factor: the preference "LineThickness" (stored as the factor times 100) that scales
// every painted line of every figure at once.  The preferences set it when they load; painters on any
// thread read it at each pen they make, so a change shows at the next paint without touching figures.

inline constexpr double kDefaultLineWeightFactor = 1.0;
// Factors outside (0, kMaxLineWeightFactor] or not finite are refused.
inline constexpr double kMaxLineWeightFactor = 100.0;

// The factor this thread paints with: its innermost scope's, else the process-wide preference.
double lineWeightFactor();
// False (and the factor unchanged) for a value that is not finite, not positive or above the maximum.
// Outside any scope on this thread it sets the preference for every thread; inside one, this
// thread's factor until the scope ends, as the scope would have put the preference back.
bool setLineWeightFactor(double factor);

// Sets a factor for this thread for its lifetime and puts back what the thread saw before (tests,
// print previews); painters on other threads keep theirs.  A scope ends on the thread that made it.
class MLineWeightScope
{
public:
    explicit MLineWeightScope(double factor);
    ~MLineWeightScope();
    MLineWeightScope(const MLineWeightScope&) = delete;
    MLineWeightScope& operator=(const MLineWeightScope&) = delete;

private:
    bool m_hadOverride;
    double m_previous;
};
