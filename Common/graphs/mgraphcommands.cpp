// The teacher's graph commands.  Every message text below is shown to the teacher as it is, so the
// texts are fixed; a failing command adds nothing to the graph.
#include "graphs/mgraphcommands.h"

#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mcasewiseplot.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/minequalityplot.h"
#include "notation/mlineartext.h"
#include "notation/mmathobject.h"
#include "notation/msyntaxcheck.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcasewisefunction.h"
#include "objects/minequality.h"
#include "planefigures/mspiral.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kLeafWidth = 20;
constexpr int kShadeBetweenAlpha = 64;
constexpr int kInequalityAlpha = 50;
constexpr double kMaxWidthFactor = 20.0;

// Decides how angles in typed commands are read: radians when the x axis is labelled in multiples
// of pi, degrees under the other label styles.
int angleCode(const MGeometryGraph& graph)
{
    return graph.xLabelStyle() == MGeometryGraph::PiMultiples ? MExpression::Radians : MExpression::Degrees;
}

// Width 20 scaled, the colour opaque, solid: the look of every shape command's leaf.
void styleLeaf(MGeometryElement& leaf, int colour, double width)
{
    // The base width is set before it is scaled, so a factor of 1.5 gives 30 whatever width the
    // leaf had.
    leaf.style.setWidth(kLeafWidth);
    leaf.style.scaleWidth(width);
    leaf.style.setColor(colour, 255);
    leaf.style.setLineStyle(MElementStyle::SolidLine);
}

// The leaf, in graph units, wrapped in a shape bearing the graph's name and added to the graph.
MShape* addWrapped(MGeometryGraph& graph, std::unique_ptr<MGeometryElement> leaf, int colour, double width)
{
    styleLeaf(*leaf, colour, width);
    auto wrapper = std::make_unique<MShape>(graph.name());
    wrapper->addChild(leaf.release());
    // The static_cast is unchecked: it relies on addInGraphUnits returning an MShape, as the
    // wrapper passed in is.
    return static_cast<MShape*>(graph.addInGraphUnits(wrapper.release()));
}

bool countIs(int count, int wanted, const double* values, const char* usage, CString& error)
{
    if (count != wanted) {
        error = usage;
        return false;
    }
    // The right number of arguments but one without a value: its message stays.
    return values != nullptr;
}

// Reads values as x, y pairs, so the caller must have checked the count first. The message table
// allows at most three points.
bool pointsOnGraph(const MGeometryGraph& graph, const double* values, int points, CString& error)
{
    static const char* const kMessages[]
        = {"First point is not on graph", "Second point is not on graph", "Third point is not on graph"};
    for (int i = 0; i < points; ++i) {
        if (!graph.containsXY(values[2 * i], values[2 * i + 1])) {
            error = kMessages[i];
            return false;
        }
    }
    return true;
}

// For an ellipse with axes parallel to the window's sides, these four points are its limits, so a
// rectangular window that holds them holds the whole curve.
bool extremesInside(const MGeometryGraph& graph, double cx, double cy, double rx, double ry)
{
    return graph.containsXY(cx + rx, cy) && graph.containsXY(cx - rx, cy) && graph.containsXY(cx, cy + ry)
        && graph.containsXY(cx, cy - ry);
}

// The function of an expression or of an equation solved for y or x.
bool functionOf(const MMathObject& object, MExpression& f, bool& ofX, CString& error)
{
    if (object.kind() == MMathObject::Expression) {
        f = object.expression();
        if (f.variableCount(true, true) > 1) {
            error = "Too many variables";
            return false;
        }
        const char v = f.soleVariable('x');
        ofX = v != 'y' && v != 'Y';
        return true;
    }
    const MEquation* eq = object.equation();
    if (!eq) {
        error = "Isolate x or y on one side";
        return false;
    }
    const MExpression L = eq->left(), R = eq->rightSide();
    auto is = [](const MExpression& e, const char* letter) { return e == MExpression(letter); };
    // One side must be the bare letter and the other free of it, in either order: y = 2x + 1 and
    // 2x + 1 = y both give 2x + 1, while y = y^2 is not solved for y.
    auto solvedFor = [&](const char* lower, const char* upper, char lo, char up, MExpression& out) {
        if ((is(L, lower) && !R.hasVariable(lo)) || (is(L, upper) && !R.hasVariable(up))) {
            out = R;
            return true;
        }
        if ((is(R, lower) && !L.hasVariable(lo)) || (is(R, upper) && !L.hasVariable(up))) {
            out = L;
            return true;
        }
        return false;
    };
    // y is tried before x, so y = x is taken as a function of x.
    if (solvedFor("y", "Y", 'y', 'Y', f)) {
        ofX = true;
        return true;
    }
    if (solvedFor("x", "X", 'x', 'X', f)) {
        ofX = false;
        return true;
    }
    error = "Isolate x or y on one side";
    return false;
}

