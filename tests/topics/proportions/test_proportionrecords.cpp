// The stored records of the proportion and percent topics: version 1 and the settings in the order
// of the file format (which is not always the members' order), a newer version refused, and the
// presets stored as their topic and reopened as themselves.
#include "proportiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "topics/proportions/mcheckproportiongenerator.h"
#include "topics/proportions/mfractionsdecimalspercentsgenerator.h"
#include "topics/proportions/minterestgenerator.h"
#include "topics/proportions/mmarkupdiscounttaxgenerator.h"
#include "topics/proportions/mpercentchangegenerator.h"
#include "topics/proportions/mpercentgenerator.h"
#include "topics/proportions/mproportionsgenerator.h"
#include "topics/proportions/msimilarfiguresgenerator.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_proportionrecords {

using proportiontest::text;

namespace {

// The last count int32 of a stored record.
std::vector<qint32> tail(const QByteArray& bytes, int count)
{
    QDataStream in(bytes.right(4 * count));
    // QDataStream reads big-endian by default; without this line a stored 1 would come out as
    // 16777216.
    in.setByteOrder(QDataStream::LittleEndian);
    // The size fixes how many values the loop reads. Four expected values, for example, take the
    // last 16 bytes of the record.
    std::vector<qint32> out(size_t(count), 0);
    for (qint32& v : out)
        in >> v;
    return out;
}

struct Record
{
    // Names the row in the failure trace; no lookup uses it.
    const char* topic;
    std::function<std::unique_ptr<MGenerator>()> make; // distinct values in every setting
    std::vector<qint32> stored; // version, then the settings in file order
};

// The caller names G, so the generic lambda converts to the function type and its auto parameter
// becomes G. Settings the lambda leaves alone keep their constructor values.
template <class G> std::unique_ptr<MGenerator> with(const std::function<void(G&)>& set)
{
    auto g = std::make_unique<G>();
    set(*g);
    return g;
}

// The list is built on the first call, not during static initialisation, and it holds factories
// instead of generators, so each test run makes its own fresh object.
const std::vector<Record>& records()
{
    static const std::vector<Record> all = {
        {"checking proportions",
            [] {
                return with<MCheckProportionGenerator>([](auto& s) {
                    // The expected row starts with the version, so these values 1, 7, 1 are stored
                    // as 1, 1, 7, 1.
                    s.m_nQuestionType = 1;
                    s.m_nNumRange = 7;
                    s.m_nNumberFormat = 1;
                });
            },
            {1, 1, 7, 1}},
        {"solving proportions",
            [] {
                return with<MProportionsGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_nNumRange = 5;
                    s.m_nNumberFormat = 0;
                    s.m_nAnswerNumberFormat = 0;
                    s.m_bIncludeNegatives = 1;
                    // The 3 occurs once in the expected row, which pins this setting to the sixth
                    // place after the version.
                    s.m_nBinomialTerms = 3;
                    s.m_bPrimeCoefficients = 1;
                });
            },
            {1, 1, 5, 0, 0, 1, 3, 1}},
        {"similar figures",
            [] {
                return with<MSimilarFiguresGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_nNumRange = 6;
                    s.m_nNumberFormat = 1;
                    // The five flags alternate 0, 1, 0, 1, 0, so a swap of two neighbours in the
                    // file changes the stored tail.
                    s.m_bTriangles = 0;
                    s.m_bRectangles = 1;
                    s.m_bQuad = 0;
                    s.m_bExtraInfo = 1;
                    s.m_bSameOrientation = 0;
                });
            },
            {1, 1, 6, 1, 0, 1, 0, 1, 0}},
        {"fractions, decimals and percents",
            [] {
                return with<MFractionsDecimalsPercentsGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_nAccuracy = 3;
                    // The two directions of the conversion get different values, because equal
                    // ones would hide a swap of from and into.
                    s.m_nChangeFrom = 1;
                    s.m_nChangeInto = 0;
                    s.m_bBigPercents = 1;
                    s.m_bSmallPercents = 0;
                    s.m_bSpecial = 0;
                });
            },
            {1, 1, 3, 1, 0, 1, 0, 0}},
        {"percent problems",
            [] {
                return with<MPercentGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_nNumRange = 6;
                    s.m_nComplexity = 2;
                    s.m_bAbove100 = 0;
                    s.m_bBelow1 = 1;
                    s.m_bUseUnits = 1;
                });
            },
            {1, 1, 6, 2, 0, 1, 1}},
        // The rounding choice is the third member but the last stored setting.
        {"percent change",
            [] {
                return with<MPercentChangeGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_nNumRange = 7;
                    // Stored in member order the row would read 1, 1, 7, 0, 1, 0, 1. The file
                    // order moves this 0 to the end and gives 1, 1, 7, 1, 0, 1, 0.
                    s.m_nRoundTo = 0;
                    s.m_bAbove100 = 1;
                    s.m_bBelow1 = 0;
                    s.m_bUseUnits = 1;
                });
            },
            {1, 1, 7, 1, 0, 1, 0}},
        {"markup, discount and tax",
            [] {
                return with<MMarkupDiscountTaxGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_bMarkup = 1;
                    s.m_bDiscount = 0;
                    s.m_bTax = 1;
                    s.m_bUseNames = 0;
                });
            },
            {1, 1, 1, 0, 1, 0}},
        {"interest",
            [] {
                return with<MInterestGenerator>([](auto& s) {
                    s.m_nQuestionType = 1;
                    s.m_nComplexity = 1;
                    // The seven flags alternate from here on, starting and ending with 0. With the
                    // version and the two numbers before them the tail has ten values, or 40
                    // bytes.
                    s.m_bWholeYears = 0;
                    s.m_bWholePercents = 1;
                    s.m_bAnnually = 0;
                    s.m_bSemiannually = 1;
                    s.m_bQuarterly = 0;
                    s.m_bMonthly = 1;
                    s.m_bDaily = 0;
                });
            },
            {1, 1, 1, 0, 1, 0, 1, 0, 1, 0}},
    };
    return all;
}

} // namespace

