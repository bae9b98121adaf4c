#pragma once
// A header (arrow, title and a rule) over a content area that opens and closes with an animation.
#include <QWidget>

class QFrame;
class QGridLayout;
class QLayout;
class QParallelAnimationGroup;
class QScrollArea;
class QToolButton;

class Section : public QWidget
{
    Q_OBJECT
public:
    Section(const QString& title, int animationDuration, QWidget* parent = nullptr);

    // Takes the layout; one the content area had is deleted first.  The animations are worked out
    // again from the current sizes.
    void installContentLayout(QLayout* layout);

    QToolButton* toggleButton() const { return m_toggleButton; }
    QScrollArea* contentArea() const { return m_contentArea; }
    QParallelAnimationGroup* animation() const { return m_animation; }

private:
    void toggle(bool checked);

    QGridLayout* m_layout = nullptr;
    QToolButton* m_toggleButton = nullptr;
    QFrame* m_headerLine = nullptr;
    QParallelAnimationGroup* m_animation = nullptr;
    QScrollArea* m_contentArea = nullptr;
    int m_animationDuration;
};
