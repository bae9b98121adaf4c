#pragma once
// What one custom question is made of: its texts in bracket text, the answer format, the wrapping
// width and the teacher graphs with their on/off flags.  The set and its editor each hold one.
// A graph switched off keeps its contents, so switching it on again brings them back.
#include "custom/musergraphs.h"
#include "foundation/text/cstring.h"

#include <QDateTime>

struct MCustomQuestionSettings
{
    static constexpr int kWrongChoices = 4;
    static constexpr int kSlots = 5;

    int multipleChoice = 0;
    CString questionText;
    CString answerText;
    CString choiceText[kWrongChoices];
    int wrapWholePage = 0;
    int questionHasGraph = 0;
    MUserQuestionGraph questionGraph;
    int answerHasGraph = 0;
    MUserChoiceGraph answerGraph;
    int choiceHasGraph[kWrongChoices] = {0, 0, 0, 0};
    MUserChoiceGraph choiceGraph[kWrongChoices];
    // Only while a question of the page is edited in place; never stored.
    QDateTime lastModified;

    // Slot 0 is the answer, slots 1 to 4 the wrong choices A to D.
    const CString& slotText(int slot) const { return slot == 0 ? answerText : choiceText[slot - 1]; }
    CString& slotText(int slot) { return slot == 0 ? answerText : choiceText[slot - 1]; }
    int& slotHasGraph(int slot) { return slot == 0 ? answerHasGraph : choiceHasGraph[slot - 1]; }
    int slotHasGraph(int slot) const { return slot == 0 ? answerHasGraph : choiceHasGraph[slot - 1]; }
    MUserChoiceGraph& slotGraph(int slot) { return slot == 0 ? answerGraph : choiceGraph[slot - 1]; }
    bool slotHasContent(int slot) const { return !slotText(slot).isEmpty() || slotHasGraph(slot) != 0; }
    bool anyWrongChoice() const;
    // The first text that does not read as bracket text, by the editor's field order (question,
    // answer, choices A to D): -1 when all read.  message tells where it fails.
    int firstUnreadText(QString* message) const;
    // The first text past a limit below, in the same order; -1 when none is.  message tells what
    // to shorten.  With readBack each text's maths is also read back from its record and compared,
    // for the few trees the writer would cut: that takes longer, so it is for OK, not every refresh.
    int firstOverlongText(QString* message, bool readBack = true) const;

    // What a text may hold so that the file keeps the question it makes: the readers refuse longer
    // stacks and lines, and the archive deeper nesting; and past them, the editor and the
    // generator would work for minutes.
    static constexpr int kMaxTextBytes = 100000;
    static constexpr int kMaxTextLines = 10000;
    // Brackets inside brackets, each a step of the reader's recursion.  The levels of objects the
    // file keeps are checked apart, on the laid-out text.
    static constexpr int kMaxBracketDepth = 12;
};

// The message for a text past a limit, empty when it keeps to them.  width is the width in twips
// it is laid out to, graph the graph placed with it (or null).  levelsAbove is how many levels of
// objects an assignment opens above the text's items (negative: the nesting is not checked); with
// readBack the text's record is also read back and compared.
QString overlongTextMessage(const QString& field, const CString& text, int width,
    const MUserChoiceGraph* graph, int levelsAbove, bool readBack);

// Where a bracket text fails to read: false when every maths part reads.  line and column are
// 1-based and count characters; part is the maths part as typed.
bool findUnreadBracketPart(const CString& text, int* line, int* column, QString* part);
// The teacher's message for such a place.
QString unreadBracketMessage(const QString& field, int line, int column, const QString& part);
