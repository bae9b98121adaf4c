// An outside checker of the centre-and-spread questions: the numbers are read back from the printed
// data list (its labels, as a student reads them) and Python rebuilds the key from them with exact
// fractions; the choices must be distinct and written like the key.
#include "oraclesupport.h"
#include "testsupport.h"

#include "Common/statistics/mchart.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/statistics/mcenterandspreadgenerator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>
#include <string>

namespace {

using S = MCenterAndSpreadSettings;

int caseCount()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 18);
}

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

std::string printed(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += text(list.itemAt(i)->text());
    return out;
}

// The numbers the figure prints, in drawing order: every label that reads as a number.
std::string printedNumbers(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    const MShape* figure = item ? item->shape() : nullptr;
    if (!figure)
        return std::string();
    MShape copy(*figure);
    MShape labels;
    extractLabels(copy, &labels);
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    std::string out;
    for (int i = 0; i < labels.childCount(); ++i) {
        const auto* label = labels.childAtAs<MLabel>(i);
        if (!label)
            continue;
        const std::string t = printed(label->content());
        if (number.match(QString::fromStdString(t)).hasMatch())
            out += (out.empty() ? "" : ";") + t;
    }
    return out;
}

} // namespace

TEST(StatisticsOracle, CenterAndSpreadKeysAgreeWithThePrintedData)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const std::vector<std::vector<int>> measureSets
        = {{S::Mode}, {S::Median}, {S::Mean}, {S::Range}, {S::LowerQuartile, S::UpperQuartile},
            {S::InterquartileRange}, {S::MeanAbsoluteDeviation}, {S::Median, S::Mean},
            {S::Mode, S::Median, S::Mean, S::Range, S::LowerQuartile, S::UpperQuartile, S::InterquartileRange,
                S::MeanAbsoluteDeviation}};
    const int n = caseCount();
    int cases = 0;
    for (int c = 0; c < n; ++c) {
        MCenterAndSpreadGeneratorQMR set;
        const std::vector<int>& measures = measureSets[size_t(c) % measureSets.size()];
        for (int i = 0; i < S::kMeasureCount; ++i)
            set.m_bFind[i] = 0;
        for (int m : measures)
            set.m_bFind[m] = 1;
        for (int i = 0; i < S::kGivenCount; ++i)
            set.m_bGiven[i] = i == (c / 9) % 2 ? 1 : 0; // the list of numbers or the table of values
        set.m_nDataSize = c % 3;
        set.m_bSortData = (c / 18) % 2;
        seedRandom(unsigned(9000 + c));
        seedStatisticsEngine(quint32(9000 + c));
        std::unique_ptr<MQuestion> made(set.generateQuestion());
        auto* q = dynamic_cast<MExpQuestion*>(made.get());
        ASSERT_NE(q, nullptr);
        ASSERT_FALSE(q->hasInvalidContent()) << "case " << c;
        std::string line = "cs|";
        for (int m : measures)
            line += std::to_string(m) + " ";
        line += "|" + printedNumbers(*q) + "|" + printed(q->choiceRef(q->correctIndex()));
        for (int i = 0; i < 5; ++i)
            line += "|" + printed(q->choiceRef(i));
        oracle.cases() << line << '\n';
        ++cases;
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(
        (testsupport::sourceDir() + "/tests/topics/statistics/check_centerandspread.py").toStdString())));
    EXPECT_GT(cases, 0);
}
