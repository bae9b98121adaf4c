#pragma once
// Areas of triangles and quadrilaterals: one labelled figure per question, its base and height given
// (perhaps one of them in a smaller related unit, perhaps with sides the area does not need), the
// area asked for in square units of the question's unit.  Measures are whole tenths of a unit, so
// the area is exact in thousandths and is printed as it is, never cut to six digits.  The wrong
// choices are the doubled and the halved area (the forgotten or the extra half) and nearby values.
#include "framework/topic/mtopicgenerator.h"
#include "planefigures/mpolygon.h"
#include "topics/geometry/msimpleareasoptions.h"

#include <memory>

class MSimpleAreasGenerator : public MTopicGenerator<MSimpleAreasSettings, MSimpleAreasOptions>
{
    KELBOR_DECLARE_SERIAL(MSimpleAreasGenerator)
public:
    MSimpleAreasGenerator();

    MQuestion* generateQuestion() override;

    int maxNumberForSize() const { return numberBoundFor(m_nSize); }
    // "Finding Areas of " and the enabled shapes' names.
    CString descriptionText() const;

    // One drawn measure: whole tenths of the main unit, and as labelled (tenths of unit).
    struct Measure
    {
        qint64 tenths = 0;
        qint64 shownTenths = 0;
        CString unit;
    };
    struct Figure
    {
        int shape = Triangle;
        Measure base;
        Measure height;
        // The shorter base of a trapezoid; 0 for the other shapes.
        Measure secondBase;
        CString mainUnit;
        CString otherUnit;
        int unitFactor = 1;
        // Twips of the drawing per main unit.
        double drawingScale = 0;
        std::unique_ptr<MPolygon> polygon;
        // The side or altitude that shows the height (owned by the polygon).
        const MLineSegment* heightSegment = nullptr;
        // Thousandths of a square main unit.
        qint64 areaThousandths() const;
    };
    // A figure of the shape in the units; false when no legible one came within the draws.
    bool buildFigure(
        int shape, const CString& mainUnit, const CString& otherUnit, int unitFactor, Figure& out) const;

    // A value in units of 10^-decimals without trailing zeros ("12.5", "7", "0.125").
    static CString scaledText(qint64 value, int decimals);
    // "24.5 ft²" of an area in thousandths.
    static CString areaText(qint64 thousandths, const CString& unit);

private:
    bool drawFigure(int shape, Figure& f) const;
    void buildTriangle(Figure& f) const;
    void buildRectangle(Figure& f) const;
    void buildParallelogram(Figure& f) const;
    void buildTrapezoid(Figure& f) const;
    void applyMixedUnits(Figure& f) const;
    void labelExtraSide(Figure& f, int side) const;
};
