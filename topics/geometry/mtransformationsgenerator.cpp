/*
 * Builds multiple-choice questions on moving a lettered figure in the coordinate plane.
 * generateQuestion draws a kind, a figure, the parameters and the image in that order, since each
 * step reads the one before, and keeps them together in a Built. From that it fills the problem
 * and the right answer, and draws again while some letter cannot be read. The four wrong choices
 * then repeat the later steps on the same figure with other parameters. Each search has a limit on
 * its draws, after which the question is refused rather than looped on.
 */
#include "mtransformationsgenerator.h"

#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomfigures.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphclearance.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "objects/mbinaryrelation.h"
#include "objects/morderedpair.h"
#include "values/mtransformop.h"

#include <algorithm>
#include <cmath>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MTransformationsGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 172;
constexpr double kPi = 3.14159265358979323846;
constexpr int kFigureDraws = 500;
constexpr int kWrongPasses = 50;
constexpr int kAnyKindFrom = 20;
constexpr int kWrapWidth = 4320;
constexpr int kProblemImageColour = 0xFF0000;
constexpr int kAnswerImageColour = 0x0000FF;
constexpr int kAnswerOriginalColour = 0x828282;
// A figure placed with one edge 3 to 5 from the window's side fits when it spans at most this.
constexpr int kLargestSpan = 8;
// Figures drawn before a question whose letters cannot all be read is given up.
constexpr int kReadableDraws = 200;

// Half the clear space between two letters, and between a letter and a name of an axis.
const MClearance kLetterClearance {40, 20, 0};

// The key as painted: the answer drawn over the work plane.
bool readableOver(const MShape& work, const MShape& answer)
{
    // Both shapes are copied, so the pair can be tested while the caller still owns the originals.
    MShape both;
    both.addChild(new MShape(work));
    both.addChild(new MShape(answer));
    return labelsAreReadable(both);
}

MGeometryGraph* newGraph(const char* name)
{
    // The caller gets a raw pointer and must pass it on: to a unique_ptr for the work plane, or to
    // an MMathObject for a graph that stands in a problem or an answer.
    return new MGeometryGraph(-5, 5, -5, 5, 2880, 2880, true, true, true, false, CString(name), 1, 1);
}

// A letter that an axis (or anything else) runs through is turned about its vertex, nearest turns
// first, to the first place where nothing meets it; where there is none it stays.
void clearLetters(const MShape& graph, MPolygon& figure, const MShape* alsoPainted = nullptr)
{
    for (int i = 0; i < figure.childCount(); ++i) {
        auto* label = dynamic_cast<MLabel*>(figure.childAt(i));
        if (!label || figure.vertexCount() < 1)
            continue;
        // The check is made afresh for each letter, after the letters before it have settled.
        MLabelClearanceCheck check(graph, kLetterClearance, &graphRoleOf);
        if (alsoPainted)
            check.addFigure(*alsoPainted);
        if (check.isClear(*label))
            continue;
        // Kept so that the letter can be put back exactly when all the turns fail.
        const MPoint anchor = label->anchor();
        const MVector placement = label->placement();
        // A letter is matched to its vertex by distance alone: the nearest vertex counts as its
        // own. Vertices are numbered from 1.
        MPoint v = figure.vertex(1);
        for (int k = 2; k <= figure.vertexCount(); ++k)
            if (distanceBetween(figure.vertex(k), anchor) < distanceBetween(v, anchor))
                v = figure.vertex(k);
        const double reach = distanceBetween(v, anchor);
        const double from = std::atan2(anchor.y - v.y, anchor.x - v.x);
        bool moved = false;
        // Each step turns the letter by a further 22.5 degrees, first one way and then the other,
        // at an unchanged distance from the vertex. A letter that starts at 0 degrees is tried at
        // 22.5, -22.5, 45, -45 and so on up to 180, straight across from where it began.
        for (int step = 1; step <= 8 && !moved; ++step)
            for (int side : {1, -1}) {
                const double a = from + side * step * kPi / 8;
                const MVector u(std::cos(a), std::sin(a));
                label->setAnchor(MPoint(v.x + u.x * reach, v.y + u.y * reach));
                label->setPlacement(u);
                if (check.isClear(*label)) {
                    moved = true;
                    break;
                }
            }
        if (!moved) {
            label->setAnchor(anchor);
            label->setPlacement(placement);
        }
    }
}

