// The fixed-size topic of the operation tests.
#include "spacedtopic.h"

#include "../documenttestsupport.h"

#include "foundation/objects/carchive.h"
#include "foundation/painting/mfonts.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

KELBOR_IMPLEMENT_SERIAL(MSpacedQuestion, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MSpacedTopic, CObject, 1)

void MSpacedQuestion::Serialize(CArchive& ar)
{
    // The base part comes first, then a version number and the fields. Loading must follow the
    // same order, height before label.
    MExpQuestion::Serialize(ar);
    if (ar.isStoring()) {
        ar << qint32(1) << height << label;
    } else {
        // The version is read just to move past it, as there is a single layout.
        ar.readInt32();
        ar >> height >> label;
    }
}

// Draws nothing and reports a fixed width with the configured height plus the space below, so page
// breaks in the tests can be worked out from numbers alone. The size is stored only when
// measuring.
MIntPoint MSpacedQuestion::paintQuestion(QPainter*, MIntPoint, bool measureOnly, bool, bool)
{
    // The space below a question belongs to its height, as with every real question.
    const MIntPoint size(4320, height + space());
    if (measureOnly)
        storeMeasuredSize(size);
    return size;
}

MIntPoint MSpacedQuestion::paintAnswerEntry(QPainter*, MIntPoint, bool)
{
    return MIntPoint(2000, 300);
}

void MSpacedTopic::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << qint32(1) << questionHeight;
    } else {
        ar.readInt32();
        ar >> questionHeight;
    }
}

// Takes its key from a counter shared by all topics, so no two generated questions count as
// duplicates of each other. Topic A drawing key 5 labels its question A5.
MQuestion* MSpacedTopic::generateQuestion()
{
    auto* q = new MSpacedQuestion;
    q->height = questionHeight;
    static std::atomic<int> keys {0};
    const int key = keys.fetch_add(1);
    q->setDuplicateKey(777, key);
    q->label = CString(QStringLiteral("%1%2").arg(name.toQString()).arg(key));
    return q;
}

namespace opstest {

// Installed as the document's message sink, it turns a message into a test failure that carries
// the message's text.
void failOnMessage(const QString& title, const QString& text)
{
    ADD_FAILURE() << "unexpected message " << title.toStdString() << ": " << text.toStdString();
}

namespace {
// No message box may ever block a test run, and the program's log stays out of the working folder.
class NoMessageBoxes : public testing::Environment
{
public:
    void SetUp() override
    {
        MDocument::setMessageSink(failOnMessage);
        m_log = std::make_unique<documenttest::LogCapture>();
    }
    void TearDown() override { m_log.reset(); }

private:
    std::unique_ptr<documenttest::LogCapture> m_log;
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment.
const auto* const g_noBoxes = testing::AddGlobalTestEnvironment(new NoMessageBoxes);
} // namespace

MSpacedTopic* addSet(
    MDocument& document, const char* name, const char* directions, int count, int height, MSpacedTopic* set)
{
    // A caller may pass a set of its own; its name, height and directions are then overwritten.
    if (!set)
        set = new MSpacedTopic;
    set->name = CString(name);
    set->questionHeight = height;
    set->setStandardDirections(CString(directions));
    for (int i = 0; i < count; ++i) {
        auto* q = static_cast<MSpacedQuestion*>(set->generateQuestion());
        // Replaces the generated label, which depends on how many questions were made earlier,
        // with a predictable one: A1, A2 and so on.
        q->label = CString(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(i + 1));
        q->setAnswerFormat(MQuestion::FreeResponse);
        EXPECT_TRUE(set->acceptQuestion(q));
    }
    document.appendSet(set);
    // Numbers run on through the document: after three questions in A, the first of B is number 4.
    document.renumberQuestions();
    return set;
}

// Writes the document as text for comparison, such as "A1 A2 A3|B1 B2". An empty set still keeps
// its place between the bars, and questions of other types are left out.
QString layout(const MDocument& document)
{
    QStringList sets;
    for (int s = 0; s < document.setCount(); ++s) {
        QStringList labels;
        MGenerator* set = document.setAt(s);
        for (int i = 0; i < set->questionCount(); ++i)
            if (auto* q = dynamic_cast<MSpacedQuestion*>(set->questionAt(i)))
                labels.append(q->label.toQString());
        sets.append(labels.join(QLatin1Char(' ')));
    }
    return sets.join(QLatin1Char('|'));
}

} // namespace opstest
