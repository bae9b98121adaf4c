// The answer checker of the square-root and angle topics: seeded sets of every preset and of the
// settings that reach the rarer paths, read back from their print and their drawn rays, judged by
// SymPy and by the rays' own angles.
#include "geometry1topicstest.h"
#include "oraclesupport.h"

#include "figures/mlinesegment.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mlabel.h"
#include "planefigures/mparallelandtransversal.h"
#include "planefigures/mtriangle.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/manglerelationshipsgenerator.h"
#include "topics/geometry/mdistancegenerator.h"
#include "topics/geometry/mpythagoreangenerator.h"
#include "topics/geometry/mquadrilateralgenerator.h"
#include "topics/geometry/msquarerootgenerator.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace test_geometry1_oracle {

namespace {

using geometry1test::Preset;

// Questions per preset: 80 in CI, more on request; the variants that reach the rarer
// paths take a quarter of that.
int perPreset()
{
    // The same count serves all seven topics. Preset rows take it whole and adjusted rows take
    // count / 4 in integer division, so the default of 80 gives 80 and 20 cases.
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 80);
}

// One row of a topic's table. The preset is applied first and adjust then overwrites single
// settings, so a row reads as "this preset, except for these fields". An empty adjust is also what
// marks a row as a plain preset, which gives it the full count.
struct Variant
{
    // Goes into the second column of the case line with "#" and the set number behind it, as in
    // "root-tenths#0", so a case can be traced back to its row and seed.
    const char* label;
    Preset preset;
    std::function<void(MGenerator&)> adjust;
    // The four presets; the rest reach rarer paths.
    bool isPreset() const { return !adjust; }
};

// Lets a table row set fields of its own topic while Variant stays free of templates. The cast is
// unchecked, so the Topic named here must be the one the row's table hands to writeSets; a row of
// the roots table has to use adjust<Root>.
template <class Topic> std::function<void(MGenerator&)> adjust(std::function<void(Topic&)> f)
{
    return [f](MGenerator& g) { f(static_cast<Topic&>(g)); };
}

// Turns a ray into "x1,y1,x2,y2", start point first. The order matters because the direction of
// the ray is what gives the angle.
std::string rayData(const MSimpleLineSegment* ray)
{
    // A dash keeps the column in place when there is no ray, so the columns behind it do not
    // shift.
    if (!ray)
        return "-";
    std::ostringstream out;
    // 17 significant digits bring a double back exactly when it is read again, so printing adds no
    // error to the drawn angle.
    out.precision(17);
    out << ray->startPoint().x << "," << ray->startPoint().y << "," << ray->endPoint().x << ","
        << ray->endPoint().y;
    return out.str();
}

const MSimpleLineSegment* namedRay(const MShape* shape, const char* name)
{
    // The cast gives null for a child of another type just as for no child at all, and rayData
    // turns both into "-".
    return shape ? dynamic_cast<const MSimpleLineSegment*>(shape->findChildByName(name, true)) : nullptr;
}

// The second ray of a figure choice, under whatever name its figure puts first.
const MSimpleLineSegment* secondRay(const MShape* shape)
{
    // A choice may hold its figure inside one wrapping shape. When the single child is itself a
    // shape, the search steps into it, one level and no deeper; otherwise the outer shape is used
    // as it stands.
    if (shape && shape->childCount() == 1)
        if (const auto* inner = shape->childAtAs<MShape>(0))
            shape = inner;
    // Goes by position, not by name: child 1 is taken as the second ray, so the figure must keep
    // its two rays as its first two children.
    return shape ? shape->childAtAs<MSimpleLineSegment>(1) : nullptr;
}