// A copy of figure placed on the graph, lettered and dotted.
MPolygon* putOnGraph(
    MGeometryGraph& graph, const MPolygon& figure, const CString& letters, const char* suffix)
{
    // The figure passed in stays as it was; only the copy is scaled, lettered and dotted. Clearing
    // comes last, once the letters and dots exist. The returned pointer lets the caller recolour
    // the copy.
    auto* copy = new MPolygon(figure);
    graph.addInGraphUnits(copy);
    copy->labelVertices(letters.constData(), CString(suffix), 9, 30);
    copy->addVertexPoints(0);
    clearLetters(graph, *copy);
    return copy;
}

} // namespace

bool labelsAreReadable(const MShape& figure)
{
    // This is the same clearance that clearLetters works with, so the final verdict and the moving
    // of letters follow one measure.
    return graphLabelClashes(figure, kLetterClearance).empty();
}

// The working figures of one question.
struct MTransformationsGenerator::Built
{
    Transformation t;
    std::unique_ptr<MPolygon> original;
    std::unique_ptr<MPolygon> image;
    CString letters;
    CString imageLetters;
    // Set only when the student graphs the image. fillProblemAndAnswer empties both first, so a
    // redraw carries nothing over from the draw before.
    std::unique_ptr<MShape> workShape;
    std::unique_ptr<MShape> answerShape;
};

MTransformationsGenerator::MTransformationsGenerator()
{
    // These texts stand until generateQuestion sets the ones for the chosen complexity.
    setStandardDirections("Graph the image of the figure using the transformation given.");
    setDescription("Transformations in the Coordinate Plane");
}

MTransformationsGenerator::Bounds MTransformationsGenerator::boundsOf(const MPolygon& figure)
{
    Bounds b;
    for (int i = 1; i <= figure.vertexCount(); ++i) {
        const MPoint v = figure.vertex(i);
        const int x = roundToInt(v.x);
        const int y = roundToInt(v.y);
        // The first vertex replaces the zeros that Bounds starts with. Otherwise a triangle with x
        // from 2 to 4 would be given the bounds 0 to 4, and the limits for its parameters would be
        // wrong.
        if (i == 1) {
            b = {x, x, y, y};
            continue;
        }
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    }
    return b;
}

int MTransformationsGenerator::chooseKind(bool anyKind) const
{
    // The order must follow Kind, which starts at 1; hence the k - 1 below.
    const qint32 enabled[] = {m_bTranslations, m_bReflections, m_bRotations};
    std::vector<int> kinds;
    for (int k = Translation; k <= Rotation; ++k)
        if (anyKind || enabled[k - 1])
            kinds.push_back(k);
    // 0 is not a Kind. generateQuestion reads it as having nothing to draw and refuses the
    // question.
    if (kinds.empty())
        return 0;
    return kinds[size_t(randomInt(0, int(kinds.size()) - 1))];
}

std::unique_ptr<MPolygon> MTransformationsGenerator::makeOriginal(int kind) const
{
    std::vector<int> figures;
    if (m_bPoint)
        figures.push_back(1);
    if (m_bTriangles)
        figures.push_back(3);
    if (m_bQuadrilaterals)
        figures.push_back(4);
    if (figures.empty())
        return nullptr;
    const int sides = figures[size_t(randomInt(0, int(figures.size()) - 1))];
    if (sides == 1) {
        // The origin is its own image under a turn or a reflection in an axis.
        const bool originFixed = kind == Rotation || (kind == Reflection && m_nReflectAbout == AxesOnly);
        // Under AnyLine the origin is allowed for a reflection, because chooseParameters then
        // avoids a mirror that runs through the point.
        for (int draw = 0; draw < kFigureDraws; ++draw) {
            const int x = randomInt(-5, 5);
            const int y = randomInt(-5, 5);
            if (originFixed && x == 0 && y == 0)
                continue;
            auto point = std::make_unique<MPolygon>(CString("Original Polygon"));
            point->addVertex(MPoint(x, y));
            return point;
        }
        return nullptr;
    }
    for (int draw = 0; draw < kFigureDraws; ++draw) {
        // The polygon is drawn at 1000 to one graph unit: snapping to a grid of 1000 and scaling
        // by 0.001 afterwards leaves whole coordinates. The angles are tested after the snap,
        // since moving the vertices changes them.
        std::unique_ptr<MPolygon> p = randomPolygon(sides, 1000, 5000, 1000, CString("Original Polygon"));
        if (!p || !p->snapVerticesToGrid(1000, 1000) || p->hasExtremeAngle(15, 15))
            continue;
        p->scale(0.001);
        const Bounds b = boundsOf(*p);
        // Wider figures would leave the window once placed against one side.
        if (b.maxX - b.minX > kLargestSpan || b.maxY - b.minY > kLargestSpan)
            continue;
        p->style.setWidth(30);
        p->applyStyleToChildren();
        // Puts the right or the left edge 0 to 2 units inside the window, and likewise the top or
        // bottom. A figure with x from 1 to 4 moves by 1 - r to the right side, so its right edge
        // lands on 5, 4 or 3. With the widest span of 8, a right edge on 3 still leaves the left
        // edge on -5.
        const int dx = percentChance(50) ? 5 - b.maxX - randomInt(0, 2) : -5 - b.minX + randomInt(0, 2);
        const int dy = percentChance(50) ? 5 - b.maxY - randomInt(0, 2) : -5 - b.minY + randomInt(0, 2);
        p->translate(dx, dy);
        return p;
    }
    return nullptr;
}

