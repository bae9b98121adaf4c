/*
 * Checks the wiping of strings and byte arrays, the reversible scrambling of text into hex digits,
 * and the sizes of two keys. Scrambled text must come back unchanged through unscrambleText, which
 * reports through its flag whether the input could be decoded.
 */
#include "foundation/text/mscrambler.h"

#include <gtest/gtest.h>

namespace test_mscrambler {

namespace {

TEST(Scrub, ClearsAndLeavesOtherCopiesAlone)
{
    QString password = QStringLiteral("s3cret-pass");
    const QString shared = password; // shares the buffer until one side writes
    scrubString(password);
    EXPECT_TRUE(password.isEmpty());
    EXPECT_EQ(shared, QStringLiteral("s3cret-pass"));

    // The same rule for bytes: wiping one copy must not reach the buffer another copy still refers
    // to.
    QByteArray token("token-bytes");
    const QByteArray sharedToken = token;
    scrubBytes(token);
    EXPECT_TRUE(token.isEmpty());
    EXPECT_EQ(sharedToken, QByteArray("token-bytes"));

    QString empty;
    scrubString(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Scrambler, RoundTrips)
{
    const char* texts[] = {"", "a", "teacher@school.example",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "\xC3\xA9\x01\xFF"};
    for (const char* text : texts) {
        const CString scrambled = scrambleText(CString(text));
        // Starts as the opposite of the expected result, so a call that never sets the flag fails
        // the test.
        bool ok = false;
        EXPECT_EQ(unscrambleText(scrambled, &ok), text);
        EXPECT_TRUE(ok);
        // Printable, so it can sit in a settings file.
        for (int i = 0; i < scrambled.length(); ++i)
            EXPECT_TRUE(isxdigit(static_cast<unsigned char>(scrambled.charAt(i)))) << text;
    }
    // A run of equal bytes does not show as a run.
    const CString scrambled = scrambleText(CString("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    // If equal bytes gave equal digit pairs, the first six digits would turn up again at offset 2.
    EXPECT_EQ(scrambled.find(scrambled.substring(0, 6).constData(), 2), -1);
    EXPECT_NE(scrambleText(CString("password")), "password");
}

TEST(Scrambler, RefusesWhatItCannotHaveMade)
{
    // In turn: an odd number of digits, letters beyond F, a space within an even length, and a
    // "0x" prefix.
    const char* inputs[] = {"ABC", "ZZ", "12 4", "0x1F"};
    for (const char* input : inputs) {
        bool ok = true;
        EXPECT_TRUE(unscrambleText(CString(input), &ok).isEmpty()) << input;
        EXPECT_FALSE(ok) << input;
    }
}

TEST(Scrambler, KeyAndSigningKeyHaveTheirSizes)
{
    EXPECT_EQ(scramblerKey().size(), 25);
    const QByteArray key = requestSigningKey();
    EXPECT_EQ(key.size(), 74);
    // Repeated calls must yield the same bytes.
    EXPECT_EQ(requestSigningKey(), key);
}

} // namespace

} // namespace test_mscrambler
