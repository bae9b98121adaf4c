// Every topic at its widest settings, printed on Letter and A4 as the student's copy, the answer
// sheet and the answers in context, paints nothing outside the printable area: every primitive the
// pages ask of the paint engine is recorded with its box and checked against the area.
#include "topiccontract.h"

#include "document/mdocument.h"
#include "document/mheading.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "framework/mpagecontext.h"
#include "framework/mpreferences.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test_pagefit {

namespace {

// The device box of every primitive: text runs by the ink of their glyphs, shapes by
// the bounds of their points (a pen's width is the slack of the check).
class BoundsEngine : public QPaintEngine
{
public:
    BoundsEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath& path) override { add(path.boundingRect(), QStringLiteral("path")); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        add(QPolygonF(QVector<QPointF>(points, points + count)).boundingRect(), QStringLiteral("polygon"));
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(QRectF(lines[i].p1(), lines[i].p2()).normalized(), QStringLiteral("line"));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(rects[i].normalized(), QStringLiteral("rect"));
    }
    void drawEllipse(const QRectF& r) override { add(r.normalized(), QStringLiteral("ellipse")); }
    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(QRectF(points[i], QSizeF(0, 0)), QStringLiteral("point"));
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        add(r, QStringLiteral("pixmap"));
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        add(r, QStringLiteral("image"));
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        // The page number sits in the bottom margin by design.
        static const QRegularExpression pageNumber(QStringLiteral("^-\\d+-$"));
        if (text.trimmed().isEmpty() || pageNumber.match(text).hasMatch())
            return;
        // Across, the advance the layout measures text by; up and down, the glyphs' own ink (a font's
        // ascent runs above its capitals).
        const QRectF ink = QFontMetricsF(item.font(), painter()->device()).tightBoundingRect(text);
        const int advance = QFontMetrics(item.font(), painter()->device()).horizontalAdvance(text);
        add(QRectF(p.x(), p.y() + ink.top(), advance, ink.height()), text);
    }

    struct Box
    {
        QRectF device;
        QString what;
    };
    std::vector<Box> boxes;

private:
    void add(const QRectF& logical, const QString& what)
    {
        boxes.push_back({painter()->combinedTransform().mapRect(logical), what});
    }
};

class BoundsDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 20000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 20000 * 254 / 7200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 720;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

    mutable BoundsEngine engine;
};

struct Paper
{
    int code;
    const char* name;
};
const Paper kPapers[] = {{2, "Letter"}, {0, "A4"}};

enum Copy { StudentCopy, AnswerSheetPages, AnswersInContextPages };
const char* const kCopyNames[] = {"student copy", "answer sheet", "answers in context"};

constexpr int kInch = 1440;

// In twips: a pen's half width and the rounding of text advances.
constexpr int kSlack = 12;

// Paints the pages of one copy and reports every box outside the printable area.
void checkCopy(MDocument& document, Copy copy, const std::string& where)
{
    document.setAnswersRevealed(copy == AnswersInContextPages);
    const int questionPages = ceilToInt(document.measurePageCount(false, false));
    const int lastPage
        = copy == AnswerSheetPages ? ceilToInt(document.measurePageCount(true, false)) : questionPages;
    const int firstPage = copy == AnswerSheetPages ? questionPages + 1 : 1;
    const MIntRect area = document.printableRect();
    for (int page = firstPage; page <= lastPage; ++page) {
        BoundsDevice device;
        QPainter painter(&device);
        setupPainter(&painter, 0, 1.0);
        // Twips to device and back, as the page painter has it before anything draws.
        const QTransform toTwips = painter.combinedTransform().inverted();
        document.renderPage(&painter, page, false, copy == AnswerSheetPages, nullptr, false);
        painter.end();
        int reported = 0;
        for (const BoundsEngine::Box& box : device.engine.boxes) {
            const QRectF t = toTwips.mapRect(box.device);
            const bool inside = t.left() >= area.left - kSlack && t.right() <= area.right + kSlack
                && t.top() >= area.bottom - kSlack && t.bottom() <= area.top + kSlack;
            if (!inside && reported++ < 3)
                ADD_FAILURE() << where << ", " << kCopyNames[copy] << ", page " << page << ": "
                              << box.what.left(40).toStdString() << " at x " << int(t.left()) << ".."
                              << int(t.right()) << ", y " << int(t.bottom()) << ".." << int(t.top())
                              << " outside x " << area.left << ".." << area.right << ", y " << area.bottom
                              << ".." << area.top;
        }
    }
}

