#pragma once
// Graphing linear inequalities in x and y, given in standard form (A x + B y against C) or in
// slope-intercept form (y against m x + b): the boundary dashed when strict and solid otherwise, the
// side that holds shaded, on the program's coordinate plane.
#include "framework/topic/mtopicgenerator.h"
#include "objects/mlinearequation.h"
#include "topics/inequalities/mgraphlinearinequalityoptions.h"

#include <array>
#include <memory>

class MGeometryGraph;

class MGraphLinearInequalityGenerator
    : public MTopicGenerator<MGraphLinearInequalitySettings, MGraphLinearInequalityOptions>
{
    KELBOR_DECLARE_SERIAL(MGraphLinearInequalityGenerator)
public:
    MGraphLinearInequalityGenerator();

    MQuestion* generateQuestion() override;
};

namespace inequalitykit {

// A x + B y relation C with its coefficients in lowest terms and A > 0, or A = 0 and B > 0 (the
// relation turned with the signs): two inequalities share it exactly when they hold on the same
// half-plane.
std::array<int, 4> halfPlaneKey(const MLinearInequality& inequality);

// A plane of side twips over -6 .. 6 with axes, grid and labels; with the inequality drawn when given.
std::unique_ptr<MGeometryGraph> inequalityPlane(
    int side, const MLinearInequality* inequality, int curveColour, int shadeColour);

} // namespace inequalitykit
