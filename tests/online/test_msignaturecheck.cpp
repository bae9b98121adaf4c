/*
 * Checks that MSignatureCheck accepts a payload only with a signature made over exactly those
 * bytes under the expected key. TestKey signs a shared payload, and the tests hand payload and
 * signature to verifyBytes, or put both on disk for verifyFile. Default-constructed checks use the
 * key that releasePublicKey returns, and two tests try to displace that key, through settings and
 * through MTestReleaseKey.
 */
#include "online/update/msignaturecheck.h"

#include "testsigningkey.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_msignaturecheck {

namespace {

// WriteOnly truncates, so a second call with the same path replaces the content. The file is
// closed when the function returns, which puts the bytes on disk before verifyFile reads them. A
// failed ASSERT leaves this helper but not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The explicit length 30 keeps the embedded zero and what follows it. Read as a C string, the 3000
// bytes would end after 18.
const QByteArray installer = QByteArray("MZ installer bytes\0with a zero", 30).repeated(100);

TEST(MSignatureCheck, OnlyTheSignatureOfTheSameBytesUnderTheReleaseKeyIsAccepted)
{
    const TestKey releaseKey;
    const TestKey otherKey;
    ASSERT_EQ(releaseKey.publicKey().size(), 32);
    QByteArray changed = installer;
    // Index 1500 is the first byte of the 51st repetition, so 'M' becomes 'L' well inside the data
    // while the length stays 3000.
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
    // QByteArray::fromBase64 skips invalid characters by default, so a lenient decoder would
    // recover a good signature from the last case. The trailing newline in the second case must
    // still be tolerated.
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
        // The reason is part of the contract: it is empty exactly when the bytes are accepted.
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.name << ": " << why.toStdString();
    }
}

TEST(MSignatureCheck, ABrokenReleaseKeyRefusesEverything)
{
    const TestKey key;
    // The lengths are 0, 31 and 33, around the required 32. The signature is genuine, so a check
    // that cut the 33-byte key to size would wrongly accept it.
    for (const QByteArray& broken : {QByteArray(), key.publicKey().left(31), key.publicKey() + "x"}) {
        QString why;
        EXPECT_FALSE(MSignatureCheck(broken).verifyBytes(installer, key.sign(installer), &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(MSignatureCheck, TheBuiltInKeyRefusesASignatureMadeWithAnyOtherKey)
{
    const TestKey key;
    EXPECT_EQ(MSignatureCheck::releasePublicKey().size(), 32);
    EXPECT_FALSE(MSignatureCheck().verifyBytes(installer, key.sign(installer), nullptr));
}

TEST(MSignatureCheck, TheBuiltInKeyIsTheHalfOfTheMakersReleaseKey)
{
    // Signed once with the maker's private key, which is kept outside the sources.
    const QByteArray signed_ = "Kelbor release key check\n";
    // The newline that ends signed_ belongs to the signed bytes. A changed built-in key needs a
    // new signature here.
    const QByteArray signature
        = "mO0OTaFtcvUybdVwS0GPvtUb5FPui/DEHIvo4uhrrdvNsHWt7T/5RZfYUH+0L0nXezv7wryPwip2bOO8YjIOBg==";
    QString why;
    EXPECT_TRUE(MSignatureCheck().verifyBytes(signed_, signature, &why)) << why.toStdString();
    EXPECT_FALSE(MSignatureCheck().verifyBytes(signed_ + "x", signature, nullptr));
}

TEST(MSignatureCheck, NoSettingReplacesTheReleaseKey)
{
    QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // The path applies to QSettings objects created afterwards, so it is set before the first one.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    const TestKey key;
    const QByteArray builtIn = MSignatureCheck::releasePublicKey();
    // The names a key was once read from, and one more a settings writer might try.
    for (const char* name : {"WebServices/ReleasePublicKey", "ReleasePublicKey", "Updates/PublicKey"})
        QSettings().setValue(QLatin1String(name), QString::fromLatin1(key.publicKey().toBase64()));
    QSettings().sync();
    EXPECT_EQ(MSignatureCheck::releasePublicKey(), builtIn);
    EXPECT_FALSE(MSignatureCheck().verifyBytes(installer, key.sign(installer), nullptr));
    QSettings().clear();
}

TEST(MSignatureCheck, OnlyATestKeyInstalledInCodeStandsInForTheReleaseKey)
{
    const TestKey key;
    const QByteArray builtIn = MSignatureCheck::releasePublicKey();
    {
        // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement, before the check runs.
        const MTestReleaseKey installed(key.publicKey());
        EXPECT_TRUE(MSignatureCheck().verifyBytes(installer, key.sign(installer), nullptr));
    }
    EXPECT_EQ(MSignatureCheck::releasePublicKey(), builtIn);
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
    // Cleared so that a message printed below comes from this call and not from the refusal above.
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
