/*
 * Lets the user choose between no proxy, the system's and a hand-entered one, and stores the
 * choice when OK is pressed. The constructor builds the widgets, wires the slots by object name,
 * opens the settings group and calls loadDialog() to fill both sets of fields. From then on the
 * radio buttons enable or grey out the rows that belong to them. No setting is written until
 * on_buttonBox_accepted() runs, which stores the values, applies the proxy and closes the dialog.
 */
#include "preferences/mconfigureproxy.h"

#include "framework/network/mproxysetup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
QFrame* sunkenLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Marks a required field left empty; setting an empty style sheet on the same field takes the
// border away again.
const QString kRedBorder = QStringLiteral("QLineEdit {border:1px solid red}");
} // namespace

MConfigureProxy::MConfigureProxy(QWidget* parent, const QNetworkProxy* system)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MConfigureProxy"));
    resize(491, 348);
    setWindowTitle(tr("Proxy Configuration"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(145);
        return e;
    };

    m_noProxy = new QRadioButton(tr("No proxy"), this);
    m_noProxy->setObjectName(QStringLiteral("noProxy"));
    m_noProxy->setChecked(true);
    layout->addWidget(m_noProxy);
    layout->addWidget(sunkenLine(this, "line"));
    m_useSystem = new QRadioButton(tr("Use system proxy"), this);
    m_useSystem->setObjectName(QStringLiteral("useSystem"));
    m_useSystem->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_useSystem);
    m_systemGrid = new QGridLayout;
    m_systemGrid->setObjectName(QStringLiteral("gridLayout"));
    m_sysHostLabel = label("sysHostLabel", tr("Host Name:"));
    m_sysHost = edit("sysHost");
    m_sysPortLabel = label("sysPortLabel", tr("Port:"));
    m_sysPort = edit("sysPort");
    m_sysTypeLabel = label("sysTypeLabel", tr("Type:"));
    m_sysType = edit("sysType");
    for (QLineEdit* e : {m_sysHost, m_sysPort, m_sysType})
        e->setReadOnly(true);
    m_systemGrid->addWidget(m_sysHostLabel, 0, 0);
    m_systemGrid->addWidget(m_sysHost, 0, 1);
    m_systemGrid->addWidget(m_sysPortLabel, 1, 0);
    m_systemGrid->addWidget(m_sysPort, 1, 1);
    m_systemGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    m_systemGrid->addWidget(m_sysTypeLabel, 2, 0);
    m_systemGrid->addWidget(m_sysType, 2, 1);
    layout->addLayout(m_systemGrid);
    layout->addWidget(sunkenLine(this, "line_2"));
    m_useCustom = new QRadioButton(tr("Use manual settings"), this);
    m_useCustom->setObjectName(QStringLiteral("useCustom"));
    m_useCustom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_useCustom);
    auto* customGrid = new QGridLayout;
    customGrid->setObjectName(QStringLiteral("gridLayout_2"));
    customGrid->setSizeConstraint(QLayout::SetMinimumSize);
    m_usrHostLabel = label("usrHostLabel", tr("Host Name:"));
    m_usrHost = edit("usrHost");
    m_usrUserNameLabel = label("usrUserNameLabel", tr("User Name:"));
    m_usrUserName = edit("usrUserName");
    m_usrPortLabel = label("usrPortlabel", tr("Port:"));
    m_usrPort = edit("usrPort");
    // This hint only shapes on-screen keyboards and filters nothing typed, so the port text is
    // parsed and range-checked on OK.
    m_usrPort->setInputMethodHints(Qt::ImhDigitsOnly);
    m_usrPassLabel = label("usrPassLabel", tr("Password:"));
    m_usrPassword = edit("usrPassword");
    m_usrPassword->setEchoMode(QLineEdit::Password);
    m_usrTypeLabel = label("usrTypeLabel", tr("Type:"));
    m_usrType = new QComboBox(this);
    m_usrType->setObjectName(QStringLiteral("usrType"));
    // The item order is part of the stored format: OK saves the index as "Type", and loadDialog()
    // selects 0 for Socks5 and 1 for anything else.
    m_usrType->addItems({tr("Socks5"), tr("HTTP")});
    customGrid->addWidget(m_usrHostLabel, 0, 0);
    customGrid->addWidget(m_usrHost, 0, 1);
    customGrid->addWidget(m_usrUserNameLabel, 0, 2);
    customGrid->addWidget(m_usrUserName, 0, 3);
    customGrid->addWidget(m_usrPortLabel, 1, 0);
    customGrid->addWidget(m_usrPort, 1, 1);
    customGrid->addWidget(m_usrPassLabel, 1, 2);
    customGrid->addWidget(m_usrPassword, 1, 3);
    customGrid->addWidget(m_usrTypeLabel, 2, 0);
    customGrid->addWidget(m_usrType, 2, 1);
    layout->addLayout(customGrid);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {m_noProxy, m_useSystem, m_useCustom})
        group->addButton(b);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setTabOrder(m_noProxy, m_useSystem);
    setTabOrder(m_useSystem, m_sysHost);
    setTabOrder(m_sysHost, m_sysPort);
    setTabOrder(m_sysPort, m_sysType);
    setTabOrder(m_sysType, m_useCustom);
    setTabOrder(m_useCustom, m_usrHost);
    setTabOrder(m_usrHost, m_usrUserName);
    setTabOrder(m_usrUserName, m_usrPort);
    setTabOrder(m_usrPort, m_usrPassword);
    setTabOrder(m_usrPassword, m_usrType);
    // Matches slot names such as on_useSystem_toggled to child object names, so the children must
    // exist and be named by now; renaming either side breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);

    // The proxy is copied, so a caller's object need not outlive the constructor.
    m_systemProxy = system ? *system : proxysetup::systemProxy();
    m_settings = new QSettings;
    m_settings->beginGroup(QStringLiteral("Proxy"));
    loadDialog();
    // Checking a button that is already checked emits no toggled signal. With a stored choice of
    // 0, loadDialog() changes nothing and neither slot runs, so these calls are what grey out both
    // sets of rows.
    on_useSystem_toggled(m_useSystem->isChecked());
    on_useCustom_toggled(m_useCustom->isChecked());
}

