/*
 * Builds systems in which at least one line is printed already solved for y, ready to substitute.
 * pickCoefficients draws two crossing lines and a point on both, buildSystem may turn the second
 * into a multiple of the first, prints the lines in random order and checks the printed pair by
 * solving it, and generateQuestion adds the answer and four wrong choices. The bounds are in terms
 * of N, the number size setting: coordinates are drawn from it and constants stay within 3N.
 * Failure passes upward as false and ends in topickit::refuse.
 */
#include "meqsystemsubstitutiongenerator.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearequation.h"
#include "objects/mlinearsystem.h"
#include "topics/coordinates/msystemchoices.h"

#include <array>
#include <cstdlib>

KELBOR_IMPLEMENT_SERIAL(MEqSystemSubstitutionGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 142;
// The chance in percent of a parallel or equal pair, applied only where buildSystem allows one.
constexpr int kSpecialPercent = 14;
constexpr int kSystemAttempts = 200;

// Nonzero and not 1: a unit coefficient would make the wrong line easy to spot as solved.
int coefficient(int n)
{
    // -1 is allowed, so even n = 1 leaves a value that ends the loop.
    int v = 0;
    do
        v = randomInt(-n, n, true);
    while (v == 1 || v == 0);
    return v;
}

// The multiplier of a parallel or equal second line: -3, -2, -1, 2 or 3.
int multiplier()
{
    // A multiplier of 1 would give the second line the same coefficients as the first.
    int h = 0;
    do
        h = randomInt(-3, 3, true);
    while (h == 1 || h == 0);
    return h;
}

} // namespace

MEqSystemSubstitutionGenerator::MEqSystemSubstitutionGenerator()
{
    setStandardDirections("Solve each system by substitution.");
    setDescription("Solving Systems of Equations by Substitution");
}

// Gives lines with left sides ax + by and cx + dy that cross once, and a point (x0, y0) from which
// the caller works out the constants. Returns false if no crossing pair turns up within the
// allowed draws.
bool MEqSystemSubstitutionGenerator::pickCoefficients(int& a, int& b, int& c, int& d, int& x0, int& y0) const
{
    const int N = numberSize();
    // Decided once before the loop, so that redrawing the coefficients does not change how often a
    // horizontal line comes up.
    const bool horizontal = percentChance(50);
    bool found = false;
    for (int draw = 0; draw < topickit::kMaxDraws && !found; ++draw) {
        a = coefficient(N);
        b = coefficient(N);
        c = coefficient(N);
        d = coefficient(N);
        if (m_bIncludeHorizontal && horizontal) {
            a = 0;
            b = 1;
        }
        // With b = 1 the first line solves for y without fractions.
        b = 1;
        if (m_nComplexity == BothSolved)
            d = 1;
        // Equal products mean parallel or equal lines: 2x + y and 6x + 3y give 2 * 3 = 1 * 6 and
        // are drawn again.
        found = a * d != b * c;
    }
    if (!found)
        return false;
    x0 = randomInt(-N, N);
    // Puts a sloping first line through the origin: a = 3 and x0 = 2 give y0 = -6 and a constant
    // of 6 - 6 = 0, so it prints as y = -3x. A horizontal line takes its height freely from -N to
    // N.
    y0 = a == 0 ? randomInt(-N, N) : -a * x0;
    return true;
}

