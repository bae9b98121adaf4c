/*
 * Checks the encodings used when talking to the service: URL-safe base64, the keyed digest, the
 * rearranging of key bytes and the scrambling of credentials. Published test values and Qt's own
 * HMAC serve as independent references. The digest is tested first with material passed in
 * directly and then with material read from the settings, which needs the fixture.
 */
#include "online/service/mdividoencoding.h"

#include "dividofixture.h"

#include "foundation/text/mscrambler.h"

#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

namespace test_mdividoencoding {

namespace {

using dividotest::DividoTest;

TEST(DividoEncodingTest, Base64UrlHasNoFillAndReadsBack)
{
    // RFC 4648 section 10, with the fill characters left off.
    const struct
    {
        // The last row's bits fall into groups of six with the values 62, 63, 62, 63, so it uses
        // just the two characters in which the URL alphabet differs from the ordinary one.
        QByteArray bytes;
        const char* text;
    } rows[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"},
        {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {QByteArray("\xfb\xff\xbf", 3), "-_-_"}};
    for (const auto& row : rows) {
        EXPECT_EQ(toBase64Url(row.bytes), QLatin1String(row.text)) << row.text;
        EXPECT_EQ(fromBase64Url(QLatin1String(row.text)), row.bytes) << row.text;
        // Brings the text up to a multiple of four: "Zg" needs (4 - 2) % 4 = 2 fill characters.
        // The outer remainder turns 4 into 0 for "Zm9v".
        EXPECT_EQ(fromBase64Url(QLatin1String(row.text) + QString((4 - int(strlen(row.text)) % 4) % 4, '=')),
            row.bytes)
            << "with fill " << row.text;
    }
    QByteArray all;
    // 256 bytes are 85 groups of three and one byte over, so ordinary base64 would have to end in
    // fill characters here.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_FALSE(toBase64Url(all).contains(QLatin1Char('=')));
    EXPECT_EQ(fromBase64Url(toBase64Url(all)), all);
}

TEST(DividoEncodingTest, KeyedDigestIsTheHmacOfTheDataAndBothStrings)
{
    // RFC 4231 test case 2 with empty strings: the plain HMAC-SHA-256.
    MDividoSigningMaterial rfc {"Jefe", "", ""};
    EXPECT_EQ(keyedDigestWith("what do ya want for nothing?", rfc).toHex(),
        QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    MDividoSigningMaterial material {QByteArray(37, 'k'), QByteArray(37, 'L'), "seven77"};
    const QByteArray data = "{\"AppInfo\":{}}";
    // The order matters: the data, then the long string, then the short one, all hashed under the
    // key.
    EXPECT_EQ(keyedDigestWith(data, material),
        QMessageAuthenticationCode::hash(
            data + material.suffixLong + material.suffixShort, material.key, QCryptographicHash::Sha256));
}

TEST(DividoEncodingTest, RearrangingKeepsEveryByte)
{
    QByteArray bytes = "abcdefghijklmnopqrstuvwxyz0123456789!";
    QByteArray sorted = bytes;
    rearrangeBytes(bytes, 5, 11, 3);
    // The order must change while the sorted bytes stay equal, so nothing is lost, doubled or
    // altered.
    EXPECT_NE(bytes, sorted);
    std::sort(bytes.begin(), bytes.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(bytes, sorted);
}

TEST_F(DividoTest, TheSigningMaterialComesFromTheSettings)
{
    MDividoSigningMaterial material = dividoSigningMaterial();
    EXPECT_EQ(material.key.size(), 37);
    EXPECT_EQ(material.suffixLong.size(), 37);
    EXPECT_EQ(material.suffixShort.size(), 7);
    QByteArray key = material.key;
    std::sort(key.begin(), key.end());
    QByteArray piece = dividotest::kTestPiece1;
    std::sort(piece.begin(), piece.end());
    // The key holds the bytes of the test piece in a different order, so the two are compared
    // sorted.
    EXPECT_EQ(key, piece);
    const QByteArray withTestKey = keyedDigest("body");
    EXPECT_EQ(withTestKey, dividotest::serviceDigest("body"));
    material.scrub();
    EXPECT_TRUE(material.key.isEmpty());

    QSettings program(QStringLiteral("Reva Vovivova"), QStringLiteral("Duveri Raz-Iduzedo"));
    program.setValue(QStringLiteral("Security/SigningKeyPart2"),
        scrambleText(CString("another-test-piece-of-37-bytes-000000")).toQString());
    // Written out at once so that other settings objects see the new value. The next digest must
    // already use it, which means the material may not be kept from an earlier call.
    program.sync();
    EXPECT_NE(keyedDigest("body"), withTestKey);
}

TEST(DividoEncodingTest, CredentialsAreScrambledAsLowerCaseHex)
{
    for (const QString& text :
        {QStringLiteral("ann@school.test"), QStringLiteral("pässwörd \u20ac"), QString()}) {
        const QString encoded = encodeCredential(text);
        EXPECT_EQ(encoded, encoded.toLower());
        // Two hex digits for each UTF-8 byte, not for each character: the second text has 10
        // characters but 14 bytes, so 28 digits.
        EXPECT_EQ(encoded.size(), text.toUtf8().size() * 2);
        bool ok = false;
        const CString back = unscrambleText(CString(encoded.toUpper()), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(back.toByteArray(), text.toUtf8());
        // Empty text is left out because its encoding is empty too, and so equals its plain hex.
        if (!text.isEmpty()) {
            EXPECT_NE(encoded.toLatin1(), text.toUtf8().toHex());
        }
    }
}

} // namespace

} // namespace test_mdividoencoding
