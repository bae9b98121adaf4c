#pragma once
// Example previews: a widget that shows one question at a zoom and asks exactly the pixels the
// question inks, and a white stack of them.
#include "foundation/painting/mintrect.h"

#include <QList>
#include <QWidget>

class MQuestion;
class QVBoxLayout;

class MQuestionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MQuestionWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    MQuestion* question() const { return m_question; }
    int zoom() const { return m_zoom; }
    const MIntRect& bounds() const { return m_bounds; }
    // How often the bounds were measured (tests check that equal values do not remeasure).
    int boundsComputations() const { return m_boundsComputations; }
    void recomputeBounds();

public slots:
    void setQuestion(MQuestion* pQuestion);
    void setZoom(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_zoom = 100;
    MIntRect m_bounds {0, 0, -1, -1};
    MQuestion* m_question = nullptr;
    int m_boundsComputations = 0;
};

class MPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MPreviewWidget(QWidget* parent = nullptr);

    int widgetCount() const { return m_widgets.size(); }
    MQuestionWidget* widgetAt(int index) const { return m_widgets.value(index); }
    QVBoxLayout* boxLayout() const { return m_layout; }
    QSize sizeForCount(int n) const;

public slots:
    void addWidget(MQuestionWidget* pWidget);
    void setQuestion(int index, MQuestion* pQuestion);

private:
    QVBoxLayout* m_layout;
    QList<MQuestionWidget*> m_widgets;
};
