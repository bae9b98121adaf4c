#pragma once
// "Proxy Configuration": no proxy, the system's proxy, or one entered by hand.  OK stores the choice
// in the settings group "Proxy" (the password in the credential store) and applies it at once.
#include <QDialog>
#include <QNetworkProxy>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSettings;

class MConfigureProxy : public QDialog
{
    Q_OBJECT
public:
    // system answers the system proxy query (tests); by default the desktop's own.
    explicit MConfigureProxy(QWidget* parent = nullptr, const QNetworkProxy* system = nullptr);
    ~MConfigureProxy() override;

private slots:
    void on_buttonBox_accepted();
    void on_useSystem_toggled(bool checked);
    void on_useCustom_toggled(bool checked);

private:
    void loadDialog();
    QList<QWidget*> systemWidgets() const;
    QList<QWidget*> customWidgets() const;

    QNetworkProxy m_systemProxy;
    QNetworkProxy m_customProxy;
    QSettings* m_settings = nullptr;
    QRadioButton* m_noProxy = nullptr;
    QRadioButton* m_useSystem = nullptr;
    QRadioButton* m_useCustom = nullptr;
    QGridLayout* m_systemGrid = nullptr;
    QLabel* m_sysHostLabel = nullptr;
    QLineEdit* m_sysHost = nullptr;
    QLabel* m_sysPortLabel = nullptr;
    QLineEdit* m_sysPort = nullptr;
    QLabel* m_sysTypeLabel = nullptr;
    QLineEdit* m_sysType = nullptr;
    QLabel* m_usrHostLabel = nullptr;
    QLineEdit* m_usrHost = nullptr;
    QLabel* m_usrUserNameLabel = nullptr;
    QLineEdit* m_usrUserName = nullptr;
    QLabel* m_usrPortLabel = nullptr;
    QLineEdit* m_usrPort = nullptr;
    QLabel* m_usrPassLabel = nullptr;
    QLineEdit* m_usrPassword = nullptr;
    QLabel* m_usrTypeLabel = nullptr;
    QComboBox* m_usrType = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
