/*
 * Checks markup by handing it to external programs: pdflatex for LaTeX, and a Node script for
 * AsciiMath and MathJax TeX. Both routes first check the shape of the snippets, then look up the
 * program, run it through runProcess and turn a line number in its report back into a snippet
 * index. That mapping rests on each snippet taking exactly one line of the input. The functions at
 * the end wrap the checks as gtest assertions that carry the error text.
 */
#include "markupcheck.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// Applies to each wait separately: once for the start of a process and again for its end.
constexpr int kTimeoutMs = 120000;

// Lines of the .tex file before the first snippet.
const char* const kLatexPreamble = "\\documentclass{article}\n"
                                   "\\usepackage{amsmath}\n"
                                   "\\usepackage{amssymb}\n"
                                   "\\providecommand{\\lt}{<}\n"
                                   "\\providecommand{\\gt}{>}\n"
                                   "\\begin{document}\n";
// Must equal the number of lines in kLatexPreamble, since runLatex subtracts it from the line
// numbers in the log. A line added above has to be counted here too.
constexpr int kLatexPreambleLines = 6;

// Returns false in every case, so a caller can report and leave in one statement. A null error
// drops the message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Guards the rule of one snippet per line: a line break inside a snippet would shift the line
// numbers of all later ones, and the wrong snippet would be blamed. An empty list is refused, so a
// test cannot pass without checking anything.
bool checkSnippetShapes(const QStringList& snippets, QString* error)
{
    if (snippets.isEmpty())
        return fail(error, QStringLiteral("no snippets given"));
    for (int i = 0; i < snippets.size(); ++i) {
        if (snippets[i].trimmed().isEmpty())
            return fail(error, QStringLiteral("snippet %1 is empty").arg(i));
        if (snippets[i].contains(QLatin1Char('\n')) || snippets[i].contains(QLatin1Char('\r')))
            return fail(error, QStringLiteral("snippet %1 holds a line break: %2").arg(i).arg(snippets[i]));
    }
    return true;
}

// Accepts an index out of range, because the index may come from a line number in a tool's output
// that belongs to no snippet.
QString describe(const QStringList& snippets, int index)
{
    if (index < 0 || index >= snippets.size())
        return QStringLiteral("(no snippet identified)");
    return QStringLiteral("snippet %1 \"%2\"").arg(index).arg(snippets[index]);
}

// Runs a program to its end; false with a message when it cannot start or overruns.
bool runProcess(QProcess& process, const QString& program, const QStringList& arguments,
    const QByteArray& input, QString* error)
{
    // Merges stderr into stdout, so that one readAll() after the run returns everything the
    // program said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(kTimeoutMs))
        return fail(error, QStringLiteral("could not start %1: %2").arg(program, process.errorString()));
    // A null array means no input at all and leaves the write channel open. Otherwise closing the
    // channel after the write gives the program its end of input.
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        // Gives the killed process a moment to end, so that it is not still running when the
        // QProcess is destroyed.
        process.waitForFinished(5000);
        return fail(
            error, QStringLiteral("%1 did not finish within %2 s").arg(program).arg(kTimeoutMs / 1000));
    }
    return true;
}

// One pdflatex run over the snippets.  On failure *message holds the error and *index the snippet
// the log names (-1 when the log names no line, as after a runaway argument).
enum class LatexRun { Passed, Failed, Broken };

// Failed means that pdflatex ran and did not produce a good result, so the snippets are suspect.
// Broken means that the run itself could not be carried out (no folder, no file, no start, or a
// timeout), which says nothing about the snippets. Both message and index must be valid pointers.
LatexRun runLatex(const QString& pdflatex, const QStringList& snippets, QString* message, int* index)
{
    *index = -1;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *message = QStringLiteral("no temporary folder: %1").arg(dir.errorString());
        return LatexRun::Broken;
    }
    QByteArray tex(kLatexPreamble);
    // Snippet i lands on line i + 7 of the file, after the six preamble lines.
    for (const QString& snippet : snippets)
        tex += "$" + snippet.toUtf8() + "$\\par\n";
    tex += "\\end{document}\n";
    QFile file(dir.filePath(QStringLiteral("snippets.tex")));
    if (!file.open(QIODevice::WriteOnly) || file.write(tex) != tex.size()) {
        *message = QStringLiteral("could not write %1").arg(file.fileName());
        return LatexRun::Broken;
    }
    file.close();

    QProcess process;
    process.setWorkingDirectory(dir.path());
    if (!runProcess(process, pdflatex,
            {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                QStringLiteral("-no-shell-escape"), QStringLiteral("snippets.tex")},
            QByteArray(), message))
        return LatexRun::Broken;
    const QString output = QString::fromUtf8(process.readAll());
    // An exit code of 0 is not enough: the PDF must exist as well. The folder is new for each run,
    // so the PDF cannot be left over from an earlier one.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && QFileInfo::exists(dir.filePath(QStringLiteral("snippets.pdf"))))
        return LatexRun::Passed;

    // The log names the error ("! ...") and usually the input line it stopped on ("l.<n> ...").
    QFile logFile(dir.filePath(QStringLiteral("snippets.log")));
    // Falls back on the console output when the log cannot be opened, for instance because
    // pdflatex stopped before creating it.
    const QString log = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : output;
    const QRegularExpressionMatch bang
        = QRegularExpression(QStringLiteral("^! (.*)$"), QRegularExpression::MultilineOption).match(log);
    const QRegularExpressionMatch line
        = QRegularExpression(QStringLiteral("^l\\.(\\d+)"), QRegularExpression::MultilineOption).match(log);
    *message = bang.hasMatch() ? bang.captured(1) : output.right(2000);
    // Turns the 1-based file line into a 0-based index: "l.9" gives 9 - 6 - 1 = 2, the third
    // snippet. An error on the closing line of the document gives an index equal to the number of
    // snippets, which checkLatex treats as unidentified.
    if (line.hasMatch())
        *index = line.captured(1).toInt() - kLatexPreambleLines - 1;
    return LatexRun::Failed;
}

} // namespace

