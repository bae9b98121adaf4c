// Read-only wrappers: made from a set, stored and restored; foreign, damaged or mismatched records
// stay read-only.
#include "testtopic.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/objects/mserializabledata.h"
#include "framework/mreadonlygenerator.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace test_mreadonlygenerator {

namespace {
// The control reset is a static call, so it acts on state that outlives one topic. It comes first
// so that settings left by an earlier test cannot reach this set.
std::unique_ptr<MTestTopic> filledSet(int count)
{
    MTestTopic::resetControls();
    auto set = std::make_unique<MTestTopic>();
    set->level = 3;
    set->setDescription("Sample Topic");
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateOne());
    // Format and revealing are set once the questions are in. The wrapper tests rely on both:
    // multiple choice shows as problem type 1, and the revealed state must survive a restore.
    set->setAnswerFormat(MQuestion::MultipleChoice);
    set->setAnswersRevealed(true);
    return set;
}

// A wrapper record written field by field: the base record of an empty set, then the wrapper part.
QByteArray wrapperRecord(
    const char* program, const char* sourceClass, const QByteArray& options, bool withOptions)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        MReadOnlyGenerator empty;
        // The qualified call writes the base part alone, so the wrapper part can follow by hand
        // with any values a case wants.
        empty.MGenerator::Serialize(ar);
        // The schema number of the wrapper part. FutureSchemaIsRefused finds it at the offset
        // where the base part ends and raises it.
        ar << qint32(1);
        MSerializeHelper helper;
        helper.putInt("ProblemType", 1);
        helper.putString("ImportedFrom", CString(program));
        helper.putString("OriginalDescription", CString("Fractions"));
        helper.putString("OriginalClass", CString(sourceClass));
        // The settings stay empty here, which makes settingsBytes() fall back on the options
        // bytes.
        helper.putBytes("OriginalSettingsForDivido", QByteArray());
        // Without options the key is left out altogether, which is a different record from one
        // holding empty options.
        if (withOptions)
            helper.putBytes("OriginalOptions", options);
        helper.store(ar);
    });
}

// A topic's own question with a field of its own in its stored record.  live counts the objects,
// so a copy left behind by a failed conversion shows; refuseStoring (not stored) makes storing fail.
class MTaggedQuestion : public MExpQuestion
{
    KELBOR_DECLARE_SERIAL(MTaggedQuestion)
public:
    MTaggedQuestion() { ++live; }
    // The copy must count itself, because its destructor counts down whichever constructor made
    // it. refuseStoring is not passed on, so a copy of a refusing question stores normally.
    MTaggedQuestion(const MTaggedQuestion& other)
        : MExpQuestion(other)
        , tag(other.tag)
    {
        ++live;
    }
    ~MTaggedQuestion() override { --live; }
    void Serialize(CArchive& ar) override
    {
        // Raised before the base part is written, and while storing alone: loading is not refused.
        if (ar.isStoring() && refuseStoring)
            MArchiveEndOfFile().raise();
        MExpQuestion::Serialize(ar);
        if (ar.isStoring())
            ar << qint32(1) << tag;
        else {
            // The number stored ahead of the tag is read and dropped. Skipping the read would
            // leave the archive at the wrong place for the tag.
            ar.readInt32();
            ar >> tag;
        }
    }

    CString tag;
    bool refuseStoring = false;
    static int live;
};
KELBOR_IMPLEMENT_SERIAL(MTaggedQuestion, CObject, 1)
int MTaggedQuestion::live = 0;

MTaggedQuestion* tagged(int key, const char* tag)
{
    // The caller gets a plain pointer and hands it to acceptQuestion(). From there the set owns
    // it: live falls to 0 once the set is gone.
    auto* q = new MTaggedQuestion;
    q->setDuplicateKey(7, key);
    q->tag = CString(tag);
    return q;
}

// A topic whose record can fail to store, from the start or only after its settings were taken.
class MFailingTopic : public MTestTopic
{
    KELBOR_DECLARE_SERIAL(MFailingTopic)
public:
    QByteArray settingsBytes() override
    {
        // Without settingsFail the fixed bytes are returned and no archive is touched, so a
        // failing record is met later, when the topic itself is stored. With it the base's own way
        // of taking the settings is used, and the failure can come there.
        return settingsFail ? MTestTopic::settingsBytes() : QByteArray("fixed");
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring() && recordFails)
            MArchiveEndOfFile().raise();
        MTestTopic::Serialize(ar);
    }

    bool settingsFail = false;
    bool recordFails = false;
};
KELBOR_IMPLEMENT_SERIAL(MFailingTopic, CObject, 1)

