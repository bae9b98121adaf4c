// A page range of one printed version: pages are numbered over everything the run prints, the
// assignment's pages first and then the answer pages.
#include "spacedtopic.h"

#include "document/mdocument.h"
#include "document/operations/mprintversions.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_printrange {

namespace {

// Every page's text, as pdftotext reads it.
QStringList pdfPageTexts(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList printToPdf(MDocument& document, const QString& path, int answerFormat, int from, int to,
    docops::MPrintReport* report)
{
    docops::MPrintChoices choices;
    choices.answerFormat = answerFormat;
    choices.fromPage = from;
    choices.toPage = to;
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        *report = docops::printVersions(document, &painter, choices);
    }
    return pdfPageTexts(path);
}

} // namespace

TEST(PrintRangeTest, PrintsOnlyTheChosenPagesOfTheRun)
{
    QTemporaryDir dir;
    MDocument document;
    document.resetToNew();
    opstest::addSet(document, "A", "Solve.", 16, 3000);
    const int questionPages = document.pagesToPrint(NoAnswers, true);
    const int total = document.pagesToPrint(AnswerSheet, true);
    ASSERT_GE(questionPages, 3);
    ASSERT_GT(total, questionPages);

    docops::MPrintReport report;
    const QStringList whole = printToPdf(document, dir.filePath("all.pdf"), AnswerSheet, 0, 0, &report);
    ASSERT_EQ(whole.size(), total);
    EXPECT_EQ(report.pagesPrinted, total);

    struct Case
    {
        int from;
        int to;
    };
    // Inside the assignment, across into the answer sheet, the answer sheet alone, past the end.
    const Case cases[] = {
        {2, 3}, {questionPages, questionPages + 1}, {questionPages + 1, total}, {total, total + 5}, {1, 1}};
    for (const Case& c : cases) {
        const QStringList pages
            = printToPdf(document, dir.filePath("part.pdf"), AnswerSheet, c.from, c.to, &report);
        const int expected = std::min(c.to, total) - c.from + 1;
        ASSERT_EQ(pages.size(), expected) << c.from << ".." << c.to;
        EXPECT_EQ(report.pagesPrinted, expected);
        for (int i = 0; i < expected; ++i)
            EXPECT_EQ(pages.at(i), whole.at(c.from - 1 + i)) << "page " << c.from + i;
    }
    // The answers flag and the document are as before.
    EXPECT_EQ(document.pagesToPrint(AnswerSheet, true), total);
}

} // namespace test_printrange
