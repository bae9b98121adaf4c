// The heading: its keyed record, equality, the texts of its two right-hand lines, the filter of
// texts carrying a copyright marker, and its measured box.
#include "document/mheading.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/painting/mfonts.h"

#include "archivesupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_mheading {

namespace {

// Checks MHeading through what a caller can observe: its stored record, its equality operators,
// the texts of its lines and the box that draw returns. Most tests start from the heading built
// here, with every label filled and every include flag on, and then switch something off or change
// it. The layout tests call draw through two helpers, one without a painter and one with, and
// compare the boxes. Loading and storing go through the shared archive helpers, which turn a
// heading into bytes and back.
MHeading fullHeading()
{
    MHeading h;
    h.subtitle = CString("Unit 4");
    h.title = CString("Percents");
    h.nameLabel = CString("Name");
    h.dateLabel = CString("Date");
    h.periodLabel = CString("Period");
    h.additionalLabel = CString("Score");
    h.version = 3;
    h.includeName = h.includeDate = h.includePeriod = h.includeAdditional = h.includeVersion = true;
    return h;
}

// With a null painter draw only works out the box, so no image or paint device is needed.
MBoxSize measure(const MHeading& h)
{
    MIntPoint origin;
    return h.draw(nullptr, origin, 1);
}

// The image is declared before the painter because a QPainter must be destroyed before the device
// it paints on. The pixels are never looked at; only the returned box matters.
MBoxSize paint(const MHeading& h)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    setupPainter(&painter, 0, 0.1);
    MIntPoint origin;
    return h.draw(&painter, origin, 0);
}

} // namespace

TEST(MHeadingTest, RecordRoundTripsAndKeepsMissingKeys)
{
    // The target starts as a default heading, so a field missing from the record would show up as
    // a difference.
    const MHeading h = fullHeading();
    MHeading back;
    testsupport::loadRecord(back, testsupport::storeRecord(h));
    EXPECT_TRUE(back == h);

    // A record without keys leaves every field as it was.
    MHeading kept = fullHeading();
    // The record is the version number 1 followed by a helper holding no keys. Loading it into a
    // full heading would expose a load that resets fields it does not find.
    const QByteArray empty = testsupport::storeBytes([](CArchive& ar) {
        ar.writeInt32(1);
        MSerializeHelper none;
        none.store(ar);
    });
    testsupport::loadRecord(kept, empty);
    EXPECT_TRUE(kept == fullHeading());
}

TEST(MHeadingTest, NewerRecordThrows)
{
    MHeading h;
    // 2 is one above the version accepted in the test before. Nothing follows it, so the version
    // number alone has to cause the exception.
    const QByteArray newer = testsupport::storeBytes([](CArchive& ar) { ar.writeInt32(2); });
    EXPECT_THROW(testsupport::loadRecord(h, newer), MLoadingFutureVersionException);
}

TEST(MHeadingTest, EqualityComparesEveryField)
{
    const MHeading base = fullHeading();
    // One change for each field that fullHeading sets, each to a value the base does not have:
    // version goes from 3 to 9, flags from true to false. A field added to the heading needs its
    // own entry here, or a comparison that forgets it goes unnoticed.
    const std::function<void(MHeading&)> changes[] = {
        [](MHeading& h) { h.subtitle = CString("x"); },
        [](MHeading& h) { h.title = CString("x"); },
        [](MHeading& h) { h.nameLabel = CString("x"); },
        [](MHeading& h) { h.dateLabel = CString("x"); },
        [](MHeading& h) { h.periodLabel = CString("x"); },
        [](MHeading& h) { h.additionalLabel = CString("x"); },
        [](MHeading& h) { h.version = 9; },
        [](MHeading& h) { h.includeName = false; },
        [](MHeading& h) { h.includeDate = false; },
        [](MHeading& h) { h.includePeriod = false; },
        [](MHeading& h) { h.includeAdditional = false; },
        [](MHeading& h) { h.includeVersion = false; },
    };
    for (const auto& change : changes) {
        // A fresh copy each time keeps the changes apart, so one field alone must make the
        // headings unequal.
        MHeading other = base;
        change(other);
        EXPECT_TRUE(other != base);
    }
    EXPECT_TRUE(MHeading(base) == base);
}

