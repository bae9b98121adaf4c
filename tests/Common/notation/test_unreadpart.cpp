// Bracket parts the reader cannot take as maths: kept as a styled run in the unread look, so that
// only that look is written back verbatim and other styled runs are refused by the writer.
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_unreadpart {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

TEST(UnreadPart, IsAStyledRunInTheUnreadLook)
{
    for (const char* text : {"[foo bar baz", "[2x+]", "[x+1"}) {
        MMathList list;
        list.parseBracketText(text);
        ASSERT_EQ(list.count(), 1) << text;
        const MMathObject* item = list.itemAt(0);
        EXPECT_EQ(item->kind(), MMathObject::FancyTextKind) << text;
        ASSERT_NE(item->fancyText(), nullptr) << text;
        EXPECT_EQ(*item->fancyText(), MFancyText::unreadBracketText(text)) << text;
        EXPECT_TRUE(item->hasUnreadBracketLook()) << text;
        EXPECT_EQ(str(list.toBracketText()), text);
    }
}

TEST(UnreadPart, OnlyTheUnreadLookIsWrittenVerbatim)
{
    struct Row
    {
        const char* name;
        MMathObject item;
        bool unread;
        bool canWrite;
        std::string bracketText;
    };
    MMathObject orangePlain("[a");
    orangePlain.setColor(0x2AB5FC);
    orangePlain.setUnderline(true);
    const std::vector<Row> rows = {
        {"unread run", MMathObject(MFancyText::unreadBracketText("[a")), true, true, "[a"},
        {"family in capitals", MMathObject(MFancyText("[a", 4, 12, "TIMES NEW ROMAN", 0x2AB5FC)), true, true,
            "[a"},
        {"bold red run", MMathObject(MFancyText("[a", 1, 12, "Times New Roman", 0xFF)), false, false, "\\[a"},
        {"unread look but 14 points", MMathObject(MFancyText("[a", 4, 14, "Times New Roman", 0x2AB5FC)),
            false, false, "\\[a"},
        // Plain text never passes as unread, whatever its look.
        {"orange underlined plain text", orangePlain, false, true, "\\[a"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.item.hasUnreadBracketLook(), row.unread) << row.name;
        EXPECT_EQ(row.item.canWriteBracketText(), row.canWrite) << row.name;
        EXPECT_EQ(str(row.item.toBracketText()), row.bracketText) << row.name;
    }
}

} // namespace

} // namespace test_unreadpart
