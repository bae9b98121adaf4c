// The presets of the measurement topics: catalogue entries that open the areas, the solids or the
// transformations with a few settings fixed (one kind of figure, one transformation).  A row is a
// class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/geometry/msimpleareasgenerator.h"
#include "topics/geometry/msolidsgenerator.h"
#include "topics/geometry/mtransformationsgenerator.h"

namespace {

using topickit::set;
using topickit::setRun;

// None of them names the set: the topic names it from the shapes it draws.
using Areas = MSimpleAreasGenerator::Settings;
// Each row first switches off the whole run of shape flags and then switches one on. That order
// matters, because the later assignment overrides the earlier one. The quadrilateral row instead
// clears Triangle and sets four flags from Square onwards, so it depends on the four
// quadrilaterals standing next to each other in the enum. It also fixes the size position, the
// units and the extra information, which the other rows leave to the settings.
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
// The three arguments are flags of 0 or 1, in the order translations, reflections, rotations. They
// are plain integers, so the compiler would not notice two of them exchanged. Each row below turns
// on exactly one.
topickit::AssignList oneTransformation(int translations, int reflections, int rotations)
{
    // The flags that are 0 are written too, so that a transformation left on in the settings
    // cannot slip into a preset for another kind. The figures are triangles and quadrilaterals,
    // with the single point off.
    return {set(&Moves::m_nGiven, Moves::Graph), set(&Moves::m_nNotation, Moves::Words),
        set(&Moves::m_nReflectAbout, Moves::AnyLine), set(&Moves::m_nRotate, Moves::Counterclockwise),
        set(&Moves::m_nComplexity, Moves::GraphImage), set(&Moves::m_bPoint, 0), set(&Moves::m_bTriangles, 1),
        set(&Moves::m_bQuadrilaterals, 1), set(&Moves::m_bTranslations, translations),
        set(&Moves::m_bReflections, reflections), set(&Moves::m_bRotations, rotations)};
}
// The rotation row comes before the reflection row, while the arguments have reflections before
// rotations; check the position of the 1 when adding or moving a row.
const MPresetRecord<MTransformationsGenerator> kMoves[] = {
    {"MTransformationTranslationGenerator", "MTransformationsGenerator", nullptr, oneTransformation(1, 0, 0)},
    {"MTransformationRotationGenerator", "MTransformationsGenerator", nullptr, oneTransformation(0, 0, 1)},
    {"MTransformationReflectionGenerator", "MTransformationsGenerator", nullptr, oneTransformation(0, 1, 0)},
};

// One kind of question on a few kinds of solid, drawn: every flag is written, the listed kinds on.
using Solids = MSolidsGenerator::Settings;
// Builds the assignments of one row from the question asked and the kinds of solid allowed. An
// empty list of kinds would leave every figure flag off, so a row needs at least one.
topickit::AssignList solidsOf(int complexity, std::initializer_list<int> kinds)
{
    // The run of zeros covers all kinds and must stand before the flags added below, which
    // override it for the kinds listed.
    topickit::AssignList list {set(&Solids::m_nSize, 4), set(&Solids::m_nGiven, Solids::Diagram),
        set(&Solids::m_nComplexity, complexity), setRun(&Solids::m_bFigures, 0, Solids::KindCount, 0)};
    // Kinds count from 1 and the flags from 0, hence the shift: a kind of value 3 sets flag 2.
    // Naming a kind twice does no harm.
    for (int kind : kinds)
        list.push_back(setRun(&Solids::m_bFigures, kind - 1, 1, 1));
    return list;
}
// The volume row for mixed solids lists nine kinds and the surface area row eight. The rectangular
// pyramid is the difference, and the surface area row for pyramids leaves it out as well. A new
// kind has to be added to each row that should draw it, since nothing here is derived from the
// enum.
const MPresetRecord<MSolidsGenerator> kSolids[] = {
    {"MVolumeSphereGenerator", "MSolidsGenerator", nullptr, solidsOf(Solids::Volume, {Solids::Sphere})},
    {"MVolumeSolidsGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::Volume,
            {Solids::TriangularPrism, Solids::SquarePrism, Solids::RectangularPrism,
                Solids::TriangularPyramid, Solids::SquarePyramid, Solids::RectangularPyramid,
                Solids::Cylinder, Solids::Cone, Solids::Sphere})},
    {"MVolumePyramidsGenerator", "MSolidsGenerator", nullptr,
        solidsOf(
            Solids::Volume, {Solids::TriangularPyramid, Solids::SquarePyramid, Solids::RectangularPyramid})},
    {"MVolumePrismsGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::Volume, {Solids::TriangularPrism, Solids::SquarePrism, Solids::RectangularPrism})},
    {"MVolumeCylindersGenerator", "MSolidsGenerator", nullptr, solidsOf(Solids::Volume, {Solids::Cylinder})},
    {"MVolumeConesGenerator", "MSolidsGenerator", nullptr, solidsOf(Solids::Volume, {Solids::Cone})},
    {"MSurfaceAreaSphereGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::SurfaceArea, {Solids::Sphere})},
    {"MSurfaceAreaSolidsGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::SurfaceArea,
            {Solids::TriangularPrism, Solids::SquarePrism, Solids::RectangularPrism,
                Solids::TriangularPyramid, Solids::SquarePyramid, Solids::Cylinder, Solids::Cone,
                Solids::Sphere})},
    {"MSurfaceAreaPyramidsGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::SurfaceArea, {Solids::TriangularPyramid, Solids::SquarePyramid})},
    {"MSurfaceAreaPrismsGenerator", "MSolidsGenerator", nullptr,
        solidsOf(
            Solids::SurfaceArea, {Solids::TriangularPrism, Solids::SquarePrism, Solids::RectangularPrism})},
    {"MSurfaceAreaCylindersGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::SurfaceArea, {Solids::Cylinder})},
    {"MSurfaceAreaConesGenerator", "MSolidsGenerator", nullptr,
        solidsOf(Solids::SurfaceArea, {Solids::Cone})},
};

} // namespace
