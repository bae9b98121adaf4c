// CString: buffer rules, editing, search, formatting, conversion, stored form and repair.
#include "foundation/objects/carchive.h"
#include "foundation/text/cstring.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace test_cstring {

using testsupport::fromHex;
using testsupport::toHex;

namespace {

// Keeps the full length, so texts with a NUL inside can be compared; a C-string comparison would
// stop at the first NUL.
QByteArray bytesOf(const CString& s)
{
    return s.toByteArray();
}

QByteArray storeString(const CString& s)
{
    return testsupport::storeBytes([&](CArchive& ar) { ar.writeString(s); });
}

// Reads one string from raw bytes. If left is given, it receives the number of bytes the read did
// not consume, so 0 means the input was used up.
CString loadString(const QByteArray& bytes, qint64* left = nullptr)
{
    CString s;
    const qint64 unread = testsupport::loadBytes(bytes, [&](CArchive& ar) { ar.readString(s); });
    if (left)
        *left = unread;
    return s;
}

} // namespace

// Capacity counts the terminator, so a one-character string has 2. The shared empty buffer reports
// 0, which tells it apart from an owned buffer that merely holds an empty text.
TEST(CStringBuffer, EmptyFormsShareOneBufferAndCopiesOwnTheirs)
{
    const CString fromDefault;
    const CString fromEmpty("");
    const CString fromNull(static_cast<const char*>(nullptr));
    const CString fromNul('\0');
    for (const CString* s : {&fromDefault, &fromEmpty, &fromNull, &fromNul}) {
        EXPECT_EQ(s->capacity(), 0);
        EXPECT_EQ(s->length(), 0);
        EXPECT_STREQ(s->constData(), "");
        // Compares addresses, not text: the four empty forms must point at the very same buffer.
        EXPECT_EQ(s->constData(), fromDefault.constData());
    }
    // Copying an empty string does not join the shared buffer; the copy gets one byte of its own
    // for the terminator.
    const CString copy(fromDefault);
    EXPECT_EQ(copy.capacity(), 1);
    EXPECT_NE(copy.constData(), fromDefault.constData());
    EXPECT_EQ(CString('x').capacity(), 2);
}

// The count is an upper limit. Reading also stops at the terminator, so "hi" with 10 stays "hi",
// and a zero or negative count or a null pointer gives an empty string.
TEST(CStringBuffer, CountedConstruction)
{
    struct Row
    {
        const char* text;
        int count;
        const char* expected;
    } rows[] = {
        {"hello", 3, "hel"},
        {"hi", 10, "hi"},
        {"hi", 0, ""},
        {"hi", -1, ""},
        {nullptr, 3, ""},
        {"", 3, ""},
    };
    for (const Row& row : rows) {
        const CString s(row.text, row.count);
        EXPECT_STREQ(s.constData(), row.expected) << row.count;
        EXPECT_EQ(s.length(), int(strlen(row.expected)));
    }
}

TEST(CStringBuffer, MoveLeavesAUsableEmptySource)
{
    CString source("moved text");
    // The address is noted before the move, so the check below proves that the buffer changed
    // hands and was not copied.
    const char* buffer = source.constData();
    CString target(std::move(source));
    EXPECT_EQ(target.constData(), buffer);
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.capacity(), 0);

    // Assignment from a temporary with more room takes its buffer; the source stays valid.
    CString small("ab");
    CString big("a much longer text");
    small = std::move(big);
    EXPECT_STREQ(small.constData(), "a much longer text");
    EXPECT_STREQ(big.constData(), "");
    // Appending shows that the moved-from string can still grow; it must not write into a buffer
    // it no longer holds.
    big.append("still works");
    EXPECT_STREQ(big.constData(), "still works");

    // With less room it copies and keeps its own buffer.
    CString roomy("0123456789");
    // If assignment took the smaller buffer of the temporary, this address would change and the
    // room already allocated would be lost.
    const char* own = roomy.constData();
    roomy = CString("xy");
    EXPECT_EQ(roomy.constData(), own);
    EXPECT_STREQ(roomy.constData(), "xy");
}