void drawPiecewise(
    MGeometryGraph& graph, MPiecewiseFunction& function, int colour, double width, CString& error)
{
    function.setDisplayOption(angleCode(graph));
    // Clears the usage text that the callers store before parsing; left in place, it would make a
    // drawn function look like a failure.
    error.empty();
    // Drawn on a copy so that only what is new reaches the graph, after everything it held.
    MGeometryGraph copy(graph);
    drawOnGraph(function, copy, colour);
    // Scaled on the copy, so the lines the graph already holds keep their widths.
    copy.scaleLineWidths(width);
    copy.removeElementsOf(graph);
    // The groups the graph already held are left empty by that removal; only what holds something
    // new is moved, so a graph does not gather empty groups at every line.
    while (copy.childCount() > 0) {
        std::unique_ptr<MGeometryElement> child = copy.takeChildAt(0);
        const auto* shape = dynamic_cast<const MShape*>(child.get());
        if (!shape || shape->leafCount() > 0)
            graph.addChild(child.release());
    }
}

} // namespace

// Three outcomes. A return of 0 means that the text is no call or an argument does not parse. A
// count with as many values is success. A count with values empty means that an argument has no
// numeric value, and error says which: line(1, 2, 3, a) with no value for a returns 4. All
// arguments are parsed before the first is evaluated, so the count is right even then.
int parseNumericCall(const CString& text, std::vector<double>& values, CString& error, int displayCode)
{
    values.clear();
    // Syntax trouble stays in this local variable; the shape commands answer a count of 0 with
    // their own usage text instead.
    CString callError;
    if (parseFunctionCallName(text, callError).isEmpty())
        return 0;
    CStringArray arguments;
    splitArgumentList(text, arguments, callError);
    if (!callError.isEmpty() || arguments.count() == 0)
        return 0;
    std::vector<MExpression> parsed;
    for (int i = 0; i < arguments.count(); ++i) {
        MExpression e(arguments[i].constData());
        if (!e.isValid())
            return 0;
        parsed.push_back(std::move(e));
    }
    for (MExpression& e : parsed) {
        // Must come before evaluate, since the value of an expression such as sin(90) depends on
        // the angle unit.
        e.setDisplayOption(displayCode, false);
        double v = 0.0;
        // evaluate refuses values that are not finite, so no NaN or infinity reaches a command.
        if (!e.evaluate(v)) {
            values.clear();
            error = formatString("Could not approximate %s", toLinearText(e).constData());
            return int(parsed.size());
        }
        values.push_back(v);
    }
    return int(parsed.size());
}

MShape* commandLine(
    MGeometryGraph& graph, const double* v, int count, int colour, double width, CString& error)
{
    // The count is checked first because pointsOnGraph reads v without testing it for null or
    // length.
    if (!countIs(count, 4, v, "line(x1, y1, x2, y2)\nExactly four values required.", error)
        || !pointsOnGraph(graph, v, 2, error))
        return nullptr;
    return addWrapped(graph, std::make_unique<MSimpleLineSegment>(v[0], v[1], v[2], v[3]), colour, width);
}

MShape* commandRect(
    MGeometryGraph& graph, const double* v, int count, int colour, double width, CString& error)
{
    if (!countIs(
            count, 4, v, "rect(xCorner1, yCorner1, xCorner2, yCorner2)\nExactly four values required.", error)
        || !pointsOnGraph(graph, v, 2, error))
        return nullptr;
    auto rect = std::make_unique<MSimplePolygon>(false);
    // The corners go round the outline, so its sides do not cross: rect(1, 1, 4, 3) gives (1, 1),
    // (4, 1), (4, 3), (1, 3). Either pair of opposite corners will do.
    rect->addPoint(v[0], v[1]);
    rect->addPoint(v[2], v[1]);
    rect->addPoint(v[2], v[3]);
    rect->addPoint(v[0], v[3]);
    return addWrapped(graph, std::move(rect), colour, width);
}

