/*
 * Makes multiple-choice questions that give one measure of a circle and ask for another. A single
 * working radius r passes by reference through the whole process: it is drawn, adjusted to the
 * rounded given, adjusted again to the rounded answer, and then walked on to produce wrong
 * choices. Because valueOf() may change r, the order of the calls matters: the given has to be
 * worked out before the answer, and the answer before the duplicate key and the wrong choices. The
 * settings choose the texts, the unit and whether the given is a drawing or a line of text.
 */
#include "mcirclesgenerator.h"

#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelclearance.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"
#include "values/mtransformop.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MCirclesGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 174;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kLabelDraws = 60;

MExpression piTimes(double coefficient)
{
    MExpression e = MExpression(coefficient) * MExpression(MTerm(SymbolPi, 1, 1));
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

struct Texts
{
    const char* instruction;
    const char* directions;
    const char* description;
};

// By Find, then measured or not.
const Texts kTexts[MCirclesSettings::FindCount][2] = {
    {{"Find the area: ", "Find the area of each.", "Circles: Finding Area"},
        {"Find the area by measuring with centimeters: ",
            "Find the area of each by measuring.  Use centimeters.", "Circles: Finding Area by Measurement"}},
    {{"Find the circumference: ", "Find the circumference of each circle.", "Circles: Finding Circumference"},
        {"Find the circumference by measuring with centimeters: ",
            "Find the circumference of each by measuring.  Use centimeters.",
            "Circles: Finding Circumference by Measurement"}},
    {{"Find the radius: ", "Find the radius of each circle.", "Circles: Finding the Radius"},
        {"Find the radius by measuring with centimeters: ",
            "Find the radius of each by measuring.  Use centimeters.",
            "Circles: Finding the Radius by Measurement"}},
    {{"Find the diameter: ", "Find the diameter of each circle.", "Circles: Finding the Diameter"},
        {"Find the diameter by measuring with centimeters: ",
            "Find the diameter of each by measuring.  Use centimeters.",
            "Circles: Finding the Diameter by Measurement"}},
};

// Indexed by the Given code and appended to the description from kTexts, so the order must follow
// that enumeration.
const char* const kGivenDescriptions[MCirclesSettings::GivenCount]
    = {"", " Given a Diagram with the Radius", " Given a Diagram with the Diameter", " Given the Radius",
        " Given the Diameter", " Given the Circumference", " Given the Area"};

} // namespace

MCirclesGenerator::MCirclesGenerator()
{
    setStandardDirections("Find the area of each.");
    setDescription("Circles: Finding Area Given a Diagram with the Radius");
}

CString MCirclesGenerator::unitText(int quantity, const CString& unit)
{
    CString text = " " + unit;
    // Only an area is in square units; the two bytes are the UTF-8 form of the superscript two.
    if (quantity == FindArea)
        text += "\xC2\xB2";
    return text;
}

double MCirclesGenerator::drawRadius() const
{
    const int max = maxNumberForSize();
    // Exact answers use whole radii so that the multiple of pi stays whole: radius 3 gives an area
    // of 9 pi. With rounding, about 60 percent of radii are still whole and the others are in
    // tenths from 2.0 up, such as 47 / 10.0 = 4.7.
    if (m_nRounding == Exact || percentChance(60))
        return randomInt(2, max);
    return randomInt(20, 10 * max) / 10.0;
}

