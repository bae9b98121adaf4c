/*
 * Makes questions on right triangles: find a missing side, or check whether three lengths fit.
 * makeSides draws the lengths as integers into a Sides, and generateQuestion turns that into a
 * line of text or a labelled drawing, then into the answer, the duplicate key and the wrong
 * choices. Comparisons and keys use the integers, while Sides::value gives the lengths to show.
 * questionCapacity walks through the draws makeSides can make and counts their keys, so a change
 * to the drawing rules, the angle test or the altered hypotenuse has to be made with both in mind.
 */
#include "mpythagoreangenerator.h"

#include "figures/mshape.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mtriangle.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>

KELBOR_IMPLEMENT_SERIAL(MPythagoreanGenerator, CObject, 1)

namespace {

using S = MPythagoreanSettings;
using Sides = MPythagoreanGenerator::Sides;

constexpr double kPi = 3.14159265358979323846;
constexpr int kRed = 0x0000FF;

// A cosine above 1 gives NaN, which anglesPass turns down with std::isfinite.
double degreesOfCosine(double c)
{
    return std::acos(c) * 180.0 / kPi;
}

// A triple whose hypotenuse is at most limit, uniformly among them.
std::array<int, 3> randomTriple(int limit)
{
    const auto& all = MPythagoreanGenerator::primitiveTriples();
    // The pointers refer to the static list of triples, which outlives them.
    std::vector<const std::array<int, 3>*> fitting;
    for (const auto& t : all)
        if (t[2] <= limit)
            fitting.push_back(&t);
    // With a limit below 5 nothing fits, and the first triple in sorted order, 3, 4, 5, is used
    // although it passes the limit.
    if (fitting.empty())
        return all.front();
    return *fitting[size_t(randomInt(0, int(fitting.size()) - 1))];
}

// The three lengths of a true right triangle: the given ones, and the missing one exact rather than
// rounded as the key writes it.
void exactValues(const Sides& s, double v[4])
{
    // Slot 0 is a filler, so that the index is the number of the side.
    v[0] = 0.0;
    for (int side = 1; side <= 3; ++side)
        v[side] = s.value(side);
    if (s.missing == 3)
        v[3] = std::hypot(v[1], v[2]);
    else if (s.missing == 1 || s.missing == 2)
        v[s.missing] = std::sqrt(std::max(0.0, v[3] * v[3] - v[3 - s.missing] * v[3 - s.missing]));
}

// Both acute angles of the drawn triangle, and of the one the key describes, at least the minimum.
bool anglesPass(const Sides& s)
{
    double exact[4];
    exactValues(s, exact);
    // The first pass tests the exact lengths, and the null pointer makes the second pass test the
    // lengths as written.
    for (const double* v : {static_cast<const double*>(exact), static_cast<const double*>(nullptr)}) {
        const double a = v ? v[1] : s.value(1);
        const double b = v ? v[2] : s.value(2);
        const double c = v ? v[3] : s.value(3);
        // Rounding can spoil a thin triangle: with hypotenuse 20 and one leg 1, the other leg is
        // 19.97 and is written 20.0, no shorter than the hypotenuse. The negated form also rejects
        // NaN.
        if (!(a > 0 && b > 0 && c > a && c > b))
            return false;
        const double first = degreesOfCosine(a / c);
        const double second = degreesOfCosine(b / c);
        if (!(std::isfinite(first) && std::isfinite(second) && first >= MPythagoreanGenerator::kMinAngle
                && second >= MPythagoreanGenerator::kMinAngle))
            return false;
    }
    return true;
}

// The hypotenuse of a check made shorter by cut, but still the longest side.
int changedHypotenuse(const Sides& s, int cut)
{
    // Works in the integer units of Sides and climbs by one whole length (scale) at a time. 6, 8,
    // 10 with a cut of 1 gives 9. 3, 4, 5 with a cut of 1 gives 4, climbs back to 5, and the last
    // step makes it 6. The result is never the old hypotenuse.
    int c = s.c - cut;
    while (c <= s.a || c <= s.b)
        c += s.scale;
    // A short hypotenuse (3, 4, 5) has no room below: the change goes up, or it is no change at all.
    if (c == s.c)
        c += s.scale;
    return c;
}

void changeHypotenuse(Sides& s)
{
    // The room is what the hypotenuse has over the longer leg. Without room the cut is 0, and
    // changedHypotenuse then goes up instead.
    const int room = s.c - std::max(s.a, s.b);
    s.c = changedHypotenuse(s, room >= 1 ? randomInt(1, room) : 0);
}

MMathObject textObject(const CString& text)
{
    return MMathObject(text);
}

} // namespace

