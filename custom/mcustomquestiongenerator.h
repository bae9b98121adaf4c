#pragma once
// The set behind "Enter your own question": one question the teacher writes in bracket text, with
// optional teacher graphs, turned into one question each time it generates (only the order of the
// choices changes).  The same class edits a question of the page in place through a temporary set.
#include "custom/mcustomquestionsettings.h"
#include "framework/mgenerator.h"

class MCustomQuestionOptions;
class MExpQuestion;

class MCustomQuestionGenerator : public MGenerator, public MCustomQuestionSettings
{
    KELBOR_DECLARE_SERIAL(MCustomQuestionGenerator)
public:
    static constexpr qint32 kVersion = 3;
    static constexpr qint32 kDuplicateKind = 50;
    static constexpr int kChoiceWidth = 8640;

    MCustomQuestionGenerator();
    ~MCustomQuestionGenerator() override;

    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    QByteArray settingsBytes() override;
    bool isCustomQuestionSet() const override { return true; }
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    MCustomQuestionSettings& settings() { return *this; }
    const MCustomQuestionSettings& settings() const { return *this; }

    // A question without graphs, number lines or work figure whose texts write back as bracket text.
    static bool canEditQuestion(MQuestion* question);
    // Runs the editor on the question's texts and writes the result back into it, keeping its
    // number, space and duplicate key; false when it cannot be edited or the teacher cancels.
    static bool editQuestion(MQuestion* question);
    // Bracket text that prints exactly as the given text, spelled as a teacher would type it where
    // that is sure ("6 + 1 - (3 + 6)" for "(6 + 1) + (-1 (3 + 6))"); else the text itself.
    static CString readableBracketText(const CString& text);
    // The six key values of the duplicate rule for a question text.
    static std::array<qint32, 6> duplicateKeyOf(const CString& questionText);
    // Question text width: the whole printable width or half of it, less the numbering margin.
    static int questionWidth(bool wholePage);

private:
    MCustomQuestionOptions* dialog() const;
};
