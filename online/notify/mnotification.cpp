/*
 * Turns the feed's XML into entries and picks the one to show. readNotificationFeed() walks the
 * document, readEntry() gathers the children of one Notification element, and setChild() converts
 * each text into a field. An entry starts from the defaults of reset() and is kept if
 * passesFilters() accepts it. chooseNotification() then takes the smallest ID, so with several
 * unseen entries the lowest number is shown first.
 */
#include "online/notify/mnotification.h"

#include "foundation/bytes/mdigest.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Product numbers of the family that have a bit in ForProducts (bits 0 to 10); this edition, 1,
// has the bit of value 2.
constexpr qint32 kLastProductWithBit = 10;

// Element names match in any case, so "id" and "ID" name the same child.
bool isNamed(const QStringRef& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// An invalid date lies below every valid one.
bool onOrBefore(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return true;
    return b.isValid() && a <= b;
}

bool codeMatches(const QUrl& url, const QString& code)
{
    return urlDigestCode(url) == code;
}

void setChild(MNotification& entry, const QStringRef& name, const QString& value)
{
    if (isNamed(name, "ID")) {
        // Text that is not a number gives 0, which passesFilters() rejects as long as lastReceived
        // is 0 or more.
        entry.ID = value.trimmed().toInt(nullptr, 10);
    } else if (isNamed(name, "ImageURL")) {
        entry.ImageURL = QUrl(value.trimmed(), QUrl::TolerantMode);
    } else if (isNamed(name, "ClickURL")) {
        entry.ClickURL = QUrl(value.trimmed(), QUrl::TolerantMode);
    } else if (isNamed(name, "Image2xResURL")) {
        entry.Image2xResURL = QUrl(value.trimmed(), QUrl::TolerantMode);
    } else if (isNamed(name, "StartDate")) {
        entry.StartDate = parseNotificationDate(value.trimmed());
    } else if (isNamed(name, "EndDate")) {
        entry.EndDate = parseNotificationDate(value.trimmed());
    } else if (isNamed(name, "ForProducts")) {
        // Unreadable text gives 0 here too, which has no product's bit set, so the entry is
        // rejected.
        entry.ForProducts = value.trimmed().toInt(nullptr, 10);
    } else if (isNamed(name, "MinVersion")) {
        entry.MinVersion.parse(CString(value));
    } else if (isNamed(name, "MaxVersion")) {
        entry.MaxVersion.parse(CString(value));
    } else if (isNamed(name, "Platform")) {
        entry.Platform = value;
    } else if (isNamed(name, "hURL")) {
        entry.hURL = value;
    } else if (isNamed(name, "hClickURL")) {
        entry.hClickURL = value;
    } else if (isNamed(name, "hImage2xResURL")) {
        entry.hImage2xResURL = value;
    }
}

// Reads the children of the Notification element whose start tag was just read, up to its end tag.
// A child's value is the run of text right after its start tag; grandchildren are not children.
// False when the document ends or breaks first.
bool readEntry(QXmlStreamReader& xml, MNotification& entry)
{
    // Counts the open elements below Notification: a child is at 1, and an end tag met at 0 is
    // Notification's own.
    int depth = 0;
    bool collecting = false;
    QString childName;
    QString text;
    auto settle = [&] {
        if (collecting)
            setChild(entry, QStringRef(&childName), text);
        collecting = false;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.hasError())
            return false;
        if (token == QXmlStreamReader::Characters && collecting) {
            text += xml.text();
            continue;
        }
        // Any token but text ends the value, so "12<b/>3" inside ID gives 12. This must run before
        // childName is overwritten below, because settle() stores the text under that name. A
        // repeated child overwrites the earlier value.
        settle();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 1) {
                childName = xml.name().toString();
                text.clear();
                collecting = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 0)
                return true;
        }
    }
    return false;
}

} // namespace

