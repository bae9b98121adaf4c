#pragma once
// Shorter equivalent texts for single SVG attribute values: colours, scale-only matrices, the
// absolute move/line/curve data the painter's SVG generator writes, and polyline points as path
// data.  Each is conservative: a value it does not fully recognise comes back unchanged.
//
// Numbers are written in printf's %g form (six significant digits).
#include <QString>
#include <QStringList>

// "black" and six-digit colours with three doubled digits get shorter ("#aabbcc" -> "#ABC"),
// "#ff0000" becomes "red"; anything else comes back as given.
QString shortColor(const QString& value);
// A matrix that only scales becomes "scale(a)" or "scale(a,d)"; the identity stays "scale(1)".
QString shortTransform(const QString& value);
// Data of absolute M, L and C commands only (one subpath, no close, spaces between commands):
// each command in its shortest absolute or relative form, repeated letters dropped where the next
// number's sign separates it, and, with closing allowed, a last line back to the start as "z".
QString shortPathData(const QString& data, bool allowClose);
// The points of a polyline as shortened path data (never closed); an empty text when the points are
// not pairs of the form "x,y" separated by spaces.
QString pointsToPathData(const QString& points);

// The commands of path data: a new one starts at every letter after the first character; trimmed.
QStringList splitPathCommands(const QString& data);
// One absolute "Lx,y" from the current point (moved to x, y): the shortest of the absolute,
// relative, horizontal and vertical forms, absolute on a tie.
QString shortLineTo(const QString& command, double& currentX, double& currentY);
// One absolute "Cx1,y1 x2,y2 x,y" from the current point (moved to x, y), absolute on a tie.
QString shortCurveTo(const QString& command, double& currentX, double& currentY);
// "M" before the first point and "L" before every other, joined with single spaces.
QString pointsToPathCommands(const QString& points);
