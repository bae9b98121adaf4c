#pragma once
// A topic with controllable outcomes that drives the framework in tests and benchmarks: valid
// questions with fresh keys, invalid ones, duplicates, a limited number of distinct questions, slow
// or CPU-bound generation, and a gate that holds one question back until the test lets it go.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"

#include <QSemaphore>

#include <atomic>

class QCheckBox;
class QComboBox;

class MTestTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MTestTopic)
public:
    enum Outcome : qint32 { Valid = 0, Invalid = 1, Duplicate = 2, Gated = 3 };

    MTestTopic();
    void Serialize(CArchive& ar) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // Options: plain members that workers read from their copies.
    qint32 outcome = Valid;
    // Distinct keys 0 .. distinct-1 in turn; 0: every question new.
    qint32 distinct = 0;
    qint32 delayMs = 0;
    // Iterations of arithmetic per question (CPU-bound benchmarks).
    qint32 work = 0;
    qint32 level = 1;
    qint32 withChoices = 1;

    // Process-wide controls of the test.
    static std::atomic<int> counter;
    static std::atomic<int> generated;
    // Gated: the first question waits on gate, then carries a fresh key; every other one is a
    // duplicate of key 0 until gateOpen is set.
    static QSemaphore gate;
    static std::atomic<bool> gateTaken;
    static std::atomic<bool> gateOpen;
    static void resetControls();
};

// No Q_OBJECT: it adds no signals or slots, and the test folders run no moc.
class MTestTopicDlg : public MQueryOptions
{
public:
    explicit MTestTopicDlg(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;

    int level = 1;
    int withChoices = 1;
    QComboBox* levelBox = nullptr;
    QCheckBox* choicesBox = nullptr;
};
