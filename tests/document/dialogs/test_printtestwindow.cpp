// The developer print-test window: what its choice prints onto a paged device.
#include "document/dialogs/mprintablewidgetgroup.h"
#include "framework/widgets/mprintablewidget.h"

#include <QComboBox>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace test_printtestwindow {

namespace {

// The final "-" sends the text to standard output. A tool that fails to start or runs past 30
// seconds gives an empty string, which contains none of the expected texts.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The six characters of "Pages:" are cut off and the padding trimmed before the number is read; -1
// means that no count was found.
int pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000))
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST(PrintTestWindow, TheButtonPrintsTheChosenPagesOnTheDeviceItIsGiven)
{
    QTemporaryDir dir;
    MPrintableWidgetGroup group;
    ASSERT_TRUE(group.findChild<QToolButton*>(QStringLiteral("toolButton")));
    // The entries run from 0 to 27, so an entry's position is also the number of its selection.
    ASSERT_EQ(group.pageCombo()->count(), 28);
    struct Case
    {
        int index;
        const char* text;
        int pages;
    };
    const Case cases[] = {
        {0, "3", 1},
        {6, "Basic MExpression Print Test", 1},
        {26, "Geo Graphs Print Test", 24},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("print%1.pdf").arg(c.index));
        group.pageCombo()->setCurrentIndex(c.index);
        // Stands in for the printer: the group passes in its print function and the runner
        // supplies the device. It is set again in each round because it refers to that round's
        // path.
        group.setPrinterRunner(
            [&path](MPrintableWidgetGroup*, const std::function<bool(QPagedPaintDevice*)>& print) {
                // Lives until the runner returns, which closes the PDF before the tools read it.
                QPdfWriter writer(path);
                writer.setPageSize(QPageSize(QPageSize::Letter));
                return print(&writer);
            });
        // click() runs the connected printing before it returns, so the file can be examined
        // straight away.
        group.findChild<QToolButton*>(QStringLiteral("toolButton"))->click();
        EXPECT_EQ(pdfPages(path), c.pages) << c.index;
        EXPECT_TRUE(pdfText(path).contains(QString::fromLatin1(c.text))) << c.index;
    }
}

} // namespace test_printtestwindow