MExpression MCirclesGenerator::valueOf(int quantity, double& r, bool roundCoefficient) const
{
    // Exact mode leaves r alone. The coefficient is r squared for an area, r for a radius and 2r
    // for both the diameter and the circumference, the last of which gets pi as a factor below.
    // Rounding the coefficient is for wrong choices, whose radius may be a root or a fraction.
    if (m_nRounding == Exact) {
        double c = quantity == FindArea ? r * r : quantity == FindRadius ? r : 2 * r;
        if (roundCoefficient)
            c = roundToScale(c, 1);
        if (quantity == FindRadius || quantity == FindDiameter)
            return MExpression(c);
        return piTimes(c);
    }
    // The scale is the number of steps per unit: 1 keeps whole numbers and 10 keeps tenths.
    const int scale = m_nRounding == Whole ? 1 : 10;
    double v = 0;
    switch (quantity) {
    case FindRadius:
        v = roundToScale(r, scale);
        r = v;
        break;
    case FindDiameter:
        v = roundToScale(2 * r, scale);
        r = v * 0.5;
        break;
    case FindCircumference:
        // With r = 3 and whole rounding, 18.85 becomes 19 and r becomes 19 / 6.283 = 3.024. An
        // area asked for next is then 28.73, shown as 29, where the unadjusted radius would have
        // given 28.
        v = roundToScale(kTwoPi * r, scale);
        r = v / kTwoPi;
        break;
    default:
        v = roundToScale(r * (r * kPi), scale);
        // Inverts the area formula on the rounded value, so r again agrees with the number shown.
        r = std::sqrt(v / kPi);
        break;
    }
    return MExpression(v);
}

void MCirclesGenerator::fillProblemAndAnswer(
    MMathList& problem, MMathList& answer, double& r, const CString& unit) const
{
    switch (m_nGiven) {
    case DiagramToMeasure:
    case RadiusDiagram:
    case DiameterDiagram: {
        std::unique_ptr<MCircle> circle;
        // A measure that the circle's outline or its own segment runs through is drawn again, at
        // another size and turn.
        for (int draw = 0; draw < kLabelDraws; ++draw) {
            // A circle to be measured is drawn to scale, so 2.5 cm becomes about 1417 twips.
            // Otherwise the drawn size is random and unrelated to r, and only the label carries
            // the measure.
            const double twips
                = m_nGiven == DiagramToMeasure ? r * kTwipsPerCentimetre : randomInt(600, 1200);
            circle = std::make_unique<MCircle>(0, 0, twips, "Work Shape");
            circle->addCenter(CString());
            // A circle to be measured has no segment or label that could clash, so the first one
            // is kept.
            if (m_nGiven == DiagramToMeasure)
                break;
            const double degrees = 30.0 * randomInt(0, 11);
            MLineSegment* segment = m_nGiven == RadiusDiagram ? circle->addRadius(degrees, CString())
                                                              : circle->addDiameter(degrees, CString());
            // Calling this again on a redraw does not make r drift, because rounding a rounded
            // value changes nothing: a radius of 3.4 labelled as a whole diameter gives 7 and r =
            // 3.5, and the next pass gives 7 again.
            CString value
                = toLinearText(valueOf(m_nGiven == RadiusDiagram ? FindRadius : FindDiameter, r, false));
            // Trailing zeros go only when there is a decimal point, so 3.50 becomes 3.5 while 20
            // keeps its zero.
            if (value.contains("."))
                value.trimTrailing("0.");
            // A diameter's middle is the centre dot: its label stands halfway out along one radius.
            const double at = m_nGiven == RadiusDiagram ? 0.5 : 0.75;
            if (segment)
                addLineLabel(*segment, MLabel(value + " " + unit, MPoint(0, 0), 0x44, CString()), true, at,
                    0.0, LabelRadial, CString(), false);
            // The first drawing without a clash ends the loop. If kLabelDraws attempts all clash,
            // the last one is used as it is.
            if (labelClashes(*circle, MClearance {}).empty())
                break;
        }
        problem.append(MMathObject(static_cast<MShape*>(circle.release())));
        break;
    }
    default: {
        static const char* const names[] = {"radius = ", "diameter = ", "circumference = ", "area = "};
        static const int quantities[] = {FindRadius, FindDiameter, FindCircumference, FindArea};
        // The four givens shown as text must have consecutive codes starting at GivenRadius, in
        // the order of the two arrays above.
        const int k = m_nGiven - GivenRadius;
        problem.append(MMathObject(CString(names[k])));
        problem.append(MMathObject(valueOf(quantities[k], r, false)));
        problem.append(MMathObject(unitText(quantities[k], unit)));
        break;
    }
    }
    // Worked out after the given, from the radius that the given left in r. This call can adjust r
    // once more, so the caller continues with the radius that the answer implies.
    answer.append(MMathObject(valueOf(m_nFind, r, false)));
    answer.append(MMathObject(unitText(m_nFind, unit)));
}

