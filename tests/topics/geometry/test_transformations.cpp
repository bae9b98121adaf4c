// Transformations in the coordinate plane: rule texts, image letters, the window, the stored and the
// dialog's rules, and a checker that reads the printed vertices back and maps them with the key's
// transformation by its own matrices.
#include "archivesupport.h"
#include "oraclesupport.h"

#include "figures/mpointelement.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "notation/mheldmaths.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "objects/morderedpair.h"
#include "planefigures/mpolygon.h"
#include "topics/geometry/mtransformationsgenerator.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace test_transformations {

namespace {

using S = MTransformationSettings;
using G = MTransformationsGenerator;

// Copies by length and not up to a terminator, so the result has exactly the characters the
// CString counts.
std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// A vertex as read back from print. The letter keeps its prime, so an image vertex is "A'" and can
// be looked up against the original letter with "'" added.
struct Vertex
{
    std::string letter;
    int x = 0;
    int y = 0;
};

// The lettered points of a vertex list: each pair follows its letter's text.
std::vector<Vertex> verticesOf(const MMathList& list)
{
    std::vector<Vertex> out;
    std::string letter;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        const MHeldMaths* held = item->heldMaths();
        // An item counts as coordinates when the maths it holds is an ordered pair; other items
        // are read as text.
        const auto* pair = held ? dynamic_cast<const MOrderedPair*>(&held->printable()) : nullptr;
        if (!pair) {
            // The last text that is not the separator becomes the letter of the next pair. The
            // items "A", (1, 2), ", ", "B", (3, 4) give A at (1, 2) and B at (3, 4).
            const std::string t = text(item->text());
            if (t != ", ")
                letter = t;
            continue;
        }
        Vertex v;
        v.letter = letter;
        // A coordinate that is not whole is reported but the vertex is still added, so the
        // callers' size checks keep counting it.
        EXPECT_TRUE(pair->x().toInteger(v.x) && pair->y().toInteger(v.y)) << "a vertex off the whole numbers";
        out.push_back(v);
    }
    return out;
}

// The key's transformation applied to a point by the checker's own rules.
bool mapped(const std::array<qint32, 7>& key, int x, int y, int& outX, int& outY)
{
    // Entry 1 of the key holds the kind, and entries 5 and 6 its parameters: the two steps of a
    // translation, the angle of a rotation (entry 6 is not read), or the two packed end points of
    // a mirror line.
    const int kind = key[1];
    const int p1 = key[5];
    const int p2 = key[6];
    if (kind == G::Translation) {
        outX = x + p1;
        outY = y + p2;
        return true;
    }
    if (kind == G::Rotation) {
        // The matrices of a quarter turn each way and a half turn.
        const std::map<int, std::array<int, 4>> turns {
            {90, {0, -1, 1, 0}}, {-90, {0, 1, -1, 0}}, {180, {-1, 0, 0, -1}}};
        const auto it = turns.find(p1);
        if (it == turns.end())
            return false;
        // The four numbers are the matrix row by row. For 90, the point (2, 1) goes to x = 0 * 2 -
        // 1 * 1 = -1 and y = 1 * 2 + 0 * 1 = 2.
        const auto& m = it->second;
        outX = m[0] * x + m[1] * y;
        outY = m[2] * x + m[3] * y;
        return true;
    }
    // End points 100 x + y: (m, -100) and (m, 100), or (-100, m) and (100, m).
    if (p2 - p1 == 200) {
        // For the line x = 3 the ends pack to 200 and 400, which differ by 200, and (200 + 100) /
        // 100 gives 3 back. The point (1, 4) then goes to (5, 4). The division is exact for
        // negative lines too: x = -2 packs to -300 and gives -200 / 100.
        const int m = (p1 + 100) / 100;
        outX = 2 * m - x;
        outY = y;
        return true;
    }
    if (p2 - p1 == 20000) {
        // For the line y = 2 the ends pack to -9998 and 10002, which differ by 20000, and -9998 +
        // 10000 gives 2 back. The point (1, 5) then goes to (1, -1).
        const int m = p1 + 10000;
        outX = x;
        outY = 2 * m - y;
        return true;
    }
    return false;
}

// The caller owns the question. The cast is not checked at run time, so it relies on this
// generator making questions of the MExpQuestion class.
std::unique_ptr<MExpQuestion> generated(G& set)
{
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(set.generateQuestion()));
}

