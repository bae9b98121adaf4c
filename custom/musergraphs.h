#pragma once
// Teacher graphs: a plane framed by MGraphSettings with the teacher's own command lines drawn on
// it.  A custom question has one question graph and one choice graph for its answer and for each
// wrong choice; they are stored only inside the custom question's record.
#include "custom/mgraphsettings.h"
#include "graphs/musergraphelements.h"

class CArchive;
class MExpQuestion;
class MMathList;

class MUserChoiceGraph
{
public:
    static constexpr qint32 kVersion = 1;
    static constexpr double kSide = 1872.0;

    MUserChoiceGraph();
    MUserChoiceGraph(const MUserChoiceGraph& other);
    MUserChoiceGraph& operator=(const MUserChoiceGraph& other);
    virtual ~MUserChoiceGraph();

    virtual void Serialize(CArchive& ar);

    // The choice's list and the graph stacked, as a list of that one stacked item.
    MMathList placeWithText(const MMathList& text);
    // The example state of the editor.
    void reset();

    MGraphSettings settings;
    qint32 graphBelowText = 1;
    MUserGraphElementList elements;
};

class MUserQuestionGraph
{
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kAnswerColor = 0x0000FF;

    MUserQuestionGraph();
    MUserQuestionGraph(const MUserQuestionGraph& other);
    MUserQuestionGraph& operator=(const MUserQuestionGraph& other);
    virtual ~MUserQuestionGraph();

    virtual void Serialize(CArchive& ar);

    // Joins the graph to the problem, or makes it the question's work figure with the answer lines
    // on a bare plane as the answer figure.
    void attachTo(MExpQuestion* question);
    void reset();

    MGraphSettings settings;
    qint32 partOfQuestion = 1;
    qint32 alwaysShow = 1;
    qint32 graphBelowText = 1;
    MUserGraphElementList questionElements;
    MUserGraphElementList answerElements;
};

// The plane of settings with the lines drawn on it; owned by the caller.
MGeometryGraph* drawTeacherGraph(const MGraphSettings& settings, MUserGraphElementList& lines);
// A line of one figure item that takes the graph over.
MMathList graphLine(MGeometryGraph* graph);
// first above second, as a list holding the one stacked item.
MMathList stacked(const MMathList& first, const MMathList& second);