// Writes one tab-separated case: tag, label, number format, accuracy, problem, correct index, five
// choices, instruction. The two settings travel with the question because they decide in what form
// and how exactly the root is to be given. The script reads by position, so a change in the order
// here must be made there too.
std::string rootLine(const std::string& label, const MSquareRootGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    std::string out = "ROOT\t" + label + "\t" + std::to_string(g.m_nNumberFormat) + "\t"
        + std::to_string(g.m_nAccuracy) + "\t" + ascii(q.problemRef()) + "\t"
        + std::to_string(q.correctIndex());
    // The five columns match the setNumChoices(5) at the start of the test; the two numbers have
    // to change together.
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    return out + "\t" + text(q.instruction());
}

// Writes the ray of the work figure and the ray of the answer figure in separate columns, both
// looked up under the same name. A question without one of the figures shows "-" there, which
// tells a printed angle from one that is to be drawn.
std::string angleLine(const std::string& label, const MAngleMeasureGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    std::string out = "ANGLE\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t"
        + text(q.problemText()) + "\t" + rayData(namedRay(q.workShape(), "Angle End Ray")) + "\t"
        + rayData(namedRay(q.answerShape(), "Angle End Ray")) + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i) {
        // A choice is judged by its first item alone. The prefix says how to read the rest of the
        // column: "f:" for the four coordinates of a ray, "m:" for a written measure.
        const MMathObject* item = q.choiceRef(i).itemAt(0);
        // An empty choice still writes its tab, so there are five choice columns whatever the
        // question offers.
        if (!item)
            out += "\t";
        else if (item->shape())
            out += "\tf:" + rayData(secondRay(item->shape()));
        else
            out += "\tm:" + text(item->text());
    }
    return out;
}

// The drawn segment of a graph question in graph units, "-" for ordered pairs.
std::string segmentData(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    // A first item without a shape, or with a shape that is no graph, ends up null here as well,
    // so such questions are reported as "-" like those without an item.
    const auto* graph = item ? dynamic_cast<const MGeometryGraph*>(item->shape()) : nullptr;
    if (!graph)
        return "-";
    // Runs from the last child to the first, so if a graph holds several segments, the one added
    // last is reported.
    for (int c = graph->childCount() - 1; c >= 0; --c)
        if (const auto* segment = graph->childAtAs<MSimpleLineSegment>(c)) {
            // Copies are needed because pointToGraph changes the point it is given; the drawn
            // segment itself must keep its drawing coordinates.
            MPoint a = segment->startPoint();
            MPoint b = segment->endPoint();
            graph->pointToGraph(a);
            graph->pointToGraph(b);
            std::ostringstream out;
            out.precision(17);
            out << a.x << "," << a.y << "," << b.x << "," << b.y;
            return out.str();
        }
    // Differs from "-" on purpose: here a graph was found but no segment in it, which must not
    // pass for a question given as ordered pairs.
    return "no segment";
}

// Carries both forms of the problem side by side, the printed one and the segment read from the
// graph, so one line format serves both kinds of question. The answer setting goes with them
// because an exact root and a rounded decimal are judged differently.
std::string distanceLine(const std::string& label, const MDistanceGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    std::string out = "DIST\t" + label + "\t" + std::to_string(g.m_nGiveAnswerAs) + "\t"
        + ascii(q.problemRef()) + "\t" + segmentData(q) + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    return out;
}

std::string labelText(const MLabel* label)
{
    // Reads the first item of the label and gives an empty string for a null label or an empty
    // one, so callers can pass the result of a failed cast straight in.
    return label && label->content().itemAt(0) ? geometry1test::text(label->content().itemAt(0)->text()) : "";
}

