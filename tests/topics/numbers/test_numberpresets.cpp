// The presets of the number topics: a class of their own in documents with the topic's dialog,
// storing and questions, and a few settings fixed when they are made.
#include "archivesupport.h"
#include "topicgoldens.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "topics/numbers/maddrationalgenerator.h"
#include "topics/numbers/mfactoringgenerator.h"
#include "topics/numbers/mroundinggenerator.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace test_numberpresets {

namespace {

// Creates an object by its class name, as a stored document names it. An unknown name or a class
// that is not a generator records a failure and gives null.
std::unique_ptr<MGenerator> make(const char* name)
{
    std::unique_ptr<CObject> object(createObjectByName(name));
    auto* set = dynamic_cast<MGenerator*>(object.get());
    EXPECT_NE(set, nullptr) << name;
    if (!set)
        return nullptr;
    // The object gives up ownership only after the cast has succeeded, so there is one owner at
    // all times. On the early return above, the object is still destroyed by its own pointer.
    object.release();
    return std::unique_ptr<MGenerator>(set);
}

// findChild matches both the widget type and the object name, so a control that exists under the
// name but has another type also counts as not found. The failure is recorded with the name, and
// the null is still returned.
template <class Widget> Widget* child(QWidget* dialog, const char* name)
{
    auto* w = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Brings the dialog to the state a user would see: settings into its members, members into the
// widgets, then the reaction to the options, which sets what is enabled. Tests that look at
// enabled controls need all three steps in this order.
MQueryOptions* openDialog(MGenerator& set)
{
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    return dialog;
}

// Takes the length from the string itself, so the copy does not end early at a zero byte.
std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// A preset's class name and that of the topic it is built on.
struct Row
{
    const char* preset;
    const char* topic;
};

// Several presets may share one topic and differ only in the settings they start with. Every row
// goes through all the record checks below.
const Row kRows[] = {
    {"MAddDecimalsGenerator", "MAddRationalGenerator"},
    {"MAddFractionsGenerator", "MAddRationalGenerator"},
    {"MAddMixedNumGenerator", "MAddRationalGenerator"},
    {"MAddImproperFractionsGenerator", "MAddRationalGenerator"},
    {"MMultiplyDecimalsGenerator", "MMultiplyRationalGenerator"},
    {"MMultiplyFractionsGenerator", "MMultiplyRationalGenerator"},
    {"MMultiplyMixedNumbersGenerator", "MMultiplyRationalGenerator"},
    {"MMultiplyImproperFractionsGenerator", "MMultiplyRationalGenerator"},
    {"MDivideDecimalsGenerator", "MDivideRationalGenerator"},
    {"MDivideFractionsGenerator", "MDivideRationalGenerator"},
    {"MDivideMixedNumbersGenerator", "MDivideRationalGenerator"},
    {"MDivideImproperFractionsGenerator", "MDivideRationalGenerator"},
    {"MWritingDecimalsGenerator", "MWritingWholeNumbersGenerator"},
    {"MReadingWholeNumbersGenerator", "MWritingWholeNumbersGenerator"},
    {"MReadingDecimalsGenerator", "MWritingWholeNumbersGenerator"},
    {"MSimplifyMixedNumbersGenerator", "MSimplifyingNumericFractionsGenerator"},
    {"MSimplifyImproperFractionsGenerator", "MSimplifyingNumericFractionsGenerator"},
    {"MRoundingIntegersGenerator", "MRoundingGenerator"},
    {"MNamingPlacesGenerator", "MRoundingGenerator"},
    {"MGCFMonomialsGenerator", "MGCFGenerator"},
    {"MLCMMonomialsGenerator", "MLCMGenerator"},
    {"MFactoringMonomialsGenerator", "MFactoringGenerator"},
};

} // namespace

TEST(NumberPresets, RecordsNameTheirTopicAndStoreAsIt)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.preset);
        // The class must be registered under its name, or documents that contain the preset could
        // not be opened.
        CRuntimeClass* record = findRuntimeClass(row.preset);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->baseName(), row.topic);
        EXPECT_EQ(record->schema(), 1);
        // The base name alone is only text; this checks that the class record is really linked to
        // the topic's record.
        EXPECT_TRUE(record->isDerivedFrom(findRuntimeClass(row.topic)));
        std::unique_ptr<MGenerator> preset = make(row.preset);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(text(preset->className()), row.preset);
        // Comparing the pointers shows that the object reports the registered record itself and
        // not another one with the same name.
        EXPECT_EQ(preset->runtimeClass(), record);

        // Stored, a preset is its topic's record under another class name; reopened, it is the
        // preset again with the stored settings.
        std::unique_ptr<MGenerator> topic = make(row.topic);
        // storeRecord writes the fields without a class name, so the topic can read what the
        // preset wrote. storeObject below adds the class name, which is what brings back the
        // preset on loading.
        const QByteArray presetBytes = testsupport::storeRecord(*preset);
        ASSERT_EQ(testsupport::loadRecord(*topic, presetBytes), 0);
        // Equal bytes mean that the topic lost and added nothing, so a preset must not store
        // fields of its own.
        EXPECT_EQ(testsupport::storeRecord(*topic), presetBytes);
        const QByteArray object = testsupport::storeObject(preset.get());
        std::unique_ptr<CObject> reopened = testsupport::loadObject(object);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->runtimeClass(), record);
        EXPECT_EQ(testsupport::storeObject(reopened.get()), object);
        // The class record in the file: schema 1, then the preset's name.
        EXPECT_TRUE(object.contains(QByteArray(row.preset)));
    }
}

