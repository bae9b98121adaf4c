#include "online/notify/mnotification.h"

#include "foundation/bytes/mdigest.h"

#include <QMap>

#include <gtest/gtest.h>

namespace test_mnotifications {

namespace {

const QDate today(2026, 12, 16);
const char kPicture[] = "https://pics.invalid/n/a.png";
const char kClick[] = "https://www.invalid/offer?a=1&b=2";
const char kPicture2x[] = "https://pics.invalid/n/a@2x.png";

QString code(const char* displayText)
{
    return digestCode(CString(displayText)).toQString();
}

MNotificationContext context(qint32 lastReceived = 0)
{
    MNotificationContext c;
    c.lastReceived = lastReceived;
    c.today = today;
    c.productNumber = 1;
    c.version = MVersion(2, 55, 0, 0);
    return c;
}

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// One Notification element: the children in map order; a null value leaves the child out.
QByteArray entryXml(const QMap<QString, QString>& children)
{
    QByteArray xml = "<Notification>";
    for (auto it = children.begin(); it != children.end(); ++it)
        if (!it.value().isNull())
            xml += "<" + it.key().toUtf8() + ">" + escaped(it.value()) + "</" + it.key().toUtf8() + ">";
    return xml + "</Notification>";
}

QMap<QString, QString> validEntry()
{
    return {{"ID", "4"}, {"ImageURL", kPicture}, {"hURL", code(kPicture)}};
}

// The entry made of the valid one with the changes applied, read from a one-entry feed.
bool passes(const QMap<QString, QString>& changes, const MNotificationContext& c = context())
{
    QMap<QString, QString> children = validEntry();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        children[it.key()] = it.value();
    const MNotificationFeed feed
        = readNotificationFeed("<Notifications>" + entryXml(children) + "</Notifications>", c);
    EXPECT_TRUE(feed.error.isEmpty()) << feed.error.toStdString();
    return feed.entries.size() == 1;
}

TEST(NotificationFilters, EachTestOfAnEntryKeepsOutWhatIsNotForThisProgramToday)
{
    struct Row
    {
        const char* name;
        QMap<QString, QString> changes;
        bool shown;
    };
    const QString none; // a null text: the child is left out
    const Row rows[] = {
        {"valid", {}, true},
        {"ID 0 is never above the last received", {{"ID", "0"}}, false},
        {"ID that is no number", {{"ID", "four"}}, false},
        {"no ID", {{"ID", none}}, false},
        {"picture address on lines of its own", {{"ImageURL", QStringLiteral("\n  %1\n").arg(kPicture)}},
            true},
        {"no picture", {{"ImageURL", none}}, false},
        {"picture not on the web",
            {{"ImageURL", "ftp://pics.invalid/a.png"}, {"hURL", code("ftp://pics.invalid/a.png")}}, false},
        {"no hURL", {{"hURL", none}}, false},
        {"wrong hURL", {{"hURL", code("https://pics.invalid/n/b.png")}}, false},
        {"hURL with a blank", {{"hURL", code(kPicture) + " "}}, false},
        {"click without its code", {{"ClickURL", kClick}}, false},
        {"click with its code", {{"ClickURL", kClick}, {"hClickURL", code(kClick)}}, true},
        {"high resolution without its code", {{"Image2xResURL", kPicture2x}}, false},
        {"high resolution with its code",
            {{"Image2xResURL", kPicture2x}, {"hImage2xResURL", code(kPicture2x)}}, true},
        {"starts today, M-d-yyyy", {{"StartDate", "12-16-2026"}}, true},
        {"starts tomorrow", {{"StartDate", "12-17-2026"}}, false},
        {"starts tomorrow, text form", {{"StartDate", "Thu Dec 17 2026"}}, false},
        {"unreadable start sets no lower limit", {{"StartDate", "soon"}}, true},
        {"ends today, text form", {{"EndDate", "Wed Dec 16 2026"}}, true},
        {"ended yesterday", {{"EndDate", "12-15-2026"}}, false},
        {"unreadable end is never shown", {{"EndDate", "2026-12-31"}}, false},
        {"for this edition", {{"ForProducts", "2"}}, true},
        {"for bit 0 only", {{"ForProducts", "1"}}, false},
        {"for bit 2 only", {{"ForProducts", "4"}}, false},
        {"products that are no number", {{"ForProducts", "all"}}, false},
        {"lowest version is this one", {{"MinVersion", "2.55"}}, true},
        {"highest version is this one", {{"MaxVersion", "2.55"}}, true},
        {"needs a newer version", {{"MinVersion", "2.56"}}, false},
        {"only older versions", {{"MaxVersion", "2.54.9"}}, false},
        {"an empty version keeps the default", {{"MinVersion", ""}, {"MaxVersion", ""}}, true},
        {"platform in capitals", {{"Platform", "WIN"}}, true},
        {"platform in mixed case", {{"Platform", "All"}}, true},
        {"other platform", {{"Platform", "mac"}}, false},
        {"empty platform", {{"Platform", ""}}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(passes(row.changes), row.shown) << row.name;
}

TEST(NotificationFilters, OnlyIdsAboveTheLastReceivedAndOnlyProductsWithTheirBitPass)
{
    EXPECT_TRUE(passes({{"ID", "5"}}, context(4)));
    EXPECT_FALSE(passes({{"ID", "4"}}, context(4)));
    struct Row
    {
        qint32 product;
        const char* forProducts;
        bool shown;
    };
    const Row rows[] = {{1, "2047", true}, {2, "2", false}, {2, "4", true}, {10, "1024", true},
        {0, "2047", false}, {11, "2047", false}, {-1, "2047", false}};
    for (const Row& row : rows) {
        MNotificationContext c = context();
        c.productNumber = row.product;
        EXPECT_EQ(passes({{"ForProducts", row.forProducts}}, c), row.shown)
            << row.product << " " << row.forProducts;
    }
}

TEST(NotificationFilters, TheDigestIsOfTheReadableAddressWithoutItsPassword)
{
    // Written by hand: the code is of the decoded text, not of the percent-encoded one.
    EXPECT_TRUE(passes({{"ImageURL", "https://pics.invalid/b%C3%A9b%C3%A9.png"},
        {"hURL",
            code("https://pics.invalid/b\xc3\xa9"
                 "b\xc3\xa9.png")}}));
    EXPECT_FALSE(passes({{"ImageURL", "https://pics.invalid/b%C3%A9b%C3%A9.png"},
        {"hURL", code("https://pics.invalid/b%C3%A9b%C3%A9.png")}}));
    EXPECT_TRUE(passes({{"ImageURL", "https://ann:secret@pics.invalid/a.png"},
        {"hURL", code("https://ann@pics.invalid/a.png")}}));
    EXPECT_EQ(urlDigestCode(QUrl(kClick)), code(kClick));
}

TEST(NotificationFeed, EntriesAreFoundAtAnyDepthAndTheirChildrenInAnyOrderAndCase)
{
    const QByteArray xml = "<?xml version='1.0'?><Feed><Group><notification>"
                           "<HURL>"
        + escaped(code(kClick))
        + "</HURL><Extra><ID>99</ID></Extra>"
          "<imageurl>"
        + escaped(kClick)
        + "</imageurl><id>2</id><Id>6<b/>7</Id>"
          "<Unknown>x</Unknown><Platform><!-- x -->win</Platform>"
          "</notification></Group>"
        + entryXml(validEntry()) + "</Feed>";
    MNotificationContext c = context();
    const MNotificationFeed all = readNotificationFeed(xml, c);
    ASSERT_TRUE(all.error.isEmpty()) << all.error.toStdString();
    // The first entry's platform is the empty text before the comment, so only the second passes;
    // with a context that does not look at platforms we see what the first one read.
    ASSERT_EQ(all.entries.size(), 1u);
    EXPECT_EQ(all.entries[0].ID, 4);

    const QByteArray second = QByteArray(xml).replace("<!-- x -->win", "wIn");
    const MNotificationFeed both = readNotificationFeed(second, c);
    ASSERT_EQ(both.entries.size(), 2u);
    const MNotification& first = both.entries[0];
    EXPECT_EQ(first.ID, 6) << "a repeated child keeps the last value, its first run of text";
    EXPECT_EQ(first.ImageURL, QUrl(kClick)) << "the entity in the text is part of the address";
    EXPECT_EQ(first.ImageURL.query(), QStringLiteral("a=1&b=2"));
    EXPECT_EQ(first.EndDate, QDate(2050, 1, 1));
    EXPECT_EQ(first.ForProducts, 2047);
    EXPECT_EQ(first.MaxVersion.print(4).toQString().toStdString(), "10.00.00.00");
    EXPECT_EQ(chooseNotification(both.entries), &both.entries[1]);
}

TEST(NotificationFeed, ADamagedFeedSaysSoAndKeepsNoCutOffEntry)
{
    QMap<QString, QString> three = validEntry();
    three["ID"] = "3";
    const QByteArray good = entryXml(validEntry());
    // Cut off before the end date that would have kept it from showing.
    const QByteArray cut = "<Notification><ID>9</ID><ImageURL>" + QByteArray(kPicture) + "</ImageURL><hURL>"
        + escaped(code(kPicture)) + "</hURL><EndDate>12-1";
    const QByteArray bomb
        = "<?xml version='1.0'?><!DOCTYPE f [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>"
          "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
          "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
          "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
          "<f>"
        + good + "<x>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</x></f>";
    struct Row
    {
        const char* name;
        QByteArray xml;
        size_t entriesBeforeTheDamage;
    };
    const Row rows[] = {
        {"empty", "", 0},
        {"blank", " \n", 0},
        {"a web page", "<html><body><p>Sign in<br></body></html>", 0},
        {"cut in an entry", "<Notifications>" + good + cut, 1},
        {"cut after an entry", "<Notifications>" + good, 1},
        {"two roots", good + entryXml(three), 1},
        {"entity bomb", bomb, 1},
        {"too large",
            "<Notifications>" + good + "<!--" + QByteArray(largestNotificationFeed, 'x')
                + "--></Notifications>",
            0},
    };
    for (const Row& row : rows) {
        const MNotificationFeed feed = readNotificationFeed(row.xml, context());
        EXPECT_FALSE(feed.error.isEmpty()) << row.name;
        EXPECT_EQ(feed.entries.size(), row.entriesBeforeTheDamage) << row.name;
        for (const MNotification& entry : feed.entries)
            EXPECT_NE(entry.ID, 9) << row.name;
    }
    const MNotificationFeed none = readNotificationFeed("<Notifications/>", context());
    EXPECT_TRUE(none.error.isEmpty());
    EXPECT_TRUE(none.entries.empty());
}

TEST(NotificationFeed, TheSmallestIdIsChosenTheEarliestAmongEquals)
{
    std::vector<MNotification> entries(4);
    const qint32 ids[] = {5, 3, 7, 3};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].ID = ids[i];
    EXPECT_EQ(chooseNotification(entries), &entries[1]);
    EXPECT_EQ(chooseNotification({}), nullptr);
}

TEST(NotificationFeed, DatesAreReadInTheTextFormOrAsMonthDayYear)
{
    struct Row
    {
        const char* text;
        QDate date;
    };
    const Row rows[] = {
        {"Wed Dec 16 2026", QDate(2026, 12, 16)},
        {"Mon Dec 16 2026", QDate(2026, 12, 16)}, // the weekday is not checked
        {"Sat Jan 1 2000", QDate(2000, 1, 1)},
        {"12-16-2026", QDate(2026, 12, 16)},
        {"1-5-2027", QDate(2027, 1, 5)},
        {"2-30-2027", QDate()},
        {"2026-12-16", QDate()},
        {"12/16/2026", QDate()},
        {"Dec 16 2026", QDate()},
        {"", QDate()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(parseNotificationDate(QString::fromLatin1(row.text)), row.date) << row.text;
}

TEST(NotificationFeed, TheHighResolutionPictureIsForScreensOfRatioTwo)
{
    MNotification entry;
    entry.ImageURL = QUrl(kPicture);
    EXPECT_EQ(entry.imageUrlForScreen(2.0), QUrl(kPicture));
    entry.Image2xResURL = QUrl(kPicture2x);
    EXPECT_EQ(entry.imageUrlForScreen(1.0), QUrl(kPicture));
    EXPECT_EQ(entry.imageUrlForScreen(1.5), QUrl(kPicture));
    EXPECT_EQ(entry.imageUrlForScreen(2.0), QUrl(kPicture2x));
    EXPECT_EQ(entry.imageUrlForScreen(3.0), QUrl(kPicture2x));
    // One that cannot be fetched would keep the entry waiting at every check.
    entry.Image2xResURL = QUrl(QStringLiteral("data:image/png;base64,AAAA"));
    EXPECT_EQ(entry.imageUrlForScreen(2.0), QUrl(kPicture));
}

} // namespace

} // namespace test_mnotifications
