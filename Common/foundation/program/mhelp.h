#pragma once
// Help pages: the program's help is a web application on the help host, opened in the browser.
#include <QString>
#include <QUrl>

#include <functional>

enum MHelpPage {
    HelpHome = 0,
    HelpCustomQuestion = 1,
    HelpConfigureQuestionGraph = 2,
    HelpConfigureChoiceGraph = 3,
    HelpGraph = 4,
};

// The help host: the setting "Help/Host", or the built-in host when it is missing or empty.
QString helpHost();
// "https://" host "/help/v1/index.html" anchor.  An empty URL for a code outside the table, or when
// the host setting would turn the address into another one (a path, user or fragment of its own).
QUrl helpPageUrl(int page);
// The same for a given host.
QUrl helpPageUrlOnHost(int page, const QString& host);
// Opens the page in the desktop's browser; a code outside the table does nothing.
void openHelpPage(int page);
// Opens any other web page of the program's in the browser, through the same opener; an empty or
// non-https address does nothing.
void openWebAddress(const QUrl& url);

// Replaces what opens the address (QDesktopServices::openUrl); an empty function restores it.  Lets
// tests see the address without starting a browser.
using MHelpUrlOpener = std::function<bool(const QUrl&)>;
void setHelpUrlOpener(MHelpUrlOpener opener);
