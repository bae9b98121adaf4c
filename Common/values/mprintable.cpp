/*
 * Lays out, measures and pictures any object that implements draw, and supplies defaults for its
 * markup and digit questions. Each picture takes two passes: a measuring draw on a tiny per-thread
 * image gives the box, then a painting draw fills an image sized from it. Both passes must use the
 * same zoom and resolution, or the box would not fit the ink. The clipboard route trusts the box
 * plus a margin, while toImage inspects the painted pixels and may render again.
 */
#include "values/mprintable.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mclipboard.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

// Pictures beyond this many pixels are refused rather than allocated: a damaged object could
// report an absurd box.
constexpr qint64 kMaxImagePixels = qint64(16384) * 16384;
// toImage widens its margins at most this often before it settles for what it has.
constexpr int kMaxRerenders = 4;

// Each side is checked before the product, so the multiplication cannot overflow. 20000 x 10000
// passes at 200 million pixels; 20000 x 20000 fails although both sides are allowed.
bool sizeAcceptable(qint64 w, qint64 h)
{
    return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= kMaxImagePixels;
}

// Pictures are laid out at 96 dpi times the zoom whatever the screen says, since the clipboard
// labels them with that resolution.
constexpr int kDotsPerMeter96 = 3780;

// 96 dots per inch divided by 0.0254 metres gives 3779.5, rounded to 3780.
QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    // A new QImage holds uninitialised memory, so without the fill stray pixels would show up as
    // ink.
    image.fill(Qt::transparent);
    return image;
}

// Measuring happens on every thread; a QPixmap is only safe on the GUI thread, an image anywhere.
QImage& measuringImage()
{
    // Five pixels a side are enough because a measuring draw paints nothing; what counts is the
    // resolution, shared with the final pictures.
    thread_local QImage image = transparentImage(5, 5);
    return image;
}

CString wrapped(const char* before, const CString& text, const char* after)
{
    CString result;
    // Four extra characters cover the longer delimiter pair, the LaTeX one.
    result.reserve(text.length() + 4);
    result.append(before);
    result.append(text);
    result.append(after);
    return result;
}

CString latexForm(const CString& text)
{
    return wrapped("\\(", text, "\\)");
}

CString asciiMathForm(const CString& text)
{
    return wrapped("`", text, "`");
}

} // namespace

bool MPrintable::hasMarkup(MarkupFormat) const
{
    return false;
}

CString MPrintable::markup(MarkupFormat) const
{
    return CString();
}

// Empty markup stays empty rather than becoming a bare pair of delimiters, so callers can test the
// result with isEmpty.
CString MPrintable::delimitedMarkup(DelimitedForm form) const
{
    switch (form) {
    case DelimitedForm::Latex: {
        if (!hasMarkup(MarkupFormat::Latex))
            return CString();
        const CString text = markup(MarkupFormat::Latex);
        return text.isEmpty() ? text : latexForm(text);
    }
    case DelimitedForm::AsciiMath: {
        if (!hasMarkup(MarkupFormat::AsciiMath))
            return CString();
        const CString text = markup(MarkupFormat::AsciiMath);
        return text.isEmpty() ? text : asciiMathForm(text);
    }
    // With both markups present the delimiters count too: 5 characters of AsciiMath and 3 of LaTeX
    // both come to 7, so LaTeX is taken; at 4 against 3, AsciiMath wins with 6.
    case DelimitedForm::Shorter: {
        const CString latex = hasMarkup(MarkupFormat::Latex) ? markup(MarkupFormat::Latex) : CString();
        const CString ascii
            = hasMarkup(MarkupFormat::AsciiMath) ? markup(MarkupFormat::AsciiMath) : CString();
        if (latex.isEmpty() && ascii.isEmpty())
            return CString();
        if (latex.isEmpty())
            return asciiMathForm(ascii);
        if (ascii.isEmpty())
            return latexForm(latex);
        // Compared as delimited texts; a tie goes to LaTeX.
        return ascii.length() + 2 < latex.length() + 4 ? asciiMathForm(ascii) : latexForm(latex);
    }
    default:
        return CString();
    }
}

QList<MPrintable*> MPrintable::children() const
{
    return {};
}

// The call is virtual, so the search descends through the whole tree until an override answers.
// Null children are skipped.
int MPrintable::maxDigitCount() const
{
    int most = 0;
    for (const MPrintable* child : children())
        if (child)
            most = qMax(most, child->maxDigitCount());
    return most;
}

int MPrintable::maxDecimalPlaces() const
{
    int most = 0;
    for (const MPrintable* child : children())
        if (child)
            most = qMax(most, child->maxDecimalPlaces());
    return most;
}

MBoxSize MPrintable::measure() const
{
    // A device takes one painter at a time: a printable measured while another is being measured
    // (a label inside a label) gets an image of its own.
    QImage* device = &measuringImage();
    // Declared before the painter so that it is destroyed after it; a QPainter must not outlive
    // its device.
    QImage own;
    if (device->paintingActive()) {
        own = transparentImage(5, 5);
        device = &own;
    }
    QPainter painter(device);
    setupPainter(&painter, 0, 1.0);
    MIntPoint origin(0, 0);
    return draw(&painter, origin, 1);
}

