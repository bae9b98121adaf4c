#pragma once
// A question set of questions with fixed sizes, so that pagination tests do not depend on fonts:
// every question measures width x height twips and paints its label ("Question 3") at its origin;
// every answer entry measures answerWidth x answerHeight and paints "Answer 3".  Stored, it comes
// back as an expression question with the base fields, as every question of a file does.
#include "document/mdocument.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"

class MFixedQuestion : public MExpQuestion
{
    KELBOR_DECLARE_SERIAL(MFixedQuestion)
public:
    MFixedQuestion() = default;
    MFixedQuestion(int widthValue, int heightValue, const CString& labelText);
    MFixedQuestion(const MFixedQuestion& other) = default;

    void Serialize(CArchive& ar) override;
    bool hasInvalidContent() const override { return false; }
    void scrambleChoices(bool) override { }
    MIntPoint paintQuestion(
        QPainter* painter, MIntPoint origin, bool measureOnly, bool printNumber, bool gridChoices) override;
    MIntPoint paintAnswerEntry(QPainter* painter, MIntPoint origin, bool measureOnly) override;

    qint32 width = 4320;
    qint32 height = 1000;
    qint32 answerWidth = 2000;
    qint32 answerHeight = 300;
    CString label;
    // Pages painted on, in order (the page of the placement when painted).
    mutable QList<int> paintedPages;
    mutable int measureCount = 0;
    // Where answer entries were painted.
    QList<MIntPoint> answerOrigins;
};

class MFixedTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MFixedTopic)
public:
    MFixedTopic();
    void Serialize(CArchive& ar) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override { }
    void dialogToSettings() override { }

    qint32 questionWidth = 4320;
    qint32 questionHeight = 1000;
    qint32 nextKey = 0;
};

namespace documenttest {

// Appends a set of count questions of the size with the directions (empty: none) and returns it.
MFixedTopic* addFixedSet(
    MDocument& document, const char* directions, int count, int height, int width = 4320);
// All questions of the document in order.
QList<MFixedQuestion*> fixedQuestions(const MDocument& document);

} // namespace documenttest
