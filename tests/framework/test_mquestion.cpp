// The question record: setters and their refusals, "None of these", the duplicate key, copies and
// the stored record with its older schemas.
#include "testtopic.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/painting/mfonts.h"
#include "framework/mexpquestion.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace test_mquestion {

namespace {

// The base part of a question record as an older program wrote it (schema < 4 has no keyed
// block; schema < 3 no numbered flag; schema < 2 no available count).  Written field by field here,
// independently of the code under test.
QByteArray oldQuestionPart(
    int schema, int space, int number, int format, int shown, int available, int numbered)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        // The record has no field names, so the reader relies on this exact order and on the fixed
        // 32-bit width of the numbers.
        ar << qint32(schema) << qint32(space) << qint32(number) << qint32(format) << qint32(shown);
        for (char c : {'P', 'Q', 'R', 'S', 'T'})
            ar.writeInt8(qint8(c));
        ar << CString("Round: ") << qint32(1) << qint32(0);
        for (int k = 1; k <= 7; ++k)
            ar << qint32(k);
        // Each later schema only appends. For schema 4 the caller must add keyedTail itself,
        // directly after these bytes.
        if (schema >= 2)
            ar << qint32(available);
        if (schema >= 3)
            ar << qint32(numbered);
    });
}

// With withStatus false the key is left out altogether, which lets a test tell a missing status
// from a stored one.
QByteArray keyedTail(int nota, const QDateTime& when, int allow, int status, bool withStatus)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        MSerializeHelper helper;
        helper.putInt("choiceIsNoneOfThese", nota);
        helper.putDateTime("lastModifiedDateTime", when);
        helper.putInt("allowChoiceIsNoneOfThese", allow);
        if (withStatus)
            helper.putInt("modificationStatus", status);
        helper.store(ar);
    });
}

// An expression-question tail of schema 1: six one-item lists, correct index, three absent graphs.
QByteArray expressionTail(int schema)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        ar << qint32(schema);
        // Six lists alive at once: the archive knows stored objects by address, so an item stored
        // twice, or a new one at a freed item's address, would be written as a back-reference.
        std::vector<std::unique_ptr<MMathList>> lists;
        for (int i = 0; i < 6; ++i) {
            lists.push_back(std::make_unique<MMathList>(MMathObject(MExpression(7))));
            lists.back()->Serialize(ar);
        }
        // The correct index, 2, is followed by three zeros that stand for the absent graphs.
        ar << qint32(2) << qint32(0) << qint32(0) << qint32(0);
        // As in the base part, a higher schema adds fields after the older ones. Schema 5 writes
        // the same fields as schema 4, so only its number is new to the reader.
        if (schema >= 2)
            ar << qint32(0) << qint32(0);
        if (schema >= 3) {
            ar << qint32(0);
            MMathList().Serialize(ar);
        }
        if (schema >= 4)
            ar << qint32(1);
    });
}

} // namespace

// A count outside 2 to 5 returns 0 and changes nothing, so the default of 4 stays shown. A count
// in range but above the available one is cut: five of three gives 3.
TEST(QuestionRecord, SettersRefuseOutOfRange)
{
    struct Case
    {
        const char* what;
        int available;
        int request;
        int result;
        int shown;
    };
    const Case cases[] = {
        {"six", 5, 6, 0, 4},
        {"one", 5, 1, 0, 4},
        {"five of three", 3, 5, 3, 3},
        {"two", 5, 2, 2, 2},
    };
    for (const Case& c : cases) {
        MExpQuestion q;
        q.setAvailableChoices(c.available);
        // The base count alone; the expression question's override moves the answer too.
        EXPECT_EQ(q.MQuestion::setChoiceCount(c.request), c.result) << c.what;
        EXPECT_EQ(q.choicesShown(), c.shown) << c.what;
    }
    MExpQuestion q;
    EXPECT_EQ(q.setAvailableChoices(6), 0);
    EXPECT_EQ(q.setAvailableChoices(1), 0);
    EXPECT_EQ(q.choicesAvailable(), 5);
    EXPECT_EQ(q.setNumber(0), 0);
    EXPECT_EQ(q.number(), 0);
    // Neither an unknown number nor the mixed value is accepted as the format of a single
    // question, so it remains unset.
    EXPECT_EQ(q.setAnswerFormat(7), 0);
    EXPECT_EQ(q.setAnswerFormat(MQuestion::MixedFormats), 0);
    EXPECT_EQ(q.answerFormat(), MQuestion::FormatNotSet);
    q.adjustSpace(-1000);
    EXPECT_EQ(q.space(), 0);
}

