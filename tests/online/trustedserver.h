#pragma once
// For tests of dialogs that make their own requests: the local server becomes the one the
// program's hosts point at and the only certificate trusted, for as long as the object lives.
#include "localhttpsserver.h"

#include "online/net/mnetworkrequesthelper.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSslConfiguration>
#include <QTemporaryDir>

class TrustedServer
{
public:
    explicit TrustedServer(LocalHttpsServer& server, int timeoutMs = 15000)
        : m_saved(QSslConfiguration::defaultConfiguration())
        , m_savedTimeout(MNetworkRequestHelper::defaultTimeoutMs())
    {
        // Settings of the run only, never the user's.
        QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Online"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QSslConfiguration::setDefaultConfiguration(server.trusting());
        MNetworkRequestHelper::setDefaultTimeoutMs(timeoutMs);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        QSettings settings;
        settings.setValue(QStringLiteral("WebServices/WebHost"), host);
        settings.setValue(QStringLiteral("WebServices/DownloadHost"), host);
    }
    ~TrustedServer()
    {
        QSslConfiguration::setDefaultConfiguration(m_saved);
        MNetworkRequestHelper::setDefaultTimeoutMs(m_savedTimeout);
        QSettings settings;
        settings.remove(QStringLiteral("WebServices"));
    }
    TrustedServer(const TrustedServer&) = delete;
    TrustedServer& operator=(const TrustedServer&) = delete;

private:
    QTemporaryDir m_settingsDir;
    QSslConfiguration m_saved;
    int m_savedTimeout;
};
