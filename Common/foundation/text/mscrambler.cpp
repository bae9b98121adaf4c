/*
 * Overwrites secrets in memory, turns text into keyed hexadecimal and back, and puts together the
 * request signing key. Both directions of the scrambler take their key from keyInUse and step
 * through the text with chainNext, so they must change together or stored values can no longer be
 * read. requestSigningKey joins two pieces; signingPiece unscrambles each from the settings, so a
 * stored piece depends on the scrambler key it was made with.
 */
#include "foundation/text/mscrambler.h"

#include <QSettings>
#include <QVariant>

namespace {

// Writes through a volatile pointer so the stores survive even though the buffer is freed right after.
template <typename Unit> void overwrite(Unit* data, int count, const Unit (&filler)[3])
{
    volatile Unit* p = data;
    // The filler repeats every three units: four units get filler 0, 1, 2, 0.
    for (int i = 0; i < count; ++i)
        p[i] = filler[i % 3];
#if defined(__GNUC__) || defined(__clang__)
    // Tells the compiler that memory reachable from data may be read here, so the stores above
    // have to be finished first.
    __asm__ __volatile__("" : : "r"(data) : "memory");
#endif
}

constexpr int kScramblerKeyLength = 25;
// clang-format off
const unsigned char kDefaultScramblerKey[kScramblerKeyLength] = {
    0x5B, 0xC2, 0x17, 0x8E, 0x3D, 0xA9, 0x64, 0xF0, 0x21, 0x9C, 0x4A, 0xD7, 0x0E,
    0x73, 0xB8, 0x36, 0xE5, 0x82, 0x1F, 0x6C, 0xAB, 0x58, 0xC9, 0x04, 0x97,
};
// clang-format on

constexpr int kSigningPieceLength = 37;
// The extra byte holds the literal's terminator; signingPiece copies only the 37 bytes before it.
const char kDefaultSigningPiece1[kSigningPieceLength + 1] = "q7Vd2LxR9cTm4HwZ8bNf3KsJ6pGy1EaU5oXiQ";
const char kDefaultSigningPiece2[kSigningPieceLength + 1] = "Ct8Wn3YhB6rMe2FvS9gLk4DjP7zAq1XuI5oRb";

const char kSettingsOrganization[] = "Reva Vovivova";
const char kSettingsApplication[] = "Duveri Raz-Iduzedo";

// Names the organization and application itself, so the result does not depend on the program-wide
// Qt names. A missing key gives an invalid QVariant, which the callers test for.
QVariant readSetting(const char* key)
{
    QSettings settings(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication));
    return settings.value(QString::fromLatin1(key));
}

QByteArray decodeHex(const QByteArray& hex, bool* ok)
{
    *ok = false;
    // QByteArray::fromHex skips characters that are not hexadecimal digits, so a damaged text
    // would decode to wrong bytes without notice. Odd lengths and foreign characters are therefore
    // refused first. The empty text passes and decodes to no bytes.
    if (hex.size() % 2 != 0)
        return QByteArray();
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return QByteArray();
    *ok = true;
    return QByteArray::fromHex(hex);
}

const QByteArray& keyInUse()
{
    // Set up on the first call and kept until the program ends; a setting changed during the run
    // is not noticed.
    static const QByteArray key = [] {
        const QVariant value = readSetting("Security/ScramblerKey");
        if (value.isValid()) {
            bool ok = false;
            QByteArray decoded = decodeHex(value.toString().toLatin1().trimmed(), &ok);
            // The exact length matters: the scrambler indexes the key modulo kScramblerKeyLength
            // without looking at its size.
            if (ok && decoded.size() == kScramblerKeyLength)
                return decoded;
        }
        return QByteArray(reinterpret_cast<const char*>(kDefaultScramblerKey), kScramblerKeyLength);
    }();
    return key;
}

// Each byte is mixed with the key and with the previous scrambled byte, so equal runs of the text do
// not show as equal runs of the result.
unsigned char chainNext(unsigned char scrambled, const QByteArray& key, int i)
{
    // Uses the key byte seven places on, wrapping at the end: i = 20 reads index 2. The sum wraps
    // at 256, so 0xF0 + 0x20 gives 0x10.
    return static_cast<unsigned char>(
        scrambled + static_cast<unsigned char>(key[(i + 7) % kScramblerKeyLength]));
}

