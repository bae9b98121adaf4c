#pragma once
// The bounds a page and its texts keep, wherever they come from: an assignment file, the
// preferences or the dialogs.  Lengths in twips, texts in UTF-8 bytes.
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mintrect.h"
#include "framework/mpapersizes.h"

#include <QPageSize>
#include <QSizeF>

namespace pagelimits {

// Margins must leave at least this much printable width and height, so every layout loop ends.
constexpr int minPrintableTwips = 1440;
// The longest heading text, directions or question text, in bytes: more than a page shows in its
// smallest type, so only damaged or hostile input reaches it.
constexpr int maxTextBytes = 8192;

// A code that names a paper (Qt's page-size codes, without the custom size).
inline bool isPaperCode(int code)
{
    return code >= 0 && code <= int(QPageSize::LastPageSize) && code != int(QPageSize::Custom);
}

// The paper in twips, width then height as it lies (orientation 1 is landscape); a code that names
// no paper is Letter.
inline MIntPoint paperTwips(int code, int orientation)
{
    const papersizes::Paper* paper = papersizes::find(isPaperCode(code) ? code : papersizes::letter.code);
    const QSizeF mm = paper ? QSizeF(paper->widthMm(), paper->heightMm())
                            : QPageSize(QPageSize::PageSizeId(code)).size(QPageSize::Millimeter);
    const int w = roundToInt(mm.width() * 1440.0 / 25.4);
    const int h = roundToInt(mm.height() * 1440.0 / 25.4);
    return orientation == 1 ? MIntPoint(h, w) : MIntPoint(w, h);
}

// Margins that are not negative and leave minPrintableTwips each way on the paper.  In 64 bits:
// stored margins may be near the int range.
inline bool marginsFit(const MIntRect& margins, const MIntPoint& paper)
{
    return margins.left >= 0 && margins.top >= 0 && margins.right >= 0 && margins.bottom >= 0
        && qint64(paper.x) - margins.left - margins.right >= minPrintableTwips
        && qint64(paper.y) - margins.top - margins.bottom >= minPrintableTwips;
}

} // namespace pagelimits
