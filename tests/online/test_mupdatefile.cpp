/*
 * Tests how the text of an update file becomes a decision and an address, using strings alone and
 * no network. MUpdateFile::read() splits the body into a version and up to two paths,
 * compareWith() turns them into a verdict against the running version, and installerUrl() joins a
 * path to one of two given hosts. installerFileName() then derives the name to save under from
 * such an address.
 */
#include "online/update/mupdatefile.h"

#include <gtest/gtest.h>

namespace test_mupdatefile {

namespace {

using Verdict = MUpdateFile::Verdict;

const MVersion running(2, 55);

TEST(MUpdateFile, TheVerdictFollowsTheVersionAndThePaths)
{
    struct Case
    {
        const char* body;
        Verdict verdict;
    };
    const Case cases[] = {
        {"2.56\n/files/setup-2.56.msi\n", Verdict::NewVersion},
        {"3.0\n/files/setup-3.msi\n", Verdict::NewVersion},
        {"2.55.0.1\n/files/setup.msi\n", Verdict::NewVersion},
        {"2.55\n/files/setup.msi\n", Verdict::UpToDate},
        {"2.54.99\n/files/setup.msi\n", Verdict::UpToDate},
        {"2.5\n/files/setup.msi\n", Verdict::UpToDate}, // 2.05
        {"2.60\r\n/files/setup.msi\r\n", Verdict::NewVersion},
        {"2.60\n/a.b\n", Verdict::Unusable}, // a four-character path only
        {"2.60\n/a.b\n/d.msi\n", Verdict::NewVersion},
        {"2.60\n\n/d.msi", Verdict::NewVersion},
        {"\n/files/setup.msi\n/d/setup.msi\n", Verdict::Unusable},
        {"version\n/files/setup.msi\n", Verdict::Unusable},
        {"0.0\n/files/setup.msi\n", Verdict::Unusable},
        {"2.60", Verdict::Unusable},
        {"", Verdict::Unusable},
        {"<html><body>Sign in to the network</body></html>\n", Verdict::Unusable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MUpdateFile::read(c.body).compareWith(running), c.verdict) << c.body;
}

TEST(MUpdateFile, LinesLoseTheirEndsOnlyAndExtraLinesAreIgnored)
{
    // The second line loses both carriage returns but keeps its leading space, so paths are not
    // trimmed in general.
    const MUpdateFile file = MUpdateFile::read("2.60\r\n /main/setup.msi\r\r\n/dl/setup.msi\nmore\n");
    EXPECT_EQ(file.newestVersion().print(2), CString("2.60"));
    EXPECT_EQ(file.mainPath(), QStringLiteral(" /main/setup.msi"));
    EXPECT_EQ(file.downloadPath(), QStringLiteral("/dl/setup.msi"));

    // A final line end does not start another line, while a blank line counts as one. Empty input
    // gives no lines at all.
    EXPECT_EQ(replyLines("a\r\n\r\n"), (QStringList {"a", ""}));
    EXPECT_EQ(replyLines("a\nb"), (QStringList {"a", "b"}));
    EXPECT_TRUE(replyLines("").isEmpty());
}

TEST(MUpdateFile, TheInstallerAddressIsHttpsOnAFixedHost)
{
    struct Case
    {
        const char* body;
        const char* url; // empty: refused
    };
    // The third line goes with the download host. If it is missing or too short, like /a, the
    // second line is used with the main host. In the refused rows /x is too short to fall back on,
    // so the result is an empty address. Appended to a host, "@evil.test" would turn the intended
    // host into a user name.
    const Case cases[] = {
        {"2.60\n/main/setup.msi\n/dl/setup.msi\n", "https://dl.example.test/dl/setup.msi"},
        {"2.60\n/main/setup.msi\n/a\n", "https://www.example.test/main/setup.msi"},
        {"2.60\n/main/setup.msi\n", "https://www.example.test/main/setup.msi"},
        {"2.60\n/x\n@evil.test/setup.msi\n", ""},
        {"2.60\n/x\n//evil.test/setup.msi\n", ""},
        {"2.60\n/x\n/dl/../../setup.msi\n", ""},
        {"2.60\n/x\n/dl\\..\\setup.msi\n", ""},
        {"2.60\n/x\nhttp://evil.test/setup.msi\n", ""},
        {"2.60\n/x\n/dl/setup.msi?x=@evil\n", ""},
        {"2.60\n/x\ndl/setup.msi\n", ""},
    };
    for (const Case& c : cases) {
        const QUrl url = MUpdateFile::read(c.body).installerUrl(
            QStringLiteral("www.example.test"), QStringLiteral("dl.example.test"));
        EXPECT_EQ(url.toString(), QString::fromLatin1(c.url)) << c.body;
    }
    // A host setting may carry a port, never a user, path or query of its own.
    const MUpdateFile file = MUpdateFile::read("2.60\n/main/setup.msi\n");
    EXPECT_EQ(file.installerUrl(QStringLiteral("127.0.0.1:8443"), QString()).toString(),
        QStringLiteral("https://127.0.0.1:8443/main/setup.msi"));
    // Each of these would shift where the host ends or leave none, so the address comes back
    // empty.
    for (const char* host : {"me@www.example.test", "www.example.test/x", "www.example.test?q", ""})
        EXPECT_TRUE(file.installerUrl(QString::fromLatin1(host), QString()).isEmpty()) << host;
}

TEST(MUpdateFile, TheSavedNameIsASinglePlainFileName)
{
    struct Case
    {
        const char* url;
        const char* name;
    };
    // The name is judged after percent-decoding: %20 is a space, %5C a backslash and %C3%BC a
    // non-ASCII letter. An unsuitable name is refused with an empty string, not repaired.
    const Case cases[] = {
        {"https://h.test/dl/Setup-2.60_x64.msi", "Setup-2.60_x64.msi"},
        {"https://h.test/dl/", ""},
        {"https://h.test/dl/..", ""},
        {"https://h.test/dl/.hidden", ""},
        {"https://h.test/dl/a%20b.msi", ""},
        {"https://h.test/dl/a%5C..%5Cb.msi", ""},
        {"https://h.test/dl/set%C3%BCp.msi", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            MUpdateFile::installerFileName(QUrl(QString::fromLatin1(c.url))), QString::fromLatin1(c.name))
            << c.url;
}

} // namespace

} // namespace test_mupdatefile
