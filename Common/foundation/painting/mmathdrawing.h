#pragma once
// Drawing primitives shared by the painters of printable maths: the rule pen, stretched brackets,
// angle brackets and the radical sign.  The metrics they use (line height, maths axis, rule width)
// are font metrics and live with the fonts.  All on the y-up twips painter; every
// drawing call has a measure-only mode that returns the same box without painting or moving position.
#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mintrect.h"

#include <QPen>
#include <QPointF>
#include <QString>
#include <QVector>

class QFont;
class QPainter;

// The painter's pen colour, width mathRuleWidth, miter join, flat cap.
QPen mathLinePen(QPainter* painter, const QFont& font);

// Draws text stretched to the target's height (a little wider too) and returns (width, target height,
// target depth).  With inkFit the glyph's ink rather than its font box covers the target.  widthFactor
// is in percent, angle in degrees about the top-left corner.
MBoxSize drawStretchedText(QPainter* painter, const QFont& font, const QString& text, MIntPoint& position,
    const MBoxSize& target, bool inkFit, bool measureOnly, int widthFactor, double angle);
// "(" or ")" stretched with ink fitting, width factor 15.
MBoxSize drawStretchedParenthesis(QPainter* painter, MIntPoint& position, const QFont& font,
    const MBoxSize& target, bool left, bool measureOnly);
// A thin angle bracket one space wide around content of the given box.
MBoxSize drawAngleBracket(const MBoxSize& content, bool left, QPainter* painter, MIntPoint& position,
    const QFont& font, bool measureOnly);

// Reference points of a radical sign of the given height and width: tick start, tick top, bottom vertex,
// top right, and the lower right corner for the root index.
void radicalSignPoints(
    int height, int width, MIntPoint& p1, MIntPoint& p2, MIntPoint& p3, MIntPoint& p4, MIntPoint& p5);
// Corners of the radical outline with the region's lower left corner at (x0, y0): signWidth is the room
// before the radicand, area the radicand's width and height.  Ten points, P0 to P9.
QVector<QPointF> radicalSignOutline(const QFont& font, int x0, int y0, int signWidth, const MBoxSize& area);
// Fills that outline in the painter's pen colour; nothing else of the painter changes.
void paintRadicalSign(
    QPainter* painter, const QFont& font, int x0, int y0, int signWidth, const MBoxSize& area);
