// A teacher's graph as stored command lines: the records, copies, and a run that marks each line.
#include "graphs/musergraphelements.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "graphs/mgeometrygraph.h"

#include "archivesupport.h"

#include <QByteArray>

#include <memory>

#include <gtest/gtest.h>

namespace test_usergraphelements {

namespace {

// Little-endian int32.
QByteArray int32(qint32 v)
{
    // Shifting byte by byte gives the same order on every machine, and the mask makes negative
    // values work: -1 becomes four bytes of FF.
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

// The record of an untouched element, 18 bytes: version 1, a zero byte for an empty string, the
// colour, the width 1.0 as a double, and a zero byte for the other empty string. The tests below
// damage it by replacing its first four bytes.
QByteArray defaultElementBytes()
{
    const double one = 1.0;
    return int32(1) + QByteArray(1, '\0') + int32(0xAA0000)
        + QByteArray(reinterpret_cast<const char*>(&one), 8) + QByteArray(1, '\0');
}

// The default colour and width given here differ from a new element's 0xAA0000 and 1.0, so a value
// lost in storing or copying cannot pass unnoticed.
MUserGraphElement element(const char* text, int colour = 0x00AA00, double width = 1.5, const char* name = "N")
{
    MUserGraphElement e;
    e.setText(text);
    e.setColor(colour);
    e.setWidth(width);
    e.setName(name);
    return e;
}

} // namespace

TEST(UserGraphElements, GoldenBytesAndRoundTrip)
{
    MUserGraphElement def;
    EXPECT_EQ(testsupport::storeRecord(def), defaultElementBytes());

    MUserGraphElement e = element("circle(0, 0, 3)");
    // Error texts belong to a run and not to the record: this one must not be stored, and the
    // stale one in the target must be cleared by loading.
    e.setErrorText("left over");
    MUserGraphElement back;
    back.setErrorText("stale");
    testsupport::loadRecord(back, testsupport::storeRecord(e));
    EXPECT_STREQ(back.text().constData(), "circle(0, 0, 3)");
    EXPECT_EQ(back.color(), 0x00AA00);
    EXPECT_EQ(back.width(), 1.5);
    EXPECT_STREQ(back.name().constData(), "N");
    EXPECT_TRUE(back.errorText().isEmpty());
    EXPECT_FALSE(back.hasDrawn());

    MUserGraphElementList list;
    list.ensureCount(2);
    EXPECT_EQ(
        testsupport::storeRecord(list), int32(1) + int32(2) + defaultElementBytes() + defaultElementBytes());
    // Loading replaces what the list held. With one old element and two stored ones the count must
    // be 2, not 3.
    MUserGraphElementList loaded;
    loaded.append(new MUserGraphElement(element("old")));
    EXPECT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(list)), 0);
    EXPECT_EQ(loaded.count(), 2);
}

TEST(UserGraphElements, DamagedRecordsRaise)
{
    MUserGraphElement e;
    // Dropping the first four bytes and putting a 2 in their place leaves the rest of the record
    // valid, so only the version can be the cause of the exception.
    EXPECT_THROW(testsupport::loadRecord(e, int32(2) + defaultElementBytes().mid(4)), MException);
    MUserGraphElementList list;
    // A future element version inside: the elements read before stay.
    QByteArray future = defaultElementBytes();
    future.replace(0, 4, int32(2));
    EXPECT_THROW(
        testsupport::loadRecord(list, int32(1) + int32(2) + defaultElementBytes() + future), MException);
    EXPECT_EQ(list.count(), 1);
    EXPECT_THROW(testsupport::loadRecord(list, int32(2) + int32(0)), MException);
    // A count far beyond the bytes left is refused before any element is made.
    EXPECT_THROW(testsupport::loadRecord(list, int32(1) + int32(0x7FFFFFFF)), MException);
    // A negative count must be refused as well; a test only against the bytes left would let -1
    // pass, since it is smaller than any size.
    EXPECT_THROW(testsupport::loadRecord(list, int32(1) + int32(-1)), MException);
}

TEST(UserGraphElements, ListOperations)
{
    MUserGraphElementList list;
    // ensureCount only adds elements: asking for 2 when there are 3 removes nothing.
    list.ensureCount(3);
    list.ensureCount(2);
    EXPECT_EQ(list.count(), 3);
    // An index outside the list gives null, on either side, so callers can probe without checking
    // the count first.
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.at(3), nullptr);
    list.setAllTexts("x");
    list.setAllColors(7);
    list.setAllWidths(2.0);
    EXPECT_STREQ(list.at(2)->text().constData(), "x");
    EXPECT_EQ(list.at(1)->color(), 7);
    EXPECT_EQ(list.at(0)->width(), 2.0);

    // Self-assignment must keep the three elements; an assignment that emptied its target before
    // copying would lose them.
    MUserGraphElementList& same = list;
    list = same;
    EXPECT_EQ(list.count(), 3);
    MUserGraphElementList other;
    other.append(std::make_unique<MUserGraphElement>(element("y")));
    list = other;
    ASSERT_EQ(list.count(), 1);
    // Assignment makes new elements with the same contents, so that the two lists never share or
    // free the same one.
    EXPECT_NE(list.at(0), other.at(0));
    EXPECT_STREQ(list.at(0)->text().constData(), "y");
    auto taken = list.detachAll();
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(list.count(), 0);
}

TEST(UserGraphElements, DrawOntoMarksEachLine)
{
    MUserGraphElementList list;
    list.append(new MUserGraphElement(element("circle(0, 0, 3)")));
    list.append(new MUserGraphElement(element("circle(0, 0, 30)")));
    list.append(new MUserGraphElement(element("function(x^2, -2 < x < 3)")));
    auto graph = std::make_unique<MGeometryGraph>(
        -10, 10, -10, 10, 2880, 2880, true, true, false, true, "G", 1, 1, false);
    // Counted before the run because a graph may already have children of its own, such as its
    // axes.
    const int before = graph->childCount();
    // A line that fails does not stop the run. The circle of radius 30 cannot fit in -10 to 10 and
    // gets an error text, yet the function after it is still drawn.
    EXPECT_EQ(list.drawOnto(*graph), 1);
    EXPECT_TRUE(list.at(0)->errorText().isEmpty());
    ASSERT_TRUE(list.at(0)->drawnObject(*graph));
    EXPECT_STREQ(list.at(1)->errorText().constData(), "Circle goes off graph");
    EXPECT_FALSE(list.at(1)->drawnObject(*graph));
    EXPECT_TRUE(list.at(2)->errorText().isEmpty());
    // A function line gives null here although it was drawn without error, so the error text, not
    // drawnObject, tells whether a line failed.
    EXPECT_FALSE(list.at(2)->drawnObject(*graph));
    EXPECT_GT(graph->childCount(), before + 1);

    // What a line drew is found in a graph, never through a pointer that outlives it: on a graph
    // without that child the answer is null.
    MUserGraphElement copy(*list.at(0));
    // The graph is destroyed while the copy still remembers having drawn. Looking that up in
    // another graph must neither touch the freed child nor find a wrong one.
    graph.reset();
    MGeometryGraph empty;
    EXPECT_EQ(copy.drawnObject(empty), nullptr);
}

} // namespace test_usergraphelements
