/*
 * Checks SHA-256 digests and the short printable codes derived from them. A message becomes a
 * 32-byte digest, the digest is taken as 16 byte pairs, and each pair selects one of 31 symbols.
 * The symbols stand in four groups of four, and the full code puts "1-" in front. The digest, the
 * alphabet and the folding are each tested apart from the full code, so a wrong code can be traced
 * to its stage.
 */
#include "foundation/bytes/mdigest.h"

#include "testsupport.h"

#include <QByteArray>
#include <QSet>

#include <cstring>

#include <gtest/gtest.h>

namespace test_mdigest {

using testsupport::fromHex;

namespace {

// Passes the size along, so a zero byte inside a message would count as data and not end it.
QByteArray digestOf(const QByteArray& bytes)
{
    return sha256Digest(bytes.constData(), bytes.size());
}

} // namespace

// FIPS 180-4 example messages and the block-boundary lengths, with the digests computed by a
// reference implementation.
TEST(Sha256Digest, MatchesPublishedVectors)
{
    struct Row
    {
        QByteArray message;
        const char* digest;
    };
    // Padding needs one marker byte and an eight-byte length, so 55 bytes just fill a 64-byte
    // block (55 + 1 + 8) and 56 already need a second one. Lengths 64 and 65 lie on and just past
    // a full block of data.
    const Row rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {QByteArray(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {QByteArray(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {QByteArray(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {QByteArray(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(digestOf(row.message).toHex(), QByteArray(row.digest)) << "length " << row.message.size();
}

// Both cases must be caught before any byte is read, since there is nothing behind the null
// pointer and -1 is no usable length.
TEST(Sha256Digest, NullOrNegativeLengthIsTheEmptyMessage)
{
    const QByteArray empty = digestOf(QByteArray());
    EXPECT_EQ(sha256Digest(nullptr, 5), empty);
    EXPECT_EQ(sha256Digest("abc", -1), empty);
}

// The dash separates the groups and so cannot be a symbol. A repeated symbol would give two
// remainders the same letter; the set would then hold fewer than 31.
TEST(DigestAlphabet, HoldsThirtyOneDistinctSymbolsWithoutDash)
{
    QSet<char> symbols;
    for (int i = 0; i < 31; ++i) {
        const char c = kDigestAlphabet[i];
        EXPECT_NE(c, '-');
        EXPECT_GT(c, ' ');
        EXPECT_LT(c, 127);
        symbols.insert(c);
    }
    EXPECT_EQ(symbols.size(), 31);
    // The terminator lets the alphabet be searched as a C string, as the shape test below does
    // with strchr.
    EXPECT_EQ(kDigestAlphabet[31], '\0');
}

// The codes of the same messages, folded by a reference implementation with this alphabet.
TEST(DigestCode, MatchesReferenceCodes)
{
    struct Row
    {
        QByteArray message;
        const char* code;
    };
    // The code for "abc" can be followed by hand. Its digest starts BA 78, and 186 + 120 = 306 = 9
    // * 31 + 27, where symbol 27 is W. The next pair, 16 BF, sums to 213 and also leaves 27, so
    // the code begins 1-WW.
    const Row rows[] = {
        {"", "1-2G3K-4CJ6-WG98-5UJQ"},
        {"abc", "1-WWP9-89N9-TEMZ-CDUA"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "1-RKZS-MZEY-89GE-KHWF"},
        {QByteArray(1000000, 'a'), "1-3JMU-DR8C-XB7H-PFZ6"},
        {"https://example.org/notice", "1-M9UU-M6UZ-RDWC-9Y8A"},
    };
    for (const Row& row : rows) {
        const CString code = digestCode(row.message.constData(), row.message.size());
        EXPECT_STREQ(code.constData(), row.code);
        // The text form hashes the same bytes.
        EXPECT_STREQ(digestCode(CString(row.message)).constData(), row.code);
    }
}

TEST(DigestCode, HasTheGroupedShape)
{
    const CString code = digestCode("worksheet", 9);
    // One leading digit and four groups of a dash with four symbols: 1 + 4 * 5 = 21. The dashes
    // therefore fall on 1, 6, 11 and 16.
    ASSERT_EQ(code.length(), 21);
    EXPECT_EQ(code.charAt(0), '1');
    for (int i = 1; i < 21; ++i) {
        const char c = code.charAt(i);
        if (i == 1 || i == 6 || i == 11 || i == 16)
            EXPECT_EQ(c, '-') << i;
        else
            EXPECT_NE(std::strchr(kDigestAlphabet, c), nullptr) << i;
    }
}

// Byte pairs are added before the modulo: order within a pair does not matter, and sums of 31
// and more wrap around the alphabet.
TEST(GroupedCodeFromDigest, FoldsBytePairsModulo31)
{
    struct Row
    {
        const char* digestHex;
        const char* grouped;
    };
    // Remainder 0 is the symbol 2 and remainder 30 is Z, so an all-zero digest gives only 2s. In
    // the last row the pair 0F 01 sums to 16, which is J.
    const Row rows[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000", "2222-2222-2222-2222"},
        // (30 + 0), (0 + 30), (31 + 0), (255 + 255) = 510 = 16 * 31 + 14, then zeros.
        {"1E00001E1F00FFFF000000000000000000000000000000000000000000000000", "ZZ2G-2222-2222-2222"},
        {"001E1E00001FFFFF000000000000000000000000000000000000000000000000", "ZZ2G-2222-2222-2222"},
        // One pair per group start: 1, 8, 9, 16.
        {"0100000000000000080000000000000009000000000000000F01000000000000", "3222-A222-B222-J222"},
    };
    for (const Row& row : rows) {
        const QByteArray digest = fromHex(row.digestHex);
        // groupedCodeFromDigest receives a bare pointer without a length, so the caller has to
        // make sure that 32 bytes are there.
        ASSERT_EQ(digest.size(), 32);
        EXPECT_STREQ(groupedCodeFromDigest(reinterpret_cast<const quint8*>(digest.constData())).constData(),
            row.grouped)
            << row.digestHex;
    }
}

} // namespace test_mdigest
