/*
 * Builds one multiple-choice question by drawing a random small figure first and reading its side
 * values off the drawing, as steps of a fixed length. The values are held in tenths in one Asked
 * record, and the enlarged figure's values are multiples of them. Labels, duplicate key, answer
 * and wrong choices are all taken from that record, so later changes to the drawing leave the
 * numbers alone. Draws that do not fit are repeated up to a limit, after which the question is
 * refused.
 */
#include "msimilarfiguresgenerator.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomfigures.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mrectangle.h"
#include "topics/proportions/mproportiontexts.h"
#include "values/mnumber.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MSimilarFiguresGenerator, CObject, 1)

namespace {

MLabel sideLabel(const CString& text)
{
    return makeFancyTextLabel(text, 8, CString("Arial"));
}

CString tenthsText(qint64 tenths)
{
    return proportionkit::numberText(double(tenths) / 10.0, 1);
}

MExpression tenthsNumber(qint64 tenths)
{
    if (tenths % 10 == 0)
        return MExpression(MNumber(double(tenths / 10)));
    return MExpression(MNumber(double(tenths) / 10.0));
}

} // namespace

MSimilarFiguresGenerator::MSimilarFiguresGenerator()
{
    setStandardDirections("Each pair of figures is similar.  Find the missing side.");
    setDescription("Similar Figures");
}

// The comparison is strict because a longest side equal to the rest together would lie flat on
// them. Tenths 30, 40, 50 pass (50 < 70), while 30, 40, 80 fail (80 > 70). A zero or negative side
// fails at once, and so does an empty list, since 0 < 0 is false.
bool MSimilarFiguresGenerator::closes(const qint64* sides, int count)
{
    qint64 total = 0;
    qint64 longest = 0;
    for (int i = 0; i < count; ++i) {
        if (sides[i] <= 0)
            return false;
        total += sides[i];
        longest = std::max(longest, sides[i]);
    }
    return longest < total - longest;
}

