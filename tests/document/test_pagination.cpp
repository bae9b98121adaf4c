// Pagination of a document of fixed-size questions: columns, pages, directions kept with their
// first question, shared directions printed once, tight blocks, the heading band, page numbers,
// the answer key with odd answers only, the page counts of each answer format, PDF output checked
// with the poppler tools, and golden images of a question page and an answer-key page.
#include "document/manswerlayout.h"
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/mheading.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "framework/mquestion.h"

#include "documenttestsupport.h"
#include "fixedtopic.h"
#include "goldenimage.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace test_pagination {

using documenttest::addFixedSet;
using documenttest::fixedQuestions;

class PaginationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        preferences().setDefaults();
        preferences().Margins = MIntRect(720, 720, 720, 720);
        document.resetToNew();
        // Letter with 720 margins: PW 10800, PH 14400; an empty heading is the 180 gap alone.
        document.setHeading(MHeading());
    }
    void TearDown() override { preferences().setDefaults(); }

    MBoxSize directionsBox(MGenerator* set)
    {
        return document.drawDirections(*set, nullptr, MIntPoint(), true, 1);
    }

    // Directions boxes are written only where the directions are painted: paint the pages.
    void paintPages(int last)
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        QPainter painter(&image);
        setupPainter(&painter, 0, 0.002);
        for (int page = 1; page <= last; ++page)
            document.paintPage(&painter, page);
    }

    MDocument document;
};

