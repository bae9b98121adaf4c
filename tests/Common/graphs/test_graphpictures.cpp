// Printable graphs and number lines painted for real: golden images offscreen, and a graph written to
// PDF and read back with the poppler tools (pdftotext for the axis numbers, pdftoppm for the ink).
//
// Golden images live in tests/Common/graphs/golden/.  To regenerate them after an intended change of
// the drawing, run scripts/regenerate-goldens.sh (it sets KELBOR_REGENERATE_GOLDEN=1).
#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "graphs/mgraph.h"
#include "graphs/mgraphfeature.h"
#include "graphs/mlinegraph.h"
#include "objects/morderedpair.h"

#include "goldenimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_graphpictures {

namespace {

constexpr double kScale = 0.06; // pixels per twip
constexpr int kMargin = 150; // twips

// A white image of a box (width x height twips below its top-left corner), y up.
QImage render(int width, int height, const std::function<void(QPainter&)>& paint)
{
    const int w = int(std::ceil((width + 2 * kMargin) * kScale));
    const int h = int(std::ceil((height + 2 * kMargin) * kScale));
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWindow(QRect(-kMargin, kMargin, int(w / kScale), -int(h / kScale)));
    painter.setViewport(0, 0, w, h);
    paint(painter);
    return image;
}

MGraph shadedGraph()
{
    MGraph g(-5, 5, -5, 5, 3, 3);
    g.addFunction(MGraphFunction(MExpression("x/2-1"), 0x0000FF, 18, 10, 50));
    g.addVerticalLine(MVerticalLine(3, 0x008800, 18, 10, 60));
    g.addPoint(MGraphPoint(MOrderedPair(MExpression(-2), MExpression(3)), 0xFF0000, 18, 10));
    return g;
}

QImage graphImage(const MGraph& g)
{
    const MIntPoint size = g.paintGraph(nullptr, MIntPoint(0, 0), true);
    return render(size.x, size.y, [&](QPainter& p) { g.paintGraph(&p, MIntPoint(0, 0), false); });
}

MLineGraph intervalLine()
{
    MLineGraph line(-5, 5, 3);
    line.addInterval(MInterval(false, -MInterval::kInfinity, -2, false));
    line.addInterval(MInterval(true, 1, 3, true));
    return line;
}

QImage lineImage(const MLineGraph& line)
{
    MIntPoint at(0, 0);
    const MBoxSize box = line.draw(nullptr, at, 1);
    return render(box.width(), box.height() + box.depth(), [&](QPainter& p) {
        MIntPoint origin(0, 0);
        line.draw(&p, origin, 0);
    });
}

QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/Common/graphs/golden/" + name + ".png";
}

bool hasInkOf(const QImage& image, QRgb colour, int tolerance)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(colour)) <= tolerance
                && std::abs(qGreen(c) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(c) - qBlue(colour)) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

TEST(GraphPictures, GoldenImages)
{
    const struct
    {
        const char* name;
        QImage image;
    } goldens[] = {
        {"shaded_inequality_graph", graphImage(shadedGraph())},
        {"number_line_open_and_closed", lineImage(intervalLine())},
    };
    for (const auto& g : goldens) {
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(g.image, goldenPath(g.name), &message))
            << g.name << ": " << message.toStdString();
    }
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden images written";
    // The comparison notices a small move.
    QString message;
    EXPECT_FALSE(testsupport::matchesGolden(
        testsupport::shifted(goldens[0].image, 3, 0), goldenPath(goldens[0].name), &message));
    // The shade colour and the interval colour are on the pictures.
    EXPECT_TRUE(hasInkOf(goldens[0].image, qRgb(0xDC, 0xDC, 0xDC), 2));
    EXPECT_TRUE(hasInkOf(goldens[1].image, qRgb(10, 10, 240), 8));
}

TEST(GraphPictures, PdfReadsBack)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("graph.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        MGraph g(-4, 6, -3, 7, 3, 3);
        g.addFunction(MGraphFunction(MExpression("x"), 0x0000FF, 18, 10, 70));
        g.paintGraph(&painter, MIntPoint(720, -720), false);
    }
    QProcess text;
    text.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* n : {"-4", "-3", "6", "7", "0", "1", "5"})
        EXPECT_TRUE(out.contains(n)) << n << " missing from: " << out.toStdString();

    QProcess ppm;
    ppm.start(pdftoppm, {"-png", "-r", "40", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(ppm.waitForFinished(30000));
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // The shading, the black axes and the blue curve reached the page.
    EXPECT_TRUE(hasInkOf(page, qRgb(0xDC, 0xDC, 0xDC), 6));
    EXPECT_TRUE(hasInkOf(page, qRgb(0, 0, 0), 40));
    EXPECT_TRUE(hasInkOf(page, qRgb(255, 0, 0), 60));
}

} // namespace test_graphpictures