// The number of questions for each setting of the vertex checker; the wrong-rule test below draws
// three times as many from its single setting.
int caseCount()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 10);
}

} // namespace

// The horizontal step comes first, a zero step is left out together with its "and", and the
// singular "unit" goes by the size of the step, so -1 reads "1 unit left".
TEST(TransformationRules, WordsNameEveryNonzeroStepInOrder)
{
    const std::tuple<int, int, const char*> rows[] = {
        {3, -1, "translation: 3 units right and 1 unit down"},
        {0, 2, "translation: 2 units up"},
        {-1, 0, "translation: 1 unit left"},
        {-4, 5, "translation: 4 units left and 5 units up"},
    };
    for (const auto& [dx, dy, want] : rows)
        EXPECT_EQ(text(G::wordsFor(dx, dy)), want);
}

// A reflection reverses the sense in which the vertices run, and the expected letters then start
// at the second one and end with the first: three vertices give BCA. Rotations and translations
// keep the order. The string has four letters in each row, so the vertex count must cut it, and a
// single point keeps its A.
TEST(TransformationRules, ImageLettersFollowTheReversedSidesOfAReflection)
{
    struct Row
    {
        int kind;
        int vertices;
        const char* want;
    };
    const Row rows[] = {
        {G::Rotation, 3, "ABC"},
        {G::Translation, 4, "ABCD"},
        {G::Reflection, 3, "BCA"},
        {G::Reflection, 4, "BCDA"},
        {G::Reflection, 1, "A"},
    };
    for (const Row& r : rows) {
        G::Transformation t;
        t.kind = r.kind;
        EXPECT_EQ(text(G::imageLetters("ABCD", r.vertices, t)), r.want) << r.kind << "/" << r.vertices;
    }
}

// A mirror line through a point leaves it where it is, which would make a question with nothing to
// find. For (0, 3) the y-axis is such a line, so the x-axis has to be chosen, giving (0, -3).
TEST(TransformationRules, APointOnAnAxisIsNeverItsOwnMirrorImage)
{
    G set;
    set.m_nReflectAbout = S::AxesOnly;
    struct Row
    {
        int x;
        int y;
    };
    for (const Row& r : {Row {0, 3}, Row {-4, 0}, Row {0, -5}}) {
        MPolygon point;
        point.addVertex(MPoint(r.x, r.y));
        // The choice of line is random, so many seeds are tried; a single one could pick the right
        // axis by luck.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            seedRandom(seed);
            G::Transformation t;
            ASSERT_TRUE(set.chooseParameters(G::Reflection, point, t));
            const std::unique_ptr<MPolygon> image = G::imageOf(point, t);
            EXPECT_FALSE(image->vertex(1).x == r.x && image->vertex(1).y == r.y) << r.x << "," << r.y;
        }
    }
    // Any line: never through the point.
    set.m_nReflectAbout = S::AnyLine;
    MPolygon point;
    // The two coordinates differ so that the check can tell the directions apart: x = 5 and y = -5
    // pass through the point, while x = -5 and y = 5 are allowed.
    point.addVertex(MPoint(5, -5));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        G::Transformation t;
        ASSERT_TRUE(set.chooseParameters(G::Reflection, point, t));
        EXPECT_NE(t.line, t.vertical ? 5 : -5);
    }
}