TEST(CStringBuffer, AssignReusesOrGrowsExactly)
{
    CString s("0123456789");
    const int capacity = s.capacity();
    s = CString("abc");
    EXPECT_EQ(s.capacity(), capacity);
    EXPECT_STREQ(s.constData(), "abc");
    s = CString("a text longer than eleven bytes");
    // Growth allocates the length plus one byte for the terminator, with no spare room.
    EXPECT_EQ(s.capacity(), s.length() + 1);
    s = s; // self-assignment keeps the text
    EXPECT_STREQ(s.constData(), "a text longer than eleven bytes");
}

// While a lock is held the caller writes straight into the buffer, so operations that could
// replace it have to be refused. unlockBuffer then settles the length, either from its argument
// or, with -1, by looking for the terminator.
TEST(CStringBuffer, LockAndUnlock)
{
    CString s;
    char* p = s.lockBuffer(0);
    ASSERT_NE(p, nullptr);
    // Even a request for 0 bytes gives a writable buffer, large enough for the "abc" copied in
    // below.
    EXPECT_GE(s.capacity(), 5);
    // Locks do not nest: a second request gets null until the first is released.
    EXPECT_EQ(s.lockBuffer(10), nullptr);
    s.format("%d", 42); // ignored while locked
    std::strcpy(p, "abc");
    s.unlockBuffer(-1);
    EXPECT_STREQ(s.constData(), "abc");
    EXPECT_EQ(s.length(), 3);
    EXPECT_FALSE(s.isLocked());

    p = s.lockBuffer(8);
    std::memcpy(p, "abcdefgh", 8);
    // Eight bytes were written without a terminator. The explicit length cuts the text to five
    // characters and ends it there.
    s.unlockBuffer(5);
    EXPECT_STREQ(s.constData(), "abcde");

    // A caller that fills the whole buffer without a terminator cannot make us read past it.
    CString full;
    p = full.lockBuffer(4);
    // This overwrites the terminator's place as well, so no NUL is left to find. The unlock has to
    // stop at the capacity and give up the last byte for a new terminator.
    std::memset(p, 'z', size_t(full.capacity()));
    full.unlockBuffer(-1);
    EXPECT_EQ(full.length(), full.capacity() - 1);
    EXPECT_EQ(full.constData()[full.length()], 0);

    // An unlock without a lock changes nothing.
    CString plain("xyz");
    // If this call took effect, the text would be cut to "x".
    plain.unlockBuffer(1);
    EXPECT_STREQ(plain.constData(), "xyz");
}

// Reads outside the text return 0, which is also what index 3, the terminator, returns. A write
// outside it changes nothing but still returns the index it was given.
TEST(CStringBuffer, CharAccess)
{
    CString s("abc");
    EXPECT_EQ(s.charAt(-1), 0);
    EXPECT_EQ(s.charAt(0), 'a');
    EXPECT_EQ(s.charAt(3), 0);
    EXPECT_EQ(s.charAt(4), 0);
    EXPECT_EQ(s.setCharAt(5, 'x'), 5);
    EXPECT_EQ(s.setCharAt(-1, 'x'), -1);
    EXPECT_STREQ(s.constData(), "abc");
    s.setCharAt(1, 'X');
    EXPECT_STREQ(s.constData(), "aXc");
    // Writing a NUL inside the text shortens it, so the length must follow: "aXc" becomes "aX"
    // with length 2.
    s.setCharAt(2, '\0');
    EXPECT_EQ(s.length(), 2);
    EXPECT_STREQ(s.constData(), "aX");
}

TEST(CStringFormat, FormatsAndMeasures)
{
    CString s;
    // 0.125 lies exactly between two results and is expected to round to the even digit, giving
    // 0.12.
    s.format("%d-%s-%.2f-%lli", 7, "x", 0.125, 1234567890123LL);
    EXPECT_STREQ(s.constData(), "7-x-0.12-1234567890123");
    EXPECT_EQ(s.capacity(), s.length() + 1);

    // Padding to 3000 characters catches output that is cut at a smaller fixed size; the digit has
    // to arrive at the last index, 2999.
    s.format("%3000d", 1);
    EXPECT_EQ(s.length(), 3000);
    EXPECT_EQ(s.charAt(2999), '1');

    // An argument that points into the string itself.
    CString self("abc");
    // The old buffer has to stay alive until formatting is done, because both arguments point into
    // it.
    self.format("%s%s!", self.constData(), self.constData());
    EXPECT_STREQ(self.constData(), "abcabc!");
}

