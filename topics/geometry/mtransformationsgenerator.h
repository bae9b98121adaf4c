#pragma once
// Transformations in the coordinate plane: a point, triangle or quadrilateral with lettered vertices
// on whole coordinates of the window -5..5, translated, reflected in an axis or a horizontal or
// vertical line, or turned about the origin; the student writes the rule, graphs the image or finds
// its vertices.  Every parameter is drawn from the figure's bounds so that the image stays in the
// window.  Wrong choices are the answers for other transformations of the same figure.
#include "framework/topic/mtopicgenerator.h"
#include "planefigures/mpolygon.h"
#include "topics/geometry/mtransformationoptions.h"

#include <memory>

class MMathList;

// No two letters of the figure stand near each other (H' beside H reads "H'H"), none meets an
// axis's name or a number, and no axis, side, dot or arrowhead runs through one.
bool labelsAreReadable(const MShape& figure);

class MTransformationsGenerator : public MTopicGenerator<MTransformationSettings, MTransformationsOptions>
{
    KELBOR_DECLARE_SERIAL(MTransformationsGenerator)
public:
    MTransformationsGenerator();

    MQuestion* generateQuestion() override;

    enum Kind { Translation = 1, Reflection = 2, Rotation = 3 };
    struct Transformation
    {
        int kind = Translation;
        int dx = 0;
        int dy = 0;
        // A vertical mirror x = line, else the horizontal y = line.
        bool vertical = false;
        int line = 0;
        // 90 counterclockwise, -90 clockwise, 180.
        int angle = 0;
    };
    // Whole-number bounds of a figure.
    struct Bounds
    {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
    };
    static Bounds boundsOf(const MPolygon& figure);

    // An enabled kind, or any kind.
    int chooseKind(bool anyKind) const;
    // The starting figure in graph units; null when no figure came within the draws.
    std::unique_ptr<MPolygon> makeOriginal(int kind) const;
    // Parameters for the kind that keep the image of figure inside the window; false when none.
    bool chooseParameters(int kind, const MPolygon& figure, Transformation& out) const;
    static std::unique_ptr<MPolygon> imageOf(const MPolygon& figure, const Transformation& t);
    // The image's letters: a reflection reverses the sides, so its first vertex is the image of the
    // second one.
    static CString imageLetters(const CString& letters, int vertexCount, const Transformation& t);
    MMathList ruleText(const Transformation& t) const;
    static CString wordsFor(int dx, int dy);

private:
    struct Built;
    // The answer of a wrong choice alone: its problem and work figures would be thrown away.  Both
    // return whether every letter of the figures they drew can be read (labelsAreReadable).
    bool fillAnswer(const Built& b, MMathList& answer) const;
    bool fillProblemAndAnswer(Built& b, MMathList& problem, MMathList& answer) const;
};
