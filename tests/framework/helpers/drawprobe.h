#pragma once
// Seeds the calling thread's question sequence and counts the draws a routine takes from it.
#include "foundation/numbers/mrandom.h"

class DrawProbe
{
public:
    explicit DrawProbe(unsigned seed)
    {
        seedRandom(seed);
        m_start = programRandDrawCount();
    }
    int draws() const { return int(programRandDrawCount() - m_start); }
    void restart(unsigned seed)
    {
        seedRandom(seed);
        m_start = programRandDrawCount();
    }

private:
    quint64 m_start = 0;
};
