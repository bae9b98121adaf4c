#pragma once
// Operations on a whole assignment: fitting it to a page count by changing the space below the
// questions, regrouping, consolidating and scrambling its sets, the variation applied between
// printed versions, and scaling it to a number of questions.  Each is a free function of the
// document, so the main window's commands and the print command call the same code.
//
// Lengths are fractional page counts of the questions alone (no answer key); spaces are twips.
#include <QList>
#include <QString>

#include <functional>

class MDocument;
class MGenerator;
class MRegenerateThreadController;

namespace docops {

// ---- Fitting to a page count ----

// Every question's space, set by set in document order, and every set's trailing space: what the
// fit changes, so that Cancel gives back both.
struct MSpaceSnapshot
{
    QList<int> questionSpaces;
    QList<int> setSpacings;
};
QList<int> questionSpaces(const MDocument& document);
// Gives the spaces back in the same order; extra entries are ignored, missing ones leave a space.
void restoreQuestionSpaces(MDocument& document, const QList<int>& spaces);
MSpaceSnapshot spaceSnapshot(const MDocument& document);
void restoreSpaceSnapshot(MDocument& document, const MSpaceSnapshot& snapshot);

// Results of the length question.
enum LengthAnswer { LengthCancel = 0, LengthShortest = 910, LengthRoundUp = 911 };
// The length offered when the request is below the shortest length m: ceil(m), one more when m is
// within 0.1 of it.
int offeredLength(double shortest);
// Asks the teacher for the length: one of the answers above.
using LengthAsker = std::function<int(double shortest, int roundUp)>;

struct FitOutcome
{
    // The measured length at the end.
    double pages = 0.0;
    // False after Cancel (everything as it was).
    bool applied = true;
    // False when the document cannot reach the length (growth stopped at its limit).
    bool reached = true;
    // Why it was not reached; empty otherwise.
    QString message;
};
// Lays the assignment out to the desired length.  With an asker, a request at or below the shortest
// length is put to the teacher through it, and a length that cannot be reached is reported through
// MDocument::showMessage; without one (between printed versions) the shortest length is taken
// silently and the outcome alone tells.
FitOutcome fitToPageCount(MDocument& document, double desiredPages, const LengthAsker& ask = {});
// Spreads the questions of a page so that a fraction of its printable height is used (1.0: down
// to 74 twips above the bottom margin).
void spreadPage(MDocument& document, int page, double fraction);
// Spreads pages 1 to count fully; count <= 0 means every page.
void spreadPages(MDocument& document, int count);

// ---- Regrouping, consolidating, scrambling ----

// Custom-question sets are never merged with another set.
bool isCustomQuestionSet(const MGenerator& set);
// Merges sets of equal settings into the first of them, deleting the others and taking them off
// the list (and off the document when they are in it).  True when something merged.
bool consolidateSets(MDocument& document, QList<MGenerator*>& sets);
// The document's sets; renumbers when something merged.
bool consolidate(MDocument& document);
// Stable: groups in the order of their first set, sets within a group in their order.  True when
// the order changed.
bool regroupByDirections(MDocument& document);
// Shuffles the questions of the listed sets together; each run of questions from one set becomes
// one set (the first run in the set itself, later runs in copies).  Sets without questions are
// kept, after the rebuilt sets, in their order.  The list becomes the result, in order; the caller
// puts it in the document.  False when the list is empty or one set of one question.
bool scrambleAcrossSets(MDocument& document, QList<MGenerator*>& sets);
bool scrambleAll(MDocument& document);
bool scrambleByDirections(MDocument& document);

// Variation bits between printed versions.
enum VariationFlag {
    VaryRegenerate = 1,
    VaryScrambleChoices = 2,
    VaryScrambleWithinSets = 4,
    VaryScrambleByDirections = 8,
    VaryScrambleAll = 16,
};
void applyVariation(MDocument& document, int flags);

// ---- Scaling to a number of questions ----

struct MScaleLimit
{
    int count = 0;
    int minimum = 1;
    // No more than one generation job makes (MGeneratorThreadController::maxCount).
    int maximum = 99;
    // 0 for a set that scales; fixed sets start at 1.
    double weight = 0.0;
    bool readOnly = false;
};
QList<MScaleLimit> scaleLimits(const MDocument& document);
void scaleRange(const MDocument& document, int& total, int& minimum, int& maximum);
// The new counts for total t (the proportional share, corrected to add up); the message title is
// set when no correction could reach t ("Scaling Error 1" or "Scaling Error 2").
QList<int> proportionalCounts(const QList<MScaleLimit>& limits, int t, QString* errorTitle = nullptr);
// False when there are no sets, t is the current total or outside the range (a message says why);
// true otherwise, also when a correction failed (the sets then stay as they were).  runWorkers runs
// the generation of the longer sets to its end (the shell shows its progress); without one it runs
// with no window.
using GenerationRunner = std::function<void(MRegenerateThreadController&)>;
bool scaleToQuestionCount(MDocument& document, int newTotal, const GenerationRunner& runWorkers = {});

} // namespace docops
