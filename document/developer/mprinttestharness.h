#pragma once
// Developer pages that show, on paper, how text runs and printable objects measure and paint at
// printer resolution: each row outlines the measured box and prints its width, height and depth.
// Positions are twips on a painter prepared by setupPainter at scale 1 (y up, rows go downwards).
// No menu opens it; the pages print on any paged device (a printer or a PDF writer).
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

#include <QString>
#include <QStringList>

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

// One page on the painter's current page: 1 to 24 a test page, 25 nothing, 26 every page (on the
// painter's device).  An expression row writes its test-data line to the program log at the
// information level.  False for an index outside 1 to 26.
bool printTestPage(QPainter* painter, int index);
// Index 26: every page, one per device page.
void printAllTestPages(QPainter* painter, QPagedPaintDevice* device);
// Index 27: page 6 once per font style strategy, one per device page, the strategy named beside
// the title.  The base font keeps the strategy it had before.
void printStyleStrategySeries(QPainter* painter, QPagedPaintDevice* device);
// What the print-test window prints for a choice of 1 to 27 on an open painter: the painter is set
// up (black, scale 1), then the page or pages are drawn.  False for any other index.
bool printTestSelection(QPainter* painter, QPagedPaintDevice* device, int index);
// The test-data lines of the last page drawn, in row order.
QStringList lastTestDataLines();

} // namespace docops
