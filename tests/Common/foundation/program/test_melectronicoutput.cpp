#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/melectronicoutput.h"
#include "foundation/program/mlogfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_melectronicoutput {

namespace {

TEST(ElectronicOutput, CopyrightMarkers)
{
    // The rows come in near pairs that fix the limits of the match. A lone c beside a year counts
    // when a separator stands between them, as in "c.2007", but "C2006" does not. Brackets around
    // a c may be of different kinds, yet the closing one is required. Misspellings such as
    // "Cpyrte" count as well.
    struct
    {
        const char* text;
        bool marked;
    } const rows[] = {
        {"", false},
        {"Unit 3 \xC2\xA9 school", true},
        {"Test 1 (c) 2015", true},
        {"Copy-right", true},
        {"COPYRIGHT", true},
        {"cOpYrIgHt Mr Smith", true},
        {"C 2012", true},
        {"2019 c", true},
        {"c.2007", true},
        {"2020_C", true},
        {"Chapter 2021", false},
        {"C2006", false},
        {"C2021", false},
        {"{c]", true},
        {"[ c }", true},
        {"(c", false},
        {"copywrite", true},
        {"Cpyrte", true},
        {"Quiz: Chapter 7 review", false},
        {"Fractions + decimals", false},
        {"Area of a circle", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(containsCopyrightMarker(CString(row.text)), row.marked) << row.text;
}

TEST(ElectronicOutput, HeadingTitleFont)
{
    const QFont font = headingTitleFont();
    EXPECT_EQ(font.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.pixelSize(), 320);
    // Asked for after the heading font was made, so a change of size made on the shared font
    // instead of on a copy would show here.
    EXPECT_EQ(baseFont().pixelSize(), 240) << "the shared base font is not changed";
}

// The tags of the electronic-output tests go to the program's log; point it at a file of our own.
class LoggedOutputTest : public ::testing::Test
{
protected:
    // The program log is shared by the whole process, so its path is saved here and put back in
    // TearDown; otherwise later tests would write into a folder that has been deleted.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedPath = programLog()->path;
        programLog()->path = CString(m_dir.filePath(QStringLiteral("test.log")));
    }
    void TearDown() override { programLog()->path = m_savedPath; }
    // A log that was never created reads as empty text, which lets a test check that no tag was
    // written without first checking for the file.
    QString logText() const
    {
        QFile file(m_dir.filePath(QStringLiteral("test.log")));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The folder and its files are deleted together with the fixture, after TearDown has pointed
    // the log elsewhere.
    QTemporaryDir m_dir;
    CString m_savedPath;
};

TEST_F(LoggedOutputTest, ScreenAndImagesAreNotElectronic)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(isElectronicOutput(&painter));
    EXPECT_FALSE(isElectronicPrinter(&image));
    // A null painter is accepted and counts as not electronic.
    EXPECT_FALSE(isElectronicOutput(nullptr));
    EXPECT_FALSE(logText().contains(QStringLiteral("iptf"))) << qPrintable(logText());
}

TEST_F(LoggedOutputTest, PdfWriterIsElectronic)
{
    QPdfWriter writer(path("out.pdf"));
    QPainter painter(&writer);
    EXPECT_TRUE(isElectronicOutput(&painter));
    painter.end();
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("(I) iptf1"))) << qPrintable(log);
    // A PDF writer is reported under iptf1 and not under a printer's tag; the printer test below
    // checks the reverse.
    EXPECT_FALSE(log.contains(QStringLiteral("iptf2")));
}

TEST_F(LoggedOutputTest, PrinterToAFileLogsEveryReason)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printed.pdf"));
    EXPECT_TRUE(isElectronicPrinter(&printer));
    const QString log = logText();
    // A PDF printer has no hardware margins, writes PDF and has a file name; all reasons are logged.
    for (const char* tag : {"iptf3", "iptf4", "iptf5"})
        EXPECT_TRUE(log.contains(QLatin1String(tag))) << tag << "\n" << qPrintable(log);
    EXPECT_FALSE(log.contains(QStringLiteral("iptf1")));

    // A printer queue named like a PDF printer, where the system has one.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name.contains(QLatin1String("pdf"), Qt::CaseInsensitive)) {
            // Runs once for a queue that matches. On a system without one the body is not entered
            // and iptf2 stays unchecked.
            QPrinter named;
            named.setPrinterName(name);
            EXPECT_TRUE(isElectronicPrinter(&named));
            EXPECT_TRUE(logText().contains(QStringLiteral("iptf2")));
        }
}