TEST(NumberPresets, AddDecimalsOpensWithDecimalsThatPresetButtonsKeep)
{
    std::unique_ptr<MGenerator> set = make("MAddDecimalsGenerator");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(text(set->description()), "Adding + Subtracting Decimals");
    QDialog* d = openDialog(*set);
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_DECIMALS")->isChecked());
    // Like denominators mean nothing for decimals, so the box is locked.
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_LIKEDENOM")->isEnabled());
    // The buttons change other settings, but the number format is what makes this preset, so each
    // of them must leave it in place.
    for (const char* button : {"easy", "medium", "hard"}) {
        QTest::mouseClick(child<QWidget>(d, button), Qt::LeftButton);
        EXPECT_TRUE(child<QRadioButton>(d, "IDC_DECIMALS")->isChecked()) << button;
    }
    // The counterpart: with fractions the same box must be available, which shows that the lock
    // depends on the format and not on being a preset.
    std::unique_ptr<MGenerator> fractions = make("MAddFractionsGenerator");
    EXPECT_TRUE(child<QCheckBox>(openDialog(*fractions), "IDC_LIKEDENOM")->isEnabled());
}

TEST(NumberPresets, ChangedSettingsAndDescriptionSurviveReopening)
{
    std::unique_ptr<MGenerator> set = make("MAddDecimalsGenerator");
    auto* add = dynamic_cast<MAddRationalGenerator*>(set.get());
    ASSERT_NE(add, nullptr);
    // A format other than the preset's own. If creating the object on loading applied the fixed
    // settings after the stored ones, decimals would come back here.
    add->m_nNumberFormat = 0;
    set->setDescription("My own sums");
    const QByteArray object = testsupport::storeObject(set.get());
    std::unique_ptr<CObject> reopened = testsupport::loadObject(object);
    auto* again = dynamic_cast<MAddRationalGenerator*>(reopened.get());
    ASSERT_NE(again, nullptr);
    // The class stays the decimals preset even though its format no longer is decimals: the name
    // says where the set came from, the fields say what it asks.
    EXPECT_STREQ(again->runtimeClass()->name(), "MAddDecimalsGenerator");
    EXPECT_EQ(again->m_nNumberFormat, 0);
    EXPECT_EQ(text(again->description()), "My own sums");
}