// The C library's locale is set from the environment on Unix; the decimal mark must not follow it.
TEST(CStringFormat, IgnoresTheProcessLocale)
{
    // Systems spell locale names differently, so several are tried before one is built.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
    // setlocale returns a pointer that later calls may overwrite, hence the copy into a
    // QByteArray.
    const QByteArray oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    for (const char* name : names)
        if (std::setlocale(LC_NUMERIC, name)) {
            commaLocale = true;
            break;
        }
    QTemporaryDir dir;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (!commaLocale && !localedef.isEmpty() && dir.isValid()) {
        // Build one comma-decimal locale for this test alone.
        QProcess::execute(localedef,
            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                dir.path() + QStringLiteral("/de_DE.UTF-8")});
        // The C library reads LOCPATH when it looks for a locale, so it has to be set before the
        // next setlocale call.
        qputenv("LOCPATH", dir.path().toLocal8Bit());
        commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma on this system";
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    EXPECT_STREQ(plain, "0,5") << "the locale is not in effect, so the test proves nothing";

    CString s;
    s.format("%.1f %g %e", 0.5, 2.25, 1.5);
    // The locale belongs to the whole process, so it is put back right after formatting; later
    // tests would otherwise see a decimal comma.
    std::setlocale(LC_NUMERIC, oldLocale.constData());
    qunsetenv("LOCPATH");
    EXPECT_STREQ(s.constData(), "0.5 2.25 1.500000e+00");
}

