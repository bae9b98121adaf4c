#include "foundation/objects/clists.h"
#include "foundation/text/memail.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace test_memail {

namespace {

std::vector<std::string> extract(const char* text)
{
    CStringArray list;
    extractEmailAddresses(CString(text), &list);
    std::vector<std::string> found;
    for (int i = 0; i < list.count(); ++i)
        found.emplace_back(list[i].constData());
    return found;
}

using Addresses = std::vector<std::string>;

TEST(ExtractEmailAddresses, Table)
{
    struct Case
    {
        const char* text;
        Addresses expected;
    } cases[] = {
        {"no address here", {}}, {"", {}}, {"write to ann@school.org", {"ann@school.org"}},
        {"ann@school.org bob@home.net", {"ann@school.org", "bob@home.net"}},
        {"ann@school.org,bob@home.net", {"ann@school.org", "bob@home.net"}},
        {"Mail me at ann@school.org.", {"ann@school.org"}}, // the full stop ends the sentence
        {"@school.org", {}}, // nothing before the at sign
        {"ann@", {}}, // nothing after it
        {"ann@school", {}}, // no dot in the domain
        {"ann@s.o", {"ann@s.o"}}, // three characters are enough
        {"ann@s.. end", {}}, // "s" once its dots are gone
        {"ann@.org", {}}, // the only dot comes first
        {"ann@school..org", {}}, {"an..n@school.org", {}}, {"ann.@school.org", {}},
        {"...ann@school.org", {"ann@school.org"}}, // leading dots are dropped
        {"ann@school..org bob@home.net", {"bob@home.net"}}, // the scan goes on after a refusal
        {"ann+tag@school.org", {"tag@school.org"}}, // "+" ends the local part
        {"first_last-2@my-school.k12.us", {"first_last-2@my-school.k12.us"}},
        {"a_b@x_y.com", {}}, // "_" ends the domain: "x" alone
        {"ann@@school.org", {"ann@school.org"}}, // a refused at sign is removed
        {"x.y@a.com@b.org", {"x.y@a.com"}}, {"<ann@school.org>", {"ann@school.org"}},
        {"caf\xC3\xA9@school.org", {}}, // letters are ASCII only
    };
    for (const Case& c : cases)
        EXPECT_EQ(extract(c.text), c.expected) << c.text;
}

TEST(ExtractEmailAddresses, EmptiesTheListFirstAndAcceptsNull)
{
    CStringArray list;
    list.append(CString("old"));
    extractEmailAddresses(CString("nothing"), &list);
    EXPECT_EQ(list.count(), 0);
    extractEmailAddresses(CString("a@b.com"), nullptr);
}

// A slow reference scan on a working copy: take the first "@", grow the local part to the left and
// the domain to the right, then remove the accepted address (or only that "@") and start again.
std::vector<std::string> literalScan(std::string w)
{
    auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) && (c & 0x80) == 0; };
    std::vector<std::string> found;
    for (size_t a = w.find('@'); a != std::string::npos; a = w.find('@')) {
        size_t ls = a;
        while (ls > 0 && (isAlnum(w[ls - 1]) || w[ls - 1] == '-' || w[ls - 1] == '.' || w[ls - 1] == '_'))
            --ls;
        size_t de = a + 1;
        while (de < w.size() && (isAlnum(w[de]) || w[de] == '.' || w[de] == '-'))
            ++de;
        std::string local = w.substr(ls, a - ls);
        std::string domain = w.substr(a + 1, de - a - 1);
        bool accepted = false;
        size_t localStart = ls;
        if (!local.empty() && !domain.empty()) {
            while (!local.empty() && local[0] == '.') {
                local.erase(0, 1);
                ++localStart;
            }
            while (!domain.empty() && domain.back() == '.')
                domain.pop_back();
            const size_t dot = domain.find('.');
            accepted = !local.empty() && local.find("..") == std::string::npos && local.back() != '.'
                && domain.size() > 2 && domain.find("..") == std::string::npos
                && domain.find('.', 1) != std::string::npos && dot != std::string::npos;
        }
        if (accepted) {
            found.push_back(local + "@" + domain);
            w.erase(localStart, a + 1 + domain.size() - localStart);
        } else {
            w.erase(a, 1);
        }
    }
    return found;
}

TEST(ExtractEmailAddresses, AgreesWithTheLiteralScanOnRandomTexts)
{
    const char alphabet[] = "ab.@@-_+ .x.c";
    std::mt19937 engine(20261215u);
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2);
    std::uniform_int_distribution<int> size(0, 40);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = size(engine); n > 0; --n)
            text += alphabet[pick(engine)];
        ASSERT_EQ(extract(text.c_str()), literalScan(text)) << '"' << text << '"';
    }
}

} // namespace

} // namespace test_memail
