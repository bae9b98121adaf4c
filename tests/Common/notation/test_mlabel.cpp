/*
 * Tests labels in layers: first the placement maths with plain numbers, then whole labels through
 * their archive record, transforms, bounds and painting, and last the builders that make common
 * labels. Alignment bits tie the layers together: a direction picks the bits, and the bits with
 * the text box give the text origin. The painting tests read the ink back from an image in page
 * twips, the unit of bounds, so the two can be compared directly.
 */
#include "figures/mlabelplacement.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "values/mnumber.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace test_mlabel {

TEST(LabelPlacement, DirectionPicksTheSideOfTheBox)
{
    struct Row
    {
        double degrees;
        double width;
        double height;
        int bits;
    };
    // In the wide box 80 degrees is past 63.4 and counts as straight up, 179 is within 1.1 of 180
    // and counts as left, and 178 is not, so it stays diagonal. Angles outside 0 to 360 wrap: -90
    // acts as 270 and 450 as 90.
    const Row rows[] = {
        // Text to the right of, above, left of and below the point.
        {0, 300, 200, 65},
        {90, 300, 200, 36},
        {180, 300, 200, 66},
        {270, 300, 200, 12},
        {-90, 300, 200, 12},
        {450, 300, 200, 36},
        // A wide box: the diagonals lie at about 1.1 and 63.4 degrees.
        {45, 1000, 200, 33},
        {135, 1000, 200, 34},
        {225, 1000, 200, 10},
        {315, 1000, 200, 9},
        {80, 1000, 200, 36},
        {179, 1000, 200, 66},
        {178, 1000, 200, 34},
        // No width: every direction is a side.
        {0, 0, 200, 65},
        {200, 0, 200, 66},
        // No height: up and down are sides.
        {90, 300, 0, 36},
        {270, 300, 0, 12},
    };
    // The 7 passed in is what an empty box would return; no row expects it, so it shows up if the
    // direction is ignored.
    for (const Row& row : rows)
        EXPECT_EQ(alignmentForDirection(row.degrees, row.width, row.height, 7), row.bits)
            << row.degrees << " " << row.width << "x" << row.height;
}

TEST(LabelPlacement, EmptyBoxKeepsItsBits)
{
    for (double degrees : {0.0, 45.0, 90.0, 271.0})
        EXPECT_EQ(alignmentForDirection(degrees, 0, 0, 68), 68);
}

TEST(LabelPlacement, TextOriginByBits)
{
    const MBoxSize box(300, 200, 50); // ascent 150
    const MPoint anchor(1000, 1000);
    const MPoint radial(500, 500);
    struct Row
    {
        int bits;
        double x;
        double y;
    };
    // The bits shift independently. Horizontally 2 moves left by the width and 4 by half of it.
    // Vertically 8 drops by the ascent, 32 rises by the descent and 64 drops by the ascent less
    // half the height. So 36 gives 1000 - 150 and 1000 + 50, and 68 gives y = 1000 - (150 - 100).
    const Row rows[] = {
        {36, 850, 1050},
        {68, 850, 950},
        {17, 1000, 1000},
        {18, 700, 1000},
        {0, 1000, 1000},
        {9, 1000, 850},
        {66, 700, 950},
        // Right and centre together shift by both.
        {6, 550, 1000},
        // Only the bare radial value centres on the radial position.
        {128, 350, 450},
        {129, 1000, 1000},
    };
    for (const Row& row : rows) {
        const MPoint origin = labelTextOrigin(row.bits, anchor, radial, box);
        EXPECT_DOUBLE_EQ(origin.x, row.x) << row.bits;
        EXPECT_DOUBLE_EQ(origin.y, row.y) << row.bits;
    }
    // Half a width in doubles, half a height in whole units.
    const MPoint odd = labelTextOrigin(68, MPoint(0, 0), radial, MBoxSize(301, 201, 50));
    EXPECT_DOUBLE_EQ(odd.x, -150.5);
    // The ascent is 151 and the half height 201 / 2 = 100, so the baseline drops by 51; an exact
    // half would give -50.5.
    EXPECT_DOUBLE_EQ(odd.y, -51);
}