bool MTransformationsGenerator::chooseParameters(int kind, const MPolygon& figure, Transformation& out) const
{
    // Starts from a clean record, so that no shift, line or angle of an earlier draw remains in
    // it.
    out = Transformation {};
    out.kind = kind;
    const Bounds b = boundsOf(figure);
    if (kind == Rotation) {
        // Half of all turns are by 180 degrees whatever the setting; under Either, each quarter
        // turn gets a quarter of the draws. The bounds are not needed here, because the window is
        // symmetric about the origin and these turns map it onto itself.
        out.angle = 180;
        if (!percentChance(50))
            out.angle = m_nRotate == Clockwise || (m_nRotate == Either && percentChance(50)) ? -90 : 90;
        return true;
    }
    if (kind == Translation) {
        for (int draw = 0; draw < kFigureDraws; ++draw) {
            // The limits come from the edges: with x from 1 to 4, dx may run from -6 to 1, which
            // puts the image between -5 and 5. A shift of 0 in both directions would leave the
            // figure in place and is drawn again.
            out.dx = randomInt(-5 - b.minX, 5 - b.maxX);
            out.dy = randomInt(-5 - b.minY, 5 - b.maxY);
            if (out.dx != 0 || out.dy != 0)
                return true;
        }
        return false;
    }
    if (m_nReflectAbout == AnyLine) {
        out.vertical = percentChance(50);
        const int lo = out.vertical ? b.maxX : b.maxY;
        const int hi = out.vertical ? b.minX : b.minY;
        // A point, or a figure lying along the mirror's direction, would be its own image if the
        // mirror ran through it, so that one line is drawn again.
        const bool flat = lo == hi;
        // Integer division toward zero keeps the mirror image inside the window.
        for (int draw = 0; draw < kFigureDraws; ++draw) {
            out.line = randomInt((lo - 5) / 2, (hi + 5) / 2);
            if (!(flat && out.line == lo))
                return true;
        }
        return false;
    }
    out.line = 0;
    out.vertical = !percentChance(50);
    // A figure on an axis is its own image in that axis: the other axis is used.
    if (!out.vertical && b.minY == 0 && b.maxY == 0)
        out.vertical = true;
    else if (out.vertical && b.minX == 0 && b.maxX == 0)
        out.vertical = false;
    return true;
}

std::unique_ptr<MPolygon> MTransformationsGenerator::imageOf(const MPolygon& figure, const Transformation& t)
{
    // The work is done on a copy, because the wrong choices start again from the same original.
    auto image = std::make_unique<MPolygon>(figure);
    switch (t.kind) {
    case Translation:
        image->translate(t.dx, t.dy);
        break;
    case Reflection:
        if (t.vertical)
            image->reflect(MSimpleLineSegment(MPoint(t.line, -100), MPoint(t.line, 100)));
        else
            image->reflect(MSimpleLineSegment(MPoint(-100, t.line), MPoint(100, t.line)));
        break;
    default:
        image->rotate(MPoint(0, 0), t.angle);
        break;
    }
    return image;
}