// Reads the vertices back from the printed problem and choices and compares them with what
// mapped() makes of the key. An error in the generator's own mapping therefore shows up, as the
// expected image is not taken from it.
TEST(TransformationQuestions, TheCheckerMapsEveryPrintedVertex)
{
    int checked = 0;
    for (int kind = 0; kind < 3; ++kind)
        for (int shape = 0; shape < 3; ++shape)
            for (int reflect = 0; reflect < 2; ++reflect) {
                G set;
                set.setAnswerFormat(MQuestion::MultipleChoice);
                set.m_nGiven = S::Points;
                set.m_nComplexity = S::FindCoordinates;
                set.m_nReflectAbout = reflect;
                set.m_bTranslations = kind == 0;
                set.m_bReflections = kind == 1;
                set.m_bRotations = kind == 2;
                set.m_bPoint = shape == 0;
                set.m_bTriangles = shape == 1;
                set.m_bQuadrilaterals = shape == 2;
                // The seeds differ for each of the 18 combinations, because 3 * shape + reflect
                // stays below 10: kind 2, shape 1, reflect 1 gives 124. The reflect passes for the
                // other two kinds thus draw from seeds of their own.
                seedRandom(unsigned(100 + 10 * kind + 3 * shape + reflect));
                for (int i = 0; i < caseCount(); ++i) {
                    const std::string where = std::to_string(kind) + "/" + std::to_string(shape) + "/"
                        + std::to_string(reflect) + " #" + std::to_string(i);
                    std::unique_ptr<MExpQuestion> q = generated(set);
                    ASSERT_FALSE(q->hasInvalidContent()) << where;
                    const auto& key = q->duplicateKey();
                    // The loop's kinds 0, 1 and 2 switch on translations, reflections and
                    // rotations in that order, and must match the key's numbering, which starts at
                    // 1.
                    ASSERT_EQ(key[1], kind + 1) << where;
                    // The problem: the rule, then the starting figure's list.
                    const auto* lines = q->problemRef().itemAt(0)->verticalList();
                    ASSERT_NE(lines, nullptr) << where;
                    ASSERT_EQ(lines->lineCount(), 2) << where;
                    ASSERT_NE(lines->lineAt(1), nullptr) << where;
                    const std::vector<Vertex> original = verticesOf(*lines->lineAt(1));
                    // A point has one vertex; shapes 1 and 2 are triangles and quadrilaterals with
                    // 3 and 4.
                    ASSERT_EQ(int(original.size()), shape == 0 ? 1 : shape + 2) << where;
                    std::map<std::string, std::pair<int, int>> want;
                    for (const Vertex& v : original) {
                        int x = 0, y = 0;
                        ASSERT_TRUE(mapped(key, v.x, v.y, x, y)) << where;
                        // Expected places are kept by primed letter and not by position, so an
                        // image list that starts at another vertex, as after a reflection, still
                        // matches.
                        want[v.letter + "'"] = {x, y};
                    }
                    const std::vector<Vertex> image = verticesOf(q->choiceRef(q->correctIndex()));
                    ASSERT_EQ(image.size(), original.size()) << where;
                    bool moved = false;
                    for (const Vertex& v : image) {
                        ASSERT_TRUE(want.count(v.letter)) << where << ": " << v.letter;
                        EXPECT_EQ(want[v.letter], std::make_pair(v.x, v.y)) << where << ": " << v.letter;
                        // The image has to stay within the window, from -5 to 5 in both
                        // directions.
                        EXPECT_TRUE(v.x >= -5 && v.x <= 5 && v.y >= -5 && v.y <= 5) << where << ": outside";
                        const Vertex& from = original[0];
                        // This matters for a single point, which must leave its place. With more
                        // vertices the flag is set at once, since a polygon may well keep one of
                        // them fixed.
                        moved = moved || v.x != from.x || v.y != from.y || original.size() > 1;
                    }
                    EXPECT_TRUE(moved) << where << ": a point that is its own image";
                    // Every wrong choice maps some vertex elsewhere.
                    for (int c = 0; c < q->choicesAvailable(); ++c) {
                        if (c == q->correctIndex())
                            continue;
                        bool differs = false;
                        // A letter that is not expected already makes the choice wrong. The count
                        // is tested before the lookup, so the lookup does not add an empty entry
                        // to the map.
                        for (const Vertex& v : verticesOf(q->choiceRef(c)))
                            differs = differs || !want.count(v.letter)
                                || want[v.letter] != std::make_pair(v.x, v.y);
                        EXPECT_TRUE(differs) << where << ": a second right choice";
                    }
                    ++checked;
                }
            }
    // Without this the test would pass having checked nothing if the case count came out as zero.
    EXPECT_GT(checked, 0);
}

