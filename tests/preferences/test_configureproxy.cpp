// The proxy dialog and the About box, driven through their controls.
#include "prefsfixture.h"

#include "framework/network/mproxysetup.h"
#include "preferences/maboutbox.h"
#include "preferences/mconfigureproxy.h"

#include "framework/widgets/mscalingpixmapwidget.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace test_configureproxy {

namespace {

// Finds a control by its object name at any depth below the parent. A wrong name is reported as a
// failure, but EXPECT_NE does not end the test, so null is still returned and a caller that uses
// the pointer at once relies on the name being there.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

// Each test gets a network manager and a password store of its own, so what the dialog applied and
// kept can be read back from them.
class ProxyDialogTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it points the settings at the temporary folder before any proxy
        // code runs.
        PrefsTest::SetUp();
        proxysetup::install(&manager, &store);
    }
    void TearDown() override
    {
        // The manager and store die with the fixture, after this call, so the pointers to them are
        // withdrawn here.
        proxysetup::install(nullptr, nullptr);
        PrefsTest::TearDown();
    }
    void ok(MConfigureProxy& dialog)
    {
        // The click runs the dialog's own OK handling before it returns, so result() can be read
        // on the next line though the dialog was never shown.
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    }

    QNetworkAccessManager manager;
    MMemoryCredentialStore store;
    // Handed to the dialog as the detected system proxy, so the outcome does not depend on the
    // machine's own setup.
    const QNetworkProxy none {QNetworkProxy::NoProxy};
    const QNetworkProxy system {QNetworkProxy::HttpProxy, "sys.proxy", 8080};
};

TEST_F(ProxyDialogTest, NothingStoredOpensOnTheSystemProxy)
{
    MConfigureProxy dialog(nullptr, &system);
    EXPECT_TRUE(child<QRadioButton>(&dialog, "useSystem")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&dialog, "sysHost")->text(), "sys.proxy");
    EXPECT_EQ(child<QLineEdit>(&dialog, "sysPort")->text(), "8080");
    EXPECT_EQ(child<QLineEdit>(&dialog, "sysType")->text(), "HTTP");
    EXPECT_EQ(child<QComboBox>(&dialog, "usrType")->currentIndex(), 0);
    EXPECT_TRUE(child<QLineEdit>(&dialog, "usrPort")->text().isEmpty()) << "port 0 shows empty";
    // The manual fields stay disabled while the system proxy is the choice.
    EXPECT_FALSE(child<QLineEdit>(&dialog, "usrHost")->isEnabled());

    MConfigureProxy without(nullptr, &none);
    EXPECT_EQ(child<QRadioButton>(&without, "useSystem")->text(), "Use system proxy (None detected)");
    // The dialog is not on screen, so isVisible() would be false for every control; isVisibleTo()
    // tells whether this one was hidden itself.
    EXPECT_FALSE(child<QLineEdit>(&without, "sysHost")->isVisibleTo(&without));
}