CString lengthText(double value)
{
    // Counting in tenths decides the form: 5.04 rounds to 50 tenths and is written 5, while 3.606
    // gives 36 and is written 3.6.
    const double tenths = std::round(value * 10.0);
    if (std::fmod(tenths, 10.0) == 0.0)
        return CString(QString::number(qint64(tenths / 10.0)));
    return CString(QString::number(tenths / 10.0, 'f', 1));
}

double MPythagoreanGenerator::Sides::value(int side) const
{
    const int units = length(side);
    // The missing side is kept in tenths whatever the scale, and the given sides in units of
    // 1/scale. Legs 2 and 3 at scale 1 store the hypotenuse as 36, which reads as 3.6.
    return side == missing ? units / 10.0 : double(units) / scale;
}

const std::vector<std::array<int, 3>>& MPythagoreanGenerator::primitiveTriples()
{
    static const std::vector<std::array<int, 3>> triples = [] {
        std::vector<std::array<int, 3>> out;
        // Euclid's formula: m and n give the legs m² - n² and 2mn and the hypotenuse m² + n². As
        // the hypotenuse exceeds m², stopping m at 31 misses nothing up to 1000.
        for (int m = 2; m * m < 1000; ++m)
            for (int n = 1; n < m; ++n) {
                // Numbers of the same parity or with a common factor would give a multiple of a
                // smaller triple, so each primitive one appears once.
                if ((m - n) % 2 == 0 || std::gcd(m, n) != 1)
                    continue;
                const int p = m * m - n * n;
                const int q = 2 * m * n;
                const int c = m * m + n * n;
                // Stored with the shorter leg first: m = 2, n = 1 gives 3, 4, 5. Triples with a
                // shorter leg above 65 are left out.
                if (c <= 1000 && std::min(p, q) <= 65)
                    out.push_back({std::min(p, q), std::max(p, q), c});
            }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return triples;
}

MPythagoreanGenerator::MPythagoreanGenerator()
{
    // A placeholder until updateTexts sets the directions for the current settings.
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("The Pythagorean Theorem");
}

void MPythagoreanGenerator::updateTexts()
{
    static const char* const descriptions[] = {"Using The Pythagorean Theorem to Find the Hypotenuse",
        "Using The Pythagorean Theorem to Find the Missing Leg",
        "Using The Pythagorean Theorem to Find the Missing Side",
        "Using The Pythagorean Theorem to Check for Right Triangles"};
    // The clamped complexity indexes the four descriptions, so their order must follow the enum.
    const int c = qBound(0, int(m_nComplexity), 3);
    setDescription(descriptions[c]);
    setStandardDirections(c == Verify ? "Do the following lengths form a right triangle?"
                                      : "Find each missing length to the nearest tenth, if necessary.");
}

// Draws lengths until the angles pass, and returns false when the draw limit is reached. A check
// gets a multiple of a true triple; otherwise two sides are drawn and the third is computed.
bool MPythagoreanGenerator::makeSides(Sides& out) const
{
    const int m = maxValue();
    // Decimal lengths are counted in tenths, so a largest value of 12 gives a limit of 120 units.
    out.scale = m_nNumbersGiven == Decimals ? 10 : 1;
    const int limit = out.scale * m;
    // The found side comes out in tenths either way.
    const double t = out.scale == 10 ? 1.0 : 10.0;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        if (m_nComplexity == Verify) {
            const std::array<int, 3> triple = randomTriple(limit);
            // At a limit of 20, the triple 3, 4, 5 can be multiplied by 1 to 4. The inner max
            // keeps the range valid when the triple itself is over the limit.
            const int k = randomInt(1, std::max(1, limit / triple[2]));
            out.a = triple[0] * k;
            out.b = triple[1] * k;
            out.c = triple[2] * k;
            // A number no side has, so that all three lengths count as given.
            out.missing = 4;
        } else {
            if (m_nComplexity == Hypotenuse || (m_nComplexity == AnySide && percentChance(45)))
                out.missing = 3;
            else
                out.missing = randomInt(1, 2);
            int x = 0;
            int y = 0;
            // Two equal draws would leave a missing leg of length 0, so they are drawn again;
            // equal legs are fine when the hypotenuse is missing.
            do {
                x = randomInt(out.scale, limit);
                y = randomInt(out.scale, limit);
            } while (x == y && out.missing != 3);
            if (out.missing == 1) {
                // The larger draw becomes the hypotenuse, which keeps the difference under the
                // root positive.
                out.c = std::max(x, y);
                out.b = std::min(x, y);
                out.a = roundToInt(std::sqrt(double(out.c) * out.c - double(out.b) * out.b) * t);
            } else if (out.missing == 2) {
                out.c = std::max(x, y);
                out.a = std::min(x, y);
                out.b = roundToInt(std::sqrt(double(out.c) * out.c - double(out.a) * out.a) * t);
            } else {
                out.a = x;
                out.b = y;
                out.c = roundToInt(std::sqrt(double(out.a) * out.a + double(out.b) * out.b) * t);
            }
        }
        if (anglesPass(out))
            return true;
    }
    return false;
}