MShape* commandTriangle(
    MGeometryGraph& graph, const double* v, int count, int colour, double width, CString& error)
{
    if (!countIs(count, 6, v, "triangle(x1, y1, x2, y2, x3, y3)\nExactly six values required.", error)
        || !pointsOnGraph(graph, v, 3, error))
        return nullptr;
    auto triangle = std::make_unique<MSimplePolygon>(false);
    for (int i = 0; i < 3; ++i)
        triangle->addPoint(v[2 * i], v[2 * i + 1]);
    return addWrapped(graph, std::move(triangle), colour, width);
}

MShape* commandCircle(
    MGeometryGraph& graph, const double* v, int count, int colour, double width, CString& error)
{
    if (!countIs(count, 3, v, "circle(xCenter, yCenter, radius)\nExactly three values required.", error))
        return nullptr;
    if (!graph.containsXY(v[0], v[1])) {
        error = "Center is not on graph";
        return nullptr;
    }
    if (!(v[2] > 0)) {
        error = "Radius must be positive";
        return nullptr;
    }
    // With a window of -5..5, circle(4, 0, 2) passes the centre test but reaches x = 6 and is
    // refused here.
    if (!extremesInside(graph, v[0], v[1], v[2], v[2])) {
        error = "Circle goes off graph";
        return nullptr;
    }
    // The ellipse takes full width and height, so the radius is doubled: a radius of 3 passes 6
    // and 6.
    return addWrapped(graph, MSimpleEllipse::create(MPoint(v[0], v[1]), 2 * v[2], 2 * v[2]), colour, width);
}

MShape* commandEllipse(
    MGeometryGraph& graph, const double* v, int count, int colour, double width, CString& error)
{
    if (!countIs(
            count, 4, v, "ellipse(xCenter, yCenter, xRadius, yRadius)\nExactly four values required.", error))
        return nullptr;
    if (!graph.containsXY(v[0], v[1])) {
        error = "Center is not on graph";
        return nullptr;
    }
    if (!(v[2] > 0) || !(v[3] > 0)) {
        error = "Radii must be positive";
        return nullptr;
    }
    // The two radii are tested apart, so a flat ellipse may sit near the top edge where a circle
    // of its width would not fit.
    if (!extremesInside(graph, v[0], v[1], v[2], v[3])) {
        error = "Ellipse goes off graph";
        return nullptr;
    }
    return addWrapped(graph, MSimpleEllipse::create(MPoint(v[0], v[1]), 2 * v[2], 2 * v[3]), colour, width);
}

MShape* commandArc(
    MGeometryGraph& graph, const double* v, int count, int colour, double width, CString& error)
{
    if (!countIs(count, 5, v,
            "arc(xCenter, yCenter, radius, startAngle, endAngle)\nExactly five values required.", error))
        return nullptr;
    if (!(v[2] > 0)) {
        error = "Radius must be positive";
        return nullptr;
    }
    // The centre and radius are window-bounded by the test below; the sweep is capped by the spiral
    // itself, so a sweep of 1e9 degrees builds no more than its cap's pieces.
    auto spiral = std::make_unique<MSpiral>(v[3], v[4], v[2], v[2], graph.name());
    // The spiral has the same radius at both ends, which makes it a circular arc. It is built
    // about the origin and moved to its centre here, before the bounds are taken.
    spiral->translate(v[0], v[1]);
    int left = 0, right = 0, bottom = 0, top = 0;
    if (!spiral->bounds(0, 0, &left, &right, &bottom, &top, false)) {
        error = "Internal error";
        return nullptr;
    }
    // Two opposite corners of the box are enough for a rectangular window. The centre has no test
    // of its own as in commandCircle, since an arc need not surround it.
    if (!graph.containsXY(left, bottom) || !graph.containsXY(right, top)) {
        error = "Arc goes off graph";
        return nullptr;
    }
    // The spiral is a shape already and carries the graph's name, so it is not wrapped. Its pieces
    // are children, and the style set on the spiral must be passed down to them.
    styleLeaf(*spiral, colour, width);
    spiral->applyStyleToChildren();
    return static_cast<MShape*>(graph.addInGraphUnits(spiral.release()));
}

MShape* runShapeCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error)
{
    Q_UNUSED(name);
    text.trim(' ');
    std::vector<double> values;
    // Parsed before the command word is known, so error may be set here by a call that belongs to
    // another command.
    const int count = parseNumericCall(text, values, error, angleCode(graph));
    using Command = MShape* (*)(MGeometryGraph&, const double*, int, int, double, CString&);
    static const struct
    {
        const char* word;
        Command run;
    } kCommands[] = {{"line", commandLine}, {"rect", commandRect}, {"triangle", commandTriangle},
        {"circle", commandCircle}, {"ellipse", commandEllipse}, {"arc", commandArc}};
    for (const auto& c : kCommands) {
        // Matching the start of the text is enough to claim it: a bare "line" gives a count of 0
        // and shows the usage text.
        if (startsWithText(text, c.word, false))
            return c.run(graph, values.empty() ? nullptr : values.data(), count, colour, width, error);
    }
    // No shape command claimed the text, so a message from parseNumericCall must go; otherwise
    // runCommand would stop here instead of trying the next kind.
    error.empty();
    return nullptr;
}

