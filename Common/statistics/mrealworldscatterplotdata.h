#pragma once
// The data and texts of a question about a statistical model in a real-world setting: a small
// table of two measured quantities generated from a true model with multiplicative noise, the model
// fitted to them (printed with rounded coefficients), three numeric questions that use it, the
// meanings of its coefficients with four wrong ones, and three sentences that introduce it.
//
// Twenty sets make the catalogue: 101 ... 109 fit a line, 201 ... 207 a parabola, 301 ... 304 an
// exponential.  generateSet repeats whole attempts until one passes every check; it gives up, and
// reports false, after kMaxAttempts, and refuses a number outside the catalogue at once.
#include "Common/statistics/mscatterplotdata.h"
#include "expression/mexpression.h"
#include "foundation/text/cstring.h"
#include "notation/mmathlist.h"
#include "objects/mrealinterval.h"

class MDataList;
class MScatterPlot;

class MRealWorldScatterPlotData : public MScatterPlotData
{
public:
    static constexpr int kMaxAttempts = 5000;
    // A first name with its subject and possessive pronouns; the question sets install theirs, and
    // without one a short list of its own is used.
    using PersonNamer = void (*)(CString& name, CString& subject, CString& possessive);
    static void setPersonNamer(PersonNamer namer);
    static bool isCatalogued(int setId);

    MRealWorldScatterPlotData();
    ~MRealWorldScatterPlotData() override;

    void reset();
    // pointCount points (at least 3); setId 0 draws a set of the fit kind (0 linear, 1 quadratic,
    // other exponential) once, and every retry builds that set.
    bool generateSet(int pointCount, int fitKind, int setId);
    // One build attempt from the parameters a builder has written; sets failed on failure.
    void buildData();

    MMathList xValueWithUnit(double x) const;
    MMathList yValueWithUnit(double y) const;
    MDataList& buildDataList(MDataList& out, bool defaultLayout, int columns) const;
    MScatterPlot& buildScatterPlot(MScatterPlot& out, bool withTitle) const;

    CString title;
    CString xTitle;
    CString yTitle;
    CString xShortTitle;
    CString yShortTitle;
    qint32 setId = 0;
    qint32 fitKind = 0;
    CString interpolationQuestion;
    CString extrapolationQuestion;
    CString inverseQuestion;
    CString slopeMeaning;
    CString interceptMeaning;
    CString wrongMeanings[4];
    double interpolationX = 0;
    double extrapolationX = 0;
    double interpolationY = 0;
    double extrapolationY = 0;
    MMathList introText;
    MMathList dataIntroText;
    MMathList modelText;
    double inverseY = 0;
    MDataSet inverseAnswers;
    MExpression trueModel;
    MExpression fittedModel;
    MRealInterval dataXRange;
    MRealInterval extrapolationXRange;
    MRealInterval solutionDomain;
    qint32 dataPointCount = 6;
    double noisePercent = 2.0;
    bool fitXToData = false;
    bool fitYToData = false;
    bool failed = false;
    qint32 coefficientDigits = 3;
    double xStep = 0.1;
    qint32 ySignificantDigits = 3;
    double yStep = 0.0;
    double solutionStep = 0.1;
    double answerStep = 0.1;
    qint32 inverseYSignificantDigits = 2;
    double inverseYStep = 0.0;

private:
    void runBuilder();
    // The attempt keeps no coinciding or question-valued points and answers every question.
    bool acceptable();
};
