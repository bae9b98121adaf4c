#pragma once
// "Quadrilaterals": name a drawn quadrilateral, find its missing angle b, or solve for x when its
// four angles are labelled with numbers and expressions in x.
#include "framework/topic/mquantitycap.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/mquadrilateraloptions.h"

#include <memory>

class MPolygon;

class MQuadrilateralsGenerator : public MTopicGenerator<MQuadrilateralSettings, MQuadrilateralsOptions>
{
    KELBOR_DECLARE_SERIAL(MQuadrilateralsGenerator)
public:
    static constexpr int kKind = 176;
    enum Kind : int { Square = 1, Rectangle, Rhombus, Parallelogram, Trapezoid, General };

    MQuadrilateralsGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
    static CString quadrilateralName(int kind);
    // A fitted figure of the kind, marked for the identify questions; null when no draw passes.
    std::unique_ptr<MPolygon> buildQuadrilateral(int kind) const;
    // How many different questions the settings can make: a square or a rectangle has one set of
    // angles, a rhombus or a parallelogram one for each angle it is drawn with; topicquantity::kMany
    // with trapezoids or general quadrilaterals.
    static int questionCapacity(const MQuadrilateralSettings& settings);
};
