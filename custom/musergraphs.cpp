/*
 * Holds a teacher's plane settings and command lines, stores them in an archive and puts the drawn
 * graph into a choice or a question. Both classes draw through drawTeacherGraph, then wrap the
 * graph with graphLine and join it to the text with stacked. A question graph can instead become
 * the question's work figure, with a second plane for the answer lines. Each Serialize reads its
 * fields in the order it writes them, so the two branches have to change together.
 */
#include "musergraphs.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/mexpquestion.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

namespace {

// Folds any nonzero value to 1, so a stored 5 loads as 1 and the flags hold 0 or 1 after reading.
qint32 flag(qint32 v)
{
    return v ? 1 : 0;
}

void resetLines(MUserGraphElementList& lines, int color)
{
    // The count is raised first, so that the colour, text and width below reach both starting
    // lines.
    lines.ensureCount(2);
    lines.setAllColors(color);
    lines.setAllTexts(CString());
    lines.setAllWidths(1.0);
}

void resetFrame(MGraphSettings& settings, double side)
{
    settings.setSize(side, side);
    settings.setWindow(-8, 8, -8, 8);
    settings.setOptions(true, true, false, true, false);
}

} // namespace

MGeometryGraph* drawTeacherGraph(const MGraphSettings& settings, MUserGraphElementList& lines)
{
    MGeometryGraph* graph = settings.makeGraph();
    lines.drawOnto(*graph);
    return graph;
}

MMathList graphLine(MGeometryGraph* graph)
{
    MMathList line;
    line.appendShape(graph);
    return line;
}

MMathList stacked(const MMathList& first, const MMathList& second)
{
    auto* stack = new MVerticalList;
    stack->addLine(first);
    stack->addLine(second);
    MMathList out;
    out.appendOwned(new MMathObject(stack));
    return out;
}

// ---- Choice graph ----

MUserChoiceGraph::MUserChoiceGraph()
{
    settings.setSize(kSide, kSide);
}

// Members are copied one by one here and in operator=, so a new field must be added to both and to
// Serialize.
MUserChoiceGraph::MUserChoiceGraph(const MUserChoiceGraph& other)
    : settings(other.settings)
    , graphBelowText(other.graphBelowText)
    , elements(other.elements)
{
}

MUserChoiceGraph& MUserChoiceGraph::operator=(const MUserChoiceGraph& other)
{
    if (this != &other) {
        settings = other.settings;
        graphBelowText = other.graphBelowText;
        elements = other.elements;
    }
    return *this;
}

MUserChoiceGraph::~MUserChoiceGraph() = default;

void MUserChoiceGraph::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar << kVersion << graphBelowText;
    } else {
        qint32 version = 0;
        ar >> version;
        // A newer record is refused before anything after its version number is read, since its
        // layout is unknown here.
        if (version > kVersion)
            throwFutureVersion();
        ar >> graphBelowText;
        graphBelowText = flag(graphBelowText);
    }
    settings.Serialize(ar);
    elements.Serialize(ar);
}

MMathList MUserChoiceGraph::placeWithText(const MMathList& text)
{
    // Every call draws a fresh graph, and graphLine hands it to the list, so nothing is left to
    // delete.
    const MMathList graph = graphLine(drawTeacherGraph(settings, elements));
    return graphBelowText ? stacked(text, graph) : stacked(graph, text);
}

void MUserChoiceGraph::reset()
{
    resetFrame(settings, kSide);
    graphBelowText = 1;
    resetLines(elements, MUserGraphElement::kDefaultColor);
}

// ---- Question graph ----

MUserQuestionGraph::MUserQuestionGraph() = default;

MUserQuestionGraph::MUserQuestionGraph(const MUserQuestionGraph& other)
    : settings(other.settings)
    , partOfQuestion(other.partOfQuestion)
    , alwaysShow(other.alwaysShow)
    , graphBelowText(other.graphBelowText)
    , questionElements(other.questionElements)
    , answerElements(other.answerElements)
{
}

MUserQuestionGraph& MUserQuestionGraph::operator=(const MUserQuestionGraph& other)
{
    if (this != &other) {
        settings = other.settings;
        partOfQuestion = other.partOfQuestion;
        alwaysShow = other.alwaysShow;
        graphBelowText = other.graphBelowText;
        questionElements = other.questionElements;
        answerElements = other.answerElements;
    }
    return *this;
}

MUserQuestionGraph::~MUserQuestionGraph() = default;

void MUserQuestionGraph::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar << kVersion << partOfQuestion << alwaysShow << graphBelowText;
    } else {
        qint32 version = 0;
        ar >> version;
        if (version > kVersion)
            throwFutureVersion();
        ar >> partOfQuestion >> alwaysShow >> graphBelowText;
        partOfQuestion = flag(partOfQuestion);
        alwaysShow = flag(alwaysShow);
        graphBelowText = flag(graphBelowText);
    }
    settings.Serialize(ar);
    questionElements.Serialize(ar);
    answerElements.Serialize(ar);
}

// Does nothing for a null question. With partOfQuestion set, only the problem changes, and
// answerElements and alwaysShow take no part.
void MUserQuestionGraph::attachTo(MExpQuestion* question)
{
    if (!question)
        return;
    MGeometryGraph* graph = drawTeacherGraph(settings, questionElements);
    if (!partOfQuestion) {
        question->setWorkShape(graph);
        // The answer figure lies over the work figure, so it carries only the answer lines.
        MGeometryGraph* answer = settings.makeGraph();
        // Clears what makeGraph put on the plane. This has to happen before the answer lines are
        // drawn, or they would go too.
        answer->deleteAllChildren();
        answerElements.drawOnto(*answer);
        question->setAnswerShape(answer);
        question->setAlwaysShowWorkShape(alwaysShow);
        return;
    }
    // Copied first, because setProblem replaces the list that the stack is built from.
    const MMathList problem = question->problem();
    const MMathList line = graphLine(graph);
    question->setProblem(graphBelowText ? stacked(problem, line) : stacked(line, problem));
}

void MUserQuestionGraph::reset()
{
    resetFrame(settings, 2880.0);
    partOfQuestion = 1;
    alwaysShow = 1;
    graphBelowText = 1;
    resetLines(questionElements, MUserGraphElement::kDefaultColor);
    resetLines(answerElements, kAnswerColor);
}