namespace {

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(PaginationTest, QuestionsFlowInTwoColumnsBelowTheHeadingBand)
{
    addFixedSet(document, "", 30, 1000);
    EXPECT_DOUBLE_EQ(document.measurePageCount(false, false), 1.0 + 1000.0 / 14400.0);
    EXPECT_EQ(document.pageCount(), 2);
    const QList<MFixedQuestion*> questions = fixedQuestions(document);
    struct Where
    {
        int index;
        int left;
        int top;
        int page;
    };
    // 14220 twips under the band hold 14 rows of two: question 29 opens page 2.
    const Where rows[] = {{0, 720, -900, 1}, {1, 6120, -900, 1}, {2, 720, -1900, 1}, {27, 6120, -13900, 1},
        {28, 720, -720, 2}, {29, 6120, -720, 2}};
    for (const Where& w : rows) {
        SCOPED_TRACE(w.index);
        const MPlacedBox& box = questions[w.index]->placement();
        EXPECT_EQ(box.left, w.left);
        EXPECT_EQ(box.top, w.top);
        EXPECT_EQ(box.page, w.page);
        EXPECT_EQ(box.height, 1000);
    }
    CPtrList onPage2;
    document.questionsOnPage(2, onPage2);
    EXPECT_EQ(onPage2.count(), 2);
}

TEST_F(PaginationTest, WideQuestionsTakeOneColumn)
{
    addFixedSet(document, "", 3, 1000, 9000);
    document.measurePageCount(false, false);
    const QList<MFixedQuestion*> questions = fixedQuestions(document);
    EXPECT_EQ(questions[1]->placement().left, 720);
    EXPECT_EQ(questions[1]->placement().top, -1900);
}

TEST_F(PaginationTest, DirectionsMoveToTheNextPageWithTheirFirstQuestion)
{
    MFixedTopic* filler = addFixedSet(document, "", 1, 1000, 10800);
    MFixedTopic* set = addFixedSet(document, "Solve each equation.", 2, 1000);
    const MBoxSize d = directionsBox(set);
    ASSERT_GT(d.height(), 0);
    // Leave room for the directions and their gap, but not for the first question as well.
    const int room = 14400 - 180;
    filler->questionAt(0)->invalidateLayout();
    static_cast<MFixedQuestion*>(filler->questionAt(0))->height = room - (d.height() + 200) - 500;
    paintPages(2);
    EXPECT_EQ(set->directionsBox().page, 2);
    EXPECT_EQ(set->directionsBox().top, -720);
    EXPECT_EQ(set->questionAt(0)->placement().page, 2);
    EXPECT_EQ(set->questionAt(0)->placement().top, -720 - d.height() - 200);

    // With room for both they stay on page 1.
    static_cast<MFixedQuestion*>(filler->questionAt(0))->height = room - (d.height() + 200) - 1000;
    paintPages(2);
    EXPECT_EQ(set->directionsBox().page, 1);
    EXPECT_EQ(set->questionAt(0)->placement().page, 1);
}

TEST_F(PaginationTest, SharedDirectionsArePrintedOnceAcrossAnEmptySet)
{
    MFixedTopic* a = addFixedSet(document, "Simplify.", 1, 1000);
    MFixedTopic* empty = addFixedSet(document, "Other.", 0, 1000);
    MFixedTopic* b = addFixedSet(document, "Simplify.", 1, 1000);
    paintPages(2);
    EXPECT_EQ(a->directionsBox().page, 1);
    EXPECT_EQ(empty->directionsBox().page, 0);
    EXPECT_EQ(b->directionsBox().page, 0);
    // The second set's question continues the first set's row.
    EXPECT_EQ(b->questionAt(0)->placement().top, a->questionAt(0)->placement().top);
    EXPECT_EQ(b->questionAt(0)->placement().left, 6120);
    EXPECT_EQ(document.directionsRunQuestionCount(*a), 1);
    EXPECT_EQ(document.directionsRunQuestionCount(*b), 1);
}

TEST_F(PaginationTest, DirectionsTakeAFullRowWithoutTightLayout)
{
    MFixedTopic* a = addFixedSet(document, "First.", 1, 1000);
    MFixedTopic* b = addFixedSet(document, "Second.", 1, 1000);
    paintPages(2);
    EXPECT_EQ(b->directionsBox().left, 720);
    EXPECT_LT(b->directionsBox().top, a->questionAt(0)->placement().top - 999);

    // Tight layout: two one-question sets with different directions stand side by side.
    document.setTightLayout(1);
    paintPages(2);
    EXPECT_EQ(a->directionsBox().left, 720);
    EXPECT_EQ(b->directionsBox().left, 6120);
    EXPECT_EQ(b->directionsBox().top, a->directionsBox().top);
    EXPECT_EQ(b->questionAt(0)->placement().top, a->questionAt(0)->placement().top);
}

TEST_F(PaginationTest, TheHeadingBandIsReservedOnPageOne)
{
    MHeading h;
    h.title = CString("Quiz");
    h.includeName = true;
    h.nameLabel = CString("Name");
    document.setHeading(h);
    addFixedSet(document, "", 1, 1000);
    document.measurePageCount(false, false);
    MHeading measured(h);
    measured.setArea(document.printableRect());
    MIntPoint origin;
    const int band = measured.draw(nullptr, origin, 1).height();
    EXPECT_EQ(fixedQuestions(document)[0]->placement().top, -720 - band);
    MIntRect rect;
    EXPECT_TRUE(document.headingRect(1, MIntPoint(5000, -800), &rect));
    EXPECT_EQ(rect, MIntRect(720, -720, 11520, -720 - band));
    EXPECT_FALSE(document.headingRect(2, MIntPoint(5000, -800), &rect));
    EXPECT_FALSE(document.headingRect(1, MIntPoint(5000, -720 - band - 10), &rect));
}

TEST_F(PaginationTest, AnswerKeyStartsOnANewPageWithOddAnswersOnlyOnRequest)
{
    addFixedSet(document, "", 6, 1000);
    EXPECT_DOUBLE_EQ(document.measurePageCount(false, false), (180.0 + 3000.0) / 14400.0);
    EXPECT_EQ(document.pageCount(), 1);
    // The key page: the title, half its height as a gap, then the entries in columns of 2700.
    const double withKey = document.measurePageCount(true, false);
    EXPECT_GT(withKey, 1.0);
    EXPECT_LT(withKey, 2.0);
    EXPECT_EQ(document.pageCount(), 1);
    const double oddOnly = document.measurePageCount(true, true);
    EXPECT_LE(oddOnly, withKey);

    // Odd answers only: 1, 3 and 5 one after another in columns of 10800 / 5.
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    setupPainter(&painter, 0, 0.002);
    document.renderPage(&painter, 2, true, true, nullptr, true);
    const QList<MFixedQuestion*> questions = fixedQuestions(document);
    for (MFixedQuestion* q : questions) {
        if (q->number() % 2 == 0) {
            EXPECT_TRUE(q->answerOrigins.isEmpty()) << q->number();
            continue;
        }
        ASSERT_EQ(q->answerOrigins.size(), 1) << q->number();
        EXPECT_EQ(q->answerOrigins[0].x, 720 + (q->number() / 2) * 2160) << q->number();
    }
    // The key is the tail of the question pages' pass: nothing of it is painted on page 1.
    for (MFixedQuestion* q : questions)
        q->answerOrigins.clear();
    document.renderPage(&painter, 1, false, true, nullptr, true);
    for (MFixedQuestion* q : questions)
        EXPECT_TRUE(q->answerOrigins.isEmpty());

    struct Case
    {
        int format;
        bool withAssignment;
        int pages;
    };
    const Case cases[] = {{AnswerSheet, true, 2}, {AnswerSheetOddsOnly, true, 2}, {AnswersInContext, true, 2},
        {NoAnswers, true, 1}, {9, true, 0}, {AnswerSheet, false, 1}, {AnswersInContext, false, 1},
        {NoAnswers, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(document.pagesToPrint(c.format, c.withAssignment), c.pages) << c.format << c.withAssignment;
}

TEST_F(PaginationTest, AnEmptyDocumentStillHasAKeyPage)
{
    EXPECT_EQ(document.pagesToPrint(AnswerSheet, true), 2);
    EXPECT_EQ(document.pagesToPrint(NoAnswers, true), 1);
}

TEST_F(PaginationTest, KeyTitleTrimsTheTitleAndShowsTheVersion)
{
    MHeading h;
    h.title = CString("  Unit Test\t");
    document.setHeading(h);
    EXPECT_EQ(document.answerKeyTitle(), QStringLiteral("Answers to Unit Test"));
    h.includeVersion = true;
    h.version = 2;
    document.setHeading(h);
    EXPECT_EQ(document.answerKeyTitle(), QStringLiteral("Answers to Unit Test (ID: 2)"));
}

TEST_F(PaginationTest, PaintingTouchesOnlyTheRequestedPage)
{
    addFixedSet(document, "", 30, 1000);
    document.measurePageCount(false, false);
    QImage image(850, 1100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 0.085);
    document.paintPage(&painter, 2);
    painter.end();
    for (MFixedQuestion* q : fixedQuestions(document)) {
        if (q->number() >= 29)
            EXPECT_EQ(q->paintedPages, QList<int>({2})) << q->number();
        else
            EXPECT_TRUE(q->paintedPages.isEmpty()) << q->number();
    }
    // The print loop needs a paged device: an image gets nothing.
    QImage other(10, 10, QImage::Format_ARGB32);
    QPainter p2(&other);
    document.printPages(&p2, 1, 2, false, true);
    for (MFixedQuestion* q : fixedQuestions(document))
        EXPECT_LE(q->paintedPages.size(), 1);
}

TEST_F(PaginationTest, PdfHoldsThePagesToPrintWithNumbersAndAKey)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    MHeading h;
    h.title = CString("Practice Sheet");
    h.includeName = true;
    h.nameLabel = CString("Name");
    document.setHeading(h);
    addFixedSet(document, "Solve each problem.", 20, 1000);
    addFixedSet(document, "Simplify.", 14, 1200);
    document.measurePageCount(false, false);
    ASSERT_EQ(document.pageCount(), 2);
    const int pages = document.pagesToPrint(AnswerSheet, true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        document.printPages(&painter, 1, pages, false, true);
    }
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))))
        << info.toStdString();
    const QString text
        = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Question 1 of set 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-2-")));
    EXPECT_TRUE(text.contains(QStringLiteral("Answers to Practice Sheet")));
    EXPECT_TRUE(text.contains(QStringLiteral("Answer 33")));
    EXPECT_TRUE(text.contains(QStringLiteral("Solve each problem.")));
    // The footer's notice goes out with filler letters between its characters.
    EXPECT_FALSE(text.contains(footerNoticeText()));
    EXPECT_FALSE(text.contains(QStringLiteral("Made with")));
    EXPECT_FALSE(text.contains(headingNoticeText()));
    // Its characters are there, with filler letters between them.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("M.a.d.e"))));

    // A run that does not start on a fresh page asks for one first.
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    {
        QPdfWriter writer(second);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        document.printPages(&painter, 1, 1, false, false);
    }
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {second})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
}

