/*
 * Decides whether two versions of an SVG still draw the same picture, by rendering both and
 * counting the pixels that moved beyond a tolerance. corpus() supplies named printables to draw,
 * while RenderBatch takes pairs of finished SVG texts and returns a verdict for each name. Inside
 * a batch, run() writes the files and starts the outside tools once, and judge() then reads the
 * results for one pair at a time. Failures travel as text: an empty verdict is a pass, and the
 * functions with an error pointer return an empty result and fill in the reason.
 */
#pragma once
// Judges of the SVG clean-up: two independent renderers (the painter library's own and the
// command-line one of the install script) and the comparison of their images, the printables of
// every kind that the corpus draws, and the optimiser the savings are measured against.
#include "testsupport.h"

#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"
#include "document/developer/mprinttestpages.h"
#include "figures/mgeometryelement.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraph.h"
#include "graphs/mlinegraph.h"
#include "solids/mcone.h"
#include "solids/mprism.h"
#include "solids/mtriangularprismex.h"
#include "values/mprintable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace svgcheck {

// A pixel differs when a channel moves by more than this; a picture may have a few such pixels
// (antialiased edges land on different samples when a path's numbers are rewritten), no more.
constexpr int kChannelTolerance = 64;
// The fixed 4 keeps tiny pictures from failing on a single edge, and the rest grows with the area:
// 200 by 100 gives 4 + 20000 / 500 = 44 pixels.
inline int allowedDifferences(const QImage& image)
{
    return 4 + image.width() * image.height() / 500;
}

// Draws the document over the whole width by height area, both in pixels. An SVG the renderer
// can't load gives a null image.
inline QImage renderWithQt(const QByteArray& svg, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Starting from full transparency makes the runs
    // comparable and lets hasInk() go by alpha alone.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return QImage();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Empty when the program is not on the search path.
inline QString rsvgProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
}

// Null when the renderer is missing or refuses the document; error says which.
inline QImage renderWithRsvg(const QByteArray& svg, int width, int height, QString* error)
{
    const QString program = rsvgProgram();
    if (program.isEmpty()) {
        *error = QStringLiteral("rsvg-convert not found: install librsvg2-bin (scripts/install-deps.sh)");
        return QImage();
    }
    QProcess process;
    // No input file is named, so the program reads the SVG from standard input and writes the PNG
    // to standard output.
    process.start(program,
        {QStringLiteral("-w"), QString::number(width), QStringLiteral("-h"), QString::number(height),
            QStringLiteral("-f"), QStringLiteral("png")});
    process.write(svg);
    // Closing the channel marks the end of the document; without it the program would go on
    // waiting for input until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QStringLiteral("rsvg-convert failed: ") + QString::fromUtf8(process.readAllStandardError());
        return QImage();
    }
    QImage image;
    image.loadFromData(process.readAllStandardOutput(), "PNG");
    if (image.isNull())
        *error = QStringLiteral("rsvg-convert wrote no picture");
    // Brought to the same format as renderWithQt(), since differingPixels() reads raw 32-bit
    // pixels. A null image stays null through the conversion.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Both images must be in a 32-bit format, because rows are read as QRgb. Images of unequal size
// give one more than the pixels of a, a count that no comparison of equal sizes can reach.
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The channel that moved furthest decides for the pixel. A red going from 200 to 130
            // moves by 70 and counts; a move of exactly 64 does not.
            const int d = qMax(qMax(qAbs(qRed(p[x]) - qRed(q[x])), qAbs(qGreen(p[x]) - qGreen(q[x]))),
                qMax(qAbs(qBlue(p[x]) - qBlue(q[x])), qAbs(qAlpha(p[x]) - qAlpha(q[x]))));
            if (d > kChannelTolerance)
                ++count;
        }
    }
    return count;
}

// True at the first pixel that isn't fully transparent, so opaque white counts as ink as well.
inline bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// Pairs of pictures, before and after a change, judged together: each renderer and the XML
// reader run once over all of them (starting a process from a sanitized test costs a lot).
class RenderBatch
{
public:
    // Only stores the pair; nothing is rendered until run(). Names should be unique, as verdicts
    // are kept by name and a later pair would replace the verdict of an earlier one.
    void add(const QString& name, const QByteArray& before, const QByteArray& after, int width, int height)
    {
        m_items.push_back({name, before, after, width, height});
    }

