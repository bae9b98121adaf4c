// Every registered topic and preset keeps the promises of a question set, without a test per topic.
// One case per class, so a failure names its class and the cases spread over the entry's shards.
#include "topiccontract.h"
#include "topicgoldens.h"

#include "framework/dialogs/mmfcdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <set>

namespace test_topiccontract {

std::vector<CRuntimeClass*> classes()
{
    static const std::vector<CRuntimeClass*> all = topiccontract::questionSetClasses();
    return all;
}

std::string className(const testing::TestParamInfo<CRuntimeClass*>& info)
{
    return info.param->name();
}

class TopicContract : public testing::TestWithParam<CRuntimeClass*>
{
};

TEST(TopicContractRegistry, EveryTopicAndPresetIsRegistered)
{
    // Twelve topics of two chapters and 22 presets: a library that fell out of the link shrinks this.
    EXPECT_GE(classes().size(), 34u);
}

// What a file of a new set holds must not move with the plumbing: every class has its golden record.
TEST(TopicContractRegistry, EveryClassStoresItsGoldenFreshRecord)
{
    for (CRuntimeClass* record : classes())
        topicgoldens::checkFreshRecord(record);
}

// The other way round: a golden file whose class is not registered means a chapter fell out of the
// link (or a class was renamed), which the walk over the registry cannot see.
TEST(TopicContractRegistry, EveryGoldenFreshRecordNamesARegisteredClass)
{
    std::set<QString> registered;
    for (CRuntimeClass* record : classes())
        registered.insert(topicgoldens::freshRecordFile(record));
    int files = 0;
    QDirIterator it(topicgoldens::goldenDir(), QStringList {QStringLiteral("*_fresh.rec")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        ++files;
        EXPECT_EQ(registered.count(file.fileName()), 1u)
            << file.filePath().toStdString() << " names no registered class";
    }
    EXPECT_EQ(files, int(registered.size()));
}

TEST_P(TopicContract, SeededQuestionsAndRecords)
{
    topiccontract::checkGeneration(GetParam());
}

TEST_P(TopicContract, OutOfRangeStoredFieldsComeBackInRange)
{
    topiccontract::checkOutOfRangeFields(GetParam());
}

TEST_P(TopicContract, OptionsDialogsBuildWithFourExamples)
{
    topiccontract::checkDialog(GetParam());
}

// A control the dialog moves a field with, and its smallest and largest value.
struct BoundControl
{
    QObject* control = nullptr;
    int low = 0;
    int high = 0;

    explicit BoundControl(QObject* c)
        : control(c)
    {
        if (auto* slider = qobject_cast<QAbstractSlider*>(c)) {
            low = slider->minimum();
            high = slider->maximum();
        } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
            low = spin->minimum();
            high = spin->maximum();
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            high = combo->count() - 1;
        } else if (auto* radio = qobject_cast<QRadioButton*>(c)) {
            const int was = radioGroupIndex(radio);
            while (setRadioGroupIndex(radio, high + 1))
                ++high;
            setRadioGroupIndex(radio, was);
        } else if (qobject_cast<QAbstractButton*>(c)) {
            high = 1;
        }
    }
};

// What the teacher can choose in a field's control is what a file keeps: the control's smallest and
// largest value pass the field's rule for a value read back (a narrower range would hand the
// teacher a smaller size on reopening than the one chosen).
TEST_P(TopicContract, EveryControlsEndsAreKeptByItsField)
{
    const CRuntimeClass* record = GetParam();
    std::unique_ptr<MGenerator> set = topiccontract::make(record);
    MQueryOptions* dialog = set->optionsDialog();
    ASSERT_NE(dialog, nullptr);
    set->settingsToDialog();
    dialog->syncData(false);
    for (const topickit::Field& f : set->fieldTable()->fields()) {
        if (!f.control)
            continue;
        SCOPED_TRACE(std::string(record->name()) + " " + f.control);
        QObject* found = dialog->findChild<QObject*>(QLatin1String(f.control));
        ASSERT_NE(found, nullptr);
        const BoundControl control(found);
        for (int end : {control.low, control.high}) {
            EXPECT_EQ(f.normalised(end), end)
                << "the field keeps " << f.low << " to " << f.high << ", its control offers " << control.low
                << " to " << control.high;
        }
    }
}

// The classes are read when the cases are registered, after every library's records are in.
INSTANTIATE_TEST_SUITE_P(EveryClass, TopicContract, testing::ValuesIn(classes()), className);

} // namespace test_topiccontract
