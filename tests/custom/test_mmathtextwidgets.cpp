// The editor's small widgets: which spans of bracket text the highlighter marks (across lines too),
// the editor that grows with its lines between its limits, and the menu style's icon size.
#include "custom/mmathtextwidgets.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace test_mmathtextwidgets {

namespace {

// The marked characters of every block, "1" for marked and "." for plain, lines joined by "|".
QString marks(const QString& text)
{
    QTextDocument document;
    document.setPlainText(text);
    MMathTextSyntaxHighlighter highlighter(&document);
    highlighter.rehighlight();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line(block.length() - 1, QLatin1Char('.'));
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (r.format.fontWeight() == QFont::Bold)
                for (int i = r.start; i < r.start + r.length && i < line.size(); ++i)
                    line[i] = QLatin1Char('1');
        lines << line;
    }
    return lines.join(QLatin1Char('|'));
}

} // namespace

TEST(MathTextHighlighter, MarksTheOutermostBracketSpans)
{
    struct Case
    {
        const char* text;
        const char* marks;
    };
    const Case cases[] = {
        {"In what quadrant is [(-2, 10)]?", "....................1111111111."},
        {"[a [b] c]d", "111111111."},
        {"x] then [y]", "........111"},
        {"\\[x]", "...."},
        {"\\\\[x]", "....."},
        {"a [b\nc] d", "..11|11.."},
        {"[open\nstill\nshut] out", "11111|11111|11111...."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marks(QString::fromLatin1(c.text)), QString::fromLatin1(c.marks)) << c.text;
}

TEST(MathTextHighlighter, PiecewiseTextIsOneSpan)
{
    const QString text = QStringLiteral("[piecewise function [x+1] if [x < 0], [xx] if [x >= 0]]");
    EXPECT_EQ(marks(text), QString(text.size(), QLatin1Char('1')));
}

TEST(ResizingEditor, GrowsLineByLineBetweenItsLimits)
{
    MResizingPlainTextEdit edit;
    edit.setMinimumLines(5);
    edit.setMaximumLines(8);
    const int empty = edit.preferredHeight();
    const int line = edit.fontMetrics().lineSpacing();
    QString text = QStringLiteral("1");
    edit.setPlainText(text);
    EXPECT_EQ(edit.preferredHeight(), empty) << "five lines high while it holds fewer";
    for (int n = 2; n <= 10; ++n)
        text += QStringLiteral("\n%1").arg(n);
    edit.setPlainText(text);
    EXPECT_EQ(edit.preferredHeight(), empty + 3 * line) << "at most eight lines";
    EXPECT_EQ(edit.sizeHint().height(), edit.preferredHeight());
    const int updates = edit.heightUpdates();
    edit.setMaximumLines(8);
    EXPECT_EQ(edit.heightUpdates(), updates) << "the same limit again recomputes nothing";
    edit.setMaximumLines(6);
    EXPECT_EQ(edit.preferredHeight(), empty + line);
}

TEST(BiggerIconStyle, ReportsItsSizeOnlyForSmallIcons)
{
    MBiggerIconProxyStyle* style = MBiggerIconProxyStyle::shared();
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize), 32);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ButtonMargin),
        style->baseStyle()->pixelMetric(QStyle::PM_ButtonMargin));
    EXPECT_EQ(MBiggerIconProxyStyle::shared(), style);
}

} // namespace test_mmathtextwidgets
