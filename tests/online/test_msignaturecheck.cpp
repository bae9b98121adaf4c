#include "online/update/msignaturecheck.h"

#include "testsigningkey.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_msignaturecheck {

namespace {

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

} // namespace test_msignaturecheck