void MNotification::reset()
{
    ID = 0;
    ImageURL = QUrl();
    hURL.clear();
    Image2xResURL = QUrl();
    hImage2xResURL.clear();
    ClickURL = QUrl();
    hClickURL.clear();
    StartDate = QDate(2000, 1, 1);
    EndDate = QDate(2050, 1, 1);
    // 2047 has bits 0 to 10 set, so an entry without ForProducts fits every product that has a
    // bit.
    ForProducts = 2047;
    MinVersion = MVersion(1, 0, 0, 0);
    MaxVersion = MVersion(10, 0, 0, 0);
    Platform = QStringLiteral("all");
}

bool MNotification::passesFilters(const MNotificationContext& context) const
{
    if (ID <= context.lastReceived)
        return false;
    // A picture that could never be fetched would keep this entry first in line at every check.
    if (!isWebAddress(ImageURL))
        return false;
    // With a valid today, an unreadable StartDate counts as already begun, while an unreadable
    // EndDate rejects the entry. Both end days are included.
    if (!onOrBefore(StartDate, context.today) || !onOrBefore(context.today, EndDate))
        return false;
    const qint32 bit = productBit(context.productNumber);
    // Product 1 has the bit of value 2, so ForProducts 6 (4 + 2) lets it through and 4 does not.
    if (bit == 0 || (ForProducts & bit) == 0)
        return false;
    if (!(MinVersion <= context.version) || !(context.version <= MaxVersion))
        return false;
    if (Platform.compare(QLatin1String("all"), Qt::CaseInsensitive) != 0
        && Platform.compare(QLatin1String("win"), Qt::CaseInsensitive) != 0)
        return false;
    if (!codeMatches(ImageURL, hURL))
        return false;
    if (!ClickURL.isEmpty() && !codeMatches(ClickURL, hClickURL))
        return false;
    // A wrong code here rejects the whole entry, even on a screen that would use the ordinary
    // picture.
    if (!Image2xResURL.isEmpty() && !codeMatches(Image2xResURL, hImage2xResURL))
        return false;
    return true;
}

QUrl MNotification::imageUrlForScreen(qreal devicePixelRatio) const
{
    if (devicePixelRatio >= 2.0 && isWebAddress(Image2xResURL))
        return Image2xResURL;
    return ImageURL;
}

qint32 productBit(qint32 productNumber)
{
    // The range check also keeps the shift in bounds; the largest result is 1024, for product 10.
    if (productNumber < 1 || productNumber > kLastProductWithBit)
        return 0;
    return qint32(1) << productNumber;
}

QString urlDigestCode(const QUrl& url)
{
    // The codes in the feed match this exact text form, so other display options would make
    // entries fail their address checks.
    return digestCode(CString(url.toDisplayString(QUrl::PrettyDecoded | QUrl::RemovePassword))).toQString();
}

QDate parseNotificationDate(const QString& text)
{
    const QDate textForm = QDate::fromString(text, Qt::TextDate);
    if (textForm.isValid())
        return textForm;
    // Month first: "3-7-2024" is 7 March 2024.
    return QDate::fromString(text, QStringLiteral("M-d-yyyy"));
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

MNotificationFeed readNotificationFeed(const QByteArray& xml, const MNotificationContext& context)
{
    MNotificationFeed feed;
    if (xml.size() > largestNotificationFeed) {
        feed.error = QStringLiteral("The file is too large.");
        return feed;
    }
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (!reader.isStartElement() || !isNamed(reader.name(), "Notification"))
            continue;
        MNotification entry;
        if (!readEntry(reader, entry))
            break;
        if (entry.passesFilters(context))
            feed.entries.push_back(entry);
    }
    // Entries accepted before the damage stay in the list beside the error, so a caller must look
    // at the error before using them.
    if (reader.hasError())
        feed.error = reader.errorString();
    return feed;
}

const MNotification* chooseNotification(const std::vector<MNotification>& entries)
{
    const auto smallest = std::min_element(entries.begin(), entries.end(),
        [](const MNotification& a, const MNotification& b) { return a.ID < b.ID; });
    // The pointer leads into the caller's vector and holds as long as that vector is not changed
    // or destroyed.
    return smallest == entries.end() ? nullptr : &*smallest;
}
