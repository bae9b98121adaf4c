#pragma once
// Developer pages that show, on paper, how text runs and printable objects measure and paint at
// printer resolution: each row outlines the measured box and prints its width, height and depth.
// Positions are twips on a painter prepared by setupPainter at scale 1 (y up, rows go downwards).
// No menu opens it; the pages print on any paged device (a printer or a PDF writer).
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

#include <QString>

class MPrintable;
class QFont;
class QPagedPaintDevice;
class QPainter;

namespace docops {

// The page's test name and the running row number, which restarts when the name changes.
struct MPrintTestState
{
    QString testName;
    QString lastTestName;
    int row = 0;
};
MPrintTestState& printTestState();

// The box of a measured row outlined in light blue (twips, y up).
void drawBoundingBox(QPainter* painter, const MIntPoint& baseline, int width, int height, int depth);
void drawSampleRow(QPainter* painter, const QFont& font, const QString& text, MIntPoint& position);
void drawSymbolSampleRow(QPainter* painter, const QString& text, MIntPoint& position);
void drawItalicSampleRow(QPainter* painter, const CString& text, MIntPoint& position);
void drawPrintableRow(QPainter* painter, const MPrintable* object, MIntPoint& position);

// Pages 1 to 3 (the base, symbol and variable fonts) and 25 (nothing) are drawn; the object pages
// of the other indices are not built yet and draw their header only.  False for an index outside
// 1 to 26.
bool printTestPage(QPainter* painter, int index);
// Index 26: every page, one per device page.
void printAllTestPages(QPainter* painter, QPagedPaintDevice* device);

} // namespace docops
