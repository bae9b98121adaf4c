// Solids painted offscreen: golden images of a prism and a cone with their hidden and marked parts
// and a labelled net, and ink that stays inside every solid's reported bounds.
//
// Golden images live in tests/Common/solids/golden/.  To regenerate them after an intended change of
// the drawing, run scripts/regenerate-goldens.sh (it sets KELBOR_REGENERATE_GOLDEN=1).
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mprism.h"
#include "solids/mpyramid.h"
#include "solids/mrectangularsolids.h"
#include "solids/msphere.h"
#include "solids/mtriangularprismex.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include "goldenimage.h"
#include "solidtest.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_solidpainting {

using namespace solidtest;

namespace {

MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

// A white image showing the figure's bounds plus a margin, 0.1 pixel per twip, y up.
struct Canvas
{
    // One pixel covers 10 twips, so the limits that ink() returns move in steps of 10.
    static constexpr double kScale = 0.1;
    // In twips, 20 pixels on each side. It must stay wider than the slack of 30 twips in
    // InkStaysInsideTheBounds, because ink outside the box has to land on the image to be noticed.
    static constexpr int kMargin = 200;

    QImage image;
    MIntRect box;

    // Keeps only the box and the finished picture, no reference to the figure, so a temporary
    // figure may be passed in.
    explicit Canvas(const MGeometryElement& figure)
        : box(figure.boundingRect())
    {
        // A box 1000 twips wide gives (1000 + 400) * 0.1 = 140 pixels. Rounding up keeps a last,
        // partly covered pixel.
        const int w = int(std::ceil((box.right - box.left + 2 * kMargin) * kScale));
        const int h = int(std::ceil((box.top - box.bottom + 2 * kMargin) * kScale));
        image = QImage(w, h, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and ink() takes everything that is not pure white
        // for ink.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The window starts at the top edge and has a negative height, which turns y upward. Its
        // size comes from the rounded pixel counts, not from the box, so that a pixel stays 10
        // twips on both axes.
        painter.setWindow(QRect(box.left - kMargin, box.top + kMargin, int(w / kScale), -int(h / kScale)));
        painter.setViewport(0, 0, w, h);
        figure.paint(&painter, nullptr, false);
    }

    // The inked pixels as twips (left, right, bottom, top); false on a blank image.
    bool ink(double& l, double& r, double& b, double& t) const
    {
        // The starting values lose against the first inked pixel; a maxX still at -1 afterwards
        // means that there was none.
        int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // The comparison is exact, so the faintest antialiased edge pixel counts as ink.
            for (int x = 0; x < image.width(); ++x)
                if (row[x] != qRgb(255, 255, 255))
                    minX = qMin(minX, x), maxX = qMax(maxX, x), minY = qMin(minY, y), maxY = qMax(maxY, y);
        }
        if (maxX < 0)
            return false;
        const double left0 = box.left - kMargin, top0 = box.top + kMargin;
        l = left0 + minX / kScale;
        // The + 1 takes in the whole width of the last pixel: with box.left 0 and maxX 29 the
        // right limit is -200 + 30 / 0.1 = 100 twips.
        r = left0 + (maxX + 1) / kScale;
        t = top0 - minY / kScale;
        // Rows count downward, so the largest row gives the bottom limit.
        b = top0 - (maxY + 1) / kScale;
        return true;
    }
};

std::unique_ptr<MShape> labelledPrism()
{
    auto p = std::make_unique<MPrism>(*centredRectangle(), 1400, 40, 0, "P");
    p->labelBaseSide(4, letter("l"), 0, MPrism::OnVisibleBaseSide);
    p->labelBaseSide(3, letter("w"), 0, MPrism::OnVisibleBaseSide);
    p->labelLateralEdge(letter("h"), 0.5, 0, false);
    return p;
}

std::unique_ptr<MShape> coneWithAltitude()
{
    auto c = std::make_unique<MCone>(2400, 1000, 65, "K");
    c->addAltitude("", true, 1.0);
    c->addRadiusLabel(letter("r"));
    return c;
}

std::unique_ptr<MShape> labelledNet()
{
    // Seeded before the prism is built, so that random choices on the way to the net repeat on
    // every run and the picture can match its golden image.
    seedRandom(6);
    const MTriangularPrismEx prism(900, 1200, 1500, 2500, "T");
    return prism.buildNet(letter("a"), letter("b"), letter("c"), letter("h"), letter("d"),
        MTriangularPrismEx::NetOnLongestSide, nullptr);
}

struct Golden
{
    // Serves as the stem of the image file and as the label in failure messages, so renaming an
    // entry means renaming its image.
    const char* name;
    std::function<std::unique_ptr<MShape>()> make;
};
// GoldenImages uses the first entry a second time, for its shifted picture.
const Golden kGoldens[] = {
    {"prism_hidden_edges", labelledPrism},
    {"cone_altitude", coneWithAltitude},
    {"triangular_prism_net", labelledNet},
};

QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/Common/solids/golden/" + name + ".png";
}

} // namespace

