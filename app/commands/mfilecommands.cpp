/*
 * Carries out the commands that replace, store, merge and print the assignment, all on the
 * document held by the shell context. Commands that replace it first pass maybeSave, then drop the
 * page view's selection, change the document while undo steps are held, and restart the history.
 * Saving runs through saveFile, and m_currentFile is empty as long as the assignment has no file.
 * Both ways of printing collect their choices in askPrintChoices and meet in printWithProgress.
 * addRecentFileActions must run before the first load or save, because setCurrentFile updates the
 * actions it makes.
 */
#include "app/commands/mfilecommands.h"
#include "app/commands/mactionnames.h"

#include "app/commands/mlongcommandflows.h"
#include "app/commands/mshellcontext.h"
#include "app/mprograminfo.h"
#include "app/muserprompts.h"
#include "app/pageview/mscreenassignment.h"

#include "document/dialogs/mprintoptionsdlg.h"
#include "document/dialogs/mquerymergebehaviordlg.h"
#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/mlogfile.h"
#include "framework/mpreferences.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

// The window is the QObject parent, so this object does not outlive it and m_shell.window can be
// used in each command.
MFileCommands::MFileCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
    , m_document(shell.document)
{
}

void MFileCommands::wire()
{
    // The table takes only commands that return nothing. save and saveAs return bool, which does
    // not fit this member pointer type, so they are connected on their own below.
    const struct
    {
        const char* action;
        void (MFileCommands::*run)();
    } plain[] = {
        {actionname::New, &MFileCommands::newAssignment},
        {actionname::Open, &MFileCommands::open},
        {actionname::Merge, &MFileCommands::merge},
        {actionname::Print, &MFileCommands::print},
        {actionname::PrintToPDF, &MFileCommands::printToPdf},
        {actionname::PageSetup, &MFileCommands::pageSetup},
    };
    for (const auto& row : plain)
        connect(m_shell.action(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
    connect(m_shell.action(actionname::Save), &QAction::triggered, this, &MFileCommands::save);
    connect(m_shell.action(actionname::SaveAs), &QAction::triggered, this, &MFileCommands::saveAs);
}

// Makes hidden placeholders at a fixed place in the menu; updateRecentFileActions later gives them
// text, path and visibility without rebuilding the menu. The count here has to cover
// MRecentFiles::kShown, since that method walks the same array up to kShown.
void MFileCommands::addRecentFileActions(QMenu* menu)
{
    for (int i = 0; i < 4; ++i) {
        m_recentFileActions[i] = new QAction(QStringLiteral("Sample %1").arg(i), m_shell.window);
        m_recentFileActions[i]->setVisible(false);
        connect(m_recentFileActions[i], &QAction::triggered, this, &MFileCommands::openRecent);
        menu->addAction(m_recentFileActions[i]);
    }
    m_recentFilesSeparator = menu->addSeparator();
    m_recentFilesSeparator->setVisible(false);
}

// True means the caller may go on and replace the document. Yes returns the result of the save, so
// a cancelled file dialog or a failed write also stops the caller; No goes on without saving;
// Cancel stops.
bool MFileCommands::maybeSave()
{
    if (!m_shell.window->isWindowModified() && !m_document->isModified())
        return true;
    const QMessageBox::StandardButton answer = m_shell.ask().ask(m_shell.window, programinfo::displayName(),
        tr("This assignment has been modified.  Do you want to save your changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return m_currentFile.isEmpty() ? saveAs() : saveFile(m_currentFile);
    return answer == QMessageBox::No;
}

void MFileCommands::newAssignment()
{
    if (!maybeSave())
        return;
    m_shell.pageView->forgetSelection();
    {
        // The hold ends with this block, before resetUndo, so the new history starts from the
        // finished empty assignment and the clearing does not become a step.
        const MUndoRedoWindow::HeldSteps held(m_shell.window);
        m_document->resetToNew();
        setCurrentFile(QString());
        m_document->setModified(false);
    }
    m_shell.window->resetUndo();
    m_shell.pageView->scrollToTop();
    m_shell.call(m_shell.refresh);
}

void MFileCommands::open()
{
    if (!maybeSave())
        return;
    const QString path = m_shell.ask().openFileName(
        m_shell.window, tr("Open Assignment"), startFolder(), programinfo::openFilter());
    if (!path.isEmpty())
        loadFile(path);
}

// Shared by open and openRecent, which have both been through maybeSave; this method does not ask
// about unsaved changes itself. The current file and the history change only on success.
bool MFileCommands::loadFile(const QString& path)
{
    QString error;
    m_shell.pageView->forgetSelection();
    // Cleared before the attempt, so that afterwards it tells whether this very load already gave
    // the user a message; if so, the general one below is left out.
    m_shell.documentSpoke = false;
    // The document takes the file's content only when all of it loaded; otherwise it stays as it
    // was.  It tells the view and the window once, with its one change.
    bool ok = false;
    {
        // Opening is no edit: the history starts after it, stored once.
        const MUndoRedoWindow::HeldSteps held(m_shell.window);
        ok = m_document->openAssignment(path, &error);
    }
    if (ok) {
        setCurrentFile(path);
        m_shell.window->resetUndo();
        m_shell.call(m_shell.updateActionStates);
        return true;
    }
    if (!m_shell.documentSpoke)
        m_shell.ask().inform(m_shell.window, tr("Unable to Open Assignment"),
            tr("The file \"%1\" could not be opened.\n%2").arg(QFileInfo(path).fileName(), error));
    // The selection went before the file was read: its marks leave the pages.
    m_shell.pageView->docChanged();
    return false;
}

bool MFileCommands::save()
{
    if (m_currentFile.isEmpty())
        return saveAs();
    return saveFile(m_currentFile);
}

// Returns false when the user cancels, which maybeSave and askPrintChoices rely on to stop what
// they were doing.
bool MFileCommands::saveAs()
{
    const QString path = m_shell.ask().saveFileName(
        m_shell.window, QString(), startFolder(), suggestedFileName(), programinfo::saveFilter());
    if (path.isEmpty())
        return false;
    return saveFile(path);
}

// Keeps a path whose last suffix begins with "zt-" in any letter case; otherwise it replaces the
// last suffix or adds one. So "work/quiz.v2.txt" keeps "quiz.v2" and only "txt" gives way to the
// document extension, while "work/quiz" simply gains it.
QString MFileCommands::withDocumentExtension(const QString& path)
{
    const QFileInfo info(path);
    if (info.suffix().left(3).compare(QLatin1String("zt-"), Qt::CaseInsensitive) == 0)
        return path;
    QString folder = info.path();
    // For a file in the root, path() already ends in a slash; adding another would give "//quiz".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + info.completeBaseName() + QLatin1Char('.') + programinfo::documentExtension();
}

// The path is taken by value because the corrected name replaces it for the rest of the method.
// False means that the user refused to overwrite or that the write failed.
bool MFileCommands::saveFile(QString path)
{
    const QString rewritten = withDocumentExtension(path);
    if (rewritten != path) {
        // File names go in as text, never as a format.
        if (MLogFile* log = programLog())
            log->add(MLogFile::Information,
                CString(QStringLiteral("Changing file name from '%1' to '%2'")
                            .arg(QFileInfo(path).fileName(), QFileInfo(rewritten).fileName())),
                false);
        // A name typed without a suffix is only completed: no format changes, nothing to tell.
        const bool otherFormat = !QFileInfo(path).suffix().isEmpty();
        // Shown with a non-breaking hyphen, so a message box never wraps the extension.
        QString extension = programinfo::documentExtension();
        extension.replace(QLatin1Char('-'), QChar(0x2011));
        const QString newFormat
            = tr("This file is being saved in a new format with the extension '%1'.").arg(extension);
        // The file dialog confirmed the name it showed, not this one.
        if (QFileInfo::exists(rewritten)) {
            const QString exists = tr("\"%1\" already exists.  Do you want to replace it?")
                                       .arg(QFileInfo(rewritten).fileName());
            // When the format changes as well, the notice and the question share one box, so the
            // user answers once.
            const QMessageBox::StandardButton answer = m_shell.ask().ask(m_shell.window, tr("New File Name"),
                otherFormat ? newFormat + QStringLiteral("  ") + exists : exists,
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return false;
        } else if (otherFormat) {
            m_shell.ask().inform(m_shell.window, tr("New File Name"), newFormat);
        }
        path = rewritten;
    }
    QString error;
    const bool ok = m_document->saveToFile(path, &error);
    if (ok)
        m_shell.window->markSaved();
    if (!ok)
        m_shell.ask().inform(m_shell.window, tr("Unable to Save Assignment"),
            tr("The assignment could not be saved as \"%1\".\n%2").arg(QFileInfo(path).fileName(), error));
    // Saving changes nothing on the pages: the labels only.
    m_shell.call(m_shell.refresh);
    // Only a file that was really written becomes the current one. After a failure the earlier
    // path, the title and the recent files stay as they were.
    if (ok)
        setCurrentFile(path);
    return ok;
}

// An empty path stands for an assignment without a file: the title falls back to a general name
// and the recent files are left alone. In both cases the window's modified mark is cleared.
void MFileCommands::setCurrentFile(const QString& path)
{
    m_currentFile = path;
    m_shell.window->setWindowModified(false);
    QString name = tr("Assignment");
    if (!path.isEmpty()) {
        name = QFileInfo(path).fileName();
        m_shell.recentFiles.add(path);
        updateRecentFileActions();
    }
    // Qt shows its modified mark where "[*]" stands. Both texts go into one arg call, so a "%2"
    // inside a file name is not taken for a placeholder.
    m_shell.window->setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, programinfo::displayName()));
}

void MFileCommands::updateRecentFileActions()
{
    // Pruning comes before the list is read, so the positions below match the entries that remain.
    m_shell.recentFiles.prune();
    const QStringList& files = m_shell.recentFiles.files();
    for (int i = 0; i < MRecentFiles::kShown; ++i) {
        if (i < files.size()) {
            // The first file reads "&1 quiz", which makes the digit its menu key. The file name is
            // filled in last, so percent signs in it are not replaced.
            m_recentFileActions[i]->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            // The text shows only the file name, so the full path travels in the action's data for
            // openRecent.
            m_recentFileActions[i]->setData(files[i]);
            m_recentFileActions[i]->setVisible(true);
        } else {
            m_recentFileActions[i]->setVisible(false);
        }
    }
    m_recentFilesSeparator->setVisible(!files.isEmpty());
}

void MFileCommands::openRecent()
{
    // All recent file actions share this slot, and sender() tells which one was chosen. It is null
    // when the slot is called directly, and then nothing happens.
    auto* a = qobject_cast<QAction*>(sender());
    if (!a || !maybeSave())
        return;
    loadFile(a->data().toString());
}

// Takes the current file's name without its last suffix, or else the heading's title, and removes
// characters that Windows forbids in file names: "Unit 3: Lines/Slopes" becomes "Unit 3
// LinesSlopes". The result can be empty, so printToPdf puts in a name of its own.
QString MFileCommands::suggestedFileName() const
{
    QString name = QFileInfo(m_currentFile).completeBaseName();
    if (name.isEmpty())
        name = m_document->heading().title.toQString();
    name.remove(QRegularExpression(QStringLiteral("[<>:\"/\\\\|?*]")));
    return name;
}

QString MFileCommands::startFolder() const
{
    return m_shell.recentFiles.startFolder();
}

void MFileCommands::merge()
{
    const QStringList files = m_shell.ask().openFileNames(
        m_shell.window, tr("Merge Assignments"), startFolder(), programinfo::openFilter());
    if (files.isEmpty())
        return;
    // A changed answer is saved with the other preferences, at the latest when the window closes.
    const int method = docops::chooseMergeMethod(preferences().MergeMethod, m_shell.window);
    if (method == docops::MergeCancelled)
        return;
    // Read before any set arrives and applied again after the merge, so the joined assignment
    // shows or hides its answers as this one did.
    const bool answers = m_document->answersRevealed();
    int merged = 0;
    for (const QString& path : files) {
        MDocument other;
        QString error;
        m_shell.documentSpoke = false;
        if (!other.openFile(path, &error)) {
            if (!m_shell.documentSpoke)
                m_shell.ask().inform(m_shell.window, tr("Unable to Open Assignment"),
                    tr("The file \"%1\" could not be opened.\n%2").arg(QFileInfo(path).fileName(), error));
            continue;
        }
        // A file joins whole or not at all: the merged assignment must open again.
        if (other.setCount() > m_document->roomForSets()) {
            m_shell.ask().inform(m_shell.window, MDocument::tooManySetsTitle(),
                tr("The file \"%1\" was not merged.\n%2")
                    .arg(QFileInfo(path).fileName(),
                        MDocument::tooManySetsText(m_document->setCount() + other.setCount())));
            continue;
        }
        // Each takeSet shortens the list, so index 0 is the next set every time and the order is
        // kept. A set has to leave the other document before that one is destroyed at the end of
        // this loop turn.
        while (other.setCount() > 0) {
            MGenerator* set = other.setAt(0);
            other.takeSet(set);
            m_document->appendSet(set);
            ++merged;
        }
    }
    // When no file contributed a set, the document is neither renumbered nor marked as modified.
    if (merged == 0)
        return;
    m_document->setAnswersRevealed(answers);
    if (method == docops::MergeGrouped)
        docops::regroupByDirections(*m_document);
    // Numbering follows the regrouping, so the numbers match the final order.
    m_document->renumberQuestions();
    m_document->setModified(true);
}

QString MFileCommands::freeVersionName(const QString& folder, const QString& base, const QString& suffix)
{
    QString cleanBase = base;
    cleanBase.remove(QRegularExpression(QStringLiteral("[<>:\"/\\\\|?*]")));
    if (cleanBase.isEmpty())
        cleanBase = QStringLiteral("Assignment");
    // Bounded: beyond this many versions something else is wrong.
    for (int n = 1; n < 100000; ++n) {
        const QString path
            = QDir(folder).filePath(QStringLiteral("%1 %2.%3").arg(cleanBase).arg(n).arg(suffix));
        if (!QFileInfo::exists(path))
            return path;
    }
    return QString();
}

bool MFileCommands::writePdf(const QString& path, int whatToPrint, bool includeAssignment)
{
    docops::MPrintChoices choices;
    choices.answerFormat = whatToPrint;
    choices.includeAssignment = includeAssignment;
    // Without a report, errors from printing reach the caller only as far as the returned bool
    // shows them.
    return writePdf(path, choices, nullptr);
}

bool MFileCommands::writePdf(
    const QString& path, const docops::MPrintChoices& choices, docops::MPrintReport* report)
{
    // Checked before the painter starts on the file, so with nothing to print an existing PDF at
    // this path keeps its content.
    if (m_document->pagesToPrint(choices.answerFormat, choices.includeAssignment) < 1)
        return false;
    QPdfWriter writer(path);
    writer.setTitle(
        programinfo::displayName() + QStringLiteral(" - ") + m_document->heading().title.toQString());
    writer.setCreator(programinfo::displayName());
    const MIntPoint size = m_document->pageSizeTwips();
    // Twips are 1440 to the inch: 12240 by 15840 gives 8.5 by 11 inches. qAbs drops a negative
    // sign, which a paper size must not have.
    writer.setPageSize(QPageSize(QSizeF(qAbs(size.x) / 1440.0, qAbs(size.y) / 1440.0), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    setupPainter(&painter, 0, 1.0);
    const docops::MPrintReport printed = printWithProgress(&painter, choices, tr("Print to PDF"));
    // Handed over before success is decided, so the caller can show the errors even when this
    // returns false.
    if (report)
        *report = printed;
    // end() stands first so that it runs even when no page was printed; it finishes the file. A
    // run cancelled after some pages still counts as written.
    return painter.end() && printed.pagesPrinted > 0;
}

// A single version prints directly, without a progress window or a way to cancel. For more, the
// callback gets the version about to print and answers whether to go on.
docops::MPrintReport MFileCommands::printWithProgress(
    QPainter* painter, const docops::MPrintChoices& choices, const QString& title)
{
    docops::MPrintReport report;
    if (choices.versions <= 1) {
        report = docops::printVersions(*m_document, painter, choices);
    } else {
        // Several versions take a while: their progress shows, and Cancel stops before the next.
        // The window paints between versions, whose variations may replace the selected questions.
        m_shell.pageView->forgetSelection();
        MProgressFlow flow(m_shell.window, title, true);
        report = docops::printVersions(*m_document, painter, choices, [&](int version, int versions) {
            // The bar counts finished versions: before version 1 of 3 it stands at 0 of 3, and a
            // call with version 4 of 3 shows the closing text at 3 of 3.
            const bool goOn = flow.report(version <= versions
                    ? tr("Printing version %1 of %2...").arg(version).arg(versions)
                    : tr("Printing done."),
                version - 1, versions);
            // The observer runs before cancelled() is read, so a cancel made from within it takes
            // effect at once.
            if (m_printObserver)
                m_printObserver(flow);
            return goOn && !flow.cancelled();
        });
    }
    // Printing leaves the assignment as it was; only copies of its sets may have come back.
    if (report.contentReplaced) {
        m_shell.pageView->forgetSelection();
        m_shell.pageView->docChanged();
        m_shell.call(m_shell.refresh);
    }
    return report;
}

bool MFileCommands::askPrintChoices(docops::MPrintChoices& choices)
{
    MPrintOptionsDlg options(m_shell.window);
    if (options.exec() != QDialog::Accepted)
        return false;
    // At least one version, even if the dialog gives 0, so that the comparisons with 1 here and in
    // print hold.
    choices.versions = qMax(1, options.numberOfVersions());
    choices.answerFormat = options.answerFormat();
    choices.includeAssignment = options.includeAssignment();
    choices.variationFlags = options.variationFlags();
    choices.saveEachVersion = choices.versions > 1 && options.saveEachVersion();
    if (choices.saveEachVersion) {
        // The versions are saved beside the assignment, so it needs a file first.
        if (m_currentFile.isEmpty() && !saveAs())
            return false;
        // Read after the possible saveAs, which sets m_currentFile to the name really used, with
        // its extension corrected.
        choices.documentPath = m_currentFile;
    }
    return true;
}

void MFileCommands::showPrintReport(const QString& title, const docops::MPrintReport& report)
{
    if (!report.errors.isEmpty())
        m_shell.ask().inform(m_shell.window, title, report.errors.join(QLatin1Char('\n')));
}

void MFileCommands::printToPdf()
{
    if (m_document->totalQuestionCount() == 0)
        return;
    docops::MPrintChoices choices;
    if (!askPrintChoices(choices))
        return;
    QString suggested = suggestedFileName();
    if (suggested.isEmpty())
        suggested = tr("Assignment");
    const QString path = m_shell.ask().saveFileName(m_shell.window, tr("Print to PDF"), startFolder(),
        suggested + QStringLiteral(".pdf"), tr("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Stays empty when writePdf gives up before printing; then only the message below appears and
    // showPrintReport remains silent.
    docops::MPrintReport report;
    if (!writePdf(path, choices, &report))
        m_shell.ask().inform(
            m_shell.window, tr("Print to PDF"), tr("The PDF file \"%1\" could not be written.").arg(path));
    showPrintReport(tr("Print to PDF"), report);
}

void MFileCommands::print()
{
    if (m_document->totalQuestionCount() == 0)
        return;
    docops::MPrintChoices choices;
    if (!askPrintChoices(choices))
        return;
    QPrinter printer(QPrinter::HighResolution);
    const MIntPoint size = m_document->pageSizeTwips();
    printer.setPageSize(QPageSize(QSizeF(qAbs(size.x) / 1440.0, qAbs(size.y) / 1440.0), QPageSize::Inch));
    // Page coordinates count from the paper's corner, as on screen.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, m_shell.window);
    if (choices.versions == 1) {
        // With NoAnswers the assignment's own pages are counted even if it was not asked for. A
        // total of 0 still gives the dialog the range 1 to 1.
        const int total = m_document->pagesToPrint(
            choices.answerFormat, choices.includeAssignment || choices.answerFormat == NoAnswers);
        dialog.setMinMax(1, qMax(1, total));
        dialog.setFromTo(1, qMax(1, total));
    } else {
        // Every version prints whole: there is no page range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The page numbers are copied only when the user chose a range; otherwise fromPage and toPage
    // keep their defaults.
    if (choices.versions == 1 && printer.printRange() == QPrinter::PageRange) {
        choices.fromPage = printer.fromPage();
        choices.toPage = printer.toPage();
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_shell.ask().inform(m_shell.window, tr("Print"), tr("The printer could not be started."));
        return;
    }
    setupPainter(&painter, 0, 1.0);
    const docops::MPrintReport report = printWithProgress(&painter, choices, tr("Print"));
    // Ends the print job before the report is shown, so an open message box does not hold the job
    // back.
    painter.end();
    showPrintReport(tr("Print"), report);
}

// Returns a reference to one function kept for the whole run, so a caller can assign another in
// place of the dialog. A replacement must leave the chosen layout in the printer and return true
// only if it is to be applied.
std::function<bool(QPrinter&, QWidget*)>& MFileCommands::pageSetupRunner()
{
    static std::function<bool(QPrinter&, QWidget*)> runner = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return runner;
}

void MFileCommands::pageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(m_document->pageSize())));
    printer.setPageOrientation(
        m_document->orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The rectangle holds four margin widths in twips, not corner positions: a left value of 1080
    // is 0.75 inch.
    const MIntRect& m = m_document->margins();
    printer.setPageMargins(
        QMarginsF(m.left / 1440.0, m.top / 1440.0, m.right / 1440.0, m.bottom / 1440.0), QPageLayout::Inch);
    if (!pageSetupRunner()(printer, m_shell.window))
        return;
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF inches = layout.margins(QPageLayout::Inch);
    // Rounded, not cut off, so a margin that comes back as 0.7499999 inch is 1080 twips again and
    // not 1079.
    const MIntRect margins(qRound(inches.left() * 1440), qRound(inches.top() * 1440),
        qRound(inches.right() * 1440), qRound(inches.bottom() * 1440));
    m_shell.pageView->forgetSelection();
    // Paper size and orientation go in before the margins, so that the document judges the margins
    // against the new page.
    m_document->setPageSize(int(layout.pageSize().id()));
    m_document->setOrientation(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    // Margins that leave no printable area are refused by the document, which keeps its own.
    if (!m_document->setMargins(margins))
        m_shell.ask().inform(m_shell.window, tr("Page setup"),
            tr("These margins leave no room to print; the margins stay as they were."));
    // Set even when the margins were refused, because the paper size and orientation have been
    // taken over by then.
    m_document->setModified(true);
}