// The sequence of glyphs that drawInterleavedText draws after seedRandom(seed).
QString interleaved(const QString& text, unsigned seed)
{
    // Seeding here makes the result depend on the arguments alone, but it leaves the generator
    // advanced. Callers that draw afterwards must seed again with the same number.
    seedRandom(seed);
    QString glyphs;
    for (int i = 0; i < text.size(); ++i) {
        // No filler precedes the first character, so n characters take n - 1 random numbers and
        // "AB" becomes A, one filler, B. The remainder of 58 plus 65 lies between 65 and 122, from
        // 'A' to 'z', including the six signs between the two alphabets. A space is not among
        // them.
        if (i > 0)
            glyphs += QChar(char16_t(programRand() % 58 + 65));
        glyphs += text.at(i);
    }
    return glyphs;
}

// Adds up the widths of the glyphs measured one at a time, with no painter. Measuring the string
// as a whole could differ through kerning and rounding. The origin is made anew for each glyph so
// that a moved position does not carry over.
int runWidth(const QFont& font, const QString& glyphs)
{
    int width = 0;
    for (QChar c : glyphs) {
        MIntPoint origin(0, 0);
        width += drawTextBox(nullptr, font, QString(c), origin, true).width();
    }
    return width;
}

TEST(ElectronicOutput, OneFillerBetweenEveryTwoCharacters)
{
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    const QFont font = baseFont();
    for (const char* text : {"", "A", "AB", "Copyright 2026"}) {
        const QString visible = QString::fromLatin1(text);
        const QString glyphs = interleaved(visible, 77);
        seedRandom(77);
        MIntPoint position(100, -500);
        drawInterleavedText(&painter, font, visible, position, Qt::black, Qt::white);
        // The next random number shows how many the drawing has used. After the same seed and n -
        // 1 discarded numbers the generator must give the same value; for "AB" that is one
        // discarded number, for an empty text or "A" none.
        const int next = programRand();
        seedRandom(77);
        for (int i = 1; i < visible.size(); ++i)
            programRand();
        EXPECT_EQ(next, programRand()) << "n - 1 filler letters for '" << text << "'";
        EXPECT_EQ(position, MIntPoint(100 + runWidth(font, glyphs), -500)) << text;

        // Right-aligned: the same number of draws, ending where the first character starts.
        seedRandom(77);
        // The position moves left from 3000 by the width of the whole run. The width is a sum over
        // the same glyphs, so it does not depend on the order in which they are drawn.
        MIntPoint end(3000, -500);
        drawInterleavedTextRightAligned(&painter, font, visible, end, Qt::black, Qt::white);
        const int afterRight = programRand();
        EXPECT_EQ(afterRight, next) << text;
        EXPECT_EQ(end.y, -500);
        EXPECT_EQ(3000 - end.x, runWidth(font, glyphs)) << text;
    }
}

TEST(ElectronicOutput, RightAlignedTextEndsAtThePosition)
{
    QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    // With 15 twips per pixel, -600 puts the text at y = 40, inside the image's 60 rows.
    MIntPoint position(3000, -600); // x = 200 pixels
    seedRandom(5);
    drawInterleavedTextRightAligned(
        &painter, baseFont(), QStringLiteral("HHH"), position, Qt::black, Qt::white);
    // Drawing must be finished before the pixels are read.
    painter.end();
    // Both limits start outside the image, so the first dark pixel replaces them. If nothing is
    // drawn, lastInk stays -1 and the check against 195 fails. White fillers on the white ground
    // are not counted as ink.
    int lastInk = -1;
    int firstInk = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                lastInk = qMax(lastInk, x);
                firstInk = qMin(firstInk, x);
            }
    // The five pixels of slack leave room for the blank space that belongs to the last H; the
    // position marks the end of its advance, not of its ink.
    EXPECT_LE(lastInk, 200);
    EXPECT_GE(lastInk, 195) << "the last H ends at the position";
    EXPECT_GE(firstInk, position.x / 15 - 1) << "nothing left of where the first character starts";
}

