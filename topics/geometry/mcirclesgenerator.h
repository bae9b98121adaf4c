#pragma once
// Circles: one measure given (a circle to measure with a ruler, a labelled radius or diameter, or a
// value as text) and another asked for, exactly as a multiple of pi or rounded.  A rounded given
// value stands for the radius it implies, so the key follows from what the student reads.  Wrong
// choices walk the radius (doubled or halved, its root or square, a small step) and are computed as
// the key is.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/mcirclesoptions.h"

class MMathList;

class MCirclesGenerator : public MTopicGenerator<MCirclesSettings, MCirclesOptions>
{
    KELBOR_DECLARE_SERIAL(MCirclesGenerator)
public:
    MCirclesGenerator();

    MQuestion* generateQuestion() override;

    int maxNumberForSize() const { return numberBoundFor(m_nSize); }

    // Twips of the page per centimetre of a circle drawn to be measured.
    static constexpr double kTwipsPerCentimetre = 566.9291338582677;

    // The quantity (a Find code) of a circle of radius r, rounded as the settings ask; a rounded
    // value replaces r by the radius it implies.  Exact values are multiples of pi (a radius or a
    // diameter a plain number), their coefficient rounded to whole with roundCoefficient.
    MExpression valueOf(int quantity, double& r, bool roundCoefficient) const;
    // A radius of the current size: whole, or tenths when rounding allows.
    double drawRadius() const;
    // The problem and the answer for the working radius r (which rounding may change) in the unit.
    void fillProblemAndAnswer(MMathList& problem, MMathList& answer, double& r, const CString& unit) const;
    // The next wrong answer of the walk from r.
    void nextWrongAnswer(MMathList& list, double& r, const CString& unit) const;

    static CString unitText(int quantity, const CString& unit);
};
