#pragma once
// A label that reports every mouse press as a click.
#include <QLabel>

class MClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    // Any button; the press is not passed on to the label.
    void mousePressEvent(QMouseEvent* event) override;
};
