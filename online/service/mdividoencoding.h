#pragma once
// The small encodings the assessment service's records share: Base64url without fill characters,
// the keyed digest that signs posted bodies and names pictures, and the sign-in form of a credential.
#include <QByteArray>
#include <QString>

// RFC 4648 section 5 alphabet, no trailing '='; reading accepts text with or without them.
QString toBase64Url(const QByteArray& bytes);
QByteArray fromBase64Url(const QString& text);

// What the keyed digest is made of: the 37-byte key and the two strings appended to the message.
// Built for one call and scrubbed after it.
struct MDividoSigningMaterial
{
    QByteArray key;
    QByteArray suffixLong;
    QByteArray suffixShort;

    void scrub();
};

// Length-preserving and deterministic: the key material is kept in pieces that are only put in
// order at run time.
void rearrangeBytes(QByteArray& bytes, int stride, int offset, int rotation);

// From the two stored signing pieces (the settings "Security/SigningKeyPart1" and "...Part2", see
// requestSigningKey); the caller scrubs the result.
MDividoSigningMaterial dividoSigningMaterial();

// HMAC-SHA-256 of data followed by the two strings, under the key: 32 bytes.
QByteArray keyedDigestWith(const QByteArray& data, const MDividoSigningMaterial& material);
// The same with the stored material, scrubbed again before it returns.
QByteArray keyedDigest(const QByteArray& data);

// The e-mail address or password as the sign-in request carries it: its UTF-8 bytes through the
// text scrambler, as lower-case hexadecimal.  Obfuscation only; the request is always https.
QString encodeCredential(const QString& text);
