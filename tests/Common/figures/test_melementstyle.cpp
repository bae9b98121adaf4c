/*
 * Checks how a style's packed colour, alpha, width and style bits become a Qt pen and brush, a
 * readable name and an archive record. The constructors and setLineStyle fill the bits; pen()
 * derives the Qt properties from them and leaves the bits as set. Pen widths are also multiplied
 * by a line weight factor shared by the styles, so the tests raise it through a scope object that
 * puts the old value back.
 */
#include "figures/melementstyle.h"
#include "figures/mlineweight.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include "archivesupport.h"
#include "figuretest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace test_melementstyle {

using namespace figuretest;
using testsupport::loadRecord;
using testsupport::storeRecord;
using testsupport::toHex;

TEST(ElementStyle, DefaultsMakeOpaqueBlackMiterPen)
{
    const MElementStyle style;
    EXPECT_EQ(style.colorValue(), 0);
    EXPECT_EQ(style.alpha(), 255);
    EXPECT_EQ(style.width(), 10);
    EXPECT_EQ(style.styleBits(), 0x2000);
    const QPen pen = style.pen();
    EXPECT_EQ(pen.width(), 10);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
    EXPECT_EQ(pen.color(), QColor(0, 0, 0, 255));
    EXPECT_EQ(style.brush().style(), Qt::SolidPattern);
}

TEST(ElementStyle, LineStyleCodes)
{
    struct Row
    {
        int code;
        int bits;
    };
    // Codes 0, 1, 4 and 7 gain the flat cap and miter bits 0x2200, and -1 gives the default
    // 0x2000. The other rows, 5 among them, are stored unchanged.
    const Row rows[] = {{0, 0x2200}, {1, 0x2201}, {4, 0x2204}, {7, 0x2207}, {-1, 0x2000}, {0x1102, 0x1102},
        {0x2100, 0x2100}, {5, 5}};
    for (const Row& row : rows) {
        MElementStyle style;
        style.setLineStyle(row.code);
        EXPECT_EQ(style.styleBits(), row.bits) << row.code;
    }
}

TEST(ElementStyle, PenFromStyleBits)
{
    struct Row
    {
        int bits;
        Qt::PenStyle style;
        Qt::PenCapStyle cap;
        Qt::PenJoinStyle join;
    };
    // Bits 0x0100 and 0x0200 select square and flat caps, 0x1000 and 0x2000 bevel and miter joins;
    // no join bit means round. The square cap turns flat for styles 1, 2 and 4, but stays for 3.
    const Row rows[] = {
        {0x0101, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin}, // square caps would close short dashes
        {0x0102, Qt::DotLine, Qt::FlatCap, Qt::RoundJoin},
        {0x0104, Qt::DashDotDotLine, Qt::FlatCap, Qt::RoundJoin},
        {0x0103, Qt::DashDotLine, Qt::SquareCap, Qt::RoundJoin},
        {0x1100, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin},
        {0x2200, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin},
    };
    for (const Row& row : rows) {
        MElementStyle style;
        style.setLineStyle(row.bits);
        const QPen pen = style.pen();
        EXPECT_EQ(pen.style(), row.style) << std::hex << row.bits;
        EXPECT_EQ(pen.capStyle(), row.cap) << std::hex << row.bits;
        EXPECT_EQ(pen.joinStyle(), row.join) << std::hex << row.bits;
        // The correction is the pen's, not the style's.
        EXPECT_EQ(style.styleBits(), row.bits);
    }

    MElementStyle big;
    big.setLineStyle(7);
    const QPen pen = big.pen();
    EXPECT_EQ(pen.style(), Qt::CustomDashLine);
    // Qt measures dash patterns in pen widths, so at the default width of 10 this is a dash of 50
    // and a gap of 40.
    EXPECT_EQ(pen.dashPattern(), QVector<qreal>({5.0, 4.0}));
}

TEST(ElementStyle, UnknownBitsKeepThePreviousPenProperty)
{
    MElementStyle style;
    style.setLineStyle(0x1101); // dash, square cap turned flat, bevel
    // The result is dropped, but the call matters: it builds the pen whose dash, flat cap and
    // bevel are expected again below.
    style.pen();
    style.setLineStyle(0x5F0A); // no known style, cap or join
    const QPen pen = style.pen();
    EXPECT_EQ(pen.style(), Qt::DashLine);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
    EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
    EXPECT_EQ(style.lineStyleName(), CString("Style?-Endcap?-Join?"));
    EXPECT_EQ(style.styleBits(), 0x5F0A);

    // A new style starts solid.
    MElementStyle fresh;
    fresh.setLineStyle(0x200A);
    EXPECT_EQ(fresh.pen().style(), Qt::SolidLine);
}