// The notice in a PDF: the filler letters are in the text a reader takes out, but not on the page.
class PdfNoticeTest : public ::testing::Test
{
protected:
    // Gives an empty string when the program is not on the search path; the test uses that to
    // decide whether to skip.
    static QString tool(const char* name)
    {
        return QStandardPaths::findExecutable(QString::fromLatin1(name));
    }

    // Writes a one-page PDF with the notice. The fixed seed gives files of the same text the same
    // fillers at the same places, so they differ in the filler colour alone. The painter is
    // declared after the writer and is destroyed first, which completes the file before the
    // function returns.
    static void writeNotice(const QString& file, const QColor& filler, const QString& text)
    {
        QPdfWriter writer(file);
        writer.setResolution(300);
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        seedRandom(2026);
        MIntPoint position(1440, -1440);
        drawInterleavedText(&painter, headingTitleFont(), text, position, Qt::black, filler);
    }

    // Returns what the program printed, or nothing if it failed or took longer than a minute. A
    // caller cannot tell a failure from a program without output and has to check the result it
    // needs.
    static QByteArray run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QByteArray();
        return process.readAllStandardOutput();
    }

    // Renders at 50 dpi. The option -singlefile keeps the page number out of the name, so the
    // result is the prefix plus ".png". If rendering fails, loading gives a null image, which the
    // test checks before comparing.
    static QImage render(const QString& pdf, const QString& prefix)
    {
        run(tool("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, prefix});
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    // Counts the pixels darker than 200, adding each comparison as 0 or 1. The limit is high so
    // that the pale edges of small smoothed letters count too.
    static int ink(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 200;
        return count;
    }
};

TEST_F(PdfNoticeTest, FillersAreInTheTextButNotOnThePage)
{
    if (tool("pdftotext").isEmpty() || tool("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are needed to read the PDF back";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = QStringLiteral("Copyright 2026 Kelbor");
    const QString white = dir.filePath(QStringLiteral("white.pdf"));
    const QString clear = dir.filePath(QStringLiteral("clear.pdf"));
    const QString black = dir.filePath(QStringLiteral("black.pdf"));
    // Three files with the same layout: white fillers as in real use, transparent ones as the
    // reference without filler ink, and black ones to prove that the measurement notices fillers.
    writeNotice(white, Qt::white, text);
    writeNotice(clear, Qt::transparent, text);
    writeNotice(black, Qt::black, text);

    // The text taken out of the file holds every filler letter between the characters.
    const QString extracted = QString::fromUtf8(run(tool("pdftotext"), {white, QStringLiteral("-")}))
                                  .remove(QRegExp(QStringLiteral("\\s")));
    QString expected = interleaved(text, 2026);
    // White space is dropped on both sides because the extraction tool places blanks and line ends
    // by its own view of the layout.
    expected.remove(QLatin1Char(' '));
    EXPECT_EQ(extracted, expected);
    // The text has 21 characters: 21 plus 20 fillers minus its 2 spaces is 39. Fillers cannot be
    // spaces, so exactly those two are removed.
    EXPECT_EQ(expected.size(), 2 * text.size() - 1 - 2);

    // On the page the white fillers leave exactly the ink of the characters alone.
    const QImage onPaper = render(white, dir.filePath(QStringLiteral("white")));
    const QImage withoutFillers = render(clear, dir.filePath(QStringLiteral("clear")));
    const QImage visibleFillers = render(black, dir.filePath(QStringLiteral("black")));
    ASSERT_FALSE(onPaper.isNull());
    ASSERT_EQ(onPaper.size(), withoutFillers.size());
    const int inkOnPaper = ink(onPaper);
    // Two blank pages would also have equal ink, so a minimum is required first.
    EXPECT_GT(inkOnPaper, 100);
    // Equality works both ways: a visible filler would add ink, and a white filler painted over a
    // neighbouring letter would take some away.
    EXPECT_EQ(inkOnPaper, ink(withoutFillers));
    EXPECT_GT(ink(visibleFillers), inkOnPaper * 3 / 2) << "the comparison would see visible fillers";
}

} // namespace

} // namespace test_melectronicoutput
