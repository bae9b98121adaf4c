// The presets of the measurement topics: catalogue entries that open the areas, the solids or the
// transformations with a few settings fixed (one kind of figure, one transformation).  A row is a
// class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/geometry/msimpleareasgenerator.h"
#include "topics/geometry/mtransformationsgenerator.h"

namespace {

using topickit::set;
using topickit::setRun;

// None of them names the set: the topic names it from the shapes it draws.
using Areas = MSimpleAreasGenerator::Settings;
const MPresetRecord<MSimpleAreasGenerator> kAreas[] = {
    {"MAreaTrianglesGenerator", "MSimpleAreasGenerator", nullptr,
        {setRun(&Areas::m_bShapes, 0, Areas::ShapeCount, 0),
            setRun(&Areas::m_bShapes, Areas::Triangle, 1, 1)}},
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

// Graphing the image of one kind of transformation: every setting but the question type is written.
using Moves = MTransformationsGenerator::Settings;
topickit::AssignList oneTransformation(int translations, int reflections, int rotations)
{
    return {set(&Moves::m_nGiven, Moves::Graph), set(&Moves::m_nNotation, Moves::Words),
        set(&Moves::m_nReflectAbout, Moves::AnyLine), set(&Moves::m_nRotate, Moves::Counterclockwise),
        set(&Moves::m_nComplexity, Moves::GraphImage), set(&Moves::m_bPoint, 0), set(&Moves::m_bTriangles, 1),
        set(&Moves::m_bQuadrilaterals, 1), set(&Moves::m_bTranslations, translations),
        set(&Moves::m_bReflections, reflections), set(&Moves::m_bRotations, rotations)};
}
const MPresetRecord<MTransformationsGenerator> kMoves[] = {
    {"MTransformationTranslationGenerator", "MTransformationsGenerator", nullptr, oneTransformation(1, 0, 0)},
    {"MTransformationRotationGenerator", "MTransformationsGenerator", nullptr, oneTransformation(0, 0, 1)},
    {"MTransformationReflectionGenerator", "MTransformationsGenerator", nullptr, oneTransformation(0, 1, 0)},
};

} // namespace
