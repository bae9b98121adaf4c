#pragma once
// The small pieces of the custom-question editor: the highlighter that marks the maths parts of
// bracket text as the teacher types, a plain-text editor whose height follows its line count
// between two limits, and the style that draws the template menus' icons large.
#include "framework/dialogs/mtextlimit.h"

#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class MMathTextSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit MMathTextSyntaxHighlighter(QTextDocument* document);
    ~MMathTextSyntaxHighlighter() override;

    const QTextCharFormat& mathFormat() const { return m_mathFormat; }

protected:
    // Each block's state is the bracket depth at its end, so a part left open runs on into the
    // next lines.
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat m_mathFormat;
};

class MResizingPlainTextEdit : public MLimitedPlainTextEdit
{
    Q_OBJECT
public:
    explicit MResizingPlainTextEdit(QWidget* parent = nullptr);

    void setMinimumLines(int lines);
    void setMaximumLines(int lines);
    int minimumLines() const { return m_minimumLines; }
    int maximumLines() const { return m_maximumLines; }
    int preferredHeight() const { return m_preferredHeight; }
    // How often the preferred height was worked out (tests).
    int heightUpdates() const { return m_heightUpdates; }

    QSize sizeHint() const override;

public slots:
    void docSizeChanged();

private:
    int m_lineHeight = 0;
    int m_frameExtra = 0;
    int m_minimumLines = 1;
    int m_maximumLines = 4;
    int m_shownLines = 0;
    int m_preferredHeight = -1;
    int m_heightUpdates = 0;
};

class MBiggerIconProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit MBiggerIconProxyStyle(int iconSize);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

    // The one instance of size 32 the editor's menus share; made on first use on the user-interface
    // thread and kept for the run.
    static MBiggerIconProxyStyle* shared();

private:
    int m_iconSize;
};