TEST(QuestionRecord, SameNumberKeepsTheCachedLayout)
{
    MExpQuestion q;
    q.setNumber(3);
    // Measuring needs no painter, and it is what makes the cached layout valid.
    q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
    ASSERT_TRUE(q.isLayoutValid());
    q.setNumber(3);
    EXPECT_TRUE(q.isLayoutValid());
    // A new number can change the width of what is printed, so the old measurement may not be
    // reused.
    q.setNumber(4);
    EXPECT_FALSE(q.isLayoutValid());
}

TEST(QuestionRecord, NoneOfTheseNeedsMoreThanTwoChoicesAndPermission)
{
    // A fixed seed makes the random picks below the same on every run.
    seedRandom(5);
    MExpQuestion two;
    two.setAvailableChoices(2);
    two.pickNoneOfThese();
    // -1 means that no choice is \"None of these\"; both refusals leave it there.
    EXPECT_EQ(two.choiceIsNoneOfThese(), -1);
    MExpQuestion barred;
    barred.setAllowNoneOfThese(false);
    barred.pickNoneOfThese();
    EXPECT_EQ(barred.choiceIsNoneOfThese(), -1);
    // One draw could land in range by luck, so fifty fresh questions are tried. With three choices
    // shown, only 0, 1 and 2 are valid.
    for (int i = 0; i < 50; ++i) {
        MExpQuestion three;
        three.setAvailableChoices(3);
        three.MQuestion::setChoiceCount(3);
        three.pickNoneOfThese();
        EXPECT_GE(three.choiceIsNoneOfThese(), 0);
        EXPECT_LT(three.choiceIsNoneOfThese(), 3);
    }
}

TEST(QuestionRecord, DuplicateKeyComparesAllSevenNumbersOnly)
{
    MExpQuestion a, b;
    // The problems differ on purpose: they must not count, since only the seven numbers are
    // compared.
    a.setProblem(MMathList(MMathObject(MExpression(1))));
    b.setProblem(MMathList(MMathObject(MExpression(2))));
    a.setDuplicateKey(1, 2, 3, 4, 5, 6, 7);
    b.setDuplicateKey(1, 2, 3, 4, 5, 6, 7);
    EXPECT_TRUE(a.sameDuplicateKey(b));
    for (int k = 0; k < 7; ++k) {
        // The key is rebuilt each time so that exactly one number differs; for k = 2 it is 1, 2,
        // 99, 4, 5, 6, 7.
        std::array<qint32, 7> key = {1, 2, 3, 4, 5, 6, 7};
        key[size_t(k)] = 99;
        b.setDuplicateKey(key[0], key[1], key[2], key[3], key[4], key[5], key[6]);
        EXPECT_FALSE(a.sameDuplicateKey(b)) << "number " << k;
    }
}

// A copy takes over the placement only together with a valid layout. Numbers written by hand into
// an unmeasured question, the page included, come out as zero.
TEST(QuestionRecord, CopyWithoutValidLayoutHasNoSize)
{
    MExpQuestion source;
    source.placement().width = 500;
    source.placement().height = 600;
    source.placement().page = 3;
    MExpQuestion copy(source);
    EXPECT_EQ(copy.placement().width, 0);
    EXPECT_EQ(copy.placement().height, 0);
    EXPECT_EQ(copy.placement().page, 0);
    source.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
    MExpQuestion measured(source);
    EXPECT_TRUE(measured.isLayoutValid());
    EXPECT_EQ(measured.placement().width, source.placement().width);
}

TEST(QuestionRecord, HitTestIncludesBorders)
{
    MExpQuestion q;
    // A box at (100, -200), 50 wide and 30 high, on page 2. Since y falls down the page, its
    // bottom edge is at -230.
    q.placement() = MPlacedBox {100, -200, 50, 30, 2};
    MIntRect r;
    EXPECT_TRUE(q.hitTest(2, MIntPoint(100, -200), r));
    EXPECT_EQ(r, MIntRect(100, -200, 150, -230));
    EXPECT_TRUE(q.hitTest(2, MIntPoint(150, -230), r));
    // This point lies inside the box, so the page alone decides.
    EXPECT_FALSE(q.hitTest(1, MIntPoint(120, -210), r));
    EXPECT_FALSE(q.hitTest(2, MIntPoint(151, -210), r));
}

