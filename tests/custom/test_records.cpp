// The stored records of the custom set and its teacher graphs: every version the set reads, the slot
// moves of the stored correct index, the bounds a damaged frame is brought back into, and the
// future versions that are refused.
#include "archivesupport.h"

#include "custom/mcustomquestiongenerator.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace test_records {

using testsupport::loadRecord;
using testsupport::storeBytes;
using testsupport::storeRecord;

namespace {

// A set record written by hand: the base part of a fresh set, then the items of the given version.
struct StoredSet
{
    // The defaults describe a complete version 3 record with no graph flags, so a test sets just
    // the fields it is about. Lowering the version makes bytes() leave out the later items,
    // whatever the fields hold.
    qint32 version = 3;
    qint32 multipleChoice = 1;
    qint32 correct = 0;
    const char* texts[5] = {"S0", "S1", "S2", "S3", "S4"};
    qint32 wrap = 0;
    qint32 flags[5] = {0, 0, 0, 0, 0};
    // A graph in slot i gets graphBelowText 0 and a line naming the slot.
    bool graphs = false;

    // Items are written in the order the loader reads them. The stream has no field names, so an
    // item added or moved here shifts the meaning of those after it.
    QByteArray bytes() const
    {
        MCustomQuestionGenerator base;
        return storeBytes([&](CArchive& ar) {
            // The qualified call bypasses the override and writes the base part alone. A plain
            // Serialize would put the set's own items into the stream ahead of the handwritten
            // ones.
            base.MGenerator::Serialize(ar);
            ar << version << multipleChoice << correct << CString("Q");
            for (const char* t : texts)
                ar << CString(t);
            // For versions 0 and 1 the wrap field is not in the bytes at all, so a wrapping value
            // seen after loading such a record comes from the loader.
            if (version >= 2)
                ar << wrap;
            // The graph of the question is written in full although the number before it is zero.
            // The five flags then come as one block before the five graphs, not in pairs.
            if (version >= 3) {
                ar << qint32(0);
                MUserQuestionGraph question;
                question.Serialize(ar);
                for (qint32 f : flags)
                    ar << f;
                for (int i = 0; i < 5; ++i) {
                    MUserChoiceGraph g;
                    // With graphs off, five default graphs are still written, because a version 3
                    // record holds a graph for each slot whether its flag is set or not.
                    if (graphs) {
                        g.graphBelowText = 0;
                        g.elements.append(new MUserGraphElement);
                        // The digit matches the slot's text: S2 goes with "slot 2". After the
                        // loader has moved slots about, a test can still tell which graph belonged
                        // to which text.
                        g.elements.at(0)->setText(CString(QByteArray("slot ") + QByteArray::number(i)));
                    }
                    g.Serialize(ar);
                }
            }
        });
    }
};

QString text(const CString& s)
{
    return s.toQString();
}

} // namespace

