#pragma once
// The bounds an archive keeps, in one place for its writer and its reader: a record the writer
// lets through is one the reader takes back, and the writer refuses (MArchiveTooDeep,
// MArchiveTooMany, MArchiveMapFull) what the reader would refuse.
#include <QtGlobal>

#include <climits>

namespace archivelimits {

// Object records open at once in one archive, and on one thread over the archives nested in one
// another (keyed values hold archives inside archives): the stack a document can make the loader
// use is bounded.
constexpr int maxObjectDepth = 256;
constexpr int maxThreadObjectDepth = 256;
// Archives open at once inside keyed values, each inside the one before.
constexpr int maxNestedValueDepth = 8;
// Expression records: nodes below one another, and subscripts held inside subscripts (each a term
// whose record holds an expression) at once on one thread.
constexpr int maxExpressionDepth = 1000;
constexpr int maxSubscriptNesting = 16;
// Items of one line of printable maths, and lines of one stack of them.
constexpr int maxMathListItems = 10000;
constexpr int maxStackLines = 10000;
// Classes and objects one archive maps (index 0 is null; the top bit marks a class).
constexpr qint32 maxMapEntries = 0x3FFFFFFE;
// The bytes of one block of keyed values.
constexpr qint64 maxBlockBytes = INT_MAX - 64;

} // namespace archivelimits
