/*
 * Checks the message dialog with its optional details and the folding Section widget it uses. The
 * dialog builds a section only when it is given details, placed between message and button. A
 * section folds by animating the maximum height of its content area, and the tests set the
 * animation's time directly, so they need no event loop or delay to see the open and closed
 * states.
 */
#include "online/widgets/mmessagewithdetailsdlg.h"

#include "online/widgets/section.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace test_mmessagewithdetailsdlg {

namespace {

TEST(MessageWithDetails, WithoutDetailsOnlyTheMessageAndOk)
{
    MMessageWithDetailsDlg dialog(QStringLiteral("Posting failed."), QString(), QStringLiteral("Post"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Post"));
    EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("Posting failed."));
    // Empty details mean that no section is created at all, as the search through the children
    // confirms, and not merely a hidden one.
    EXPECT_EQ(dialog.detailsSection(), nullptr);
    EXPECT_EQ(dialog.findChildren<Section*>().size(), 0);
    EXPECT_EQ(dialog.buttonBox()->standardButtons(), QDialogButtonBox::Ok);
    // A title bar without a close button: OK ends it.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
    // exec() blocks, so the click is queued beforehand and runs once the dialog's own event loop
    // is turning.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.buttonBox()->button(QDialogButtonBox::Ok)->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(MessageWithDetails, DetailsSitClosedBetweenMessageAndOkAndOpenWhole)
{
    const QString details = QStringLiteral("HTTP Code 500\nThe service could not be reached.\nThird line");
    MMessageWithDetailsDlg dialog(QStringLiteral("Posting failed."), details, QStringLiteral("Post"));
    Section* section = dialog.detailsSection();
    ASSERT_NE(section, nullptr);
    auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout());
    ASSERT_NE(layout, nullptr);
    // Stops here on a wrong count, since itemAt() returns null past the end and would be
    // dereferenced below.
    ASSERT_EQ(layout->count(), 3);
    EXPECT_EQ(layout->itemAt(0)->widget(), dialog.messageLabel());
    EXPECT_EQ(layout->itemAt(1)->widget(), section);
    EXPECT_EQ(layout->itemAt(2)->widget(), dialog.buttonBox());
    EXPECT_EQ(section->toggleButton()->text(), QStringLiteral("Details"));
    EXPECT_FALSE(section->toggleButton()->isChecked());
    EXPECT_EQ(section->toggleButton()->arrowType(), Qt::RightArrow);
    // Closed means a maximum height of 0; the text is already filled in although it cannot be
    // seen.
    EXPECT_EQ(section->contentArea()->maximumHeight(), 0);
    EXPECT_EQ(dialog.detailsText()->toPlainText(), details);
    EXPECT_EQ(dialog.detailsText()->textInteractionFlags(), Qt::NoTextInteraction);

    section->toggleButton()->click();
    EXPECT_EQ(section->toggleButton()->arrowType(), Qt::DownArrow);
    QParallelAnimationGroup* animation = section->animation();
    // The end of the opening, without waiting for it.
    animation->setCurrentTime(animation->totalDuration());
    // The layout's size hint is the height all lines need, so opening must end at exactly this
    // value for the details to be shown whole.
    const int contentHeight = section->contentArea()->layout()->sizeHint().height();
    EXPECT_GT(contentHeight, 0);
    EXPECT_EQ(section->contentArea()->maximumHeight(), contentHeight);
    EXPECT_EQ(animation->totalDuration(), 100);

    section->toggleButton()->click();
    EXPECT_EQ(section->toggleButton()->arrowType(), Qt::RightArrow);
    // Closing plays the same animation in reverse, so its end is time 0, not the total duration.
    EXPECT_EQ(animation->direction(), QAbstractAnimation::Backward);
    animation->setCurrentTime(0);
    EXPECT_EQ(section->contentArea()->maximumHeight(), 0);
}

TEST(MessageWithDetails, ASecondContentLayoutReplacesTheFirst)
{
    Section section(QStringLiteral("More"), 100);
    auto* first = new QVBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("one")));
    section.installContentLayout(first);
    auto* second = new QVBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("two\nlines")));
    // A QWidget does not accept a new layout while it still has one, so the section has to get rid
    // of the first before setting the second.
    section.installContentLayout(second);
    EXPECT_EQ(section.contentArea()->layout(), second);
    // A widget's layout is also its child object. Finding one direct child shows that the old
    // layout is gone and not just unlinked.
    EXPECT_EQ(
        section.contentArea()->findChildren<QVBoxLayout*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

} // namespace

} // namespace test_mmessagewithdetailsdlg
