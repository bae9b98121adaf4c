#pragma once
// MExpQuestion: the question every topic builds.  A problem on one line of printable maths, five
// choice lists with the index of the correct one, optional figures for the work area, the answer
// and the multiple-choice form, and an optional special answer for free response.  The same object
// serves both answer formats.
//
// "None of these" is a position: the choice stored at choiceIsNoneOfThese() keeps its content but
// is shown and compared as the text "None of these".
//
// The graph, number line and answer graph arrive only in stored records; they are stored, copied
// and painted like the rest.
#include "framework/mquestion.h"
#include "notation/mmathlist.h"

#include <memory>

class MGraph;
class MLineGraph;
class MMathObject;
class MShape;

// Positions of the shown choices in an arrangement, relative to nothing: x and baseline y in
// twips, and the size of the whole arrangement.
struct MChoiceArrangement
{
    int x[5] = {0, 0, 0, 0, 0};
    int y[5] = {0, 0, 0, 0, 0};
    int width = 0;
    int height = 0;
    bool ok = false;
};

class MExpQuestion : public MQuestion
{
    KELBOR_DECLARE_SERIAL(MExpQuestion)
public:
    static constexpr qint32 kSchema = 4;
    static constexpr int kAnswerColour = 0x000A0AFF; // RGB(255, 10, 10) as 0x00BBGGRR

    MExpQuestion();
    explicit MExpQuestion(const MQuestion& other);
    MExpQuestion(const MExpQuestion& other);
    ~MExpQuestion() override;

    void Serialize(CArchive& ar) override;
    // The copy constructor for this class itself; a subclass goes through its own class record.
    MQuestion* clone() const override;

    // The base count, then the correct answer moves to a random shown position.
    int setChoiceCount(int n) override;
    void invalidateLayout() override;
    bool hasInvalidContent() const override;
    bool containsNodeType(int kind) const override;
    bool containsGraphics() const override;
    MDividoQuestionRecord* makeDividoRecord(MDividoPartMaker& maker) override;
    void scrambleChoices(bool singlePass) override;
    MIntPoint paintQuestion(
        QPainter* painter, MIntPoint origin, bool measureOnly, bool printNumber, bool gridChoices) override;
    MIntPoint paintAnswerEntry(QPainter* painter, MIntPoint origin, bool measureOnly) override;

    void copyContent(const MExpQuestion& other);
    void setDefaults();
    void resetChoices();

    void setProblem(const MMathList& problem);
    MMathList problem() const { return m_problem; }
    const MMathList& problemRef() const { return m_problem; }
    // False (nothing stored) for an index outside 0..4 or a choice equal to one at a lower position.
    bool setChoice(int index, const MMathList& choice, bool isCorrect);
    bool setChoice(int index, const MMathObject& item, bool isCorrect);
    bool choice(int index, MMathList& out) const;
    const MMathList& choiceRef(int index) const { return m_choices[index]; }
    // The list a position shows: "None of these" at that position, else the choice.
    MMathList shownChoice(int index) const;
    int correctIndex() const { return m_correctIndex; }

    void setWorkShape(const MShape& shape);
    void setWorkShape(MShape* shape);
    void setAnswerShape(const MShape& shape);
    void setAnswerShape(MShape* shape);
    void setMultipleChoiceShape(MShape* shape);
    // Owned by the question from here on; null removes.
    void setGraph(MGraph* graph);
    void setNumberLine(MLineGraph* line);
    void setAnswerGraph(MGraph* graph);
    const MGraph* graph() const { return m_graph.get(); }
    const MLineGraph* numberLine() const { return m_numberLine.get(); }
    const MGraph* answerGraph() const { return m_answerGraph.get(); }
    const MShape* workShape() const { return m_workShape.get(); }
    const MShape* answerShape() const { return m_answerShape.get(); }
    const MShape* multipleChoiceShape() const { return m_mcShape.get(); }
    void setAlwaysShowWorkShape(int flag)
    {
        m_alwaysShowWorkShape = flag;
        touchContent();
    }
    void setStillShowAnswerWithWorkShape(int flag)
    {
        m_stillShowAnswerWithWorkShape = flag;
        touchContent();
    }
    int alwaysShowWorkShape() const { return m_alwaysShowWorkShape; }
    int stillShowAnswerWithWorkShape() const { return m_stillShowAnswerWithWorkShape; }
    void setSpecialAnswer(const MMathList& answer)
    {
        m_specialAnswer = answer;
        touchContent();
    }
    const MMathList& specialAnswer() const { return m_specialAnswer; }
    void setExporting(bool exporting) { m_exporting = exporting ? 1 : 0; }

    // Stacked height of the choices measured against the page; cuts the available choices
    // (never below two or the correct position) when they would overrun it.
    void fitChoicesToPage();

    bool canEditAsText() const;
    CString problemText() const;
    CString choiceText(int index) const;

    // ---- Painting parts ----
    MMathList shownAnswer() const;
    // Label and choice side by side, for each position.
    MBoxSize choiceBox(QPainter* painter, int index) const;
    MChoiceArrangement layoutChoicesInRow(QPainter* painter, int startX, int startY, int available) const;
    MChoiceArrangement tryChoiceGrid(
        QPainter* painter, int first, int second, bool force, int startX, int startY, int available) const;
    MChoiceArrangement layoutChoicesInGrid(
        QPainter* painter, bool force, int startX, int startY, int available) const;
    bool choicesFitInGrid(int width) const;

private:
    struct Box;
    // The parts' places, from the box kept for what they are measured for, or measured now.
    const Box& measuredBox(QPainter* painter, bool printNumber, bool gridChoices);
    // What the first line begins with: the number and the instruction, as shown.
    QString numberLabel(bool printNumber) const;
    // The box measured for other numbers would measure the same for these (then it takes them).
    bool renumberedAlike(QPainter* painter, Box& box) const;
    // The measure of what the first line begins with.
    MBoxSize labelBox(QPainter* painter, bool printNumber) const;
    void paintBox(QPainter* painter, const Box& box, MIntPoint origin) const;
    void drawChoice(QPainter* painter, int index, int x, int y) const;
    void drawStar(QPainter* painter, int rightX, int y) const;
    // The first graph or number line of the correct choice, or null.
    const MGraph* correctChoiceGraph() const;
    const MLineGraph* correctChoiceNumberLine() const;
    // What the correct choice writes before its number line (" :  " left out), as the key labels it.
    MMathList correctChoiceWriting() const;

    MMathList m_problem;
    MMathList m_choices[5];
    std::unique_ptr<MGraph> m_graph;
    std::unique_ptr<MLineGraph> m_numberLine;
    std::unique_ptr<MGraph> m_answerGraph;
    std::unique_ptr<MShape> m_workShape;
    qint32 m_alwaysShowWorkShape = 0;
    std::unique_ptr<MShape> m_answerShape;
    std::unique_ptr<MShape> m_mcShape;
    MMathList m_specialAnswer;
    qint32 m_stillShowAnswerWithWorkShape = 0;
    qint32 m_correctIndex = 0;
    quint8 m_exporting = 0;
    // Never copied: a copy measures for itself.
    std::unique_ptr<Box> m_box;
    // The problem's and each choice's own measure, without the labels that renumbering changes:
    // a box measured again for new labels takes them from here.  Never copied either.
    struct PartSizes;
    mutable std::unique_ptr<PartSizes> m_partSizes;
    PartSizes& partSizes(QPainter* painter) const;
    MBoxSize problemSize(QPainter* painter) const;
    MBoxSize choiceSize(QPainter* painter, int index) const;
};

// "None of these" as a one-item list.
MMathList noneOfTheseList();
