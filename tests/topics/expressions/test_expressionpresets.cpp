// The presets of the expression topics: a class of their own in documents with the topic's
// dialog, storing and questions, and a few settings fixed when they are made.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "topics/expressions/mexponentgenerator.h"
#include "topics/expressions/morderofopgenerator.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace test_expressionpresets {

namespace {

// Makes a set from its class name, as a document does when it is opened, and passes ownership to
// the caller.
std::unique_ptr<MGenerator> make(const char* name)
{
    std::unique_ptr<CObject> object(createObjectByName(name));
    auto* set = dynamic_cast<MGenerator*>(object.get());
    EXPECT_NE(set, nullptr) << name;
    if (!set)
        return nullptr;
    // Ownership moves only after the cast has succeeded. On the failing path above, the object is
    // still held and is deleted on return; without the release here it would be deleted twice.
    object.release();
    return std::unique_ptr<MGenerator>(set);
}

template <class Widget> Widget* child(QWidget* dialog, const char* name)
{
    auto* w = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Fills the members from the set, then the controls from the members, and runs optionsChanged by
// hand because this dialog is never shown. The caller gets the base class, which is enough for
// finding controls by name.
MQueryOptions* openDialog(MGenerator& set)
{
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    return dialog;
}

// Pairs a preset's class name with that of the topic it derives from.
struct Row
{
    const char* preset;
    const char* topic;
};

// The test below runs over this table, so a new preset is covered once it has a row here.
const Row kRows[] = {
    {"MPowerPropertyGenerator", "MExponentGenerator"},
    {"MNegativeExponentsGenerator", "MExponentGenerator"},
    {"MDividingExponentsGenerator", "MExponentGenerator"},
    {"MOrderOfOpDecimalsGenerator", "MOrderOfOpGenerator"},
    {"MOrderOfOpFractionsGenerator", "MOrderOfOpGenerator"},
    {"MOrderOfOpMixedNumbersGenerator", "MOrderOfOpGenerator"},
    {"MOrderOfOpImproperFractionsGenerator", "MOrderOfOpGenerator"},
    {"MEvaluatingExpressionsGenerator", "MOrderOfOpGenerator"},
};

} // namespace

// Checks two things for each row: the runtime class names the topic as its base, and storing keeps
// both the settings and the class.
TEST(ExpressionPresets, RecordsNameTheirTopicAndStoreAsIt)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.preset);
        CRuntimeClass* record = findRuntimeClass(row.preset);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->baseName(), row.topic);
        EXPECT_EQ(record->schema(), 1);
        // The base name is only text; this follows the class records themselves and fails if the
        // link between them is broken.
        EXPECT_TRUE(record->isDerivedFrom(findRuntimeClass(row.topic)));
        std::unique_ptr<MGenerator> preset = make(row.preset);
        ASSERT_NE(preset, nullptr);
        // The object made by name has to report the preset's own name, not the one inherited from
        // the topic.
        EXPECT_EQ(expressiontest::text(preset->className()), row.preset);

        // Stored, a preset is its topic's record; reopened, it is the preset with the stored settings.
        std::unique_ptr<MGenerator> topic = make(row.topic);
        // The preset's bytes are loaded into a plain topic and stored again. Equal bytes show that
        // the preset adds no fields and that the topic keeps every value.
        const QByteArray presetBytes = testsupport::storeRecord(*preset);
        ASSERT_EQ(testsupport::loadRecord(*topic, presetBytes), 0);
        EXPECT_EQ(testsupport::storeRecord(*topic), presetBytes);
        // Here the whole object is stored, class included, so that loading can choose the class.
        // The record alone would not show whether a preset comes back as a plain topic.
        const QByteArray object = testsupport::storeObject(preset.get());
        std::unique_ptr<CObject> reopened = testsupport::loadObject(object);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->runtimeClass(), record);
        // Storing once more catches a preset that puts its fixed settings back over the loaded
        // ones.
        EXPECT_EQ(testsupport::storeObject(reopened.get()), object);
    }
    // Reached from two catalogue entries, dividing exponents is one class.
    EXPECT_EQ(
        make("MDividingExponentsGenerator")->runtimeClass(), findRuntimeClass("MDividingExponentsGenerator"));
}

// The number format is what sets these presets apart, so easy, medium and hard may change the
// other settings but not this one.
TEST(ExpressionPresets, OrderOfOperationsFormatsSurviveThePresetButtons)
{
    // Links a preset to the format button it has to keep checked and to the description it takes
    // on.
    struct Format
    {
        const char* preset;
        const char* button;
        const char* description;
    };
    const Format formats[] = {
        {"MOrderOfOpDecimalsGenerator", "IDC_DECIMALS", "Order of Operations with Decimals"},
        {"MOrderOfOpFractionsGenerator", "IDC_FRACTIONS", "Order of Operations with Fractions"},
        {"MOrderOfOpMixedNumbersGenerator", "IDC_MIXEDNUMBERS", "Order of Operations with Mixed Numbers"},
        {"MOrderOfOpImproperFractionsGenerator", "IDC_IMPROPERFRACTIONS",
            "Order of Operations with Improper Fractions"},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.preset);
        std::unique_ptr<MGenerator> set = make(f.preset);
        // No description of its own until the first example names the set.
        EXPECT_EQ(expressiontest::text(set->description()), "Order of Operations");
        seedRandom(8);
        // Generated for its effect on the set: the description read below changes with it.
        std::unique_ptr<MQuestion> q(set->generateOne());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(expressiontest::text(set->description()), f.description);
        QDialog* d = openDialog(*set);
        EXPECT_TRUE(child<QRadioButton>(d, f.button)->isChecked());
        // The buttons are pressed one after another in the same dialog, so the format also has to
        // survive going from one preset to the next.
        for (const char* button : {"easy", "medium", "hard"}) {
            QTest::mouseClick(child<QWidget>(d, button), Qt::LeftButton);
            EXPECT_TRUE(child<QRadioButton>(d, f.button)->isChecked()) << button;
        }
    }
}

// This preset starts with values to substitute, but that is only a starting choice: the easy
// button turns it into a plain numeric set, and the directions and description have to follow.
TEST(ExpressionPresets, EvaluatingExpressionsSubstitutesUntilEasy)
{
    std::unique_ptr<MGenerator> set = make("MEvaluatingExpressionsGenerator");
    seedRandom(9);
    std::unique_ptr<MQuestion> q(set->generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(expressiontest::text(set->standardDirections()), "Evaluate each using the values given.");
    EXPECT_EQ(expressiontest::text(set->description()), "Evaluating Expressions with Integers");

    MQueryOptions* d = openDialog(*set);
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_ALGEBRAIC")->isChecked());
    QTest::mouseClick(child<QWidget>(d, "easy"), Qt::LeftButton);
    // Reads the controls back into the dialog's members, which dialogToSettings then copies to the
    // set. Without this step first, the set could receive members older than the controls.
    d->syncData(true);
    set->dialogToSettings();
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_NUMERIC")->isChecked());
    // A question is made under the new settings before the words are read, since the set takes its
    // description from generating.
    std::unique_ptr<MQuestion> after(set->generateOne());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(expressiontest::text(set->description()), "Order of Operations with Integers");
    EXPECT_EQ(expressiontest::text(set->standardDirections()), "Evaluate each expression.");
}

} // namespace test_expressionpresets
