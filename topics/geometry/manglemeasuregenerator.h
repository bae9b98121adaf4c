#pragma once
// "Drawing and Measuring Angles": draw an angle of a given measure, optionally on a printed first
// ray, or measure a printed angle with a protractor.
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/manglemeasureoptions.h"

class MShape;

class MAngleMeasureGenerator : public MTopicGenerator<MAngleMeasureSettings, MAngleMeasureOptions>
{
    KELBOR_DECLARE_SERIAL(MAngleMeasureGenerator)
public:
    static constexpr int kKind = 170;
    // The length of the rays of a figure choice, twips.
    static constexpr int kChoiceRay = 1000;
    // The space below a drawing question with no ray, twips: room for the whole angle.
    static constexpr int kDrawingRoom = 1000;

    MAngleMeasureGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
    // An angle of the settings' step and types, degrees.
    int pickAngle() const;
    // How many different questions the settings can make: one a measure of the step and types.
    static int questionCapacity(const MAngleMeasureSettings& settings);
    // A free-response drawing question with no printed ray.
    bool needsDrawingRoom() const;
};

// Two rays from the origin, name + " Angle Start Ray" along the x axis and name + " Angle End Ray"
// turned by degrees, each length long.
MShape* makeAngleFigure(double degrees, double length, const CString& name = CString());