// The values sit at scattered places, such as choices 0 and 3 and graph flag 2, so an index
// shifted by one in reading or writing shows up.
TEST(CustomRecord, WrittenAndReadBackKeepsEverySetting)
{
    MCustomQuestionGenerator set;
    set.multipleChoice = 1;
    set.questionText = CString("Solve [2x + 1 = 7].");
    set.answerText = CString("[x = 3]");
    set.choiceText[0] = CString("[x = 4]");
    set.choiceText[3] = CString("none");
    set.wrapWholePage = 1;
    set.questionHasGraph = 1;
    set.questionGraph.partOfQuestion = 0;
    set.questionGraph.settings.setWindow(-3, 4, -5, 6);
    set.questionGraph.questionElements.ensureCount(3);
    set.questionGraph.questionElements.at(2)->setText(CString("x^2"));
    set.choiceHasGraph[2] = 1;
    set.choiceGraph[2].graphBelowText = 0;
    const QByteArray bytes = storeRecord(set);

    MCustomQuestionGenerator back;
    EXPECT_EQ(loadRecord(back, bytes), 0);
    EXPECT_EQ(back.multipleChoice, 1);
    EXPECT_EQ(text(back.questionText), QString("Solve [2x + 1 = 7]."));
    EXPECT_EQ(text(back.answerText), QString("[x = 3]"));
    EXPECT_EQ(text(back.choiceText[0]), QString("[x = 4]"));
    EXPECT_EQ(text(back.choiceText[3]), QString("none"));
    EXPECT_EQ(back.wrapWholePage, 1);
    EXPECT_EQ(back.questionHasGraph, 1);
    EXPECT_EQ(back.questionGraph.partOfQuestion, 0);
    EXPECT_EQ(back.questionGraph.settings.xMax(), 4);
    // Fatal on a mismatch, because at(2) below needs the third line to exist.
    ASSERT_EQ(back.questionGraph.questionElements.count(), 3);
    EXPECT_EQ(text(back.questionGraph.questionElements.at(2)->text()), QString("x^2"));
    EXPECT_EQ(back.choiceHasGraph[2], 1);
    EXPECT_EQ(back.choiceGraph[2].graphBelowText, 0);
    // Comparing the bytes also covers settings without a check of their own, such as the remaining
    // window limits.
    EXPECT_EQ(storeRecord(back), bytes) << "a second round gives the same bytes";
}

// Versions 0 and 1 load with wrapping on; from version 2 the stored value decides. The two version
// 2 cases differ just in that value, which shows that it is really read.
TEST(CustomRecord, OlderVersionsReadWrappingAndGraphsByTheirOwnRules)
{
    struct Case
    {
        qint32 version;
        qint32 storedWrap;
        int wrap;
    };
    for (const Case& c : {Case {0, 0, 1}, Case {1, 0, 1}, Case {2, 0, 0}, Case {2, 1, 1}, Case {3, 0, 0}}) {
        StoredSet stored;
        stored.version = c.version;
        stored.wrap = c.storedWrap;
        // The correct slot is 0, so stored slot 1 becomes choice 0 and brings its flag along. In
        // version 3 choiceHasGraph[0] is therefore 1; below that the flag is not in the record and
        // the 1 preset below must be cleared.
        stored.flags[1] = 1;
        MCustomQuestionGenerator set;
        // Graph flags left over from before must not survive a record without graphs.
        set.choiceHasGraph[0] = 1;
        EXPECT_EQ(loadRecord(set, stored.bytes()), 0) << c.version;
        EXPECT_EQ(set.wrapWholePage, c.wrap) << c.version;
        EXPECT_EQ(set.choiceHasGraph[0], c.version >= 3 ? 1 : 0) << c.version;
        EXPECT_EQ(set.questionHasGraph, 0);
        EXPECT_EQ(text(set.answerText), QString("S0"));
    }
}

// Taking out the correct slot closes the gap. With index 2, S2 becomes the answer, S0 and S1 stay
// choices 0 and 1, and S3 and S4 move down to choices 2 and 3.
TEST(CustomRecord, StoredCorrectSlotBecomesTheAnswerWithItsFlagAndGraph)
{
    struct Case
    {
        qint32 correct;
        const char* answer;
        const char* choices[4];
    };
    const Case cases[] = {
        {0, "S0", {"S1", "S2", "S3", "S4"}},
        {2, "S2", {"S0", "S1", "S3", "S4"}},
        {4, "S4", {"S0", "S1", "S2", "S3"}},
        // No slot: the answer keeps what it had and the last stored text is dropped.
        {7, "kept", {"S0", "S1", "S2", "S3"}},
        {-1, "kept", {"S0", "S1", "S2", "S3"}},
    };
    for (const Case& c : cases) {
        StoredSet stored;
        stored.correct = c.correct;
        stored.graphs = true;
        stored.flags[2] = 1;
        MCustomQuestionGenerator set;
        // Set before loading, so that an index outside 0 to 4 can be told from one that blanks the
        // answer.
        set.answerText = CString("kept");
        ASSERT_EQ(loadRecord(set, stored.bytes()), 0);
        EXPECT_EQ(text(set.answerText), QString(c.answer)) << c.correct;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(text(set.choiceText[i]), QString(c.choices[i])) << c.correct << " choice " << i;
        // The flag and the graph travel with the text of stored slot 2.
        for (int slot = 0; slot < 5; ++slot) {
            // Looking the slot up by its text keeps the check independent of where the move has
            // put it. For index 7 the text S2 is still found, now as choice 2.
            const bool isS2 = text(set.slotText(slot)) == QString("S2");
            EXPECT_EQ(set.slotHasGraph(slot), isS2 ? 1 : 0) << c.correct << " slot " << slot;
            // An answer that stayed "kept" has no stored graph to compare, so it is skipped. For
            // the others the text minus its first letter gives the number: S3 must come with "slot
            // 3".
            if (text(set.slotText(slot)).startsWith(QLatin1Char('S'))) {
                const QString line = text(set.slotGraph(slot).elements.at(0)->text());
                EXPECT_EQ(line, QString("slot ") + text(set.slotText(slot)).mid(1)) << c.correct;
            }
        }
    }
}

