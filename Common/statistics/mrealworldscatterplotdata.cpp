/*
 * Builds one modelling question in stages and turns its numbers into displayable text, lists and
 * plots. A generation call loops over attempts: each resets the record, lets a builder write the
 * parameters, and checks the outcome. The build step samples x values, derives noisy y values,
 * fits a model to them and takes the answers from the model with rounded coefficients. The stages
 * communicate through the object's own fields, so a reset has to come before each build. The
 * display methods read the finished fields and pick units by set number. Data lists and plots are
 * handed pointers to the record's own values.
 */
#include "Common/statistics/mrealworldscatterplotdata.h"

#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mexactratio.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mnumberdisplay.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/msolutionset.h"

#include <cmath>
#include <memory>

namespace {

// Compares through approxEqual rather than ==, since the values tested come out of floating-point
// rounding.
bool same(double a, double b)
{
    return approxEqual(a, b, 4.0);
}

// Returns only the suffix. The teens are tested first because their last digit would mislead: 12
// and 112 give "th", while 22 gives "nd". The absolute value makes -1 behave like 1.
const char* ordinal(int n)
{
    const int m = std::abs(n);
    if (m % 100 >= 11 && m % 100 <= 19)
        return "th";
    switch (m % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

// Takes y before x, the reverse of the usual reading order; swapping the arguments would compile
// and fit the inverse relation. Any kind other than 0 or 1 is exponential, matching generateSet.
std::unique_ptr<MRegression> fitFor(int fitKind, const MDataSet* y, const MDataSet* x)
{
    if (fitKind == 0)
        return std::make_unique<MLinearRegression>(y, x);
    if (fitKind == 1)
        return std::make_unique<MQuadraticRegression>(y, x);
    return std::make_unique<MExponentialRegression>(y, x);
}

// The rounding method is not reached through the base class, so the concrete type is found by
// casting. A model of neither type comes back with its coefficients unrounded.
MExpression roundedModel(const MRegression& model, int digits)
{
    if (auto* p = dynamic_cast<const MPolynomialRegression*>(&model))
        return p->modelToSignificantDigits(digits);
    if (auto* e = dynamic_cast<const MExponentialRegression*>(&model))
        return e->modelToSignificantDigits(digits);
    return model.model();
}

bool valueAt(const MExpression& f, double x, double& out)
{
    return f.evaluateAt(x, out, 'x');
}

// The printed model's value at x as the exact decimal its printed coefficients make there: any
// polynomial, and a b^x at a whole x; invalid where the value is no such decimal.
MExactRatio exactValueAt(const MRegression& model, int digits, double x)
{
    const MExactRatio at = MExactRatio::ofDecimal(x);
    if (auto* p = dynamic_cast<const MPolynomialRegression*>(&model)) {
        // The coefficients are indexed by power, constant first, so the loop runs from the highest
        // power down (Horner's scheme). For 2x + 3 at x = 5 the sum goes 0, then 2, then 2 * 5 + 3
        // = 13.
        const QVector<double> c = p->coefficientsToSignificantDigits(digits);
        MExactRatio sum(qint64(0));
        for (int k = int(c.size()) - 1; k >= 0; --k)
            sum = sum * at + MExactRatio::ofDecimal(c.at(k));
        return sum;
    }
    auto* e = dynamic_cast<const MExponentialRegression*>(&model);
    // The power is built by repeated multiplication, which needs a whole exponent; the limit of 64
    // bounds the number of exact steps. An invalid result sends roundFitted to its binary
    // fallback.
    if (!e || x != std::trunc(x) || std::fabs(x) > 64)
        return MExactRatio();
    // Zero skips the significant-digit rounding, as it has no leading digit to count from.
    const MExactRatio a
        = MExactRatio::ofDecimal(e->a() == 0.0 ? 0.0 : roundToSignificantDigits(e->a(), digits));
    const MExactRatio b
        = MExactRatio::ofDecimal(e->b() == 0.0 ? 0.0 : roundToSignificantDigits(e->b(), digits));
    // A negative x divides instead: x = -2 gives a / b / b.
    MExactRatio value = a;
    for (int i = 0; i < int(std::fabs(x)); ++i)
        value = x > 0 ? value * b : value / b;
    return value;
}

// The x at which a printed line takes the value y, exactly (the root the solver gave, as a check);
// invalid for other models.
MExactRatio exactLinearRoot(const MRegression& model, int digits, double y, double root)
{
    auto* p = dynamic_cast<const MPolynomialRegression*>(&model);
    if (!p || p->degree() != 1)
        return MExactRatio();
    const QVector<double> c = p->coefficientsToSignificantDigits(digits);
    // Solves y = c0 + c1 x for x: with y = 13, c0 = 3 and c1 = 2 this is 10 / 2 = 5. The result
    // counts only if it agrees with the solver's root.
    const MExactRatio x
        = (MExactRatio::ofDecimal(y) - MExactRatio::ofDecimal(c.at(0))) / MExactRatio::ofDecimal(c.at(1));
    return x.isValid() && approxEqual(x.toDouble(), root, 400.0) ? x : MExactRatio();
}

// A fitted value rounded to the step a key prints it with: from its exact decimal where there is
// one, so that 8.45 to the tenth is 8.5 and not the 8.4 of its binary neighbour.
double roundFitted(const MExactRatio& exact, double value, double step)
{
    const MExactRatio unit = MExactRatio::ofDecimal(step);
    qint64 steps = 0;
    // The same product as the binary rounding, of the exact count of steps.
    if (exact.isValid() && unit.isValid() && (exact / unit).roundedToWhole(steps))
        return step * double(steps);
    return ::roundToMultiple(value, step);
}

} // namespace

MRealWorldScatterPlotData::MRealWorldScatterPlotData()
    : trueModel(0)
    , fittedModel(0)
{
    reset();
}

MRealWorldScatterPlotData::~MRealWorldScatterPlotData() = default;

// Returns the fields to defaults that a builder then overrides, so a setting from one set cannot
// leak into the next. dataPointCount is left alone, which lets generateSet write it once before
// its loop.
void MRealWorldScatterPlotData::reset()
{
    initialize();
    title = xTitle = yTitle = xShortTitle = yShortTitle = CString();
    setId = 0;
    fitKind = 0;
    interpolationQuestion = extrapolationQuestion = inverseQuestion = CString();
    slopeMeaning = interceptMeaning = CString();
    for (CString& w : wrongMeanings)
        w = CString();
    interpolationX = extrapolationX = interpolationY = extrapolationY = 0;
    introText.clear();
    dataIntroText.clear();
    modelText.clear();
    inverseY = 0;
    inverseAnswers.clear();
    trueModel = MExpression(0);
    fittedModel = MExpression(0);
    dataXRange = MRealInterval(0, true, 0, true);
    extrapolationXRange = MRealInterval(0, true, 0, true);
    solutionDomain = MRealInterval(-999999999, true, 999999999, true);
    noisePercent = 2.0;
    fitXToData = fitYToData = false;
    failed = false;
    coefficientDigits = 3;
    xStep = 0.1;
    ySignificantDigits = 3;
    yStep = 0.0;
    solutionStep = 0.1;
    answerStep = 0.1;
    inverseYSignificantDigits = 2;
    inverseYStep = 0.0;
}

// Expects a freshly reset record with the builder's parameters in place, because inverseAnswers is
// only appended to here. Every failure sets failed and returns at once, leaving the later fields
// unfilled.
void MRealWorldScatterPlotData::buildData()
{
    const int n = dataPointCount;
    if (n < 3) {
        failed = true;
        return;
    }
    // Picks two different slots to keep out of the table, one for the interpolation question and
    // one for the inverse question. Slot 0 and the last two slots are never picked, so table
    // points lie on both sides of each.
    const int a = randomInt(1, n - 1);
    int b = randomInt(1, n - 1);
    for (int guard = 0; b == a && guard < 1000; ++guard)
        b = randomInt(1, n - 1);
    const double low = dataXRange.low;
    // The range is cut into n + 2 equal slots: n for the table and two held back.
    const double w = (dataXRange.high - low) / (n + 2);
    double heldBack = 0;
    xValues.clear();
    for (int i = 0; i <= n + 1; ++i) {
        const double c = low + i * w;
        // Draws from the middle 80% of the slot, in ten-thousandths, which keeps neighbours apart.
        // With a range of 0 to 80 and n = 6, w is 10 and slot 2 yields 21 to 29. The scaled bounds
        // must fit an int. Rounding to xStep can still make neighbours coincide, and acceptable
        // rejects that.
        double v = randomInt(int(std::trunc((c + w / 10) * 10000)), int(std::trunc((c + w - w / 10) * 10000)))
            / 10000.0;
        v = ::roundToMultiple(v, xStep);
        if (i == a)
            interpolationX = v;
        else if (i == b)
            heldBack = v;
        else if (xValues.size() < n)
            xValues.append(v);
    }
    yValues = xValues.mappedThrough(trueModel);
    // Noise goes in before rounding, so the table shows tidy figures. A positive yStep takes
    // precedence over ySignificantDigits.
    yValues.multiplyByNoise(noisePercent);
    if (yStep > 0)
        yValues.roundToMultiple(yStep);
    else
        yValues.roundToSignificantDigits(ySignificantDigits);

    // The fit uses the rounded values, the same ones the reader sees in the table.
    const std::unique_ptr<MRegression> model = fitFor(fitKind, &yValues, &xValues);
    if (!model->fitted()) {
        failed = true;
        return;
    }
    // From here on the answers come from the rounded model, so that working from the printed
    // equation leads to them.
    fittedModel = roundedModel(*model, coefficientDigits);
    if (!fittedModel.isValid()) {
        failed = true;
        return;
    }
    const int r = randomInt(
        int(std::trunc(extrapolationXRange.low * 1000)), int(std::trunc(extrapolationXRange.high * 1000)));
    extrapolationX = ::roundToMultiple(r / 1000.0, xStep);
    if (!valueAt(fittedModel, interpolationX, interpolationY)
        || !valueAt(fittedModel, extrapolationX, extrapolationY)) {
        failed = true;
        return;
    }
    interpolationY
        = roundFitted(exactValueAt(*model, coefficientDigits, interpolationX), interpolationY, answerStep);
    extrapolationY
        = roundFitted(exactValueAt(*model, coefficientDigits, extrapolationX), extrapolationY, answerStep);
    // The inverse question starts from a held-back x, so its y is one the model reaches near the
    // data.
    if (!valueAt(fittedModel, heldBack, inverseY)) {
        failed = true;
        return;
    }
    const MExactRatio exactInverseY = exactValueAt(*model, coefficientDigits, heldBack);
    inverseY = inverseYStep > 0
        ? roundFitted(exactInverseY, inverseY, inverseYStep)
        : roundToSignificantDigitsExactly(exactInverseY, inverseY, inverseYSignificantDigits);
    // Rounding inverseY moves the root, so the equation is solved afresh instead of reusing
    // heldBack. With the model 2x + 3 and heldBack 4.6, y is 12.2, two digits make it 12, and the
    // answer becomes 4.5. Anything but a finite list of solutions fails the attempt.
    MSolutionSet solutions;
    if (!MEquation(MExpression(inverseY), fittedModel).solve(solutions, nullptr, true)
        || solutions.state() != MSolutionSet::List) {
        failed = true;
        return;
    }
    for (int i = 0; i < solutions.count(); ++i) {
        MExpression root;
        double value = 0;
        if (!solutions.solutionAt(i, root) || !root.evaluate(value)) {
            failed = true;
            return;
        }
        // A parabola can give two roots; those outside solutionDomain are dropped. If none remains
        // the list stays empty, and acceptable turns the attempt down.
        if (solutionDomain.contains(value))
            inverseAnswers.append(roundFitted(
                exactLinearRoot(*model, coefficientDigits, inverseY, value), value, solutionStep));
    }
}

bool MRealWorldScatterPlotData::acceptable()
{
    if (failed)
        return false;
    // Works on a copy, because removing duplicates changes the set it is called on.
    MDataSet distinct = xValues;
    if (distinct.removeDuplicates() > 0)
        return false;
    // Keeps the asked-for values out of the table, where an answer could simply be read off.
    if (yValues.contains(inverseY) || xValues.contains(extrapolationX) || xValues.contains(interpolationX))
        return false;
    if (interpolationY < 0 || extrapolationY < 0 || inverseAnswers.isEmpty())
        return false;
    // The inverse question must not share its y with another question, nor have the interpolation
    // x as its answer, or one question would give away the other.
    if (same(inverseY, interpolationY) || same(inverseY, extrapolationY))
        return false;
    return !inverseAnswers.contains(interpolationX);
}

// An uncatalogued id is refused before anything changes. When the attempts run out, the record
// still holds the last rejected one, so its contents are usable only after a true result.
bool MRealWorldScatterPlotData::generateSet(int pointCount, int kind, int id)
{
    if (id != 0 && !isCatalogued(id))
        return false;
    dataPointCount = pointCount;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        failed = false;
        reset();
        // Writing the draw back into id makes it happen once; later attempts see a nonzero id and
        // keep that set.
        if (id == 0)
            id = kind == 0 ? randomInt(101, 109) : kind == 1 ? randomInt(201, 207) : randomInt(301, 304);
        // Both fields follow reset, which zeroes them, and precede runBuilder.
        setId = id;
        fitKind = kind;
        runBuilder();
        if (acceptable())
            return true;
    }
    return false;
}

// Puts the number first and the unit after it. Sets without a case show the bare number.
MMathList MRealWorldScatterPlotData::xValueWithUnit(double x) const
{
    MMathList out;
    out.append(MMathObject(MExpression(x)));
    auto text = [&out](const CString& t) { out.append(MMathObject(t)); };
    switch (setId) {
    case 101:
    case 201:
        text(" ft");
        break;
    case 102:
        text(" miles");
        break;
    case 105:
        text("°F");
        break;
    case 106:
        text(" mb");
        break;
    case 108:
        text(" hundred million nickels");
        break;
    case 109:
        // The suffix joins the number directly, so 3 reads "3rd".
        text(ordinal(roundToInt(x)));
        break;
    case 202:
    case 203:
    case 206:
        text(" years old");
        break;
    case 207:
        text(same(x, 1.0) ? " appearance" : " appearances");
        break;
    case 301:
        text(" years");
        break;
    default:
        break;
    }
    return out;
}

// Here each case places the number itself, since the dollar sign has to precede it.
MMathList MRealWorldScatterPlotData::yValueWithUnit(double y) const
{
    MMathList out;
    auto text = [&out](const CString& t) { out.append(MMathObject(t)); };
    auto number = [&out, y] { out.append(MMathObject(MExpression(y))); };
    switch (setId) {
    case 101:
    case 201:
        number();
        text(" lbs");
        break;
    case 102:
    case 103:
    case 302:
    case 301:
        text("$");
        // These sets show y rounded to a whole number, whatever decimals it carries.
        text(formatDecimal(roundToInt(y), false));
        break;
    case 104:
    case 204:
        text(formatDecimal(roundToInt(y), false));
        break;
    case 105:
        number();
        text(" kWh");
        break;
    case 106:
        number();
        text(" knots");
        break;
    case 107:
    case 205:
        text(formatDecimal(y, false));
        text(" kg/ha");
        break;
    case 108:
        number();
        text(" nickels");
        break;
    case 109:
        number();
        text("%");
        break;
    case 202:
    case 206:
        number();
        text(" minutes");
        break;
    case 203:
        number();
        text(" minutes/mile");
        break;
    case 207:
        number();
        text(same(y, 1.0) ? " championship" : " championships");
        break;
    case 303:
        number();
        text(" metric tons");
        break;
    case 304:
        text(formatDecimal(y, false));
        break;
    default:
        number();
        break;
    }
    return out;
}

// Lists y as the values and x as their labels. The list points at this record's yValues, so the
// record must outlive it and stay unchanged while it is in use.
MDataList& MRealWorldScatterPlotData::buildDataList(MDataList& out, bool defaultLayout, int columns) const
{
    out.deleteAllChildren();
    out.values = &yValues;
    const bool plainYears
        = setId == 104 || setId == 107 || setId == 204 || setId == 205 || setId == 303 || setId == 304;
    out.setCategoryLabelsFromValues(xValues, !plainYears);
    out.horizontalAxisLabel = xShortTitle;
    out.verticalAxisLabel = yShortTitle;
    // The layout settings have to be in place before layoutWithColumns; with defaultLayout they
    // stay as the list had them.
    if (!defaultLayout) {
        out.orientation = 0;
        out.labelAlignment = 3;
        out.valueAlignment = 3;
        out.entryMargins = MIntRect(72, 36, 72, 36);
    }
    out.layoutWithColumns(columns);
    return out;
}

// The plot points at both of this record's value sets, so the record has to outlive it.
MScatterPlot& MRealWorldScatterPlotData::buildScatterPlot(MScatterPlot& out, bool withTitle) const
{
    out.deleteAllChildren();
    out.values = &xValues;
    out.yValues = &yValues;
    if (setId == 207)
        out.wholeNumberTicks = true;
    out.fitXToData = fitXToData;
    out.fitYToData = fitYToData;
    out.widthInches = 1.3;
    out.heightInches = 1.3;
    if (withTitle)
        out.title = title;
    out.horizontalAxisLabel = xTitle;
    out.verticalAxisLabel = yTitle;
    out.build();
    // Fits the data again, so the drawn curve follows the unrounded coefficients rather than
    // fittedModel. It is added after build, and a failed fit leaves the points without a curve.
    const std::unique_ptr<MRegression> model = fitFor(fitKind, &yValues, &xValues);
    if (model->fitted())
        out.plotModel(*model, 0xFF0000);
    return out;
}
