/*
 * Supports editing of text with bracketed maths: a highlighter that marks the bracketed parts, an
 * editor whose height follows its number of lines, and a style that enlarges small icons. The
 * highlighter passes its nesting depth from one text block to the next through the block state.
 * The editor listens to its document's layout and recomputes its height whenever the document size
 * changes.
 */
#include "mmathtextwidgets.h"

#include "framework/dialogs/mtextlimit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>

// ---- Highlighter ----

MMathTextSyntaxHighlighter::MMathTextSyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    m_mathFormat.setFontWeight(QFont::Bold);
    m_mathFormat.setForeground(QBrush(Qt::blue, Qt::SolidPattern));
}

MMathTextSyntaxHighlighter::~MMathTextSyntaxHighlighter() = default;

void MMathTextSyntaxHighlighter::highlightBlock(const QString& text)
{
    // The state before the first block is -1, which counts as depth 0. With a bracket still open
    // from the previous block, start stays 0 and the format begins at the line's first character.
    int depth = qMax(previousBlockState(), 0);
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('[') && (i == 0 || text.at(i - 1) != QLatin1Char('\\'))) {
            if (depth == 0)
                start = i;
            ++depth;
        } else if (c == QLatin1Char(']')) {
            --depth;
            // Inner pairs are covered by the outermost one: in "a [b [c] d]" the depth returns to
            // 0 at index 10, and 9 characters from index 2 are formatted.
            if (depth == 0)
                setFormat(start, i - start + 1, m_mathFormat);
            else if (depth < 0)
                depth = 0;
        }
    }
    if (depth > 0)
        setFormat(start, text.size() - start, m_mathFormat);
    // Storing the depth also makes Qt highlight the next block again when the value has changed,
    // so opening a bracket recolours the lines below.
    setCurrentBlockState(depth);
}

// ---- Resizing editor ----

MResizingPlainTextEdit::MResizingPlainTextEdit(QWidget* parent)
    : MLimitedPlainTextEdit(parent)
{
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lineHeight = fontMetrics().lineSpacing();
    m_frameExtra = 2 * frameWidth();
    textlimit::keepWrappingLinear(this);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &MResizingPlainTextEdit::docSizeChanged);
    // Sets the first height directly, without waiting for the document to change.
    docSizeChanged();
}

void MResizingPlainTextEdit::setMinimumLines(int lines)
{
    if (lines == m_minimumLines)
        return;
    m_minimumLines = lines;
    docSizeChanged();
}

void MResizingPlainTextEdit::setMaximumLines(int lines)
{
    if (lines == m_maximumLines)
        return;
    m_maximumLines = lines;
    docSizeChanged();
}

void MResizingPlainTextEdit::docSizeChanged()
{
    ++m_heightUpdates;
    // A plain text layout reports its height in lines, not pixels.
    const int reported = int(document()->documentLayout()->documentSize().height());
    // The upper limit is never below the minimum, as qBound requires; if the two conflict, the
    // minimum wins.
    const int lines = qBound(m_minimumLines, reported, qMax(m_minimumLines, m_maximumLines));
    m_shownLines = lines;
    // While every line shows there is nothing to scroll, and a one-line box with scroll arrows
    // looks like a spin box.
    setVerticalScrollBarPolicy(reported > lines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // With 16-pixel lines, a margin of 4 and a frame of 1, three lines need 48 + 8 + 2 + 1 = 59
    // pixels.
    const int h = m_lineHeight * lines + 2 * int(document()->documentMargin()) + m_frameExtra + 1;
    // Setting the height can trigger another layout, so an unchanged height must stop here.
    if (h != m_preferredHeight) {
        m_preferredHeight = h;
        setFixedHeight(h);
        updateGeometry();
    }
}

QSize MResizingPlainTextEdit::sizeHint() const
{
    QSize hint = QAbstractScrollArea::sizeHint();
    hint.setHeight(m_preferredHeight);
    return hint;
}

// ---- Menu style ----

MBiggerIconProxyStyle::MBiggerIconProxyStyle(int iconSize)
    : QProxyStyle()
    , m_iconSize(iconSize)
{
}

int MBiggerIconProxyStyle::pixelMetric(
    PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return m_iconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// Call this once the application exists, because the style built on the first call takes qApp as
// its parent.
MBiggerIconProxyStyle* MBiggerIconProxyStyle::shared()
{
    // Owned by the application, so it goes before the style it stands over.
    static MBiggerIconProxyStyle* style = [] {
        auto* s = new MBiggerIconProxyStyle(32);
        s->setParent(qApp);
        return s;
    }();
    return style;
}