MShape* runSystemCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error)
{
    text.trim(' ');
    CString callError;
    const CString call = parseFunctionCallName(text, callError);
    // Text that is no call is left to the other commands, with error empty, unless it begins with
    // the command's word; then the usage is shown.
    if (call.isEmpty()) {
        error.empty();
        if (startsWithText(text, "system", false))
            error = "system(inequality1, inequality2, ...)";
        return nullptr;
    }
    if (call.compareNoCase("system") != 0)
        return nullptr;
    CStringArray arguments;
    splitArgumentList(text, arguments, callError);
    if (arguments.count() < 2) {
        error = "system(inequality1, inequality2, ...)\nTwo or more inequalities required.";
        return nullptr;
    }
    // The whole list is checked before plotSystem runs, so one bad inequality leaves the graph
    // untouched.
    std::vector<MInequality> inequalities;
    for (int i = 0; i < arguments.count(); ++i) {
        MInequality inequality(arguments[i].constData());
        if (!inequality.isValid()) {
            error = formatString("'%s' contains an error", arguments[i].constData());
            return nullptr;
        }
        inequalities.push_back(inequality);
    }
    MShape* system = plotSystem(graph, inequalities.data(), int(inequalities.size()), colour, colour, colour,
        kInequalityAlpha, true, true, true, 0.01, true);
    if (!system) {
        error
            = "Unable to draw that system.\nBoundaries must be functions of x or vertical lines like x < 4.";
        return nullptr;
    }
    system->scaleLineWidths(width);
    system->setName(name);
    return system;
}

bool runFunctionCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error)
{
    Q_UNUSED(name);
    text.trim(' ');
    if (!startsWithText(text, "function", true))
        return false;
    // Stored in advance: each failing return below leaves this usage text as the message, and
    // drawPiecewise clears it on success.
    error = "function(expression, domain)";
    // Skips the 8 letters of "function", leaving the opening bracket on the first part and the
    // closing one on the second. The two are then turned into square brackets.
    text = text.substringFrom(8);
    int position = 0;
    CString expressionPart = text.tokenize(",", position);
    CString domainPart = position >= 0 ? text.tokenize(",", position) : CString();
    if (expressionPart.isEmpty() || domainPart.isEmpty())
        return false;
    if (expressionPart.startsWith("(")) {
        expressionPart = "[" + expressionPart.substringFrom(1) + "]";
    }
    if (domainPart.endsWith(")")) {
        domainPart = "[" + domainPart.firstChars(domainPart.length() - 1) + "]";
    }
    MMathObject expression, domain;
    expression.parse(expressionPart);
    domain.parse(domainPart);
    if (expression.isIllegal() || domain.isIllegal())
        return false;
    // The domain must be a relation, such as x < 3 or 0 < x < 3; a bare expression is refused with
    // the usage text.
    const int kind = domain.kind();
    if (kind != MMathObject::InequalityKind && kind != MMathObject::EquationKind
        && kind != MMathObject::CompoundInequalityKind)
        return false;
    MPiecewiseFunction function;
    // The command is rewritten as a piecewise function with one branch: function(x^2, x < 3)
    // becomes piecewise[x^2]if[ x < 3].
    if (!function.parse("piecewise" + expressionPart + "if" + domainPart))
        return false;
    drawPiecewise(graph, function, colour, width, error);
    return true;
}

bool runPiecewiseCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error)
{
    Q_UNUSED(name);
    // Spaces go before the word is compared, so "piecewise function" is recognised as well.
    text.removeChar(' ');
    if (!startsWithText(text, "piecewisefunction", true) && !startsWithText(text, "piecewise", true)
        && !startsWithText(text, "[piecewisefunction", true) && !startsWithText(text, "[piecewise", true))
        return false;
    error = "piecewise [func1] if [cond1], [func2] if [cond2], ...";
    MPiecewiseFunction function;
    if (!function.parse(text))
        return false;
    drawPiecewise(graph, function, colour, width, error);
    return true;
}

