/*
 * Converts bytes to and from Base64url text, computes the keyed digest and encodes credentials.
 * For a digest, the stored pieces are split and put in order, the two suffixes are appended to the
 * data, and the result goes through HMAC-SHA-256. Working copies of the secrets are scrubbed as
 * soon as they have served.
 */
#include "online/service/mdividoencoding.h"

#include "online/mdividoimage.h"

#include "foundation/text/cstring.h"
#include "foundation/text/mscrambler.h"

#include <algorithm>

QString toBase64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray fromBase64Url(const QString& text)
{
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding);
}

void MDividoSigningMaterial::scrub()
{
    scrubBytes(key);
    scrubBytes(suffixLong);
    scrubBytes(suffixShort);
}

// Swaps each position i with (i * stride + offset) mod n, in rising order, then rotates left. With
// stride, offset and rotation all 1, "abcd" becomes "acdb" after the swaps and "cdba" after the
// rotation.
void rearrangeBytes(QByteArray& bytes, int stride, int offset, int rotation)
{
    const int n = bytes.size();
    if (n < 2)
        return;
    char* data = bytes.data();
    for (int i = 0; i < n; ++i) {
        // The 64-bit product cannot overflow, and the second modulo keeps the index in range for
        // negative arguments.
        const int j = int((qint64(i) * stride + offset) % n + n) % n;
        std::swap(data[i], data[j]);
    }
    std::rotate(data, data + ((rotation % n) + n) % n, data + n);
}

MDividoSigningMaterial dividoSigningMaterial()
{
    constexpr int kPiece = 37;
    QByteArray pieces = requestSigningKey();
    MDividoSigningMaterial material;
    // Two pieces of 37 bytes are needed, 74 in all; with fewer, the material comes back empty.
    if (pieces.size() < 2 * kPiece) {
        scrubBytes(pieces);
        return material;
    }
    material.key.reserve(kPiece);
    material.key.append(pieces.constData(), kPiece);
    rearrangeBytes(material.key, 5, 11, 3);
    // The short suffix is cut from a second copy of the first piece, because the key's copy has
    // already been rearranged.
    QByteArray shortSource;
    shortSource.reserve(kPiece);
    shortSource.append(pieces.constData(), kPiece);
    rearrangeBytes(shortSource, 7, 2, 19);
    material.suffixShort = QByteArray(shortSource.constData(), 7);
    scrubBytes(shortSource);
    material.suffixLong.reserve(kPiece);
    material.suffixLong.append(pieces.constData() + kPiece, kPiece);
    rearrangeBytes(material.suffixLong, 3, 17, 5);
    scrubBytes(pieces);
    return material;
}

QByteArray keyedDigestWith(const QByteArray& data, const MDividoSigningMaterial& material)
{
    QByteArray message;
    // Reserving the full size keeps the appends from moving the buffer and leaving a copy that
    // scrubBytes would not reach.
    message.reserve(data.size() + material.suffixLong.size() + material.suffixShort.size());
    message.append(data).append(material.suffixLong).append(material.suffixShort);
    const QByteArray digest = hmacSha256(material.key, message);
    scrubBytes(message);
    return digest;
}

QByteArray keyedDigest(const QByteArray& data)
{
    MDividoSigningMaterial material = dividoSigningMaterial();
    const QByteArray digest = keyedDigestWith(data, material);
    material.scrub();
    return digest;
}

QString encodeCredential(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    CString plain(utf8);
    scrubBytes(utf8);
    const CString scrambled = scrambleText(plain);
    if (const int n = plain.length()) {
        if (char* buffer = plain.lockBuffer(n)) {
            // Writing through a volatile pointer keeps the compiler from dropping writes to a
            // buffer that is not read again.
            volatile char* p = buffer;
            for (int i = 0; i < n; ++i)
                p[i] = 'X';
            plain.unlockBuffer(0);
        }
    }
    return QString::fromLatin1(scrambled.toByteArray()).toLower();
}