TEST(NumberPresets, AddFractionsTakesItsDescriptionFromTheFirstExample)
{
    std::unique_ptr<MGenerator> set = make("MAddFractionsGenerator");
    // Before any question is made, the set still carries the topic's general description.
    EXPECT_EQ(text(set->description()), "Adding and Subtracting Rational Numbers");
    seedRandom(3);
    // Making a question is what changes the description, so the order of these steps is the point
    // of the test.
    std::unique_ptr<MQuestion> q(set->generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(text(set->description()), "Adding + Subtracting Fractions");
}

TEST(NumberPresets, RoundingIntegersIsTheMediumPreset)
{
    std::unique_ptr<MGenerator> set = make("MRoundingIntegersGenerator");
    MQueryOptions* d = openDialog(*set);
    // Taken before the click, so the comparison below shows whether the preset button changes
    // anything in a newly made set.
    const QByteArray before = set->settingsBytes();
    QTest::mouseClick(child<QWidget>(d, "medium"), Qt::LeftButton);
    // The way back runs in two steps: syncData(true) reads the widgets into the dialog's members,
    // and dialogToSettings copies these into the set. Without the first step, a change in a widget
    // could go unnoticed.
    d->syncData(true);
    set->dialogToSettings();
    EXPECT_EQ(set->settingsBytes(), before);
    for (const char* place : {"IDC_BILLIONS", "IDC_MILLIONS", "IDC_TENS"})
        EXPECT_TRUE(child<QCheckBox>(d, place)->isChecked()) << place;
    // The places from ones downwards have to be off, since rounding an integer to them would
    // change nothing.
    for (const char* place : {"IDC_ONES", "IDC_TENTHS", "IDC_MILLIONTHS"})
        EXPECT_FALSE(child<QCheckBox>(d, place)->isChecked()) << place;
}

TEST(NumberPresets, FactoringMonomialsKeepsTheTopicsEnablingRule)
{
    std::unique_ptr<MGenerator> set = make("MFactoringMonomialsGenerator");
    QDialog* d = openDialog(*set);
    auto* monomial = child<QRadioButton>(d, "IDC_MONOMIAL");
    // The preset opens on monomials with the button usable, which also means that it does not
    // start with the factor list.
    EXPECT_TRUE(monomial->isChecked());
    EXPECT_TRUE(monomial->isEnabled());
    // The rule comes from the topic's dialog and must hold for the preset too: a factor list moves
    // the choice to numbers and locks both buttons.
    QTest::mouseClick(child<QRadioButton>(d, "IDC_ALLFACTORS"), Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_NUMBERS")->isChecked());
    EXPECT_FALSE(monomial->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(d, "IDC_NUMBERS")->isEnabled());
}

TEST(NumberPresets, ReadingAndWritingPresetsAskTheirWay)
{
    const struct
    {
        const char* preset;
        const char* directions;
    } rows[] = {
        {"MReadingWholeNumbersGenerator", "Write each as a numeral."},
        {"MReadingDecimalsGenerator", "Write each as a numeral."},
        {"MWritingDecimalsGenerator", "Write each numeral in words."},
    };
    // The presets share one topic class, so only their fixed settings can decide whether words or
    // numerals are asked for.
    for (const auto& row : rows) {
        std::unique_ptr<MGenerator> set = make(row.preset);
        seedRandom(11);
        std::unique_ptr<MQuestion> q(set->generateOne());
        ASSERT_NE(q, nullptr) << row.preset;
        // Read after a question has been made, so the directions are those of a set in use.
        EXPECT_EQ(text(set->effectiveDirections()), row.directions) << row.preset;
    }
}

TEST(NumberPresets, AnUnregisteredPresetIsAnUnknownClass)
{
    std::unique_ptr<MGenerator> set = make("MGCFMonomialsGenerator");
    QByteArray object = testsupport::storeObject(set.get());
    // The class name stands in the stored object as plain text and must be found before it can be
    // altered.
    const int at = object.indexOf("MGCFMonomialsGenerator");
    ASSERT_GE(at, 0);
    // Three letters replace three, giving MXXFMonomialsGenerator. The length stays the same, so
    // the rest of the record still reads correctly and the unknown name is the only reason to
    // refuse it.
    object.replace(at, 3, "MXX");
    EXPECT_THROW(testsupport::loadObject(object), MArchiveUnknownClass);
}

TEST(NumberPresets, NamingPlacesStoresAndAsksAsTheClassItReplaced)
{
    // The naming entry was a subclass of the rounding set before it became a row; its golden
    // records were kept with the number topics'.
    topicgoldens::checkSeededRecords("numbers", "MNamingPlacesGenerator");
}

} // namespace test_numberpresets
