/*
 * Checks that symbol names and symbol codes convert both ways without ambiguity over the whole
 * code range, ignoring case and any text after the name.
 */
#include "values/msymbolcode.h"
#include "values/mterm.h"
#include "values/mvariablelist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace test_msymbolcode {

namespace {

// The cast matters because tolower is undefined for negative char values.
std::string lower(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text form is read by the first name that matches, so no name may begin another one.
TEST(SymbolCodes, EveryNameReadsBackAsItsOwnCode)
{
    for (int code = kFirstSymbolCode; code <= kLastSymbolCode; ++code) {
        const char* name = symbolName(char(code));
        ASSERT_STRNE(name, "?") << code;
        // rfind with start 0 can match only at the beginning, so a result of 0 means one name
        // begins the other.
        for (int other = kFirstSymbolCode; other <= kLastSymbolCode; ++other)
            if (other != code)
                EXPECT_NE(lower(symbolName(char(other))).rfind(lower(name), 0), 0u)
                    << name << " begins " << symbolName(char(other));
        for (const std::string& text : {std::string(name), lower(name), std::string(name) + "x"}) {
            MVariableEntry entry;
            int length = 0;
            ASSERT_TRUE(matchSymbolName(text.c_str(), entry, length)) << text;
            EXPECT_EQ(int(static_cast<unsigned char>(entry.symbol())), code) << text;
            // The reported length covers the name alone, without the added x.
            EXPECT_EQ(length, int(std::strlen(name))) << text;
        }
        EXPECT_TRUE(isNamedSymbol(char(code)));
    }
    // Codes just outside the range and an ordinary letter have no name.
    for (int code : {0, int(kLastSymbolCode) + 1, int('x')}) {
        EXPECT_FALSE(isNamedSymbol(char(code))) << code;
        EXPECT_STREQ(symbolName(char(code)), "?");
    }
}

} // namespace

} // namespace test_msymbolcode
