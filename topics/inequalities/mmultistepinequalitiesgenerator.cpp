#include "mmultistepinequalitiesgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomchoice.h"
#include "graphs/mlinegraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/msolutionset.h"

KELBOR_IMPLEMENT_SERIAL(MMultiStepInequalitiesGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;
using equationkit::SidePair;

namespace {

constexpr int kKindNumber = 128;
// Problems tried for the kind asked (one that holds always or never, or one ray) before the last
// one is taken.
constexpr int kKindAttempts = 20;
// Problems drawn for one question before it is refused (a solve the check refuses is one).
constexpr int kInequalityAttempts = 200;
constexpr double kAnswerLineInches = 1.3;
constexpr double kWorkLineInches = 2.0;

MSolutionSet constantSet(bool always)
{
    MSolutionSet set;
    if (always)
        set.setState(MSolutionSet::AllReals);
    return set;
}

} // namespace

namespace inequalitykit {

MLineGraph constantLine(bool always)
{
    const int d = randomInt(-10, 10);
    MLineGraph line;
    line.setRangeAndWidth(d, d + 10, always ? 0.6 : 1.0);
    if (always)
        line.addInterval(MInterval(false, -MInterval::kInfinity, MInterval::kInfinity, false));
    return line;
}

} // namespace inequalitykit

MMultiStepInequalitiesGenerator::MMultiStepInequalitiesGenerator()
{
    setStandardDirections("Solve each inequality and graph its solution.");
    setDescription("Solving Multi-Step Inequalities");
    setSpacing(800);
}

bool MMultiStepInequalitiesGenerator::buildInequality(
    const MExpression& x, SidePair& sides, int& relation, int maxPlaces) const
{
    using namespace equationkit;
    const int a = numberBound();
    const int format = m_nNumberFormat;
    for (int attempt = 0; attempt < kInequalityAttempts; ++attempt) {
        sides = SidePair {};
        bool built = false;
        if (m_nComplexity == 0)
            built = buildSidesNoDistributing(x, a, format, m_bBothSides, m_bIdentityNoSolution, sides);
        else if (m_nComplexity == 1)
            built = buildSidesDistributeOnce(x, a, format, m_bBothSides, m_bIdentityNoSolution, sides);
        else
            built = buildSidesDistributeTwice(x, a, format, m_bBothSides, m_bIdentityNoSolution, sides);
        if (!built)
            return false;
        if (format == Decimals
            && (sides.first.expression().maxDecimalPlaces() > maxPlaces
                || sides.second.expression().maxDecimalPlaces() > maxPlaces))
            continue;
        if (!readsBack(sides.first, x) || !readsBack(sides.second, x))
            continue;
        relation = inequalitykit::randomRelation();
        return true;
    }
    return false;
}

MQuestion* MMultiStepInequalitiesGenerator::generateQuestion()
{
    using namespace equationkit;
    using namespace inequalitykit;
    const int format = m_nNumberFormat;
    const int a = numberBound();
    const bool graphing = m_nDirections == SolveAndGraph;
    const int maxPlaces = percentChanceFails(95) ? 3 : 2;
    const bool wantSpecial = m_bIdentityNoSolution && percentChance(20);

    MExpression x;
    SidePair sides;
    int relation = MInequality::Less;
    MInequality problem;
    MInequality key;
    Exact exact;
    Reach reach = Reach::Ray;
    bool found = false;
    int kinds = 0;
    bool firstLeft = true;
    for (int attempt = 0; attempt < kInequalityAttempts; ++attempt) {
        x = randomVariableExpression();
        if (!buildInequality(x, sides, relation, maxPlaces))
            continue;
        firstLeft = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
        const Side& left = firstLeft ? sides.first : sides.second;
        const Side& right = firstLeft ? sides.second : sides.first;
        problem = MInequality(left.expression(), relation, right.expression());
        reach = exactSolution(left, right, relation, exact);
        if (reach == Reach::Ray) {
            // A refused or differing solve is drawn again: it never becomes the key.
            if (!solvedKey(problem, x, exact, format, key))
                continue;
            if (format == Decimals && exact.value.decimalPlaces() > maxPlaces)
                continue;
        } else if (!m_bIdentityNoSolution) {
            continue;
        }
        ++kinds;
        if (kinds >= kKindAttempts || (reach != Reach::Ray) == wantSpecial) {
            found = true;
            break;
        }
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    const bool special = reach != Reach::Ray;
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Keyed by what prints, not by the draws: the same two sides drawn in the other order, or the
    // whole inequality read the other way round, ask the same question.
    int k[6];
    bool negated = false;
    termsKey(firstLeft ? sides.first : sides.second, firstLeft ? sides.second : sides.first, k, &negated);
    q->setDuplicateKey(
        kKindNumber, k[0], k[1], k[2], k[3], negated ? MInequality::reversedCode(relation) : relation, 0);
    if (graphing) {
        q->setInstruction("Solve and graph: ");
        setStandardDirections("Solve each inequality and graph its solution.");
    } else {
        q->setInstruction("Solve: ");
        setStandardDirections("Solve each inequality.");
    }
    static const char* const formats[] = {"Integers", "Fractions", "Decimals"};
    setDescription(CString("Solving Multi-Step Inequalities Containing ") + formats[format]);
    q->setProblem(MMathList(MMathObject(problem)));

    MLineGraph answerLine;
    if (special) {
        answerLine = constantLine(reach == Reach::Always);
        q->setChoice(0,
            choiceLine(MMathObject(constantSet(reach == Reach::Always)), graphing ? &answerLine : nullptr),
            true);
    } else {
        answerLine = numberLine(exact, randomInt(2, 8), kAnswerLineInches);
        q->setChoice(0, choiceLine(key, graphing ? &answerLine : nullptr), true);
    }
    if (graphing && m_bGiveGraph) {
        // The student's blank line over the answer's range; the key lays the answer over it in red.
        auto* blank = new MLineGraph(answerLine);
        blank->deleteIntervals();
        blank->setWidth(kWorkLineInches);
        q->setNumberLine(blank);
    }

    int index = 1;
    if (m_bIdentityNoSolution) {
        // Every number and no number, each offered at one chance in five.
        for (const bool always : {false, true}) {
            // The answer's own kind is drawn on another range, so its list would not read as equal.
            if (!percentChance(20) || (special && always == (reach == Reach::Always)))
                continue;
            const MLineGraph line = constantLine(always);
            if (q->setChoice(
                    index, choiceLine(MMathObject(constantSet(always)), graphing ? &line : nullptr), false))
                ++index;
        }
    }
    // A special answer has no boundary: the wrong rays start from the relation drawn at a.
    if (special) {
        exact.relation = relation;
        exact.value = Rational(a);
    }
    if (!addWrongRays(*q, index, x, exact, -5 * a, a, format, false, graphing, maxPlaces))
        return topickit::refuse(std::move(q));
    q->setSpace(spacing());
    q->scrambleChoices(true);
    return q.release();
}