QByteArray signingPiece(const char* settingKey, const char* fallback)
{
    const QVariant value = readSetting(settingKey);
    if (value.isValid()) {
        bool ok = false;
        CString piece = unscrambleText(CString(value.toString()), &ok);
        // A piece of another length is not used, which keeps the joined key at 74 bytes.
        if (ok && piece.length() == kSigningPieceLength) {
            QByteArray bytes = piece.toByteArray();
            // Do not leave the plain piece behind in the CString's buffer.
            if (char* buffer = piece.lockBuffer(piece.length())) {
                overwrite(buffer, kSigningPieceLength, {'S', 'K', ' '});
                piece.unlockBuffer(0);
            }
            return bytes;
        }
    }
    return QByteArray(fallback, kSigningPieceLength);
}

} // namespace

void scrubString(QString& text)
{
    if (text.isEmpty()) {
        text.clear();
        return;
    }
    // data() detaches first, so the bytes written are this string's own.
    static_assert(sizeof(QChar) == sizeof(char16_t), "QChar is one UTF-16 unit");
    overwrite(reinterpret_cast<char16_t*>(text.data()), text.size(), {u'W', u'P', u' '});
    text.clear();
}

void scrubBytes(QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        bytes.clear();
        return;
    }
    overwrite(bytes.data(), bytes.size(), {'X', 'B', ' '});
    bytes.clear();
}

QByteArray scramblerKey()
{
    return keyInUse();
}

CString scrambleText(const CString& text)
{
    const QByteArray& key = keyInUse();
    const int n = text.length();
    QByteArray mixed(n, Qt::Uninitialized);
    // The first byte has no predecessor, so a fixed value stands in. unscrambleText must start
    // from the same one.
    unsigned char previous = 0xA5;
    const char* s = text.constData();
    for (int i = 0; i < n; ++i) {
        // With a key byte of 0x10, a leading "A" (0x41) becomes 0x41 ^ 0x10 ^ 0xA5 = 0xF4. The
        // next byte is chained to 0xF4, not to 0x41.
        const unsigned char c
            = static_cast<unsigned char>(s[i] ^ key[i % kScramblerKeyLength] ^ char(previous));
        mixed[i] = char(c);
        previous = chainNext(c, key, i);
    }
    return CString(mixed.toHex().toUpper());
}

CString unscrambleText(const CString& scrambled, bool* ok)
{
    bool valid = false;
    QByteArray mixed = decodeHex(scrambled.toByteArray(), &valid);
    // An empty scrambled text is valid and gives an empty text, so only ok tells it from a
    // malformed one.
    if (ok)
        *ok = valid;
    if (!valid)
        return CString();
    const QByteArray& key = keyInUse();
    unsigned char previous = 0xA5;
    for (int i = 0; i < mixed.size(); ++i) {
        // Kept before mixed[i] is overwritten, because chainNext needs the scrambled byte and not
        // the plain one.
        const unsigned char c = static_cast<unsigned char>(mixed[i]);
        mixed[i] = char(c ^ static_cast<unsigned char>(key[i % kScramblerKeyLength]) ^ previous);
        previous = chainNext(c, key, i);
    }
    CString text(mixed);
    // The loop has turned mixed into the plain text in place, so it is wiped once text has been
    // built from it.
    scrubBytes(mixed);
    return text;
}

QByteArray requestSigningKey()
{
    QByteArray first = signingPiece("Security/SigningKeyPart1", kDefaultSigningPiece1);
    QByteArray second = signingPiece("Security/SigningKeyPart2", kDefaultSigningPiece2);
    // Sized once, so no reallocation leaves a copy of the first piece in freed memory.
    QByteArray key;
    key.reserve(2 * kSigningPieceLength);
    key.append(first).append(second);
    // The pieces are wiped only after both have been appended; key is then the one array here that
    // still holds them.
    scrubBytes(first);
    scrubBytes(second);
    return key;
}
