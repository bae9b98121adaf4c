// The clean-up must not change what a picture looks like: each pass on a small fixture, and the
// whole clean-up on the program's own drawings of every kind, are rendered before and after by two
// independent renderers and compared pixel by pixel.  The savings against the optimiser are printed,
// not judged.
#include "svgcheck.h"

#include "online/mdividoimage.h"
#include "online/svg/msvgsimplifier.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace test_msvgrendering {

namespace {

// The body goes in verbatim between the root's tags. The canvas is 40 units wide and high, so
// drawings must stay within 0 to 40 to be compared in full.
QByteArray fixture(const char* body)
{
    return QByteArray(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 40\">")
        + body + "</svg>";
}

// The first group is drawn at half scale: its point 70,10 lands on 35,5 and its stroke width 3
// becomes 1.5. Repeated attributes, long colour names, polylines, a font size without text and a
// square that returns to its start give many different passes something to work on.
const char kStrokes[] = "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"square\" "
                        "stroke-linejoin=\"bevel\"><g fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" "
                        "stroke-linecap=\"square\" stroke-linejoin=\"bevel\" "
                        "transform=\"matrix(0.5,0,0,0.5,0,0)\" font-size=\"16\">"
                        "<polyline fill=\"none\" points=\"10,10 70,10 70,70 \"/>"
                        "<polyline fill=\"none\" points=\"10,20 60,60 \"/>"
                        "<path fill=\"none\" d=\"M10,70 C20,50 40,50 50,70 \"/></g>"
                        "<g fill=\"#ff0000\" fill-opacity=\"1\" stroke=\"#0000ff\" stroke-width=\"1\" "
                        "stroke-linecap=\"square\" stroke-linejoin=\"bevel\">"
                        "<path fill-rule=\"evenodd\" d=\"M20,20 L35,20 L35,35 L20,35 L20,20\"/></g></g>";

using Pass = std::function<void(MSvgSimplifier&)>;

// The pass gets the parsed tree of the body and edits it in place. The name also serves as the key
// of the verdict, so it must be unique within the table.
struct PassCase
{
    const char* name;
    const char* body;
    Pass pass;
};

// Skips other elements before the first group, and gives a null element when the root has no group
// child.
QDomElement firstGroup(MSvgSimplifier& svg)
{
    return svg.document().documentElement().firstChildElement(QStringLiteral("g"));
}

TEST(SvgRendering, EveryPassKeepsTheFixtureLooking)
{
    // The first text has a leading and a double space, which a renderer would trim or collapse
    // without xml:space. The second has one inner space and does not need the attribute, and the
    // third is empty.
    const char* text = "<g fill=\"#000000\" font-family=\"Liberation Serif\" font-size=\"12\">"
                       "<text xml:space=\"preserve\" x=\"2\" y=\"20\"> a  b</text>"
                       "<text xml:space=\"preserve\" x=\"2\" y=\"35\">c d</text><text/></g>";
    // The first two groups have equal attributes and can be merged. The third differs in fill and
    // holds an empty group next to its two squares.
    const char* groups = "<g fill=\"red\" stroke=\"none\"><path d=\"M2,2 L10,2 L10,10 L2,10 L2,2\"/></g>"
                         "<g fill=\"red\" stroke=\"none\"><path d=\"M20,2 L30,2 L30,10 L20,10 L20,2\"/></g>"
                         "<g fill=\"blue\" stroke=\"none\"><g/><path d=\"M2,20 L10,20 L10,30 L2,30 L2,20\"/>"
                         "<path d=\"M20,20 L30,20 L30,30 L20,30 L20,20\"/></g>";
    // Here the order of the transforms matters: a coordinate p is drawn at 2 x (p + 3), so the
    // square spans 6 to 22. Composed the wrong way round it would span 3 to 19, which the
    // renderers would show.
    const char* nested
        = "<g transform=\"matrix(2,0,0,2,0,0)\" fill=\"green\"><path transform=\"translate(3,3)\" "
          "d=\"M0,0 L8,0 L8,8 L0,8 L0,0\"/></g>";
    const PassCase cases[] = {
        {"protectTextSpaces", text, [](MSvgSimplifier& s) { s.protectTextSpaces(); }},
        {"normalizeMiterLimit", kStrokes, [](MSvgSimplifier& s) { s.normalizeMiterLimit(); }},
        {"removeEmptyGroups", groups, [](MSvgSimplifier& s) { s.removeEmptyGroups(); }},
        {"removeMetadata", "<title>t</title><desc>d</desc><defs/><path d=\"M1,1 L30,30 L1,30\"/>",
            [](MSvgSimplifier& s) { s.removeMetadata(); }},
        {"normalizeColors", kStrokes, [](MSvgSimplifier& s) { s.normalizeColors(); }},
        {"simplifyPaths", kStrokes, [](MSvgSimplifier& s) { s.simplifyPaths(); }},
        {"convertPolylines", kStrokes, [](MSvgSimplifier& s) { s.convertPolylines(); }},
        {"simplifyTransforms", kStrokes, [](MSvgSimplifier& s) { s.simplifyTransforms(); }},
        {"removeNeedlessSpacePreserve", text,
            [](MSvgSimplifier& s) {
                s.protectTextSpaces();
                s.removeNeedlessSpacePreserve();
            }},
        {"removeInheritedAttributes", kStrokes, [](MSvgSimplifier& s) { s.removeInheritedAttributes(); }},
        {"removeUnusedFontAttributes", kStrokes, [](MSvgSimplifier& s) { s.removeUnusedFontAttributes(); }},
        {"mergeEqualSiblingGroups", groups,
            [](MSvgSimplifier& s) { s.mergeEqualSiblingGroups(firstGroup(s)); }},
        {"mergeAdjacentPaths", kStrokes,
            [](MSvgSimplifier& s) {
                // The first two shapes of the group are polylines, and merging works on
                // neighbouring paths. Converted first, they form a run of three with the path that
                // follows.
                s.convertPolylines();
                s.mergeAdjacentPaths(s.document().documentElement().firstChildElement());
            }},
        {"hoistCommonAttributes", groups, [](MSvgSimplifier& s) { s.hoistCommonAttributes(firstGroup(s)); }},
        {"unwrapSingleChildGroups", nested, [](MSvgSimplifier& s) { s.unwrapSingleChildGroups(); }},
        {"ungroup", kStrokes, [](MSvgSimplifier& s) { s.ungroup(QDomElement()); }},
        {"removeTopLevelDefaults", kStrokes,
            [](MSvgSimplifier& s) {
                s.ungroup(QDomElement());
                s.removeTopLevelDefaults();
            }},
        {"groupRun and optimizeGrouping", kStrokes,
            [](MSvgSimplifier& s) {
                // groupRun puts sibling elements into new groups, so the old groups are taken
                // apart first. Its last argument false carries out the grouping, where true would
                // just report the saving.
                s.ungroup(QDomElement());
                s.groupRun(QDomElement(), 0, false);
                s.optimizeGrouping(QDomElement());
            }},
        {"simplifyKeepingGroups", nested, [](MSvgSimplifier& s) { s.simplifyKeepingGroups(); }},
        {"simplifyByRegrouping", kStrokes, [](MSvgSimplifier& s) { s.simplifyByRegrouping(); }},
    };
    // Pictures are collected first and rendered together by run, which returns its verdicts under
    // the names given to add.
    svgcheck::RenderBatch batch;
    QMap<QString, QByteArray> written;
    for (const PassCase& c : cases) {
        const QByteArray before = fixture(c.body);
        MSvgSimplifier svg(before);
        // An invalid tree has no content to compare, so the test stops here instead of running the
        // pass.
        ASSERT_TRUE(svg.isValid()) << c.name;
        c.pass(svg);
        const QByteArray after = svg.toByteArray(-1);
        EXPECT_NE(after, before) << c.name;
        // At 80 by 80 pixels, one unit of the fixture covers two pixels.
        batch.add(QString::fromLatin1(c.name), before, after, 80, 80);
        // Kept so that a failed verdict can print the markup that caused it.
        written.insert(QString::fromLatin1(c.name), after);
    }
    const QMap<QString, QString> verdicts = batch.run();
    for (auto it = verdicts.cbegin(); it != verdicts.cend(); ++it)
        EXPECT_EQ(it.value().toStdString(), "") << it.key().toStdString() << "\n"
                                                << written.value(it.key()).toStdString();
}

// A control for the comparison itself: if the judges could not tell these pictures apart, the
// empty verdicts of the other tests would mean nothing.
TEST(SvgRendering, TheJudgesSeeARealChange)
{
    const QByteArray before = fixture(kStrokes);
    QByteArray moved = before;
    // The square moves four units to the right, eight pixels at this size, and still fits the
    // canvas. The search text must match the path in kStrokes exactly, otherwise nothing is
    // replaced and the check below fails.
    moved.replace("M20,20 L35,20 L35,35 L20,35 L20,20", "M24,20 L39,20 L39,35 L24,35 L24,20");
    QByteArray recoloured = before;
    recoloured.replace("#ff0000", "#00ff00");
    svgcheck::RenderBatch batch;
    batch.add(QStringLiteral("moved"), before, moved, 80, 80);
    batch.add(QStringLiteral("recoloured"), before, recoloured, 80, 80);
    batch.add(QStringLiteral("same"), before, before, 80, 80);
    const QMap<QString, QString> verdicts = batch.run();
    EXPECT_TRUE(verdicts.value(QStringLiteral("moved")).contains(QStringLiteral("pixels differently")));
    EXPECT_TRUE(verdicts.value(QStringLiteral("recoloured")).contains(QStringLiteral("pixels differently")));
    EXPECT_EQ(verdicts.value(QStringLiteral("same")).toStdString(), "");
    // Each renderer on its own, too.
    QString error;
    // The count has to exceed the tolerance for an image of this size, because a few differing
    // pixels are accepted elsewhere.
    EXPECT_GT(svgcheck::differingPixels(svgcheck::renderWithRsvg(before, 80, 80, &error),
                  svgcheck::renderWithRsvg(moved, 80, 80, &error)),
        svgcheck::allowedDifferences(QImage(80, 80, QImage::Format_ARGB32)));
}

// The generator's own bytes, framed as the picture is.
QByteArray framedOriginal(const MQuestionSvgDrawing& drawing)
{
    // The frame's edges are inclusive, hence the + 1: left -5 and right 10 give a width of 16.
    // Width and height appear twice in the pattern, and arg fills both places of a marker at once.
    const MIntRect& f = drawing.frame;
    // A copy, so the drawing itself stays unframed for cleanQuestionSvg, which the caller runs on
    // it next.
    QByteArray bytes = drawing.generated;
    bytes.replace("<svg ",
        QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"%3 %4 %1 %2\" ")
            .arg(f.right - f.left + 1)
            .arg(f.bottom - f.top + 1)
            .arg(f.left)
            .arg(f.top)
            .toUtf8());
    return bytes;
}