void MPrintable::copyToClipboard(int zoomPercent, double marginInches) const
{
    const double scale = zoomPercent / 100.0;
    MBoxSize box;
    MIntPoint pixels;
    // Inches become twips, 1440 to the inch: a margin of 0.1 gives 144 logical units, which the
    // painter's zoom then scales along with the box.
    const int margin = roundToInt(marginInches * 1440);
    {
        // The scope ends this painter before the real drawing starts, which leaves the shared
        // image free for parts that measure themselves while they are drawn.
        QPainter painter(&measuringImage());
        setupPainter(&painter, 0, scale);
        MIntPoint origin(0, 0);
        box = draw(&painter, origin, 1);
        pixels.set(box.width() + 2 * margin, box.height() + 2 * margin);
        logicalToDeviceSize(&painter, pixels);
    }
    if (!sizeAcceptable(pixels.x, pixels.y))
        return;
    QImage image = transparentImage(pixels.x, pixels.y);
    {
        QPainter painter(&image);
        setupPainter(&painter, 0, scale);
        // With y up and the origin at the top edge, the baseline lies below it by the ascent plus
        // the margin, hence the negative y.
        MIntPoint position(margin, -(box.ascent() + margin));
        draw(&painter, position, 0);
    }
    copyScaledImageToClipboard(image, scale);
}

QImage& MPrintable::toImage(
    QImage& out, double zoomPercent, int left, int top, int right, int bottom, int minBlank, int border) const
{
    const double scale = zoomPercent / 100.0;
    // Cleared first, so a refused size hands back a null image instead of the caller's old
    // picture.
    out = QImage();
    for (int attempt = 0;; ++attempt) {
        MBoxSize box;
        MIntPoint pixels;
        MIntRect margins(left, top, right, bottom);
        {
            QPainter painter(&measuringImage());
            setupPainter(&painter, 0, scale);
            MIntPoint origin(0, 0);
            box = draw(&painter, origin, 1);
            pixels.set(box.width(), box.height());
            logicalToDeviceSize(&painter, pixels);
            // The margins arrive in pixels but the drawing position is logical. The y axis is
            // flipped, so the converted top can be negative and its absolute value is used below.
            deviceToLogicalRect(&painter, margins);
        }
        // Summed in 64 bits, so huge margins cannot wrap around before the size check.
        const qint64 w = qint64(left) + right + pixels.x;
        const qint64 h = qint64(top) + bottom + pixels.y;
        if (!sizeAcceptable(w, h))
            return out;
        QImage image = transparentImage(int(w), int(h));
        {
            QPainter painter(&image);
            setupPainter(&painter, 0, scale);
            MIntPoint position(margins.left, -(box.ascent() + std::abs(margins.top)));
            draw(&painter, position, 0);
        }
        int blankTop;
        int blankBottom;
        int blankLeft;
        int blankRight;
        findImageMargins(image, blankTop, blankBottom, blankLeft, blankRight, qRgba(0, 0, 0, 0));
        const bool roomy = blankTop >= minBlank && blankBottom >= minBlank && blankLeft >= minBlank
            && blankRight >= minBlank;
        // Attempts run from 0 to 4, so there are at most five renders; the last is accepted even
        // if ink still touches an edge.
        if (roomy || attempt == kMaxRerenders) {
            // At least one pixel is kept, so a picture without ink still gives a valid crop.
            const int cropWidth = qMax(1, image.width() - blankLeft - blankRight);
            const int cropHeight = qMax(1, image.height() - blankTop - blankBottom);
            const QImage crop = image.copy(blankLeft, blankTop, cropWidth, cropHeight);
            if (border > 0) {
                out = QImage(
                    cropWidth + 2 * border, cropHeight + 2 * border, QImage::Format_ARGB32_Premultiplied);
                out.fill(Qt::transparent);
                QPainter painter(&out);
                painter.drawImage(border, border, crop);
            } else {
                out = crop;
            }
            return out;
        }
        auto widen = [minBlank](int& margin, int blank) {
            if (blank >= minBlank)
                return;
            // Doubling alone would never move a margin of 0, so small ones grow by minBlank first:
            // with minBlank 4, a margin of 0 goes to 4, 8, then 16.
            margin = margin < minBlank ? margin + minBlank : margin * 2;
        };
        widen(top, blankTop);
        widen(bottom, blankBottom);
        widen(left, blankLeft);
        widen(right, blankRight);
        // A re-rendered picture comes back cropped without the caller's border.
        border = 0;
    }
}

void copyScaledImageToClipboard(QImage& image, double scale)
{
    // A scale of 1.5 is labelled 144 dpi, so the enlarged pixels keep the matching physical size.
    copyImageToClipboard(image, roundToInt(scale * 96));
}
