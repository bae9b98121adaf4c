#pragma once
// Linear text of expressions: the one-line plain form that teachers type ("2x^2 - 3x + 1",
// "sqrt(9)", "lim(x, 0, 1/x)") and that the plain-text forms of other objects are written in.
// The reader itself is MExpression(const char*); writeLinearText and toLinearText are the writers.
#include "foundation/text/cstring.h"

#include <string>
#include <vector>

class MExpression;

// Nesting the reader follows: reader calls in one thread (a subscript read from inside a term counts
// too) and bracket levels of one text. Deeper text reads as the illegal node, so a typed tree never
// gets deeper than the recursive tree code accepts, on any thread's stack.
constexpr int kMaxLinearTextDepth = 100;

// The reader's body: out becomes the tree of the text (see MExpression(const char*)).
void readLinearText(MExpression& out, const char* text);
// A new tree (owned by the caller) of the text, or null when it does not read as a valid expression.
MExpression* parseLinearText(const CString& text);

// The pre-pass and the per-part normalisation, on growable text.
void normalizeLinearText(std::string& text);
void normalizeLinearPart(std::string& text);

// The two writers of expression text share one walk over the node kinds.  Bracket text (the maths of
// a "[ ... ]" part of a question text, see notation/mbrackettext.h) writes abs() for bars; leaves some calls
// bare around "^"; writes each part of a limit as a "[ ... ]" part; asks attached objects for their bracket
// text; and writes whatever children a node has, where linear text writes the illegal text for children that
// do not fit the kind.  Its error texts differ too.
enum class MExpressionTextForm { Linear, Bracket };
// The raw text of e (no finishing rules) appended to out; depth is where e stands in its tree.
void writeExpressionText(const MExpression& e, MExpressionTextForm form, std::string& out, int depth);

// The limit phrase: lim(as [x] approaches [0] of [1/x] from the left). out becomes the limit node or
// the illegal node.
void parseVerbalLimit(MExpression& out, const char* text);

// The arguments of name(argument, ...): the expressions, each with the display code applied to its
// whole tree. False with the message in error ("Function parameter required", "Invalid expression
// '%s'"); out is then empty.
bool parseExpressionList(const CString& text, std::vector<MExpression>& out, CString& error, int displayCode);
// Numeric values with no variable bound; false with "Could not approximate %s" at the first that has
// none, and false without a message for an empty list.
bool approximateExpressions(const std::vector<MExpression>& list, std::vector<double>& out, CString& error);
// The two above in turn.
bool parseAndApproximateList(const CString& text, std::vector<double>& out, CString& error, int displayCode);

// The linear text of e as its writer gives it, raw.
void writeLinearText(const MExpression& e, CString& out);
// The linear text a teacher reads: "+ -" as "- ", "* (" shortened and one enclosing pair of
// parentheses dropped.
CString toLinearText(const MExpression& e);
