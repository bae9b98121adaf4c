// The golden picture of a seeded solids question, multiple choice with the answer shown, and samples
// of every kind and question for looking at.
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "testsupport.h"
#include "topics/geometry/msolidsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage render(MQuestion& q)
{
    const MIntRect r = q.pixelBounds(100, false);
    QImage image(r.right - r.left + 1, r.bottom - r.top + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint origin(-r.left, -r.top);
    deviceToLogicalPoint(&painter, origin);
    q.paintQuestion(&painter, origin, false, true, false);
    return image;
}

} // namespace

TEST(SolidsPictures, ALabelledPyramidForItsSurfaceArea)
{
    MPreferences::instance().setNumChoices(5);
    MSolidsGenerator g;
    std::fill(std::begin(g.m_bFigures), std::end(g.m_bFigures), 0);
    g.m_bFigures[MSolidsSettings::SquarePyramid - 1] = 1;
    g.m_nComplexity = MSolidsSettings::SurfaceArea;
    g.settingsToDialog();
    seedRandom(8);
    std::unique_ptr<MQuestion> q(g.generateQuestion());
    q->setAnswerFormat(MQuestion::MultipleChoice);
    q->setAnswersRevealed(true);
    q->setNumber(3);
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(render(*q),
        testsupport::sourceDir() + "/tests/topics/geometry/golden/solids_square_pyramid_area_choice.png",
        &message))
        << message.toStdString();
}

// Not a golden: writes a question of every kind for each question under KELBOR_GEOMETRY_SAMPLES.
TEST(SolidsPictures, SamplesForLookingAt)
{
    const QByteArray dir = qgetenv("KELBOR_GEOMETRY_SAMPLES");
    if (dir.isEmpty())
        GTEST_SKIP() << "written on request (KELBOR_GEOMETRY_SAMPLES)";
    MPreferences::instance().setNumChoices(5);
    for (int ask = 0; ask < 3; ++ask)
        for (int kind = 1; kind <= MSolidsSettings::KindCount; ++kind) {
            if (!MSolidsSettings::kindUsable(kind, ask, MSolidsSettings::Diagram))
                continue;
            MSolidsGenerator g;
            std::fill(std::begin(g.m_bFigures), std::end(g.m_bFigures), 0);
            g.m_bFigures[kind - 1] = 1;
            g.m_nComplexity = ask;
            g.setAnswerFormat(MQuestion::MultipleChoice);
            seedRandom(unsigned(kind));
            std::unique_ptr<MQuestion> q(g.generateQuestion());
            q->setAnswersRevealed(true);
            render(*q).save(
                QString::fromLatin1(dir) + QStringLiteral("/solids_%1_%2.png").arg(ask).arg(kind));
        }
}
