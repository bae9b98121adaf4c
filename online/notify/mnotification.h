#pragma once
// One entry of the maker's notifications feed, the tests that decide whether this program may show
// it, and the reading of the feed's XML.
//
// The digest codes in the feed are unkeyed checksums of the addresses: they catch an address
// changed on the way or by hand, they prove nothing about who wrote the feed.  The feed itself is
// trusted because it comes over https from the notifications host.
#include "foundation/program/mversion.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <vector>

// What an entry is tested against: the last entry shown, today and this program.
struct MNotificationContext
{
    qint32 lastReceived = 0;
    QDate today;
    // The edition's product number; 1 is this edition.
    qint32 productNumber = 1;
    MVersion version;
};

class MNotification
{
public:
    MNotification() { reset(); }

    // The defaults an entry keeps for every child it lacks.
    void reset();

    bool passesFilters(const MNotificationContext& context) const;
    // The high-resolution picture on a screen of ratio 2 or more, when the entry has one that can
    // be fetched; the ordinary picture otherwise.
    QUrl imageUrlForScreen(qreal devicePixelRatio) const;

    qint32 ID;
    QUrl ImageURL;
    QString hURL;
    QUrl Image2xResURL;
    QString hImage2xResURL;
    QUrl ClickURL;
    QString hClickURL;
    QDate StartDate;
    QDate EndDate;
    qint32 ForProducts;
    MVersion MinVersion;
    MVersion MaxVersion;
    QString Platform;
};

// The bit of ForProducts that stands for a product number of the family; 0 for a number without one.
qint32 productBit(qint32 productNumber);
// The digest code of an address as the feed carries it: of its readable text without a password.
QString urlDigestCode(const QUrl& url);
// The feed's date forms: the weekday-month-day-year text form, else "M-d-yyyy"; otherwise invalid.
QDate parseNotificationDate(const QString& text);
// Only http and https addresses are fetched or opened; http is fetched as https.
bool isWebAddress(const QUrl& url);

struct MNotificationFeed
{
    // The entries that passed the filters, in feed order.
    std::vector<MNotification> entries;
    // Empty when the whole document was read; otherwise why it could not be.
    QString error;
};

// The feed is a few entries; anything near this is not one.
constexpr qint64 largestNotificationFeed = 256 * 1024;

// Reads every Notification element (any depth) and keeps those that pass the filters.  A document
// that is not well-formed XML to its end is damaged: the error is set, and an entry cut off by the
// damage is never kept, since its missing children would fall back to permissive defaults.
MNotificationFeed readNotificationFeed(const QByteArray& xml, const MNotificationContext& context);

// The entry with the smallest ID, the first of equals; null for an empty list.
const MNotification* chooseNotification(const std::vector<MNotification>& entries);