// The available and shown counts, the numbered flag and the \"None of these\" index all differ
// from their defaults, so a field lost on the way shows up.
TEST(QuestionRecord, RoundTripKeepsEveryStoredField)
{
    MExpQuestion q;
    q.setSpace(700);
    q.setNumber(12);
    q.setAnswerFormat(MQuestion::MultipleChoice);
    q.setAvailableChoices(4);
    // Calls the base version, because the expression question's override would also move the
    // answer.
    q.MQuestion::setChoiceCount(3);
    const char letters[5] = {'F', 'G', 'H', 'J', 'K'};
    q.setChoiceLetters(letters);
    q.setInstruction("Round: ");
    q.setNumbered(false);
    q.setChoiceIsNoneOfThese(2);
    q.setDuplicateKey(9, 8, 7, 6, 5, 4, 3);
    q.setLastModified(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    MExpQuestion loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(q)), 0);
    EXPECT_EQ(loaded.space(), 700);
    EXPECT_EQ(loaded.number(), 12);
    EXPECT_EQ(loaded.answerFormat(), MQuestion::MultipleChoice);
    EXPECT_EQ(loaded.choicesAvailable(), 4);
    EXPECT_EQ(loaded.choicesShown(), 3);
    EXPECT_EQ(loaded.choiceLetter(3), 'J');
    EXPECT_EQ(loaded.instruction(), CString("Round: "));
    EXPECT_FALSE(loaded.isNumbered());
    EXPECT_EQ(loaded.choiceIsNoneOfThese(), 2);
    EXPECT_TRUE(loaded.sameDuplicateKey(q));
    // No line above sets the status by name. A record that carries a time loads as changed by the
    // teacher even where it stores 1, as StatusOfSchemaFour shows.
    EXPECT_EQ(loaded.modificationStatus(), MQuestion::ChangedByTeacher);
    EXPECT_EQ(loaded.lastModified(), q.lastModified());
}

TEST(QuestionRecord, OlderSchemasFallBack)
{
    struct Case
    {
        int schema;
        int expectAvailable;
        bool expectNumbered;
    };
    for (const Case& c : {Case {0, 5, true}, Case {1, 5, true}, Case {2, 3, true}, Case {3, 3, false}}) {
        // All cases ask for 3 available choices and an unnumbered question, but the helper writes
        // these only from schema 2 and schema 3 on. Schema 1 thus falls back to 5 and numbered,
        // and schema 2 reads the 3 but stays numbered.
        const QByteArray bytes = oldQuestionPart(c.schema, 300, 4, 8, 3, 3, 0) + expressionTail(1);
        MExpQuestion q;
        EXPECT_EQ(testsupport::loadRecord(q, bytes), 0) << "schema " << c.schema;
        EXPECT_EQ(q.space(), 300);
        EXPECT_EQ(q.number(), 4);
        EXPECT_EQ(q.choicesAvailable(), c.expectAvailable) << "schema " << c.schema;
        EXPECT_EQ(q.isNumbered(), c.expectNumbered) << "schema " << c.schema;
        // None of these schemas has the keyed block, so everything kept there must come back as
        // its default.
        EXPECT_EQ(q.choiceIsNoneOfThese(), -1);
        EXPECT_TRUE(q.allowsNoneOfThese());
        EXPECT_EQ(q.modificationStatus(), MQuestion::Undetermined);
        EXPECT_TRUE(q.lastModified().isNull());
        EXPECT_EQ(q.choiceLetter(0), 'P');
        EXPECT_EQ(q.correctIndex(), 2);
    }
}

TEST(QuestionRecord, StatusOfSchemaFour)
{
    struct Case
    {
        int stored;
        bool withStatus;
        bool withTime;
        int expect;
    };
    // A time outweighs a stored 1, which without one means as generated. A stored 0 reads as
    // changed by the teacher, and 2 or a missing key as undetermined.
    const Case cases[] = {
        {1, true, true, MQuestion::ChangedByTeacher},
        {1, true, false, MQuestion::AsGenerated},
        {2, true, false, MQuestion::Undetermined},
        {0, true, false, MQuestion::ChangedByTeacher},
        {1, false, false, MQuestion::Undetermined},
    };
    for (const Case& c : cases) {
        const QDateTime when = c.withTime ? QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)) : QDateTime();
        const QByteArray bytes = oldQuestionPart(4, 480, 1, 9, 4, 5, 1)
            + keyedTail(1, when, 0, c.stored, c.withStatus) + expressionTail(4);
        MExpQuestion q;
        EXPECT_EQ(testsupport::loadRecord(q, bytes), 0);
        EXPECT_EQ(q.modificationStatus(), c.expect) << c.stored << c.withStatus << c.withTime;
        // The stored index survives although the same record forbids \"None of these\": loading
        // does not check one against the other.
        EXPECT_EQ(q.choiceIsNoneOfThese(), 1);
        EXPECT_FALSE(q.allowsNoneOfThese());
    }
}