TEST_F(PaginationTest, GoldenImagesOfAQuestionPageAndAKeyPage)
{
    MHeading h;
    h.subtitle = CString("Unit 2");
    h.title = CString("Golden Quiz");
    h.includeName = h.includeDate = true;
    h.nameLabel = CString("Name");
    h.dateLabel = CString("Date");
    document.setHeading(h);
    addFixedSet(document, "Answer each question.", 8, 1500);
    document.measurePageCount(false, false);
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        QImage image(612, 792, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // 72 pixels per inch: the page fills the image.
        setupPainter(&painter, 0, 72.0 / image.logicalDpiX());
        document.paintPage(&painter, page);
        painter.end();
        const QString golden = documenttest::testFilePath(QStringLiteral("golden/page%1.png").arg(page));
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(image, golden, &message)) << message.toStdString();
        if (testsupport::regeneratingGoldens())
            continue;
        EXPECT_FALSE(testsupport::matchesGolden(testsupport::shifted(image, 0, 4), golden, &message));
    }
}

TEST_F(PaginationTest, PageNumbersFollowThePreference)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    addFixedSet(document, "", 40, 1000);
    document.measurePageCount(false, false);
    ASSERT_EQ(document.pageCount(), 2);
    QTemporaryDir dir;
    for (bool numbers : {true, false}) {
        SCOPED_TRACE(numbers);
        preferences().PageNum = numbers ? 1 : 0;
        const QString path = dir.filePath(numbers ? QStringLiteral("on.pdf") : QStringLiteral("off.pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            QPainter painter(&writer);
            setupPainter(&painter, 0, 1.0);
            document.printPages(&painter, 1, 3, false, true);
        }
        const QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // Answer-key pages are numbered by the same rule.
        for (const char* number : {"-1-", "-2-", "-3-"})
            EXPECT_EQ(text.contains(QLatin1String(number)), numbers) << number;
    }
}

