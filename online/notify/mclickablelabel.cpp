/*
 * Turns any mouse press on the label into a clicked() signal.
 */
#include "online/notify/mclickablelabel.h"

#include <QMouseEvent>

MClickableLabel::MClickableLabel(QWidget* parent)
    : QLabel(parent)
{
}

void MClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}
