/*
 * Makes questions that ask for an angle of a given measure to be drawn, or for a printed angle to
 * be measured. The settings fix a step and a span, pickAngle draws a multiple of the step from it,
 * and generateQuestion builds the problem, the work and answer shapes and five choices from that
 * one measure. stepRange serves both pickAngle and questionCapacity, so the number of questions
 * promised matches the measures that can be drawn. The texts and the spacing follow the settings
 * and are refreshed at the start of each question.
 */
#include "manglemeasuregenerator.h"

#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MAngleMeasureGenerator, CObject, 1)

namespace {

using S = MAngleMeasureSettings;

constexpr int kRed = 0x0000FF;

CString measureText(int degrees)
{
    return CString(QString::number(degrees) + QChar(0x00B0));
}

CString trimmed(const CString& text)
{
    // An empty name would leave the part names with a leading space; trimming turns " Angle Start
    // Ray" into "Angle Start Ray".
    return CString(text.toQString().trimmed());
}

// The choice a candidate measure gives: its text when measuring, a small angle when drawing.
MMathList angleChoice(bool measuring, int degrees)
{
    MMathList list;
    if (measuring)
        list.append(MMathObject(measureText(degrees)));
    else
        list.appendShape(makeAngleFigure(degrees, MAngleMeasureGenerator::kChoiceRay));
    return list;
}

} // namespace

MShape* makeAngleFigure(double degrees, double length, const CString& name)
{
    auto* figure = new MShape(name);
    const double t = degreesToRadians(degrees);
    figure->addChild(new MSimpleLineSegment(0.0, 0.0, length, 0.0, trimmed(name + " Angle Start Ray")));
    figure->addChild(new MSimpleLineSegment(
        0.0, 0.0, length * std::cos(t), length * std::sin(t), trimmed(name + " Angle End Ray")));
    return figure;
}

MAngleMeasureGenerator::MAngleMeasureGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("Drawing and Measuring Angles");
}

void MAngleMeasureGenerator::updateTexts()
{
    if (m_nComplexity == Measure) {
        setStandardDirections("Find the measure of each angle to the nearest degree.");
        setDescription("Measuring Angles");
    } else {
        setStandardDirections("Draw an angle with the given measurement.");
        setDescription("Drawing Angles");
    }
    // Runs on the set itself when the options are taken, so the copies the workers fill carry the
    // room too; a worker's own change to its copy never reaches the set.
    if (needsDrawingRoom() && spacing() != kDrawingRoom)
        setSpacing(kDrawingRoom);
}

bool MAngleMeasureGenerator::needsDrawingRoom() const
{
    return m_nComplexity != Measure && m_nRay == kNoRay && m_nQuestionType == 0;
}

namespace {

// The measures a question can take, in steps: from lo to hi.
void stepRange(const MAngleMeasureSettings& s, int& lo, int& hi)
{
    const int step = MAngleMeasureSettings::stepFor(s.m_nAnglesAre);
    // A right angle is neither acute nor obtuse, and a straight one is not obtuse.
    if (s.m_nAngleTypes == 0) {
        // Integer division rounds the lower limit down, so a coarse step starts under 15: step 10
        // gives 1 to 8, which is 10 to 80 degrees.
        lo = 15 / step;
        hi = 89 / step;
    } else if (s.m_nAngleTypes == 1) {
        // Rounded up here, so the smallest multiple stays above 90: step 10 gives (91 + 9) / 10 =
        // 10, or 100 degrees, and 179 / 10 = 17, or 170.
        lo = (91 + step - 1) / step;
        hi = 179 / step;
    } else {
        lo = 15 / step;
        hi = 180 / step;
    }
}

} // namespace

int MAngleMeasureGenerator::pickAngle() const
{
    int lo = 0;
    int hi = 0;
    stepRange(*this, lo, hi);
    return stepFor(m_nAnglesAre) * randomInt(lo, hi);
}

int MAngleMeasureGenerator::questionCapacity(const MAngleMeasureSettings& settings)
{
    int lo = 0;
    int hi = 0;
    stepRange(settings, lo, hi);
    return std::max(1, hi - lo + 1);
}

