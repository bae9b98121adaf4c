/*
 * Shows questions at a zoom, each in a widget fixed to its question's measured bounds, and stacks
 * such widgets in a white column. A new question or zoom is measured before the layout and repaint
 * requests, because the size hint and the paint offset both read the stored bounds. Questions are
 * held by plain pointer and not deleted here, so one must outlive its display or be replaced
 * first.
 */
#include "framework/dialogs/mquestionwidget.h"

#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mquestion.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

MQuestionWidget::MQuestionWidget(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MQuestionWidget::sizeHint() const
{
    if (!m_question)
        return QSize(0, 0);
    // The edges are inclusive, hence the + 1: left 3 and right 12 ask for 10 pixels, and the empty
    // bounds 0 to -1 ask for 0.
    return QSize(m_bounds.right - m_bounds.left + 1, m_bounds.bottom - m_bounds.top + 1);
}

void MQuestionWidget::recomputeBounds()
{
    ++m_boundsComputations;
    m_bounds = m_question ? m_question->pixelBounds(m_zoom, false) : MIntRect(0, 0, -1, -1);
}

void MQuestionWidget::setQuestion(MQuestion* pQuestion)
{
    // The same pointer counts as no change, so a question altered in place needs
    // recomputeBounds(), which by itself requests neither layout nor repaint.
    if (pQuestion == m_question)
        return;
    m_question = pQuestion;
    recomputeBounds();
    updateGeometry();
    update();
}

void MQuestionWidget::setZoom(int zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    recomputeBounds();
    updateGeometry();
    update();
}

void MQuestionWidget::paintEvent(QPaintEvent* event)
{
    if (!m_question)
        return;
    QPainter painter(this);
    // A long question shows a screenful at a time: the clip lets it skip the lines out of sight.
    painter.setClipRect(event->rect());
    setupPainter(&painter, 0, m_zoom / 100.0);
    // Shifts the bounds' top left corner to the widget's corner: bounds that start at -4 give an
    // origin of 4.
    MIntPoint origin(-m_bounds.left, -m_bounds.top);
    deviceToLogicalPoint(&painter, origin);
    m_question->paintQuestion(&painter, origin, false, true, false);
}

MPreviewWidget::MPreviewWidget(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(10, 10, 10, 10);
    QPalette palette = this->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), backgroundRole(), QBrush(Qt::white));
    setPalette(palette);
    setAutoFillBackground(true);
}

void MPreviewWidget::addWidget(MQuestionWidget* pWidget)
{
    if (!pWidget || m_widgets.contains(pWidget))
        return;
    m_widgets.append(pWidget);
    m_layout->addWidget(pWidget, 0);
}

void MPreviewWidget::setQuestion(int index, MQuestion* pQuestion)
{
    if (index < 0 || index >= m_widgets.size())
        return;
    m_widgets.at(index)->setQuestion(pQuestion);
}

QSize MPreviewWidget::sizeForCount(int n) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    m_layout->getContentsMargins(&left, &top, &right, &bottom);
    n = qBound(0, n, m_widgets.size());
    int width = 0;
    int height = top;
    for (int i = 0; i < n; ++i) {
        const QSize hint = m_widgets.at(i)->sizeHint();
        width = qMax(width, hint.width());
        height += hint.height();
    }
    if (n > 1)
        height += m_layout->spacing() * (n - 1);
    // The bottom margin counts only when the whole stack is asked for. With margins and spacing of
    // 10 and hints 50 and 60 high, two of four widgets give 10 + 110 + 10 = 130, and two of two
    // give 140.
    if (n == m_widgets.size())
        height += bottom;
    return QSize(width + left + right, height);
}
