#pragma once
// "Triangle Classifications and Angle Sum": classify a drawn triangle by its sides, its angles or
// both, find its missing angle b, or solve for x when one angle is labelled with an expression.
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/mtriangleclassificationsoptions.h"

#include <memory>

class MTriangle;

class MTriangleClassificationsGenerator
    : public MTopicGenerator<MTriangleClassificationsSettings, MTriangleClassificationsOptions>
{
    KELBOR_DECLARE_SERIAL(MTriangleClassificationsGenerator)
public:
    static constexpr int kKind = 177;
    // Kinds of triangle; Random is drawn only for the angle questions.
    enum TriangleType : int {
        ObtuseIsosceles = 0,
        ObtuseScalene,
        RightIsosceles,
        RightScalene,
        AcuteIsosceles,
        AcuteScalene,
        Equilateral,
        Random,
    };

    MTriangleClassificationsGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
    // The answer text of a type for the current complexity.
    CString classificationName(int type) const;
    // Whether a class name ("isosceles", "acute scalene") is true of a triangle of the type.
    static bool classHolds(const CString& name, int type);
    // A triangle of the type, fitted, with the markings the settings ask for; type becomes Random
    // when a random triangle is drawn instead.  Null when no draw passes.
    std::unique_ptr<MTriangle> buildTriangle(int& type) const;
};