// Sets what is written beside what is drawn: the labels of sides 1 to 3 joined by "|", then the
// drawn lengths of the same sides joined by commas. Legs 3 and 5 with the hypotenuse left open
// give "3|5|" for the labels. The ratios of the lengths can then be held against the labels.
std::string pythagoreanLine(const std::string& label, const MPythagoreanGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    const MShape* work = q.workShape();
    const auto* t = work ? dynamic_cast<const MTriangle*>(work->findChildByName("Triangle")) : nullptr;
    // Both columns stay "-" when no triangle is found, which is not the same as "||", a triangle
    // with three unlabelled sides.
    std::string labels = "-";
    std::string drawn = "-";
    if (t) {
        labels.clear();
        std::ostringstream lengths;
        lengths.precision(17);
        for (int i = 1; i <= 3; ++i) {
            const MLineSegment* side = t->side(i);
            const MLabel* on = nullptr;
            // Stops at the first child that is a label and passes over other marks on the side. A
            // null side skips the loop and is written with an empty label and length 0.
            for (int c = 0; side && c < side->childCount() && !on; ++c)
                on = side->childAtAs<MLabel>(c);
            labels += (i > 1 ? "|" : "") + labelText(on);
            lengths << (i > 1 ? "," : "") << (side ? side->length() : 0.0);
        }
        drawn = lengths.str();
    }
    const MShape* key = q.answerShape();
    // The label on the answer figure, "-" when there is no figure or it is empty. If its first
    // child is no label, the column is empty instead.
    const std::string red = key && key->childCount() ? labelText(key->childAtAs<MLabel>(0)) : "-";
    const MMathObject* printed = q.problemRef().itemAt(0);
    std::string out = "PYTH\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t"
        + (printed ? text(printed->text()) : std::string("-")) + "\t" + labels + "\t" + drawn + "\t" + red
        + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    // The directions come from the generator, not from the question, so they have to be read while
    // the generator still has the settings the question was made with.
    return out + "\t" + text(g.standardDirections());
}

// What corner v of a polygon shows: "-", "R" for a right-angle bracket, or its label as AsciiMath.
std::string cornerData(const MPolygon& t, int v)
{
    // The names are compared by their endings, so whatever stands before " Angle 1 Label" does not
    // matter. The leading space and the number keep corner 1 apart from the others.
    const std::string label = " Angle " + std::to_string(v) + " Label";
    const std::string bracket = " Angle " + std::to_string(v) + " Right Angle Bracket";
    const auto endsWith = [](const std::string& s, const std::string& tail) {
        // The length is tested first because the subtraction is unsigned: a name shorter than the
        // tail would wrap round to a huge start position and make compare throw.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (int c = 0; c < t.childCount(); ++c) {
        const std::string name = geometry1test::text(t.childAt(c)->name());
        if (endsWith(name, bracket))
            return "R";
        // The first matching child decides. A child with the right name that is not an MLabel is
        // passed over and the search goes on.
        if (endsWith(name, label))
            if (const auto* l = t.childAtAs<MLabel>(c)) {
                std::string out;
                // All items of the label are joined, since an expression in x may be split over
                // several. An item with no AsciiMath form falls back to its plain text.
                for (int i = 0; i < l->content().count(); ++i) {
                    const MMathObject* item = l->content().itemAt(i);
                    const std::string a = geometry1test::ascii(item);
                    out += a.empty() ? geometry1test::text(item->text()) : a;
                }
                return out;
            }
    }
    return "-";
}