    // For every pair, empty when both renderers draw before and after alike (something at all) and
    // the XML reader takes after; otherwise what differs.  Missing tools fail every pair.
    QMap<QString, QString> run() const
    {
        QMap<QString, QString> verdicts;
        // The folder and every file in it vanish when run() returns, so the pictures have to be
        // judged before that.
        QTemporaryDir dir;
        const QString rsvg = rsvgProgram();
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        QString toolError;
        if (rsvg.isEmpty())
            toolError
                = QStringLiteral("rsvg-convert not found: install librsvg2-bin (scripts/install-deps.sh)");
        else if (xmllint.isEmpty())
            toolError = QStringLiteral("xmllint not found: install libxml2-utils (scripts/install-deps.sh)");
        QByteArray script;
        QStringList afterFiles;
        for (size_t i = 0; i < m_items.size() && toolError.isEmpty(); ++i) {
            const Item& item = m_items[i];
            // Files are named by item number and side, b for before and a for after: item 3 gives
            // 3b.svg and 3a.svg, with 3b.png and 3a.png beside them. Numbers keep the characters
            // of the caller's names out of the shell script.
            for (const char* side : {"b", "a"}) {
                const QString base = dir.filePath(QStringLiteral("%1%2").arg(i).arg(QLatin1String(side)));
                QFile file(base + QStringLiteral(".svg"));
                file.open(QIODevice::WriteOnly);
                file.write(*side == 'b' ? item.before : item.after);
                file.close();
                // One script line per file. A failed conversion prints the file's path without its
                // extension, which is what judge() searches for, and the script goes on with the
                // next file.
                script += QStringLiteral("'%1' -w %2 -h %3 -f png -o '%4.png' '%4.svg' || echo '%4' failed\n")
                              .arg(rsvg)
                              .arg(item.width)
                              .arg(item.height)
                              .arg(base)
                              .toUtf8();
            }
            // Only the changed version goes to the XML reader; the text before the change is not
            // checked there.
            afterFiles << dir.filePath(QStringLiteral("%1a.svg").arg(i));
        }
        QString rsvgFailures;
        QString xmlComplaints;
        if (toolError.isEmpty()) {
            QProcess shell;
            shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(script)});
            shell.waitForFinished(600000);
            // Both streams are joined because the failure lines come from echo on standard output,
            // while the renderer's own explanation comes on standard error.
            rsvgFailures = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
            QProcess lint;
            // With --noout the reader prints no document back, just its complaints, and those
            // arrive on standard error.
            lint.start(xmllint, QStringList {QStringLiteral("--noout")} + afterFiles);
            lint.waitForFinished(600000);
            xmlComplaints = QString::fromUtf8(lint.readAllStandardError());
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            // A missing tool gives each pair the same message, so a machine without the tools
            // can't pass by skipping the work.
            if (!toolError.isEmpty()) {
                verdicts.insert(item.name, toolError);
                continue;
            }
            // The path has no side letter here; judge() adds b or a.
            const QString base = dir.filePath(QString::number(i));
            verdicts.insert(item.name, judge(item, base, rsvgFailures, xmlComplaints));
        }
        return verdicts;
    }

    // Saves both versions of the named pair for looking at by eye. Everything but lower-case
    // letters and digits is taken out of the file name, so "chart-bar" becomes chartbar-before.svg
    // and chartbar-after.svg. An unknown name writes nothing, and a file that can't be opened is
    // passed over.
    void dump(const QString& name, const QString& folder) const
    {
        for (const Item& item : m_items) {
            if (item.name != name)
                continue;
            const QString base = QDir(folder).filePath(
                QString(name).remove(QRegularExpression(QStringLiteral("[^a-z0-9]"))));
            QFile before(base + QStringLiteral("-before.svg"));
            if (before.open(QIODevice::WriteOnly))
                before.write(item.before);
            QFile after(base + QStringLiteral("-after.svg"));
            if (after.open(QIODevice::WriteOnly))
                after.write(item.after);
        }
    }