// Compiles all snippets at once and runs pdflatex again only when the failure cannot be tied to a
// snippet. The message reported is the one from the full run, even if the search below finds the
// index.
bool checkLatex(const QStringList& snippets, QString* error)
{
    if (!checkSnippetShapes(snippets, error))
        return false;
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        return fail(error,
            QStringLiteral("pdflatex not found: install texlive-latex-base and "
                           "texlive-latex-recommended (scripts/install-deps.sh)"));
    QString message;
    int index = -1;
    const LatexRun run = runLatex(pdflatex, snippets, &message, &index);
    if (run == LatexRun::Passed)
        return true;
    if (run == LatexRun::Broken)
        return fail(error, message);
    if (index < 0 || index >= snippets.size()) {
        // No line in the log: find the shortest failing prefix; its last snippet is the culprit.
        int low = 0;
        int high = snippets.size() - 1;
        // The prefix ending at high is known to fail, at first because the whole list did, and the
        // prefixes ending before low passed. With eight snippets and the sixth at fault, the
        // prefixes ending at 3, 5 and 4 are tried: pass, fail, pass. That leaves low = high = 5
        // after three more runs.
        while (low < high) {
            const int middle = (low + high) / 2;
            QString partMessage;
            int partIndex = -1;
            const LatexRun part = runLatex(pdflatex, snippets.mid(0, middle + 1), &partMessage, &partIndex);
            // A run that could not be carried out tells nothing about either half, so the search
            // stops with that error.
            if (part == LatexRun::Broken)
                return fail(error, partMessage);
            if (part == LatexRun::Failed)
                high = middle;
            else
                low = middle + 1;
        }
        index = low;
    }
    return fail(error, QStringLiteral("pdflatex failed on %1: %2").arg(describe(snippets, index), message));
}

namespace {

// One run of tools/asciimath-check/check.js over the snippets, with the given extra arguments.
bool runMathJaxCheck(
    const QStringList& snippets, const QStringList& arguments, const QString& what, QString* error)
{
    // Runs before the lookups of the tools, so malformed input is reported as such even where node
    // is not installed.
    if (!checkSnippetShapes(snippets, error))
        return false;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return fail(error, QStringLiteral("node not found: install nodejs (scripts/install-deps.sh)"));
    const QString toolDir = QDir(sourceDir()).filePath(QStringLiteral("tools/asciimath-check"));
    // Checks for the installed package up front, so that a missing install gives an instruction
    // instead of a module error from node.
    if (!QFileInfo::exists(toolDir + QStringLiteral("/node_modules/mathjax-full/package.json")))
        return fail(error,
            QStringLiteral("the MathJax reader is not installed: run `npm ci` in %1 "
                           "(scripts/install-deps.sh does it)")
                .arg(toolDir));

    // Line n of the input is snippet n - 1; the final newline ends the last line like the others.
    const QByteArray input = snippets.join(QLatin1Char('\n')).toUtf8() + '\n';
    QProcess process;
    process.setWorkingDirectory(toolDir);
    if (!runProcess(
            process, node, QStringList {toolDir + QStringLiteral("/check.js")} + arguments, input, error))
        return false;
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    const QRegularExpressionMatch line
        = QRegularExpression(QStringLiteral("^line (\\d+): (.*)$"), QRegularExpression::MultilineOption)
              .match(output);
    // Without a "line N:" report no snippet can be named, as when the script itself crashes, so
    // its whole output becomes the message.
    if (!line.hasMatch())
        return fail(error, QStringLiteral("the %1 check failed: %2").arg(what, output));
    return fail(error,
        QStringLiteral("%1 reader refused %2: %3")
            .arg(what, describe(snippets, line.captured(1).toInt() - 1), line.captured(2)));
}

} // namespace

bool checkAsciiMath(const QStringList& snippets, QString* error)
{
    return runMathJaxCheck(snippets, {}, QStringLiteral("AsciiMath"), error);
}

// Differs from checkAsciiMath only in the --tex argument and the name used in messages.
bool checkMathJaxTex(const QStringList& snippets, QString* error)
{
    return runMathJaxCheck(snippets, {QStringLiteral("--tex")}, QStringLiteral("MathJax TeX"), error);
}

::testing::AssertionResult latexCompiles(const QStringList& snippets)
{
    // The check fills error on each failing path, so the assertion always has a text to show.
    QString error;
    if (checkLatex(snippets, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.toStdString();
}

::testing::AssertionResult asciiMathParses(const QStringList& snippets)
{
    QString error;
    if (checkAsciiMath(snippets, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.toStdString();
}

::testing::AssertionResult mathJaxTexParses(const QStringList& snippets)
{
    QString error;
    if (checkMathJaxTex(snippets, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error.toStdString();
}

} // namespace testsupport