MConfigureProxy::~MConfigureProxy()
{
    delete m_settings;
}

// Labels are listed with their fields so that a row is greyed out or hidden as a whole; a widget
// added to these rows belongs here too.
QList<QWidget*> MConfigureProxy::systemWidgets() const
{
    return {m_sysHostLabel, m_sysHost, m_sysPortLabel, m_sysPort, m_sysTypeLabel, m_sysType};
}

QList<QWidget*> MConfigureProxy::customWidgets() const
{
    return {m_usrHostLabel, m_usrHost, m_usrUserNameLabel, m_usrUserName, m_usrPortLabel, m_usrPort,
        m_usrPassLabel, m_usrPassword, m_usrTypeLabel, m_usrType};
}

void MConfigureProxy::loadDialog()
{
    // A missing entry counts as 1, the system proxy. Numbers other than 0 and 1 select the manual
    // settings, so a stored 2 and a stray 7 both do.
    const int choice = m_settings->value(QStringLiteral("ProxyChoice"), 1).toInt();
    (choice == 0 ? m_noProxy : choice == 1 ? m_useSystem : m_useCustom)->setChecked(true);
    // With no system proxy the rows would have nothing to show, so they are hidden and the window
    // shrinks to fit. The radio button itself stays selectable.
    if (m_systemProxy.type() == QNetworkProxy::NoProxy) {
        m_useSystem->setText(QStringLiteral("Use system proxy (None detected)"));
        for (QWidget* w : systemWidgets())
            w->hide();
        resize(sizeHint());
    }
    setMaximumHeight(sizeHint().height());
    m_sysHost->setText(m_systemProxy.hostName());
    // Port 0 means unset and shows as an empty field; 8080 shows as "8080".
    m_sysPort->setText(m_systemProxy.port() == 0 ? QString() : QString::number(m_systemProxy.port()));
    m_sysType->setText(m_systemProxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("Socks5")
                                                                          : QStringLiteral("HTTP"));
    // The manual fields are filled whichever choice is active, so switching to them shows the
    // saved entry.
    m_customProxy = proxysetup::customProxy(proxysetup::credentialStore());
    m_usrHost->setText(m_customProxy.hostName());
    m_usrPort->setText(m_customProxy.port() == 0 ? QString() : QString::number(m_customProxy.port()));
    m_usrType->setCurrentIndex(m_customProxy.type() == QNetworkProxy::Socks5Proxy ? 0 : 1);
    m_usrUserName->setText(m_customProxy.user());
    m_usrPassword->setText(m_customProxy.password());
}

void MConfigureProxy::on_useSystem_toggled(bool checked)
{
    for (QWidget* w : systemWidgets())
        w->setEnabled(checked);
}

void MConfigureProxy::on_useCustom_toggled(bool checked)
{
    for (QWidget* w : customWidgets())
        w->setEnabled(checked);
    // A leftover red border would mark a field that no longer matters once another choice is
    // taken.
    if (!checked) {
        m_usrHost->setStyleSheet(QString());
        m_usrPort->setStyleSheet(QString());
    }
}

void MConfigureProxy::on_buttonBox_accepted()
{
    // For these two choices just the number is written; the manual host, port and other entries
    // stay stored for later.
    if (m_noProxy->isChecked() || m_useSystem->isChecked()) {
        m_settings->setValue(QStringLiteral("ProxyChoice"), m_noProxy->isChecked() ? 0 : 1);
    } else {
        const bool hostEmpty = m_usrHost->text().isEmpty();
        const bool portEmpty = m_usrPort->text().isEmpty();
        m_usrHost->setStyleSheet(hostEmpty ? kRedBorder : QString());
        m_usrPort->setStyleSheet(portEmpty ? kRedBorder : QString());
        // Both borders are set before this test, so two empty fields are marked together.
        // Returning here keeps the dialog open with nothing stored.
        if (hostEmpty || portEmpty)
            return;
        bool ok = false;
        const uint port = m_usrPort->text().toUInt(&ok, 10);
        m_settings->setValue(QStringLiteral("ProxyChoice"), 2);
        m_settings->setValue(QStringLiteral("HostName"), m_usrHost->text());
        // Text that is not a whole number, or one above 65535, is stored as 0: "70000" parses but
        // is out of range, "80a" does not parse.
        m_settings->setValue(QStringLiteral("Port"), ok && port <= 65535 ? port : 0u);
        m_settings->setValue(QStringLiteral("Type"), m_usrType->currentIndex());
        m_settings->setValue(QStringLiteral("UserName"), m_usrUserName->text());
        proxysetup::credentialStore().store(m_usrPassword->text());
    }
    m_settings->sync();
    proxysetup::applyInstalledProxy();
    accept();
}