TEST(SvgRendering, CleanedPicturesOfEveryKindLookTheSameAndTheSavingsAreReported)
{
    QTemporaryDir originals;
    ASSERT_TRUE(originals.isValid());
    struct Sizes
    {
        // The zero defaults matter, since sizes[kind] creates its entry on first use and the
        // totals are added straight to it.
        int pictures = 0;
        qint64 before = 0;
        qint64 ours = 0;
        qint64 optimiser = 0;
    };
    QMap<QString, Sizes> sizes;
    QMap<QString, QString> kinds;
    QMap<QString, int> ours;
    svgcheck::RenderBatch batch;
    for (svgcheck::CorpusPicture& picture : svgcheck::corpus()) {
        const MQuestionSvgDrawing drawing = drawQuestionSvg(picture.printable.get());
        const QByteArray before = framedOriginal(drawing);
        const QByteArray after = cleanQuestionSvg(drawing);
        const int width = drawing.frame.right - drawing.frame.left + 1;
        const int height = drawing.frame.bottom - drawing.frame.top + 1;
        // Twice the picture's size, so that a moved edge shows.
        batch.add(picture.name + QStringLiteral(" (") + picture.kind + QLatin1Char(')'), before, after,
            2 * width, 2 * height);
        // The file name carries no kind, so picture names must be unique over the whole corpus. A
        // repeated name would overwrite the earlier file and its entry in kinds.
        const QString file = picture.name + QStringLiteral(".svg");
        QFile out(originals.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(before);
        // The optimiser reads these files from the folder later, so the bytes must have left the
        // buffer.
        out.close();
        Sizes& s = sizes[picture.kind];
        ++s.pictures;
        s.before += before.size();
        s.ours += after.size();
        kinds.insert(file, picture.kind);
        ours.insert(file, after.size());
    }
    const QMap<QString, QString> verdicts = batch.run();
    // KELBOR_SVG_DUMP names a folder that receives both sides of every picture that differs.
    const QString dump = qEnvironmentVariable("KELBOR_SVG_DUMP");
    for (auto it = verdicts.cbegin(); it != verdicts.cend(); ++it) {
        EXPECT_EQ(it.value().toStdString(), "") << it.key().toStdString();
        if (!it.value().isEmpty() && !dump.isEmpty())
            batch.dump(it.key(), dump);
    }
    QString error;
    // Runs once over the whole folder, after the last picture is written. The result is keyed by
    // file name, as kinds is.
    const QMap<QString, int> optimised = svgcheck::optimisedSizes(originals.path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Turns sizes per file into sums per kind: the key finds the optimised size, and the value
    // finds the row to add it to. A file without a result stops the test, because its kind's ratio
    // would come out too small.
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        ASSERT_TRUE(optimised.contains(it.key())) << it.key().toStdString();
        sizes[it.value()].optimiser += optimised.value(it.key());
    }
    std::printf(
        "\nSVG clean-up savings (%s corpus): bytes before, after our clean-up and after the optimiser\n",
        svgcheck::fullCorpus() ? "full" : "small");
    std::printf("%-11s %8s %10s %10s %7s %10s %7s\n", "kind", "pictures", "before", "ours", "ratio",
        "optimiser", "ratio");
    Sizes total;
    // The ratio is the size afterwards divided by the size before, so 0.400 means that 60 percent
    // of the bytes are gone. The conversion to double comes before the division, which would
    // otherwise cut such a ratio to 0.
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        const Sizes& s = it.value();
        total.pictures += s.pictures;
        total.before += s.before;
        total.ours += s.ours;
        total.optimiser += s.optimiser;
        std::printf("%-11s %8d %10lld %10lld %7.3f %10lld %7.3f\n", qPrintable(it.key()), s.pictures,
            qint64(s.before), qint64(s.ours), double(s.ours) / s.before, qint64(s.optimiser),
            double(s.optimiser) / s.before);
    }
    std::printf("%-11s %8d %10lld %10lld %7.3f %10lld %7.3f\n", "all", total.pictures, qint64(total.before),
        qint64(total.ours), double(total.ours) / total.before, qint64(total.optimiser),
        double(total.optimiser) / total.before);
    std::fflush(stdout);
    // With this variable set, the number of kinds is not judged.
    if (!qEnvironmentVariableIsSet("KELBOR_SVG_PAGE"))
        EXPECT_EQ(sizes.size(), 5); // expressions, figures, graphs, solids, charts
}

} // namespace

} // namespace test_msvgrendering
