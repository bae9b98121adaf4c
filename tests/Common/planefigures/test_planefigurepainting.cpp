// Plane figures painted offscreen: golden images of typical figures, and ink that stays inside every
// figure's reported bounds.
//
// Golden images live in tests/Common/planefigures/golden/.  To regenerate them after an intended
// change of the drawing, run scripts/regenerate-goldens.sh (it sets KELBOR_REGENERATE_GOLDEN=1).
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mparallelandtransversal.h"
#include "planefigures/mpolyline.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mspiral.h"
#include "planefigures/mtrapezoid.h"
#include "planefigures/mtriangle.h"

#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include "goldenimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_planefigurepainting {

namespace {

// Paints plane figures into offscreen images and tests the pixels in two ways. Builder functions
// return finished figures, and Canvas takes such a figure, sizes an image from its reported bounds
// and paints it at once. The first test compares those images with stored pictures; the second has
// Canvas turn the inked pixels back into twips and checks them against the bounds. The same
// builders feed both tests, so a change to one of them alters its golden image as well.
MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

// A white image showing the figure's bounds plus a margin, 0.1 pixel per twip, y up.
struct Canvas
{
    static constexpr double kScale = 0.1;
    // In twips, so 20 pixels on each side. Ink that leaves the bounds lands in this border, where
    // it can be measured, instead of being clipped.
    static constexpr int kMargin = 200;

    QImage image;
    // Kept after painting because ink() needs it to turn pixels back into twips.
    MIntRect box;

    explicit Canvas(const MGeometryElement& figure)
        : box(figure.boundingRect())
    {
        // A figure 1800 twips wide gives (1800 + 400) * 0.1 = 220 pixels; rounding up keeps a
        // partly covered last pixel.
        const int w = int(std::ceil((box.right - box.left + 2 * kMargin) * kScale));
        const int h = int(std::ceil((box.top - box.bottom + 2 * kMargin) * kScale));
        image = QImage(w, h, QImage::Format_ARGB32);
        // A new QImage has undefined content, and ink() counts a pixel as inked when it is not
        // pure white.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The window starts at the top left corner and has a negative height, which turns y
        // upwards. Its size comes from the rounded pixel counts, not from the box, so that
        // rounding up does not stretch the scale.
        painter.setWindow(QRect(box.left - kMargin, box.top + kMargin, int(w / kScale), -int(h / kScale)));
        painter.setViewport(0, 0, w, h);
        figure.paint(&painter, nullptr, false);
    }

    // The inked pixels as twips (left, right, bottom, top); false on a blank image.
    bool ink(double& l, double& r, double& b, double& t) const
    {
        // The minima start high and the maxima at -1, so the first inked pixel replaces them, and
        // a maxX still below 0 means that none was found.
        int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] != qRgb(255, 255, 255))
                    minX = qMin(minX, x), maxX = qMax(maxX, x), minY = qMin(minY, y), maxY = qMax(maxY, y);
        }
        // The four results keep their old values in this case, so callers must test the return
        // value first.
        if (maxX < 0)
            return false;
        const double left0 = box.left - kMargin, top0 = box.top + kMargin;
        l = left0 + minX / kScale;
        // The + 1 takes the far edge of the last pixel: with box.left at 0, pixel 20 covers 0 to
        // 10 twips.
        r = left0 + (maxX + 1) / kScale;
        // Image rows count downwards, so the smallest row gives the top and the largest the
        // bottom.
        t = top0 - minY / kScale;
        b = top0 - (maxY + 1) / kScale;
        return true;
    }
};

// The apex stands at x = 1300 * cos 50 = 835.6, between the ends of the base, so the altitude from
// vertex 2 falls inside the triangle. In units of 100 the base is labelled 18.
std::unique_ptr<MShape> labelledTriangle()
{
    auto t = MTriangle::fromSidesAndAngle(1800, 50, 1300, "T");
    t->labelVertices("ABC", "", 12, 40);
    t->addAltitude(2, true);
    t->labelSideLengths(1, 100);
    t->style.setWidth(20);
    return t;
}

// Angles 2 and 6 get arcs in different colours and angles 1 and 5 get number labels, so a mix-up
// in the numbering of the angles shows in the picture.
std::unique_ptr<MShape> parallelsAndTransversal()
{
    auto f = std::make_unique<MParallelAndTransversal>(2, 700, 0, 2400, 60, "n");
    f->addParallelMarks(1, -1, 1.0, 0);
    f->addAngleArcs(1, f->angle(2), 0, 1.0, "a2", 0x0000FF);
    f->addAngleArcs(2, f->angle(6), 0, 1.0, "a6", 0xAA0000);
    addAngleLabel(*f, letter("1"), f->angle(1), 20, LabelRadial, "l1", true);
    addAngleLabel(*f, letter("5"), f->angle(5), 20, LabelRadial, "l5", true);
    return f;
}

