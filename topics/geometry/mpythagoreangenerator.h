#pragma once
// "The Pythagorean Theorem": the missing side of a right triangle to the nearest tenth, drawn with its
// sides labelled or given as measurements, or whether three lengths form a right triangle.
#include "framework/topic/mquantitycap.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/mpythagoreanoptions.h"

#include <array>
#include <vector>

class MPythagoreanGenerator : public MTopicGenerator<MPythagoreanSettings, MPythagoreanOptions>
{
    KELBOR_DECLARE_SERIAL(MPythagoreanGenerator)
public:
    static constexpr int kKind = 173;
    // Neither acute angle of a triangle is smaller, degrees.
    static constexpr double kMinAngle = 15.0;

    // The lengths of one question: given sides in 1/scale, the missing one in tenths.
    struct Sides
    {
        int a = 0;
        int b = 0;
        int c = 0;
        int scale = 1;
        // 1 a, 2 b, 3 c is missing; 4 none (the check).
        int missing = 3;

        double value(int side) const;
        int length(int side) const { return side == 1 ? a : side == 2 ? b : c; }
    };

    MPythagoreanGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
    // The lengths of a question of the settings; false when no draw passes the angle rule.
    bool makeSides(Sides& out) const;
    // How many different questions the settings can make (small measures make few), or
    // topicquantity::kMany when more than a set holds.
    static int questionCapacity(const MPythagoreanSettings& settings);

    // The primitive triples with the shorter leg at most 65 and the hypotenuse at most 1000, by
    // shorter leg, then longer leg.
    static const std::vector<std::array<int, 3>>& primitiveTriples();
};

// A length as a student writes it: whole numbers without a point, tenths with one, never in
// exponent form.
CString lengthText(double value);
