// An outside checker of the scatter-plot and statistical-model questions: what the problem prints
// (the table's numbers with their places, or the plot's dots and axis numbers; the model, the
// questions) goes to Python, which rebuilds the correlation, the relationship, the line of best fit
// and the model's predictions with numpy and judges the key and the choices.
#include "archivesupport.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/statistics/mscatterplotsgenerator.h"
#include "topics/statistics/mstatisticalmodelsgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_scatter_oracle {

namespace {

int caseCount(int fallback)
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", fallback);
}

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// A list as printed: its stacked lines joined by '/', the pieces of a wrapped line by nothing.
std::string flat(const MMathList& list, bool top)
{
    if (const MVerticalList* v = list.singleVerticalList()) {
        std::string out;
        int last = v->lineCount();
        // The empty last line of an answer prints nothing.
        while (top && last > 0 && v->lineAt(last - 1)->isEmpty())
            --last;
        for (int line = 0; line < last; ++line)
            out += (line ? (top ? "/" : " ") : "") + flat(*v->lineAt(line), false);
        return out;
    }
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += text(list.itemAt(i)->text());
    return out;
}

std::string printed(const MMathList& list)
{
    return flat(list, true);
}

std::string number(double v)
{
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// The figure a list holds (through its stacked lines), if any.
const MShape* shapeIn(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i) {
        if (const MShape* s = list.itemAt(i)->shape())
            return s;
        if (const MVerticalList* v = list.itemAt(i)->verticalList()) {
            for (int line = 0; line < v->lineCount(); ++line)
                if (const MShape* s = shapeIn(*v->lineAt(line)))
                    return s;
        }
    }
    return nullptr;
}

// Every label of a figure (after the figure's own offsets): "x@y@text" joined by ';'; dots as
// "x@y@." when asked.  A label that holds a figure (a cell of a laid-out table) gives that figure's
// labels, moved by the label's anchor.
void walk(const MShape& shape, std::string& out, bool dots, MPoint offset = MPoint(0, 0))
{
    auto at = [&offset](const MPoint& p) { return number(p.x + offset.x) + "@" + number(p.y + offset.y); };
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            if (const MShape* inner = shapeIn(label->content()))
                walk(*inner, out, dots, MPoint(offset.x + label->anchor().x, offset.y + label->anchor().y));
            else
                out += (out.empty() ? "" : ";") + at(label->anchor()) + "@" + printed(label->content());
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            if (dots)
                out += (out.empty() ? "" : ";") + at(dot->position()) + "@.";
        } else if (const auto* child = dynamic_cast<const MShape*>(e)) {
            walk(*child, out, dots, offset);
        }
    }
}

// Whether a label anywhere in the figure holds a figure of its own (a cell of a laid-out table).
bool holdsFigure(const MShape& shape)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            if (shapeIn(label->content()))
                return true;
        } else if (const auto* child = dynamic_cast<const MShape*>(e)) {
            if (holdsFigure(*child))
                return true;
        }
    }
    return false;
}

void gatherTexts(const MShape& shape, std::string& texts)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            const std::string t = printed(label->content());
            if (!t.empty())
                texts += (texts.empty() ? "" : " ") + t;
        } else if (const auto* child = dynamic_cast<const MShape*>(e)) {
            gatherTexts(*child, texts);
        }
    }
}

// The figures and sentences of a laid-out table whose cells hold figures (the two panels of a
// statistical model): the figures that hold no further figure, in reading order, and the texts
// of the other cells, joined by spaces.
void gather(const MShape& shape, std::vector<const MShape*>& figures, std::string& texts)
{
    if (!holdsFigure(shape)) {
        figures.push_back(&shape);
        return;
    }
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            if (const MShape* inner = shapeIn(label->content())) {
                gather(*inner, figures, texts);
            } else {
                const std::string t = printed(label->content());
                if (!t.empty())
                    texts += (texts.empty() ? "" : " ") + t;
            }
        } else if (const auto* child = dynamic_cast<const MShape*>(e)) {
            if (holdsFigure(*child))
                gather(*child, figures, texts);
            else
                gatherTexts(*child, texts);
        }
    }
}

// The first figure of the problem (the table, or the plot when there is no table).
const MShape* firstFigure(const MMathList& list, std::unique_ptr<MMathList>& keep)
{
    for (int i = 0; i < list.count(); ++i)
        if (const MShape* s = list.itemAt(i)->shape())
            return s;
    keep = std::make_unique<MMathList>(list);
    for (int line = 0; keep->lineAt(line) && line < 6; ++line) {
        const MMathList* l = keep->lineAt(line);
        for (int i = 0; i < l->count(); ++i)
            if (const MShape* s = l->itemAt(i)->shape())
                return s;
        if (l->isEmpty())
            break;
    }
    return nullptr;
}

std::string choices(const MExpQuestion& q)
{
    std::string out;
    for (int c = 0; c < q.choicesShown(); ++c)
        out += "|"
            + (q.choiceRef(c).canWriteBracketText(true)
                    ? printed(q.choiceRef(c))
                    : "#" + std::to_string(qHash(testsupport::storeRecord(q.choiceRef(c)))));
    return out;
}

} // namespace