TEST(LabelPlacement, RadialBoxTouchesTheAnchorWithItsFacingCorner)
{
    const MPoint square = radialLabelPosition(MPoint(40, 60), 0, 200, 200);
    EXPECT_NEAR(square.x, 140, 1e-9);
    EXPECT_NEAR(square.y, 60, 1e-9);

    // Centred on the radial position, the box lies wholly on the direction's side of the line
    // through the anchor across the direction, and its nearest corner is on that line.
    const double boxes[][2] = {{200, 200}, {1000, 200}, {150, 600}, {0, 300}};
    const MPoint anchor(500, -300);
    for (const auto& size : boxes) {
        // Steps of 37 from -170 miss every multiple of 45, so the angles tested are all slanted
        // ones, on either side of zero.
        for (double degrees = -170; degrees < 360; degrees += 37) {
            const MPoint centre = radialLabelPosition(anchor, degrees, size[0], size[1]);
            const double ux = std::cos(degrees * M_PI / 180.0);
            const double uy = std::sin(degrees * M_PI / 180.0);
            // Projects the four corners onto the direction and keeps the smallest distance. Zero
            // means that the nearest corner lies on the line and the rest of the box is not behind
            // it; a negative value would mean that the box reaches over to the wrong side.
            double nearest = 1e300;
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    const double cx = centre.x + sx * size[0] / 2 - anchor.x;
                    const double cy = centre.y + sy * size[1] / 2 - anchor.y;
                    nearest = std::min(nearest, cx * ux + cy * uy);
                }
            EXPECT_NEAR(nearest, 0.0, 1e-6) << degrees << " " << size[0] << "x" << size[1];
        }
    }
}

// ---- Labels ----

namespace {

// Writes low byte first, the order the records use. The cast to unsigned keeps the shifts well
// defined for negative values.
void setInt32(QByteArray& bytes, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

MLabel wordLabel(const char* text)
{
    return MLabel(MMathObject(CString(text)), MPoint(0, 0), AlignCenter, CString());
}

bool sameLabel(const MLabel& a, const MLabel& b)
{
    return a.sameGeometry(b) && a.alignment() == b.alignment() && a.radialPosition() == b.radialPosition()
        && a.attachPoint() == b.attachPoint() && a.isAttached() == b.isAttached()
        && a.rotation() == b.rotation() && a.placement() == b.placement() && a.name() == b.name();
}

// Bounds of the painted pixels in page twips (the image is 10 twips a pixel, y up from its top).
struct Ink
{
    // The limits start inside out, so the first pixel sets all four, and any() is false until one
    // has been found.
    int left = 1 << 30;
    int right = -(1 << 30);
    int bottom = 1 << 30;
    int top = -(1 << 30);
    bool any() const { return right >= left; }
};

// 5669 dots a metre is 144 an inch, so a pixel is 1440 / 144 = 10 twips. The origin is the middle
// of the 6000 twip image; ink more than 3000 from it would be cut off and the measured ink would
// come out too small.
Ink paintedInk(const MLabel& label)
{
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    const MIntPoint origin(3000, -3000);
    label.paint(&painter, &origin, false);
    painter.end();
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 100) {
                // Undoes the origin and the downward y: pixel (340, 320) becomes (3400 - 3000,
                // -3200 + 3000) = (400, -200). The alpha limit leaves out faint edge pixels.
                ink.left = std::min(ink.left, x * 10 - 3000);
                ink.right = std::max(ink.right, x * 10 - 3000);
                ink.bottom = std::min(ink.bottom, -y * 10 + 3000);
                ink.top = std::max(ink.top, -y * 10 + 3000);
            }
    return ink;
}

} // namespace

