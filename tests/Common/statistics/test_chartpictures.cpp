// Every kind of chart painted for real: a golden picture of each (looked at when it was made), and
// each printed to PDF with its texts read back by pdftotext.
//
// The pictures live in tests/Common/statistics/golden/; scripts/regenerate-goldens.sh rewrites them
// after an intended change of the drawing (KELBOR_REGENERATE_GOLDEN=1).
#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"

#include "goldenimage.h"

#include "charttest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_chartpictures {

namespace {

// Builds a sample of eight chart kinds from fixed data and checks each one as a painted picture
// and as text read from a printed page. kinds() is the one table both tests walk: an entry carries
// a name, a function that makes a finished chart, and words the page must contain. The tests call
// build afresh, so neither sees a chart the other has drawn. The data sets are function-local
// statics, made once and alive until the program ends, because the charts are given their
// addresses and outlive the lambda that makes them.
struct Kind
{
    // Serves twice: it is the file name of the golden picture, through goldenPath, and the label
    // in failure messages. Renaming an entry therefore needs its picture renamed as well.
    const char* name;
    std::function<std::unique_ptr<MChart>()> build;
    std::vector<const char*> texts; // what the page must say
};

const MDataSet& scores()
{
    // The values are out of order, and 120 stands 42 above the next one, 78. With the median, 49,
    // counted in both halves or in neither, 120 lies beyond the upper quartile plus 1.5 times the
    // quartile gap, so the box plot has an outlier to draw.
    static const MDataSet values {23, 25, 31, 44, 47, 47, 52, 68, 70, 78, 55, 61, 49, 38, 120};
    return values;
}

const MRealWorldData& months()
{
    static const MRealWorldData data = [] {
        MRealWorldData d;
        d.values = MDataSet {12, 18, 25, 31, 28, 16};
        d.title = "Rainy Days";
        d.categoryHeader = "Month";
        d.valueHeader = "Days";
        // One text for each of the six values; a bar graph given fewer texts than values prints
        // numbers instead.
        d.labels = QStringList {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
        return d;
    }();
    return data;
}

const MDataSet& scatterX()
{
    static const MDataSet x {3, 5, 6, 8, 10, 11, 13, 15, 17};
    return x;
}

const MDataSet& scatterY()
{
    // Paired by position with scatterX(), so both need the same count, nine here; a scatter plot
    // refuses to build from unequal lists.
    static const MDataSet y {130, 170, 210, 240, 300, 310, 370, 420, 470};
    return y;
}

std::vector<Kind> kinds()
{
    return {
        {"box_plot",
            [] {
                auto c = std::make_unique<MBoxWhiskersPlot>(&scores());
                c->widthInches = 4;
                c->title = "Test Scores";
                c->horizontalAxisLabel = "Points";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Test Scores", "Points"}},
        {"dot_plot",
            [] {
                // Static, like the shared sets, because the chart is handed its address and is
                // still in use after the lambda returns.
                static const MDataSet v {3, 3, 4, 5, 5, 5, 6, 8};
                auto c = std::make_unique<MDotPlot>(&v);
                c->widthInches = 3;
                c->title = "Pets per Class";
                c->horizontalAxisLabel = "Pets";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Pets per Class", "Pets"}},
        {"bar_graph",
            [] {
                auto c = std::make_unique<MBarGraph>(&months(), Qt::blue);
                // The suggestion is asked of the chart before it is built, and the sizes must be
                // set before build() lays out the parts.
                c->widthInches = c->suggestedWidth() * 2;
                c->heightInches = 2;
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Rainy Days", "Month", "Days", "Jan", "Jun"}},
        {"line_graph",
            [] {
                auto c = std::make_unique<MLineGraphChart>(&months(), Qt::blue);
                c->widthInches = 2.5;
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Rainy Days", "Month", "Mar"}},
        {"scatter_plot",
            [] {
                auto c = std::make_unique<MScatterPlot>(&scatterX(), &scatterY(), Qt::black);
                c->title = "Study and Scores";
                c->horizontalAxisLabel = "Hours";
                c->verticalAxisLabel = "Score";
                c->build();
                // The regression takes y first and then x, the reverse of the plot's order. The
                // curve is added after build(), once the plot has a graph to draw it in.
                const MLinearRegression fit(&scatterY(), &scatterX());
                c->plotModel(fit, 0xFF0000);
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Study and Scores", "Hours"}},
        {"stem_and_leaf",
            [] {
                auto c = std::make_unique<MStemAndLeafPlot>(&scores());
                c->title = "Test Scores";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Stem", "Leaf", "Key", "Test Scores"}},
        {"frequency_table",
            [] {
                static const MDataSet v {1, 1, 2, 4, 4, 4, 5};
                auto c = std::make_unique<MFrequencyTable>(&v);
                c->title = "Siblings";
                c->horizontalAxisLabel = "Siblings";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Frequency", "Siblings"}},
        {"data_list",
            [] {
                auto c = std::make_unique<MDataList>(&months());
                // Here layoutToWidth() takes the place of build(); the child count check in the
                // golden test shows that it fills the chart.
                c->layoutToWidth(2.75);
                return std::unique_ptr<MChart>(std::move(c));
            },
            {"Rainy Days", "Month", "Days", "Apr", "31"}},
    };
}

} // namespace

TEST(ChartPictures, GoldenImageOfEveryKind)
{
    for (const Kind& kind : kinds()) {
        const std::unique_ptr<MChart> chart = kind.build();
        // An empty chart ends the test here, before a blank picture could be compared. A picture
        // that differs only marks a failure, so the loop goes on to the remaining kinds.
        ASSERT_GT(chart->childCount(), 0) << kind.name;
        QString message;
        EXPECT_TRUE(
            testsupport::matchesGolden(charttest::paint(*chart), charttest::goldenPath(kind.name), &message))
            << kind.name << ": " << message.toStdString();
    }
}

TEST(ChartPictures, PdfTextsOfEveryKind)
{
    for (const Kind& kind : kinds()) {
        const std::unique_ptr<MChart> chart = kind.build();
        bool available = false;
        const QString text = charttest::pdfText(*chart, &available);
        // The skip leaves the whole test at the first kind, as the missing program would be
        // missing for the others too.
        if (!available)
            GTEST_SKIP() << "poppler-utils are not installed";
        // A plain, case-sensitive search for a piece of the page's text, so the order in which
        // pdftotext gives the words does not matter, but a phrase such as "Rainy Days" must come
        // out unbroken.
        for (const char* want : kind.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(want)))
                << kind.name << ": " << want << " missing from\n"
                << text.toStdString();
    }
}

} // namespace test_chartpictures