MQuestion* MSimilarFiguresGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setInstruction("Find the missing side.  Figures are similar: ");
    const int L = maxValue();
    const qint32 allowed[4] = {0, m_bTriangles, m_bRectangles, m_bQuad};
    Asked a;
    // The condition itself draws the kind and looks it up; slot 0 of allowed only pads the array
    // so that kinds 1 to 3 index it directly. With no kind switched on, the draw limit is what
    // ends the loop.
    for (int draws = 0; !allowed[a.kind = randomInt(1, 3)];)
        if (++draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));

    // w is the drawn length of one step: a whole unit, or a tenth of one in the tenths format.
    // With L = 10 it is 200 or 20, so a side 1000 long counts 5 or 50 steps, and both are stored
    // as 50 tenths.
    const int unit = 2000 / L;
    const int divisor = m_nNumberFormat == 1 ? 10 : 1;
    const double w = double(unit) / divisor;
    std::unique_ptr<MPolygon> small;
    for (int draws = 0; !small; ++draws) {
        if (draws > 200)
            return topickit::refuse(std::move(q));
        if (a.kind == 2)
            small = randomRectangle(200, 2000, int(w), CString("Small Shape"));
        else
            small = randomPolygon(a.kind == 1 ? 3 : 4, 200, 2000, int(w), CString("Small Shape"));
        if (!small)
            continue;
        a.sideCount = small->vertexCount();
        for (int i = 0; i < a.sideCount; ++i) {
            const MLineSegment* s = small->side(i + 1);
            // A missing side counts as 0 steps, which closes() rejects, so the figure is drawn
            // again.
            const qint64 steps = s ? qint64(std::floor(s->length() / w + 0.5)) : 0;
            a.small[i] = divisor == 10 ? steps : steps * 10;
        }
        // The rounded closing side must still make a figure with the others.
        if (a.sideCount < 3 || a.sideCount > 4 || !closes(a.small, a.sideCount))
            small.reset();
    }
    small->levelSide(randomInt(1, a.sideCount));
    // Resizing has to come after the sides were measured, because w fits only the original size.
    // The big figure is copied afterwards and so starts from the fitted size.
    small->shrinkToFit(0, 2520, 1200);

    a.scale = randomInt(2, L);
    auto big = std::make_unique<MPolygon>();
    big->copyFrom(*small);
    big->setName(CString("Big Shape"));
    big->scale(randomInt(13, 19) / 10.0);
    if (!m_bSameOrientation)
        big->randomlyReflectAndRotate(50, 100, 1);
    // Multiplying the stored values keeps the ratio exact: 2.5 with factor 4 is 25 * 4 = 100
    // tenths, which reads 10.
    for (int i = 0; i < a.sideCount; ++i)
        a.big[i] = a.small[i] * a.scale;

    // Sides go into the key in hundredths (12.5 is 1250) and the factor in thousandths; a triangle
    // leaves slot 3 at zero. The missing side is not part of it, so questions differing only in
    // where the x stands share a key.
    int keys[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < a.sideCount; ++i)
        keys[i] = int(a.small[i] * 10);
    keys[5] = a.scale * 1000;

    if (m_bExtraInfo) {
        for (int i = 0; i < a.sideCount; ++i)
            a.labelled[i] = true;
        a.missing = randomInt(1, a.sideCount) - 1;
    } else {
        const int j = randomInt(1, a.sideCount);
        int m = j;
        // m starts equal to j, so at least one draw is made. For a rectangle the side opposite j
        // is also refused, since it has the same length and would give the answer away: j = 1
        // rules out m = 3, and j = 3 rules out m = 1.
        for (int draws = 0; m == j || (a.kind == 2 && (m - 1) % 4 == (j + 1) % 4); ++draws) {
            if (draws > topickit::kMaxDraws)
                return topickit::refuse(std::move(q));
            m = randomInt(1, a.sideCount);
        }
        a.labelled[j - 1] = a.labelled[m - 1] = true;
        a.missing = m - 1;
    }
    a.onSmall = percentChance(50);
    a.answer = a.onSmall ? a.small[a.missing] : a.big[a.missing];
    for (int i = 0; i < a.sideCount; ++i) {
        if (!a.labelled[i])
            continue;
        const bool x = i == a.missing;
        // The x replaces the value on one figure only; the matching side of the other keeps its
        // number, and the other labelled sides show the factor.
        small->labelSide(
            i + 1, sideLabel(x && a.onSmall ? CString("x") : tenthsText(a.small[i])), 0.0, 40, false);
        big->labelSide(
            i + 1, sideLabel(x && !a.onSmall ? CString("x") : tenthsText(a.big[i])), 0.0, 40, false);
    }

    MMathList problem;
    // release() leaves both pointers null, so labelling must be finished before this and the code
    // below may read only the record.
    if (percentChance(50)) {
        problem.appendShape(big.release());
        problem.append(MMathObject("    "));
        problem.appendShape(small.release());
    } else {
        problem.appendShape(small.release());
        problem.append(MMathObject("    "));
        problem.appendShape(big.release());
    }
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setProblem(problem);
    q->setChoice(0, MMathObject(tenthsNumber(a.answer)), true);

    // The scale factor itself, then sides given, the factor applied the wrong way, another side
    // scaled, or any whole number; cut to tenths, so a side divided by the factor reads as a
    // student's division would (7 / 3 as 2.3).
    int i = 1;
    // If the factor is not accepted as a choice, i stays 1 and the loop below fills that slot too.
    if (percentChance(33) && q->setChoice(1, MMathObject(tenthsNumber(qint64(a.scale) * 10)), false))
        i = 2;
    const double k = a.scale;
    for (int draws = 0; i < 5; ++draws) {
        if (draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        double v = 0;
        const int r = randomInt(0, a.sideCount - 1);
        // The nested chances come to 30 % for a plain side, 28 % for the missing side divided or
        // multiplied, about 38 % for a side times the factor and about 4 % for a random whole
        // number.
        if (percentChance(30)) {
            v = double(percentChance(50) ? a.small[r] : a.big[r]);
        } else if (percentChance(40)) {
            const double side = double(percentChance(50) ? a.small[a.missing] : a.big[a.missing]);
            v = percentChance(50) ? side / k : side * k;
        } else if (percentChance(90)) {
            v = double(percentChance(50) ? a.small[r] : a.big[r]) * k;
        } else {
            v = 10.0 * randomInt(1, int(L * k));
        }
        const qint64 tenths = qint64(std::trunc(v));
        // Truncation can leave 0 (0.2 / 3), and the right operation can turn up by chance, such as
        // 70 * 3 when the answer is 210; both are drawn again.
        if (tenths <= 0 || tenths == a.answer)
            continue;
        if (q->setChoice(i, MMathObject(tenthsNumber(tenths)), false))
            ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
