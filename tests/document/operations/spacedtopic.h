#pragma once
// A question set of questions with fixed sizes, so that the tests of whole-document operations do
// not depend on fonts.  Every question carries the name of the set it was made in ("A3"), which
// survives scrambling and tells where each question came from.
#include "document/mdocument.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"

#include <QStringList>

class MSpacedQuestion : public MExpQuestion
{
    KELBOR_DECLARE_SERIAL(MSpacedQuestion)
public:
    MSpacedQuestion() = default;
    MSpacedQuestion(const MSpacedQuestion& other) = default;

    void Serialize(CArchive& ar) override;
    bool hasInvalidContent() const override { return false; }
    void scrambleChoices(bool) override { }
    MIntPoint paintQuestion(
        QPainter* painter, MIntPoint origin, bool measureOnly, bool printNumber, bool gridChoices) override;
    MIntPoint paintAnswerEntry(QPainter* painter, MIntPoint origin, bool measureOnly) override;

    qint32 height = 1000;
    CString label;
};

class MSpacedTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MSpacedTopic)
public:
    void Serialize(CArchive& ar) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override { }
    void dialogToSettings() override { }

    qint32 questionHeight = 1000;
    // Not stored: names the questions this object makes.
    CString name;
};

// Reports itself as a custom-question set, which is never merged and keeps its count.
class MCustomLikeTopic : public MSpacedTopic
{
public:
    bool isCustomQuestionSet() const override { return true; }
};

namespace opstest {

// Appends a set of count questions named name1, name2, ... with the directions.
MSpacedTopic* addSet(MDocument& document, const char* name, const char* directions, int count,
    int height = 1000, MSpacedTopic* set = nullptr);
// Every set as its question labels joined: "A1 A2|B1".
QString layout(const MDocument& document);
// The message sink outside the tests that expect messages.
void failOnMessage(const QString& title, const QString& text);

} // namespace opstest