// Tells how many different questions the settings can give: kMany once the count passes the
// largest set, otherwise the exact number of keys and at least 1. It tries all draws in turn where
// makeSides picks at random.
int MPythagoreanGenerator::questionCapacity(const MPythagoreanSettings& settings)
{
    const int many = MGeneratorThreadController::maxCount;
    const int m = settings.maxValue();
    const int scale = settings.m_nNumbersGiven == S::Decimals ? 10 : 1;
    const int limit = scale * m;
    const double t = scale == 10 ? 1.0 : 10.0;
    // The duplicate keys the draws of makeSides reach, counted until they pass a set's size.
    std::set<std::array<int, 3>> keys;
    // The triple must match the one generateQuestion passes to setDuplicateKey, with the legs in
    // order, or the count would be of something else. True means that enough were found and the
    // search can stop.
    const auto reach = [&](const Sides& s) {
        keys.insert({std::min(s.a, s.b), std::max(s.a, s.b), s.c});
        return int(keys.size()) > many;
    };
    if (settings.m_nComplexity == S::Verify) {
        std::vector<std::array<int, 3>> fitting;
        for (const auto& triple : primitiveTriples())
            if (triple[2] <= limit)
                fitting.push_back(triple);
        // The same fallback as in randomTriple.
        if (fitting.empty())
            fitting.push_back(primitiveTriples().front());
        for (const auto& triple : fitting)
            for (int k = 1; k <= std::max(1, limit / triple[2]); ++k) {
                Sides s;
                s.scale = scale;
                s.a = triple[0] * k;
                s.b = triple[1] * k;
                s.c = triple[2] * k;
                s.missing = 4;
                if (!anglesPass(s))
                    continue;
                // The check as drawn, and with each hypotenuse the change can give.
                if (reach(s))
                    return topicquantity::kMany;
                const int room = s.c - std::max(s.a, s.b);
                // Runs over the cuts changeHypotenuse can draw, or the single cut 0 when there is
                // no room. Cuts that lead to the same hypotenuse are counted once, as the keys
                // form a set.
                for (int cut = room >= 1 ? 1 : 0; cut <= std::max(room, 0); ++cut) {
                    Sides changed = s;
                    changed.c = changedHypotenuse(s, cut);
                    if (reach(changed))
                        return topicquantity::kMany;
                }
            }
        return std::max(1, int(keys.size()));
    }
    // AnySide mixes both kinds, so it sets both flags.
    const bool hypotenuse = settings.m_nComplexity == S::Hypotenuse || settings.m_nComplexity == S::AnySide;
    const bool leg = settings.m_nComplexity != S::Hypotenuse;
    for (int x = scale; x <= limit; ++x)
        for (int y = scale; y <= limit; ++y) {
            Sides s;
            s.scale = scale;
            if (hypotenuse) {
                s.missing = 3;
                s.a = x;
                s.b = y;
                s.c = roundToInt(std::sqrt(double(x) * x + double(y) * y) * t);
                if (anglesPass(s) && reach(s))
                    return topicquantity::kMany;
            }
            if (leg && x != y) {
                // Exchanging the legs gives the same ordered key, so the second pass adds nothing
                // to the set; it mirrors the choice of leg in makeSides.
                for (int missing = 1; missing <= 2; ++missing) {
                    s.missing = missing;
                    s.c = std::max(x, y);
                    const int known = std::min(x, y);
                    const int found = roundToInt(std::sqrt(double(s.c) * s.c - double(known) * known) * t);
                    s.a = missing == 1 ? found : known;
                    s.b = missing == 1 ? known : found;
                    if (anglesPass(s) && reach(s))
                        return topicquantity::kMany;
                }
            }
        }
    return std::max(1, int(keys.size()));
}