TEST(ScatterOracle, KeysAgreeWithThePrintedPoints)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    struct Config
    {
        const char* name;
        bool construct, correlation, relationship, fit, graph;
    };
    // The two presets and three mixtures; the key as text in each but the drawing one, whose answer
    // text stands under the drawn graph.
    const Config configs[] = {
        {"correlation", false, true, false, false, false},
        {"fit", false, false, false, true, true},
        {"all", false, true, true, true, false},
        {"relationship", false, false, true, false, false},
        {"draw", true, true, true, false, true},
    };
    const int n = caseCount(10);
    for (int c = 0; c < n; ++c) {
        const Config& config = configs[size_t(c) % 5];
        MScatterPlotsQMRGenerator set;
        set.m_bConstruct = config.construct;
        set.m_bDescribeCorrelation = config.correlation;
        set.m_bStateModelType = config.relationship;
        set.m_bFitLine = config.fit;
        set.m_bProvideGraph = config.graph;
        set.m_nDataSize = c % 3;
        set.m_bSortData = (c / 5) % 2;
        set.m_nQuestionType = (c / 10) % 2;
        seedRandom(unsigned(7100 + c));
        seedStatisticsEngine(quint32(7100 + c));
        std::unique_ptr<MQuestion> made(set.generateQuestion());
        auto* q = dynamic_cast<MExpQuestion*>(made.get());
        ASSERT_NE(q, nullptr);
        ASSERT_FALSE(q->hasInvalidContent()) << "case " << c;
        std::unique_ptr<MMathList> keep;
        const MShape* figure = firstFigure(q->problemRef(), keep);
        ASSERT_NE(figure, nullptr) << "case " << c;
        std::string shown;
        walk(*figure, shown, true);
        std::string key;
        if (config.construct) {
            // The red text under the blank graph.
            ASSERT_NE(q->answerShape(), nullptr);
            const auto* info = dynamic_cast<const MLabel*>(q->answerShape()->findChildByName("Info"));
            ASSERT_NE(info, nullptr);
            key = printed(info->content());
        } else {
            key = printed(q->choiceRef(q->correctIndex()));
        }
        oracle.cases() << "sp|" << config.name << "|" << shown << "|" << key << "|" << q->choicesShown()
                       << (config.construct ? std::string() : choices(*q)) << '\n';
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(
        (testsupport::sourceDir() + "/tests/topics/statistics/check_scatter.py").toStdString())));
}

TEST(ScatterOracle, ModelPredictionsAgreeWithThePrintedModel)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int n = caseCount(40);
    for (int c = 0; c < n; ++c) {
        MApplyingStatModelsQMRGenerator set;
        // Every question kind in turn with one or two others, and each presentation.
        set.m_bExplainSlope = c % 5 == 0;
        set.m_bExplainYIntercept = c % 5 == 1;
        set.m_bInterpolate = c % 5 == 2 || c % 3 == 0;
        set.m_bExtrapolate = c % 5 == 3 || c % 3 == 1;
        set.m_bApproximateXGivenY = c % 5 == 4 || c % 3 == 2;
        set.m_bProvideData = (c / 5) % 2;
        set.m_bProvideScatterPlot = (c / 10) % 2;
        set.m_nQuestionType = (c / 3) % 2;
        seedRandom(unsigned(8100 + c));
        seedStatisticsEngine(quint32(8100 + c));
        std::unique_ptr<MQuestion> made(set.generateQuestion());
        auto* q = dynamic_cast<MExpQuestion*>(made.get());
        ASSERT_NE(q, nullptr);
        ASSERT_FALSE(q->hasInvalidContent()) << "case " << c;
        std::string problem = printed(q->problemRef());
        std::string table;
        std::unique_ptr<MMathList> keep;
        if (set.m_bProvideData && set.m_bProvideScatterPlot) {
            // Two panels: the data table with its sentence, the plot with the model's sentence.
            const MShape* panels = firstFigure(q->problemRef(), keep);
            ASSERT_NE(panels, nullptr) << "case " << c;
            std::vector<const MShape*> figures;
            std::string sentences;
            gather(*panels, figures, sentences);
            ASSERT_EQ(figures.size(), 2u) << "case " << c;
            walk(*figures[0], table, false);
            problem += " " + sentences;
        } else if (set.m_bProvideData) {
            if (const MShape* f = firstFigure(q->problemRef(), keep))
                walk(*f, table, false);
        }
        std::string work, answers;
        walk(*q->workShape(), work, false);
        walk(*q->answerShape(), answers, false);
        std::string kinds;
        for (int k = 0; k < MStatisticalModelsSettings::kKindCount; ++k)
            kinds += set.asks(k) ? "1" : "0";
        oracle.cases() << "sm|" << kinds << "|" << set.m_bProvideData << set.m_bProvideScatterPlot << "|"
                       << problem << "|" << table << "|" << work << "|" << answers << "|"
                       << printed(q->choiceRef(q->correctIndex())) << choices(*q) << '\n';
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(
        (testsupport::sourceDir() + "/tests/topics/statistics/check_scatter.py").toStdString())));
}

} // namespace test_scatter_oracle
