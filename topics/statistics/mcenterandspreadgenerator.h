#pragma once
// Centre and spread of data: one data set from the built-in collection, given as a list of numbers,
// a table of values or a chart, and the measures the teacher asks for, in a fixed order.  The wrong
// choices are the same measures of another sample of the same set.
#include "Common/statistics/mrealworlddata.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/statistics/mcenterandspreadoptions.h"

#include <QList>

#include <memory>

class MMathList;
class MShape;

class MCenterAndSpreadGeneratorQMR : public MTopicGenerator<MCenterAndSpreadSettings, MCenterAndSpreadOptions>
{
    KELBOR_DECLARE_SERIAL(MCenterAndSpreadGeneratorQMR)
public:
    MCenterAndSpreadGeneratorQMR();

    MQuestion* generateQuestion() override;

    // The answer of the selected measures for values (labels only for two or more measures), flowed
    // into rows no wider than width twips, a measure never split; false when the modes are too many
    // to ask for (three at 60 %, four or more always).
    bool answerFor(const MDataSet& values, MMathList& answer, int width = kOneRow) const;
    // The answer's row width for a problem of that width: the problem's, and never below 3240.
    static int answerWidthFor(int problemWidth);
    static constexpr int kOneRow = 1 << 30;
    // "median and mean", "mode, median, and mean": the selected measures in order.
    CString measureListText() const;
    CString descriptionText() const;

    // Fills data for a presentation; false when no fit data set was found within the draws.
    bool chooseData(int presentation, MRealWorldData& data);
    // The same, with the figure kept where telling the fit took building it (else null).
    bool chooseData(int presentation, MRealWorldData& data, std::unique_ptr<MShape>& figure);
    // The problem's figure for data, or null when it cannot be drawn.
    MShape* buildProblem(int presentation, const MRealWorldData& data) const;

private:
    // A question of the set already has the duplicate key of these values.
    bool isKnown(int presentation, const MDataSet& values) const;

    QList<int> m_recentSets; // newest first, at most 5
};