// On every printed page the number stands clear of the footer's notice and of every other word, as
// pdftotext reads their boxes back; page numbering of a two-page PDF made as the program makes one.
TEST_F(PaginationTest, PdfPageNumbersStandClearOfTheFooter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    preferences().PageNum = true ? 1 : 0;
    addFixedSet(document, "Solve each problem.", 40, 1000);
    document.measurePageCount(false, false);
    ASSERT_EQ(document.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        document.printPages(&painter, 1, 3, false, true);
    }
    const QString boxes
        = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts);
    int numbered = 0;
    for (int p = 1; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        QVector<QPair<QRectF, QString>> words;
        for (auto it = word.globalMatch(pages[p]); it.hasNext();) {
            const auto m = it.next();
            words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                m.captured(5)});
        }
        const QString number = QStringLiteral("-%1-").arg(p);
        QRectF at;
        for (const auto& w : words)
            if (w.second == number)
                at = w.first;
        ASSERT_FALSE(at.isNull()) << number.toStdString();
        ++numbered;
        bool footerSeen = false;
        for (const auto& w : words) {
            if (w.second == number)
                continue;
            EXPECT_FALSE(w.first.intersects(at))
                << w.second.toStdString() << " over " << number.toStdString();
            // The notice: the lowest line, at the foot of the page.
            footerSeen = footerSeen || w.first.top() > 700;
        }
        EXPECT_TRUE(footerSeen);
    }
    EXPECT_EQ(numbered, 3);
}

TEST_F(PaginationTest, TheFooterIsNearWhiteOnPaper)
{
    QImage image(612, 792, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 72.0 / image.logicalDpiX());
    document.paintFooter(&painter);
    painter.end();
    int darkest = 255;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            darkest = std::min(darkest, gray);
            inked += gray < 255 ? 1 : 0;
        }
    // Something is drawn, but never darker than the near-white of the pen.
    EXPECT_GT(inked, 0);
    EXPECT_GE(darkest, 250);
}

