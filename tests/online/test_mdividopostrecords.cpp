// The service records of questions, sets and the assignment and their JSON: the presence rules,
// golden files of a small document, and the identical and free-response-only checks.
#include "dividotesttopic.h"

#include "framework/mpreferences.h"
#include "framework/mreadonlygenerator.h"
#include "goldenimage.h"
#include "online/post/mdividoassignment.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

// Builds records of contents, questions, sets and assignments and compares the JSON they write
// with strings kept here or with a golden file. Some records are filled by hand to test one rule;
// others are made by an assignment from a document, and then the preparation must finish before
// anything is read from them. Preferences are shared by the whole process and flow into the JSON,
// so tests that depend on them reset them on entry and exit. The static members of the test topic
// are defined here, and a program may hold only one such definition.
KELBOR_IMPLEMENT_SERIAL(MDividoTestTopic, CObject, 1)
std::atomic<int> MDividoTestTopic::counter {0};

namespace {

// Resets on both sides: values left by an earlier test do not reach this one, and a changed line
// thickness does not reach the next. The destructor also runs when an ASSERT leaves the test
// early.
struct PreferenceScope
{
    PreferenceScope() { preferences().reset(); }
    ~PreferenceScope() { preferences().reset(); }
};

// QJsonObject keeps its keys sorted, so the text does not depend on the order of insertion and can
// be compared as a plain string. That is why the expected strings list their keys alphabetically.
QString compact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Returns a new object that the caller has to place: in a unique_ptr, or in a question through its
// setters.
MDividoContent* text(const char* html)
{
    MDividoContent* c = new MDividoContent(MMathList(MMathObject(CString(html))), DelimitedForm::Shorter);
    return c;
}

// Compares with tests/online/golden/<name>, or writes it while regenerating.
void expectGolden(const QByteArray& got, const QString& name)
{
    const QString path = testsupport::sourceDir() + "/tests/online/golden/" + name;
    // While regenerating, the file is replaced and the comparison skipped, so such a run passes
    // whatever the JSON holds. A failed ASSERT leaves only this function; the calling test goes
    // on.
    if (testsupport::regeneratingGoldens()) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(got);
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    // Both sides become std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(QString::fromUtf8(got).toStdString(), QString::fromUtf8(in.readAll()).toStdString())
        << name.toStdString();
}

} // namespace