TEST_F(ProxyDialogTest, ManualEntryIsCheckedStoredAndApplied)
{
    MConfigureProxy dialog(nullptr, &system);
    QTest::mouseClick(child<QRadioButton>(&dialog, "useCustom"), Qt::LeftButton);
    auto* host = child<QLineEdit>(&dialog, "usrHost");
    auto* port = child<QLineEdit>(&dialog, "usrPort");
    ok(dialog);
    EXPECT_EQ(dialog.result(), 0) << "an empty host and port keep the dialog open";
    // A style sheet on a field is the mark that it failed the check.
    EXPECT_FALSE(host->styleSheet().isEmpty());
    EXPECT_FALSE(port->styleSheet().isEmpty());
    // A refused OK must write nothing, not even the choice.
    EXPECT_FALSE(QSettings().contains("Proxy/ProxyChoice"));

    QTest::keyClicks(host, "proxy.school");
    // Each field is judged by itself: the host loses its mark, while the empty port keeps the
    // dialog open.
    ok(dialog);
    EXPECT_TRUE(host->styleSheet().isEmpty());
    EXPECT_FALSE(port->styleSheet().isEmpty());
    QTest::keyClicks(port, "3128");
    QTest::keyClicks(child<QLineEdit>(&dialog, "usrUserName"), "teacher");
    QTest::keyClicks(child<QLineEdit>(&dialog, "usrPassword"), "s3cret");
    // Entry 1 is HTTP: stored as 1 and applied as HttpProxy below.
    child<QComboBox>(&dialog, "usrType")->setCurrentIndex(1);
    ok(dialog);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    QSettings s;
    // The choice is stored as a number: 2 is the manual proxy, 0 is no proxy.
    EXPECT_EQ(s.value("Proxy/ProxyChoice").toInt(), 2);
    EXPECT_EQ(s.value("Proxy/HostName").toString(), "proxy.school");
    EXPECT_EQ(s.value("Proxy/Port").toInt(), 3128);
    EXPECT_EQ(s.value("Proxy/Type").toInt(), 1);
    EXPECT_EQ(store.read(), "s3cret");
    // The password belongs in the store alone, so the loop looks through every key, including ones
    // added later.
    for (const QString& key : s.allKeys())
        EXPECT_NE(s.value(key).toString(), "s3cret") << key.toStdString();
    EXPECT_EQ(manager.proxy().hostName(), "proxy.school");
    EXPECT_EQ(manager.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(manager.proxy().password(), "s3cret");

    // "No proxy" later keeps the manual values; choosing manual again shows them.
    MConfigureProxy second(nullptr, &system);
    EXPECT_TRUE(child<QRadioButton>(&second, "useCustom")->isChecked());
    QTest::mouseClick(child<QRadioButton>(&second, "noProxy"), Qt::LeftButton);
    ok(second);
    EXPECT_EQ(QSettings().value("Proxy/ProxyChoice").toInt(), 0);
    EXPECT_EQ(QSettings().value("Proxy/HostName").toString(), "proxy.school");
    EXPECT_EQ(manager.proxy().type(), QNetworkProxy::NoProxy);
    MConfigureProxy third(nullptr, &system);
    EXPECT_EQ(child<QLineEdit>(&third, "usrHost")->text(), "proxy.school");
    EXPECT_EQ(child<QLineEdit>(&third, "usrPassword")->text(), "s3cret");
}

// Only an empty port is refused. Text that is not wholly a number passes and counts as 0, so "80a"
// does not become 80.
TEST_F(ProxyDialogTest, APortThatIsNoNumberIsStoredAsZero)
{
    MConfigureProxy dialog(nullptr, &system);
    QTest::mouseClick(child<QRadioButton>(&dialog, "useCustom"), Qt::LeftButton);
    child<QLineEdit>(&dialog, "usrHost")->setText("h");
    child<QLineEdit>(&dialog, "usrPort")->setText("80a");
    ok(dialog);
    EXPECT_EQ(QSettings().value("Proxy/Port").toInt(), 0);
}

TEST_F(ProxyDialogTest, AnOldScrambledPasswordMovesIntoTheStore)
{
    // The old form is made by the program's own routine, so the dialog has a real value to
    // convert.
    QSettings().setValue("Proxy/Design", proxysetup::scrambleLegacyPassword("old pass"));
    MConfigureProxy dialog(nullptr, &system);
    // The move happens while the dialog is being built; OK is not needed. The old key goes once
    // the store has the password.
    EXPECT_EQ(child<QLineEdit>(&dialog, "usrPassword")->text(), "old pass");
    EXPECT_EQ(store.read(), "old pass");
    EXPECT_FALSE(QSettings().contains("Proxy/Design"));
}

TEST_F(PrefsTest, AboutBoxShowsNameVersionAndBanner)
{
    MAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About Duveri Raz-Iduzedo");
    EXPECT_EQ(child<QLabel>(&box, "version")->text(), "Version 2.55");
    EXPECT_FALSE(child<QLabel>(&box, "labelMacOnly")->isVisibleTo(&box));
    // The toolkit's notice claims no year it cannot know, and names the version in use.
    const QString toolkit = child<QLabel>(&box, "toolkitNotice")->text();
    EXPECT_FALSE(toolkit.contains(QString::number(QDate::currentDate().year()))) << toolkit.toStdString();
    EXPECT_TRUE(toolkit.contains(QString::fromLatin1(qVersion()))) << toolkit.toStdString();
    EXPECT_FALSE(box.banner()->pixmap().isNull());
    EXPECT_EQ(box.banner()->aspectRatioMode(), Qt::KeepAspectRatioByExpanding);
    // Widths are in device pixels: at 2.0 the picture has twice as many and covers the same area.
    // A ratio of 1.5 gets the normal picture.
    const QPixmap normal = MAboutBox::bannerPicture(1.0);
    const QPixmap doubled = MAboutBox::bannerPicture(2.0);
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_EQ(doubled.width(), 2 * normal.width());
    EXPECT_EQ(MAboutBox::bannerPicture(1.5).devicePixelRatio(), 1.0);
    child<QPushButton>(&box, "pushButton")->click();
    EXPECT_EQ(box.result(), int(QDialog::Accepted));
}

TEST(ScalingPixmapWidget, SizesFollowThePicture)
{
    MScalingPixmapWidget w;
    EXPECT_FALSE(w.hasHeightForWidth()) << "no picture, no height for width";
    QPixmap p(200, 50);
    p.setDevicePixelRatio(2.0);
    w.setPixmap(p);
    // The hint is in logical pixels: 200 by 50 at ratio 2 is 100 by 25. A width of 400 then asks
    // for a height of 400 * 25 / 100 = 100.
    EXPECT_EQ(w.sizeHint(), QSize(100, 25));
    EXPECT_TRUE(w.hasHeightForWidth());
    EXPECT_EQ(w.heightForWidth(400), 100);
    w.setAspectRatioMode(Qt::IgnoreAspectRatio);
    // Once the proportions may change, the height no longer follows from the width.
    EXPECT_FALSE(w.hasHeightForWidth());
}

} // namespace test_configureproxy
