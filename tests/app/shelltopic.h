#pragma once
// A small topic for the shell's tests: numbered questions "Shell question k" with five choices,
// an options dialog of the framework's usual form, and helpers that answer that dialog.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"

#include <QString>

class MDocument;

#include <functional>

class MShellTestTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MShellTestTopic)
public:
    MShellTestTopic();
    void Serialize(CArchive& ar) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override { }
    void dialogToSettings() override { }
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    qint32 base = 7000;
    // Above 0: the topic can make only this many distinct questions.
    qint32 distinct = 0;
};

class MShellTestTopicDlg : public MQueryOptions
{
public:
    explicit MShellTestTopicDlg(QWidget* parent = nullptr);
};

namespace shelltest {

// What the teacher does in the next options dialog: the quantity typed and the button pressed
// ("ok", "addContinue" or "cancel").  The quantity box's text when the dialog opened is recorded.
struct DialogAnswer
{
    QString quantity;
    QString button;
    QString* seenQuantity = nullptr;
};
// Answers every options dialog that opens, in turn, while the list lasts.
void answerOptionsDialogs(const QList<DialogAnswer>& answers);
// Runs until no modal widget is open or the time runs out.
void waitForNoModal(int ms = 20000);
// Every question of the document in order.
QStringList questionTexts(MDocument& document);

} // namespace shelltest