CString MTransformationsGenerator::imageLetters(
    const CString& letters, int vertexCount, const Transformation& t)
{
    // With the letters ABCD a triangle uses ABC. Its reflection is lettered BCA, which gives each
    // image vertex the letter of the vertex it came from; a translation, a turn or a single point
    // keeps the order.
    const CString own = letters.substring(0, vertexCount);
    if (t.kind != Reflection || vertexCount < 2)
        return own;
    return own.substringFrom(1) + own.substring(0, 1);
}

CString MTransformationsGenerator::wordsFor(int dx, int dy)
{
    // A shift of 3 and -1 reads "translation: 3 units right and 1 unit down". A direction with no
    // shift is left out together with the "and"; chooseParameters sees to it that at least one
    // part remains.
    CString text = "translation: ";
    auto part = [](int n, const char* positive, const char* negative) {
        CString s;
        s.format("%i %s %s", std::abs(n), std::abs(n) == 1 ? "unit" : "units", n > 0 ? positive : negative);
        return s;
    };
    if (dx != 0)
        text += part(dx, "right", "left");
    if (dx != 0 && dy != 0)
        text += " and ";
    if (dy != 0)
        text += part(dy, "up", "down");
    return text;
}

MMathList MTransformationsGenerator::ruleText(const Transformation& t) const
{
    MMathList list;
    if (t.kind == Translation) {
        if (m_nNotation == Words) {
            list.append(MMathObject(MVerticalList(wordsFor(t.dx, t.dy).constData(), kWrapWidth)));
            return list;
        }
        list.append(MMathObject(CString("translation: ")));
        if (m_nNotation == Displacement) {
            list.append(MMathObject(MOrderedPair(MExpression(t.dx), MExpression(t.dy))));
            return list;
        }
        const MExpression x("x");
        const MExpression y("y");
        MExpression x2 = x + MExpression(t.dx);
        MExpression y2 = y + MExpression(t.dy);
        x2.transform(MTransformOp::ExpandedForm);
        y2.transform(MTransformOp::ExpandedForm);
        list.append(MMathObject(MOrderedPair(x, y)));
        list.append(MMathObject(MFancyText(CString(" \xE2\x86\x92 "), MFancyText::Bold | MFancyText::Italic,
            12, CString("Times New Roman"), 0)));
        list.append(MMathObject(MOrderedPair(x2, y2)));
        return list;
    }
    if (t.kind == Reflection) {
        list.append(MMathObject(CString("reflection across ")));
        // The names cross over: the vertical mirror x = 0 is the y-axis. Other lines are printed
        // as an equation, such as x = 3.
        if (t.line == 0)
            list.append(MMathObject(CString(t.vertical ? "the y-axis" : "the x-axis")));
        else
            list.append(MMathObject(MEquation(MExpression(t.vertical ? "x" : "y"), MExpression(t.line))));
        return list;
    }
    const char* text = t.angle == 90 ? "rotation 90\xC2\xB0 counterclockwise about the origin"
        : t.angle == -90             ? "rotation 90\xC2\xB0 clockwise about the origin"
                                     : "rotation 180\xC2\xB0 about the origin";
    list.append(MMathObject(MVerticalList(text, kWrapWidth)));
    return list;
}

// Reads only the transformation, the image and the image's letters, so a wrong choice can be built
// without problem or work figures. Only an answer that is a graph can come back as unreadable.
bool MTransformationsGenerator::fillAnswer(const Built& b, MMathList& answer) const
{
    answer = MMathList();
    bool readable = true;
    if (m_nComplexity == WriteRule) {
        answer = ruleText(b.t);
    } else if (m_nComplexity == GraphImage) {
        MGeometryGraph* shown = newGraph("Work Shape");
        putOnGraph(*shown, *b.image, b.imageLetters, "'");
        readable = labelsAreReadable(*shown);
        answer.append(MMathObject(static_cast<MShape*>(shown)));
    } else {
        answer = b.image->coordinateList(b.imageLetters.constData(), CString("'"), true);
    }
    return readable;
}