TEST_F(PaginationTest, HitTestsFindWhatThePageShows)
{
    MFixedTopic* set = addFixedSet(document, "Find each value.", 4, 1000);
    paintPages(1);
    const MPlacedBox d = set->directionsBox();
    ASSERT_EQ(d.page, 1);
    MIntRect box;
    MGenerator* hitSet = nullptr;
    EXPECT_TRUE(document.directionsHit(1, MIntPoint(d.left + 10, d.top - 10), box, &hitSet));
    EXPECT_EQ(hitSet, set);
    const MPlacedBox q = set->questionAt(3)->placement();
    MQuestion* hit = nullptr;
    EXPECT_TRUE(document.questionHit(1, MIntPoint(q.left + q.width, q.top - q.height), box, &hit));
    EXPECT_EQ(hit, set->questionAt(3));
    EXPECT_EQ(box, q.rect());
    EXPECT_FALSE(document.questionHit(2, MIntPoint(q.left + 1, q.top - 1), box, &hit));
}

TEST_F(PaginationTest, ScramblingRenumbersInTheNewOrder)
{
    MFixedTopic* set = addFixedSet(document, "", 12, 500);
    bool changed = false;
    // A draw may keep the order; a few tries change it.
    for (int i = 0; i < 5 && !changed; ++i)
        changed = document.scrambleQuestions();
    ASSERT_TRUE(changed);
    for (int i = 0; i < set->questionCount(); ++i)
        EXPECT_EQ(set->questionAt(i)->number(), i + 1);
}

namespace {

// Sets of several heights, shared and changing directions, an empty set and a one-question set
// (a tight block): pages whose first set began on the page before, and a key of several pages.
void fillManyPages(MDocument& document)
{
    document.setTightLayout(1);
    const char* directions[]
        = {"Solve.", "Solve.", "Simplify each expression.", "", "Graph it.", "Graph it."};
    for (int s = 0; s < 18; ++s) {
        const int count = s % 6 == 3 ? 0 : (s % 5 == 2 ? 1 : 3 + s % 4);
        MFixedTopic* set = addFixedSet(document, directions[s % 6], count, 900 + 350 * (s % 3));
        // Answers two to a row, so the key takes pages of its own.
        for (int i = 0; i < count; ++i) {
            auto* q = static_cast<MFixedQuestion*>(set->questionAt(i));
            q->answerWidth = 4000;
            q->answerHeight = 1200;
        }
    }
    document.renumberQuestions();
    document.setModified(true);
}

// A fixed question measures its own height (it has no answer space).
void grow(MQuestion* question, int twips)
{
    static_cast<MFixedQuestion*>(question)->height += twips;
    question->invalidateLayout();
}

QImage screenPage(MDocument& document, int page, bool fromTheTop)
{
    QImage image(306, 396, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 36.0 / image.logicalDpiX());
    if (fromTheTop)
        document.renderPage(&painter, page, false, true, nullptr, true);
    else
        document.paintKeptPage(&painter, page);
    return image;
}

} // namespace

TEST_F(PaginationTest, APageFromTheKeptPassEqualsThePageLaidOutFromTheTop)
{
    fillManyPages(document);
    const int pages = ceilToInt(document.measurePageCount(true, false));
    const int questionPages = document.pageCount();
    ASSERT_GE(questionPages, 4);
    ASSERT_GE(pages - questionPages, 2);
    for (int page = 1; page <= pages + 1; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(screenPage(document, page, false), screenPage(document, page, true));
    }
    // Painting the last page lays out the sets that reach it, not every set before it.
    const qint64 before = document.setLayoutCount();
    const qint64 passes = document.countingPassCount();
    screenPage(document, questionPages, false);
    EXPECT_EQ(document.countingPassCount(), passes);
    EXPECT_LE(document.setLayoutCount() - before, 6);
}