TEST(DividoContent, TextPictureAndHash)
{
    std::unique_ptr<MDividoContent> t(text("Solve it"));
    EXPECT_FALSE(t->isPicture());
    EXPECT_EQ(compact(t->toJson()), "{\"Html\":\"Solve it\"}");
    // The hash covers the bare text, not the JSON object around it.
    EXPECT_EQ(t->hash(), sha256Digest("Solve it", 8));

    MShape shape;
    shape.addChild(new MSimpleLineSegment(MPoint(0, 0), MPoint(900, 300)));
    MMathList figure;
    // The list gets a heap copy, since shape itself is a local variable.
    figure.appendShape(new MShape(shape));
    MDividoContent picture(figure, DelimitedForm::Shorter, testPictureDigest);
    ASSERT_TRUE(picture.isPicture());
    // A picture is hashed by its own digest, so the same value identifies it as a content and in
    // the JSON.
    EXPECT_EQ(picture.hash(), picture.picture()->digest());
    // The JSON carries only the digest, not the drawing. It is written in the URL alphabet of
    // Base64, with - and _ in place of + and /, and without the trailing equals signs.
    EXPECT_EQ(compact(picture.toJson()),
        "{\"Image\":\""
            + QString::fromLatin1(picture.picture()->digest().toBase64(
                QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
            + "\"}");
    MDividoImageTable table;
    picture.collectImages(table);
    // Both contents are offered to the same table; the text adds nothing, so the size stays 1.
    t->collectImages(table);
    EXPECT_EQ(table.size(), 1);

    // A content without text and picture is an empty text.
    MDividoContent empty(nullptr);
    EXPECT_EQ(compact(empty.toJson()), "{\"Html\":\"\"}");
}

TEST(DividoQuestion, JsonPresenceRules)
{
    MDividoQuestion q;
    q.setBody(text("Find x"));
    q.setChoice(0, text("1"));
    // Slot 1 is never set. The array closes the gap instead of writing a null, so slots 0, 2 and 3
    // give three entries.
    q.setChoice(2, text("2"));
    q.setChoice(3, text("3"));
    q.setAnswerIndex(2);
    // Six zeros come out as 32 letters A: 32 Base64 characters hold 24 bytes, four for each value,
    // and zero bits encode as A.
    q.setIdConsts({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(compact(q.toJson()),
        "{\"AnswerIndex\":2,\"Body\":{\"Html\":\"Find x\"},\"Choice\":[{\"Html\":\"1\"},{\"Html\":\"2\"},"
        "{\"Html\":\"3\"}],\"IdConsts\":\""
            + QString(32, 'A') + "\"}");
    q.setModifiedByUser(true);
    EXPECT_TRUE(q.toJson().value("ModifiedByUser").toBool());

    // The first flag selects free response and the second the form with the answer, so (true,
    // true) becomes FreeResponseWithAnswer. With variants set, Body is an object of named forms
    // instead of a single Html text.
    MDividoQuestion four;
    four.setVariant(text("a"), true, false);
    four.setVariant(text("b"), true, true);
    four.setVariant(text("c"), false, false);
    four.setVariant(text("d"), false, true);
    EXPECT_EQ(compact(four.toJson().value("Body").toObject()),
        "{\"FreeResponse\":{\"Html\":\"a\"},\"FreeResponseWithAnswer\":{\"Html\":\"b\"},\"MultipleChoice\":{"
        "\"Html\":"
        "\"c\"},\"MultipleChoiceWithAnswer\":{\"Html\":\"d\"}}");
    // The key is written even without an answer. A missing key would read as 0 here, so -1 shows
    // that it is present.
    EXPECT_EQ(four.toJson().value("AnswerIndex").toInt(), -1);
    EXPECT_FALSE(four.toJson().contains("ModifiedByUser"));
}

TEST(DividoGenerator, PreferencesAndPresenceRules)
{
    PreferenceScope prefs;
    MDividoTestTopic set;
    MDividoGenerator g(&set);
    set.makeDividoRecord(g);
    QJsonObject json = g.toJson();
    EXPECT_TRUE(json.value("Question").isArray());
    // An empty set still writes its Question array, while the optional keys below are left out
    // altogether.
    EXPECT_TRUE(json.value("Question").toArray().isEmpty());
    for (const char* absent : {"AdditionalQuestions", "ModifiedByUser", "OriginalProduct"})
        EXPECT_FALSE(json.contains(absent)) << absent;
    EXPECT_EQ(compact(g.preferencesJson()), "{\"NumChoices\":0}");

    struct Case
    {
        const char* what;
        std::function<void(MDividoGenerator&)> change;
        double thickness;
        const char* expected;
    };
    // The thickness is written as a percentage in a string, so 1.4 becomes "140". The record's
    // line art flag decides whether it appears, not its value: 1.0 is written as "100" with the
    // flag, and 1.4 is left out without it.
    const Case cases[] = {
        {"sometimes none of these", [](MDividoGenerator& r) { r.noneOfThese = 1; }, 1.0,
            "{\"NoneOfThese\":\"Sometimes\",\"NumChoices\":4}"},
        {"always", [](MDividoGenerator& r) { r.noneOfThese = 2; }, 1.0,
            "{\"NoneOfThese\":\"Always\",\"NumChoices\":4}"},
        {"line art at 1.0", [](MDividoGenerator& r) { r.hasLineArt = true; }, 1.0,
            "{\"LineThicknessFactor\":\"100\",\"NumChoices\":4}"},
        {"line art at 1.4", [](MDividoGenerator& r) { r.hasLineArt = true; }, 1.4,
            "{\"LineThicknessFactor\":\"140\",\"NumChoices\":4}"},
        {"no line art whatever the thickness", [](MDividoGenerator&) {}, 1.4, "{\"NumChoices\":4}"},
    };
    for (const Case& c : cases) {
        MDividoGenerator r(&set);
        r.choiceCount = 4;
        // The thickness comes from the shared preferences, not from the record, so it must be set
        // before preferencesJson() is called.
        preferences().LineThickness = c.thickness;
        c.change(r);
        EXPECT_EQ(compact(r.preferencesJson()).toStdString(), c.expected) << c.what;
    }
    MDividoGenerator styles(&set);
    // Each flag brings in one style key. The expected names are taken from the current
    // preferences, so the checks hold whichever styles a reset chooses.
    styles.usesGreatestInteger = styles.usesCombinatorics = styles.usesVectors = true;
    const QJsonObject p = styles.preferencesJson();
    EXPECT_EQ(p.value("GreatestIntStyle").toString(), greatIntStyleName(preferences().GreatIntStyle));
    EXPECT_EQ(
        p.value("CombinatoricsStyle").toString(), combinatoricsStyleName(preferences().CombinatoricsStyle));
    EXPECT_EQ(p.value("VectorNotationStyle").toString(), vectorStyleName(preferences().VectorStyle));

    // The record is changed after its first JSON was taken; toJson() reads the fields afresh, so
    // the keys that were absent now appear.
    g.sourceProduct = "Other Program";
    g.modifiedByUser = true;
    g.addAdditionalQuestion(new MDividoQuestion);
    json = g.toJson();
    EXPECT_EQ(json.value("OriginalProduct").toString(), "Other Program");
    EXPECT_TRUE(json.value("ModifiedByUser").toBool());
    EXPECT_EQ(json.value("AdditionalQuestions").toArray().size(), 1);
}

TEST(DividoAssignmentOptions, JsonTable)
{
    struct Case
    {
        const char* what;
        // Applied to a fresh options object for each row, so no setting carries over from the row
        // before.
        std::function<void(MDividoAssignmentOptions&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults", [](MDividoAssignmentOptions&) {}, "{\"Content\":\"SameQuestions\"}"},
        {"scrambled", [](MDividoAssignmentOptions& o) { o.scrambleQuestions = o.scrambleChoices = true; },
            "{\"Content\":\"SameQuestions\",\"ScrambleChoices\":true,\"ScrambleQuestions\":true}"},
        {"different questions drop scrambling",
            [](MDividoAssignmentOptions& o) {
                o.content = 1;
                // Both flags stay set in the object; they are dropped only when the JSON is
                // written for different questions.
                o.scrambleQuestions = o.scrambleChoices = true;
            },
            "{\"Content\":\"DifferentQuestions\"}"},
        {"additional, delayed, hidden",
            [](MDividoAssignmentOptions& o) {
                o.askAdditionalQuestions = true;
                // The percentage goes into a nested AdditionalQuestionsRule object, beside the
                // flag that asks for additional questions.
                o.percentRequired = 80;
                o.delayChoices = true;
                o.setChoiceDelay(25);
                o.hideAnswers = true;
            },
            "{\"AdditionalQuestionsRule\":{\"PercentRequired\":80},\"AskAdditionalQuestions\":true,"
            "\"ChoiceDelay\":25,"
            "\"Content\":\"SameQuestions\",\"DelayChoices\":true,\"HideAnswers\":true}"},
        {"a delay needs the flag and a positive count",
            [](MDividoAssignmentOptions& o) {
                o.setChoiceDelay(30);
                o.delayChoices = true;
                // Zero neither switches the delay off nor keeps the 30 set before: the value
                // written is 10. A positive count such as the 25 above is written as given.
                o.setChoiceDelay(0);
            },
            "{\"ChoiceDelay\":10,\"Content\":\"SameQuestions\",\"DelayChoices\":true}"},
    };
    for (const Case& c : cases) {
        MDividoAssignmentOptions o;
        c.set(o);
        EXPECT_EQ(compact(o.toJson()).toStdString(), c.expected) << c.what;
    }
}

TEST(DividoAssignment, DatesAreWrittenInUtc)
{
    // 22:00 two hours east of UTC.
    EXPECT_EQ(dividoDateText(QDateTime(QDate(2026, 5, 4), QTime(22, 0, 0), Qt::OffsetFromUTC, 7200)),
        "2026-05-04T20:00:00Z");
    // Fractions of a second are cut off, not rounded: 15.700 seconds is written as 15.
    EXPECT_EQ(
        dividoDateText(QDateTime(QDate(2026, 1, 1), QTime(0, 30, 15, 700), Qt::UTC)), "2026-01-01T00:30:15Z");
}

TEST(DividoAssignment, GoldenJsonOfASmallDocument)
{
    PreferenceScope prefs;
    auto doc = smallDocument();
    // Picture digests are part of the JSON, so the golden file depends on the digest function
    // passed here; changing that function means regenerating the file.
    MDividoAssignment a(doc.get(), testPictureDigest);
    ASSERT_TRUE(a.preparation().waitForFinished(60000));
    a.startDate = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    a.dueDate = QDateTime(QDate(2026, 3, 3), QTime(22, 0), Qt::UTC);
    a.options.scrambleChoices = true;
    a.courses = {{"c-17", "Algebra 1", {}, {}}, {"c-4", "Geometry", {}, {}}};
    expectGolden(normalisedJson(a.toJson()), "divido_assignment.json");

    // Both figure questions differ, so two pictures per question variant that draws the figure.
    a.collectImages();
    EXPECT_FALSE(a.images().isEmpty());
    // Each listed hash must be a key of the image table, and the picture stored under it must
    // carry that same digest.
    for (const QByteArray& digest : a.imageHashes())
        EXPECT_EQ(a.images().value(digest)->digest(), digest);

    // A second record of the same document with no dates and no courses: the keys are left out,
    // not written as null or as an empty array.
    MDividoAssignment bare(doc.get(), testPictureDigest);
    ASSERT_TRUE(bare.preparation().waitForFinished(60000));
    const QJsonObject json = bare.toJson();
    for (const char* absent : {"StartDate", "DueDate", "Courses"})
        EXPECT_FALSE(json.contains(absent)) << absent;
    EXPECT_EQ(json.value("Generator").toArray().size(), 3);
}

TEST(DividoAssignment, IdenticalAndFreeResponseOnlyQuestions)
{
    PreferenceScope prefs;
    MDocument doc;
    // Sets 1 and 3 have equal settings: their questions with equal keys are identical.
    auto* first = new MDividoTestTopic;
    // Questions 1 to 3 get the keys 1, 2 and 3. The next set repeats those keys as questions 4 to
    // 6, but its level differs, so none of them counts as identical.
    first->fill(1, 3);
    auto* other = new MDividoTestTopic;
    other->level = 5;
    other->fill(1, 3);
    auto* third = new MDividoTestTopic;
    // Key 2 at the level of the first set makes question 7 equal to question 2, which gives the
    // group {2, 7}. Question 8, with key 9, matches nothing.
    third->fill(2, 1);
    third->acceptQuestion(MDividoTestTopic::question(9, 1, false));
    doc.appendSet(first);
    doc.appendSet(other);
    doc.appendSet(third);
    // Numbers run through the whole document, so this comes after the last set is appended; the
    // groups are reported in these numbers.
    doc.renumberQuestions();
    MDividoAssignment a(&doc, testPictureDigest);
    ASSERT_TRUE(a.preparation().waitForFinished(60000));
    // The search has to run before identicalGroups() is read, as that returns what it found.
    a.findIdenticalQuestions();
    EXPECT_EQ(a.identicalGroups(), QStringList {"{2, 7}"});
    EXPECT_TRUE(a.freeResponseOnlyQuestions().isEmpty());

    // Three equal questions give one group.
    MDocument three;
    for (int i = 0; i < 3; ++i) {
        auto* s = new MDividoTestTopic;
        // The middle set holds keys 4 and 5, the others only key 4. Key 4 therefore falls on
        // questions 1, 2 and 4, and question 3 stays out of the group.
        s->fill(4, i == 1 ? 2 : 1);
        three.appendSet(s);
    }
    MDividoAssignment b(&three, testPictureDigest);
    ASSERT_TRUE(b.preparation().waitForFinished(60000));
    b.findIdenticalQuestions();
    EXPECT_EQ(b.identicalGroups(), QStringList {"{1, 2, 4}"});

    // Constructions by class name; alike choices by the record's flag; numbered through all sets.
    MDividoGenerator construction(nullptr);
    // This class name makes both questions free response only, whatever their choices. The similar
    // name without the ending, used below, does not.
    construction.className = "MConstructMediansGenerator";
    construction.addQuestion(new MDividoQuestion);
    construction.addQuestion(new MDividoQuestion);
    MDividoGenerator alike(nullptr);
    alike.className = "MConstructMedians";
    alike.addQuestion(new MDividoQuestion);
    alike.addQuestion(new MDividoQuestion);
    alike.questions()[1]->choicesDistinct = false;
    QStringList out;
    // The counter is passed on from set to set: the first call takes it from 0 to 2, the second to
    // 4. It also counts questions that are not reported, so the flagged second question of the
    // second set is number 4.
    int number = 0;
    construction.freeResponseOnlyQuestions(out, number);
    alike.freeResponseOnlyQuestions(out, number);
    EXPECT_EQ(out, (QStringList {"1", "2", "4"}));
    EXPECT_EQ(number, 4);
}

TEST(DividoAssignment, AdditionalQuestionsOnlyFromOrdinarySets)
{
    MDividoTestTopic plain;
    MDividoTestTopic custom;
    custom.custom = 1;
    // The set qualifies while it still has no questions, so the answer does not depend on what it
    // already holds.
    EXPECT_TRUE(MDividoGenerator(&plain).canGenerateAdditionalQuestions());
    EXPECT_FALSE(MDividoGenerator(&custom).canGenerateAdditionalQuestions());
    plain.fill(1, 1);
    // The read-only form is made from the very set that qualified above, so the refusal comes from
    // the conversion. It is a new object, held here until the test ends.
    std::unique_ptr<MReadOnlyGenerator> readOnly(plain.toReadOnly());
    EXPECT_FALSE(MDividoGenerator(readOnly.get()).canGenerateAdditionalQuestions());
}
