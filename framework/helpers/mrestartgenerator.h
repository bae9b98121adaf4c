#pragma once
// The bases of the newer topics between MGenerator and the topic classes:
//   MGenerator <- MDeferredChoicesGenerator <- { MStandardGenerator <- MRestartGenerator <-
//   MModernGenerator<Options>, MMeasurementGenerator }.
// A pool of ready-made wrong answers handed to the question later, a second pool of owned objects,
// the free-response / multiple-choice switch, and a generation loop that builds a question in parts
// and starts over whenever a part fails. None of them adds to the stored record of a set; the pools
// and the question under construction are scratch state of one generation call.
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"

#include <array>
#include <memory>
#include <vector>

class MExpQuestion;

class MDeferredChoicesGenerator : public MGenerator
{
public:
    MDeferredChoicesGenerator();
    ~MDeferredChoicesGenerator() override;

    void addDeferredChoice(const MMathList& choice);
    void clearDeferredChoices();
    int deferredChoiceCount() const { return int(m_deferredChoices.size()); }
    // Offers pooled answers to q's choices from position next on, advancing next past each one q
    // takes, until next reaches 5. Mode 2 and 4 walk the pool in a random order; modes 3 and 4 offer
    // each answer only with a chance of percent %.
    void useDeferredChoices(int& next, MExpQuestion* q, int mode, int percent);

private:
    std::vector<std::unique_ptr<MMathList>> m_deferredChoices;
};

class MMeasurementGenerator : public MDeferredChoicesGenerator
{
public:
    MMeasurementGenerator();
    ~MMeasurementGenerator() override;

    // The pooled answers, then every owned object.
    virtual void clearPools();
    // Takes ownership; null is ignored.
    void addPooledObject(CObject* object);
    int pooledObjectCount() const { return int(m_pooledObjects.size()); }
    CObject* pooledObjectAt(int i) const { return m_pooledObjects[size_t(i)].get(); }

private:
    std::vector<std::unique_ptr<CObject>> m_pooledObjects;
};

class MStandardGenerator : public MDeferredChoicesGenerator
{
public:
    // For 8 and 9 only: every question, then the set's own switch, then the dialog follows.
    void setAnswerFormat(int format) override;

    // 1 multiple choice, 0 free response.
    qint32 multipleChoice = 0;
};

class MRestartGenerator : public MStandardGenerator
{
public:
    // Draws for one wrong-answer position before the question is started over.
    static constexpr int kWrongAnswerDraws = 200;
    // Fresh starts of one generateQuestion call before it gives up with null: a topic that can never
    // complete a question is refused through the generation's stall path instead of hanging a worker.
    static constexpr int kMaxRestarts = 2000;

    MRestartGenerator();
    ~MRestartGenerator() override;

    // Builds, configures, completes and collects wrong answers until a question is whole; its choices
    // are scrambled once. Owned by the caller; null when every restart failed.
    MQuestion* generateQuestion() override;

protected:
    // Fills problem, answer and the key parts (and, as it likes, the pool), or asks for a restart.
    // With answerOnly only the answer matters.
    virtual void buildProblemAndAnswer(int answerOnly) = 0;
    // Finishes the question after its common parts are set.
    virtual void completeQuestion() = 0;
    // One wrong-answer candidate; may ask for a restart. By default an integer from 1 to 10.
    virtual void makeWrongAnswer(MMathList& out);

    // The question under construction; null outside a generation call.
    MExpQuestion* question() const { return m_question.get(); }

    MMathList problem;
    MMathList answer;
    // The second to seventh numbers of the duplicate key.
    std::array<qint32, 6> keyParts {};
    // The first number of the duplicate key: the topic's kind; the build step never clears it.
    qint32 keyKind = 0;
    // 2 to 5.
    qint32 choiceCount = 5;
    bool restartRequested = false;
    // How pooled answers are used: see useDeferredChoices.
    qint32 deferredMode = 1;
    qint32 deferredPercent = 50;
    // 0 makeWrongAnswer, 1 the answer of another problem built for the purpose, 2 none added here.
    qint32 wrongAnswerSource = 0;

private:
    // A fresh problem and question; false when every try asked for a restart or held an illegal item.
    bool buildProblem(int answerOnly);
    void configureQuestion();
    // False when the question must be started over (it is then deleted).
    bool collectWrongAnswers();
    bool nextWrongAnswer(MMathList& candidate);

    std::unique_ptr<MExpQuestion> m_question;
};

// The restart base typed by its topic's options dialog (a class derived from MQueryOptions with a
// constructor taking the parent widget).
template <class Options> class MModernGenerator : public MRestartGenerator
{
public:
    MQueryOptions* makeOptionsDialog(QWidget* parent) override { return new Options(parent); }
    // The dialog when it exists (never made here, so safe on a worker's copy).
    Options* options() const { return dynamic_cast<Options*>(existingOptionsDialog()); }
};
