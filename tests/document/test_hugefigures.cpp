// Stored figures whose coordinates reach the ends of the double range: saved in an assignment and
// opened again, they lay out, paginate and paint wherever a question holds a figure (inline in the
// problem, inside a stacked list, as the work figure, as the multiple-choice figure, in a choice),
// with no arithmetic past the int range and a page count that stays near the number of questions.
// Values that are not numbers at all never get that far: no such file is written or read.
#include "document/manswerlayout.h"
#include "document/mdocument.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/painting/mfonts.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include "documenttestsupport.h"
#include "fixedtopic.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace test_hugefigures {

namespace {

struct Corners
{
    const char* name;
    double x1, y1, x2, y2;
};

MShape* figure(const Corners& c)
{
    auto* shape = new MShape;
    shape->addChild(new MSimpleLineSegment(c.x1, c.y1, c.x2, c.y2));
    shape->addChild(new MSimpleLineSegment(0, 0, 300, 200));
    return shape;
}

MMathList inlineFigure(const Corners& c)
{
    MMathList list;
    list.append(MMathObject(CString("Look: ")));
    list.appendShape(figure(c));
    return list;
}

// Every place of a question that lays out a figure, in two questions of each format.
QList<MExpQuestion*> questionsWith(const Corners& c)
{
    QList<MExpQuestion*> out;
    for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
        auto* plain = new MExpQuestion;
        plain->setProblem(inlineFigure(c));
        auto* stacked = new MExpQuestion;
        MVerticalList lines;
        lines.addLine(inlineFigure(c));
        lines.addLine(inlineFigure(c));
        MMathList problem;
        problem.append(MMathObject(lines));
        stacked->setProblem(problem);
        for (MExpQuestion* q : {plain, stacked}) {
            q->setAnswerFormat(format);
            q->setWorkShape(figure(c));
            q->setAnswerShape(figure(c));
            q->setAlwaysShowWorkShape(1);
            if (format == MQuestion::MultipleChoice)
                q->setMultipleChoiceShape(figure(c));
            for (int i = 0; i < 4; ++i)
                q->setChoice(i, i == 1 ? inlineFigure(c) : MMathList(MMathObject(MExpression(i))), i == 0);
            q->setSpecialAnswer(inlineFigure(c));
            q->setDuplicateKey(6969, out.size());
            out << q;
        }
    }
    return out;
}

} // namespace

class HugeFigureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        preferences().setDefaults();
        preferences().Margins = MIntRect(720, 720, 720, 720);
        MDocument::setMessageSink([this](const QString&, const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        MDocument::setMessageSink(nullptr);
        preferences().setDefaults();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Saved with one set of the questions, then opened again; false when either is refused.
    bool saveAndOpen(const Corners& c, MDocument& opened)
    {
        MDocument document;
        document.resetToNew();
        auto* set = new MFixedTopic;
        for (MExpQuestion* q : questionsWith(c))
            EXPECT_TRUE(set->acceptQuestion(q));
        document.appendSet(set);
        document.renumberQuestions();
        return document.saveToFile(path("huge.zt-qmr")) && opened.openFile(path("huge.zt-qmr"));
    }

    QTemporaryDir dir;
    QStringList messages;
};

namespace {

constexpr double kBig = 1e308;
constexpr double kLargest = std::numeric_limits<double>::max();

} // namespace

TEST_F(HugeFigureTest, FiguresAtTheEndsOfTheRangeLayOutPaginateAndPaint)
{
    const Corners cases[] = {
        {"both corners far out", -kBig, -kBig, kBig, kBig},
        {"far left and down only", -kBig, -kBig, 0, 0},
        {"far right and up only", 0, 0, kBig, kBig},
        {"a point far away", kBig, -kBig, kBig, -kBig},
        {"the largest double", -kLargest, kLargest, kLargest, -kLargest},
        {"just past the int range", -3e9, -3e9, 3e9, 3e9},
    };
    for (const Corners& c : cases) {
        SCOPED_TRACE(c.name);
        MDocument opened;
        ASSERT_TRUE(saveAndOpen(c, opened)) << messages.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(opened.setCount(), 1);
        ASSERT_EQ(opened.setAt(0)->questionCount(), 4);
        for (bool withKey : {false, true}) {
            const double pages = opened.measurePageCount(withKey, false);
            // A figure larger than the paper gets a page of its own, never more.
            EXPECT_GE(pages, 1.0);
            EXPECT_LE(pages, withKey ? 9.0 : 5.0);
        }
        QImage image(40, 50, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        setupPainter(&painter, 0, 0.002);
        const int last = opened.pagesToPrint(AnswerSheet, true);
        EXPECT_GE(last, 1);
        EXPECT_LE(last, 9);
        for (int page = 1; page <= last; ++page)
            opened.paintPage(&painter, page);
    }
}

TEST_F(HugeFigureTest, FiguresThatAreNotNumbersAreRefusedWhenOpened)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Corners cases[] = {
        {"not a number", nan, 0, 1, 1},
        {"infinite", 0, -inf, 1, 1},
    };
    for (const Corners& c : cases) {
        SCOPED_TRACE(c.name);
        MDocument opened;
        EXPECT_FALSE(saveAndOpen(c, opened));
    }
}

} // namespace test_hugefigures
