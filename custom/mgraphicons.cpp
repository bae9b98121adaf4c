/*
 * Paints the graph forms' small pictures in code, so no image files are needed. Each function
 * stands alone and follows one pattern: make a pixmap of fixed size, clear it to transparent,
 * paint on it and return it by value. Pixmaps need a running GUI application, so none of these may
 * be called before it exists.
 */
#include "mgraphicons.h"

#include <QPainter>

namespace graphicons {

QPixmap warningDot()
{
    QPixmap pixmap(8, 8);
    // A new pixmap holds undefined pixels, so it must be cleared before the disc is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 140, 0));
    painter.drawEllipse(QRectF(0.5, 0.5, 7, 7));
    return pixmap;
}

QPixmap thickness(int index)
{
    QPixmap pixmap(50, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // An index outside 0 to 2 takes the nearest thickness: -1 gives 1 pixel, 7 gives 3.
    const int thick = qBound(0, index, 2) + 1;
    painter.fillRect(QRect(2, (10 - thick) / 2, 46, thick), Qt::black);
    return pixmap;
}

QIcon addGraphIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawLine(1, 8, 15, 8);
    painter.drawLine(8, 1, 8, 15);
    // Smoothing is switched on after the axes, which stay crisp, and serves the sloping line.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 170), 1.5));
    painter.drawLine(QPointF(2, 14), QPointF(14, 2));
    return QIcon(pixmap);
}

QIcon configureIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.setBrush(Qt::lightGray);
    painter.drawEllipse(QRectF(3, 3, 10, 10));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(6, 6, 4, 4));
    return QIcon(pixmap);
}

QIcon printIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 8, 6);
    painter.setBrush(Qt::gray);
    // The body covers the foot of the upper sheet, and the lower sheet then covers the body, so
    // the order matters.
    painter.drawRect(1, 6, 14, 6);
    painter.setBrush(Qt::white);
    painter.drawRect(4, 10, 8, 5);
    return QIcon(pixmap);
}

} // namespace graphicons
