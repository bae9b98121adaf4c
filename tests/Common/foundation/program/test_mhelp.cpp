/*
 * Checks how a help page number and a host setting become a web address, and how such an address
 * is opened. The address tests pass the host explicitly, while the opening test uses the
 * configured host and replaces the opener with one that records addresses, so no browser starts.
 * An unknown page or an unusable host gives an empty address.
 */
#include "foundation/program/mhelp.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_mhelp {

namespace {

TEST(HelpPages, AddressOfEveryPage)
{
    struct Case
    {
        int page;
        const char* expected; // empty: no page
    } cases[] = {
        {0, "https://help.example.org/help/v1/index.html#/home"},
        {1, "https://help.example.org/help/v1/index.html#/features/custom-question"},
        {2, "https://help.example.org/help/v1/index.html#/features/configure-question-graph"},
        {3, "https://help.example.org/help/v1/index.html#/features/configure-choice-graph"},
        {4, "https://help.example.org/help/v1/index.html#/features/graph"},
        {5, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpPageUrlOnHost(c.page, QStringLiteral("help.example.org")).toString().toStdString(),
            c.expected)
            << c.page;
}

TEST(HelpPages, HostSettingCannotRedirectTheAddress)
{
    // A host may carry a port, but characters that would end the host part or change its meaning,
    // such as a slash, '@', '#' or a space, make the address empty instead of being escaped.
    struct Case
    {
        const char* host;
        bool usable;
    } cases[] = {
        {"help.example.org", true},
        {"help.example.org:8443", true},
        {"", false},
        {"evil.example/phish?x=", false},
        {"user@help.example.org", false},
        {"help.example.org#/elsewhere", false},
        {"help example", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!helpPageUrlOnHost(0, QString::fromLatin1(c.host)).isEmpty(), c.usable) << c.host;
}

TEST(HelpPages, OpenGoesThroughTheOpener)
{
    std::vector<QUrl> opened;
    setHelpUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    openHelpPage(HelpGraph);
    // No page has this number, so the opener must not be called; the count of one below depends on
    // it.
    openHelpPage(99);
    // The opener refers to the local vector, so it has to be removed before the test returns.
    setHelpUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], helpPageUrl(HelpGraph));
    EXPECT_EQ(opened[0].host(), helpHost());
    // The page path follows the '#', so it is the fragment of the address and not its path.
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("/features/graph"));
}

} // namespace

} // namespace test_mhelp
