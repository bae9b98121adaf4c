#pragma once
// A function given by pieces, each an expression with the condition under which it applies:
//     [piecewise function [x+1] if [x < 0], [x^2] if [x >= 0]]
// The function lives as that bracket text in question texts; it is read, laid out as a braced table,
// written as LaTeX cases or AsciiMath, and evaluated.  It has no stored record of its own: the
// figure of its layout carries the bracket text in its name, so a question keeps it as text.
//
// A condition is a line of maths; the ones the function can evaluate are a single equation (x = c),
// inequality (x < c, c > x, x <> c, ...) or compound inequality.  Other conditions are kept and
// written back but never hold.
#include "foundation/text/cstring.h"
#include "values/mmarkupformat.h"

#include <memory>
#include <vector>

class MExpression;
class MInequality;
class MMathList;
class MPoint;

class MPiecewiseFunction
{
public:
    // parse stops reading after this many pieces: each costs a full expression and line-of-maths
    // reading, and no question holds more than a handful.
    static constexpr int kMaxPieces = 64;

    MPiecewiseFunction();
    MPiecewiseFunction(const MPiecewiseFunction& other);
    MPiecewiseFunction& operator=(const MPiecewiseFunction& other);
    ~MPiecewiseFunction();

    void clear();
    // Appends copies of both.
    void append(const MExpression& piece, const MMathList& condition);
    int count() const { return int(m_pieces.size()); }
    // Null when absent.
    const MExpression* pieceAt(int index) const;
    const MMathList* conditionAt(int index) const;

    // Reads "[piecewise function [E] if [C], ...]" (the outer brackets and the word "function" are
    // optional; a condition may stand before its expression).  Clears first; true once one piece
    // was read, and a later part that does not fit only ends the reading.
    bool parse(const CString& text);

    // True when every condition writes back as bracket text; true for no pieces.
    bool canWriteBracketText() const;
    // "[piecewise function " + the pieces as "E if C" joined by ", " + "]"; empty when a condition
    // cannot be written.
    CString toBracketText() const;

    // False when any piece or condition has no markup in the format; true for no pieces.
    bool hasMarkup(MarkupFormat format) const;
    // LaTeX cases, or AsciiMath "{(E text(,), C), ...:}".
    CString markup(MarkupFormat format) const;

    // The layout for question text: one figure item (a left-braced table of "E," and C per row)
    // named "ManualEdit=" + the bracket text, appended to out.
    void toMathList(MMathList& out) const;

    // Display option code (such as the angle unit, 90 degrees or 91 radians) on every piece.
    void setDisplayOption(int code);

    // The piece of the first condition that holds at variable = value, with its variable replaced
    // by value and simplified; false when no condition holds.
    bool valueAt(const MExpression& value, const MExpression& variable, MExpression& out) const;
    // Whether the pieces on both sides of value meet the value there.
    bool isContinuousAt(const MExpression& value, const MExpression& variable) const;

private:
    // The first piece whose condition holds at variable = value; -1 when none does.
    int pieceIndexAt(const MExpression& value, const MExpression& variable) const;

    std::vector<std::unique_ptr<MExpression>> m_pieces;
    std::vector<std::unique_ptr<MMathList>> m_conditions;
};

// What an endpoint of a piece at c looks like: 1 a hole (a removable point of the piece, out gets
// the limit value (c, v)), 2 an ordinary point (out gets (c, piece(c))), 0 when neither evaluates.
int classifyEndpoint(MExpression piece, const MExpression& value, MPoint& out);
// Exchanges the two inequalities.
void swapInequalities(MInequality& a, MInequality& b);

// Rule 1 of the bracket-text reader: when part (a "[...]" maths part) is a piecewise function, its
// layout is appended to out and the result is true; otherwise out is untouched.
bool appendPiecewiseFunction(MMathList& out, const CString& part);
