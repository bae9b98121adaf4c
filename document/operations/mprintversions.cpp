/*
 * Prints one or more versions of a single live document by changing it in place between rounds.
 * printVersions drives the loop: printOneVersion draws the current state, the result is optionally
 * saved under a name from versionFilePath, and the document is then varied and refitted for the
 * next round. Both parts of a version go through printRange, which shares one page counter between
 * them so that a page range can span questions and answers. The undo state, target length and
 * modified flag must be read before the first variation, because the end of the run relies on
 * them.
 */
#include "document/operations/mprintversions.h"

#include "document/mdocument.h"
#include "document/mheading.h"
#include "document/mundostate.h"
#include "document/operations/mdocumentoperations.h"
#include "foundation/numbers/mnumeric.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>
#include <memory>

namespace docops {

namespace {

// Beyond this many taken names the teacher's folder is plainly not the place for versions.
constexpr int kMaxNameTries = 1000;

// The pages of a run are numbered from 1 over everything it prints; only those from..to print.
struct RunWindow
{
    int from = 1;
    int to = std::numeric_limits<int>::max();
    int next = 1;
};

void printRange(MDocument& document, QPainter* painter, int first, int last, bool oddOnly, bool& fresh,
    int& count, RunWindow& window)
{
    if (first > last)
        return;
    // Turns run numbers into document pages. With three question pages, answers in context and a
    // window of 2..4, the first call prints pages 2 to 3; the second starts at run page 4, so only
    // its page 1 prints.
    const qint64 runFirst = window.next;
    // Advances before any clipping, so pages outside the window still use up their run numbers.
    window.next += last - first + 1;
    const int lo = int(std::max<qint64>(first, first + (window.from - runFirst)));
    // The default window.to is the largest int, so adding first in plain int could overflow.
    const int hi = int(std::min<qint64>(last, first + (qint64(window.to) - runFirst)));
    if (lo > hi)
        return;
    document.printPages(painter, lo, hi, oddOnly, fresh);
    // Cleared only after something printed; a part that was clipped away leaves the device's
    // current page for the next one.
    fresh = false;
    count += hi - lo + 1;
}

} // namespace

QString versionFilePath(const QString& documentPath, int version)
{
    if (documentPath.isEmpty())
        return QString();
    const QFileInfo info(documentPath);
    // Only the last suffix is split off: "Quiz.v1.abc" with version 2 gives "Quiz.v1 2.abc".
    const QString stem
        = info.dir().filePath(info.completeBaseName() + QLatin1Char(' ') + QString::number(version));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int i = 1; i <= kMaxNameTries; ++i) {
        const QString candidate = i == 1 ? stem + suffix : stem + QStringLiteral(" (%1)").arg(i) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

int printOneVersion(MDocument& document, QPainter* painter, int answerFormat, bool includeAssignment,
    bool startsOnFreshPage, int fromPage, int toPage)
{
    const bool shown = document.answersRevealed();
    const int questionPages = ceilToInt(document.measurePageCount(false, false));
    int count = 0;
    bool fresh = startsOnFreshPage;
    RunWindow window;
    // A reversed or zero range leaves the window open, so everything prints.
    if (fromPage > 0 && toPage >= fromPage) {
        window.from = fromPage;
        window.to = toPage;
    }
    // NoAnswers prints the questions even when includeAssignment is false, since the run would
    // otherwise have no pages.
    if (includeAssignment || answerFormat == NoAnswers) {
        document.setAnswersRevealed(false);
        printRange(document, painter, 1, questionPages, false, fresh, count, window);
    }
    switch (answerFormat) {
    case AnswerSheet:
    case AnswerSheetOddsOnly: {
        document.setAnswersRevealed(false);
        const bool odd = answerFormat == AnswerSheetOddsOnly;
        // This total includes the question pages, so the answers start at questionPages + 1; if it
        // adds no page, printRange returns at once.
        const int all = ceilToInt(document.measurePageCount(true, odd));
        printRange(document, painter, questionPages + 1, all, odd, fresh, count, window);
        break;
    }
    case AnswersInContext:
        document.setAnswersRevealed(true);
        printRange(document, painter, 1, questionPages, false, fresh, count, window);
        break;
    default:
        break;
    }
    document.setAnswersRevealed(shown);
    return count;
}

MPrintReport printVersions(
    MDocument& document, QPainter* painter, const MPrintChoices& choices, const MPrintProgress& progress)
{
    MPrintReport report;
    const QSignalBlocker quiet(&document);
    const int n = std::max(1, choices.versions);
    // Every later version is fitted to this one measurement, so differences do not build up from
    // version to version.
    const double length = document.measurePageCount(false, false);
    const bool wasModified = document.isModified();
    // Taken set by set: a copy of the whole assignment at once would double what printing holds.
    const std::shared_ptr<const MUndoState> saved = n >= 2 ? MUndoStateMaker().take(document) : nullptr;
    const bool canSave = choices.saveEachVersion && !choices.documentPath.isEmpty();
    if (choices.saveEachVersion && n >= 2 && !canSave)
        report.errors.append(QCoreApplication::translate(
            "MDocument", "The versions were not saved: the assignment has not been saved yet."));

    for (int version = 1; version <= n; ++version) {
        if (progress && !progress(version, n)) {
            report.cancelled = true;
            break;
        }
        // A page range makes sense for one version only.
        const bool ranged = n == 1;
        // The first argument of this line's continuation stays true until a page has printed, so
        // an empty version does not use up the first page.
        const int pages = printOneVersion(document, painter, choices.answerFormat, choices.includeAssignment,
            report.pagesPrinted == 0, ranged ? choices.fromPage : 0, ranged ? choices.toPage : 0);
        report.versionPages.append(pages);
        report.pagesPrinted += pages;
        if (version >= 2 && canSave) {
            // Uses the heading's number, not the loop counter: a document at version 3 printed
            // three times saves versions 4 and 5.
            const QString path = versionFilePath(choices.documentPath, document.heading().version);
            QString error;
            if (path.isEmpty())
                report.errors.append(
                    QCoreApplication::translate("MDocument", "No free file name for version %1.")
                        .arg(document.heading().version));
            else if (!document.saveToFile(path, &error))
                report.errors.append(error.isEmpty() ? path : error);
            else
                report.savedFiles.append(path);
        }
        // Skipped after the last version, which nothing follows.
        if (version < n) {
            applyVariation(document, choices.variationFlags);
            fitToPageCount(document, length);
            document.setHeadingVersion(document.heading().version + 1);
        }
    }
    if (progress && !report.cancelled)
        progress(n + 1, n);
    // Also reached after a cancelled run, which may already have varied the document.
    if (n >= 2) {
        // The varied sets go before the saved ones are made, so printing never holds two
        // assignments; but only once the saved ones are known to load.
        const bool loads = document.undoStateLoads(*saved);
        if (loads)
            document.deleteAllSets();
        // If the state does not load, the sets are neither deleted nor restored, and the last
        // variation stays in the document.
        if (loads && document.restoreUndoState(*saved)) {
            document.setModified(wasModified);
        } else {
            report.errors.append(QCoreApplication::translate(
                "MDocument", "The assignment could not be put back as it was before printing."));
            document.setModified(true);
        }
        report.contentReplaced = true;
    }
    return report;
}

} // namespace docops
