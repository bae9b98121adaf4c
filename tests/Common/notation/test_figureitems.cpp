// Figures held by items of printable maths: copies keep every figure class, and two items show the
// same figure when their leaves match, however they are grouped or styled.
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "notation/mmathobject.h"

#include "archivesupport.h"

#include <gtest/gtest.h>

namespace test_figureitems {

TEST(FigureItems, CopiesKeepTheFigureClass)
{
    auto line = std::make_unique<MLineSegment>(0, 0, 100, 0, "AB");
    line->addArrows(0.4, false);
    const MMathObject item(line.release());
    const MMathObject copy(item);
    ASSERT_NE(copy.shape(), nullptr);
    EXPECT_NE(copy.shape(), item.shape());
    EXPECT_EQ(copy.shape()->runtimeClass(), MLineSegment::staticRuntimeClass());
    EXPECT_EQ(static_cast<MLineSegment*>(copy.shape())->segment(), copy.shape()->childAt(0));
    EXPECT_TRUE(copy == item);
}

TEST(FigureItems, EqualWhenTheyShowTheSameFigure)
{
    auto flat = std::make_unique<MShape>("flat");
    flat->addChild(std::make_unique<MSimpleLineSegment>(0, 0, 10, 0));
    flat->addChild(std::make_unique<MSimpleLineSegment>(10, 0, 10, 10));
    auto grouped = std::make_unique<MShape>("grouped");
    grouped->style.setWidth(30);
    grouped->addChild(std::make_unique<MShape>(new MSimpleLineSegment(10, 10, 10, 0), "inner"));
    grouped->addChild(std::make_unique<MSimpleLineSegment>(0, 0, 10, 0));
    auto other = std::make_unique<MShape>("other");
    other->addChild(std::make_unique<MSimpleLineSegment>(0, 0, 10, 0));
    const MMathObject a(flat.release()), b(grouped.release()), c(other.release());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(FigureItems, StoredFigureOfASubclassLoadsAsItsShape)
{
    // The loader makes a plain shape: the record must be a plain shape's, or the segment's own
    // version would be read as the item's size and every record after it would be off by 4 bytes.
    auto line = std::make_unique<MLineSegment>(0, 0, 100, 50, "AB");
    line->addArrows(1, false);
    MMathObject item(line.release());
    item.setColor(0xFF);
    MMathObject back;
    EXPECT_EQ(testsupport::loadRecord(back, testsupport::storeRecord(item)), 0);
    ASSERT_NE(back.shape(), nullptr);
    EXPECT_EQ(back.shape()->childCount(), 3);
    EXPECT_TRUE(back == item);
    EXPECT_EQ(back.colour(), 0xFF);
}

} // namespace test_figureitems