// Each row goes through three steps: store and compare the tail, load into a fresh object and
// store again, then raise the version and expect a refusal. A new setting in a topic needs its
// value in the factory and in the expected row at the place where the file has it.
TEST(ProportionRecords, SettingsAreStoredInFileOrderAndANewerVersionIsRefused)
{
    for (const Record& r : records()) {
        SCOPED_TRACE(r.topic);
        std::unique_ptr<MGenerator> set = r.make();
        const QByteArray bytes = testsupport::storeRecord(*set);
        // The length of the expected row decides how much is compared. What the record holds
        // before the version is covered only by the byte comparison after reloading.
        EXPECT_EQ(tail(bytes, int(r.stored.size())), r.stored);
        // A fresh object of the same class starts with constructor values, so matching bytes later
        // show that the settings came from the record.
        std::unique_ptr<MGenerator> loaded(static_cast<MGenerator*>(set->runtimeClass()->createObject()));
        ASSERT_EQ(testsupport::loadRecord(*loaded, bytes), 0);
        EXPECT_EQ(testsupport::storeRecord(*loaded), bytes);

        // The version sits just before the settings.
        QByteArray newer = bytes;
        // With four expected values the version starts 16 bytes before the end. This holds only
        // while the expected row lists the version and every setting after it.
        const int at = newer.size() - 4 * int(r.stored.size());
        // Integers are stored low byte first, so changing this one byte turns version 1 into 2
        // while the other three stay 0.
        newer[at] = char(2);
        // The refused load gets its own object, so nothing left by the successful load can
        // influence it.
        std::unique_ptr<MGenerator> refused(static_cast<MGenerator*>(set->runtimeClass()->createObject()));
        EXPECT_THROW(testsupport::loadRecord(*refused, newer), MLoadingFutureVersionException);
    }
}

// Each preset is looked up by name, compared with its topic through its record, reopened as a
// whole object, asked for a question and finally changed by the Easy button. The order matters:
// Easy alters the settings, so the checks of the preset's own conversion or interest come first.
TEST(ProportionPresets, EachPresetIsItsTopicWithTheConversionOrInterestItFixes)
{
    struct Row
    {
        const char* preset;
        const char* topic;
        const char* directions;
    };
    const Row rows[] = {
        {"MFractionToDecimalGenerator", "MFractionsDecimalsPercentsGenerator",
            "Write each as a decimal.  Use repeating decimals when necessary."},
        {"MPercentToFractionGenerator", "MFractionsDecimalsPercentsGenerator", "Write each as a fraction."},
        {"MPercentToDecimalGenerator", "MFractionsDecimalsPercentsGenerator",
            "Write each as a decimal.  Round to the thousandths place."},
        {"MDecimalToPercentGenerator", "MFractionsDecimalsPercentsGenerator",
            "Write each as a percent.  Round to the nearest tenth of a percent."},
        {"MDecimalToFractionGenerator", "MFractionsDecimalsPercentsGenerator", "Write each as a fraction."},
        {"MCompoundInterestGenerator", "MInterestGenerator",
            "Find the total value of the investment after the time given."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.preset);
        CRuntimeClass* record = findRuntimeClass(r.preset);
        // Asserted because the next lines read the class record through this pointer.
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->baseName(), r.topic);
        EXPECT_EQ(record->schema(), 1);
        std::unique_ptr<MGenerator> preset(static_cast<MGenerator*>(record->createObject()));
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(text(preset->className()), r.preset);
        // Stored, a preset is its topic's record; reopened, it is the preset again.
        std::unique_ptr<MGenerator> topic(static_cast<MGenerator*>(createObjectByName(r.topic)));
        // The plain topic loads the preset's bytes and must write the same bytes again, so a
        // preset may not add fields of its own to the record.
        const QByteArray presetBytes = testsupport::storeRecord(*preset);
        ASSERT_EQ(testsupport::loadRecord(*topic, presetBytes), 0);
        EXPECT_EQ(testsupport::storeRecord(*topic), presetBytes);
        // Unlike the record calls, loading here is given no target object, so the class has to be
        // recovered from the stored bytes.
        const QByteArray object = testsupport::storeObject(preset.get());
        std::unique_ptr<CObject> reopened = testsupport::loadObject(object);
        ASSERT_NE(reopened, nullptr);
        // Comparing class records catches a preset that comes back as its plain topic, which equal
        // settings alone would not show.
        EXPECT_EQ(reopened->runtimeClass(), record);

        // The fixed seed gives each preset the same question on every run.
        seedRandom(12);
        std::unique_ptr<MQuestion> q(preset->generateOne());
        ASSERT_NE(q, nullptr);
        // The wording depends on the conversion or interest the preset fixes, so it is compared
        // before Easy is applied.
        EXPECT_EQ(text(preset->standardDirections()), r.directions);
        // The dialog's buttons are the topic's own: Easy turns any of them into its first form.
        proportiontest::applyPreset(*preset, proportiontest::Preset::Easy);
        // Easy may change the settings but not the object's class, so the name must still be the
        // preset's.
        EXPECT_EQ(text(preset->className()), r.preset);
    }
}

} // namespace test_proportionrecords
