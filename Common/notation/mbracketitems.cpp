// The item-building half of bracket text: the pieces of notation/mbracketparts become the items of
// a line of maths, and the items are written back.
#include "expression/mexpression.h"
#include "foundation/text/mscanning.h"
#include "notation/mbracketparts.h"
#include "notation/mgeometrynotation.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <memory>

#include <atomic>

namespace {

// Whether the part ends with the "]" that closes its opening "[" (the reader hands an unclosed
// "[" on with the rest of the text).
bool isClosedPart(const CString& part)
{
    int depth = 0;
    const int n = part.length();
    for (int i = 0; i < n; ++i) {
        const char c = part.charAt(i);
        if (c == '[' && (i == 0 || part.charAt(i - 1) != '\\'))
            ++depth;
        else if (c == ']' && depth > 0 && --depth == 0)
            return i == n - 1;
    }
    return false;
}

// Whether a function name stands in a run of letters without its call: "lnT" reads as a product of
// letters but "lnT^2" as a logarithm.  A run that is itself a called function ("sin(") is fine.
bool hasBareFunctionName(const CString& text)
{
    const int n = text.length();
    for (int b = 0; b < n;) {
        if (!isAsciiLetter(text.charAt(b))) {
            ++b;
            continue;
        }
        int e = b;
        while (e < n && isAsciiLetter(text.charAt(e)))
            ++e;
        const bool called = e < n && text.charAt(e) == '(' && isFunctionName(text.substring(b, e - b));
        for (int i = b; i < e && !called; ++i)
            for (int length = 2; i + length <= e && length <= 9; ++length)
                if (isFunctionName(text.substring(i, length)))
                    return true;
        b = e;
    }
    return false;
}

std::unique_ptr<MMathObject> readMaths(const CString& part)
{
    // The linear-text reader stops at a NUL byte: what follows would be lost without a word.
    if (part.find('\0') >= 0)
        return nullptr;
    auto item = std::make_unique<MMathObject>();
    item->parse(part);
    // The reader's last resort is a styled run: here the part is kept as typed instead.
    if (item->kind() == MMathObject::FancyTextKind || item->kind() == MMathObject::Text || item->isIllegal())
        return nullptr;
    // Letters that the writer would give back as a notation ("[ congruent ]" from a part with a
    // tab in it) would change kind on the next reading: such a part is kept as typed.
    const CString written = item->toBracketText();
    if (matchGeometryNotation(written).notation != MGeometryNotation::None)
        return nullptr;
    // What the writer gives back must read again: the letters i, l, n and T to the 33rd are written
    // "ilnT^33", where "ln" starts a logarithm that does not read.  Such a part is kept as typed
    // too.  Only a function name outside a call can read differently.
    if (hasBareFunctionName(written)) {
        MMathObject again;
        again.parse(written);
        if (again.kind() != item->kind() || again.isIllegal())
            return nullptr;
    }
    return item;
}

} // namespace

void MMathList::setBracketText(const CString& text, int width, QPainter* painter)
{
    clear();
    parseBracketText(text);
    wrapToWidth(width, painter);
    invalidateLayout(true);
}

void MMathList::parseBracketText(const CString& text)
{
    for (const MBracketPiece& piece : splitBracketText(text)) {
        if (piece.isMath)
            appendBracketPart(piece.text);
        else
            append(MMathObject(piece.text));
    }
}

namespace {

std::atomic<MMathList::BracketPartReader> g_partReader {nullptr};

} // namespace

void MMathList::registerBracketPartReader(BracketPartReader reader)
{
    g_partReader.store(reader);
}

void MMathList::appendBracketPart(const CString& part)
{
    if (const BracketPartReader reader = g_partReader.load())
        if (reader(*this, part))
            return;
    // A geometry notation becomes its small figure; the figure keeps the long written form, which
    // is what the writer gives back.
    const MGeometryNotationMatch notation = matchGeometryNotation(part);
    if (notation.notation != MGeometryNotation::None) {
        MMathList figures = makeGeometryNotation(notation);
        while (MMathObject* item = figures.takeFirst())
            appendOwned(item);
        return;
    }
    // An unclosed "[" is kept as typed: reading it as maths would close it behind the teacher's back.
    if (!isClosedPart(part)) {
        append(MMathObject::unreadBracketPart(part));
        return;
    }
    if (std::unique_ptr<MMathObject> maths = readMaths(part)) {
        appendOwned(maths.release());
        return;
    }
    // Unreadable maths stays exactly as typed, brackets included.
    append(MMathObject::unreadBracketPart(part));
}

CString MMathList::toBracketText() const
{
    CString out;
    for (int i = 0; i < count(); ++i)
        out += itemAt(i)->toBracketText();
    return out;
}

bool MMathList::canWriteBracketText(bool allowVerticalList) const
{
    CString previous;
    for (int i = 0; i < count(); ++i) {
        const MMathObject* item = itemAt(i);
        if (const MVerticalList* stack = item->verticalList()) {
            if (!allowVerticalList || count() != 1 || !stack->canWriteBracketText())
                return false;
        } else if (!item->canWriteBracketText()) {
            return false;
        }
        // A backslash written just before a maths part would escape its "[": the text has no way
        // to write a backslash there.
        const CString written = item->toBracketText();
        if (previous.endsWith("\\") && written.startsWith("["))
            return false;
        previous = written;
    }
    return true;
}
