#pragma once
// "Similar Figures": a small and a big similar polygon side by side, the big one the small enlarged
// by a whole scale factor (drawn only 1.3 to 1.9 times as large), some sides labelled and one "x".
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/msimilarfiguresoptions.h"

#include <QtGlobal>

class MSimilarFiguresGenerator : public MTopicGenerator<MSimilarFiguresSettings, MSimilarFiguresOptions>
{
    KELBOR_DECLARE_SERIAL(MSimilarFiguresGenerator)
public:
    static constexpr int kKind = 169;

    // What one question asks, side values in tenths.
    struct Asked
    {
        int kind = 1; // 1 triangle, 2 rectangle, 3 quadrilateral
        int sideCount = 0;
        qint64 small[4] = {0, 0, 0, 0};
        qint64 big[4] = {0, 0, 0, 0};
        int scale = 1;
        int missing = 0; // 0-based
        bool onSmall = true;
        bool labelled[4] = {false, false, false, false};
        qint64 answer = 0;
    };

    MSimilarFiguresGenerator();
    MQuestion* generateQuestion() override;

    // Side values (tenths) that close a figure: the longest side shorter than the rest together.
    static bool closes(const qint64* sides, int count);
};
