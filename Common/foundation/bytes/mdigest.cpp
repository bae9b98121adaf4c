/*
 * Hashes a byte string with SHA-256 and folds the digest into a short grouped code. digestCode
 * puts the form tag "1-" before the sixteen symbols that groupedCodeFromDigest makes, each from
 * two neighbouring digest bytes.
 */
#include "foundation/bytes/mdigest.h"

#include <QCryptographicHash>

// No "-" (the group separator) and none of the look-alikes 0/O, 1/I/L.
const char kDigestAlphabet[32] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
static_assert(sizeof(kDigestAlphabet) == 32, "31 symbols and the terminator");

QByteArray sha256Digest(const char* data, qint32 length)
{
    if (!data || length < 0)
        length = 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (length > 0)
        hash.addData(data, length);
    return hash.result();
}

CString groupedCodeFromDigest(const quint8* digest)
{
    // 16 symbols and 3 separators.
    char text[20];
    int out = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 8 || i == 12)
            text[out++] = '-';
        // The sum runs from 0 to 510, so the remainder is a valid index into the 31 symbols. Bytes
        // 200 and 100 give 300, remainder 21, symbol Q.
        const int sum = int(digest[2 * i]) + int(digest[2 * i + 1]);
        text[out++] = kDigestAlphabet[sum % 31];
    }
    text[out] = '\0';
    return CString(text);
}

CString digestCode(const char* data, qint32 length)
{
    const QByteArray digest = sha256Digest(data, length);
    CString code("1-");
    code.append(groupedCodeFromDigest(reinterpret_cast<const quint8*>(digest.constData())));
    return code;
}

CString digestCode(const CString& text)
{
    return digestCode(text.constData(), text.length());
}