MShape* runShadeBetweenCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error)
{
    static const char kUsage[] = "ShadeBetween(func1, func2, [start, stop])";
    text.trim(' ');
    CString callError;
    const CString call = parseFunctionCallName(text, callError);
    if (call.isEmpty()) {
        error.empty();
        if (startsWithText(text, "shadebetween", false))
            error = kUsage;
        return nullptr;
    }
    if (call.compareNoCase("shadebetween") != 0)
        return nullptr;
    CStringArray arguments;
    splitArgumentList(text, arguments, callError);
    // Start and stop come as a pair; three arguments are refused.
    if (arguments.count() != 2 && arguments.count() != 4) {
        error
            = CString(kUsage) + "\nExactly two expressions/equations required.  Start and stop are optional.";
        return nullptr;
    }
    MExpression f[2];
    bool ofX[2] = {true, true};
    static const char* const kKindMessages[] = {"First parameter must be an expression or equation",
        "Second parameter must be an expression or equation"};
    static const char* const kVariableMessages[]
        = {"Too many variables in first parameter", "Too many variables in second parameter"};
    for (int i = 0; i < 2; ++i) {
        MMathObject object;
        object.parse(arguments[i]);
        if (object.kind() != MMathObject::Expression && object.kind() != MMathObject::EquationKind) {
            error = kKindMessages[i];
            return nullptr;
        }
        // functionOf writes its own message, so error is not set again here.
        if (!functionOf(object, f[i], ofX[i], error))
            return nullptr;
        if (f[i].variableCount(true, true) > 1) {
            error = kVariableMessages[i];
            return nullptr;
        }
    }
    // The region lies between two curves over one shared variable, so y = x^2 cannot be paired
    // with x = 3.
    if (ofX[0] != ofX[1]) {
        error = "Both parts must be a function of x, or both a function of y";
        return nullptr;
    }
    // The angle unit is settled on both functions before either is drawn.
    graph.setAngleUnitFor(f[0], ofX[0]);
    graph.setAngleUnitFor(f[1], ofX[1]);
    MShape* shape = nullptr;
    if (arguments.count() == 4) {
        double start = 0.0, stop = 0.0;
        // The limits are evaluated in degrees, whatever the axis labels. The || stops at the first
        // failure, so its message is the one that stays.
        if (!evaluateExpressionText(arguments[2], start, error, MExpression::Degrees)
            || !evaluateExpressionText(arguments[3], stop, error, MExpression::Degrees))
            return nullptr;
        shape = shadeBetweenCurves(graph, f[0], f[1], start, stop, ofX[0], colour, kShadeBetweenAlpha);
    } else {
        shape = shadeBetweenInWindow(graph, f[0], f[1], ofX[0], colour, kShadeBetweenAlpha);
    }
    if (!shape) {
        error = "Unable to shade that system";
        return nullptr;
    }
    shape->scaleLineWidths(width);
    shape->setName(name);
    return shape;
}

// Tries each kind of command in turn and falls back to plotting the text as a plain expression or
// relation. A null result with a message is a failure. A null result without one can still mean
// success, because function and piecewise commands may add several pieces and return none, so
// callers must look at error and not just at the pointer.
MGeometryElement* runCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error)
{
    error.empty();
    // The factor comes from a stored teacher's graph: one that is not finite, or absurdly large,
    // would make pens no page can paint.
    width = std::isfinite(width) ? std::clamp(width, 0.0, kMaxWidthFactor) : 1.0;
    if (MShape* r = runShapeCommand(graph, text, colour, width, name, error))
        return r;
    // A message means that the text was recognised but failed. Going on would let a later command
    // overwrite the message or plot the text as something else.
    if (!error.isEmpty())
        return nullptr;
    if (MShape* r = runSystemCommand(graph, text, colour, width, name, error))
        return r;
    if (!error.isEmpty())
        return nullptr;
    // True means drawn; false with a message means recognised but refused. Both end the search,
    // and only false with an empty error goes on.
    if (runFunctionCommand(graph, text, colour, width, name, error) || !error.isEmpty())
        return nullptr;
    if (runPiecewiseCommand(graph, text, colour, width, name, error) || !error.isEmpty())
        return nullptr;
    if (MShape* r = runShadeBetweenCommand(graph, text, colour, width, name, error))
        return r;
    if (!error.isEmpty())
        return nullptr;
    // No command claimed the text, so it is parsed as an object in its own right, for example y =
    // 2x.
    MMathObject object;
    object.parse(text);
    MShape* drawn = plotMathObject(graph, object, colour, width);
    // plotMathObject may return null, and error then stays empty.
    if (drawn)
        drawn->setName(name);
    return drawn;
}