// The order of steps matters: the drawing is made from the true lengths, a check may then have its
// hypotenuse changed, and the labels, the answer and the duplicate key are read from the changed
// lengths.
MQuestion* MPythagoreanGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    const bool check = m_nComplexity == Verify;
    q->setInstruction(check ? "Does this make a right triangle? " : "Find the missing side: ");
    Sides s;
    if (!makeSides(s))
        return topickit::refuse(std::move(q));

    // Whether a check gets a hypotenuse that is off; drawn whatever the settings.
    const bool changed = percentChance(50);
    MMathList problem;
    std::unique_ptr<MShape> work;
    std::unique_ptr<MShape> key;
    if (m_nGiven == Measurements) {
        // There is no drawing to keep true here, so the change is made before the line is written.
        if (changed && check)
            changeHypotenuse(s);
        const char* const names[] = {"a", "b", "c"};
        QString line;
        for (int side = 1; side <= 3; ++side) {
            if (side > 1)
                line += QStringLiteral(",  ");
            line += QString::fromLatin1(names[side - 1]) + QStringLiteral(" = ")
                + (side == s.missing ? QStringLiteral("?") : lengthText(s.value(side)).toQString());
        }
        problem.append(MMathObject(MFancyText(CString(line), 2, 12, "Times New Roman", 0)));
    } else {
        // To scale and truly right-angled between sides 1 and 2.
        double v[4];
        // Read before changeHypotenuse; afterwards the stored lengths may no longer form a right
        // triangle.
        exactValues(s, v);
        // The hypotenuse is passed first, then sides 1 and 2. The common factor changes no angle,
        // and shrinkToFit sets the final size.
        std::unique_ptr<MTriangle> triangle
            = MTriangle::fromSides(v[3] * 10000.0, v[1] * 10000.0, v[2] * 10000.0, "Triangle");
        triangle->levelSide(randomInt(1, 3));
        triangle->shrinkToFit(0.0, 1400, 1800);
        triangle->scale(0.7);
        // A check gets no bracket, as that would give away the answer.
        if (!check)
            triangle->addRightAngleBracket(2, 1.0, 0);
        // The drawing of a check stays a right triangle while its label may say otherwise.
        if (changed && check)
            changeHypotenuse(s);
        for (int side = 1; side <= 3; ++side) {
            if (side == s.missing)
                continue;
            const MLabel label(lengthText(s.value(side)).constData(), MPoint(0.0, 0.0), 0x44);
            triangle->labelSide(side, label, 0.0, 40, false);
        }
        if (!check) {
            const MLabel label(lengthText(s.value(s.missing)).constData(), MPoint(0.0, 0.0), 0x44);
            // The answer is placed like the other labels to find its position, then detached and
            // moved to a shape of its own. This keeps it off the drawing shown with the question
            // but in the right spot on the key.
            MLabel* placed = triangle->labelSide(s.missing, label, 0.0, 40, false);
            if (placed) {
                placed->setTextColor(kRed);
                std::unique_ptr<MGeometryElement> answerLabel = triangle->detachChild(placed);
                key = std::make_unique<MShape>("Answer Shape");
                // Ownership passes from the triangle through the unique_ptr to the answer shape.
                key->addChild(answerLabel.release());
            }
        }
        work = std::make_unique<MShape>("Container Shape");
        work->addChild(triangle.release());
    }

    CString answer;
    if (check) {
        // Decided from the integers, so no rounding is involved: 3, 4, 5 gives 25 = 25 and Yes,
        // while 3, 4, 6 gives 25 against 36 and No. The 64-bit type leaves room for the squares.
        const qint64 a = s.a;
        const qint64 b = s.b;
        const qint64 c = s.c;
        answer = a * a + b * b == c * c ? "Yes" : "No";
    } else
        answer = lengthText(s.value(s.missing));

    // Uses the lengths after the change, so a true check and its altered twin count as two
    // questions.
    q->setDuplicateKey(kKind, std::min(s.a, s.b), std::max(s.a, s.b), s.c, 0, 0, 0);
    if (check) {
        q->setAvailableChoices(2);
        q->setChoiceCount(2);
    }
    q->setProblem(problem);
    q->setChoice(0, textObject(answer), true);
    if (work) {
        q->setWorkShape(work.release());
        q->setAlwaysShowWorkShape(true);
    }
    if (key)
        q->setAnswerShape(key.release());

    if (check) {
        // When No is already the answer, this relies on setChoice returning false for the repeat,
        // and Yes takes the slot instead.
        if (!q->setChoice(1, textObject("No"), false))
            q->setChoice(1, textObject("Yes"), false);
        q->scrambleChoices(true);
        return q.release();
    }

    // For legs 3 and 4 the answer is 5, and the mistakes below give 25 and 7. With leg 3 missing
    // beside 4 and 5 they give 9 and 5 - 4 = 1.
    const double A = s.value(1);
    const double B = s.value(2);
    const double C = s.value(3);
    const double M = s.value(s.missing);
    int index = 1;
    // The slot moves on only when the choice is accepted; zero, negative and refused values leave
    // it free for the next offer.
    const auto offer = [&](double v) {
        if (index < 5 && v > 0 && q->setChoice(index, textObject(lengthText(v)), false))
            ++index;
    };
    // The root forgotten; the legs added; the lengths subtracted instead of their squares.
    if (percentChance(90))
        offer(roundToScale(M * M, 10));
    if (s.missing == 3) {
        if (percentChance(90))
            offer(roundToScale(B + A, 10));
    } else if (percentChance(90))
        offer(roundToScale(s.missing == 1 ? C - B : C - A, 10));
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // Fills up with near misses, 0.3 to 3.0 away on either side. A result below zero loses its
        // sign: 1.4 - 3.0 becomes 1.6. One in five or so is squared, to look like a forgotten
        // root.
        double e = 0.3 * randomInt(1, 10);
        if (percentChance(50))
            e = -e;
        double w = std::fabs(roundToScale(M + e, 10));
        if (percentChance(20))
            w = roundToScale(w * w, 10);
        offer(w);
    }
    q->scrambleChoices(true);
    return q.release();
}
