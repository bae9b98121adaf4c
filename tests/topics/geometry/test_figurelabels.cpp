// The labels of every figure the chapter draws, as painted: no label meets another, nor a number of
// a scale, nor the ink of a side, rim, arc, axis or dot, at each preset and in both question forms.
#include "geometry1topicstest.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "graphs/mgraphclearance.h"
#include "notation/mlabel.h"
#include "notation/mverticallist.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/manglerelationshipsgenerator.h"
#include "topics/geometry/mcirclesgenerator.h"
#include "topics/geometry/mdistancegenerator.h"
#include "topics/geometry/mpythagoreangenerator.h"
#include "topics/geometry/mquadrilateralgenerator.h"
#include "topics/geometry/msimpleareasgenerator.h"
#include "topics/geometry/msolidsgenerator.h"
#include "topics/geometry/mtransformationsgenerator.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_figurelabels {

namespace {

using geometry1test::Preset;

// Collects shapes in reading order and calls itself for each line of a vertical list, so nested
// figures are found too. The pointers are borrowed: the list must outlive the vector.
void shapesOf(const MMathList& list, std::vector<const MShape*>& out)
{
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (item->shape())
            out.push_back(item->shape());
        else if (const MVerticalList* lines = item->verticalList())
            for (int k = 0; k < lines->lineCount(); ++k)
                shapesOf(*lines->lineAt(k), out);
    }
}

// A clash without a second label, such as one with ink, is shown with "-" in its place.
std::string described(const MLabelClash& c)
{
    return std::string(c.what) + ": " + c.label->name().constData() + " / "
        + (c.other ? c.other->name().constData() : "-");
}

} // namespace

TEST(FigureLabels, NoLabelMeetsAnotherANumberOrTheInk)
{
    // Set before any question is made, since the loop below reads choices 0 to 4 of each one.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* topic;
        // A factory and not an object, so each preset and form starts from a new generator and no
        // setting carries over from the run before.
        std::function<MGenerator*()> make;
    };
    const Row rows[] = {
        {"angle measures", [] { return new MAngleMeasureGenerator; }},
        {"angle relationships", [] { return new MAngleRelationshipsGenerator; }},
        {"circles", [] { return new MCirclesGenerator; }},
        {"distance", [] { return new MDistanceGenerator; }},
        {"Pythagorean theorem", [] { return new MPythagoreanGenerator; }},
        {"quadrilaterals", [] { return new MQuadrilateralsGenerator; }},
        {"areas", [] { return new MSimpleAreasGenerator; }},
        {"solids", [] { return new MSolidsGenerator; }},
        {"triangles", [] { return new MTriangleClassificationsGenerator; }},
        {"transformations", [] { return new MTransformationsGenerator; }},
    };
    int figures = 0;
    for (const Row& r : rows)
        for (Preset preset : {Preset::Easy, Preset::Medium, Preset::Hard})
            for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
                std::unique_ptr<MGenerator> g(r.make());
                // The preset comes first and the answer form after it, so the form under test
                // holds whatever the preset chooses.
                geometry1test::applyPreset(*g, preset);
                g->setAnswerFormat(format);
                // Topics share these seeds, but each preset and form has its own, so one run can
                // be repeated alone.
                seedRandom(unsigned(4100 + 10 * int(preset) + format));
                for (int i = 0; i < 12; ++i) {
                    std::unique_ptr<MQuestion> q(g->generateQuestion());
                    const auto* eq = static_cast<const MExpQuestion*>(q.get());
                    ASSERT_TRUE(eq);
                    std::vector<const MShape*> shown;
                    shapesOf(eq->problemRef(), shown);
                    // The choices are searched in the free response form as well, as they may hold
                    // figures of their own.
                    for (int c = 0; c < 5; ++c)
                        shapesOf(eq->choiceRef(c), shown);
                    // The key paints its answer over the work figure.
                    std::unique_ptr<MShape> key;
                    // Both shapes are copied under one parent so that labels of the answer are
                    // tested against the ink of the work figure and the other way round. The
                    // copies leave the question's own shapes alone, and key is declared outside
                    // the block because shown keeps a pointer to it.
                    if (eq->workShape() && eq->answerShape()) {
                        key = std::make_unique<MShape>();
                        key->addChild(new MShape(*eq->workShape()));
                        key->addChild(new MShape(*eq->answerShape()));
                        shown.push_back(key.get());
                    }
                    for (const MShape* figure : shown) {
                        ++figures;
                        // Runs while q and key are still alive, since shown owns nothing.
                        const std::vector<MLabelClash> clashes = graphLabelClashes(*figure, MClearance {});
                        // The message names only the first clash of a figure, so more may appear
                        // once that one is gone.
                        EXPECT_TRUE(clashes.empty())
                            << r.topic << " preset " << int(preset) << " #" << i << " "
                            << (clashes.empty() ? std::string() : described(clashes.front()));
                    }
                }
            }
    // Ten topics, three presets, two forms and twelve questions make 720 questions. Some may show
    // no figure and others several, and the floor makes sure that the search really found them.
    EXPECT_GT(figures, 700);
}

} // namespace test_figurelabels