// Gives the three interior angles as drawn next to what corners 1 to 3 show, in the same vertex
// order, so a label can be compared with the angle it stands in.
std::string triangleLine(
    const std::string& label, const MTriangleClassificationsGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    const MMathObject* item = q.problemRef().itemAt(0);
    const auto* t = item ? dynamic_cast<const MTriangle*>(item->shape()) : nullptr;
    // Still writes a line, and writeSets counts it as a case, so a question without a triangle
    // does not drop silently out of the run.
    if (!t)
        return "TRI\t" + label + "\tno triangle";
    std::ostringstream drawn;
    drawn.precision(17);
    drawn << t->interiorAngle(1) << "," << t->interiorAngle(2) << "," << t->interiorAngle(3);
    std::string out = "TRI\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t" + drawn.str();
    for (int v = 1; v <= 3; ++v)
        out += "\t" + cornerData(*t, v);
    out += "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Gives the corner points instead of angles, eight numbers in vertex order, because equal sides
// and parallel sides can be worked out from the points but not from the angles alone.
std::string quadrilateralLine(
    const std::string& label, const MQuadrilateralsGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    const MMathObject* item = q.problemRef().itemAt(0);
    const auto* p = item ? dynamic_cast<const MPolygon*>(item->shape()) : nullptr;
    // The vertex count is tested before corners 1 to 4 are read below; a polygon of another size
    // gets the short line.
    if (!p || p->vertexCount() != 4)
        return "QUAD\t" + label + "\tno quadrilateral";
    std::ostringstream drawn;
    drawn.precision(17);
    for (int v = 1; v <= 4; ++v)
        drawn << (v > 1 ? "," : "") << p->vertex(v).x << "," << p->vertex(v).y;
    std::string out = "QUAD\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t" + drawn.str();
    for (int v = 1; v <= 4; ++v)
        out += "\t" + cornerData(*p, v);
    out += "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Collects the drawn segments of a shape and of the shapes nested in it, depth first, as
// "x1,y1,x2,y2" joined by ";".
void appendLines(const MShape& shape, std::ostringstream& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        // Segments are tested before shapes, so a segment is written and its own children are not
        // searched.
        if (const auto* line = dynamic_cast<const MLineSegment*>(child)) {
            const MPoint a = line->startPoint();
            const MPoint b = line->endPoint();
            // The separator depends on what the stream already holds, not on the loop index, so it
            // is also right across nested calls: the first segment of a later group still gets its
            // ";".
            out << (out.tellp() > 0 ? ";" : "") << a.x << "," << a.y << "," << b.x << "," << b.y;
        } else if (const auto* sub = dynamic_cast<const MShape*>(child)) {
            appendLines(*sub, out);
        }
    }
}

// A label of the diagram: its text and the middle of its box, "-" for none.
std::string relationshipLabel(const MShape& diagram, const char* name)
{
    // Returns two columns, text and middle, and fills both with "-" when the label is not found or
    // has no bounds, so the caller's columns stay aligned.
    const auto* label = dynamic_cast<const MLabel*>(diagram.findChildByName(CString(name)));
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    if (!label || !label->bounds(0, 0, &left, &right, &bottom, &top, false))
        return "-\t-";
    std::string shown;
    for (int i = 0; i < label->content().count(); ++i) {
        const MMathObject* item = label->content().itemAt(i);
        const std::string t = geometry1test::text(item->text());
        // Plain text comes first here and AsciiMath second, the reverse of cornerData.
        shown += t.empty() ? geometry1test::ascii(item) : t;
    }
    std::ostringstream middle;
    middle.precision(17);
    // Dividing by 2.0 keeps the half that integer division would lose: a box from 3 to 8 has its
    // middle at 5.5.
    middle << (left + right) / 2.0 << "," << (bottom + top) / 2.0;
    return shown + "\t" + middle.str();
}

// Gives enough of the drawing to work out the relationship afresh: the vertices, the segments, and
// the text and place of the labels. Where a label stands tells which angle it names, so the
// judgement does not rest on the generator's own answer.
std::string relationshipLine(
    const std::string& label, const MAngleRelationshipsGenerator& g, const MExpQuestion& q)
{
    using namespace geometry1test;
    const MMathObject* item = q.problemRef().itemAt(0);
    const MShape* d = item ? item->shape() : nullptr;
    if (!d)
        return "AREL\t" + label + "\tno diagram";
    // The vertices the figure is built on: the origin, or where the transversal crosses the parallels.
    std::ostringstream vertices;
    vertices.precision(17);
    // A transversal diagram has two vertices, written "x,y;x,y"; other diagrams have the single
    // vertex "0,0".
    if (const auto* t
        = dynamic_cast<const MParallelAndTransversal*>(d->findChildByName("Transversal Diagram Group")))
        vertices << t->intersection(1).x << "," << t->intersection(1).y << ";" << t->intersection(2).x << ","
                 << t->intersection(2).y;
    else
        vertices << "0,0";
    std::ostringstream lines;
    lines.precision(17);
    appendLines(*d, lines);
    // The leading space is part of the name that is looked up; without it the lookup would ask for
    // a different child.
    const int marks = d->findChildByName(" Part 1") ? 1 : 0;
    std::string out = "AREL\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t" + vertices.str() + "\t"
        + lines.str() + "\t" + std::to_string(marks) + "\t" + relationshipLabel(*d, "Angle A Label") + "\t"
        + relationshipLabel(*d, "Angle B Label") + "\t" + relationshipLabel(*d, "Reflex Angle Label") + "\t"
        + text(g.standardDirections()) + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Sets of 20 until count questions are written.
template <class Topic, class Line>
int writeSets(std::ofstream& out, const Variant& v, int count, unsigned seed, Line line)
{
    // Makes one set after another until count lines are out. A count of 80 takes four full sets;
    // if a set comes back short, the next one, with the next seed, goes on from there. The result
    // can stay below count, and the test checks for that at its end.
    int written = 0;
    for (int set = 0; written < count && set < 1000; ++set) {
        // A new generator for each set, so no questions or settings are carried over. The preset
        // has to come before adjust, or it would overwrite the adjusted fields.
        Topic t;
        geometry1test::applyPreset(t, v.preset);
        if (v.adjust)
            v.adjust(t);
        // Seeding each set by itself means a set can be made again from its row's seed and its
        // number, without running the sets before it.
        seedRandom(seed + unsigned(set));
        const int n = geometry1test::fillSet(t, std::min(20, count - written), 300);
        // An empty set ends the row at once instead of trying on through the limit of 1000 sets.
        if (n == 0)
            break;
        // Written inside the loop over sets because the questions are reached through t, which
        // goes out of scope with the set.
        for (int i = 0; i < n; ++i)
            out << line(std::string(v.label) + "#" + std::to_string(set), t,
                *static_cast<const MExpQuestion*>(t.questionAt(i)))
                << "\n";
        written += n;
    }
    return written;
}

} // namespace

// Writes the cases of all seven topics into one file and judges them in a single run, so the
// script starts once. expected grows by what was really written.
TEST(Geometry1Oracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    // Stops before anything is written, since the sets below go straight into the stream of this
    // run.
    ASSERT_TRUE(oracle.isValid());
    const int count = perPreset();
    int expected = 0;
    // Raised by 1000 before each row, so the first row starts at 5600. As a row has at most 1000
    // sets, the seeds of two rows never overlap.
    unsigned seed = 4600;

    using Root = MSquareRootGenerator;
    const Variant roots[] = {
        {"root-default", Preset::Default, nullptr},
        {"root-easy", Preset::Easy, nullptr},
        {"root-medium", Preset::Medium, nullptr},
        {"root-hard", Preset::Hard, nullptr},
        {"root-tenths", Preset::Medium, adjust<Root>([](Root& g) { g.m_nAccuracy = 2; })},
        {"root-decimal-squares", Preset::Medium, adjust<Root>([](Root& g) {
             g.m_nNumberFormat = 2;
             g.m_nAccuracy = 0;
             g.m_nNumRange = 9;
         })},
        {"root-decimals-rounded", Preset::Medium, adjust<Root>([](Root& g) {
             g.m_nNumberFormat = 2;
             g.m_nNumRange = 9;
         })},
        {"root-multiple-choice", Preset::Hard, adjust<Root>([](Root& g) { g.m_nQuestionType = 1; })},
    };
    for (const Variant& v : roots)
        expected
            += writeSets<Root>(oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, rootLine);

    using Angle = MAngleMeasureGenerator;
    // angle-measure-any keeps the other settings of the Hard preset and changes the complexity to
    // measuring, which brings Hard's choice of angles to printed figures.
    const Variant angles[] = {
        {"angle-default", Preset::Default, nullptr},
        {"angle-easy", Preset::Easy, nullptr},
        {"angle-medium", Preset::Medium, nullptr},
        {"angle-hard", Preset::Hard, nullptr},
        {"angle-measure-any", Preset::Hard, adjust<Angle>([](Angle& g) { g.m_nComplexity = 1; })},
        {"angle-draw-no-ray", Preset::Medium, adjust<Angle>([](Angle& g) { g.m_nRay = 4; })},
        {"angle-measure-obtuse-choices", Preset::Easy, adjust<Angle>([](Angle& g) {
             g.m_nAngleTypes = 1;
             g.m_nQuestionType = 1;
             g.m_nAnglesAre = 2;
         })},
        {"angle-draw-choices", Preset::Hard, adjust<Angle>([](Angle& g) { g.m_nQuestionType = 1; })},
    };
    for (const Variant& v : angles)
        expected
            += writeSets<Angle>(oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, angleLine);

    using Distance = MDistanceGenerator;
    const Variant distances[] = {
        {"distance-default", Preset::Default, nullptr},
        {"distance-easy", Preset::Easy, nullptr},
        {"distance-medium", Preset::Medium, nullptr},
        {"distance-hard", Preset::Hard, nullptr},
        {"distance-graph-exact", Preset::Easy, adjust<Distance>([](Distance& g) { g.m_nGiveAnswerAs = 0; })},
        {"distance-largest-decimals", Preset::Medium,
            adjust<Distance>([](Distance& g) { g.m_nNumRange = 10; })},
        {"distance-largest-fractions-choices", Preset::Hard, adjust<Distance>([](Distance& g) {
             g.m_nNumRange = 10;
             g.m_nQuestionType = 1;
         })},
        {"distance-integers-rounded", Preset::Default, adjust<Distance>([](Distance& g) {
             g.m_nGiveAnswerAs = 1;
             g.m_nNumRange = 9;
         })},
    };
    for (const Variant& v : distances)
        expected += writeSets<Distance>(
            oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, distanceLine);

    using Pythagorean = MPythagoreanGenerator;
    // Complexity 3 is the check question, taken over two presets. The largest legs use size
    // position 9, which stands for 1000, with whole numbers given, so the squares are at their
    // longest there.
    const Variant pythagorean[] = {
        {"pythagorean-default", Preset::Default, nullptr},
        {"pythagorean-easy", Preset::Easy, nullptr},
        {"pythagorean-medium", Preset::Medium, nullptr},
        {"pythagorean-hard", Preset::Hard, nullptr},
        {"pythagorean-check-drawn", Preset::Medium,
            adjust<Pythagorean>([](Pythagorean& g) { g.m_nComplexity = 3; })},
        {"pythagorean-check-measured", Preset::Hard,
            adjust<Pythagorean>([](Pythagorean& g) { g.m_nComplexity = 3; })},
        {"pythagorean-largest-legs", Preset::Medium, adjust<Pythagorean>([](Pythagorean& g) {
             g.m_nComplexity = 1;
             g.m_nNumRange = 9;
             g.m_nNumbersGiven = 0;
         })},
        {"pythagorean-choices", Preset::Hard,
            adjust<Pythagorean>([](Pythagorean& g) { g.m_nQuestionType = 1; })},
    };
    for (const Variant& v : pythagorean)
        expected += writeSets<Pythagorean>(
            oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, pythagoreanLine);

    using Triangles = MTriangleClassificationsGenerator;
    const Variant triangles[] = {
        {"triangles-default", Preset::Default, nullptr},
        {"triangles-easy", Preset::Easy, nullptr},
        {"triangles-medium", Preset::Medium, nullptr},
        {"triangles-hard", Preset::Hard, nullptr},
        {"triangles-sides-markings", Preset::Default, adjust<Triangles>([](Triangles& g) {
             g.m_nComplexity = 0;
             g.m_nClassifyUsing = 1;
         })},
        {"triangles-angles-measures", Preset::Default, adjust<Triangles>([](Triangles& g) {
             g.m_nComplexity = 1;
             g.m_nClassifyUsing = 2;
         })},
        {"triangles-x-largest", Preset::Hard,
            adjust<Triangles>([](Triangles& g) { g.m_nSizeOfNumbers = 9; })},
        {"triangles-choices", Preset::Medium, adjust<Triangles>([](Triangles& g) { g.m_nQuestionType = 1; })},
    };
    for (const Variant& v : triangles)
        expected += writeSets<Triangles>(
            oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, triangleLine);

    using Quadrilaterals = MQuadrilateralsGenerator;
    const Variant quadrilaterals[] = {
        {"quadrilaterals-default", Preset::Default, nullptr},
        {"quadrilaterals-easy", Preset::Easy, nullptr},
        {"quadrilaterals-medium", Preset::Medium, nullptr},
        {"quadrilaterals-hard", Preset::Hard, nullptr},
        {"quadrilaterals-angles-of-all", Preset::Easy,
            adjust<Quadrilaterals>([](Quadrilaterals& g) { g.m_nComplexity = 1; })},
        {"quadrilaterals-x-of-all", Preset::Easy,
            adjust<Quadrilaterals>([](Quadrilaterals& g) { g.m_nComplexity = 2; })},
        {"quadrilaterals-x-largest", Preset::Hard,
            adjust<Quadrilaterals>([](Quadrilaterals& g) { g.m_nSizeOfNumbers = 9; })},
        {"quadrilaterals-choices", Preset::Medium,
            adjust<Quadrilaterals>([](Quadrilaterals& g) { g.m_nQuestionType = 1; })},
    };
    for (const Variant& v : quadrilaterals)
        expected += writeSets<Quadrilaterals>(
            oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, quadrilateralLine);

    using Relationships = MAngleRelationshipsGenerator;
    // Two rows hold the number range at its ends, 0 and 9, so the equations in x are tried with
    // both the tightest and the widest numbers.
    const Variant relationships[] = {
        {"relationships-default", Preset::Default, nullptr},
        {"relationships-easy", Preset::Easy, nullptr},
        {"relationships-medium", Preset::Medium, nullptr},
        {"relationships-hard", Preset::Hard, nullptr},
        {"relationships-name-all", Preset::Medium,
            adjust<Relationships>([](Relationships& g) { g.m_nComplexity = 0; })},
        {"relationships-x-smallest", Preset::Hard,
            adjust<Relationships>([](Relationships& g) { g.m_nNumRange = 0; })},
        {"relationships-x-largest-choices", Preset::Hard, adjust<Relationships>([](Relationships& g) {
             g.m_nNumRange = 9;
             g.m_nQuestionType = 1;
         })},
        {"relationships-simple-measure", Preset::Medium, adjust<Relationships>([](Relationships& g) {
             g.m_bSimple = 1;
             g.m_nQuestionType = 1;
         })},
    };
    for (const Variant& v : relationships)
        expected += writeSets<Relationships>(
            oracle.cases(), v, v.isPreset() ? count : count / 4, seed += 1000, relationshipLine);

    // Comes after the last writeSets and before the judging.
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_geometry1.py");
    // Compares with the number of lines written, not the number wished for, so a short set and a
    // wrong answer show up as separate failures.
    EXPECT_TRUE(testsupport::judgedRight(verdict, expected));
    // Seven topics with four presets and four adjusted rows each make 28 and 28; at 80 that is
    // 2240 + 560 = 2800. The division stays in brackets to round as it does in the loops: a count
    // of 10 gives 280 + 56. A new row must be added to these numbers.
    EXPECT_EQ(expected, 28 * count + 28 * (count / 4)) << "a variant ran out of questions";
}

} // namespace test_geometry1_oracle