// Says it is a custom-question set, whose wrappers restore from any program.
class MCustomTestTopic : public MTestTopic
{
    KELBOR_DECLARE_SERIAL(MCustomTestTopic)
public:
    bool isCustomQuestionSet() const override { return true; }
};
KELBOR_IMPLEMENT_SERIAL(MCustomTestTopic, CObject, 1)

QByteArray optionsHolding(const CObject* object, qint32 version = 1)
{
    // The layout of an options record: a version number, then the object written through
    // writeObject(), which a reader can turn back without knowing the class beforehand.
    return testsupport::storeBytes([&](CArchive& ar) {
        ar << version;
        ar.writeObject(object);
    });
}
} // namespace

TEST(ReadOnlySet, WrapperStoresAndTurnsBack)
{
    std::unique_ptr<MTestTopic> set = filledSet(4);
    std::unique_ptr<MReadOnlyGenerator> wrapper(set->toReadOnly());
    // Both sets hold four questions, so the conversion copies the questions and leaves the source
    // as it was.
    EXPECT_EQ(wrapper->questionCount(), 4);
    EXPECT_EQ(set->questionCount(), 4);
    EXPECT_EQ(wrapper->problemType(), 1);
    EXPECT_EQ(wrapper->className(), CString("MTestTopic"));
    EXPECT_EQ(wrapper->settingsBytes(), set->settingsBytes());
    EXPECT_EQ(wrapper->importedFrom(), CString("VK"));

    std::unique_ptr<MReadOnlyGenerator> loaded(cloneObjectOf(wrapper.get()));
    EXPECT_EQ(loaded->description(), CString("Sample Topic"));
    // The qualified call reads the description kept in the base part, with its program tag in
    // front; the wrapper's own description() gives the source's text without it.
    EXPECT_EQ(loaded->MGenerator::description(), CString("[Kelbor] Sample Topic"));
    std::unique_ptr<MGenerator> restored(loaded->restoreSourceSet());
    ASSERT_NE(restored, nullptr);
    auto* topic = dynamic_cast<MTestTopic*>(restored.get());
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->level, 3);
    ASSERT_EQ(topic->questionCount(), 4);
    // Restoring moves the questions into the new set and leaves the wrapper empty, so questions
    // must not be read from the wrapper afterwards.
    EXPECT_EQ(loaded->questionCount(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(topic->questionAt(i)->sameDuplicateKey(*set->questionAt(i))) << i;
    EXPECT_TRUE(topic->answersRevealed());
    EXPECT_EQ(topic->description(), CString("Sample Topic"));
}

TEST(ReadOnlySet, WrapperOfAWrapperKeepsItsSource)
{
    std::unique_ptr<MTestTopic> set = filledSet(2);
    std::unique_ptr<MReadOnlyGenerator> first(set->toReadOnly());
    std::unique_ptr<MReadOnlyGenerator> second(first->toReadOnly());
    // A wrapper made from a wrapper takes over the class name, options and settings of the first
    // one. It does not name the wrapper class as its source, so no chain of wrappers builds up.
    EXPECT_EQ(second->sourceClass(), CString("MTestTopic"));
    EXPECT_EQ(second->sourceOptions(), first->sourceOptions());
    EXPECT_EQ(second->storedSettings(), first->storedSettings());
}

TEST(ReadOnlySet, QuestionsKeepTheirOwnClass)
{
    MTestTopic set;
    // Two tagged questions surround a plain one, so a copy that used one class for the whole set
    // would show at one of the positions.
    set.acceptQuestion(tagged(1, "first"));
    auto* plain = new MExpQuestion;
    plain->setDuplicateKey(7, 2);
    set.acceptQuestion(plain);
    set.acceptQuestion(tagged(3, "third"));
    set.setAnswerFormat(MQuestion::FreeResponse);
    set.questionAt(2)->setChoiceIsNoneOfThese(1);

    std::unique_ptr<MReadOnlyGenerator> wrapper(set.toReadOnly());
    ASSERT_EQ(wrapper->questionCount(), 3);
    EXPECT_EQ(wrapper->problemType(), 0);
    for (int i = 0; i < 3; ++i) {
        MQuestion* original = set.questionAt(i);
        MQuestion* copy = wrapper->questionAt(i);
        EXPECT_NE(copy, original) << i;
        EXPECT_EQ(copy->runtimeClass(), original->runtimeClass()) << i;
        // Comparing the stored bytes covers whatever the questions write, not just the tag checked
        // below.
        EXPECT_EQ(testsupport::storeObject(copy), testsupport::storeObject(original)) << i;
    }
    auto* third = dynamic_cast<MTaggedQuestion*>(wrapper->questionAt(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->tag, CString("third"));

    // The stored wrapper brings the topic's questions back with their own fields.
    std::unique_ptr<MReadOnlyGenerator> loaded(cloneObjectOf(wrapper.get()));
    std::unique_ptr<MGenerator> restored(loaded->restoreSourceSet());
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->questionCount(), 3);
    auto* first = dynamic_cast<MTaggedQuestion*>(restored->questionAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag, CString("first"));
    EXPECT_EQ(restored->questionAt(1)->runtimeClass(), MExpQuestion::staticRuntimeClass());
}

TEST(ReadOnlySet, FailedConversionLeavesNothingBehind)
{
    struct Case
    {
        const char* what;
        bool settingsFail;
        bool recordFails;
        bool questionFails;
    };
    // The rows fail at three stages: while the settings are taken, while the topic's record is
    // stored after fixed settings were returned, and at the middle question, when a neighbour may
    // already have been copied.
    const Case cases[] = {
        {"settings", true, true, false},
        {"record after the settings", false, true, false},
        {"a question", false, false, true},
    };
    for (const Case& c : cases) {
        // The counter is static, so each case starts it afresh and the counts below belong to this
        // case alone.
        MTaggedQuestion::live = 0;
        {
            MFailingTopic set;
            set.setDescription("Kept");
            set.settingsFail = c.settingsFail;
            set.recordFails = c.recordFails;
            for (int i = 0; i < 3; ++i)
                set.acceptQuestion(tagged(i, "t"));
            static_cast<MTaggedQuestion*>(set.questionAt(1))->refuseStoring = c.questionFails;
            // The pointers are kept to check identity: after a failure the set must hold the same
            // objects in the same order, not equal copies.
            const QList<MQuestion*> before = {set.questionAt(0), set.questionAt(1), set.questionAt(2)};

            // toReadOnly() throws before delete is reached; if it ever returned, delete would free
            // the wrapper and the test would fail without a leak.
            EXPECT_THROW(delete set.toReadOnly(), MArchiveException) << c.what;
            // Three means just the set's own questions are alive. A fourth would be a copy left
            // behind, and fewer would mean that the failed conversion freed questions it did not
            // own.
            EXPECT_EQ(MTaggedQuestion::live, 3) << c.what;
            ASSERT_EQ(set.questionCount(), 3) << c.what;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(set.questionAt(i), before[i]) << c.what << " " << i;
            EXPECT_EQ(set.description(), CString("Kept")) << c.what;
        }
        // The set has gone out of scope here, so its three questions are counted down as well.
        EXPECT_EQ(MTaggedQuestion::live, 0) << c.what;
    }
}

TEST(ReadOnlySet, RecordsThatStayReadOnly)
{
    MTestTopic topic;
    MExpQuestion question;
    MReadOnlyGenerator otherSet;
    struct Case
    {
        const char* what;
        const char* program;
        const char* sourceClass;
        QByteArray options;
        bool withOptions;
    };
    // Each row departs from the accepted record at the end of this test in one respect. The last
    // keeps 9 bytes: the 4 of the version and 5 of the object, so reading stops inside the object.
    const Case cases[] = {
        {"no options", "Duveri Raz-Iduzedo", "MTestTopic", QByteArray(), false},
        {"foreign program", "Another Program", "MTestTopic", optionsHolding(&topic), true},
        {"version 2", "Duveri Raz-Iduzedo", "MTestTopic", optionsHolding(&topic, 2), true},
        {"a question, not a set", "Duveri Raz-Iduzedo", "MExpQuestion", optionsHolding(&question), true},
        {"class differs from the name", "Duveri Raz-Iduzedo", "MTestTopic", optionsHolding(&otherSet), true},
        {"unknown class", "Duveri Raz-Iduzedo", "MNoSuchTopic", optionsHolding(&topic), true},
        {"cut short", "Duveri Raz-Iduzedo", "MTestTopic", optionsHolding(&topic).left(9), true},
    };
    for (const Case& c : cases) {
        MReadOnlyGenerator wrapper;
        // The record itself must load in each case; the refusal comes later, when
        // restoreSourceSet() returns null instead of throwing.
        ASSERT_EQ(testsupport::loadRecord(
                      wrapper, wrapperRecord(c.program, c.sourceClass, c.options, c.withOptions)),
            0)
            << c.what;
        EXPECT_EQ(wrapper.restoreSourceSet(), nullptr) << c.what;
    }
    // The counterpart to the rows above: with matching class and whole options the set comes back.
    // The program name is in lower case, so letter case does not count in the comparison.
    MReadOnlyGenerator matching;
    testsupport::loadRecord(
        matching, wrapperRecord("duveri raz-iduzedo", "MTestTopic", optionsHolding(&topic), true));
    std::unique_ptr<MGenerator> back(matching.restoreSourceSet());
    EXPECT_NE(back, nullptr);
}

TEST(ReadOnlySet, CustomQuestionSetsRestoreFromAnyProgram)
{
    MCustomTestTopic custom;
    MReadOnlyGenerator foreign;
    // The same foreign program name stopped an MTestTopic from being restored in the test above; a
    // custom-question set comes back in spite of it.
    testsupport::loadRecord(
        foreign, wrapperRecord("Another Program", "MCustomTestTopic", optionsHolding(&custom), true));
    std::unique_ptr<MGenerator> back(foreign.restoreSourceSet());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isCustomQuestionSet());

    // A wrapper holding its source's settings is what its source is.
    std::unique_ptr<MReadOnlyGenerator> ofCustom(custom.toReadOnly());
    EXPECT_TRUE(ofCustom->isCustomQuestionSet());
    MTestTopic plain;
    std::unique_ptr<MReadOnlyGenerator> ofPlain(plain.toReadOnly());
    EXPECT_FALSE(ofPlain->isCustomQuestionSet());
}

