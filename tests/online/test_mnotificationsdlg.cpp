#include "online/notify/mnotificationsdlg.h"

#include "online/notify/mclickablelabel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace test_mnotificationsdlg {

namespace {

class NotificationsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setNotificationLinkOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { setNotificationLinkOpener(nullptr); }

    static QPixmap picture(int width, int height, qreal ratio = 1.0)
    {
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::darkYellow);
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    }

    static MClickableLabel* label(QDialog& dialog)
    {
        return dialog.findChild<MClickableLabel*>(QStringLiteral("imageLabel"));
    }

    std::vector<QUrl> opened;
};

TEST_F(NotificationsDlgTest, TheFormHasThePictureAndACloseButton)
{
    MNotificationsDlg dialog(picture(120, 60), QUrl());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("MNotificationsDlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reva Vovivova Notification"));
    auto* layout = dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    EXPECT_EQ(layout->count(), 4);
    ASSERT_NE(label(dialog), nullptr);
    EXPECT_EQ(layout->itemAt(0)->widget(), label(dialog));
    EXPECT_EQ(label(dialog)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(label(dialog)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(label(dialog)->pixmap(Qt::ReturnByValue).size(), QSize(120, 60));
    EXPECT_NE(dialog.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout")), nullptr);
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Close);

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(NotificationsDlgTest, EveryClickOpensTheWebPageAndTheDialogStaysOpen)
{
    const QUrl page(QStringLiteral("https://www.invalid/offer?a=1&b=2"));
    MNotificationsDlg dialog(picture(80, 40), page);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(label(dialog)->cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy clicked(label(dialog), &MClickableLabel::clicked);
    QTest::mouseClick(label(dialog), Qt::LeftButton);
    QTest::mouseClick(label(dialog), Qt::RightButton);
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_EQ(opened, std::vector<QUrl>({page, page}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(NotificationsDlgTest, OnlyAWebPageIsEverOpened)
{
    struct Row
    {
        const char* url;
        bool opens;
    };
    const Row rows[] = {
        {"", false},
        {"http://www.invalid/page", true},
        {"file:///etc/hosts", false},
        {"javascript:alert(1)", false},
        {"mailto:ann@school.invalid", false},
        {"https:///no-host", false},
    };
    for (const Row& row : rows) {
        opened.clear();
        const QUrl url(QString::fromLatin1(row.url));
        MNotificationsDlg dialog(picture(20, 20), url);
        EXPECT_EQ(label(dialog)->cursor().shape(), row.opens ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << row.url;
        QTest::mouseClick(label(dialog), Qt::LeftButton);
        EXPECT_EQ(opened.size(), row.opens ? 1u : 0u) << row.url;
    }
}

TEST_F(NotificationsDlgTest, APictureOfRatioTwoIsShownAtHalfItsPixelSize)
{
    MNotificationsDlg sharp(picture(200, 100, 2.0), QUrl());
    MNotificationsDlg plain(picture(100, 50), QUrl());
    EXPECT_EQ(label(sharp)->pixmap(Qt::ReturnByValue).devicePixelRatio(), 2.0);
    EXPECT_EQ(label(sharp)->sizeHint(), QSize(100, 50));
    EXPECT_EQ(sharp.sizeHint(), plain.sizeHint());
}

} // namespace

} // namespace test_mnotificationsdlg
