#pragma once
// MGenerator: the abstract base of every question set: one topic's questions with the set's texts
// (directions, description), numbering, spacing and options.  A topic derives one class, adds its
// option values as plain members and implements generateQuestion, settingsToDialog and
// dialogToSettings.
//
// Threads: a set belongs to the user-interface thread.  Generation workers use working copies made
// by storing and loading (they read the copies' option members, never a widget); the set itself
// changes during generation only under the controller's mutex.
#include "foundation/objects/clists.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "framework/mplacedbox.h"

#include <QByteArray>
#include <QList>
#include <QPointer>

#include <utility>
#include <vector>

class CArchive;
struct MDividoGeneratorRecord;
class MQuestion;
class MQueryOptions;
class MReadOnlyGenerator;
class QWidget;
namespace topickit {
class FieldTable;
}

class MGenerator : public CObject
{
public:
    static constexpr qint32 kSchema = 3;
    static constexpr int kMaxGenerateAttempts = 6;

    MGenerator();
    MGenerator(const MGenerator&) = delete;
    MGenerator& operator=(const MGenerator&) = delete;
    // Deletes the questions; the options dialog goes through the event loop.
    ~MGenerator() override;

    // The base record; a topic's Serialize calls this first and stores its own fields after it.
    void Serialize(CArchive& ar) override;

    // MQuestion::MultipleChoice or FreeResponse on every question; other values ignored.
    virtual void setAnswerFormat(int format);
    // FormatNotSet for an empty set, the questions' common format, else MixedFormats.
    virtual int answerFormat() const;
    virtual void invalidateLayout();
    // A new question from the set's current option members; owned by the caller.
    virtual MQuestion* generateQuestion() = 0;
    virtual void settingsToDialog() = 0;
    virtual void dialogToSettings() = 0;
    // The topic part of the stored record alone: equal for equal options.
    virtual QByteArray settingsBytes();
    virtual CString description() const { return m_description; }
    virtual CString importedFrom() const { return CString(); }
    virtual CString className() const;
    // A set of the teacher's own questions: it never offers "none of these", is never merged with
    // another set, and its wrappers restore whichever program wrote them.  The custom-question set
    // says yes.
    virtual bool isCustomQuestionSet() const { return false; }
    // Made on first use on the user-interface thread; null for a topic without options.
    virtual MQueryOptions* makeOptionsDialog(QWidget* parent);
    // The stored fields of a topic built on the topic kit, in stored order; null for other sets.
    virtual const topickit::FieldTable* fieldTable() const { return nullptr; }

    // ---- Questions ----
    int questionCount() const { return m_questions.count(); }
    int numberedQuestionCount() const;
    MQuestion* questionAt(int index) const;
    MQuestion* questionByNumber(int n) const;
    bool containsQuestion(const MQuestion* q) const;
    // Refuses invalid questions and duplicates (false: the caller still owns q).
    bool acceptQuestion(MQuestion* q);
    bool containsDuplicate(const MQuestion* q) const;
    bool deleteQuestion(MQuestion* q);
    bool deleteLastQuestion();
    void deleteAllQuestions();
    bool replaceQuestion(MQuestion* old, MQuestion* replacement);
    bool swapQuestions(MQuestion* a, MQuestion* b);
    bool moveQuestion(MQuestion* moved, MQuestion* target);
    // Appends every question to list and empties the set without deleting.
    void moveQuestionsTo(CObList& list);
    // Each new question takes the old one's space and format; beyond old (or without it) the
    // set's trailing space.  Every question gets the set's answers flag.
    void restoreQuestionSettings(const CObList* oldList);

    // One question from the current settings, title-casing the description; at most six tries
    // past invalid content, then "None of these" by the preference.
    MQuestion* generateOne();
    // The question now in old's place: old itself when six tries gave only duplicates.
    MQuestion* regenerateOne(MQuestion* old);

    // ---- Numbering and order ----
    int startNumber() const { return m_startNum; }
    bool setStartNumber(int n);
    // With the preferences' choice letters read once for every set renumbered.
    bool setStartNumber(int n, const QByteArray& letters);
    // As given, renumbering nothing: the undo history puts back what it took.
    void setStoredStartNumber(qint32 n) { m_startNum = n; }
    void renumber();
    void renumber(const QByteArray& letters);
    bool scrambleQuestions();

    // ---- Texts ----
    CString effectiveDirections() const;
    bool hasDirections() const { return !effectiveDirections().isEmpty(); }
    void setDirections(const CString& text);
    const CString& standardDirections() const { return m_directions; }
    void setStandardDirections(const CString& text)
    {
        m_directions = text;
        touchSettings();
    }
    void setDescription(const CString& text)
    {
        m_description = text;
        touchSettings();
    }
    const CString& customDirections() const { return m_customDirections; }
    bool usesCustomDirections() const { return m_useCustomDirections != 0; }
    void setCustomDirections(const CString& text, bool use);
    // The texts an options dialog may change while the teacher is still deciding: a cancelled
    // dialog puts them back.
    struct TextsSnapshot
    {
        CString description;
        CString directions;
    };
    TextsSnapshot textsSnapshot() const { return {m_description, m_directions}; }
    void restoreTexts(const TextsSnapshot& texts);

