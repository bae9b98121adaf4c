#pragma once
// Rules of the printed heading and footer: a title that carries a copyright marker of its own is not
// printed, and pages written to electronic output carry the copyright notice with a random filler letter
// between every two visible characters, so text taken out of the file is scrambled while the filler
// letters, drawn in the background colour, do not show on the page.
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;

// After capitals and without " -_.+": "COPYRIGHT", the copyright sign, "(C)" in any bracket pairing,
// C2007 ... C2020, 2007C ... 2020C, or a common misspelling of the word.
bool containsCopyrightMarker(CString text);
// The base font at pixel size 320.
QFont headingTitleFont();
// A PDF writer, or a printer that writes a PDF or a file.  Each reason found is logged.
bool isElectronicOutput(QPainter* painter);
bool isElectronicPrinter(QPaintDevice* device);
// Draws the text from the position (advanced) with a filler letter before every character but the
// first.
void drawInterleavedText(QPainter* painter, const QFont& font, const QString& text, MIntPoint& position,
    const QColor& textColour, const QColor& fillerColour);
// The widest run the interleaved painters can lay for the text: every filler letter as wide as the
// widest they draw from.
int widestInterleavedWidth(QPainter* painter, const QFont& font, const QString& text);
// The same glyphs laid right to left so that the last character ends at the position; the position
// ends where the first character starts.
void drawInterleavedTextRightAligned(QPainter* painter, const QFont& font, const QString& text,
    MIntPoint& position, const QColor& textColour, const QColor& fillerColour);
