#pragma once
// "Angle Relationships": a diagram of two angles a and b in one of seven relationships; name the
// relationship, find the measure of b, or solve for x when the angles are labelled with expressions.
#include "figures/manglepoints.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/manglerelationshipsoptions.h"

#include <memory>

class MShape;

class MAngleRelationshipsGenerator
    : public MTopicGenerator<MAngleRelationshipsSettings, MAngleRelationshipsOptions>
{
    KELBOR_DECLARE_SERIAL(MAngleRelationshipsGenerator)
public:
    static constexpr int kKind = 171;
    // How the measure of b follows from a.
    enum DiagramKind : int {
        AdjacentKind = 0,
        EqualKind = 1000,
        ComplementKind = 2000,
        SupplementKind = 3000
    };

    // One drawn figure and the angles its question is about.
    struct Diagram
    {
        std::unique_ptr<MShape> shape;
        MAnglePoints angleA;
        MAnglePoints angleB;
        // Adjacent angles only: the rest of the turn.
        MAnglePoints reflexAngle;
        int kind = EqualKind;
    };

    MAngleRelationshipsGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
    static CString relationshipName(int relationship);
    // "Name the relationship: ..." over the relationships switched on.
    CString namingDirections() const;
    // The figure of a relationship (1 to 7) with lines of length lineLength, turned at random.
    Diagram buildDiagram(int relationship, double lineLength) const;

private:
    Diagram buildComplementaryDiagram(double L) const;
    Diagram buildSupplementaryDiagram(double L) const;
    Diagram buildVerticalDiagram(double L) const;
    Diagram buildAdjacentDiagram(double L) const;
    Diagram buildTransversalDiagram(int relationship, double L) const;
};