// Builds questions for the 18 combinations of complexity, given and notation, with single points
// switched on. It checks that they are valid, have enough choices, and carry a plane for the
// student exactly when the image is to be graphed.
TEST(TransformationQuestions, EveryComplexityAndGivenBuildsWithinTheWindow)
{
    for (int complexity = 0; complexity < 3; ++complexity)
        for (int given = 0; given < 2; ++given)
            for (int notation = 0; notation < 3; ++notation) {
                G set;
                set.setAnswerFormat(MQuestion::MultipleChoice);
                set.m_nComplexity = complexity;
                set.m_nGiven = given;
                set.m_nNotation = notation;
                set.m_bPoint = 1;
                seedRandom(unsigned(7 * complexity + 3 * given + notation));
                for (int i = 0; i < 4; ++i) {
                    std::unique_ptr<MExpQuestion> q = generated(set);
                    const std::string where = std::to_string(complexity) + "/" + std::to_string(given) + "/"
                        + std::to_string(notation);
                    ASSERT_FALSE(q->hasInvalidContent()) << where;
                    // Graphs as choices are cut to what fits on a page.
                    if (complexity == S::GraphImage)
                        EXPECT_GE(q->choicesAvailable(), 2) << where;
                    else
                        EXPECT_EQ(q->choicesAvailable(), 5) << where;
                    EXPECT_EQ(q->workShape() != nullptr, complexity == S::GraphImage) << where;
                }
            }
}

// The key of "Graph the image" dots its vertices as the given figure is dotted: a point's image is
// otherwise a letter alone.
TEST(TransformationQuestions, TheGraphedKeyDotsEveryVertex)
{
    for (int given = 0; given < 2; ++given) {
        G set;
        set.setAnswerFormat(MQuestion::FreeResponse);
        set.m_nComplexity = S::GraphImage;
        set.m_nGiven = given;
        set.m_bPoint = 1;
        seedRandom(unsigned(40 + given));
        for (int i = 0; i < 12; ++i) {
            std::unique_ptr<MExpQuestion> q = generated(set);
            const MShape* key = q->answerShape();
            ASSERT_NE(key, nullptr);
            int figures = 0;
            // The key's direct children are searched for polygons and the rest passed over. Within
            // a polygon the dots are children too, so a triangle must hold three point elements.
            for (int c = 0; c < key->childCount(); ++c) {
                const auto* figure = dynamic_cast<const MPolygon*>(key->childAt(c));
                if (!figure)
                    continue;
                ++figures;
                int dots = 0;
                for (int k = 0; k < figure->childCount(); ++k)
                    dots += dynamic_cast<const MPointElement*>(figure->childAt(k)) ? 1 : 0;
                EXPECT_EQ(dots, figure->vertexCount()) << "given " << given << ", question " << i;
            }
            // When the figure is given as points the student draws both it and its image, so the
            // key has two polygons; when it is given as a graph the key has the image alone.
            EXPECT_EQ(figures, given == S::Points ? 2 : 1);
        }
    }
}

// A printed rule (displacement notation) applied to a point; false when it does not read.
bool applyRule(const MMathList& rule, int x, int y, int& outX, int& outY, std::string& read)
{
    // The text read so far is handed back on failure as well, so that the caller's message can
    // show the rule that could not be read.
    read.clear();
    for (int i = 0; i < rule.count(); ++i) {
        const MMathObject* item = rule.itemAt(i);
        const MVerticalList* lines = item->verticalList();
        if (!lines) {
            read += text(item->text());
            continue;
        }
        // Wrapped words: the lines joined again.
        for (int k = 0; k < lines->lineCount(); ++k) {
            // A line break may have swallowed the space between two words. One is put back unless
            // the text already ends in a space, or the comparisons below would fail on
            // "thex-axis".
            if (k > 0 && !read.empty() && read.back() != ' ')
                read += ' ';
            for (int j = 0; j < lines->lineAt(k)->count(); ++j)
                read += text(lines->lineAt(k)->itemAt(j)->text());
        }
    }
    int a = 0, b = 0;
    if (std::sscanf(read.c_str(), "translation: (%d, %d)", &a, &b) == 2) {
        outX = x + a;
        outY = y + b;
        return true;
    }
    // Reflecting across the x-axis negates y: (3, 2) goes to (3, -2). Across the y-axis it is x
    // that changes sign.
    if (read == "reflection across the x-axis" || read == "reflection across the y-axis") {
        const bool xAxis = read == "reflection across the x-axis";
        outX = xAxis ? x : -x;
        outY = xAxis ? -y : y;
        return true;
    }
    // A vertical line keeps y and mirrors x: across x = 2 the point (-1, 4) goes to (2 * 2 + 1, 4)
    // = (5, 4).
    if (std::sscanf(read.c_str(), "reflection across x = %d", &a) == 1) {
        outX = 2 * a - x;
        outY = y;
        return true;
    }
    if (std::sscanf(read.c_str(), "reflection across y = %d", &a) == 1) {
        outX = x;
        outY = 2 * a - y;
        return true;
    }
    // The degree sign is written as its two UTF-8 bytes. The space after it also ends the hex
    // escape, which would otherwise take in a following letter such as c as a further digit.
    const std::map<std::string, std::array<int, 4>> turns {
        {"rotation 90\xC2\xB0 counterclockwise about the origin", {0, -1, 1, 0}},
        {"rotation 90\xC2\xB0 clockwise about the origin", {0, 1, -1, 0}},
        {"rotation 180\xC2\xB0 about the origin", {-1, 0, 0, -1}}};
    const auto it = turns.find(read);
    if (it == turns.end())
        return false;
    outX = it->second[0] * x + it->second[1] * y;
    outY = it->second[2] * x + it->second[3] * y;
    return true;
}