TEST(Label, RecordVersionFollowsTheRotation)
{
    MLabel flat = wordLabel("AB");
    flat.setName("side");
    flat.attachTo(MPoint(5, 6));
    flat.setAnchor(MPoint(-12.5, 40));
    flat.setPlacement(MVector(1, 1));
    MLabel turned(flat);
    turned.setRotation(90);
    const QByteArray v2 = testsupport::storeRecord(flat);
    const QByteArray v3 = testsupport::storeRecord(turned);
    ASSERT_EQ(v3.size(), v2.size() + 4);
    int at = 0;
    // Finds the version number by comparing the two records, without assuming what comes before
    // it. It is stored low byte first, so 2 and 3 already differ in the first of its four bytes,
    // and at ends up on its start.
    while (at < v2.size() && v2[at] == v3[at])
        ++at;
    ASSERT_LT(at, v2.size() - 4);
    EXPECT_EQ(v2.mid(at, 4), testsupport::fromHex("02 00 00 00"));
    EXPECT_EQ(v3.mid(at, 4), testsupport::fromHex("03 00 00 00"));
    EXPECT_EQ(v3.right(4), testsupport::fromHex("5A 00 00 00"));

    for (const MLabel* original : {&flat, &turned}) {
        MLabel copy(*original);
        MLabel loaded;
        testsupport::loadRecord(loaded, testsupport::storeRecord(copy));
        EXPECT_TRUE(sameLabel(loaded, *original)) << original->rotation();
    }

    // Version 2 has no rotation: loading one resets it.
    MLabel reset = wordLabel("x");
    reset.setRotation(45);
    testsupport::loadRecord(reset, v2);
    EXPECT_EQ(reset.rotation(), 0);

    // Version 1 ends before attached and the attach point (4 + 20 bytes).
    QByteArray v1 = v2.left(v2.size() - 24);
    // The version has to be lowered along with the cut, or the load would look for the fields that
    // are gone.
    setInt32(v1, at, 1);
    // The label starts attached, so the load has to clear the flag itself, while the attach point
    // keeps its old value because version 1 has none. The anchor check shows that the record was
    // really read.
    MLabel old = wordLabel("x");
    old.attachTo(MPoint(7, 8));
    testsupport::loadRecord(old, v1);
    EXPECT_FALSE(old.isAttached());
    EXPECT_EQ(old.attachPoint(), MPoint(7, 8));
    EXPECT_EQ(old.anchor(), MPoint(-12.5, 40));

    QByteArray v4(v3);
    setInt32(v4, at, 4);
    MLabel kept(turned);
    EXPECT_THROW(testsupport::loadRecord(kept, v4), MLoadingFutureVersionException);
    EXPECT_TRUE(sameLabel(kept, turned));
    MLabel cut(turned);
    EXPECT_THROW(testsupport::loadRecord(cut, v3.left(v3.size() - 2)), MArchiveException);
    EXPECT_TRUE(sameLabel(cut, turned));
}

TEST(Label, ScalingKeepsAnAttachedLabelsDistance)
{
    MLabel attached = wordLabel("a");
    attached.setAnchor(MPoint(150, 0));
    attached.attachTo(MPoint(100, 0));
    // The offset of 50 between anchor and attach point is kept: 200 + 50 = 250. A label that is
    // not attached has its anchor itself scaled, 150 to 300.
    attached.scale(2);
    EXPECT_EQ(attached.attachPoint(), MPoint(200, 0));
    EXPECT_EQ(attached.anchor(), MPoint(250, 0));

    MLabel loose = wordLabel("a");
    loose.setAnchor(MPoint(150, 0));
    loose.scale(2);
    EXPECT_EQ(loose.anchor(), MPoint(300, 0));

    loose.translate(-50, 10);
    EXPECT_EQ(loose.anchor(), MPoint(250, 10));
}