// The diameter has its own line style and colour, which must not spread to the radius or the
// circle.
std::unique_ptr<MShape> circleWithRadiusAndDiameter()
{
    auto c = std::make_unique<MCircle>(0, 0, 900, "c");
    c->circle()->style.setWidth(20);
    c->addCenter();
    MLineSegment* r = c->addRadius(35, "r");
    addLineLabel(*r, letter("r"), true, 0.5, 0, LabelRadial, "", false);
    MLineSegment* d = c->addDiameter(160, "d");
    d->segment()->style.setLineStyle(1);
    d->segment()->style.setColor(0xAA0000, 255);
    return c;
}

std::unique_ptr<MShape> spiral()
{
    auto s = std::make_unique<MSpiral>(0, 900, 40, 1000, "s");
    s->curve()->style.setWidth(25);
    s->addEndArrow(1.5);
    return s;
}

struct Golden
{
    // Serves as the file name of the golden image and as the label in failure messages.
    const char* name;
    // Called anew for each use, so the tests do not share a figure.
    std::function<std::unique_ptr<MShape>()> make;
};
const Golden kGoldens[] = {
    {"labelled_triangle", labelledTriangle},
    {"parallels_and_transversal", parallelsAndTransversal},
    {"circle_radius_diameter", circleWithRadiusAndDiameter},
    {"spiral", spiral},
};

QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/Common/planefigures/golden/" + name + ".png";
}

} // namespace

TEST(PlaneFigurePictures, GoldenImages)
{
    for (const Golden& g : kGoldens) {
        // The figure lives just until this statement ends. That is enough, because Canvas paints
        // in its constructor and keeps only the image and the box.
        const Canvas canvas(*g.make());
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(canvas.image, goldenPath(g.name), &message))
            << g.name << ": " << message.toStdString();
    }
    // In regenerating mode the test must stop here, because the check below expects a mismatch and
    // makes sense only when images are compared.
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden images written";
    // The comparison notices a figure moved by a few pixels.
    const Canvas canvas(*kGoldens[0].make());
    QString message;
    // Guards against a tolerance so loose that the loop above would pass anything; 3 pixels are 30
    // twips.
    EXPECT_FALSE(testsupport::matchesGolden(
        testsupport::shifted(canvas.image, 3, 0), goldenPath(kGoldens[0].name), &message));
}

TEST(PlaneFigurePictures, InkStaysInsideTheBounds)
{
    std::vector<std::pair<const char*, std::function<std::unique_ptr<MShape>()>>> figures;
    // The golden figures are reused, and the ones added below have no stored picture because this
    // test needs only their bounds.
    for (const Golden& g : kGoldens)
        figures.emplace_back(g.name, g.make);
    figures.emplace_back("rectangle with brackets", [] {
        auto r = std::make_unique<MRectangle>(600, 1000, "R");
        r->addRightAngleBrackets(1, 0);
        r->labelVertices("PQRS", "", 12, 30);
        return r;
    });
    figures.emplace_back("trapezoid with marks", [] {
        auto t = MTrapezoid::fromAngle(1500, 70, 800, 700, "Z");
        t->addParallelMarks(0);
        t->addAltitude(0.6, true, 1);
        return t;
    });
    // A zigzag from x = 0 to 1500 with y switching between 0 and 400, so the arrows at the ends
    // sit on slanted lines and may stick out in both directions.
    figures.emplace_back("polyline with arrows", [] {
        auto l = std::make_unique<MPolyLine>("l");
        for (int i = 0; i < 6; ++i)
            l->addPoint(MPoint(i * 300, (i % 2) * 400));
        l->addStartArrow(1);
        l->addEndArrow(1);
        return l;
    });
    // Lines are bounded by their points, not their width: allow half the widest pen and a pixel.
    const double slack = 20 + 1 / Canvas::kScale;
    for (const auto& [name, make] : figures) {
        const auto figure = make();
        const Canvas canvas(*figure);
        double l = 0, r = 0, b = 0, t = 0;
        // A blank image would leave the zeros in place and could pass the comparisons below, so it
        // has to fail here.
        ASSERT_TRUE(canvas.ink(l, r, b, t)) << name;
        // The slack is 20 + 10 = 30 twips, well below the 200 of the margin, so ink that goes too
        // far is still on the image to be caught.
        EXPECT_GE(l, canvas.box.left - slack) << name;
        EXPECT_LE(r, canvas.box.right + slack) << name;
        EXPECT_GE(b, canvas.box.bottom - slack) << name;
        EXPECT_LE(t, canvas.box.top + slack) << name;
    }
}

} // namespace test_planefigurepainting