// With one point, different rules can agree: a reflection across the x-axis and a clockwise
// quarter turn both take (3, 3) to (3, -3). Such a pair must not appear together among the
// choices, or the question would have two right answers.
TEST(TransformationQuestions, NoWrongRuleTakesThePointWhereTheKeyDoes)
{
    G set;
    set.setAnswerFormat(MQuestion::MultipleChoice);
    set.m_nGiven = S::Points;
    set.m_nComplexity = S::WriteRule;
    // The notation is fixed because applyRule() reads translations as a pair in brackets and not
    // in words.
    set.m_nNotation = S::Displacement;
    set.m_bPoint = 1;
    set.m_bTriangles = set.m_bQuadrilaterals = 0;
    seedRandom(41);
    for (int i = 0; i < 3 * caseCount(); ++i) {
        std::unique_ptr<MExpQuestion> q = generated(set);
        const std::vector<Vertex> shown = verticesOf(q->problemRef());
        // With single points only, the problem prints two pairs: the point and then its image.
        ASSERT_EQ(shown.size(), 2u) << i;
        const Vertex& from = shown[0];
        const Vertex& to = shown[1];
        for (int c = 0; c < q->choicesAvailable(); ++c) {
            int x = 0, y = 0;
            std::string read;
            ASSERT_TRUE(applyRule(q->choiceRef(c), from.x, from.y, x, y, read)) << i << ": " << read;
            const bool lands = x == to.x && y == to.y;
            // Checks both directions: the right choice must land on the printed image, and each
            // other choice must miss it.
            EXPECT_EQ(lands, c == q->correctIndex()) << i << ": " << read;
        }
    }
}

namespace {

// The box a label takes up on the plane, with top above bottom. By the limit of 3 pt in
// crowdedLetters(), written as 60, a point is 20 of its units.
struct LetterBox
{
    std::string name;
    int left = 0, right = 0, bottom = 0, top = 0;
    // The clear space between the boxes, across or along; negative where they overlap.
    int gapTo(const LetterBox& o) const
    {
        // The largest of the four signed distances is positive as soon as the boxes are clear in
        // one direction. Boxes 100 wide at left 0 and left 160, side by side at one height, give
        // 60, -260, -100 and -100, so the gap is 60.
        return std::max(std::max(o.left - right, left - o.right), std::max(o.bottom - top, bottom - o.top));
    }
};

// Sorts labels into two lists by name, those with "-Axis Label" in it apart from the others. Both
// lists are added to and not cleared, which lets the recursion gather a whole tree.
void letterBoxes(const MShape& shape, std::vector<LetterBox>& letters, std::vector<LetterBox>& axisNames)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            LetterBox b;
            b.name = label->name().constData();
            // A label that reports no bounds has no box to compare and is left out.
            if (!label->bounds(0, 0, &b.left, &b.right, &b.bottom, &b.top, false))
                continue;
            (b.name.find("-Axis Label") != std::string::npos ? axisNames : letters).push_back(b);
        } else if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            // Nested shapes add to the same lists, so letters in different children, such as the
            // student's plane and the key laid over it, are compared with each other.
            letterBoxes(*inner, letters, axisNames);
        }
    }
}

