#include "mscatterplotsgenerator.h"

#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "values/mterm.h"
#include "values/mtransformop.h"

#include <QColor>
#include <QList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MScatterPlotsQMRGenerator, CObject, 1)

namespace {

using S = MScatterPlotsSettings;

constexpr int kKindNumber = 188;
// Whole questions drawn before the question is refused, and candidates tried for the wrong choices.
constexpr int kQuestionAttempts = 20;
constexpr int kWrongAttempts = 200;
constexpr int kRed = 0x0000FF; // 0x00BBGGRR

MMathList textLine(const char* text)
{
    return MMathList(MMathObject(text));
}

// Lines stacked; a single line stays a plain line.
void joinLines(const QList<MMathList>& lines, MMathList& out)
{
    out.clear();
    if (lines.size() == 1) {
        out.appendCopies(lines.first());
        return;
    }
    for (const MMathList& line : lines)
        out.appendLine(line);
}

std::unique_ptr<MScatterPlot> plotOf(
    const MScatterPlotData& data, double inches, const MScatterPlotData* axes = nullptr)
{
    auto plot = std::make_unique<MScatterPlot>(&data.xValues, &data.yValues, QColor(Qt::blue));
    plot->widthInches = inches;
    plot->heightInches = inches;
    if (axes) {
        int window[4];
        MScatterPlot(&axes->xValues, &axes->yValues, QColor(Qt::blue))
            .dataWindow(window[0], window[1], window[2], window[3]);
        plot->useWindow(window[0], window[1], window[2], window[3]);
    }
    // A dot on an axis that runs into the axis's numbers is no plot to read: other points are drawn.
    if (!plot->build() || labelsRunIntoMarks(*plot))
        return nullptr;
    return plot;
}

// A coefficient in digits: the number's own text, or, where that would show a power of ten (below
// 0.0001), its significant digits written out after the zeros.
CString plainDecimal(double v)
{
    CString own;
    own.format("%.12g", std::fabs(v));
    if (own.find('e') < 0)
        return own;
    const int magnitude = int(std::floor(std::log10(std::fabs(v))));
    QString digits = QString::number(std::fabs(v), 'f', std::max(0, 11 - magnitude));
    if (digits.contains(QLatin1Char('.'))) {
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    return CString(digits);
}

bool needsDigitsWrittenOut(double v)
{
    CString own;
    own.format("%.12g", std::fabs(v));
    return own.find('e') >= 0;
}

double largestMagnitude(const MDataSet& values)
{
    double m = 0.0;
    for (double v : values)
        m = std::max(m, std::fabs(v));
    return m;
}

// The fitted line y = slope x + intercept of y on x with five significant digits per coefficient.
// A term that is only the rounding left by the fit (far below the data's own size) is 0: data on a
// line through the origin gives y = 0.42623x, not an intercept of -5.6843e-14.  A coefficient so
// small that a number would print it with a power of ten is written out in digits, as a teacher
// writes it; then the line is set as text around the letters.
bool fittedLine(const MLinearRegression& fit, const MDataSet& x, const MDataSet& y, MMathList& out,
    MScatterPlotsQMRGenerator::LineForm form, MScatterPlotsQMRGenerator::LineForm* taken)
{
    using G = MScatterPlotsQMRGenerator;
    if (!fit.fitted())
        return false;
    QVector<double> c = fit.coefficientsToSignificantDigits(5);
    const double noise = 1e-9 * largestMagnitude(y);
    if (std::fabs(c.at(0)) <= noise)
        c[0] = 0.0;
    if (std::fabs(c.at(1)) * largestMagnitude(x) <= noise)
        c[1] = 0.0;
    const bool writtenOut = needsDigitsWrittenOut(c.at(0)) || needsDigitsWrittenOut(c.at(1));
    // A question whose lines are maths takes no line that must be written out, and the other way
    // round every line is written out: one question never mixes the two.
    if (writtenOut && form == G::MathsForm)
        return false;
    if (taken)
        *taken = writtenOut || form == G::WrittenOutForm ? G::WrittenOutForm : G::MathsForm;
    if (!writtenOut && form != G::WrittenOutForm) {
        MExpression model = fit.modelWithCoefficients(c);
        if (c.at(0) == 0.0 && c.at(1) != 0.0) {
            // A zero intercept is not written: y = 0.5x, not y = 0.5x + 0.
            model = MExpression(c.at(1)) * MExpression(MTerm('x', 1));
            model.transform(MTransformOp::TidyLeaves);
        }
        if (!model.isValid())
            return false;
        out = MMathList(MMathObject(MEquation(MExpression("y"), model)));
        return true;
    }
    const char* const minus = "\xe2\x88\x92"; // U+2212
    out.clear();
    out.append(MMathObject(MExpression("y")));
    if (c.at(1) == 0.0) {
        // Only the intercept is left (and it needs its digits written out).
        out.append(MMathObject(CString(" = ") + (c.at(0) < 0 ? minus : "") + plainDecimal(c.at(0))));
        return true;
    }
    out.append(MMathObject(CString(" = ") + (c.at(1) < 0 ? minus : "") + plainDecimal(c.at(1))));
    out.append(MMathObject(MExpression("x")));
    if (c.at(0) != 0.0) {
        const CString sign = c.at(0) < 0 ? CString(" ") + minus + " " : CString(" + ");
        out.append(MMathObject(sign + plainDecimal(c.at(0))));
    }
    return true;
}

// The line y = slope x + intercept written as the fitted lines are (five significant digits); false
// when it cannot be written.
bool lineChoice(double slope, double intercept, MMathList& out, MScatterPlotsQMRGenerator::LineForm form)
{
    if (!std::isfinite(slope) || !std::isfinite(intercept))
        return false;
    // The line through two of its points is fitted exactly and written like every fitted line.
    const MDataSet x {0.0, 1.0};
    const MDataSet y {intercept, slope + intercept};
    const MLinearRegression line(&y, &x);
    return fittedLine(line, x, y, out, form, nullptr);
}

// Lines a student finds by mistake: x fitted on y and solved for y, and the line through the points
// of the least and the greatest x.
QList<std::pair<double, double>> mistakenLines(const MScatterPlotData& data)
{
    QList<std::pair<double, double>> lines;
    const MLinearRegression inverse(&data.xValues, &data.yValues);
    const QVector<double> c = inverse.fitted() ? inverse.copyCoefficients() : QVector<double>();
    if (c.size() == 2 && c[1] != 0.0)
        lines.append({1.0 / c[1], -c[0] / c[1]});
    int low = 0, high = 0;
    for (int i = 1; i < data.xValues.size(); ++i) {
        low = data.xValues.at(i) < data.xValues.at(low) ? i : low;
        high = data.xValues.at(i) > data.xValues.at(high) ? i : high;
    }
    const double run = data.xValues.value(high) - data.xValues.value(low);
    if (run > 0) {
        const double slope = (data.yValues.at(high) - data.yValues.at(low)) / run;
        lines.append({slope, data.yValues.at(low) - slope * data.xValues.at(low)});
    }
    return lines;
}

// Whether the line y = slope x + intercept suits a wrong choice beside the key's fit of the data:
// near the points' window (within twice their height of it at both ends of their x values, as no
// data shown could give a line a hundred times steeper), and not the key's own line, which other
// digits would only write another way.
bool wrongLineFits(const MScatterPlotData& data, double slope, double intercept)
{
    const MLinearRegression fit(&data.yValues, &data.xValues);
    const QVector<double> c = fit.fitted() ? fit.copyCoefficients() : QVector<double>();
    if (c.size() != 2 || data.xValues.size() < 2)
        return false;
    const double x0 = data.xValues.minimum(), x1 = data.xValues.maximum();
    const double y0 = data.yValues.minimum(), y1 = data.yValues.maximum();
    const double height = y1 - y0;
    const double a = slope * x0 + intercept, b = slope * x1 + intercept;
    auto near = [&](double v) { return v >= y0 - 2 * height && v <= y1 + 2 * height; };
    if (!near(a) || !near(b))
        return false;
    const double apart = std::max(std::fabs(a - (c[1] * x0 + c[0])), std::fabs(b - (c[1] * x1 + c[0])));
    return apart >= 0.05 * height;
}

// Other points for a wrong fit line or plot, moved and stretched onto the span of the key's points:
// their line is one the shown points could give, and their plot fills the key's axes as the key's
// does, each with its own direction and trend (a stretch keeps both).
void mapOnto(MScatterPlotData& other, const MScatterPlotData& key)
{
    auto onto = [](MDataSet& values, const MDataSet& target) {
        const double low = values.minimum(), range = values.maximum() - low;
        const double targetLow = target.minimum(), targetHigh = target.maximum();
        if (!(range > 0))
            return;
        // Clamped: a rounding past the key's last point would move the plot onto other axes.
        for (double& v : values)
            v = std::clamp(targetLow + (v - low) * (targetHigh - targetLow) / range, targetLow, targetHigh);
    };
    onto(other.xValues, key.xValues);
    onto(other.yValues, key.yValues);
}

} // namespace

MScatterPlotsQMRGenerator::MScatterPlotsQMRGenerator()
{
    updateTexts();
}

CString MScatterPlotsQMRGenerator::directionsText() const
{
    CString directions;
    if (m_bConstruct)
        directions = "Construct a scatter plot.";
    if (m_bDescribeCorrelation) {
        if (!directions.isEmpty())
            directions += "  ";
        directions += "State if there appears to be a positive correlation, negative correlation, or no "
                      "correlation.";
    }
    CString fit;
    if (m_bFitLine)
        fit = "Find the slope-intercept form of the equation of the line that best fits the data.";
    auto lowered = [](CString text) {
        text.toLowerCase();
        return text;
    };
    if (m_bStateModelType || m_bFitLine) {
        if (!directions.isEmpty())
            directions += "  ";
        if (m_bDescribeCorrelation)
            directions += "When there is a correlation, ";
        if (m_bStateModelType) {
            directions += m_bDescribeCorrelation ? "identify" : "Identify";
            directions += " the relationship as linear or nonlinear.";
            if (!fit.isEmpty())
                directions += CString("  Also ") + lowered(fit);
        } else {
            directions += m_bDescribeCorrelation ? lowered(fit) : fit;
        }
    }
    return directions;
}

CString MScatterPlotsQMRGenerator::descriptionText() const
{
    CString list;
    auto add = [&list](bool on, const char* name) {
        if (!on)
            return;
        if (!list.isEmpty())
            list += ", ";
        list += name;
    };
    add(m_bConstruct, "Draw");
    add(m_bDescribeCorrelation, "Correlation");
    add(m_bStateModelType, "Relationship");
    add(m_bFitLine, "Fit Line");
    return CString("Scatter Plots: ") + list;
}

void MScatterPlotsQMRGenerator::updateTexts()
{
    setStandardDirections(directionsText());
    setDescription(descriptionText());
}

int MScatterPlotsQMRGenerator::drawCorrelation() const
{
    if (m_bDescribeCorrelation)
        return threeWayPercentChoice(38, 38) - 1;
    return fourWayPercentChoice(32, 0, 32) - 1;
}

int MScatterPlotsQMRGenerator::drawTrend()
{
    return threeWayPercentChoice(34, 33);
}

bool MScatterPlotsQMRGenerator::answerText(const MScatterPlotData& data, MMathList& out) const
{
    QList<MMathList> lines;
    if (m_bDescribeCorrelation) {
        if (data.direction == 0) {
            // No relationship or line is asked of points without a correlation.
            joinLines({textLine("No correlation")}, out);
            return true;
        }
        if (data.direction == 1)
            lines.append(textLine("Positive correlation"));
        else if (data.direction == -1)
            lines.append(textLine("Negative correlation"));
    }
    if (m_bStateModelType)
        lines.append(textLine(data.modelKind != 0 ? "Nonlinear" : "Linear"));
    if (m_bFitLine) {
        // A line that cannot be fitted is no answer: the question is drawn again.
        const MLinearRegression fit(&data.yValues, &data.xValues);
        MMathList line;
        if (!fittedLine(fit, data.xValues, data.yValues, line, m_lineForm, &m_lastLineForm))
            return false;
        lines.append(line);
    }
    joinLines(lines, out);
    return true;
}

bool MScatterPlotsQMRGenerator::buildAnswer(
    const MScatterPlotData& data, MMathList& out, const MScatterPlotData* axes) const
{
    MMathList text;
    if (!answerText(data, text))
        return false;
    if (!m_bConstruct) {
        out = text;
        return true;
    }
    std::unique_ptr<MScatterPlot> plot = plotOf(data, 1.3, axes);
    if (!plot)
        return false;
    text.setFontSize(180);
    auto label = std::make_unique<MLabel>(text, MPoint(0, 0), 9, CString("Info"));
    placeRightOf(*plot, *label, 60);
    plot->addChild(label.release());
    auto figure = std::make_unique<MShape>(*plot);
    figure->alignBelowTextLine(240);
    out.clear();
    out.appendShape(figure.release());
    return true;
}

bool MScatterPlotsQMRGenerator::buildProblem(const MScatterPlotData& data, MMathList& problem,
    std::unique_ptr<MShape>& work, std::unique_ptr<MShape>& answerFigure) const
{
    problem.clear();
    work.reset();
    answerFigure.reset();
    QList<MMathList> lines;
    if (m_bConstruct || m_bFitLine) {
        MDataList table(&data.yValues);
        table.setCategoryLabelsFromValues(data.xValues, true);
        table.horizontalAxisLabel = "X";
        table.verticalAxisLabel = "Y";
        table.labelAlignment = 3;
        if (!table.layoutToWidth(2.0))
            return false;
        MMathList line;
        line.appendShape(new MShape(table));
        lines.append(line);
    }
    if (!m_bConstruct && (!m_bFitLine || m_bProvideGraph)) {
        std::unique_ptr<MScatterPlot> plot = plotOf(data, 1.3);
        if (!plot)
            return false;
        if (!lines.isEmpty())
            lines.append(textLine(" "));
        MMathList line;
        line.appendShape(new MShape(*plot));
        lines.append(line);
    }
    joinLines(lines, problem);
    if (m_bConstruct && m_bProvideGraph) {
        std::unique_ptr<MScatterPlot> plot = plotOf(data, 2.0);
        if (!plot)
            return false;
        plot->alignCorner(MGeometryElement::BottomLeft);
        std::unique_ptr<MGeometryElement> taken = plot->takeChildByName("Dots");
        auto* dots = dynamic_cast<MShape*>(taken.get());
        if (!dots)
            return false;
        taken.release();
        answerFigure.reset(dots);
        answerFigure->setColor(kRed, nullptr, true);
        MMathList text;
        if (!answerText(data, text))
            return false;
        text.setFontSize(200);
        text.setColor(kRed);
        answerFigure->addChild(new MLabel(text, MPoint(0, -140), 9, CString("Info")));
        work = std::make_unique<MShape>(*plot);
    }
    return true;
}

MQuestion* MScatterPlotsQMRGenerator::generateQuestion()
{
    updateTexts();
    const bool correlationOnly = !m_bConstruct && m_bDescribeCorrelation && !m_bStateModelType && !m_bFitLine;
    const bool relationshipOnly
        = !m_bConstruct && !m_bDescribeCorrelation && m_bStateModelType && !m_bFitLine;

    for (int attempt = 0; attempt < kQuestionAttempts; ++attempt) {
        MScatterPlotData data;
        data.direction = drawCorrelation();
        data.modelKind = drawTrend();
        data.pointCount = pointCount();
        if (!data.generate())
            continue;
        if (m_bSortData)
            data.sortByX();
        MMathList problem;
        std::unique_ptr<MShape> work, answerFigure;
        MMathList key;
        m_lineForm = AnyForm;
        m_lastLineForm = AnyForm;
        if (!buildAnswer(data, key) || !buildProblem(data, problem, work, answerFigure))
            continue;
        // The choices are written as the key is.
        m_lineForm = m_lastLineForm;

        std::unique_ptr<MExpQuestion> q = newQuestion();
        q->setDuplicateKey(kKindNumber, data.xValues.summaryHash(), data.yValues.summaryHash(),
            data.modelKind, data.direction, 0, 0);
        q->setProblem(problem);
        if (work) {
            q->setWorkShape(work.release());
            q->setAnswerShape(answerFigure.release());
        }
        q->setChoice(0, key, true);

        int index = 1;
        int available = 5;
        if (correlationOnly || relationshipOnly) {
            // The few answers there are, each once.
            MScatterPlotData other = data;
            const int count = correlationOnly ? 3 : 2;
            for (int k = 0; k < count; ++k) {
                if (correlationOnly)
                    other.direction = k == 0 ? 1 : k == 1 ? -1 : 0;
                else
                    other.modelKind = k;
                MMathList choice;
                if (buildAnswer(other, choice) && q->setChoice(index, choice, false))
                    ++index;
            }
            available = count;
        } else {
            if (m_bFitLine && !m_bConstruct && !m_bDescribeCorrelation && !m_bStateModelType) {
                for (const auto& line : mistakenLines(data)) {
                    MMathList choice;
                    if (wrongLineFits(data, line.first, line.second)
                        && lineChoice(line.first, line.second, choice, m_lineForm)
                        && q->setChoice(index, choice, false))
                        ++index;
                }
            }
            for (int tries = 0; tries < kWrongAttempts && index < 5; ++tries) {
                MScatterPlotData other = data;
                other.direction = drawCorrelation();
                other.modelKind = drawTrend();
                if ((m_bConstruct || m_bFitLine) && percentChance(50)) {
                    if (!other.generate())
                        continue;
                    if (m_bSortData)
                        other.sortByX();
                    mapOnto(other, data);
                    if (!m_bConstruct && m_bFitLine) {
                        const MLinearRegression fit(&other.yValues, &other.xValues);
                        const QVector<double> c = fit.fitted() ? fit.copyCoefficients() : QVector<double>();
                        if (c.size() != 2 || !wrongLineFits(data, c[1], c[0]))
                            continue;
                    }
                }
                MMathList choice;
                if (buildAnswer(other, choice, &data) && q->setChoice(index, choice, false))
                    ++index;
            }
        }
        if (index < available)
            continue;
        if (available < 5) {
            q->setAvailableChoices(available);
            q->setChoiceCount(MPreferences::instance().numChoices());
        }
        q->setSpace(m_nQuestionType == 1 ? 360 : work ? 240 : m_bConstruct ? 2880 : m_bFitLine ? 720 : 480);
        q->scrambleChoices(true);
        m_lineForm = AnyForm;
        return q.release();
    }
    m_lineForm = AnyForm;
    return topickit::refuse(std::make_unique<MExpQuestion>());
}
