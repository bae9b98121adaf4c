// The fixed-size test topic that the pagination tests lay out, and its own round trip.
#include "fixedtopic.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/painting/mfonts.h"

#include "archivesupport.h"
#include "documenttestsupport.h"

#include <QPainter>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

// Questions here report a stored width and height instead of measuring real content, so a
// pagination test can work out the expected pages by hand. Measuring counts calls and marks the
// layout valid, while painting logs the page and the answer origins for a test to read afterwards.
// addFixedSet fills a topic through generateQuestion, appends it to the document and renumbers,
// and fixedQuestions collects the questions again in document order. A global test environment
// captures the log for the whole run.
KELBOR_IMPLEMENT_SERIAL(MFixedQuestion, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MFixedTopic, CObject, 1)

MFixedQuestion::MFixedQuestion(int widthValue, int heightValue, const CString& labelText)
    : width(widthValue)
    , height(heightValue)
    , label(labelText)
{
}

// Writes the base record first, then a leading 1 and the five fields. Both branches must keep the
// same order, since nothing in the stream names a field. The measuring and painting records are
// not stored.
void MFixedQuestion::Serialize(CArchive& ar)
{
    MExpQuestion::Serialize(ar);
    if (ar.isStoring()) {
        ar << qint32(1) << width << height << answerWidth << answerHeight << label;
    } else {
        // The leading 1 is read and dropped; without this read every later field would take its
        // neighbour's value.
        ar.readInt32();
        ar >> width >> height >> answerWidth >> answerHeight >> label;
    }
}

MIntPoint MFixedQuestion::paintQuestion(QPainter* painter, MIntPoint origin, bool measureOnly, bool, bool)
{
    if (measureOnly) {
        ++measureCount;
        // Marks the cached layout valid, as a real question's measuring does.
        storeMeasuredSize(MIntPoint(width, height));
        return MIntPoint(width, height);
    }
    // Recorded even when the painter is null, so a test can follow the pages without drawing. The
    // page comes from the placement, which must be set before painting.
    paintedPages.append(placement().page);
    if (painter) {
        const QString text = QStringLiteral("Question %1 %2").arg(number()).arg(label.toQString());
        // Y falls towards the bottom of the page, so subtracting 240 puts the baseline below the
        // top edge: an origin of -720 gives -960.
        MIntPoint baseline(origin.x, origin.y - 240);
        drawTextBox(painter, baseFont(), text, baseline, false);
    }
    return MIntPoint(width, height);
}

MIntPoint MFixedQuestion::paintAnswerEntry(QPainter* painter, MIntPoint origin, bool measureOnly)
{
    if (!measureOnly)
        answerOrigins.append(origin);
    if (!measureOnly && painter) {
        MIntPoint baseline(origin.x, origin.y - 240);
        drawTextBox(painter, baseFont(), QStringLiteral("Answer %1").arg(number()), baseline, false);
    }
    return MIntPoint(answerWidth, answerHeight);
}

MFixedTopic::MFixedTopic()
{
    setDescription(CString("Fixed questions"));
}

void MFixedTopic::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << qint32(1) << questionWidth << questionHeight << nextKey;
    } else {
        ar.readInt32();
        ar >> questionWidth >> questionHeight >> nextKey;
    }
}

MQuestion* MFixedTopic::generateQuestion()
{
    auto* q = new MFixedQuestion(questionWidth, questionHeight, CString());
    // One counter for all working copies, so copies on several threads never repeat a key.
    static std::atomic<int> keys {0};
    // fetch_add returns the value before the increment, so the first question of the process gets
    // 0 and the next gets 1, whichever topic asks.
    q->setDuplicateKey(4242, keys.fetch_add(1));
    ++nextKey;
    return q;
}

namespace documenttest {

MFixedTopic* addFixedSet(MDocument& document, const char* directions, int count, int height, int width)
{
    auto* set = new MFixedTopic;
    set->questionWidth = width;
    set->questionHeight = height;
    set->setStandardDirections(CString(directions));
    for (int i = 0; i < count; ++i) {
        auto* q = static_cast<MFixedQuestion*>(set->generateQuestion());
        // The set is not appended yet, so one is added to the count: the first set of an empty
        // document is labelled "of set 1".
        q->label = CString(QStringLiteral("of set %1").arg(document.setCount() + 1));
        q->setAnswerFormat(MQuestion::FreeResponse);
        EXPECT_TRUE(set->acceptQuestion(q));
    }
    document.appendSet(set);
    // Numbers run on from set to set, so they can be given only once the new set is in the
    // document.
    document.renumberQuestions();
    return set;
}

QList<MFixedQuestion*> fixedQuestions(const MDocument& document)
{
    QList<MFixedQuestion*> out;
    for (int s = 0; s < document.setCount(); ++s) {
        MGenerator* set = document.setAt(s);
        for (int i = 0; i < set->questionCount(); ++i)
            if (auto* q = dynamic_cast<MFixedQuestion*>(set->questionAt(i)))
                out.append(q);
    }
    return out;
}

} // namespace documenttest

namespace {

// The document tests log loading steps; keep them out of the working folder.
class QuietLogEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_capture = std::make_unique<documenttest::LogCapture>(); }
    void TearDown() override { m_capture.reset(); }

private:
    std::unique_ptr<documenttest::LogCapture> m_capture;
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it.
const auto* const g_quietLog = testing::AddGlobalTestEnvironment(new QuietLogEnvironment);

} // namespace

// Height 1234 and width 3000 differ on purpose: fields swapped between storing and loading would
// show.
TEST(MFixedTopicTest, StoresAndLoadsWithItsQuestions)
{
    MDocument document;
    document.resetToNew();
    MFixedTopic* set = documenttest::addFixedSet(document, "Solve.", 3, 1234, 3000);
    std::unique_ptr<CObject> copy = testsupport::loadObject(testsupport::storeObject(set));
    auto* back = dynamic_cast<MFixedTopic*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->questionCount(), 3);
    EXPECT_EQ(back->questionHeight, 1234);
    EXPECT_EQ(back->effectiveDirections(), CString("Solve."));
    auto* q = dynamic_cast<MFixedQuestion*>(back->questionAt(2));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->height, 1234);
    EXPECT_EQ(q->width, 3000);
    EXPECT_EQ(q->number(), 3);
}
