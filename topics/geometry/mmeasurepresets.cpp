// The presets of the measurement topics: catalogue entries that open the areas, the solids or the
// transformations with a few settings fixed (one kind of figure, one transformation).  A row is a
// class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/geometry/msimpleareasgenerator.h"

namespace {

using topickit::set;
using topickit::setRun;

// None of them names the set: the topic names it from the shapes it draws.
using Areas = MSimpleAreasGenerator::Settings;
const MPresetRecord<MSimpleAreasGenerator> kAreas[] = {
    {"MAreaTrianglesGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, 0, Areas::ShapeCount, 0), setRun(&Areas::m_bShapes, Areas::Triangle, 1, 1)}},
    {"MAreaSquaresGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, 0, Areas::ShapeCount, 0), setRun(&Areas::m_bShapes, Areas::Square, 1, 1)}},
    {"MAreaRectanglesGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, 0, Areas::ShapeCount, 0),
            setRun(&Areas::m_bShapes, Areas::Rectangle, 1, 1)}},
    {"MAreaParallelogramsGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, 0, Areas::ShapeCount, 0),
            setRun(&Areas::m_bShapes, Areas::Parallelogram, 1, 1)}},
    {"MAreaTrapezoidsGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, 0, Areas::ShapeCount, 0),
            setRun(&Areas::m_bShapes, Areas::Trapezoid, 1, 1)}},
    {"MQuadrilateralAreaGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, Areas::Triangle, 1, 0), setRun(&Areas::m_bShapes, Areas::Square, 4, 1),
            set(&Areas::m_nSize, 4), set(&Areas::m_nMixUnits, Areas::Never), set(&Areas::m_bExtraInfo, 0)}},
};

} // namespace
