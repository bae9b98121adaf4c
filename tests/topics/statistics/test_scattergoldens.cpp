// The scatter-plot and statistical-model sets keep their seeded questions: the record a seeded set
// stores (questions included) and their text match the golden files at the default and each preset.
// Both process-wide engines are seeded too, as the points and the choices' order draw from them.
#include "topicgoldens.h"

#include "framework/mpreferences.h"

namespace test_scattergoldens {

namespace {

void checkSeeded(const char* className, int questions)
{
    CRuntimeClass* record = findRuntimeClass(className);
    ASSERT_NE(record, nullptr) << className;
    for (int which = 0; which <= 4; ++which) {
        SCOPED_TRACE(std::string(className) + " case " + std::to_string(which));
        std::unique_ptr<MGenerator> set = topicgoldens::make(record);
        topicgoldens::applyCase(*set, which);
        seedRandom(unsigned(4100 + which));
        seedStatisticsEngine(quint32(4100 + which));
        seedShuffleEngine(quint32(4100 + which));
        topicgoldens::fill(*set, questions);
        const QByteArray bytes = testsupport::storeRecord(*set);
        const QString stem = QStringLiteral("statistics/") + QString::fromLatin1(className) + QLatin1Char('_')
            + QString::number(which);
        topicgoldens::expectGolden(stem + QStringLiteral(".rec"), bytes);
        topicgoldens::expectGolden(stem + QStringLiteral(".txt"), topicgoldens::questionText(*set));
    }
}

} // namespace

TEST(ScatterGoldens, SeededQuestionsStayTheSame)
{
    // The number of choices shown is the preference's; other tests change it.
    const int shown = MPreferences::instance().numChoices();
    MPreferences::instance().setNumChoices(4);
    for (const char* name : {"MScatterPlotsQMRGenerator", "MCorrelationQMRGenerator",
             "MFindLinearRegressionQMRGenerator", "MApplyingStatModelsQMRGenerator"})
        checkSeeded(name, 3);
    MPreferences::instance().setNumChoices(shown);
}

} // namespace test_scattergoldens