TEST(ReadOnlySet, EditionTablesAndNames)
{
    struct Case
    {
        const char* program;
        const char* description;
        const char* code;
    };
    // A known program gets its own tag and short code. An unknown one is tagged [Unknown], and its
    // code is the start of its name: "A Program With A" is the first 16 characters.
    const Case cases[] = {
        {"Duveri Raz-Iduzedo", "[Kelbor] Fractions", "VK"},
        {"A Program With A Rather Long Name", "[Unknown] Fractions", "A Program With A"},
        {"", "[Unknown] Fractions", "?"},
    };
    for (const Case& c : cases) {
        MReadOnlyGenerator wrapper;
        // The options are just the bytes "abc", which no set could be restored from. Names and
        // digest must therefore work without reading the options as an object.
        testsupport::loadRecord(wrapper, wrapperRecord(c.program, "MSomething", QByteArray("abc"), true));
        EXPECT_EQ(wrapper.MGenerator::description(), CString(c.description)) << c.program;
        EXPECT_EQ(wrapper.importedFrom(), CString(c.code)) << c.program;
        EXPECT_EQ(wrapper.className(), CString("RO-MSomething"));
        // Without stored settings: the digest of the options record.
        EXPECT_EQ(wrapper.settingsBytes().toHex(),
            QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }
}

TEST(ReadOnlySet, AnswerFormatSetsTheProblemType)
{
    std::unique_ptr<MTestTopic> set = filledSet(3);
    std::unique_ptr<MReadOnlyGenerator> wrapper(set->toReadOnly());
    wrapper->setAnswerFormat(MQuestion::FreeResponse);
    EXPECT_EQ(wrapper->problemType(), 0);
    EXPECT_TRUE(wrapper->allQuestionsHaveFormat(MQuestion::FreeResponse));
    // FormatNotSet does not undo the earlier choice: the problem type stays 0, and a question
    // generated afterwards is still free response.
    wrapper->setAnswerFormat(MQuestion::FormatNotSet);
    EXPECT_EQ(wrapper->problemType(), 0);
    std::unique_ptr<MQuestion> q(wrapper->generateQuestion());
    EXPECT_EQ(q->answerFormat(), MQuestion::FreeResponse);
}

TEST(ReadOnlySet, FutureSchemaIsRefused)
{
    QByteArray bytes = wrapperRecord("x", "y", QByteArray(), false);
    MReadOnlyGenerator empty;
    // The length of an empty base part is the offset of the schema number. It is measured, not
    // written as a constant, so the test follows changes to the base record.
    const int base = testsupport::storeBytes([&](CArchive& ar) { empty.MGenerator::Serialize(ar); }).size();
    // The archive writes the low byte first, so changing this one byte turns schema 1 into 2.
    bytes[base] = 2;
    MReadOnlyGenerator wrapper;
    EXPECT_THROW(testsupport::loadRecord(wrapper, bytes), MLoadingFutureVersionException);
}

} // namespace test_mreadonlygenerator