bool MTransformationsGenerator::fillProblemAndAnswer(Built& b, MMathList& problem, MMathList& answer) const
{
    bool readable = true;
    // The caller passes the same lists on every redraw, so they are emptied before anything is
    // appended.
    problem = MMathList();
    answer = MMathList();
    b.workShape.reset();
    b.answerShape.reset();
    const bool point = b.original->vertexCount() == 1;
    const MMathList originalList = b.original->coordinateList(b.letters.constData(), CString(), true);
    const MMathList imageList = b.image->coordinateList(b.imageLetters.constData(), CString("'"), true);
    if (m_nComplexity == WriteRule) {
        // A single point fits on one line with its image; larger figures get a line for each list
        // of vertices.
        if (m_nGiven == Points && point) {
            problem = originalList;
            problem.append(MMathObject(CString("  to  ")));
            for (int i = 0; i < imageList.count(); ++i)
                problem.append(*imageList.itemAt(i));
        } else if (m_nGiven == Points) {
            MVerticalList lines;
            lines.addLine(originalList);
            lines.addLine(MMathObject(CString("                    to")));
            lines.addLine(imageList);
            problem.append(MMathObject(lines));
        } else {
            MGeometryGraph* graph = newGraph("Question Graph");
            putOnGraph(*graph, *b.original, b.letters, "");
            putOnGraph(*graph, *b.image, b.imageLetters, "'")->setColor(kProblemImageColour);
            readable = labelsAreReadable(*graph);
            problem.append(MMathObject(static_cast<MShape*>(graph)));
        }
        return fillAnswer(b, answer) && readable;
    }
    if (m_nComplexity == GraphImage) {
        std::unique_ptr<MGeometryGraph> work(newGraph("Work Shape"));
        auto answerShape = std::make_unique<MShape>(CString("Answer Shape"));
        auto addToAnswer
            = [&](const MPolygon& figure, const CString& letters, const char* suffix, int colour) {
                  auto* copy = new MPolygon(figure);
                  answerShape->addChild(copy);
                  // The answer shape has no axes or scale of its own, so its figures take the
                  // scale of the work plane and fall in the right place when drawn over it. One
                  // factor serves both directions because the plane is square and covers equal
                  // ranges.
                  copy->scale(work->xScale());
                  copy->labelVertices(letters.constData(), CString(suffix), 9, 30);
                  // The key marks its vertices as the given figure does: a point's image is a dot.
                  copy->addVertexPoints(0);
                  clearLetters(*answerShape, *copy, work.get());
                  copy->setColor(colour);
              };
        // The image goes in while the work plane is still bare, so its letters are cleared against
        // the axes alone. A clash with the given figure, which is added later, is found by
        // readableOver.
        addToAnswer(*b.image, b.imageLetters, "'", kAnswerImageColour);
        const MMathList rule = ruleText(b.t);
        if (m_nGiven == Points) {
            MVerticalList lines;
            lines.addLine(rule);
            lines.addLine(originalList);
            problem.append(MMathObject(lines));
            // When only coordinates are given, the work plane stays empty for the student to plot
            // on, and the key shows the starting figure as well as the image.
            addToAnswer(*b.original, b.letters, "", kAnswerOriginalColour);
        } else {
            problem = rule;
            putOnGraph(*work, *b.original, b.letters, "");
        }
        // Three pictures must be readable: the answer choice, the work plane as given, and the key
        // laid over that plane.
        readable = fillAnswer(b, answer) && labelsAreReadable(*work) && readableOver(*work, *answerShape);
        b.workShape = std::move(work);
        b.answerShape = std::move(answerShape);
        return readable;
    }
    MVerticalList lines;
    lines.addLine(ruleText(b.t));
    if (m_nGiven == Points) {
        lines.addLine(originalList);
    } else {
        // The rule and the starting figure share one problem; no work or answer shape is set, as
        // the answer is a list of coordinates.
        MGeometryGraph* graph = newGraph("Question Graph");
        putOnGraph(*graph, *b.original, b.letters, "");
        readable = labelsAreReadable(*graph);
        lines.addLine(MMathObject(static_cast<MShape*>(graph)));
    }
    problem.append(MMathObject(lines));
    return fillAnswer(b, answer) && readable;
}

