// The labels of every plane the chapter draws, as painted: no letter or name meets another label, a
// number of a scale or its row or column, an axis, a line or a dot, in both question forms.
#include "coordinatetopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "graphs/mgraphclearance.h"
#include "notation/mlabel.h"
#include "topics/coordinates/mgraphlinegenerator.h"
#include "topics/coordinates/mlinearequationsgenerator.h"
#include "topics/coordinates/mplottingpointsgenerator.h"
#include "topics/coordinates/mslopegenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_figurelabels {

namespace {

// Walks the list in order and appends each item's shape to out, descending into the lines of a
// vertical list by calling itself. Items that hold neither are passed over. The list keeps
// ownership, so the pointers last only as long as the question does.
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

} // namespace

TEST(PlaneLabels, NoLabelMeetsAnotherANumberOrTheInk)
{
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* topic;
        std::function<MGenerator*()> make;
    };
    // Factories rather than ready generators: both answer formats start with a fresh one, so no
    // setting carries over.
    const Row rows[] = {
        {"graphing lines", [] { return new MGraphLineGenerator; }},
        {"linear equations", [] { return new MLinearEquationsGenerator; }},
        {"plotting points", [] { return new MPlottingPointsGenerator; }},
        {"slope", [] { return new MSlopeGenerator; }},
    };
    int figures = 0;
    for (const Row& r : rows)
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g(r.make());
            g->setAnswerFormat(format);
            // Seeded for each pass, so a failing row and question number can be reproduced without
            // running the other rows.
            seedRandom(unsigned(8300 + format));
            for (int i = 0; i < 15; ++i) {
                std::unique_ptr<MQuestion> q(g->generateQuestion());
                // The cast is unchecked; the assertion below catches only a null question.
                const auto* eq = static_cast<const MExpQuestion*>(q.get());
                ASSERT_TRUE(eq);
                // Any of these three may be null, as when a question has no work plane; the loop
                // over the figures skips those.
                std::vector<const MShape*> shown {
                    eq->answerShape(), eq->workShape(), eq->multipleChoiceShape()};
                shapesOf(eq->problemRef(), shown);
                for (int c = 0; c < 5; ++c)
                    shapesOf(eq->choiceRef(c), shown);
                for (const MShape* figure : shown) {
                    if (!figure)
                        continue;
                    ++figures;
                    const std::vector<MLabelClash> clashes = graphLabelClashes(*figure, MClearance {});
                    EXPECT_TRUE(clashes.empty())
                        << r.topic << " #" << i << " " << (clashes.empty() ? "" : clashes.front().what);
                }
            }
        }
    // Keeps the test from passing with nothing drawn: 4 topics in 2 formats with 15 questions each
    // make 120 questions, which must show more than 200 figures together.
    EXPECT_GT(figures, 200);
}

} // namespace test_figurelabels
