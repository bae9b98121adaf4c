#include "monestepinequalitiesgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "graphs/mheldgraphs.h"
#include "graphs/mlinegraph.h"
#include "notation/mheldmaths.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <set>
#include <tuple>

KELBOR_IMPLEMENT_SERIAL(MOneStepInequalitiesGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;

namespace {

constexpr int kKindNumber = 126;
// Inequalities drawn for one question before it is refused (a solve the check refuses is one).
constexpr int kInequalityAttempts = 200;
constexpr double kAnswerLineInches = 1.3;
constexpr double kWorkLineInches = 2.0;

// A wrong boundary worth showing: of the answer's kind and short.
bool plausible(const Rational& v, int format, int maxPlaces)
{
    if (format == equationkit::Integers && !v.isInteger())
        return false;
    if (format == equationkit::Decimals && (v.decimalPlaces() < 0 || v.decimalPlaces() > maxPlaces))
        return false;
    return equationkit::numberExpression(v, format).maxDigitCount() < 4;
}

// How a choice reads (relation and boundary) and how its graph reads (the same pair: the graph of
// x < 3 is the ray below 3 with an open end, so equal pairs are equal pictures).
using Reading = std::tuple<int, qint64, qint64>;
Reading reading(int relation, const Rational& v)
{
    return {relation, v.num(), v.den()};
}

} // namespace

MOneStepInequalitiesGenerator::MOneStepInequalitiesGenerator()
{
    setStandardDirections("Solve each inequality and graph its solution.");
    setDescription("Solving One-Step Inequalities");
    setSpacing(800);
}

void MOneStepInequalitiesGenerator::buildInequality(const MExpression& x, Built& out) const
{
    out = Built {};
    equationkit::OneStepForms forms;
    forms.negPlusVar = m_bNegPlusVar;
    forms.addNeg = m_bAddNeg;
    forms.subVar = m_bSubVar;
    forms.subNeg = m_bSubNeg;
    forms.negInParen = m_bNegInParen;
    // A decimal product may bound the solution at 0 here.
    equationkit::buildOneStep(x, numberBound(), m_nNumberFormat, m_nComplexity, forms, false, out);
    out.relation = inequalitykit::randomRelation();
    out.letterFirst = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
}

MQuestion* MOneStepInequalitiesGenerator::generateQuestion()
{
    using namespace equationkit;
    using namespace inequalitykit;
    const int format = m_nNumberFormat;
    const int N = numberBound();
    const bool graphing = m_nDirections == SolveAndGraph;
    const MExpression x = randomVariableExpression();
    Built built;
    MInequality problem;
    MInequality key;
    Exact exact;
    bool found = false;
    for (int attempt = 0; attempt < kInequalityAttempts && !found; ++attempt) {
        buildInequality(x, built);
        Side right;
        right.append(numberTerm(built.c, format));
        const MExpression R = right.terms.front().expr;
        problem = built.letterFirst ? MInequality(built.letterExpression, built.relation, R)
                                    : MInequality(R, built.relation, built.letterExpression);
        // The engine's solve is checked against the exact terms: a refused or differing solve never
        // becomes the key (its default 0 <= 0 least of all); the inequality is drawn again.
        found = inequalitykit::exactSolution(
                    built.letterSide, built.c, built.relation, built.letterFirst, exact)
            && exact.value == built.b && readsBack(built.letterSide, x)
            && solvedKey(problem, x, exact, format, key);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKindNumber, built.type, built.a.key(), built.b.key(), built.relation, 0, 0);
    static const char* const complexities[]
        = {" by Adding/Subtracting", " by Multiplying/Dividing", " Containing"};
    static const char* const formats[] = {" Integers", " Fractions", " Decimals"};
    setDescription(CString("Solving One-Step Inequalities") + complexities[m_nComplexity] + formats[format]);
    if (graphing) {
        q->setInstruction("Solve and graph: ");
        setStandardDirections("Solve each inequality and graph its solution.");
    } else {
        q->setInstruction("Solve: ");
        setStandardDirections("Solve each inequality.");
    }
    q->setProblem(MMathList(MMathObject(problem)));

    // A choice: the solved inequality, and in the graph mode its number line beside it.
    auto choice = [&](const MInequality& written, const Exact& graphed, int lowMargin) {
        MMathList line {MMathObject(written)};
        if (graphing) {
            line.append(MMathObject(CString(" :  ")));
            line.append(MMathObject(holdMaths(numberLine(graphed, lowMargin, kAnswerLineInches))));
        }
        return line;
    };
    const int margin = randomInt(2, 8);
    q->setChoice(0, choice(key, exact, margin), true);
    if (graphing && m_bGiveGraph) {
        // The student's blank line; the key lays the answer's intervals over it in red.
        MLineGraph blank = numberLine(exact, margin, kWorkLineInches);
        blank.deleteIntervals();
        q->setNumberLine(new MLineGraph(blank));
    }

    // Distinct as written, and so as pictures.
    std::set<Reading> written {reading(exact.relation, exact.value)};
    const int placesLimit = !percentChance(95) ? 3 : 2;
    const Rational& a = built.a;
    const Rational& c = built.c;
    Exact wrong = exact;
    int reference = built.relation;
    int index = 1;
    for (int attempt = 1; index <= 4; ++attempt) {
        if (attempt > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        if (percentChance(50)) {
            // The direction turned, the strictness kept.
            wrong.relation = relationWith(percentChance(50), isInclusive(reference));
        } else {
            Rational e;
            if (attempt < 50) {
                switch (randomInt(0, 3)) {
                case 0:
                    e = c + a;
                    break;
                case 1:
                    e = c - a;
                    break;
                case 2:
                    e = c * a;
                    break;
                default:
                    e = c / a;
                    break;
                }
            } else {
                do
                    e = drawNumber(-N, N, format, true);
                while ((e - c).abs() < Rational(1));
            }
            if (percentChance(25))
                e = -e;
            wrong.value = e;
        }
        if (!plausible(wrong.value, format, placesLimit))
            continue;
        // Graphed as written: a line showing another set would contradict its own choice.
        const Reading w = reading(wrong.relation, wrong.value);
        if (written.count(w))
            continue;
        const MInequality shown(x, wrong.relation, numberExpression(wrong.value, format));
        if (!q->setChoice(index, choice(shown, wrong, randomInt(2, 8)), false))
            continue;
        written.insert(w);
        reference = wrong.relation;
        ++index;
    }
    q->setSpace(spacing());
    q->scrambleChoices(true);
    return q.release();
}
