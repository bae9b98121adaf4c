/*
 * Draws variable letters and vertex names, and sorts the letters inside an expression's terms. The
 * variable draws cut a pool string into single letters, pairs or triples, and swap in a built-in
 * pool when the given one cannot be cut that way. Vertex names first get a full scan for a free
 * run, and then starts are drawn until one fits. The random choices come from programRand, so
 * changing how many draws a routine makes shifts what later callers receive.
 */
#include "framework/helpers/mletters.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "values/mterm.h"
#include "values/mvariablelist.h"

#include <cstring>
#include <utility>

const char* const kDefaultLetterPool = "xxxxnnnabmkvrp";
// The built-in pools are not checked again once swapped in, so this one must keep an even length
// (14, seven pairs) and the triple pool a multiple of three (27, nine groups).
const char* const kDefaultPairPool = "xyxyxyxymnabuv";
const char* const kDefaultTriplePool = "xyzabcmnppqrhjkmpqxyzxyzxyz";

namespace {

constexpr int kLongestVertexRun = 14;
// Start draws before giving up; a free run exists whenever this is reached, and each draw finds one
// with a chance of at least 1/26.
constexpr int kMaxVertexDraws = 10000;

MExpression variableOf(char letter)
{
    const char text[2] = {letter, '\0'};
    return MExpression(text);
}

// The run of count letters from 'A' + start is free of "O" and of the avoided letters.
bool runIsFree(int start, int count, const bool* avoided)
{
    for (int i = 0; i < count; ++i) {
        const int letter = start + i;
        if (letter == 'O' - 'A' || avoided[letter])
            return false;
    }
    return true;
}

} // namespace

char randomVariableLetter(const char* letters)
{
    if (!letters || !*letters)
        letters = kDefaultLetterPool;
    const int length = int(std::strlen(letters));
    return letters[programRand() % length];
}

MExpression randomVariableExpression(const char* letters)
{
    return variableOf(randomVariableLetter(letters));
}

void randomVariablePair(MExpression& first, MExpression& second, const char* pairs)
{
    int length = pairs ? int(std::strlen(pairs)) : 0;
    if (length == 0 || length % 2 != 0) {
        pairs = kDefaultPairPool;
        length = int(std::strlen(pairs));
    }
    // k numbers a pair, not a letter: with the built-in pool it runs from 0 to 6, and k = 4 reads
    // positions 8 and 9, "m" and "n".
    const int k = programRand() % (length / 2);
    first = variableOf(pairs[2 * k]);
    second = variableOf(pairs[2 * k + 1]);
}

void randomVariableTriple(MExpression& a, MExpression& b, MExpression& c, const char* triples)
{
    int length = triples ? int(std::strlen(triples)) : 0;
    // An empty pool has no group to read.
    if (length == 0 || length % 3 != 0) {
        triples = kDefaultTriplePool;
        length = int(std::strlen(triples));
    }
    const int groups = length / 3;
    const int g = groups > 1 ? programRand() % groups : 0;
    a = variableOf(triples[3 * g]);
    b = variableOf(triples[3 * g + 1]);
    c = variableOf(triples[3 * g + 2]);
}

CString randomVertexLetters(int count, const CString& avoid)
{
    if (count < 1 || count > kLongestVertexRun)
        return CString();
    // The avoided letters as a set: a repeated letter in avoid must not make every run fail.
    bool avoided[26] = {};
    for (int i = 0; i < avoid.length(); ++i) {
        char ch = avoid[i];
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch >= 'A' && ch <= 'Z')
            avoided[ch - 'A'] = true;
    }
    // The last start must leave room for the whole run: 3 letters give 24 starts, the last being X
    // for "XYZ". For 14 letters there are 13 starts, but only A gives a run without "O".
    const int starts = 27 - count;
    bool anyFree = false;
    for (int s = 0; s < starts && !anyFree; ++s)
        anyFree = runIsFree(s, count, avoided);
    if (!anyFree)
        return CString();
    for (int attempt = 0; attempt < kMaxVertexDraws; ++attempt) {
        const int start = programRand() % starts;
        if (!runIsFree(start, count, avoided))
            continue;
        CString run;
        for (int i = 0; i < count; ++i)
            run += char('A' + start + i);
        // This draw happens once per accepted run, after the rejected starts, so it does not
        // affect which letters are chosen.
        if (programRand() % 100 < 30) {
            CString reversed;
            for (int i = count - 1; i >= 0; --i)
                reversed += run[i];
            return reversed;
        }
        return run;
    }
    return CString();
}

bool hasRepeatedCharacter(const CString& text)
{
    bool seen[256] = {};
    for (int i = 0; i < text.length(); ++i) {
        // Without the unsigned cast, a byte above 127 could become a negative index into seen.
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (seen[ch])
            return true;
        seen[ch] = true;
    }
    return false;
}

namespace {
// Insertion sort on each term's variable list, then the same for the children. Whole entries are
// swapped, not just their symbols, so what belongs to a letter moves with it; the strict
// comparison leaves equal symbols in their order.
void sortLetters(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        MTerm& term = e.termRef();
        MVariableList& list = term.variablesRef();
        for (int i = 1; i < list.count(); ++i)
            for (int j = i; j > 0 && list.entryAt(j - 1).symbol() > list.entryAt(j).symbol(); --j)
                std::swap(list.entryAt(j - 1), list.entryAt(j));
        list.setNormalized(false);
        term.markRaw();
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (MExpression* child = e.child(i))
            sortLetters(*child);
}
} // namespace

MExpression withLettersInOrder(MExpression e)
{
    sortLetters(e);
    // Done once on the root after the recursion, because sortLetters changes terms in place
    // without touching the layout itself.
    e.invalidateLayout();
    return e;
}
