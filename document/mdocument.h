#pragma once
// MDocument: the assignment being edited.  Its state and page geometry are MDocumentCore's, its
// pagination MDocumentPagination's and its storage MDocumentStorage's; here are the operations on
// its sets and their questions.  It knows nothing of the screen and reports changes through
// changed() and paperChanged().
#include "document/mdocumentstorage.h"
#include "framework/msetediting.h"

#include <functional>

class MGeneratorThreadController;

// What Regenerate All tells and asks while the workers run; both on the user-interface thread.
struct MRegenerateHooks
{
    // Questions done of all wanted, a few times a second and once at the end.
    std::function<void(int done, int total)> progress;
    // A run that ended short (a topic ran out of distinct questions): true tries those sets again.
    std::function<bool(int done, int total)> keepTrying;
};

// Asked when the sets after one whose directions changed had been sharing them: true changes
// theirs too.
using SharedDirectionsAsker = std::function<bool()>;

class MDocument : public MDocumentStorage
{
    Q_OBJECT
public:
    explicit MDocument(QObject* parent = nullptr);

    void resetToNew();
    // Takes the assignment of the file when all of it loads (false leaves this one as it was),
    // numbers its questions as the preferences say and marks it unmodified: one change.
    bool openAssignment(const QString& path, QString* error = nullptr);

    // ---- Set and question operations ----
    void renumberQuestions();
    bool scrambleQuestions();
    void scrambleChoices();
    void setAnswerFormat(int format);
    void setSpacing(int space);
    // Spreads the empty space at the bottom of each of the first pageCount pages over that page's
    // questions (-1: every page); no question changes page.  Fitting to a page count does the same.
    void respace(int pageCount);
    void setChoiceCount(int n);
    void groupSimilarSets();
    int totalQuestionCount() const;
    int nonEmptySetCount() const;
    bool allQuestionsHaveFormat(int format) const;
    int commonQuestionSpace() const;
    // Every set is a custom-question or a read-only set (true with no sets).
    bool onlyCustomOrReadOnlySets() const;
    // All of the above in one walk of the sets, for the window's actions after every edit.
    struct Summary
    {
        int questions = 0;
        int nonEmptySets = 0;
        bool allFreeResponse = true;
        bool allMultipleChoice = true;
        int commonQuestionSpace = -1;
        bool onlyCustomOrReadOnlySets = true;
    };
    Summary summary() const;
    // Regenerates the questions of every set but the read-only ones on worker threads, each keeping
    // its position's space and format, and returns when they are done; no dialog (the shell shows
    // the progress it is told).  Generation cannot be cancelled.  True when some set had questions.
    bool regenerateAll(const MRegenerateHooks& hooks = {});
    // Starts the controller's jobs and returns when they are done and their sets have their new
    // questions, telling the hooks as Regenerate All does.
    static void runGeneration(MGeneratorThreadController& controller, const MRegenerateHooks& hooks = {});
    MGenerator* generatorOf(const MQuestion* question) const;
    MQuestion* questionByNumber(int number) const;
    // Editing: the editor holds the set's options with the teacher; each continue makes a new set
    // after it.  Without an asker the sets after it keep their directions.
    bool editGenerator(
        MGenerator* set, const SetOptionsEditor& editor, const SharedDirectionsAsker& askShared = {});
    bool changeDirections(MGenerator* set, const CString& oldDirections, const CString& newDirections,
        const SharedDirectionsAsker& askShared);
    // The question an asker puts to the teacher.
    static QString sharedDirectionsTitle();
    static QString sharedDirectionsText();

public slots:
    bool toggleAnswers();
};
