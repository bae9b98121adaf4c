#include "foundation/objects/msmallvector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Owns heap memory, so a leak, a double destruction or a read of a moved-from element shows under
// the sanitizers; live counts every constructed and not yet destroyed element.
struct Owned
{
    static int live;
    std::unique_ptr<std::string> text;
    explicit Owned(const std::string& t)
        : text(std::make_unique<std::string>(t))
    {
        ++live;
    }
    Owned(const Owned& o)
        : text(std::make_unique<std::string>(*o.text))
    {
        ++live;
    }
    Owned(Owned&& o) noexcept
        : text(std::move(o.text))
    {
        ++live;
    }
    Owned& operator=(const Owned& o)
    {
        text = std::make_unique<std::string>(*o.text);
        return *this;
    }
    Owned& operator=(Owned&& o) noexcept = default;
    ~Owned() { --live; }
};
int Owned::live = 0;

using Small = MSmallVector<Owned, 2>;

std::string joined(const Small& v)
{
    std::string out;
    for (const Owned& o : v)
        out += *o.text;
    return out;
}

Small of(const char* letters)
{
    Small v;
    for (const char* p = letters; *p; ++p)
        v.push_back(Owned(std::string(1, *p)));
    return v;
}

} // namespace

// Every operation on both sides of the inline capacity: the elements and their count stay right.
TEST(SmallVector, InsideAndBeyondItsInlineCapacity)
{
    for (const char* letters : {"", "a", "ab", "abc", "abcdefg"}) {
        SCOPED_TRACE(letters);
        {
            Small v = of(letters);
            EXPECT_EQ(joined(v), letters);
            const Small copy(v);
            Small assigned = of("zz");
            assigned = v;
            Small moved(std::move(v));
            EXPECT_TRUE(v.empty());
            Small moveAssigned = of("q");
            moveAssigned = std::move(moved);
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(joined(copy), letters);
            EXPECT_EQ(joined(assigned), letters);
            EXPECT_EQ(joined(moveAssigned), letters);
            // The moved-from vectors take elements again.
            moved.push_back(Owned("x"));
            v.push_back(Owned("y"));
            EXPECT_EQ(joined(moved) + joined(v), "xy");
        }
        EXPECT_EQ(Owned::live, 0);
    }
}

TEST(SmallVector, EraseShrinkAndAliasedPush)
{
    {
        Small v = of("abcdef");
        v.erase(v.begin() + 1);
        EXPECT_EQ(joined(v), "acdef");
        v.erase(v.begin() + 1, v.begin() + 4);
        EXPECT_EQ(joined(v), "af");
        v.shrink_to_fit();
        EXPECT_EQ(v.capacity(), 2u);
        EXPECT_EQ(joined(v), "af");
        // Growing while the pushed value is one of the elements.
        v.push_back(v[0]);
        v.push_back(v.back());
        EXPECT_EQ(joined(v), "afaa");
        v.clear();
        EXPECT_TRUE(v.empty());
        v.reserve(10);
        EXPECT_GE(v.capacity(), 10u);
    }
    EXPECT_EQ(Owned::live, 0);
}
