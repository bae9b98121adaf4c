#include "online/update/msignaturecheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <memory>

namespace {

// A key pair made for the run; its raw public key and a signer over it.
class TestKey
{
public:
    TestKey()
        : m_key(nullptr, EVP_PKEY_free)
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (context && EVP_PKEY_keygen_init(context.get()) == 1)
            EVP_PKEY_keygen(context.get(), &key);
        m_key.reset(key);
    }

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }

    QByteArray sign(const QByteArray& data) const
    {
        QByteArray signature(64, '\0');
        size_t size = size_t(signature.size());
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const QByteArray installer = QByteArray("MZ installer bytes\0with a zero", 30).repeated(100);

TEST(MSignatureCheck, OnlyTheSignatureOfTheSameBytesUnderTheReleaseKeyIsAccepted)
{
    const TestKey releaseKey;
    const TestKey otherKey;
    ASSERT_EQ(releaseKey.publicKey().size(), 32);
    QByteArray changed = installer;
    changed[1500] = char(changed[1500] ^ 1);
    QByteArray flippedSignature = releaseKey.sign(installer);
    flippedSignature[10] = char(flippedSignature[10] ^ 0x40);

    struct Case
    {
        const char* name;
        QByteArray data;
        QByteArray signature;
        bool accepted;
    };
    const Case cases[] = {
        {"signed bytes", installer, releaseKey.sign(installer), true},
        {"signature as base64 text", installer, releaseKey.sign(installer).toBase64() + "\n", true},
        {"one changed byte", changed, releaseKey.sign(installer), false},
        {"a truncated file", installer.left(installer.size() - 1), releaseKey.sign(installer), false},
        {"signed by another key", installer, otherKey.sign(installer), false},
        {"a changed signature", installer, flippedSignature, false},
        {"no signature", installer, QByteArray(), false},
        {"a short signature", installer, releaseKey.sign(installer).left(63), false},
        {"base64 with junk", installer, "!!" + releaseKey.sign(installer).toBase64(), false},
    };
    const MSignatureCheck check(releaseKey.publicKey());
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(check.verifyBytes(c.data, c.signature, &why), c.accepted) << c.name;
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.name << ": " << why.toStdString();
    }
}

TEST(MSignatureCheck, ABrokenReleaseKeyRefusesEverything)
{
    const TestKey key;
    for (const QByteArray& broken : {QByteArray(), key.publicKey().left(31), key.publicKey() + "x"}) {
        QString why;
        EXPECT_FALSE(MSignatureCheck(broken).verifyBytes(installer, key.sign(installer), &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(MSignatureCheck, TheBuiltInKeyRefusesASignatureMadeWithAnyOtherKey)
{
    const TestKey key;
    EXPECT_EQ(MSignatureCheck::builtInPublicKey().size(), 32);
    EXPECT_FALSE(MSignatureCheck().verifyBytes(installer, key.sign(installer), nullptr));
}

TEST(MSignatureCheck, FilesAreCheckedAgainstTheSignatureBesideThem)
{
    const TestKey key;
    const MSignatureCheck check(key.publicKey());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("setup-2.60.msi"));
    writeFile(path, installer);

    QString why;
    EXPECT_FALSE(check.verifyFile(path, &why)) << "no signature file";
    EXPECT_FALSE(why.isEmpty());

    writeFile(MSignatureCheck::signaturePath(path), key.sign(installer));
    why.clear();
    EXPECT_TRUE(check.verifyFile(path, &why)) << why.toStdString();

    QByteArray changed = installer;
    changed[0] = 'N';
    writeFile(path, changed);
    EXPECT_FALSE(check.verifyFile(path, &why)) << "installer changed after signing";

    EXPECT_FALSE(check.verifyFile(dir.filePath(QStringLiteral("absent.msi")), &why));
}

} // namespace
