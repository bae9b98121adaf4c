#pragma once
// Where the maker's web services live and what the program tells them about itself.  The hosts
// are settings (group "WebServices": "WebHost", "DownloadHost"), so tests point them at a server
// of their own; a host may carry a port.  The network manager is the program's one, handed in by
// the shell at start.
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace webhosts {

QString webHost();
QString downloadHost();
// "http://" host path, read tolerantly; the request helper moves it onto https before sending.
QUrl webHostUrl(const QString& path);
// The edition's update file and update page on the web host.
QString updateFilePath();
QUrl updatePageUrl();
// Opens the update page in the desktop's browser.
void openUpdatePage();

// "<role> for <program> (<edition> v<version> <system>)": the user agent of every request.
QString userAgent(const QString& role);
// What the forms are told about the installation: the edition and the system, nothing personal.
QString installationText();

// The program's network manager; until the shell installs one, one made for the process.
QNetworkAccessManager* networkManager();
void setNetworkManager(QNetworkAccessManager* manager);

} // namespace webhosts
