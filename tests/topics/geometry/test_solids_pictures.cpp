// The golden picture of a seeded solids question, multiple choice with the answer shown, and samples
// of every kind and question for looking at.
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "notation/mmathlist.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/geometry/msolidsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_solids_pictures {

namespace {

// One seeded question of one kind, multiple choice with the answer shown.
std::unique_ptr<MQuestion> seededQuestion(int kind, int ask, unsigned seed)
{
    MPreferences::instance().setNumChoices(5);
    MSolidsGenerator g;
    std::fill(std::begin(g.m_bFigures), std::end(g.m_bFigures), 0);
    g.m_bFigures[kind - 1] = 1;
    g.m_nComplexity = ask;
    g.settingsToDialog();
    seedRandom(seed);
    std::unique_ptr<MQuestion> q(g.generateQuestion());
    q->setAnswerFormat(MQuestion::MultipleChoice);
    q->setAnswersRevealed(true);
    q->setNumber(3);
    return q;
}

} // namespace

// The labelled figures: callouts, dashed measures and right-angle marks where each solid has them.
TEST(SolidsPictures, LabelledSolids)
{
    using S = MSolidsSettings;
    const struct
    {
        int kind;
        int ask;
        unsigned seed;
        // The first seed from there whose figure has this name.
        const char* figure;
        const char* file;
    } rows[] = {
        {S::SquarePyramid, S::SurfaceArea, 8, nullptr, "solids_square_pyramid_area_choice"},
        {S::TriangularPrism, S::Volume, 1, "Triangular Prism", "solids_triangular_prism_volume"},
        {S::TriangularPrism, S::SurfaceArea, 1, "Right Triangular Prism",
            "solids_right_triangular_prism_area"},
        {S::TriangularPyramid, S::Volume, 4, nullptr, "solids_triangular_pyramid_volume"},
        {S::TriangularPyramid, S::SurfaceArea, 4, nullptr, "solids_triangular_pyramid_area"},
        {S::Cone, S::Volume, 6, nullptr, "solids_cone_volume"},
        {S::Cylinder, S::SurfaceArea, 6, nullptr, "solids_cylinder_area"},
        {S::Sphere, S::Volume, 2, nullptr, "solids_sphere_volume"},
    };
    for (const auto& r : rows) {
        std::unique_ptr<MQuestion> q;
        for (unsigned seed = r.seed; seed < r.seed + 40; ++seed) {
            q = seededQuestion(r.kind, r.ask, seed);
            const auto* e = dynamic_cast<const MExpQuestion*>(q.get());
            const MShape* figure = e ? e->problemRef().singleShape() : nullptr;
            if (!r.figure || (figure && figure->name() == CString(r.figure)))
                break;
        }
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
            testsupport::sourceDir() + "/tests/topics/geometry/golden/" + r.file + ".png", &message))
            << r.file << ": " << message.toStdString();
    }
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
            testsupport::renderQuestion(*q).save(
                QString::fromLatin1(dir) + QStringLiteral("/solids_%1_%2.png").arg(ask).arg(kind));
        }
}

} // namespace test_solids_pictures
