#pragma once
// The markup languages the writers produce, and the ways a printable's markup is delimited for a
// page.  The numbers are the ones stored settings and older callers use: convert with
// static_cast where a number enters (a setting, a benchmark argument), never compare bare numbers.
enum class MarkupFormat : int { Latex = 0, AsciiMath = 1 };

// LaTeX between "\(" and "\)", AsciiMath between backquotes, or whichever of the two is shorter
// (LaTeX on a tie).
enum class DelimitedForm : int { Latex = 0, AsciiMath = 1, Shorter = 2 };