TEST(ElementStyle, LineWeightFactorScalesThePen)
{
    MElementStyle style(0, 15, 0);
    {
        MLineWeightScope scope(1.5);
        EXPECT_EQ(lineWeightFactor(), 1.5);
        // The pen truncates the scaled width, whereas scaleWidth below rounds it, so the same 22.5
        // gives 22 here and 23 there.
        EXPECT_EQ(style.pen().width(), 22); // 22.5 truncated
        EXPECT_EQ(style.pen(40).width(), 60);
        EXPECT_EQ(style.pen(-3).width(), 22); // an override must be positive
    }
    EXPECT_EQ(lineWeightFactor(), kDefaultLineWeightFactor);
    EXPECT_EQ(style.pen().width(), 15);

    style.scaleWidth(1.5);
    EXPECT_EQ(style.width(), 23); // 22.5 rounded away from zero
    style.setWidth(-15);
    style.scaleWidth(1.5);
    EXPECT_EQ(style.width(), -23);
    EXPECT_EQ(style.pen().width(), 0); // never a negative pen

    // The factor must be finite, above 0 and below 101; 100 is accepted further down. A refused
    // value leaves the current factor in place.
    for (double bad : {0.0, -1.0, qQNaN(), qInf(), 101.0})
        EXPECT_FALSE(setLineWeightFactor(bad)) << bad;
    EXPECT_EQ(lineWeightFactor(), kDefaultLineWeightFactor);

    MElementStyle huge(0, 2000000000, 0);
    MLineWeightScope scope(100.0);
    // The product is 200000000000, beyond a 32-bit int, so the width has to be capped before it is
    // narrowed.
    EXPECT_EQ(huge.pen().width(), 32767);
}

TEST(ElementStyle, ColoursAndNames)
{
    // Colours are packed with red in the lowest byte: 0x0000FF is red, and QColor(1, 2, 3) packs
    // to 0x030201.
    MElementStyle style(0x0000FF, 10, 0);
    EXPECT_EQ(style.color(), QColor(255, 0, 0));
    EXPECT_EQ(style.colorName(), CString("Red"));
    style.setColor(0x0000FF, 128);
    // A colour name implies full opacity; at alpha 128 the same red is spelled out as RGBA.
    EXPECT_EQ(style.colorName(), CString("RGBA(255, 0, 0, 128)"));
    EXPECT_EQ(style.colorValue(), 0x0000FF);
    EXPECT_EQ(style.pen().color().alpha(), 128);
    EXPECT_EQ(style.brush().color(), QColor(255, 0, 0, 128));

    EXPECT_EQ(MElementStyle(Qt::red, 10, 0).colorName(), CString("Red"));
    const MElementStyle qt(QColor(1, 2, 3, 4), 7, 1);
    EXPECT_EQ(qt.colorValue(), 0x030201);
    EXPECT_EQ(qt.alpha(), 4);
    EXPECT_EQ(qt.styleBits(), 0x2201);

    EXPECT_EQ(MElementStyle(0x2AB5FD, 15, 1).description(), CString("15 x Orange x Dash-Flat-Miter"));
    EXPECT_EQ(MElementStyle().description(), CString("10 x Black x Solid-Round-Miter"));
    EXPECT_EQ(MElementStyle(0x123456, 3, 0x1100).description(),
        CString("3 x RGBA(86, 52, 18, 255) x Solid-Square-Bevel"));
}

TEST(ElementStyle, EqualityAndCopies)
{
    MElementStyle a(0x112233, 12, 2);
    MElementStyle b(a);
    EXPECT_TRUE(a.equals(b));
    b.setColor(0x112233, 254);
    EXPECT_FALSE(a.equals(b));
    b = a;
    EXPECT_TRUE(a.equals(b));
    b.setWidth(13);
    EXPECT_FALSE(a.equals(b));
    b = a;
    b.setLineStyle(3);
    EXPECT_FALSE(a.equals(b));
    a = a;
    EXPECT_EQ(a.width(), 12);
}

TEST(ElementStyle, StoredRecordAndOlderVersions)
{
    MElementStyle style(0x0505F0, 15, 1);
    style.setColor(0x0505F0, 200);
    // Alpha comes last, after version, colour, width and bits. A version 1 record is the same
    // without alpha, which then loads as 255.
    EXPECT_EQ(toHex(storeRecord(style)), toHex(i32(2) + i32(0x0505F0) + i32(15) + i32(0x2201) + i32(200)));
    EXPECT_EQ(toHex(store(&style)), toHex(newClass("MElementStyle") + storeRecord(style)));

    auto back = roundTrip(style);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->equals(style));

    MElementStyle v1;
    loadRecord(v1, i32(1) + i32(0xFF0000) + i32(20) + i32(0x2202));
    EXPECT_EQ(v1.colorValue(), 0xFF0000);
    EXPECT_EQ(v1.alpha(), 255);
    EXPECT_EQ(v1.width(), 20);
    EXPECT_EQ(v1.styleBits(), 0x2202);

    MElementStyle future;
    EXPECT_THROW(
        loadRecord(future, i32(3) + i32(0) + i32(20) + i32(0) + i32(255)), MLoadingFutureVersionException);
    // This record ends after the colour. Neither failed load may leave the style different from a
    // default one.
    EXPECT_THROW(loadRecord(future, i32(2) + i32(0)), MArchiveEndOfFile);
    EXPECT_TRUE(future.equals(MElementStyle()));
}

} // namespace test_melementstyle
