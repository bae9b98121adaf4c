#pragma once
// Solids: one prism, pyramid, cylinder, cone or sphere per question, drawn or described in a
// sentence, to be named or measured.  Dimensions are whole units or tenths and the measures are
// computed from the dimensions as printed (a rounded slant height or base altitude included), then
// rounded to tenths once and printed in full, never cut to six digits.  Wrong names are any of the
// fourteen; wrong measures walk from the key by doubling, halving or a step of 10 to 20 per cent.
#include "figures/mshape.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/msolidsoptions.h"

#include <memory>

class MSolidsGenerator : public MTopicGenerator<MSolidsSettings, MSolidsOptions>
{
    KELBOR_DECLARE_SERIAL(MSolidsGenerator)
public:
    MSolidsGenerator();

    MQuestion* generateQuestion() override;

    int maxNumberForSize() const { return numberBoundFor(m_nSize); }
    // The lower-case name of a kind; "Error Q52" outside 1 to 14.
    static CString solidName(int kind);

    // One solid: its dimensions in tenths of the unit (0 where the kind has none) and its measures
    // in tenths of the cubed or squared unit, rounded half up from the printed dimensions.
    struct Solid
    {
        int kind = 0;
        qint64 length = 0;
        qint64 width = 0;
        qint64 side = 0;
        qint64 height = 0;
        qint64 radius = 0;
        qint64 slant = 0;
        // The base altitude as printed: of the triangular surface-area pyramid, or of a triangular
        // prism whose base has no right angle, where it stands on the longest side.
        qint64 altitude = 0;
        qint64 volume = 0;
        qint64 surfaceArea = 0;
        // Descriptions and labels give the diameter.
        bool diameter = false;
        // A triangular prism over any triangle rather than a right one.
        bool general = false;
        // The turn of a regular polygon base, in degrees: each view that is not legible turns it on
        // from where the last one left it.
        double baseTurn = 0;
        CString unit;
        std::unique_ptr<MShape> figure;
    };
    // The dimensions and measures of a solid of the kind for the current settings; every kind ends.
    void drawDimensions(int kind, Solid& s) const;
    // The figure with its labels for the settings; false when no attempt kept its labels apart.
    bool buildFigure(Solid& s) const;
    // The sentence of a kind that has one (see kindUsable); the placeholder otherwise.
    CString figureDescription(const Solid& s) const;

    // "12.5 cm" of a length in tenths.
    static CString lengthText(qint64 tenths, const CString& unit);
    // "125 cm³" or "12.3 cm²" of a measure in tenths.
    static CString measureText(qint64 tenths, const CString& unit, int complexity);

    // "3 cm" of the radius, or of the diameter when that is what the solid gives.
    static CString roundText(const Solid& s);

private:
    // One view with its labels; false when the view is not legible (the figure is kept either way).
    bool drawFigure(Solid& s) const;
};
