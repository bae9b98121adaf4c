#pragma once
// Using statistical models: a real-world setting in which a line was fitted to a sample (heights
// and weights, flight distances and costs...), presented as a table, a plot with the model or a
// statement, and questions on it: what the slope and the y-intercept mean, a value predicted inside
// and beyond the data, and the x for a stated y.  The questions stand under the problem with their
// red answers in place; the wrong choices mix wrong meanings and near-miss numbers.
#include "Common/statistics/mrealworldscatterplotdata.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/statistics/mstatisticalmodelsoptions.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVector>

class MMathList;
class MShape;

// The stories too tall for the page in the settings they were drawn in, learned from the questions
// drawn: five questions with a table and a plot fit for only a few stories, and each refused one
// costs a whole figure.  A story that lost two or more choices to the page is passed over at once;
// one that lost a single choice may fit with other draws, so it is passed over only after
// kMissesBeforePassedOver such misses; one that fitted once is never passed over.
class MStoryFits
{
public:
    static constexpr int kMissesBeforePassedOver = 5;

    // Forgets what it learned when key (what a question's height depends on) differs from the last.
    void forgetUnless(const QVector<qint32>& key);
    // A question of story that kept choicesOnPage of its five choices on the page.
    void note(int story, int choicesOnPage);
    // wanted without the stories passed over, in order.
    QList<int> drawable(const QList<int>& wanted) const;

private:
    QVector<qint32> m_key;
    QHash<int, int> m_misses;
    QSet<int> m_fitted;
};

class MApplyingStatModelsQMRGenerator
    : public MTopicGenerator<MStatisticalModelsSettings, MApplyingStatModelsQMROptions>
{
    KELBOR_DECLARE_SERIAL(MApplyingStatModelsQMRGenerator)
public:
    MApplyingStatModelsQMRGenerator();

    MQuestion* generateQuestion() override;
    void updateTexts() override;

    CString descriptionText() const;

    // One answer: the meanings and values of the kinds asked, one line each for the meanings and
    // one last line for the values (empty when no value is asked).
    struct Answer
    {
        CString slope;
        CString intercept;
        double interpolated = 0;
        double extrapolated = 0;
        MDataSet xValues;
    };
    void answerList(const MRealWorldScatterPlotData& data, const Answer& a, MMathList& out) const;
    // "none", one x with its unit, "a and b"; nothing for more.
    static MMathList xValuesText(const MRealWorldScatterPlotData& data, const MDataSet& xs);
    // The problem and the figure of questions beneath it (answers named "Answer" inside); false when
    // a part cannot be drawn.
    bool buildQuestionFigure(const MRealWorldScatterPlotData& data, const Answer& key, MMathList& problem,
        std::unique_ptr<MShape>& table) const;

    // The pools the wrong choices are drawn from, each starting with the correct part; false when a
    // pool cannot be filled.
    struct Pools
    {
        QStringList slopeMeanings;
        QStringList interceptMeanings;
        QList<double> interpolated;
        QList<double> extrapolated;
        QList<MDataSet> xLists;
    };
    bool buildWrongAnswerPools(const MRealWorldScatterPlotData& data, const Answer& key, Pools& pools) const;
    // Pool size by the parts that vary: 5 for one, 3 for two, 2 for more.
    int poolSize() const;

    // The linear contexts no question of the set tells yet, ascending (the story's number is the
    // fifth part of a question's duplicate key).
    QList<int> unusedContexts() const;

    // The width questions are wrapped to, in twips.
    static int questionWidth();

private:
    // What decides which stories fit: the parts shown and asked, the page and its columns, and the
    // choices a question shows.
    QVector<qint32> fitKey() const;

    // A cache of this object alone, never stored: a copy or a loaded set starts without it.
    MStoryFits m_fits;
};

// Every part of the tree whose name contains name moved into target (deleted when it is null);
// parts that do not match are searched the same way.
void moveNamedShapes(MShape& tree, const CString& name, bool caseSensitive, MShape* target);
