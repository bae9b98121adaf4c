#pragma once
// Fonts, the twips painter and the one routine that draws and measures a run of text.
//
// Units: font sizes are pixel sizes in layout units; on a painter prepared by setupPainter a layout unit
// is a twip (1/1440 inch) and y points up, so pixel size 240 is a 12-point font.
#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mintrect.h"

#include <QFont>
#include <QRgb>
#include <QString>

class QPainter;

// Family names the program asks for; the platform maps them to metric-compatible faces.
extern const char* const kTextFamily; // "Times New Roman"
extern const char* const kSymbolFamily; // "Symbol"
extern const char* const kSansFamily; // "Arial"

// Registers the stand-in faces for the three families once per process (safe to call again).  Runs
// by itself when the application object is made; fonts made before that still resolve through the
// platform's own font matching.
void installFontSubstitutes();

// ---- Fonts --------------------------------------------------------------------------------------

// The calling thread's own measuring font: "Times New Roman", pixel size 240, PreferQuality.  Made on
// the thread's first call and kept for the rest of the process; never shared between threads.
QFont& baseFont();
QFont italicFont(const QFont& font);
QFont uprightFont(const QFont& font);
// "Symbol", or "Times New Roman" while the Unicode-symbol switch is on.
QFont symbolFont(const QFont& font, bool italic);
// A new "Symbol" font (or "Times New Roman" under the Unicode-symbol switch) of pixel size 140.
QFont defaultSymbolFont();
// Two thirds of the size (integer division): exponents and indices.
QFont scriptFont(const QFont& font);
// Pixel size (num * size) / den, at least 1; a zero den keeps the size.
QFont scaledFont(const QFont& font, int num, int den);
int fontPixelSize(const QFont& font);
int sevenTwelfthsSize(const QFont& font);
// The family begins with "Symbol" (case-sensitive).
bool isSymbolFont(const QFont& font);
// "PreferQuality", "PreferDefault| PreferQuality", ... for diagnostics.
QString styleStrategyNames(int strategyBits);

// ---- Painting -----------------------------------------------------------------------------------

// Window of 100 inches of twips with y up, viewport scaled to the device's resolution times scale,
// antialiasing on, pen colour from 0x00BBGGRR, transparent background.
void setupPainter(QPainter* painter, int colour, double scale);

// Draws (unless measureOnly) one run of text with its baseline's left end at position and moves
// position.x past it.  The height and depth depend only on the font's size and kind: for size 240 a
// box is 274 high and 58 deep, 293 and 53 in a Symbol font.  Measuring alone leaves the painter and
// the position untouched.  A null painter measures without a device.
MBoxSize drawTextBox(
    QPainter* painter, const QFont& font, const QString& text, MIntPoint& position, bool measureOnly);
// drawTextBox's measure of the number in decimal followed by the suffix, kept by the number.
MBoxSize numberTextBox(QPainter* painter, const QFont& font, int number, const QString& suffix);

// One-character text for a maths symbol code: a "Symbol"-font code, or the Unicode character while the
// Unicode-symbol switch is on; "?" for an unknown code.
QString symbolGlyph(int code);
// The Unicode character that a "Symbol"-font code stands for (the font's published encoding); codes
// outside the encoding are returned unchanged.
char32_t symbolCodeToUnicode(char32_t code);
// Whole text through symbolCodeToUnicode.
QString symbolTextToUnicode(const QString& text);
// The text as it must reach the platform to show the intended glyphs in this font: "Symbol"-font codes
// are translated when the face standing in for "Symbol" is laid out in Unicode.  drawTextBox does this
// itself; other code that hands Symbol text straight to a QPainter calls it.
QString textForFont(const QFont& font, const QString& text);

// Outlines the box's ascent and depth parts (pen 10 wide, mitred, no brush); painter state kept.
void drawBoxOutline(QPainter* painter, const MIntPoint& baseline, const MBoxSize& box, QRgb colour);
// Quarter-inch grid and coloured axes for checking layouts by eye; the pen is kept.
void drawDebugGrid(QPainter* painter);

// ---- Metrics for the layout code ----------------------------------------------------------------

// Line height: pixel size * 293 / 240 for a Symbol font, * 274 / 240 otherwise, rounded half away from
// zero.  It is not drawTextBox's height, which adds two integer-divided parts: the two agree at size
// 240 and part by one at other sizes (160: box 182, line 183).  Both are kept as they are on purpose,
// since every layout places text with the one and bars and axes with the other.
int fontLineHeight(const QFont& font);
// Height above the baseline of fraction bars and centred items: fontLineHeight * 3 / 5.
int mathAxisHeight(const QFont& font);
// Thickness of fraction bars and rules: fontLineHeight / 25.
int mathRuleWidth(const QFont& font);

// The rest are measured with drawTextBox at (0, 0).

int spaceWidth(QPainter* painter, const QFont& font);
int spaceAscentBelowAxis(QPainter* painter, const QFont& font);
int spaceDepthBelowAxis(QPainter* painter, const QFont& font);
int sevenEighteenthsLineHeight(QPainter* painter, const QFont& font);
int scriptRaise(QPainter* painter, const QFont& font);
int xDepth(QPainter* painter, const QFont& font);
int mWidth(QPainter* painter, const QFont& font);
int halfHHeight(QPainter* painter, const QFont& font);
int halfXWidth(QPainter* painter, const QFont& font);

// Italic spacing of a variable's symbol byte (1 pi, 2 theta, 3 infinity, letters by their ASCII code),
// given s = the space width of the italic font; 0 for every other symbol.
int leadingItalicSpace(int symbol, int italicSpaceWidth);
int trailingItalicSpace(int symbol, int italicSpaceWidth);