TEST(SolidPictures, GoldenImages)
{
    for (const Golden& g : kGoldens) {
        const Canvas canvas(*g.make());
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(canvas.image, goldenPath(g.name), &message))
            << g.name << ": " << message.toStdString();
    }
    // Placed after the loop so that every figure has been through matchesGolden, and before the
    // shifted picture, which must not be taken for a new golden image.
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden images written";
    // The comparison notices a figure moved by a few pixels.
    const Canvas canvas(*kGoldens[0].make());
    QString message;
    // Three pixels are 30 twips. A tolerance wide enough to accept this would make the matches
    // above worth little.
    EXPECT_FALSE(testsupport::matchesGolden(
        testsupport::shifted(canvas.image, 3, 0), goldenPath(kGoldens[0].name), &message));
}

TEST(SolidPictures, InkStaysInsideTheBounds)
{
    std::vector<std::pair<const char*, std::function<std::unique_ptr<MShape>()>>> figures;
    for (const Golden& g : kGoldens)
        figures.emplace_back(g.name, g.make);
    figures.emplace_back(
        "turned prism", [] { return std::make_unique<MPrism>(*centredRectangle(), 900, 0, -35, "P"); });
    figures.emplace_back(
        "pyramid", [] { return std::make_unique<MPyramid>(*centredRectangle(), 1800, 35, "Q"); });
    figures.emplace_back("box with marks", [] {
        auto b = std::make_unique<MRectangularPrism>(1000, 1600, 900, 15, 45, 0, "R", false);
        b->addBaseRightAngleBrackets(0.75, 255);
        b->addBaseTicks(1, 2, 1, 255);
        return b;
    });
    figures.emplace_back("sphere", [] {
        auto s = std::make_unique<MSphere>(1000, 70, "S");
        s->addRadius();
        return s;
    });
    figures.emplace_back("cylinder", [] {
        auto c = std::make_unique<MCylinder>(1800, 800, 65, "C");
        c->addDiameter();
        c->addHeightLabel(letter("h"), true, 0, 40);
        return c;
    });
    // Lines are bounded by their points, not their width: allow half the widest pen and a pixel.
    const double slack = 20 + 1 / Canvas::kScale;
    for (const auto& [name, make] : figures) {
        const auto figure = make();
        const Canvas canvas(*figure);
        double l = 0, r = 0, b = 0, t = 0;
        // A blank picture ends the test here, since the limits would still be zero and the
        // comparisons below would mean nothing.
        ASSERT_TRUE(canvas.ink(l, r, b, t)) << name;
        // With a slack of 20 + 10 = 30 twips, a box starting at 0 accepts ink from -30 on. Ink may
        // stop short of the box, only overshoot fails.
        EXPECT_GE(l, canvas.box.left - slack) << name;
        EXPECT_LE(r, canvas.box.right + slack) << name;
        EXPECT_GE(b, canvas.box.bottom - slack) << name;
        EXPECT_LE(t, canvas.box.top + slack) << name;
    }
}

} // namespace test_solidpainting