TEST_F(PaginationTest, AReportedChangeIsLaidOutAgainBeforeThePageIsPainted)
{
    fillManyPages(document);
    document.measurePageCount(true, false);
    MGenerator* first = document.setAt(0);
    grow(first->questionAt(0), 2000);
    // Reported as every command reports it: the kept pass is stale and is made again.
    document.setModified(true);
    const QImage kept = screenPage(document, 2, false);
    EXPECT_EQ(kept, screenPage(document, 2, true));
}

TEST_F(PaginationTest, APageSignatureChangesWithWhatThePageShowsOnly)
{
    fillManyPages(document);
    const int pages = ceilToInt(document.measurePageCount(true, false));
    const int questionPages = document.pageCount();
    QVector<quint64> before;
    for (int page = 1; page <= pages; ++page)
        before.append(document.pageSignature(page));
    // Every page differs from every other.
    QVector<quint64> sorted = before;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    struct Case
    {
        const char* what;
        std::function<void()> change;
        // Pages (1-based) that must keep their signature; the others may change.
        QList<int> kept;
        QList<int> changed;
    };
    MGenerator* last = nullptr;
    for (int i = document.setCount() - 1; i >= 0 && !last; --i)
        if (document.setAt(i)->questionCount() > 0)
            last = document.setAt(i);
    const QList<Case> cases = {
        {"the last question's height", [&] { grow(last->questionAt(last->questionCount() - 1), 144); },
            {1, 2}, {questionPages}},
        {"the first question's height", [&] { grow(document.setAt(0)->questionAt(0), 1440); }, {}, {1, 2}},
        {"the heading",
            [&] {
                MHeading h = document.heading();
                h.title = CString("Another title");
                document.setHeading(h);
            },
            {}, {1, questionPages + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVector<quint64> was;
        for (int page = 1; page <= pages; ++page)
            was.append(document.pageSignature(page));
        c.change();
        document.setModified(true);
        for (int page : c.kept)
            EXPECT_EQ(document.pageSignature(page), was.at(page - 1)) << "page " << page;
        for (int page : c.changed)
            EXPECT_NE(document.pageSignature(page), was.at(page - 1)) << "page " << page;
    }
}

// A change confined to the sets from one on lays out from there (less the directions run it may
// join), and every page, the key's too, equals the page laid out from the top.
TEST_F(PaginationTest, AChangeConfinedToLaterSetsLaysOutFromThere)
{
    struct Case
    {
        const char* what;
        int first; // the first set changed; negative counts from the end
        std::function<void(MDocument&, int)> change;
        int mostLaidOut; // sets laid out by the pass after the change, at most
    };
    auto setOf = [](MDocument& d, int i) { return static_cast<MFixedTopic*>(d.setAt(i)); };
    const QList<Case> cases = {
        {"the last set's question taller", -1,
            [&](MDocument& d, int i) { grow(setOf(d, i)->questionAt(0), 2880); }, 3},
        {"a question added to a set of a shared run", 1,
            [&](MDocument& d, int i) { setOf(d, i)->acceptQuestion(setOf(d, i)->generateQuestion()); }, 18},
        {"a question deleted in the middle", 8,
            [&](MDocument& d, int i) { setOf(d, i)->deleteQuestion(setOf(d, i)->questionAt(0)); }, 12},
        {"a set removed in the middle", 10,
            [&](MDocument& d, int i) {
                MGenerator* set = d.setAt(i);
                ASSERT_TRUE(d.takeSet(set));
                delete set;
            },
            10},
        {"the first set's question", 0, [&](MDocument& d, int i) { grow(setOf(d, i)->questionAt(0), 1440); },
            18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MDocument fresh;
        fresh.resetToNew();
        fresh.setHeading(MHeading());
        fillManyPages(fresh);
        fresh.measurePageCount(true, false);
        const int first = c.first < 0 ? fresh.setCount() + c.first : c.first;
        ASSERT_GT(fresh.setAt(first)->questionCount(), 0);
        const qint64 before = fresh.setLayoutCount();
        double used = 0;
        {
            const MLocalLayoutChange local(fresh, first);
            c.change(fresh, first);
            fresh.renumberQuestions();
            fresh.setModified(true);
            used = fresh.measurePageCount(true, false);
        }
        EXPECT_LE(fresh.setLayoutCount() - before, c.mostLaidOut);
        // The pages come from the resumed pass: no other is made.
        const qint64 passes = fresh.countingPassCount();
        for (int page = 1; page <= ceilToInt(used) + 1; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(screenPage(fresh, page, false), screenPage(fresh, page, true));
        }
        EXPECT_EQ(fresh.countingPassCount(), passes);
    }
}

// A one-question set lies beside the next run in one row only while that run holds one question.
// An empty set at the end of the run that gains a question takes the row away, so the pass resumes
// before the whole run, not at the run's last kept set.
TEST_F(PaginationTest, ARunThatGrowsLaysOutTheSetBeforeItAgain)
{
    MDocument fresh;
    fresh.resetToNew();
    fresh.setHeading(MHeading());
    fresh.setTightLayout(1);
    // Directions that wrap in half a row, so the row shows in where everything after it lies.
    addFixedSet(
        fresh, "Solve each equation, then check the answer by putting it back into the equation.", 1, 1000);
    addFixedSet(fresh, "Graph it.", 1, 1000);
    addFixedSet(fresh, "Graph it.", 0, 1000);
    MFixedTopic* grows = addFixedSet(fresh, "Graph it.", 0, 1000);
    // Rows of a height that ends the first page just where the first set's row decides which
    // question begins the second.
    for (int i = 0; i < 6; ++i)
        addFixedSet(fresh, i % 2 ? "Simplify each expression." : "Evaluate.", 4, 1600);
    fresh.renumberQuestions();
    fresh.setModified(true);
    fresh.measurePageCount(true, false);
    const int firstHeight = fresh.setAt(0)->directionsBox().height;
    double used = 0;
    {
        const MLocalLayoutChange local(fresh, 3);
        grows->acceptQuestion(grows->generateQuestion());
        fresh.renumberQuestions();
        fresh.setModified(true);
        used = fresh.measurePageCount(true, false);
    }
    ASSERT_GE(used, 2.0);
    // Every kept page before any from the top: a pass from the top makes the record again.
    QList<QImage> kept;
    for (int page = 1; page <= ceilToInt(used) + 1; ++page)
        kept << screenPage(fresh, page, false);
    for (int page = 1; page <= kept.size(); ++page)
        EXPECT_EQ(kept.at(page - 1), screenPage(fresh, page, true)) << "page " << page;
    // The first set left its row: a case where the resumed pass must go back.
    EXPECT_NE(fresh.setAt(0)->directionsBox().height, firstHeight);
    // The pages used, as the window shows them, are those of a pass from the top.
    fresh.setModified(true);
    EXPECT_DOUBLE_EQ(used, fresh.measurePageCount(true, false));
}

// Outside such a scope, a pass looks at every set: an edit that is not reported yet still counts.
TEST_F(PaginationTest, APageCountSeesAnEditNotReportedYet)
{
    fillManyPages(document);
    const double was = document.measurePageCount(false, false);
    grow(document.setAt(0)->questionAt(0), 2880);
    const double now = document.measurePageCount(false, false);
    EXPECT_GT(now, was);
    MPageLayoutCursor cursor = document.makeLayoutCursor();
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    document.renderPage(&painter, 9999, false, false, &cursor, false);
    EXPECT_DOUBLE_EQ(now, cursor.pagesUsed());
}

TEST_F(PaginationTest, PrintingLaysTheDocumentOutOncePerRun)
{
    fillManyPages(document);
    const int pages = ceilToInt(document.measurePageCount(true, false));
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("run.pdf"));
    writer.setResolution(300);
    QPainter painter(&writer);
    setupPainter(&painter, 0, 1.0);
    const qint64 passes = document.countingPassCount();
    const qint64 before = document.setLayoutCount();
    document.printPages(&painter, 1, pages, false, true);
    painter.end();
    EXPECT_EQ(document.countingPassCount() - passes, 1);
    // One pass, then each page from its own first set: linear in sets and pages.
    EXPECT_LE(document.setLayoutCount() - before, 2 * document.setCount() + 2 * pages);
}

} // namespace test_pagination