TEST(Label, TransformsTurnThePlacementAndItsBits)
{
    // This constructor takes a direction in place of fixed bits, and the label picks the bits from
    // it: (1, 0) gives 65. Turning moves the anchor and the direction alike, and the bits are
    // picked again for 90 degrees.
    MLabel label(MMathObject(CString("side")), MPoint(100, 0), MVector(1, 0), CString());
    EXPECT_EQ(label.alignment(), 65);
    label.rotate(MPoint(0, 0), 90);
    EXPECT_EQ(label.alignment(), 36);
    EXPECT_NEAR(label.anchor().x, 0, 1e-9);
    EXPECT_NEAR(label.anchor().y, 100, 1e-9);
    EXPECT_NEAR(label.placement().x, 0, 1e-9);
    EXPECT_NEAR(label.placement().y, 1, 1e-9);

    // Mirrored in the y axis the text that went up now goes up still; to the right becomes left.
    const MSimpleLineSegment yAxis(0, 0, 0, 100);
    MLabel right(MMathObject(CString("side")), MPoint(100, 0), MVector(1, 0), CString());
    right.reflect(yAxis);
    EXPECT_EQ(right.alignment(), 66);
    EXPECT_NEAR(right.anchor().x, -100, 1e-9);

    // Fixed bits do not follow a turn.
    MLabel fixed = wordLabel("side");
    // The placement is the zero vector, so there is no direction to pick new bits from.
    fixed.setAlignment(17);
    fixed.rotate(MPoint(0, 0), 90);
    EXPECT_EQ(fixed.alignment(), 17);
    EXPECT_EQ(fixed.placement(), MVector());
}

TEST(Label, RadialLabelTouchesItsAnchor)
{
    MLabel label = wordLabel("WWW");
    label.setAnchor(MPoint(1000, 500));
    // The direction given next must leave the radial alignment in place and not swap it for the
    // bits of a side.
    label.setAlignment(AlignRadial);
    label.setPlacement(MVector(1, 0));
    EXPECT_EQ(label.alignment(), AlignRadial);
    const MIntPoint size = label.size();
    EXPECT_NEAR(label.radialPosition().x, 1000 + size.x / 2.0, 1e-9);
    EXPECT_NEAR(label.radialPosition().y, 500, 1e-9);
    const MIntRect box = label.boundingRect();
    EXPECT_NEAR(box.left, 1000, 1);
}

