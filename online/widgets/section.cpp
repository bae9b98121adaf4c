/*
 * Opens and closes a content area by running three animations in parallel: two drive the section's
 * own minimum and maximum height, the third the content area's maximum height. A click on the
 * button goes to toggle(), which plays the group forwards to open and backwards to close. The
 * heights come from installContentLayout(), so content has to be installed before a click can
 * reveal it.
 */
#include "online/widgets/section.h"

#include <QFrame>
#include <QGridLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>

Section::Section(const QString& title, int animationDuration, QWidget* parent)
    : QWidget(parent)
    , m_animationDuration(animationDuration)
{
    m_toggleButton = new QToolButton(this);
    m_headerLine = new QFrame(this);
    m_animation = new QParallelAnimationGroup(this);
    m_contentArea = new QScrollArea(this);
    m_layout = new QGridLayout(this);

    m_toggleButton->setStyleSheet(QStringLiteral("QToolButton {border: none;}"));
    m_toggleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggleButton->setArrowType(Qt::RightArrow);
    m_toggleButton->setText(title);
    m_toggleButton->setCheckable(true);
    m_toggleButton->setChecked(false);

    m_headerLine->setFrameShape(QFrame::HLine);
    m_headerLine->setFrameShadow(QFrame::Sunken);
    m_headerLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    m_contentArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_contentArea->setMaximumHeight(0);
    m_contentArea->setMinimumHeight(0);

    // The order matters: installContentLayout() takes the last animation as the content area's and
    // gives the ones before it the section's own heights.
    m_animation->addAnimation(new QPropertyAnimation(this, "minimumHeight"));
    m_animation->addAnimation(new QPropertyAnimation(this, "maximumHeight"));
    m_animation->addAnimation(new QPropertyAnimation(m_contentArea, "maximumHeight"));

    m_layout->setVerticalSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_toggleButton, 0, 0, 1, 1, Qt::AlignLeft);
    m_layout->addWidget(m_headerLine, 0, 2, 1, 1);
    m_layout->addWidget(m_contentArea, 1, 0, 1, 3);
    setLayout(m_layout);

    connect(m_toggleButton, &QToolButton::clicked, this, &Section::toggle);
}

void Section::toggle(bool checked)
{
    m_toggleButton->setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
    m_animation->setDirection(checked ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // On a click during a run, setDirection() has already turned the animation round, and start()
    // then does nothing.
    m_animation->start();
}

void Section::installContentLayout(QLayout* layout)
{
    // QWidget::setLayout() does not replace a layout that is already there, so the old one has to
    // go first.
    delete m_contentArea->layout();
    m_contentArea->setLayout(layout);
    // If the closed section is 20 high and the content needs 80, the section's heights run from 20
    // to 100 and the content's maximum from 0 to 80. Minimum and maximum move together, which
    // holds the section at the animated height.
    const int collapsedHeight = sizeHint().height() - m_contentArea->maximumHeight();
    const int contentHeight = layout->sizeHint().height();
    const int count = m_animation->animationCount();
    for (int i = 0; i < count - 1; ++i) {
        auto* animation = static_cast<QPropertyAnimation*>(m_animation->animationAt(i));
        animation->setDuration(m_animationDuration);
        animation->setStartValue(collapsedHeight);
        animation->setEndValue(collapsedHeight + contentHeight);
    }
    auto* content = static_cast<QPropertyAnimation*>(m_animation->animationAt(count - 1));
    content->setDuration(m_animationDuration);
    content->setStartValue(0);
    content->setEndValue(contentHeight);
}