bool MEqSystemSubstitutionGenerator::buildSystem(System& out, MMathList& problem) const
{
    const int N = numberSize();
    const int M = 3 * N;
    for (int attempt = 0; attempt < kSystemAttempts; ++attempt) {
        int a = 0, b = 0, c = 0, d = 0, x0 = 0, y0 = 0;
        bool inRange = false;
        for (int draw = 0; draw < topickit::kMaxDraws && !inRange; ++draw) {
            if (!pickCoefficients(a, b, c, d, x0, y0))
                return false;
            // Limits the constants, not y0, which can exceed N. With N = 10, a = 3, c = 5, d = 4
            // and x0 = 2, the second constant is 10 - 24 = -14, within 30.
            inRange = std::abs(a * x0 + b * y0) <= M && std::abs(c * x0 + d * y0) <= M;
        }
        if (!inRange)
            return false;
        const int g1 = a * x0 + b * y0;
        int g2 = c * x0 + d * y0;
        int outcome = MLinearSystem::OneSolution;
        const bool firstHorizontal = a == 0 && b == 1;
        // Two equal lines both solved for y would print as the same line twice, and a multiple of
        // a horizontal line would have no x term, so neither case is made special.
        if (m_bIncludeSpecial && m_nComplexity != BothSolved && !firstHorizontal
            && percentChance(kSpecialPercent)) {
            // For a = 3, b = 1, g1 = 0 and h = -2 the second line is -6x - 2y = g2: zero makes it
            // the same line, any other value a parallel one.
            const int h = multiplier();
            c = h * a;
            d = h * b;
            // The equal line keeps its constant within 3N too: h g1 beyond it is drawn as a parallel one.
            if (percentChance(50) || std::abs(h * g1) > M) {
                // Drawn again on h * g1, since that constant would make the lines equal under the
                // NoSolution outcome.
                do
                    g2 = randomInt(-N, N);
                while (g2 == h * g1);
                outcome = MLinearSystem::NoSolution;
            } else {
                g2 = h * g1;
                outcome = MLinearSystem::InfinitelyMany;
            }
        }
        MEquation first, second;
        MLinearEquation(a, b, g1, false).toStandardForm(first);
        MLinearEquation(c, d, g2, false).toStandardForm(second);
        MEquation solved;
        // A line that cannot be solved for y costs one attempt and the whole system is drawn
        // afresh.
        if (first.solveFor('y', solved, MTransformOp::ExpandedFormWithDivision) != 1)
            continue;
        first = solved;
        if (m_nComplexity == BothSolved) {
            if (second.solveFor('y', solved, MTransformOp::ExpandedFormWithDivision) != 1)
                continue;
            second = solved;
        }
        // Swaps only the printed order; a, b and g1 still describe the first line drawn.
        const bool swap = percentChance(50);
        const MEquation& top = swap ? second : first;
        const MEquation& bottom = swap ? first : second;

        // The key is what the printed equations solve to, not what they were drawn from.
        MLinearSystem check(QByteArray("xy"));
        check.addEquation(top);
        check.addEquation(bottom);
        std::vector<MExpression> values;
        const MLinearSystem::Outcome solvedOutcome = check.solve(values);
        if (int(solvedOutcome) != outcome)
            continue;
        const MOrderedPair solution {MExpression(x0), MExpression(y0)};
        // Special pairs are accepted on their outcome alone, as they have no single point to
        // compare.
        if (outcome == MLinearSystem::OneSolution
            && !(values.size() == 2 && values[0] == solution.x() && values[1] == solution.y()))
            continue;

        auto* lines = new MVerticalList;
        lines->addLine(MMathObject(top));
        lines->addLine(MMathObject(bottom));
        problem = MMathList(MMathObject(lines));
        // The output is filled only here, after the checks, so a false return leaves it untouched.
        out.a = a;
        out.b = b;
        out.g1 = g1;
        out.c = c;
        out.d = d;
        out.g2 = g2;
        out.outcome = outcome;
        // For a parallel pair this point lies on the first line but not on the second, so a reader
        // of it must look at the outcome first.
        out.solution = solution;
        out.solvedFirst = !swap;
        return true;
    }
    return false;
}

MQuestion* MEqSystemSubstitutionGenerator::generateQuestion()
{
    const int N = numberSize();
    const bool xOnly = p_bXOnly != 0;
    System system;
    MMathList problem;
    if (!buildSystem(system, problem))
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    // The lines print in either order, so the key does not hold it: the solved line first, and of
    // two solved lines the smaller first (y = -4x over y = 3x and the other way round are one system).
    std::array<int, 3> top {system.a, system.b, system.g1};
    std::array<int, 3> bottom {system.c, system.d, system.g2};
    // Arrays compare entry by entry. y = -4x is {4, 1, 0} and y = 3x is {-3, 1, 0}, so the second
    // comes first whichever way they were drawn.
    if (m_nComplexity == BothSolved && bottom < top)
        std::swap(top, bottom);
    q->setDuplicateKey(kKindNumber, top[0], top[1], top[2], bottom[0], bottom[1], bottom[2]);
    if (xOnly) {
        setStandardDirections("Use substitution to find the x-coordinate of the solution to each system.");
        q->setInstruction("Find x by substitution: ");
    } else {
        setStandardDirections("Solve each system by substitution.");
        q->setInstruction("Solve by substitution: ");
    }
    q->setProblem(problem);
    q->setChoice(0, systemkit::answerOf(system.outcome, system.solution, xOnly), true);

    MOrderedPair base = system.solution;
    // Replaces the leftover point of a special pair by a random one to vary. Drawing y before x is
    // part of the random sequence, so swapping them would change what a seed produces.
    if (system.outcome != MLinearSystem::OneSolution) {
        const int y = randomInt(-N, N, true);
        const int x = randomInt(-N, N, true);
        base = MOrderedPair(MExpression(x), MExpression(y));
    }
    // Counts tries apart from accepted choices, so a setting with too few different answers ends
    // in a refusal and not an endless loop.
    for (int i = 1, draw = 0; i <= 4; ++draw) {
        if (draw >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        MMathList choice;
        systemkit::perturbSolution(base, choice, N, xOnly);
        if (q->setChoice(i, choice, false))
            ++i;
    }
    // Must follow the last setChoice, because until then index 0 marks the right answer.
    q->scrambleChoices(true);
    return q.release();
}
