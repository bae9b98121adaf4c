/*
 * Decides whether an installer's bytes carry a valid Ed25519 signature for one public key, which
 * each checker copies when it is made. verifyFile loads the signature file, then the installer,
 * and hands both to verifyBytes, which does the cryptography through OpenSSL. A step that fails
 * returns false and puts its reason in the optional why; on success why is left as it was.
 */
#include "online/update/msignaturecheck.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int keySize = 32;
constexpr int signatureSize = 64;
// Installers are a few tens of megabytes; anything far larger is not one of ours.
constexpr qint64 largestInstaller = qint64(512) * 1024 * 1024;

void setWhy(QString* why, const QString& text)
{
    if (why)
        *why = text;
}

// Returns the 64 raw bytes, or an empty array that verifyBytes reports as missing or damaged. The
// length is tested before trimming, because a raw signature may begin or end with a byte that
// counts as white space. Base64 of 64 bytes takes 88 characters, so its length sets it apart from
// the raw form.
QByteArray rawSignature(const QByteArray& stored)
{
    if (stored.size() == signatureSize)
        return stored;
    const QByteArray text = stored.trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == signatureSize)
        return decoded.decoded;
    return {};
}

} // namespace

QByteArray& MSignatureCheck::testKey()
{
    static QByteArray key;
    return key;
}

QByteArray MSignatureCheck::releasePublicKey()
{
    // The release key's private half is kept by the maker, outside the sources.
    static const char release[] = "Dz/4eAkmnosfawqkpo8nK8x2gXiov46RXSq24nNSEGA=";
    const QByteArray& test = testKey();
    return test.isEmpty() ? QByteArray::fromBase64(QByteArray(release)) : test;
}

QString MSignatureCheck::signaturePath(const QString& installerPath)
{
    return installerPath + QStringLiteral(".sig");
}

MSignatureCheck::MSignatureCheck(const QByteArray& publicKey)
    : m_publicKey(publicKey)
{
}

bool MSignatureCheck::verifyBytes(const QByteArray& data, const QByteArray& signature, QString* why) const
{
    if (m_publicKey.size() != keySize) {
        setWhy(why, QStringLiteral("The release key is not a valid key."));
        return false;
    }
    const QByteArray raw = rawSignature(signature);
    if (raw.isEmpty()) {
        setWhy(why, QStringLiteral("The signature is missing or damaged."));
        return false;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char*>(m_publicKey.constData()), keySize),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument has to be null and the data must go
    // through the one-shot EVP_DigestVerify in one piece. That is why verifyFile reads the whole
    // installer into memory.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        setWhy(why, QStringLiteral("The signature could not be checked."));
        return false;
    }
    const int result = EVP_DigestVerify(context.get(),
        reinterpret_cast<const unsigned char*>(raw.constData()), size_t(raw.size()),
        reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    // A mismatch gives 0 and other errors may give a negative value, so only exactly 1 counts as
    // verified.
    if (result != 1) {
        setWhy(why, QStringLiteral("The signature does not match the file."));
        return false;
    }
    return true;
}

bool MSignatureCheck::verifyFile(const QString& installerPath, QString* why) const
{
    QFile signatureFile(signaturePath(installerPath));
    if (!signatureFile.open(QIODevice::ReadOnly)) {
        setWhy(why, QStringLiteral("The file has no signature."));
        return false;
    }
    const QByteArray signature = signatureFile.read(4096);
    QFile installer(installerPath);
    // The size is tested before readAll, so an oversized file is refused without being loaded.
    if (!installer.open(QIODevice::ReadOnly) || installer.size() > largestInstaller) {
        setWhy(why, QStringLiteral("The file cannot be read."));
        return false;
    }
    const QByteArray data = installer.readAll();
    if (data.size() != installer.size()) {
        setWhy(why, QStringLiteral("The file cannot be read."));
        return false;
    }
    return verifyBytes(data, signature, why);
}
