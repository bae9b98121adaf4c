#pragma once
// Scatter plots: random paired data with a trend (or none), given as a table or a plot; the
// student draws the plot, names the correlation, says whether the relationship is linear and
// fits the line of best fit, as the settings ask.  Wrong choices describe the same points in other
// words, or other points drawn at the same scales.
#include "Common/statistics/mscatterplotdata.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/statistics/mscatterplotsoptions.h"

class MMathList;
class MShape;

class MScatterPlotsQMRGenerator : public MTopicGenerator<MScatterPlotsSettings, MScatterPlotsQMROptions>
{
    KELBOR_DECLARE_SERIAL(MScatterPlotsQMRGenerator)
public:
    MScatterPlotsQMRGenerator();

    MQuestion* generateQuestion() override;
    void updateTexts() override;

    CString directionsText() const;
    CString descriptionText() const;

    // The answer's lines for the points of data (its direction and model kind as drawn); false when
    // the line of best fit is asked and cannot be fitted.
    bool answerText(const MScatterPlotData& data, MMathList& out) const;
    // The answer as a choice: the text, or with a plot to draw the small plot with the text beside it.
    // A drawn answer takes the axes of `axes`' points (the key's), so that every choice shares them;
    // points outside those axes give no answer.
    bool buildAnswer(
        const MScatterPlotData& data, MMathList& out, const MScatterPlotData* axes = nullptr) const;
    // The problem (table, plot or both); with a blank graph to draw on also its work figure and the
    // red answer figure.  False when a part cannot be drawn.
    bool buildProblem(const MScatterPlotData& data, MMathList& problem, std::unique_ptr<MShape>& work,
        std::unique_ptr<MShape>& answerFigure) const;

    // The correlation and trend a question draws: -1, 0, 1 (or 2, either way, when the correlation is
    // not asked, so that the points always show one); 0 linear, 1 quadratic, 2 exponential.
    int drawCorrelation() const;
    static int drawTrend();

    // How the lines of the question under construction are written: as any line needs (the key),
    // as maths only, or with their digits written out as text; every line of one question is
    // written alike.  Not stored.
    enum LineForm { AnyForm, MathsForm, WrittenOutForm };
    mutable LineForm m_lineForm = AnyForm;
    // The form the last line written took.
    mutable LineForm m_lastLineForm = AnyForm;
};
