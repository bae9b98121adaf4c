// Reads arbitrary bytes as the maker's notifications feed, as the check at start does, and picks
// the entry to show and its picture.  What is kept must pass every filter for this program and
// day, and what would be fetched or opened is a web address.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/notification_feed: a feed
// with entries that pass and entries that each fail one filter, one cut off in an entry, and one
// that nests entries and uses entities.
#include "fuzzseeds.h"
#include "online/notify/mnotification.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

MNotificationContext context()
{
    MNotificationContext c;
    c.lastReceived = 3;
    c.today = QDate(2026, 3, 14);
    c.productNumber = 1;
    c.version = MVersion(2, 5, 0, 0);
    return c;
}

QByteArray entry(int id, const char* image, const char* extra = "")
{
    const QUrl url(QString::fromLatin1(image));
    return QByteArray("<Notification><ID>") + QByteArray::number(id) + "</ID><ImageURL>" + image
        + "</ImageURL><hURL>" + urlDigestCode(url).toLatin1() + "</hURL>" + extra + "</Notification>\n";
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, QString::fromLatin1(name), bytes);
    };
    const QByteArray filters = "<?xml version=\"1.0\"?>\n<Notifications>\n"
        + entry(9, "https://news.example.test/a.png",
            "<StartDate>Sat Mar 14 2026</StartDate><EndDate>3-31-2026</EndDate><ForProducts>2</ForProducts>"
            "<MinVersion>2.0</MinVersion><MaxVersion>3.0</MaxVersion><Platform>Win</Platform>")
        + entry(2, "https://news.example.test/old.png") + entry(10, "ftp://news.example.test/b.png")
        + entry(11, "https://news.example.test/c.png", "<ForProducts>4</ForProducts>")
        + entry(12, "https://news.example.test/d.png", "<Platform>mac</Platform>")
        + entry(13, "https://news.example.test/e.png", "<EndDate>1-1-2020</EndDate>")
        + entry(14, "https://news.example.test/f.png",
            "<ClickURL>https://news.example.test/go</ClickURL><hClickURL>0</hClickURL>")
        + entry(15, "https://news.example.test/g.png", "<MinVersion>7.0</MinVersion>") + "</Notifications>\n";
    const QByteArray cut = "<Notifications>" + entry(20, "https://news.example.test/h.png").left(60);
    const QByteArray nested = "<!DOCTYPE n [<!ENTITY e \"https://news.example.test/i.png\">]>\n<a><b>"
        + entry(30, "https://news.example.test/i.png", "<Image2xResURL>&e;</Image2xResURL><x><ID>1</ID></x>")
        + "</b></a>";
    return write("filters", filters) && write("cut-off", cut) && write("nested", nested);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), int(size));
    const MNotificationContext c = context();
    const MNotificationFeed feed = readNotificationFeed(xml, c);
    for (const MNotification& e : feed.entries) {
        if (!e.passesFilters(c))
            fail("an entry that fails the filters was kept");
        for (qreal ratio : {1.0, 2.0})
            if (!isWebAddress(e.imageUrlForScreen(ratio)))
                fail("the picture to fetch is no web address");
    }
    const MNotification* chosen = chooseNotification(feed.entries);
    if (chosen)
        for (const MNotification& e : feed.entries)
            if (e.ID < chosen->ID)
                fail("an entry with a smaller number was passed over");
    if ((chosen == nullptr) != feed.entries.empty())
        fail("no entry chosen from a list that has some");
    return 0;
}
