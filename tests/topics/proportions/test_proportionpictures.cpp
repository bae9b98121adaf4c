// Golden pictures of one seeded question of each proportion and percent topic, in multiple choice
// with the answers shown.
#include "proportiontopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test_proportionpictures {

// Each row makes its generator by class name, draws one question under the row's own seed and
// compares the rendering with the golden file named after the row. The seed is set directly before
// generating, so adding or reordering rows leaves the other pictures as they are.
TEST(ProportionPictures, OneQuestionOfEachTopic)
{
    MPreferences::instance().setNumChoices(5);
    struct Picture
    {
        const char* name;
        const char* className;
        unsigned seed;
    };
    const Picture pictures[] = {
        {"checkproportion", "MCheckProportionGenerator", 3},
        {"proportions", "MProportionsGenerator", 5},
        {"similarfigures", "MSimilarFiguresGenerator", 7},
        {"fractionsdecimalspercents", "MFractionToDecimalGenerator", 4},
        {"percent", "MPercentGenerator", 2},
        {"percentchange", "MPercentChangeGenerator", 6},
        {"markupdiscounttax", "MMarkupDiscountTaxGenerator", 8},
        {"interest", "MCompoundInterestGenerator", 9},
    };
    for (const Picture& p : pictures) {
        std::unique_ptr<CObject> object(createObjectByName(p.className));
        auto* g = dynamic_cast<MGenerator*>(object.get());
        // The cast gives null both when no object was made and when it is not a generator, so the
        // test stops here before the pointer is used. The object pointer keeps ownership.
        ASSERT_NE(g, nullptr) << p.className;
        seedRandom(p.seed);
        std::unique_ptr<MQuestion> q(g->generateQuestion());
        // Format, revealed answers and number are set on the finished question but before
        // rendering, because the picture shows them.
        q->setAnswerFormat(MQuestion::MultipleChoice);
        q->setAnswersRevealed(true);
        q->setNumber(3);
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
            testsupport::sourceDir() + "/tests/topics/proportions/golden/" + p.name + ".png", &message))
            << p.name << ": " << message.toStdString();
    }
}

} // namespace test_proportionpictures