// Older files may hold any space; a layout adds it to a page position, so it comes back bounded.
TEST(QuestionRecord, StoredSpaceComesBackWithinTheLayoutRange)
{
    struct Case
    {
        qint64 stored;
        int expect;
    };
    const int most = MQuestion::kMaxSpace;
    // Declared before the painter, so that the painter is destroyed first and never outlives its
    // device.
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    // Values below zero come back as 0 and those above the maximum as the maximum; both ends of
    // the range are themselves kept.
    for (const Case& c :
        {Case {std::numeric_limits<qint32>::max(), most}, Case {std::numeric_limits<qint32>::min(), 0},
            Case {-1, 0}, Case {0, 0}, Case {480, 480}, Case {most, most}, Case {qint64(most) + 1, most}}) {
        const QByteArray bytes = oldQuestionPart(4, int(c.stored), 1, 9, 4, 5, 1)
            + keyedTail(-1, QDateTime(), 1, 1, true) + expressionTail(4);
        MExpQuestion q;
        ASSERT_EQ(testsupport::loadRecord(q, bytes), 0) << c.stored;
        EXPECT_EQ(q.space(), c.expect) << c.stored;
        // Measured and painted from the top of a tall page: no sum leaves int.
        for (bool measureOnly : {true, false}) {
            // The height returned includes the space, so it can't be less than the bounded value.
            const MIntPoint size = q.paintQuestion(&painter, MIntPoint(0, 20000), measureOnly, true, false);
            EXPECT_GE(size.y, c.expect) << c.stored;
        }
    }
    // Widening never passes the bound either.
    MExpQuestion q;
    // Ten below the limit plus 144 would be 134 above it, and is cut back to the limit.
    q.setSpace(most - 10);
    q.adjustSpace(144);
    EXPECT_EQ(q.space(), most);
    q.adjustSpace(-2 * most);
    EXPECT_EQ(q.space(), 0);
}

TEST(QuestionRecord, FutureSchemaIsRefused)
{
    MExpQuestion q;
    // The schema is the first number of the record, so it can be refused before any of the fields
    // that follow are read.
    EXPECT_THROW(
        testsupport::loadRecord(q, oldQuestionPart(5, 1, 1, 9, 4, 5, 1)), MLoadingFutureVersionException);
}

TEST(QuestionRecord, ExpressionSchemasReadWhatTheyHold)
{
    for (int schema : {1, 2, 3, 4}) {
        // Base schema 3 has no keyed block, so the expression part follows directly. The two parts
        // carry separate schema numbers that advance independently.
        const QByteArray bytes = oldQuestionPart(3, 480, 1, 9, 4, 5, 1) + expressionTail(schema);
        MExpQuestion q;
        EXPECT_EQ(testsupport::loadRecord(q, bytes), 0) << "schema " << schema;
        EXPECT_EQ(q.correctIndex(), 2);
        EXPECT_EQ(q.choiceRef(4), MMathList(MMathObject(MExpression(7))));
        EXPECT_EQ(q.workShape(), nullptr);
        EXPECT_EQ(q.graph(), nullptr);
        EXPECT_TRUE(q.specialAnswer().isEmpty());
        // Only schema 4 stores the still-show flag (1 in these bytes); older records keep 0.
        EXPECT_EQ(q.stillShowAnswerWithWorkShape(), schema == 4 ? 1 : 0) << "schema " << schema;
    }
    MExpQuestion q;
    // The base part is of a known schema here, so the refusal has to come from the expression
    // part's own number.
    EXPECT_THROW(testsupport::loadRecord(q, oldQuestionPart(3, 480, 1, 9, 4, 5, 1) + expressionTail(5)),
        MLoadingFutureVersionException);
}

} // namespace test_mquestion