std::string className(const testing::TestParamInfo<CRuntimeClass*>& info)
{
    return info.param->name();
}

// Both spacings on the given papers: as generated, then with every space taken away (the
// shortest length a teacher can ask for, where a revealed answer has no room below its problem).
void checkDocument(MDocument& document, const std::string& name, std::initializer_list<Paper> papers)
{
    for (const char* spacing : {"", ", no space"}) {
        if (*spacing)
            for (int s = 0; s < document.setCount(); ++s)
                for (int i = 0; i < document.setAt(s)->questionCount(); ++i)
                    document.setAt(s)->questionAt(i)->setSpace(0);
        for (const Paper& paper : papers) {
            document.setPageSize(paper.code);
            document.setModified(true);
            const std::string where = name + ", " + paper.name + spacing;
            for (Copy copy : {StudentCopy, AnswerSheetPages, AnswersInContextPages})
                checkCopy(document, copy, where);
        }
    }
}

void startDocument(MDocument& document)
{
    document.resetToNew();
    document.setPageSize(kPapers[0].code);
    document.installPageContext();
    MHeading heading = document.heading();
    heading.title = CString("Widest settings");
    document.setHeading(heading);
}

std::unique_ptr<MGenerator> hardSet(const CRuntimeClass* record, bool multipleChoice)
{
    std::unique_ptr<MGenerator> set = topiccontract::make(record);
    topiccontract::applyPreset(*set, topiccontract::Hard);
    set->setAnswerFormat(multipleChoice ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
    return set;
}

} // namespace

class PageFit : public testing::TestWithParam<CRuntimeClass*>
{
protected:
    void SetUp() override { preferences().setDefaults(); }
    void TearDown() override
    {
        setCurrentPageContext(nullptr);
        preferences().setDefaults();
    }
};

TEST_P(PageFit, NothingIsPaintedOutsideThePrintableArea)
{
    const CRuntimeClass* record = GetParam();
    MDocument document;
    startDocument(document);
    // The hard preset draws the largest data; both formats, as a teacher prints them.
    for (bool multipleChoice : {false, true}) {
        std::unique_ptr<MGenerator> set = hardSet(record, multipleChoice);
        seedRandom(unsigned(9100 + multipleChoice));
        topiccontract::fill(*set, 4, 80);
        document.appendSet(set.release());
    }
    document.renumberQuestions();
    checkDocument(document, record->name(), {kPapers[0], kPapers[1]});
    // Wide side margins leave a page narrower than the one-column choice area.
    document.setPageSize(kPapers[0].code);
    const MIntRect margins = document.margins();
    ASSERT_TRUE(document.setMargins(MIntRect(2 * kInch, margins.top, 2 * kInch, margins.bottom)));
    document.setModified(true);
    for (Copy copy : {StudentCopy, AnswerSheetPages, AnswersInContextPages})
        checkCopy(document, copy, std::string(record->name()) + ", Letter, two-inch sides");
}

// Twenty box-and-whisker questions on tabular data: tables side by side across the page, and the
// plot of each answer after them.
TEST_F(PageFit, TwentyTabularBoxPlotsStayOnTheirPages)
{
    const CRuntimeClass* record = nullptr;
    for (const CRuntimeClass* c : topiccontract::questionSetClasses())
        if (QByteArray(c->name()) == "MBoxWhiskersPlotGeneratorQMR")
            record = c;
    ASSERT_TRUE(record);
    MDocument document;
    startDocument(document);
    std::unique_ptr<MGenerator> set = hardSet(record, false);
    set->settingsToDialog();
    auto* tabular = set->optionsDialog()->findChild<QAbstractButton*>(QStringLiteral("tabular"));
    ASSERT_TRUE(tabular);
    tabular->setChecked(true);
    set->dialogToSettings();
    seedRandom(9200);
    EXPECT_EQ(topiccontract::fill(*set, 20, 400), 20);
    document.appendSet(set.release());
    document.renumberQuestions();
    checkDocument(document, record->name(), {kPapers[1]});
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, PageFit, testing::ValuesIn(topiccontract::questionSetClasses()), className);

} // namespace test_pagefit