// Byte 0xE9 is 233 and must sort above 'a', which is 97. Compared as signed char it would be -23
// and the order would flip. Results are exactly -1, 0 or 1, and null compares like an empty text.
TEST(CStringCompare, ComparisonsUseUnsignedBytes)
{
    const CString s("abc");
    struct Row
    {
        const char* other;
        int expected;
    } rows[]
        = {{"abc", 0}, {"abd", -1}, {"abb", 1}, {"ab", 1}, {"abcd", -1}, {"\xE9", -1}, {"", 1}, {nullptr, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(s.compare(row.other), row.expected) << (row.other ? row.other : "null");
    EXPECT_EQ(CString("\xE9").compare("a"), 1);
    EXPECT_EQ(CString("\xE9").compare(CString("a")), 1);

    EXPECT_EQ(CString("Hello").compareNoCase("hELLO"), 0);
    EXPECT_LT(CString("apple").compareNoCase("Banana"), 0);
    EXPECT_TRUE(CString("abc").equals("abc"));
    EXPECT_FALSE(CString("abc").equals("abcd"));
    EXPECT_TRUE(CString().equals(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CString("a").differs(CString("b")));

    // Null is not treated as empty here: an empty prefix or suffix matches, a null one does not.
    EXPECT_FALSE(s.startsWith(nullptr));
    EXPECT_TRUE(s.startsWith(""));
    EXPECT_TRUE(s.startsWith("ab"));
    EXPECT_FALSE(s.startsWith("AB"));
    EXPECT_FALSE(s.startsWith("abcd"));
    EXPECT_FALSE(s.endsWith(nullptr));
    EXPECT_TRUE(s.endsWith(""));
    EXPECT_TRUE(s.endsWith("bc"));
    EXPECT_FALSE(s.endsWith("xabc"));
}

// The search includes the start index itself. A start that is negative or past the end finds
// nothing, but empty text is found at any start up to and including the length, so 6 matches in
// "abcabc" and 7 does not.
TEST(CStringSearch, FindCharacterAndText)
{
    const CString s("abcabc");
    struct CharRow
    {
        char ch;
        int start;
        int expected;
    } charRows[] = {{'b', 0, 1}, {'b', 2, 4}, {'b', 5, -1}, {'a', -1, -1}, {'a', 6, -1}, {'z', 0, -1}};
    for (const CharRow& row : charRows)
        EXPECT_EQ(s.find(row.ch, row.start), row.expected) << row.ch << " from " << row.start;

    struct TextRow
    {
        const char* text;
        int start;
        int expected;
    } textRows[] = {
        {"bc", 0, 1},
        {"bc", 2, 4},
        {"", 3, 3},
        {"", 6, 6},
        {"", 7, -1},
        {"a", -1, -1},
        {nullptr, 0, -1},
        {"abc", 4, -1},
        {"cab", 0, 2},
        {"abcabcx", 0, -1},
    };
    for (const TextRow& row : textRows)
        EXPECT_EQ(s.find(row.text, row.start), row.expected)
            << (row.text ? row.text : "null") << " from " << row.start;

    EXPECT_EQ(s.findNoCase("BCA", 0), 1);
    EXPECT_EQ(s.findNoCase("BC", 2), 4);
    EXPECT_EQ(s.findNoCase("x", 0), -1);
    // The result is the earliest place in the string holding a character from the set, whatever
    // the set's order: 'c' at 2 is found although 'x' is listed first.
    EXPECT_EQ(s.findAnyOf("xc"), 2);
    EXPECT_EQ(s.findAnyOf("xyz"), -1);
    EXPECT_EQ(s.findAnyOf(""), -1);
    EXPECT_EQ(s.findLast('a'), 3);
    EXPECT_EQ(s.findLast('q'), -1);
}

// An insert index outside the text is moved to the nearer end, so -5 inserts at the front and 99
// at the back. The return value is the resulting length, even when nothing was inserted.
TEST(CStringEdit, InsertRemoveChop)
{
    struct Row
    {
        const char* start;
        int index;
        const char* text;
        const char* expected;
        int result;
    } inserts[] = {
        {"abc", 1, "XY", "aXYbc", 5},
        {"abc", -5, "X", "Xabc", 4},
        {"abc", 99, "X", "abcX", 4},
        {"abc", 1, "", "abc", 3},
        {"abc", 1, nullptr, "abc", 3},
        {"", 0, "new", "new", 3},
    };
    for (const Row& row : inserts) {
        CString s(row.start);
        EXPECT_EQ(s.insert(row.index, row.text), row.result);
        EXPECT_STREQ(s.constData(), row.expected);
    }
    CString s("abcdef");
    // Inserting a NUL cuts the string at that index, so "abcdef" becomes "abc" and the new length
    // is 3.
    EXPECT_EQ(s.insert(3, '\0'), 3);
    EXPECT_STREQ(s.constData(), "abc");
    EXPECT_EQ(s.insert(1, 'Z'), 4);
    EXPECT_STREQ(s.constData(), "aZbc");

    struct RemoveRow
    {
        int start;
        int count;
        // A negative start becomes 0 without reducing the count: {-3, 2} still removes two
        // characters and leaves "cdef". A count that runs past the end stops there.
        const char* expected;
    } removes[] = {{1, 2, "adef"}, {-3, 2, "cdef"}, {4, 99, "abcd"}, {6, 1, "abcdef"}, {2, 0, "abcdef"},
        {2, -1, "abcdef"}};
    for (const RemoveRow& row : removes) {
        CString t("abcdef");
        EXPECT_EQ(t.removeRange(row.start, row.count), int(strlen(row.expected)));
        EXPECT_STREQ(t.constData(), row.expected);
    }

    CString r("a-b-c-");
    EXPECT_EQ(r.removeChar('-'), 3);
    EXPECT_STREQ(r.constData(), "abc");
    // chopEnd returns how many characters were really removed: asking for 5 from "a" gives 1,
    // while an empty string or a negative count gives 0.
    EXPECT_EQ(r.chopEnd(2), 2);
    EXPECT_STREQ(r.constData(), "a");
    EXPECT_EQ(r.chopEnd(5), 1);
    EXPECT_EQ(r.chopEnd(1), 0);
    EXPECT_EQ(CString().chopEnd(3), 0);
    CString n("abc");
    EXPECT_EQ(n.chopEnd(-1), 0);
}

// The source text lies in the buffer being changed, so it must be read before that buffer is moved
// or freed.
TEST(CStringEdit, AppendFromItself)
{
    CString s("ab");
    s.append(s);
    EXPECT_STREQ(s.constData(), "abab");
    // From index 1 of "abab" the source is "bab", giving "ababbab". The insert below takes "ab"
    // from index 5 and puts it in front, giving nine characters.
    s.append(s.constData() + 1);
    EXPECT_STREQ(s.constData(), "ababbab");
    s.insert(0, s.constData() + 5);
    EXPECT_STREQ(s.constData(), "abababbab");
    s.append('\0');
    EXPECT_EQ(s.length(), 9);
    EXPECT_EQ(s.capacity(), s.length() + 1);
}

TEST(CStringEdit, ReplaceCharacters)
{
    CString s("a.b.c");
    EXPECT_EQ(s.replace('.', '/'), 2);
    EXPECT_STREQ(s.constData(), "a/b/c");
    // The first NUL ends the string, so the second slash no longer counts and the result is 1, not
    // 2.
    EXPECT_EQ(s.replace('/', '\0'), 1);
    EXPECT_STREQ(s.constData(), "a");
    EXPECT_EQ(s.replace('x', 'y'), 0);
}

// Matches are taken from left to right without overlap, so "aaa" with "aa" to "b" gives "ba".
// Inserted text is not searched again; replacing "a" by "aa" would otherwise not end. A null
// replacement deletes, and an empty or null search text changes nothing.
TEST(CStringEdit, ReplaceText)
{
    struct Row
    {
        const char* text;
        const char* from;
        const char* to;
        bool noCase;
        const char* expected;
        int count;
    } rows[] = {
        {"aaaa", "aa", "b", false, "bb", 2},
        {"aaaa", "aa", "", false, "", 2},
        {"aaaa", "aa", nullptr, false, "", 2},
        {"aaa", "aa", "b", false, "ba", 1},
        {"abab", "a", "xyz", false, "xyzbxyzb", 2},
        {"a", "a", "aa", false, "aa", 1},
        {"abc", "", "x", false, "abc", 0},
        {"abc", nullptr, "x", false, "abc", 0},
        {"abc", "q", "x", false, "abc", 0},
        {"AbaB", "ab", "-", true, "--", 2},
        {"Abab", "ab", "-", false, "Ab-", 1},
    };
    for (const Row& row : rows) {
        CString s(row.text);
        const int count = row.noCase ? s.replaceNoCase(row.from, row.to) : s.replace(row.from, row.to);
        EXPECT_EQ(count, row.count) << row.text << " " << (row.from ? row.from : "null");
        EXPECT_STREQ(s.constData(), row.expected) << row.text;
        EXPECT_EQ(s.length(), int(strlen(row.expected)));
    }
    // Growth happens once and exactly.
    CString grown("x-x-x");
    // Three matches grow by two characters each, from 5 to 11, so the expected capacity is 12.
    grown.replace("x", "yyy");
    EXPECT_STREQ(grown.constData(), "yyy-yyy-yyy");
    EXPECT_EQ(grown.capacity(), grown.length() + 1);
}

// The second argument is a set of characters, not a word: "xyabyx" with "xy" loses "xy" in front
// and "yx" behind. An empty or null set trims nothing; it does not stand for white space.
TEST(CStringEdit, TrimAndCase)
{
    struct Row
    {
        const char* text;
        const char* set;
        const char* leading;
        const char* trailing;
        const char* both;
    } rows[] = {
        {"  ab c  ", " ", "ab c  ", "  ab c", "ab c"},
        {"xyabyx", "xy", "abyx", "xyab", "ab"},
        {"xxxx", "x", "", "", ""},
        {"abc", "", "abc", "abc", "abc"},
        {"abc", nullptr, "abc", "abc", "abc"},
        {"", "x", "", "", ""},
    };
    for (const Row& row : rows) {
        CString a(row.text), b(row.text), c(row.text);
        a.trimLeading(row.set);
        b.trimTrailing(row.set);
        c.trim(row.set);
        EXPECT_STREQ(a.constData(), row.leading) << row.text;
        EXPECT_STREQ(b.constData(), row.trailing) << row.text;
        EXPECT_STREQ(c.constData(), row.both) << row.text;
    }
    CString d("--a--");
    d.trim('-');
    EXPECT_STREQ(d.constData(), "a");
    CString e("ab");
    e.trim('\0');
    EXPECT_STREQ(e.constData(), "ab");

    // Case changes touch ASCII letters alone. Altering the two bytes of the accented letter one by
    // one could break its UTF-8 sequence.
    CString mixed("aZ\xC3\xA9-1");
    mixed.makeUpper();
    EXPECT_EQ(bytesOf(mixed), QByteArray("AZ\xC3\xA9-1"));
    mixed.toLowerCase();
    EXPECT_EQ(bytesOf(mixed), QByteArray("az\xC3\xA9-1"));
}

// A negative start is raised to 0 and the count stays whole, so {-2, 2} gives "ab". Ranges past
// the end are cut short.
TEST(CStringPieces, SubstringsAndJoins)
{
    const CString s("abcdef");
    struct Row
    {
        int start;
        int count;
        const char* expected;
    } rows[] = {
        {1, 3, "bcd"}, {-2, 2, "ab"}, {4, 10, "ef"}, {6, 1, ""}, {2, 0, ""}, {2, -4, ""}, {0, 6, "abcdef"}};
    for (const Row& row : rows)
        EXPECT_STREQ(s.substring(row.start, row.count).constData(), row.expected)
            << row.start << "," << row.count;
    EXPECT_STREQ(s.substringFrom(4).constData(), "ef");
    EXPECT_STREQ(s.substringFrom(-1).constData(), "abcdef");
    EXPECT_STREQ(s.firstChars(2).constData(), "ab");
    EXPECT_STREQ(s.firstChars(20).constData(), "abcdef");
    EXPECT_STREQ(s.lastChars(2).constData(), "ef");
    EXPECT_STREQ(s.lastChars(20).constData(), "abcdef");
    EXPECT_STREQ(s.lastChars(-1).constData(), "");

    const CString joined = CString("ab") + "cd";
    EXPECT_STREQ(joined.constData(), "abcd");
    // The joined string is sized once for both halves: 2 + 2 characters and the terminator.
    EXPECT_EQ(joined.capacity(), 5);
    EXPECT_STREQ(("x" + CString("y")).constData(), "xy");
    EXPECT_STREQ((CString("x") + 'y').constData(), "xy");
    EXPECT_STREQ(('x' + CString("y")).constData(), "xy");
    EXPECT_STREQ((CString("x") + CString("y")).constData(), "xy");
    EXPECT_EQ((CString("x") + CString("yz")).capacity(), 4);
}

// Delimiters before a token are skipped. The position then moves just past the delimiter that
// ended it, or becomes -1 when no text follows. In "a,," the first call stops at 2; the next skips
// the last comma and returns an empty token with -1.
TEST(CStringPieces, Tokenize)
{
    struct Row
    {
        const char* text;
        const char* delimiters;
        std::vector<std::pair<const char*, int>> steps;
    } rows[] = {
        {"a,,b", ",", {{"a", 2}, {"b", -1}}},
        {",a,", ",", {{"a", -1}}},
        {"a,,", ",", {{"a", 2}, {"", -1}}},
        {"one two;three", " ;", {{"one", 4}, {"two", 8}, {"three", -1}}},
        {"", ",", {{"", -1}}},
        {"abc", "", {{"abc", -1}}},
    };
    for (const Row& row : rows) {
        const CString s(row.text);
        // The position is passed by reference and carries the state from call to call, so the
        // steps of a row must run in order.
        int position = 0;
        for (const auto& step : row.steps) {
            const CString token = s.tokenize(row.delimiters, position);
            EXPECT_STREQ(token.constData(), step.first) << row.text;
            EXPECT_EQ(position, step.second) << row.text;
        }
    }
    const CString s("abc");
    // A start past the end gives an empty token and -1, so a loop that tests for -1 still ends.
    int beyond = 4;
    EXPECT_TRUE(s.tokenize(",", beyond).isEmpty());
    EXPECT_EQ(beyond, -1);
    int negative = -1;
    EXPECT_TRUE(s.tokenize(",", negative).isEmpty());
    EXPECT_EQ(negative, -1);
}

TEST(CStringConvert, QStringAndCodecs)
{
    const QString text = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");
    const CString s(text);
    // A CString made from a QString holds UTF-8; other encodings come in only when a codec is
    // named, as with the single byte 0xE9 below.
    EXPECT_EQ(bytesOf(s), QByteArray("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(s.toQString(), text);
    EXPECT_EQ(CString("caf\xE9").toQString("Windows-1252"), QString::fromUtf8("caf\xC3\xA9"));
    // An unknown codec name falls back to the locale's codec.
    const CString ascii("plain");
    EXPECT_EQ(ascii.toQString("no-such-codec"), QStringLiteral("plain"));
    EXPECT_EQ(ascii.toQString(nullptr), QStringLiteral("plain"));
    // Equal bytes must hash alike whether they are held in a CString or a QByteArray.
    EXPECT_EQ(qHash(CString("key")), qHash(QByteArray("key")));
}

// The rule matches a lead byte with its number of continuation bytes and looks no further. One
// literal is split before "A" because a hex escape would otherwise take that letter as another
// digit.
TEST(CStringRepair, WellFormednessRule)
{
    struct Row
    {
        const char* bytes;
        bool valid;
    } rows[] = {
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF8\x88\x80\x80\x80", true}, // 5-byte form is accepted by this rule
        {"\xFC\x84\x80\x80\x80\x80", true}, // and the 6-byte form
        {"\xC0\x80", true}, // overlong forms are not checked
        {"\xED\xA0\x80", true}, // nor surrogates
        {"caf\xE9", false},
        {"\xC3", false},
        {"\xE2\x82"
         "A",
            false},
        {"\x80", false},
        {"a\xBF", false},
        {"\xFE\x80", false},
        {"\xFF", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CString(row.bytes).isValidUtf8(), row.valid) << toHex(QByteArray(row.bytes)).toStdString();
}

// Oracle: Python's bytes([b]).decode('cp1252'), encoded in UTF-8.
TEST(CStringRepair, MatchesTheWindows1252CodePage)
{
    struct Row
    {
        unsigned char byte;
        const char* utf8;
    } rows[] = {
        {0x80, "\xE2\x82\xAC"},
        {0x82, "\xE2\x80\x9A"},
        {0x83, "\xC6\x92"},
        {0x84, "\xE2\x80\x9E"},
        {0x85, "\xE2\x80\xA6"},
        {0x86, "\xE2\x80\xA0"},
        {0x87, "\xE2\x80\xA1"},
        {0x88, "\xCB\x86"},
        {0x89, "\xE2\x80\xB0"},
        {0x8A, "\xC5\xA0"},
        {0x8B, "\xE2\x80\xB9"},
        {0x8C, "\xC5\x92"},
        {0x8E, "\xC5\xBD"},
        {0x91, "\xE2\x80\x98"},
        {0x92, "\xE2\x80\x99"},
        {0x93, "\xE2\x80\x9C"},
        {0x94, "\xE2\x80\x9D"},
        {0x95, "\xE2\x80\xA2"},
        {0x96, "\xE2\x80\x93"},
        {0x97, "\xE2\x80\x94"},
        {0x98, "\xCB\x9C"},
        {0x99, "\xE2\x84\xA2"},
        {0x9A, "\xC5\xA1"},
        {0x9B, "\xE2\x80\xBA"},
        {0x9C, "\xC5\x93"},
        {0x9E, "\xC5\xBE"},
        {0x9F, "\xC5\xB8"},
        {0xA0, "\xC2\xA0"},
        {0xC0, "\xC3\x80"},
        {0xE9, "\xC3\xA9"},
        {0xFF, "\xC3\xBF"},
    };
    for (const Row& row : rows) {
        // Plain letters on both sides keep the byte from forming a valid sequence and show that
        // the neighbours survive. For 0xE9 the result is x, C3 A9, y: length 4, capacity 5.
        const char raw[] = {'x', char(row.byte), 'y', 0};
        CString s(raw);
        // This has to come before the repair, which removes the condition it tests for.
        EXPECT_TRUE(s.needsEncodingRepair());
        EXPECT_TRUE(s.repairLegacyEncoding());
        EXPECT_EQ(bytesOf(s), QByteArray("x") + row.utf8 + "y") << int(row.byte);
        EXPECT_EQ(s.capacity(), s.length() + 1);
    }
    // The five bytes the code page leaves undefined still give well-formed UTF-8.
    for (unsigned char undefinedByte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const char raw[] = {char(undefinedByte), 0};
        CString s(raw);
        // No particular replacement is required for these bytes, so the checks ask just for valid
        // text that has not been dropped.
        s.repairLegacyEncoding();
        EXPECT_TRUE(s.isValidUtf8()) << int(undefinedByte);
        EXPECT_FALSE(s.isEmpty());
    }
    CString good("caf\xC3\xA9");
    EXPECT_FALSE(good.needsEncodingRepair());
    // Text that is already valid must be left alone; converting it again would turn the two bytes
    // of the accented letter into two separate characters.
    EXPECT_FALSE(good.repairLegacyEncoding());
    EXPECT_EQ(bytesOf(good), QByteArray("caf\xC3\xA9"));
}

// Lengths up to 254 take one byte. FF announces a 16-bit length, low byte first, and FF FF FF a
// 32-bit one: 70000 is 0x11170, stored as 70 11 01 00. 65534 already needs the wide form, because
// FF FE FF is read as the explicit empty text.
TEST(CStringStored, LengthPrefixes)
{
    struct Row
    {
        int length;
        const char* prefix;
    } rows[] = {
        {0, "00"},
        {1, "01"},
        {254, "FE"},
        {255, "FF FF 00"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    for (const Row& row : rows) {
        const CString s(QByteArray(row.length, 'q'));
        const QByteArray stored = storeString(s);
        const QByteArray prefix = fromHex(row.prefix);
        EXPECT_EQ(toHex(stored.left(prefix.size())), toHex(prefix)) << row.length;
        EXPECT_EQ(stored.size(), prefix.size() + row.length);
        const CString back = loadString(stored);
        EXPECT_EQ(back.length(), row.length);
        EXPECT_TRUE(back.equals(s));
    }
}

// A length that does not match the data must not fail the read: the bytes that are present are
// kept. Content that is not valid UTF-8 is converted from Windows-1252 while loading.
TEST(CStringStored, ReadingDamagedAndLegacyTexts)
{
    struct Row
    {
        const char* stored;
        QByteArray expected;
    } rows[] = {
        {"FF FE FF", QByteArray()}, // the explicit empty form
        {"FF FF FF FF FF FF FF", QByteArray()}, // negative wide length
        {"04 63 61 66 E9", QByteArray("caf\xC3\xA9")}, // Windows-1252 e-acute
        {"05 63 61 66 C3 A9", QByteArray("caf\xC3\xA9")}, // already UTF-8
        {"05 61 62", QByteArray("ab")}, // cut short: what was there
        {"FF FF FF FF FF FF 7F 61 62 63", QByteArray("abc")}, // huge announced length
        {"", QByteArray()}, // nothing at all
        {"03 61 00 62", QByteArray("a\0b", 3)}, // a NUL inside is kept
    };
    for (const Row& row : rows) {
        // Starts at -1 so that the 0 checked below can only come from the load.
        qint64 left = -1;
        const CString s = loadString(fromHex(row.stored), &left);
        EXPECT_EQ(toHex(bytesOf(s)), toHex(row.expected)) << row.stored;
        EXPECT_EQ(left, 0) << row.stored;
        // A huge announced length must not size the buffer.
        EXPECT_LE(s.capacity(), 16) << row.stored;
    }
    // Reading an empty text into a string that owns a buffer leaves it empty and valid.
    CString owned("previous");
    // The empty record must replace the previous text, not merely add nothing to it.
    testsupport::loadBytes(fromHex("00"), [&](CArchive& ar) { owned.Serialize(ar); });
    EXPECT_TRUE(owned.isEmpty());
    EXPECT_STREQ(owned.constData(), "");
}

} // namespace test_cstring