TEST(CustomRecord, WritesTheAnswerFirstWithCorrectIndexZero)
{
    MCustomQuestionGenerator set;
    set.answerText = CString("yes");
    set.choiceText[0] = CString("no");
    MCustomQuestionGenerator base;
    // The length of a fresh set's base part is the offset of the items. This holds because the set
    // under test differs from a fresh one just in texts that are written after the base part.
    const qint64 baseLength = storeBytes([&](CArchive& ar) { base.MGenerator::Serialize(ar); }).size();
    const QByteArray bytes = storeRecord(set);
    // After the base part: version 3, the format, then the stored correct index.
    const QByteArray items = bytes.mid(int(baseLength), 12);
    // Three 32-bit numbers with the low byte first, 12 bytes in all: 3, 0 and 0.
    EXPECT_EQ(items,
        QByteArray::fromHex("03000000"
                            "00000000"
                            "00000000"));
    const QByteArray answer = QByteArray("yes");
    EXPECT_LT(bytes.indexOf(answer), bytes.indexOf(QByteArray("no")));
}

// Version 4 is one past the newest set record, and 2 is one past the version 1 that the graph
// settings are read with below.
TEST(CustomRecord, FutureVersionsAreRefused)
{
    StoredSet stored;
    stored.version = 4;
    MCustomQuestionGenerator set;
    EXPECT_THROW(loadRecord(set, stored.bytes()), MLoadingFutureVersionException);

    for (int which = 0; which < 3; ++which) {
        // Nothing follows the version number, so the loader has to refuse on that number before it
        // reads any further item.
        const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << qint32(2); });
        MGraphSettings settings;
        MUserChoiceGraph choice;
        MUserQuestionGraph question;
        if (which == 0)
            EXPECT_THROW(loadRecord(settings, bytes), MLoadingFutureVersionException);
        else if (which == 1)
            EXPECT_THROW(loadRecord(choice, bytes), MLoadingFutureVersionException);
        else
            EXPECT_THROW(loadRecord(question, bytes), MLoadingFutureVersionException);
    }
}