void MCirclesGenerator::nextWrongAnswer(MMathList& list, double& r, const CString& unit) const
{
    const int max = maxNumberForSize();
    // The weights add up to 1000: 20 percent double or halve, 20 percent take a root or square,
    // 58.8 percent add 0 to 1.0 and 1.2 percent start afresh. The change applies to the r left by
    // the previous call, so the choices form a chain: 4 may double to 8 and then step to 8.3.
    const int kind = weightedChoice(200, 200, 588, 12, 1, 2, 3, 4);
    if (kind == 1)
        r = percentChance(50) ? 2 * r : r / 2;
    else if (kind == 2)
        r = percentChance(75) ? std::sqrt(r) : r * r;
    else if (kind == 3)
        r += std::abs(randomInt(-10, 10)) / 10.0;
    // A radius below 2 or above three times the size bound is replaced by a fresh draw, which
    // keeps the walk from running off. With a bound of 8 the limit is 24, and 3 halved to 1.5 is
    // also drawn again.
    if (r > 3 * max || r < 2 || kind == 4)
        r = drawRadius();
    list = MMathList();
    list.append(MMathObject(valueOf(m_nFind, r, true)));
    list.append(MMathObject(unitText(m_nFind, unit)));
}

MQuestion* MCirclesGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Settings a file brought in are repaired on load; these guard a set changed in code.
    if (m_nFind == findGivenBy(m_nGiven) || (m_nGiven == DiagramToMeasure && m_nRounding == Exact))
        return topickit::refuse(std::move(q));
    double r = drawRadius();
    CString unit;
    if (m_nGiven == DiagramToMeasure) {
        // A circle to be measured ignores the size setting: its radius is in tenths of a
        // centimetre, starting at 0.5, so that it can be drawn at true scale.
        r = randomInt(5, 41) / 10.0;
        unit = "cm";
    } else {
        unit = randomLengthUnit();
    }
    MMathList problem;
    MMathList answer;
    fillProblemAndAnswer(problem, answer, r, unit);

    // Uses r as adjusted by the given and the answer, in hundredths, so 3.024 counts as 302. The
    // given and the quantity asked for are part of the key; the unit and the rounding are not.
    q->setDuplicateKey(kKindNumber, roundToInt(100 * r), m_nGiven, m_nFind, 0, 0, 0);
    const Texts& t = kTexts[m_nFind][m_nGiven == DiagramToMeasure ? 1 : 0];
    q->setInstruction(t.instruction);
    setDescription(CString(t.description) + kGivenDescriptions[m_nGiven]);
    CString directions = t.directions;
    // Area and circumference are calculated from the measured length, so the rounding of the
    // measurement is stated separately from that of the answer.
    if (m_nGiven == DiagramToMeasure && (m_nFind == FindArea || m_nFind == FindCircumference))
        directions += "  Round your measurement to the nearest tenth.";
    if (m_nRounding == Whole)
        directions += "  Round your answer to the nearest whole.";
    else if (m_nRounding == Tenths)
        directions += "  Round your answer to the nearest tenth.";
    setStandardDirections(directions);
    q->setProblem(problem);
    q->setChoice(0, answer, true);
    MMathList wrong;
    // Only an accepted choice advances j; a rejected one costs a draw and the walk goes on from
    // the r it left. The draw limit ends the loop when four acceptable wrong answers cannot be
    // found.
    for (int j = 1, draw = 0; j <= 4; ++draw) {
        if (draw == topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        nextWrongAnswer(wrong, r, unit);
        if (q->setChoice(j, wrong, false))
            ++j;
    }
    q->scrambleChoices(true);
    return q.release();
}
