// Figures held by items of printable maths: copies keep every figure class, and two items show the
// same figure when their leaves match, however they are grouped or styled.
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "notation/mmathobject.h"

#include <gtest/gtest.h>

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