// Widths are held between 0.2 and 90 inches, 288 to 129600 twips, and one that is not a number
// becomes 2880. A reversed window of 7 to -7 collapses to 0 and 0. Units of 9 or 0 fall back to 1
// and do not go to the nearest limit, and flags of 5 or -3 become 1.
TEST(CustomRecord, DamagedFrameIsBroughtBackIntoTheControlsRanges)
{
    struct Case
    {
        double width;
        qint32 xMin, xMax, units, flag;
        double wantWidth;
        int wantXMin, wantXMax, wantUnits, wantFlag;
    };
    // Comparisons with NaN are false, so a limit check built from less-than and greater-than alone
    // would let it pass. That is why it has a row of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {3000, -5, 5, 2, 1, 3000, -5, 5, 2, 1},
        {nan, -5, 5, 1, 1, 2880, -5, 5, 1, 1},
        {1e300, 7, -7, 9, 5, 90 * 1440.0, 0, 0, 1, 1},
        {-40, -2000000000, 2000000000, 0, -3, 0.2 * 1440.0, -1000000, 1000000, 1, 1},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = storeBytes([&](CArchive& ar) {
            // The type of each literal fixes how many bytes it takes: 2880.0 must stay a double
            // and the whole numbers qint32, or the items after them are misread.
            ar << qint32(1) << c.width << 2880.0 << c.xMin << c.xMax << qint32(-8) << qint32(8) << c.units
               << qint32(1) << CString("x") << CString("y") << CString() << c.flag << qint32(1) << qint32(0)
               << qint32(1) << qint32(0);
        });
        MGraphSettings settings;
        ASSERT_EQ(loadRecord(settings, bytes), 0);
        EXPECT_DOUBLE_EQ(settings.width(), c.wantWidth) << c.width;
        EXPECT_EQ(settings.xMin(), c.wantXMin) << c.xMin;
        EXPECT_EQ(settings.xMax(), c.wantXMax) << c.xMax;
        EXPECT_EQ(settings.xUnits(), c.wantUnits) << c.units;
        EXPECT_EQ(settings.labelAxes() ? 1 : 0, c.wantFlag) << c.flag;
    }
}

TEST(CustomRecord, TeacherGraphsRoundTripWithTheirLines)
{
    MUserQuestionGraph question;
    question.partOfQuestion = 0;
    question.alwaysShow = 0;
    question.graphBelowText = 0;
    question.settings.setSize(4000, 3000);
    question.settings.setAxisUnits(3, 2);
    // The two lists get different lengths and different contents, so lines loaded into the wrong
    // list are noticed.
    question.questionElements.ensureCount(2);
    question.questionElements.at(1)->setText(CString("circle(0, 0, 2)"));
    question.answerElements.ensureCount(1);
    question.answerElements.at(0)->setColor(255);
    MUserQuestionGraph back;
    ASSERT_EQ(loadRecord(back, storeRecord(question)), 0);
    EXPECT_EQ(back.partOfQuestion, 0);
    EXPECT_EQ(back.alwaysShow, 0);
    EXPECT_EQ(back.graphBelowText, 0);
    EXPECT_TRUE(back.settings.sameValues(question.settings));
    EXPECT_EQ(text(back.questionElements.at(1)->text()), QString("circle(0, 0, 2)"));
    EXPECT_EQ(back.answerElements.at(0)->color(), 255);

    MUserChoiceGraph choice;
    // 1.3 times 1440 twips is 1872.
    EXPECT_DOUBLE_EQ(choice.settings.width(), 1872.0) << "a choice graph starts at 1.3 inches";
    choice.graphBelowText = 0;
    MUserChoiceGraph choiceBack;
    ASSERT_EQ(loadRecord(choiceBack, storeRecord(choice)), 0);
    EXPECT_EQ(choiceBack.graphBelowText, 0);
    EXPECT_TRUE(choiceBack.settings.sameValues(choice.settings));
}

TEST(CustomRecord, ClassRecordMakesADefaultSet)
{
    // The lookup goes by the class name as text, so renaming the class without its record makes
    // this fail.
    CRuntimeClass* record = findRuntimeClass("MCustomQuestionGenerator");
    ASSERT_NE(record, nullptr);
    // The recorded base is CObject although the class derives from MGenerator.
    EXPECT_STREQ(record->baseName(), "CObject");
    EXPECT_EQ(record->schema(), 1);
    // createObject hands over a raw pointer; the unique_ptr deletes the object when the test ends.
    std::unique_ptr<CObject> made(record->createObject());
    auto* set = dynamic_cast<MCustomQuestionGenerator*>(made.get());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->isCustomQuestionSet());
    EXPECT_EQ(text(set->description()), QString("Custom Question"));
    EXPECT_TRUE(set->standardDirections().isEmpty());
}

} // namespace test_records