MQuestion* MTransformationsGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    Built b;
    MMathList problem;
    MMathList answer;
    // A figure whose letters run into each other, into an axis's name or under a side is drawn again.
    for (int draw = 0;; ++draw) {
        // Only unreadable letters lead to another draw. A missing kind, figure or set of
        // parameters ends the question at once.
        if (draw == kReadableDraws)
            return topickit::refuse(std::move(q));
        const int kind = chooseKind(false);
        b.original = kind ? makeOriginal(kind) : nullptr;
        if (!b.original || !chooseParameters(kind, *b.original, b.t))
            return topickit::refuse(std::move(q));
        // Four letters are enough for the largest figure; imageLetters cuts them to the number of
        // vertices.
        b.letters = randomVertexLetters(4, CString());
        b.imageLetters = imageLetters(b.letters, b.original->vertexCount(), b.t);
        b.image = imageOf(*b.original, b.t);
        if (fillProblemAndAnswer(b, problem, answer))
            break;
    }

    // One row for each complexity: the directions, the instruction and the description.
    static const char* const texts[3][3] = {
        {"Write a rule to describe each transformation.",
            "Write a rule for the transformation: ", "Writing a Rule for a Transformation"},
        {"Graph the image of the figure using the transformation given.",
            "Graph the image: ", "Graphing the Image of a Transformation"},
        {"Find the coordinates of the vertices of each figure after the given transformation.",
            "Find the vertices of the image: ",
            "Finding the Coordinates of the Image After a Transformation"},
    };
    setStandardDirections(texts[m_nComplexity][0]);
    q->setInstruction(texts[m_nComplexity][1]);
    setDescription(texts[m_nComplexity][2]);

    int k1 = 0, k2 = 0, k3 = 0;
    b.original->vertexKeys(k1, k2, k3);
    int p1 = 0, p2 = 0;
    if (b.t.kind == Translation) {
        p1 = b.t.dx;
        p2 = b.t.dy;
    } else if (b.t.kind == Rotation) {
        p1 = b.t.angle;
    } else if (b.t.vertical) {
        // The two numbers tell the mirrors apart: x = 3 gives 200 and 400, while y = 3 gives -9997
        // and 10003. With lines between -5 and 5, the first number of a vertical mirror stays
        // within -600 to 400 and can't meet that of a horizontal one.
        p1 = 100 * b.t.line - 100;
        p2 = 100 * b.t.line + 100;
    } else {
        p1 = -10000 + b.t.line;
        p2 = 10000 + b.t.line;
    }
    q->setDuplicateKey(kKindNumber, b.t.kind, k1, k2, k3, p1, p2);
    q->setProblem(problem);
    q->setChoice(0, answer, true);
    if (b.workShape) {
        auto* container = new MShape(CString("Container Shape"));
        container->addChild(b.workShape.release());
        q->setWorkShape(container);
        q->setAlwaysShowWorkShape(1);
    }
    if (b.answerShape)
        q->setAnswerShape(b.answerShape.release());

    // From here b.image is null. The wrong choices compare with correct, and take only the
    // original and its letters from b.
    const std::unique_ptr<MPolygon> correct = std::move(b.image);
    MMathList wrong;
    int unreadable = 0;
    // j moves on only when a choice is accepted, while calls counts each attempt and ends the
    // search.
    for (int j = 1, calls = 0; j <= 4; ++calls) {
        if (calls == topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        bool found = false;
        for (int pass = 1; pass <= kWrongPasses + 1 && !found; ++pass) {
            // The enabled kinds may not supply four wrong answers. With rotations alone and
            // Clockwise set, only -90 and 180 can come up, so at most one is wrong. The last pass
            // of a call, and every pass from the twentieth call on, therefore draws from all three
            // kinds.
            const bool anyKind = calls >= kAnyKindFrom || pass > kWrongPasses;
            Built w;
            w.original = std::make_unique<MPolygon>(*b.original);
            if (!chooseParameters(chooseKind(anyKind), *w.original, w.t))
                continue;
            w.letters = b.letters;
            w.imageLetters = imageLetters(b.letters, w.original->vertexCount(), w.t);
            w.image = imageOf(*w.original, w.t);
            // A rule whose image is the key's would be a second right answer.
            if (m_nComplexity == WriteRule && w.image->isSameFigure(*correct))
                continue;
            found = fillAnswer(w, wrong);
            // This count runs over all the wrong choices together and is not reset for the next
            // one.
            if (!found && ++unreadable == kReadableDraws)
                return topickit::refuse(std::move(q));
        }
        if (found && q->setChoice(j, wrong, false))
            ++j;
    }
    // Until this point the right answer sits at index 0, so the shuffle must come last.
    q->scrambleChoices(true);
    return q.release();
}
