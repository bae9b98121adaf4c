// The editor's small widgets: which spans of bracket text the highlighter marks (across lines too),
// the editor that grows with its lines between its limits, and the menu style's icon size.
#include "custom/mmathtextwidgets.h"
#include "framework/dialogs/mtextlimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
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

// A run too long to break at a space is wrapped anywhere, decided before the box lays the change out:
// laid out a word at a time, such a run costs the square of its length.  Once the run is broken up,
// the box wraps at words again.
TEST(ResizingEditor, WrapsAnywhereOnlyWhileARunIsTooLongToBreakAtASpace)
{
    MResizingPlainTextEdit edit;
    const QTextOption::WrapMode own = edit.wordWrapMode();
    ASSERT_NE(own, QTextOption::WrapAnywhere);
    QList<QTextOption::WrapMode> seenByLayout;
    QObject::connect(edit.document(), &QTextDocument::contentsChange, &edit,
        [&] { seenByLayout.append(edit.wordWrapMode()); });
    const QString run(textlimit::longestRun + 1, QLatin1Char('a'));
    struct Case
    {
        const char* name;
        QString text;
        bool anywhere;
    };
    const Case cases[] = {
        {"words", QStringLiteral("Solve for x. ").repeated(100), false},
        {"a run one too long", run, true},
        {"the longest run that breaks at words", run.mid(1) + QLatin1Char(' ') + run.mid(1), false},
        {"a long run on a later line", QStringLiteral("Solve.\n") + run, true},
        {"empty", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seenByLayout.clear();
        edit.setPlainText(c.text);
        const QTextOption::WrapMode wanted = c.anywhere ? QTextOption::WrapAnywhere : own;
        EXPECT_EQ(edit.wordWrapMode(), wanted);
        ASSERT_FALSE(seenByLayout.isEmpty());
        EXPECT_EQ(seenByLayout.last(), wanted);
    }
    // Typing a space into the run breaks it.
    edit.setPlainText(run);
    QTextCursor cursor(edit.document());
    cursor.setPosition(run.size() / 2);
    cursor.insertText(QStringLiteral(" "));
    EXPECT_EQ(edit.wordWrapMode(), own);
}

// A paste that would make the text longer than the box keeps is refused whole; what it replaces and
// letters of two bytes count as the file counts them.
TEST(ResizingEditor, RefusesAPastePastItsByteLimit)
{
    const QString e(QChar(0xE9));
    struct Case
    {
        const char* name;
        QString before;
        bool selectAll;
        QString pasted;
        bool taken;
    };
    const Case cases[] = {
        {"up to the limit", QStringLiteral("abcd"), false, QStringLiteral("efghij"), true},
        {"one past", QStringLiteral("abcd"), false, QStringLiteral("efghijk"), false},
        {"two-byte letters past", QStringLiteral("abcd"), false, e.repeated(4), false},
        {"replacing the selection", QStringLiteral("abcdefghij"), true, QStringLiteral("0123456789"), true},
        {"lines replaced count a byte each", QStringLiteral("ab\ncd\nef"), true, QStringLiteral("0123456789"),
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MResizingPlainTextEdit edit;
        edit.setMaxBytes(10);
        edit.setPlainText(c.before);
        QTextCursor cursor(edit.document());
        if (c.selectAll)
            cursor.select(QTextCursor::Document);
        else
            cursor.movePosition(QTextCursor::End);
        edit.setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(c.pasted);
        edit.paste();
        EXPECT_EQ(edit.toPlainText(), c.taken ? (c.selectAll ? c.pasted : c.before + c.pasted) : c.before);
        EXPECT_EQ(edit.refusedInserts(), c.taken ? 0 : 1);
    }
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
