#pragma once
// Printing several versions of an assignment: each version's pages, then the variation and the
// fit back to the first version's length before the next.  The document afterwards is the one
// before printing (its content comes back from a snapshot, its modified flag as it was), and it
// reports no change: printing is no edit, so it leaves no undo step.
#include "document/manswerlayout.h"

#include <QString>
#include <QStringList>

#include <functional>

class MDocument;
class QPainter;

namespace docops {

struct MPrintChoices
{
    int versions = 1;
    // An MAnswerLayout.
    int answerFormat = NoAnswers;
    bool includeAssignment = true;
    int variationFlags = 0;
    // Saves versions 2 onwards beside the document; needs documentPath.
    bool saveEachVersion = false;
    QString documentPath;
    // One version only: the pages from..to of the run (numbered from 1 over the assignment's pages
    // and then the answer pages); 0 prints every page.
    int fromPage = 0;
    int toPage = 0;
};

struct MPrintReport
{
    int pagesPrinted = 0;
    // Device pages per version.
    QList<int> versionPages;
    QStringList savedFiles;
    // Saves that failed or could not be made, one line each.
    QStringList errors;
    // The teacher stopped the run; the versions before stayed printed.
    bool cancelled = false;
    // Several versions: the document's sets were replaced by their copies from before the run, so
    // a view must let go of the questions it held.
    bool contentReplaced = false;
};

// Told before each version (numbered from 1) and once at the end with version == versions + 1;
// false stops the run before that version.
using MPrintProgress = std::function<bool(int version, int versions)>;

// "<folder>/<base> <version>.<suffix>" beside path; an existing file is never taken: " (2)",
// " (3)", ... are tried after the version, up to a bound.  Empty when no free name is found.
QString versionFilePath(const QString& documentPath, int version);

// The pages of one version in the chosen answer format; the first page goes on the device's
// current page when startsOnFreshPage.  The answers flag is put back afterwards.  With fromPage > 0
// only the run's pages fromPage..toPage print.
int printOneVersion(MDocument& document, QPainter* painter, int answerFormat, bool includeAssignment,
    bool startsOnFreshPage, int fromPage = 0, int toPage = 0);

// Every version onto the painter's paged device (a printer or a PDF writer).
MPrintReport printVersions(MDocument& document, QPainter* painter, const MPrintChoices& choices,
    const MPrintProgress& progress = {});

} // namespace docops
