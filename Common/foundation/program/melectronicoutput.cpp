#include "foundation/program/melectronicoutput.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/mlogfile.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cstring>

namespace {

const char* const kMarkers[] = {
    "COPYRIGHT",
    "\xC2\xA9",
    "(C)",
    "[C]",
    "{C}",
    "{C)",
    "{C]",
    "(C]",
    "(C}",
    "[C)",
    "[C}",
    "CPYRGHT",
    "CPYRHT",
    "COPYRITE",
    "COPYWRITE",
    "COPYWRIT",
    "CPYWRITE",
    "COPYWRTE",
    "COPYWRT",
    "CPYWRIT",
    "CPYWRT",
    "CPYRTE",
};

void logTag(const char* tag)
{
    MLogFile::addFormatted(programLog(), MLogFile::Information, "%s", tag);
}

QChar fillerLetter()
{
    // "A" to "z", the six signs between "Z" and "a" included.
    return QChar(char16_t(programRand() % 58 + 65));
}

// Leaves the painter's pen changed, so callers wrap their runs in save and restore.
void drawGlyph(QPainter* painter, const QFont& font, QChar glyph, MIntPoint& position, const QColor& colour)
{
    painter->setPen(colour);
    drawTextBox(painter, font, QString(glyph), position, false);
}

} // namespace

bool containsCopyrightMarker(CString text)
{
    QByteArray bytes = text.toByteArray();
    QByteArray squeezed;
    squeezed.reserve(bytes.size());
    for (char c : bytes) {
        if (c == ' ' || c == '-' || c == '_' || c == '.' || c == '+')
            continue;
        // Only ASCII letters are capitalised, which leaves the bytes of multi-byte characters
        // intact for the marker search.
        squeezed.append(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    for (const char* marker : kMarkers)
        if (squeezed.contains(marker))
            return true;
    // The separators are already gone, so "c. 2015" is found as C2015 and "2015 - c" as 2015C.
    for (int year = 2007; year <= 2020; ++year) {
        const QByteArray digits = QByteArray::number(year);
        if (squeezed.contains("C" + digits) || squeezed.contains(digits + "C"))
            return true;
    }
    return false;
}

QFont headingTitleFont()
{
    QFont font(baseFont());
    font.setPixelSize(320);
    return font;
}

bool isElectronicOutput(QPainter* painter)
{
    // A null painter gives a null device, which fails both casts and ends as false.
    QPaintDevice* device = painter ? painter->device() : nullptr;
    if (dynamic_cast<QPdfWriter*>(device)) {
        logTag("iptf1");
        return true;
    }
    return isElectronicPrinter(device);
}

bool isElectronicPrinter(QPaintDevice* device)
{
    auto* printer = dynamic_cast<QPrinter*>(device);
    if (!printer)
        return false;
    // The tests do not stop at the first hit, so the log shows each reason that applied.
    bool electronic = false;
    if (printer->printerName().contains(QLatin1String("PDF"), Qt::CaseInsensitive)) {
        logTag("iptf2");
        electronic = true;
    }
    QPageLayout layout = printer->pageLayout();
    // The units are changed on a local copy of the layout, so the printer keeps its own. The
    // limits below are in inches, and all four margins must be under them.
    layout.setUnits(QPageLayout::Inch);
    const QMarginsF margins = layout.minimumMargins();
    if (margins.left() < 0.05 && margins.top() < 0.05 && margins.right() < 0.05 && margins.bottom() < 0.05) {
        logTag("iptf3");
        electronic = true;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        logTag("iptf4");
        electronic = true;
    }
    if (!printer->outputFileName().isEmpty()) {
        logTag("iptf5");
        electronic = true;
    }
    return electronic;
}

void drawInterleavedText(QPainter* painter, const QFont& font, const QString& text, MIntPoint& position,
    const QColor& textColour, const QColor& fillerColour)
{
    painter->save();
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0)
            drawGlyph(painter, font, fillerLetter(), position, fillerColour);
        drawGlyph(painter, font, text.at(i), position, textColour);
    }
    painter->restore();
}

int widestInterleavedWidth(QPainter* painter, const QFont& font, const QString& text)
{
    auto width = [&](QChar glyph) {
        MIntPoint at;
        return drawTextBox(painter, font, QString(glyph), at, true).width();
    };
    int filler = 0;
    // This must cover the same 58 codes as fillerLetter, or a random filler could be wider than
    // the bound.
    for (char16_t c = 65; c < 65 + 58; ++c)
        filler = std::max(filler, width(QChar(c)));
    // With character widths 10 and 12 and a widest filler of 15, the total is 10 + 15 + 12 = 37.
    int total = 0;
    for (int i = 0; i < text.size(); ++i)
        total += width(text.at(i)) + (i > 0 ? filler : 0);
    return total;
}

void drawInterleavedTextRightAligned(QPainter* painter, const QFont& font, const QString& text,
    MIntPoint& position, const QColor& textColour, const QColor& fillerColour)
{
    painter->save();
    // Drawing moves the position right again, so the width is subtracted twice: from x = 100, a
    // glyph 12 wide starts at 88, drawing returns to 100, and the second step leaves 88 as the
    // right edge for the next glyph.
    auto place = [&](QChar glyph, const QColor& colour) {
        const int width = drawTextBox(painter, font, QString(glyph), position, true).width();
        position.x -= width;
        drawGlyph(painter, font, glyph, position, colour);
        position.x -= width;
    };
    for (int i = text.size() - 1; i >= 0; --i) {
        place(text.at(i), textColour);
        // The filler between this character and the one to its left.
        if (i > 0)
            place(fillerLetter(), fillerColour);
    }
    painter->restore();
}