MQuestion* MAngleMeasureGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    const bool measuring = m_nComplexity == Measure;
    // A measured angle needs rays even when a file asks for none.
    const int ray = measuring ? qMin(int(m_nRay), 3) : int(m_nRay);
    const int a = pickAngle();
    const double length = rayLengthFor(ray);
    const double t = degreesToRadians(a);
    // The ray length is not in the key, so the same measure with another ray counts as the same
    // question, in line with questionCapacity.
    q->setDuplicateKey(kKind, m_nComplexity, a, 0, 0, 0, 0);

    MMathList problem;
    MMathList answer;
    auto work = std::make_unique<MShape>();
    auto key = std::make_unique<MShape>();
    if (!measuring) {
        q->setInstruction("Draw an angle with the given measurement: ");
        problem.append(MMathObject(measureText(a)));
        answer.appendShape(makeAngleFigure(a, kChoiceRay, "Answer"));
        // With no ray to print, both shapes stay empty and are freed at the end of the function
        // instead of being handed to the question.
        if (length > 0) {
            work->addChild(new MSimpleLineSegment(0.0, 0.0, length, 0.0, "Angle Start Ray"));
            auto* origin = new MPointElement(0.0, 0.0, "Origin");
            origin->style.setWidth(50);
            work->addChild(origin);
            // Keeps room to the left and above for an end ray of up to 180 degrees.
            auto* phantom = new MPointElement(-length, length, "Phantom Point");
            phantom->style.setWidth(4);
            phantom->style.setColor(0xFFFFFF);
            work->addChild(phantom);
            auto* end = new MSimpleLineSegment(
                0.0, 0.0, length * std::cos(t), length * std::sin(t), "Angle End Ray");
            end->style.setColor(kRed, 255);
            key->addChild(end);
        }
    } else {
        q->setInstruction("Measure: ");
        problem.append(MMathObject(CString(" ")));
        answer.append(MMathObject(measureText(a)));
        // The printed figure is the question itself here, so it goes into the work shape, while
        // the arc and the measure go into the key.
        work.reset(makeAngleFigure(a, length));
        const MPoint first(length, 0.0);
        const MPoint vertex(0.0, 0.0);
        const MPoint second(length * std::cos(t), length * std::sin(t));
        key->addAngleArcs(1, first, vertex, second, 0.0, false, 1.0, "Answer Arc", kRed);
        MLabel label(MMathObject(MFancyText(measureText(a), 0, 10, "Arial", kRed)), MPoint(0.0, 0.0), 0);
        label.setTextColor(kRed);
        addAngleLabel(*key, label, first, vertex, second, 10.0, LabelRadial, "Answer Label", false, true);
    }
    if (length > 0) {
        q->setWorkShape(work.release());
        q->setAnswerShape(key.release());
        if (measuring)
            q->setAlwaysShowWorkShape(true);
    }
    q->setProblem(problem);
    q->setChoice(0, answer, true);

    // The usual slips with a protractor: the other scale, a right angle off, a quarter turn on.
    int index = 1;
    // A slot is used up just when setChoice accepts the value, and a value within 10 degrees of
    // the answer is passed over as too hard to tell from it: for 40, the complement 50 is dropped.
    const auto offer = [&](int v) {
        if (index < 5 && std::abs(v - a) > 10 && q->setChoice(index, angleChoice(measuring, v), false))
            ++index;
    };
    if (percentChance(90))
        offer(a == 180 ? 180 : 180 - a);
    // Past 90 the complement is not positive, so 180 is added: 120 gives 150, and 90 gives 180.
    if (percentChance(70))
        offer(90 - a <= 0 ? 270 - a : 90 - a);
    if (percentChance(70)) {
        // 120 turns to 210 and wraps to 30; 90 wraps to 0, which is offered as 180.
        const int v = (a + 90) % 180;
        offer(v == 0 ? 180 : v);
    }
    // Fills the slots left over by a walk: n carries on from the last value tried, accepted or
    // not, and the draw limit ends it when no new values turn up.
    int n = a;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        int d = 0;
        if (percentChance(33))
            d = 180 - n;
        else if (percentChance(50))
            d = (n + 5 * randomInt(2, 6)) % 180;
        else
            d = 5 * randomInt(3, 34);
        n = int(normalizeDegrees(d));
        // Folds the value into 1 to 180, so neither a zero nor a reflex angle is offered.
        if (n > 180)
            n -= 180;
        if (n == 0)
            n = 180;
        offer(n);
    }
    if (needsDrawingRoom()) {
        q->setSpace(kDrawingRoom);
        if (spacing() != kDrawingRoom)
            setSpacing(kDrawingRoom);
    }
    q->scrambleChoices(true);
    return q.release();
}