private:
    struct Item
    {
        QString name;
        QByteArray before;
        QByteArray after;
        int width;
        int height;
    };

    // Returns the first difference found, or an empty string when there is none. It relies on the
    // PNG files that the script in run() has written under base.
    static QString judge(
        const Item& item, const QString& base, const QString& rsvgFailures, const QString& xmlComplaints)
    {
        const QImage qtBefore = renderWithQt(item.before, item.width, item.height);
        const QImage qtAfter = renderWithQt(item.after, item.width, item.height);
        if (qtBefore.isNull() || qtAfter.isNull())
            return QStringLiteral("the painter library could not read it");
        // Two blank pictures would compare as equal, so a picture that draws nothing is refused
        // before the comparison can pass it.
        if (!hasInk(qtBefore))
            return QStringLiteral("nothing is drawn before the change");
        const int qtCount = differingPixels(qtBefore, qtAfter);
        if (qtCount > allowedDifferences(qtBefore))
            return QStringLiteral("the painter library draws %1 pixels differently").arg(qtCount);
        if (rsvgFailures.contains(base))
            return QStringLiteral("rsvg-convert failed: ") + rsvgFailures;
        // A PNG that was never written loads as a null image, which the check below reports.
        const QImage rsvgBefore
            = QImage(base + QStringLiteral("b.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage rsvgAfter
            = QImage(base + QStringLiteral("a.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (rsvgBefore.isNull() || rsvgAfter.isNull())
            return QStringLiteral("rsvg-convert wrote no picture");
        const int rsvgCount = differingPixels(rsvgBefore, rsvgAfter);
        if (rsvgCount > allowedDifferences(rsvgBefore))
            return QStringLiteral("rsvg-convert draws %1 pixels differently").arg(rsvgCount);
        // Searching for the file name together with its folder ties a complaint to this item: the
        // path ending in /1a.svg is not found within one ending in /11a.svg.
        if (xmlComplaints.contains(base + QStringLiteral("a.svg")))
            return QStringLiteral("xmllint: ") + xmlComplaints;
        return QString();
    }

    std::vector<Item> m_items;
};

// Owns its printable, so a picture can be moved but not copied.
struct CorpusPicture
{
    QString kind;
    QString name;
    std::unique_ptr<MPrintable> printable;
};

// The first matching test wins, which makes the order part of the result. Whatever matches none of
// the types counts as an expression, and so does a null pointer.
inline QString kindOf(MPrintable* printable)
{
    // Before the figures: a chart is a shape too.
    if (dynamic_cast<MChart*>(printable))
        return QStringLiteral("chart");
    if (dynamic_cast<MGraph*>(printable) || dynamic_cast<MLineGraph*>(printable)
        || dynamic_cast<MGeometryGraph*>(printable))
        return QStringLiteral("graph");
    if (dynamic_cast<MCone*>(printable) || dynamic_cast<MPrism*>(printable)
        || dynamic_cast<MTriangularPrismEx*>(printable))
        return QStringLiteral("solid");
    if (dynamic_cast<MGeometryElement*>(printable))
        return QStringLiteral("figure");
    return QStringLiteral("expression");
}

// The large corpus (every row of every object page) with KELBOR_SVG_CORPUS=full; otherwise the
// first two rows of each kind.
inline bool fullCorpus()
{
    return qEnvironmentVariable("KELBOR_SVG_CORPUS") == QLatin1String("full");
}

// Pairs a name with a function that makes the chart, so a chart is built only when the corpus asks
// for it.
struct ChartMaker
{
    const char* name;
    std::function<std::unique_ptr<MChart>()> build;
};

// Every kind of chart with data of its own (a chart keeps a pointer to its data, so the data lives
// as long as the test).  The first two are the small corpus: an axis chart and a table.
inline std::vector<ChartMaker> chartMakers()
{
    // Static objects need no capture, so the builders below can take their addresses with empty
    // capture lists, and the pointers stay good after this function returns.
    static const MDataSet scores {23, 25, 31, 44, 47, 47, 52, 68, 70, 78, 55, 61, 49, 38, 120};
    static const MDataSet pets {3, 3, 4, 5, 5, 5, 6, 8};
    static const MDataSet siblings {1, 1, 2, 4, 4, 4, 5};
    static const MDataSet hours {3, 5, 6, 8, 10, 11, 13, 15, 17};
    static const MDataSet marks {130, 170, 210, 240, 300, 310, 370, 420, 470};
    // Filled in by a lambda called on the spot, so that the finished object can be const. Values
    // and labels match by position, six of each.
    static const MRealWorldData months = [] {
        MRealWorldData d;
        d.values = MDataSet {12, 18, 25, 31, 28, 16};
        d.title = "Rainy Days";
        d.categoryHeader = "Month";
        d.valueHeader = "Days";
        d.labels = QStringList {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
        return d;
    }();
    return {
        {"bar",
            [] {
                auto c = std::make_unique<MBarGraph>(&months, Qt::blue);
                c->widthInches = c->suggestedWidth() * 2;
                c->heightInches = 2;
                // Sizes, titles and axis labels are set before build() throughout this list; keep
                // to that order when adding a chart.
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"stemleaf",
            [] {
                auto c = std::make_unique<MStemAndLeafPlot>(&scores);
                c->title = "Test Scores";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"box",
            [] {
                auto c = std::make_unique<MBoxWhiskersPlot>(&scores);
                c->widthInches = 4;
                c->title = "Test Scores";
                c->horizontalAxisLabel = "Points";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"dot",
            [] {
                auto c = std::make_unique<MDotPlot>(&pets);
                c->widthInches = 3;
                c->title = "Pets per Class";
                c->horizontalAxisLabel = "Pets";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"line",
            [] {
                auto c = std::make_unique<MLineGraphChart>(&months, Qt::blue);
                c->widthInches = 2.5;
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"scatter",
            [] {
                auto c = std::make_unique<MScatterPlot>(&hours, &marks, Qt::black);
                c->title = "Study and Scores";
                c->horizontalAxisLabel = "Hours";
                c->verticalAxisLabel = "Score";
                c->build();
                // The marks come first here, while the scatter plot above takes the hours first.
                // The fitted line is added once the chart is built.
                const MLinearRegression fit(&marks, &hours);
                c->plotModel(fit, 0xFF0000);
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"frequency",
            [] {
                auto c = std::make_unique<MFrequencyTable>(&siblings);
                c->title = "Siblings";
                c->horizontalAxisLabel = "Siblings";
                c->build();
                return std::unique_ptr<MChart>(std::move(c));
            }},
        {"datalist",
            [] {
                auto c = std::make_unique<MDataList>(&months);
                // This one is laid out to a given width instead of through build().
                c->layoutToWidth(2.75);
                return std::unique_ptr<MChart>(std::move(c));
            }},
    };
}

// Collects the pictures to test: rows of the object pages first, then charts. The small corpus
// keeps the first two rows of a kind, counted across pages rather than on each one.
inline std::vector<CorpusPicture> corpus()
{
    std::vector<CorpusPicture> pictures;
    QMap<QString, int> perKind;
    // KELBOR_SVG_PAGE=n looks at every row of that one page.
    const int onlyPage = qEnvironmentVariableIntValue("KELBOR_SVG_PAGE");
    // An unset or non-numeric KELBOR_SVG_PAGE reads as 0 and means all these pages. A page number
    // outside the range matches nothing and gives an empty corpus.
    for (int page = 4; page <= 24; ++page) {
        if (onlyPage && page != onlyPage)
            continue;
        docops::MPrintTestRows rows = docops::printTestRows(page);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Found before the row is moved into the list, since rows[i] is empty afterwards.
            const QString kind = kindOf(rows[i].get());
            if (!fullCorpus() && !onlyPage && perKind.value(kind) >= 2)
                continue;
            ++perKind[kind];
            // The name tells where the picture comes from: p7r0 is the first row of page 7. Rows
            // are numbered before any are skipped, so a name stays the same in the small and the
            // full corpus.
            pictures.push_back({kind, QStringLiteral("p%1r%2").arg(page).arg(i), std::move(rows[i])});
        }
    }
    if (onlyPage)
        return pictures;
    // The charts are on no object page.
    const std::vector<ChartMaker> charts = chartMakers();
    // The small corpus takes the first two makers, so their order in chartMakers() decides which
    // charts are drawn. They are added whatever the count of chart rows met on the pages.
    const size_t chartCount = fullCorpus() ? charts.size() : 2;
    for (size_t i = 0; i < chartCount; ++i)
        pictures.push_back({QStringLiteral("chart"),
            QStringLiteral("chart-%1").arg(QLatin1String(charts[i].name)), charts[i].build()});
    return pictures;
}

// The size the optimiser gives each .svg file of the folder, by file name; empty with error set when
// it cannot run.
inline QMap<QString, int> optimisedSizes(const QString& folder, QString* error)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString toolDir = QDir(testsupport::sourceDir()).filePath(QStringLiteral("tools/svgo-check"));
    // The package file shows whether the optimiser's modules have been installed; the message
    // names the folder to install them in.
    if (node.isEmpty() || !QFileInfo::exists(toolDir + QStringLiteral("/node_modules/svgo/package.json"))) {
        *error
            = QStringLiteral("the optimiser is not installed: run `npm ci` in %1 (scripts/install-deps.sh)")
                  .arg(toolDir);
        return {};
    }
    QProcess process;
    process.start(node, {toolDir + QStringLiteral("/optimise.js"), folder});
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        *error = QStringLiteral("the optimiser failed: ") + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QMap<QString, int> sizes;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Each useful line is a file name, a tab and a size, so "a.svg", tab, "812" stores 812
        // under a.svg. Other lines, such as the empty one after the last line break, are ignored,
        // and a size that isn't a number is stored as 0.
        if (parts.size() == 2)
            sizes.insert(parts[0], parts[1].toInt());
    }
    return sizes;
}

} // namespace svgcheck
