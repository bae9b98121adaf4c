/*
 * Builds the https address of a help page from a page code and a host, and hands it to the desktop
 * or to a replacement opener. Anything that cannot be built properly becomes an empty URL, which
 * openWebAddress ignores, so callers need no error handling.
 */
#include "foundation/program/mhelp.h"

#include <QDesktopServices>
#include <QSettings>

namespace {

const char kDefaultHelpHost[] = "help.revavovivova.com";
const char kHelpPath[] = "/help/v1/index.html";

// Returns null for an unknown code, which helpPageUrlOnHost turns into an empty URL.
const char* anchorOf(int page)
{
    switch (page) {
    case HelpHome:
        return "#/home";
    case HelpCustomQuestion:
        return "#/features/custom-question";
    case HelpConfigureQuestionGraph:
        return "#/features/configure-question-graph";
    case HelpConfigureChoiceGraph:
        return "#/features/configure-choice-graph";
    case HelpGraph:
        return "#/features/graph";
    default:
        return nullptr;
    }
}

MHelpUrlOpener& urlOpener()
{
    static MHelpUrlOpener opener;
    return opener;
}

} // namespace

QString helpHost()
{
    // Read on each call, so a changed setting applies to the next page opened. Trimming makes a
    // setting of blanks count as empty.
    QSettings settings(QStringLiteral("Reva Vovivova"), QStringLiteral("Duveri Raz-Iduzedo"));
    const QString host = settings.value(QStringLiteral("Help/Host")).toString().trimmed();
    return host.isEmpty() ? QString::fromLatin1(kDefaultHelpHost) : host;
}

QUrl helpPageUrl(int page)
{
    return helpPageUrlOnHost(page, helpHost());
}

QUrl helpPageUrlOnHost(int page, const QString& host)
{
    const char* anchor = anchorOf(page);
    if (!anchor || host.isEmpty())
        return QUrl();
    // The joined text is parsed and its parts compared with what was put in: a host ending in "/x"
    // would give a path starting with "/x/help" and be refused. The fragment is compared from
    // anchor + 1 because QUrl returns it without the "#".
    const QUrl url(QStringLiteral("https://") + host + QLatin1String(kHelpPath) + QLatin1String(anchor),
        QUrl::TolerantMode);
    // A host setting with "/", "@", "#" or the like would make the address point somewhere else.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty()
        || url.path() != QLatin1String(kHelpPath) || url.fragment() != QLatin1String(anchor + 1)
        || url.hasQuery() || url.host().isEmpty())
        return QUrl();
    return url;
}

void openHelpPage(int page)
{
    openWebAddress(helpPageUrl(page));
}

void openWebAddress(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https"))
        return;
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setHelpUrlOpener(MHelpUrlOpener opener)
{
    urlOpener() = std::move(opener);
}
