/*
 * Scales one picture to the widget's size when painting and tells layouts which size and shape
 * suit it. The size queries work in logical pixels through logicalSize(), while paintEvent()
 * scales in the picture's device pixels. Both setters call updateGeometry(), so that a layout asks
 * for the hints again.
 */
#include "framework/widgets/mscalingpixmapwidget.h"

#include <QPainter>

#include <cmath>

MScalingPixmapWidget::MScalingPixmapWidget(QWidget* parent)
    : QWidget(parent)
{
}

QSize MScalingPixmapWidget::logicalSize() const
{
    const qreal dpr = m_pixmap.devicePixelRatio();
    return QSize(int(std::lround(m_pixmap.width() / dpr)), int(std::lround(m_pixmap.height() / dpr)));
}

QSize MScalingPixmapWidget::sizeHint() const
{
    return logicalSize();
}

bool MScalingPixmapWidget::hasHeightForWidth() const
{
    return !m_pixmap.isNull() && m_mode != Qt::IgnoreAspectRatio;
}

int MScalingPixmapWidget::heightForWidth(int width) const
{
    // The 1 is a floor, not a wanted height: expanding covers a box of width x 1, so a 200 x 100
    // picture at width 50 gives 50 x 25.
    return logicalSize().scaled(width, 1, Qt::KeepAspectRatioByExpanding).height();
}

void MScalingPixmapWidget::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    updateGeometry();
    update();
}

void MScalingPixmapWidget::setAspectRatioMode(Qt::AspectRatioMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    updateGeometry();
}

void MScalingPixmapWidget::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    const qreal dpr = m_pixmap.devicePixelRatio();
    // At ratio 2 a 100 x 50 widget gives a 200 x 100 target; a 400 x 400 picture kept in aspect
    // becomes 100 x 100 there and is drawn 50 x 50 at the top left.
    const QSize target(int(std::lround(width() * dpr)), int(std::lround(height() * dpr)));
    const QSize s = m_pixmap.size().scaled(target, m_mode);
    const QPixmap scaled = m_pixmap.scaled(s, m_mode, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawPixmap(
        QRect(QPoint(0, 0), QSize(int(std::lround(s.width() / dpr)), int(std::lround(s.height() / dpr)))),
        scaled);
}