    // ---- Set-wide settings ----
    bool answersRevealed() const { return m_answersRevealed != 0; }
    void setAnswersRevealed(bool revealed);
    int spacing() const { return m_spaceTrailing; }
    void setSpacing(int twips);
    void adjustSpacing(int delta);
    void setChoiceCount(int n);
    void scrambleChoices();

    bool allQuestionsHaveFormat(int format) const;
    bool containsNodeType(int kind) const;
    bool containsGraphics() const;
    // 0 none, 1 some, 2 all questions have a "None of these" position.
    int noneOfTheseUse() const;
    // Fills what the assessment service is told about the set (not its questions).  Directions
    // that cannot be written as LaTeX stay empty, with a warning in the log.
    void makeDividoRecord(MDividoGeneratorRecord& record);

    MPlacedBox& directionsBox() { return m_directionsBox; }

    // Moves with every change of the set's own stored fields (its settings and texts, not its
    // questions nor its first number) and never takes a value twice in the process: the undo
    // history keeps the set's record under it with its questions' revisions.  What changes a
    // topic's settings outside the options dialog calls touchSettings.
    quint64 settingsRevision() const { return m_settingsRevision; }
    void touchSettings();

    // ---- Copies ----
    void copyFrom(const MGenerator& other);
    QByteArray bytesWithoutQuestions();
    // count deep copies (store and load) without the questions, appended to out, owned by the
    // caller.  The set's questions are moved aside for the copy and put back.
    void makeWorkingCopies(QList<MGenerator*>& out, int count);
    // One such copy.
    MGenerator* cloneWithoutQuestions();
    // A new wrapper holding copies of the questions and this set's own record.
    MReadOnlyGenerator* toReadOnly();
    // The same wrapper for storing alone, holding this set's own questions (none copied) until
    // takeBackQuestions gives them back; meanwhile the set has none.
    MReadOnlyGenerator* lendToReadOnly();
    void takeBackQuestions(MGenerator& wrapper);
    // The wrapper's record of its questions' format: 1 when the first is not free response.
    static int problemTypeOf(const CObList& questions);
    // Object levels an assignment opens above the record of each of its sets: the list of sets.
    static constexpr int kLevelsAboveInAssignment = 1;
    // The levels of objects the set takes as an assignment stores it (its wrapper, below the list
    // of sets).  An assignment stores and reads back only sets within
    // CArchive::maxThreadObjectDepth.
    int depthInAssignment();

    // The dialog, made on first use (user-interface thread); null for a topic without one.
    MQueryOptions* optionsDialog();
    MQueryOptions* existingOptionsDialog() const;
    // Reads another set's dialog without owning it: the examples of a dialog come from a copy of
    // its set that borrows the dialog to take its members.
    void borrowOptionsDialog(MQueryOptions* dialog);
    // Parent of option dialogs and progress windows (the main window once there is one).
    static void setDialogParent(QWidget* parent);
    static QWidget* dialogParent();

protected:
    // One question as generateOne asks for it; a set whose stored settings may hold a combination
    // its questions cannot be made from repairs a copy of them around generateQuestion here.
    virtual MQuestion* generateFromSettings() { return generateQuestion(); }
    // The base record without going through the topic's Serialize.
    void serializeBase(CArchive& ar);
    const CObList& questionList() const { return m_questions; }

private:
    friend class MReadOnlyGenerator;

    // The list is what is stored; the vector mirrors it so that questionAt need not walk it.
    // Every change of the list ends with indexQuestions (an append may push onto both).
    void indexQuestions();
    void restoreQuestions(CObList& aside);

    CObList m_questions;
    std::vector<MQuestion*> m_index;
    qint32 m_startNum = 0;
    quint64 m_settingsRevision = 0;
    CString m_directions;
    qint32 m_answersRevealed = 0;
    qint32 m_spaceTrailing = 480;
    CString m_customDirections;
    qint32 m_useCustomDirections = 0;
    CString m_description;
    MPlacedBox m_directionsBox;
    QPointer<MQueryOptions> m_optionsDialog;
    bool m_ownsDialog = false;
};

// Sets' questions lent to the read-only wrappers a store writes (MGenerator::lendToReadOnly): each
// goes back to its set when this goes, on every way out.  It must go before the wrappers do.
class MLentQuestions
{
public:
    explicit MLentQuestions(int sets = 1);
    ~MLentQuestions();
    MLentQuestions(const MLentQuestions&) = delete;
    MLentQuestions& operator=(const MLentQuestions&) = delete;

    MReadOnlyGenerator* lend(MGenerator& set);

private:
    std::vector<std::pair<MGenerator*, MReadOnlyGenerator*>> m_lent;
};

// Title case for descriptions: small words stay lower case after the first word, fixed phrases
// keep their own spelling, the first letter of every other word is raised.  Safe on any thread.
CString titleCase(const CString& text);