// Two letters under 3 pt apart, or a letter on an axis's name.
std::string crowdedLetters(const MShape& figure)
{
    std::vector<LetterBox> letters, names;
    letterBoxes(figure, letters, names);
    // Compares each pair of letters once. The axis names are held to a looser rule: a letter may
    // touch one, at a gap of 0, but not overlap it. The first clash found is returned by name, and
    // an empty string means there is none.
    for (size_t i = 0; i < letters.size(); ++i) {
        for (size_t j = i + 1; j < letters.size(); ++j)
            if (letters[i].gapTo(letters[j]) <= 60)
                return letters[i].name + " and " + letters[j].name;
        for (const LetterBox& n : names)
            if (letters[i].gapTo(n) < 0)
                return letters[i].name + " on " + n.name;
    }
    return std::string();
}

} // namespace

// H' beside H reads "H'H", M on K' reads as neither, and I' over the y-axis's name hides it: the
// plane of the rule, the student's plane and the key's image drawn over it.
TEST(TransformationQuestions, LettersStandApartFromEachOtherAndTheAxesNames)
{
    int figures = 0;
    for (int complexity : {S::WriteRule, S::GraphImage})
        for (int given : {S::Graph, S::Points}) {
            // This combination prints its vertices as pairs, so there is no plane in the problem
            // to look at.
            if (complexity == S::WriteRule && given == S::Points)
                continue;
            G g;
            g.m_nComplexity = complexity;
            g.m_nGiven = given;
            g.m_nQuestionType = 1;
            seedRandom(unsigned(310 + 10 * complexity + given));
            for (int i = 0; i < 60; ++i) {
                auto q = generated(g);
                std::vector<std::unique_ptr<MShape>> shown;
                if (const MMathObject* item = q->problemRef().itemAt(0); item && item->shape())
                    shown.push_back(std::make_unique<MShape>(*item->shape()));
                if (q->workShape() && q->answerShape()) {
                    // The key is drawn over the student's plane, so both go into one shape; looked
                    // at separately, a clash between a letter of each would go unnoticed.
                    auto both = std::make_unique<MShape>();
                    both->addChild(new MShape(*q->workShape()));
                    both->addChild(new MShape(*q->answerShape()));
                    shown.push_back(std::move(both));
                }
                for (int c = 0; c < 5; ++c)
                    if (const MMathObject* item = q->choiceRef(c).itemAt(0); item && item->shape())
                        shown.push_back(std::make_unique<MShape>(*item->shape()));
                for (const auto& figure : shown) {
                    ++figures;
                    EXPECT_EQ(crowdedLetters(*figure), "") << complexity << " " << given << " #" << i;
                }
            }
        }
    // Three combinations of 60 questions make 180, so more than two figures a question are
    // expected on average. A change that kept the shapes from being found would fail here and not
    // pass quietly.
    EXPECT_GT(figures, 400);
}

// A record with all transformations and all figures off leaves nothing to ask. Loading turns
// translations and triangles back on, and the question drawn afterwards shows that the generator
// can work from the repaired settings.
TEST(TransformationSettings, AFileWithNoTransformationOrNoFigureIsRepaired)
{
    G stored;
    stored.m_bTranslations = stored.m_bReflections = stored.m_bRotations = 0;
    stored.m_bPoint = stored.m_bTriangles = stored.m_bQuadrilaterals = 0;
    G loaded;
    testsupport::loadRecord(loaded, testsupport::storeRecord(stored));
    EXPECT_EQ(loaded.m_bTranslations, 1);
    EXPECT_EQ(loaded.m_bTriangles, 1);
    seedRandom(2);
    std::unique_ptr<MExpQuestion> q = generated(loaded);
    EXPECT_EQ(q->duplicateKey()[1], G::Translation);
}

// Runs the dialog without showing it: settings go in, the three transformation boxes are cleared,
// and optionsChanged() then has to apply the rules between the boxes.
TEST(TransformationDialog, TheLastTransformationComesBackAndSubOptionsFollowTheirBox)
{
    G set;
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    for (const char* name : {"IDC_TRANSLATION", "IDC_REFLECTION", "IDC_ROTATION"})
        dialog->findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(false);
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("IDC_TRANSLATION"))->isChecked());
    auto* axes = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_AXES"));
    auto* any = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_HORZVERT"));
    ASSERT_TRUE(axes && any);
    // Reflection stays off, so its choice of mirror lines is disabled, while the wording option
    // further down is enabled because translation has come back.
    EXPECT_FALSE(axes->isEnabled());
    EXPECT_TRUE(any->isChecked()) << "a disabled run keeps its value";
    EXPECT_TRUE(dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_WORDS"))->isEnabled());
}

} // namespace test_transformations
