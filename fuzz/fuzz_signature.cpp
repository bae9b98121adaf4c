// Reads arbitrary bytes as what the update download checks before it starts an installer: after a
// first byte 's', the signature file published beside a fixed installer; after 'i', the installer
// itself with its true signature.  The check runs on files, as the download does.  Only the true
// signature of the installer's very bytes, as raw bytes or their base64 text, may pass.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/signature: the true signature
// in both forms, one with a bit changed, and the installer as signed and with a byte changed.
#include "fuzzseeds.h"
#include "online/update/msignaturecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A key of this target only: the run's signatures must come out the same every time.
const unsigned char kPrivateSeed[32]
    = {7, 1, 4, 9, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7, 9, 5, 0};
const QByteArray kInstaller = QByteArrayLiteral("MZ\x90\0installer of the fuzz target\n");

void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

struct Signer
{
    QByteArray publicKey;
    QByteArray signature;
};

const Signer& signer()
{
    static const Signer made = [] {
        Signer s;
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, kPrivateSeed, sizeof kPrivateSeed),
            EVP_PKEY_free);
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        size_t keyLength = 32, signatureLength = 64;
        s.publicKey.resize(32);
        s.signature.resize(64);
        if (!key || !context
            || EVP_PKEY_get_raw_public_key(
                   key.get(), reinterpret_cast<unsigned char*>(s.publicKey.data()), &keyLength)
                != 1
            || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
            || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(s.signature.data()),
                   &signatureLength, reinterpret_cast<const unsigned char*>(kInstaller.constData()),
                   size_t(kInstaller.size()))
                != 1)
            fail("cannot make the target's key");
        return s;
    }();
    return made;
}

QString& folder()
{
    static QString path;
    return path;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

// The installer and its signature as the download leaves them, checked as it checks them.
bool verifies(const QByteArray& publicKey, const QByteArray& installer, const QByteArray& signature)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("setup.exe"));
    writeFile(path, installer);
    writeFile(MSignatureCheck::signaturePath(path), signature);
    QString why;
    const bool good = MSignatureCheck(publicKey).verifyFile(path, &why);
    if (!good && why.isEmpty())
        fail("a refusal without a reason");
    return good;
}

bool isTrueSignature(const QByteArray& signature)
{
    return signature == signer().signature
        || QByteArray::fromBase64(signature.trimmed()) == signer().signature;
}

bool writeSeeds(const QString& target)
{
    auto write = [&target](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(target, QString::fromLatin1(name), bytes);
    };
    QByteArray flipped = signer().signature;
    flipped[17] = char(flipped[17] ^ 0x10);
    QByteArray changed = kInstaller;
    changed[5] = 'I';
    return write("raw", "s" + signer().signature)
        && write("base64", "s  " + signer().signature.toBase64() + "\r\n") && write("flipped", "s" + flipped)
        && write("changed-installer", "i" + changed) && write("same-installer", "i" + kInstaller);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    static QTemporaryDir dir;
    folder() = dir.path();
    (void)signer();
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    switch (data[0]) {
    case 's':
        if (verifies(signer().publicKey, kInstaller, rest) && !isTrueSignature(rest))
            fail("a signature that is not the installer's passed");
        break;
    case 'i':
        if (verifies(signer().publicKey, rest, signer().signature) != (rest == kInstaller))
            fail("the true signature passed another file, or not its own");
        break;
    default:
        break;
    }
    return 0;
}