TEST(MHeadingTest, RightHandLineTexts)
{
    struct Case
    {
        const char* what;
        std::function<void(MHeading&)> setup;
        const char* nameLine;
        const char* dateLine;
    };
    const Case cases[] = {
        {"everything", [](MHeading&) {}, "Name___________________________________  ID: 3",
            "Date________________  Period____  Score______"},
        {"date and period", [](MHeading& h) { h.includeAdditional = false; },
            "Name___________________________________  ID: 3", "Date________________  Period____"},
        {"version only",
            [](MHeading& h) {
                h.includeName = false;
                h.includeDate = h.includePeriod = h.includeAdditional = false;
            },
            "ID: 3", ""},
        {"unusable name label", [](MHeading& h) { h.nameLabel = CString("(c) Name"); }, "ID: 3",
            "Date________________  Period____  Score______"},
        {"period only",
            [](MHeading& h) {
                h.includeVersion = false;
                h.includeDate = false;
                // The flag for the additional part stays true here: an empty label is enough to
                // drop it.
                h.additionalLabel = CString();
            },
            "Name___________________________________", "Period____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MHeading h = fullHeading();
        c.setup(h);
        EXPECT_EQ(h.nameLineText(), CString(c.nameLine));
        EXPECT_EQ(h.dateLineText(), CString(c.dateLine));
    }
}

TEST(MHeadingTest, EmptyHeadingIsTheGapAlone)
{
    // The height of 180 is there even with no text, so the subtitle test below subtracts it to get
    // the height of a line.
    const MBoxSize box = measure(MHeading());
    EXPECT_EQ(box.width(), 0);
    EXPECT_EQ(box.height(), 180);
    EXPECT_EQ(box.depth(), 0);
}

TEST(MHeadingTest, MeasuredBoxIsThePaintedBox)
{
    MHeading left;
    left.title = CString("Only a title on the left");
    for (const MHeading& h : {fullHeading(), left}) {
        const MBoxSize measured = measure(h);
        EXPECT_EQ(measured, paint(h));
        EXPECT_GT(measured.width(), 0);
    }
    // A right-hand line reaches the right edge of the area.
    EXPECT_EQ(measure(fullHeading()).width(), fullHeading().area().right - fullHeading().area().left);
}

TEST(MHeadingTest, CopyrightTextsAreLeftOutAsIfEmpty)
{
    MHeading plain;
    plain.title = CString("Quiz");
    MHeading marked = plain;
    marked.subtitle = CString("COPYRIGHT 2019");
    EXPECT_EQ(measure(marked), measure(plain));
    // The counterpart to the marked subtitle: an ordinary one must make the box taller, or the
    // equality above would also hold if subtitles were ignored.
    MHeading withSubtitle = plain;
    withSubtitle.subtitle = CString("Unit 1");
    EXPECT_GT(measure(withSubtitle).height(), measure(plain).height());
}

TEST(MHeadingTest, TitleUnderASubtitleKeepsTwoSubtitleLinesBelowIt)
{
    // The title's baseline is moved by its own height less twice the subtitle's height, so the
    // band ends three subtitle heights below the top, whatever the title font.
    MHeading both;
    both.subtitle = CString("Unit 1");
    both.title = CString("Quiz");
    MHeading subtitleOnly;
    subtitleOnly.subtitle = both.subtitle;
    // If a subtitle alone measured 480, the line would be 300 and the heading with both texts
    // would have to measure 3 * 300 + 180 = 1080.
    const int line = measure(subtitleOnly).height() - 180;
    EXPECT_EQ(measure(both).height(), 3 * line + 180);
}

} // namespace test_mheading
