#include "online/net/mformencoding.h"

namespace {

QByteArray encodePart(const QString& text)
{
    // Only the unreserved characters travel as they are; everything else is a %XX byte.
    return text.toUtf8().toPercentEncoding();
}

} // namespace

QByteArray formEncode(const MFormFields& fields)
{
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += encodePart(field.first) + '=' + encodePart(field.second);
    }
    return body;
}