TEST(Label, EmptyLabelHasNoExtent)
{
    MLabel label(MPoint(10, 20), 68, CString());
    int l = 1, r = 2, b = 3, t = 4;
    // bounds returns false here and l keeps its value, so a caller must test the result before
    // using the numbers.
    EXPECT_FALSE(label.bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_EQ(l, 1);
    EXPECT_EQ(label.paint(nullptr, nullptr, true), MIntPoint(0, 0));
    label.setPlacement(MVector(0, 1));
    // A box of no size has no side to pick, so the direction leaves 68 in place.
    EXPECT_EQ(label.alignment(), 68);
}

TEST(Label, PaintedInkLiesInTheBounds)
{
    struct Row
    {
        int alignment;
        int rotation;
    };
    const Row rows[] = {{68, 0}, {17, 0}, {36, 0}, {10, 0}, {68, 90}, {17, 90}, {18, 30}};
    for (const Row& row : rows) {
        MLabel label = wordLabel("Tg7");
        label.setAnchor(MPoint(400, -200));
        label.setAlignment(row.alignment);
        label.setRotation(row.rotation);
        const Ink ink = paintedInk(label);
        ASSERT_TRUE(ink.any()) << row.alignment << " " << row.rotation;
        int l, r, b, t;
        ASSERT_TRUE(label.bounds(0, 0, &l, &r, &b, &t, false));
        // The text box holds the glyphs with room to spare, never less (a pixel is 10 twips).
        EXPECT_LE(l, ink.left + 10) << row.alignment << " " << row.rotation;
        EXPECT_GE(r, ink.right - 10) << row.alignment << " " << row.rotation;
        EXPECT_LE(b, ink.bottom + 10) << row.alignment << " " << row.rotation;
        EXPECT_GE(t, ink.top - 10) << row.alignment << " " << row.rotation;
        // ... and not much more: the ink fills most of it along the text.
        const int along = row.rotation == 90 ? t - b : r - l;
        // Text turned by 90 runs up the page, so its length is the height of the box. The row at
        // 30 degrees is left out of the comparison below, since its text runs along neither axis.
        const int inkAlong = row.rotation == 90 ? ink.top - ink.bottom : ink.right - ink.left;
        if (row.rotation % 90 == 0)
            EXPECT_GT(inkAlong, along / 2) << row.alignment << " " << row.rotation;
    }
}

// What a chart's collision check skips painting for: the ink bounds stay in the reach for every
// alignment it allows, including text whose ink leaves its layout box.
TEST(Label, InkBoundsStayInTheReach)
{
    std::vector<MLabel> contents {MLabel("12.5", MPoint(), 0), wordLabel("Tg7"), wordLabel("W")};
    {
        MMathList slanted = MMathList(MMathObject(CString("fff")));
        // Large italic letters such as f tend to reach outside their advance width, a case the
        // reach has to allow for.
        slanted.setItalic(true);
        slanted.setFontSize(900);
        contents.emplace_back(slanted, MPoint(), 0);
    }
    const int horizontal[] = {0, AlignLeft, AlignRight, AlignHCenter};
    const int vertical[] = {0, AlignBaseline, AlignTop, AlignBottom, AlignVCenter};
    // Must turn true at least once; otherwise a reach no bigger than the layout box could pass and
    // the test would prove little.
    bool leavesItsBox = false;
    for (MLabel& label : contents) {
        for (int h : horizontal)
            for (int v : vertical) {
                label.setAnchor(MPoint(-1234.7, 567.3));
                label.setAlignment(h | v);
                int l, r, b, t, il, ir, ib, it, bl, br, bb, bt;
                ASSERT_TRUE(label.inkReach(15, -20, &l, &r, &b, &t)) << (h | v);
                ASSERT_TRUE(label.bounds(15, -20, &il, &ir, &ib, &it, true));
                ASSERT_TRUE(label.bounds(15, -20, &bl, &br, &bb, &bt, false));
                EXPECT_LE(l, il) << (h | v);
                EXPECT_GE(r, ir) << (h | v);
                EXPECT_LE(b, ib) << (h | v);
                EXPECT_GE(t, it) << (h | v);
                leavesItsBox = leavesItsBox || il < bl || ir > br || ib < bb || it > bt;
            }
    }
    EXPECT_TRUE(leavesItsBox) << "no row needs more than the layout box";

    // A turn, a radial place and bits that move the box by more than its size give no reach.
    struct Refused
    {
        int alignment;
        int rotation;
    };
    const Refused refused[]
        = {{AlignCenter, 90}, {AlignRadial, 0}, {AlignRight | AlignHCenter, 0}, {AlignTop | AlignBottom, 0}};
    for (const Refused& row : refused) {
        MLabel label = wordLabel("Tg7");
        label.setAlignment(row.alignment);
        label.setRotation(row.rotation);
        int l, r, b, t;
        EXPECT_FALSE(label.inkReach(0, 0, &l, &r, &b, &t)) << row.alignment << " " << row.rotation;
    }
    int l, r, b, t;
    EXPECT_FALSE(MLabel().inkReach(0, 0, &l, &r, &b, &t));
}

TEST(Label, TurnedLabelRisesAndMeasuresItsTurnedBox)
{
    MLabel flat = wordLabel("ABCDEFGH");
    MLabel turned(flat);
    turned.setRotation(90);
    const Ink a = paintedInk(flat);
    const Ink b = paintedInk(turned);
    ASSERT_TRUE(a.any() && b.any());
    EXPECT_GT(a.right - a.left, a.top - a.bottom);
    EXPECT_GT(b.top - b.bottom, b.right - b.left);
    const MIntPoint flatSize = flat.paint(nullptr, nullptr, true);
    const MIntPoint turnedSize = turned.paint(nullptr, nullptr, true);
    EXPECT_NEAR(turnedSize.x, flatSize.y, 2);
    EXPECT_NEAR(turnedSize.y, flatSize.x, 2);
    // The limits below allow one pixel of 10 twips. A turn the wrong way would send the letter
    // below the anchor and to its right.
    MLabel aOnly(MMathList(MMathObject(CString("A"))), MPoint(0, 0), 17, CString());
    aOnly.setRotation(90);
    const Ink ai = paintedInk(aOnly);
    ASSERT_TRUE(ai.any());
    // Baseline-left at the anchor, turned a quarter: the letter goes up from the anchor, left of it.
    EXPECT_GE(ai.bottom, -10);
    EXPECT_LE(ai.right, 10);
}

TEST(Label, TextColourReachesEveryItem)
{
    MMathList content;
    content.append(MMathObject(MFancyText("run", 0, 12, "Times New Roman", 0)));
    content.append(MMathObject(CString("text")));
    MLabel label(content, MPoint(0, 0), 68, CString());
    // One item holds its colour in its MFancyText run and the other in the item itself; both must
    // change.
    label.setTextColor(0x0000FF);
    EXPECT_EQ(label.content().itemAt(0)->fancyText()->colour(), 0x0000FF);
    EXPECT_EQ(label.content().itemAt(1)->colour(), 0x0000FF);
}

TEST(LabelBuilders, TextLabels)
{
    struct Row
    {
        MLabel label;
        MFancyText run;
    };
    // The letter 0 makes an empty run, not a one-character string with a zero in it. The italic
    // builders differ from makeFancyTextLabel in the run's second value, 2 against 0.
    const Row rows[] = {
        {makeItalicTextLabel("AB", 14, 0xFF), MFancyText("AB", 2, 14, "Times New Roman", 0xFF)},
        {makeItalicLetterLabel('P', 10, 0), MFancyText("P", 2, 10, "Times New Roman", 0)},
        {makeItalicLetterLabel(0, 10, 0), MFancyText("", 2, 10, "Times New Roman", 0)},
        {makeFancyTextLabel("x", 9, "Arial"), MFancyText("x", 0, 9, "Arial", 0)},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(row.label.content().count(), 1);
        const MFancyText* run = row.label.content().itemAt(0)->fancyText();
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(*run == row.run) << run->text().constData();
        EXPECT_EQ(row.label.alignment(), 68);
        EXPECT_EQ(row.label.anchor(), MPoint(0, 0));
        EXPECT_TRUE(row.label.name().isEmpty());
    }
}

TEST(LabelBuilders, NumberLabelsWithUnits)
{
    struct Row
    {
        double value;
        const char* suffix;
        const char* number;
        const char* text; // null: no text item
    };
    // A suffix gets one space in front unless it has one already or is the degree sign: cm gains a
    // space, the m with its own space stays as it is, and an empty suffix adds no item. The degree
    // sign is two bytes, C2 B0, and both have to be compared because C2 B1 starts the same way.
    const Row rows[] = {
        {12.0, "cm", "12", " cm"},
        {2.5, "\xC2\xB0", "2.5", "\xC2\xB0"},
        {7, "", "7", nullptr},
        {-3, " m", "-3", " m"},
        // Only the degree sign itself, not another character that shares its first byte.
        {1, "\xC2\xB1", "1", " \xC2\xB1"},
    };
    for (const Row& row : rows) {
        const MLabel label = makeNumberLabel(row.value, row.suffix, 12, 0x00FF00);
        const MMathList& line = label.content();
        ASSERT_EQ(line.count(), row.text ? 2 : 1) << row.number;
        EXPECT_EQ(line.itemAt(0)->kind(), 108);
        EXPECT_EQ(line.itemAt(0)->text(), CString(row.number));
        if (row.text) {
            EXPECT_EQ(line.itemAt(1)->kind(), 508);
            EXPECT_EQ(line.itemAt(1)->text(), CString(row.text));
        }
        for (int i = 0; i < line.count(); ++i) {
            // 12 points at 20 twips each make 240; the number and the suffix both have to get the
            // size and colour.
            EXPECT_EQ(line.itemAt(i)->size(), 240);
            EXPECT_EQ(line.itemAt(i)->colour(), 0x00FF00);
        }
        EXPECT_EQ(label.alignment(), 68);
        EXPECT_EQ(label.anchor(), MPoint(0, 0));
    }
    // An integral value is an integer, not a decimal.
    EXPECT_EQ(makeNumberLabel(12.0, "", 12, 0).content().itemAt(0)->expression().term().coefficient().kind(),
        MNumber(12).kind());
}

} // namespace test_mlabel
