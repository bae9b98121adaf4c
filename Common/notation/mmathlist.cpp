#include "notation/mmathlist.h"

#include "figures/mshape.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/msymbolmode.h"
#include "notation/mverticallist.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <deque>
#include <memory>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MMathList, CObject, 1)

namespace {

constexpr qint32 kListVersion = 1;
// No page holds that many items in one line.
constexpr int kMaxStoredItems = MMathList::maxStoredItems;

// The leading spaces of the first item when it is text.
void trimFirstText(MMathObject* item)
{
    if (item && item->kind() == MMathObject::Text) {
        CString t = item->textValue();
        t.trimLeading(' ');
        item->setText(t);
    }
}

} // namespace

MMathList::MMathList(const MMathObject& item)
{
    append(item);
}

MMathList::MMathList(const MMathList& other)
    : CObject(other)
    , MPrintable(other)
    , MOwnedList(other)
{
    m_layoutCached = other.m_layoutCached;
    m_cachedBox = other.m_cachedBox;
}

MMathList::MMathList(MMathList&& other) noexcept
{
    takeOver(other);
}

MMathList::~MMathList() = default;

MMathList& MMathList::operator=(const MMathList& other)
{
    if (this != &other) {
        // Copied first: other may be one of this list's own lines.
        MMathList copy(other);
        clear();
        takeOver(copy);
    }
    return *this;
}

MMathList& MMathList::operator=(MMathList&& other) noexcept
{
    if (this != &other) {
        clear();
        takeOver(other);
    }
    return *this;
}

void MMathList::takeOver(MMathList& other)
{
    takeItemsOf(other);
    m_layoutCached = other.m_layoutCached;
    m_cachedBox = other.m_cachedBox;
    other.m_layoutCached = 0;
    other.m_cachedBox.clear();
}

void MMathList::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kListVersion);
        storeItems(ar, kMaxStoredItems);
        return;
    }
    const qint32 version = ar.readInt32();
    if (version > kListVersion)
        throwFutureVersion();
    clear();
    loadItems(ar, kMaxStoredItems);
}

CArchive& serializeInPlace(CArchive& ar, CObject& object)
{
    object.Serialize(ar);
    return ar;
}

// ---- Content --------------------------------------------------------------------------------

void MMathList::clear()
{
    clearItems();
    invalidate();
}

void MMathList::append(const MMathObject& item)
{
    appendItem(std::make_unique<MMathObject>(item));
    invalidate();
}

void MMathList::appendOwned(MMathObject* item)
{
    if (!item)
        return;
    appendItem(std::unique_ptr<MMathObject>(item));
    invalidate();
}

void MMathList::appendShape(MShape* figure)
{
    if (!figure)
        return;
    appendItem(std::make_unique<MMathObject>(figure));
    invalidate();
}

void MMathList::appendCopies(const MMathList& other)
{
    const bool wasEmpty = isEmpty();
    appendCopiesOf(other);
    invalidate();
    if (wasEmpty) {
        m_layoutCached = other.m_layoutCached;
        m_cachedBox = other.m_cachedBox;
    }
}

MMathObject* MMathList::takeFirst()
{
    if (isEmpty())
        return nullptr;
    invalidate();
    return takeFirstItem().release();
}

MVerticalList& MMathList::asVerticalList()
{
    if (MVerticalList* list = singleVerticalList())
        return *list;
    auto stack = std::make_unique<MVerticalList>();
    if (!isEmpty()) {
        auto first = std::make_unique<MMathList>();
        first->takeOver(*this);
        first->invalidate();
        stack->addOwnedLine(first.release());
    }
    MVerticalList* raw = stack.get();
    appendItem(std::make_unique<MMathObject>(stack.release()));
    invalidate();
    return *raw;
}

void MMathList::appendLine(const MMathList& line)
{
    // Copied first: line may be part of this list.
    MMathList copy(line);
    MVerticalList& stack = asVerticalList();
    auto added = std::make_unique<MMathList>();
    added->takeOver(copy);
    stack.addOwnedLine(added.release());
    invalidate();
}

MMathList* MMathList::lineAt(int index)
{
    if (index < 0)
        return nullptr;
    MVerticalList& stack = asVerticalList();
    invalidate();
    return stack.lineAt(index, true);
}

// ---- Queries --------------------------------------------------------------------------------

MMathObject* MMathList::itemAt(int index) const
{
    return at(index);
}

MExpression* MMathList::singleExpression() const
{
    MMathObject* item = count() == 1 ? itemAt(0) : nullptr;
    return item && item->kind() == MMathObject::Expression ? &item->expressionRef() : nullptr;
}

// The held object of the list's only item, or null when the list holds more or another kind.
MEquation* MMathList::singleEquation() const
{
    return count() == 1 ? itemAt(0)->equation() : nullptr;
}

MInequality* MMathList::singleInequality() const
{
    return count() == 1 ? itemAt(0)->inequality() : nullptr;
}

MCompoundInequality* MMathList::singleCompoundInequality() const
{
    return count() == 1 ? itemAt(0)->compoundInequality() : nullptr;
}

MApproximation* MMathList::singleApproximation() const
{
    return count() == 1 ? itemAt(0)->approximation() : nullptr;
}

MShape* MMathList::singleShape() const
{
    return count() == 1 ? itemAt(0)->shape() : nullptr;
}

MVerticalList* MMathList::singleVerticalList() const
{
    return count() == 1 ? itemAt(0)->verticalList() : nullptr;
}

bool MMathList::operator==(const MMathList& other) const
{
    return sameItems(other);
}

// ---- Style and state ------------------------------------------------------------------------

void MMathList::setFontSize(int size)
{
    for (const auto& item : items())
        item->setFontSize(size);
    invalidate();
}

void MMathList::setColor(int colour)
{
    for (const auto& item : items())
        item->setColor(colour);
}

void MMathList::setFontWeight(int weight)
{
    for (const auto& item : items())
        item->setWeight(weight);
    invalidate();
}

void MMathList::setItalic(bool italic)
{
    for (const auto& item : items())
        item->setItalic(italic);
    invalidate();
}

void MMathList::setUnderline(bool underline)
{
    for (const auto& item : items())
        item->setUnderline(underline);
}

void MMathList::resetStyle()
{
    for (const auto& item : items()) {
        item->setFontSize(0);
        item->setColor(0);
        item->setWeight(400);
        item->setItalic(false);
        item->setUnderline(false);
    }
    invalidate();
}

void MMathList::markAsAnswer()
{
    for (const auto& item : items())
        item->markAsAnswer();
}

void MMathList::transform(MTransformOp operationCode, MTransformOptions* options)
{
    for (const auto& item : items())
        item->transform(operationCode, options);
    invalidate();
}

void MMathList::invalidateLayout(bool deep)
{
    invalidate();
    if (!deep)
        return;
    for (const auto& item : items())
        item->invalidateLayout();
}

void MMathList::trimLeadingSpaces()
{
    trimFirstText(itemAt(0));
    invalidate();
}

// ---- Printable ------------------------------------------------------------------------------

MBoxSize MMathList::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    if (measureOnly && m_layoutCached)
        return m_cachedBox;
    QPainter* p = painter;
    MScratchPainter scratch(p);
    const int measuring = (measureOnly || scratch.isScratch()) ? 1 : 0;
    MBoxSize box;
    for (const auto& item : items())
        box.extendBeside(item->draw(p, position, measuring));
    if (!m_layoutCached) {
        m_cachedBox = box;
        m_layoutCached = 1;
    }
    return m_cachedBox;
}

bool MMathList::hasMarkup(MarkupFormat format) const
{
    return everyItem([format](const MMathObject& item) { return item.hasMarkup(format); });
}

CString MMathList::delimitedMarkup(DelimitedForm form) const
{
    CString out;
    for (const auto& item : items())
        out += item->delimitedMarkup(form);
    return out;
}

CString MMathList::markup(MarkupFormat format) const
{
    return count() == 1 ? itemAt(0)->markup(format) : CString();
}

QList<MPrintable*> MMathList::children() const
{
    QList<MPrintable*> out;
    for (const auto& item : items())
        out += item->children();
    return out;
}

namespace {

struct InkScan
{
    MBoxSize box;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool blank = true;
};

// Pictures beyond this are not made: a damaged list could report an absurd box.
constexpr qint64 kMaxInkPixels = qint64(8192) * 8192;
// Pictures up to this size are painted on pixels kept by the thread: a fresh picture for every
// label costs more in allocation and page faults than the painting.
constexpr qint64 kMaxKeptInkPixels = qint64(1024) * 1024;
// Ink scans kept per thread, and the largest record of a list that is kept: plain labels only.
constexpr int kMaxKeptScans = 1024;
constexpr int kMaxKeptItems = 8;
constexpr int kMaxKeyBytes = 512;

InkScan paintAndScan(const MMathList& list, const MBoxSize& b)
{
    InkScan scan;
    scan.box = b;
    const qint64 w = qint64(b.width()) + 100;
    const qint64 h = qint64(b.height()) + 100;
    if (b.width() < 0 || b.height() < 0 || w * h > kMaxInkPixels)
        return scan;
    thread_local std::vector<QRgb> kept;
    // A figure in the list may scan its own labels while it paints: those get pictures of their own.
    thread_local bool keptInUse = false;
    const bool useKept = !keptInUse && w * h <= kMaxKeptInkPixels;
    QImage image;
    if (useKept) {
        if (kept.size() < size_t(w * h))
            kept.resize(size_t(w * h));
        image = QImage(reinterpret_cast<uchar*>(kept.data()), int(w), int(h), int(w) * int(sizeof(QRgb)),
            QImage::Format_RGB32);
    } else {
        image = QImage(int(w), int(h), QImage::Format_RGB32);
    }
    struct Claim
    {
        bool& inUse;
        const bool was;
        ~Claim() { inUse = was; }
    } claim {keptInUse, keptInUse};
    keptInUse = true;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // One layout unit per pixel, y up from 0 at the top edge (as setupPainter has it).
        painter.setWindow(0, 0, int(w), -int(h));
        painter.setViewport(0, 0, int(w), int(h));
        painter.setPen(Qt::black);
        MIntPoint at(50, -(50 + b.ascent()));
        list.draw(&painter, at, 0);
    }
    findImageMargins(image, scan.top, scan.bottom, scan.left, scan.right, qRgb(255, 255, 255));
    scan.blank = scan.top >= int(h);
    return scan;
}

// Runs of text paint the same ink wherever they are: their record, their box and the symbol
// switch decide it.  Other items may also follow the notation and line preferences, so they are
// painted each time.
bool inkKey(const MMathList& list, const MBoxSize& b, QByteArray& key)
{
    if (list.count() > kMaxKeptItems)
        return false;
    for (int i = 0; i < list.count(); ++i) {
        const int kind = list.itemAt(i)->kind();
        if (kind != MMathObject::Text && kind != MMathObject::FancyTextKind)
            return false;
    }
    {
        QBuffer buffer(&key);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        const_cast<MMathList&>(list).Serialize(ar);
        ar.writeInt32(b.width());
        ar.writeInt32(b.height());
        ar.writeInt32(b.depth());
        ar.writeBool(isUnicodeSymbolMode());
    }
    return key.size() <= kMaxKeyBytes;
}

InkScan scanInk(const MMathList& list)
{
    const MBoxSize b = list.measure();
    QByteArray key;
    if (!inkKey(list, b, key))
        return paintAndScan(list, b);
    // Per thread, since generation measures labels on worker threads.
    thread_local QHash<QByteArray, InkScan> kept;
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    if (kept.size() >= kMaxKeptScans)
        kept.clear();
    const InkScan scan = paintAndScan(list, b);
    kept.insert(key, scan);
    return scan;
}

} // namespace

MBoxSize MMathList::measureInk() const
{
    const InkScan s = scanInk(*this);
    if (s.blank)
        return MBoxSize();
    MBoxSize box = s.box;
    box.grow(50 - s.right, 100 - s.top - s.bottom, 50 - s.bottom);
    return box;
}

MIntRect MMathList::inkRect() const
{
    const InkScan s = scanInk(*this);
    if (s.blank)
        return MIntRect();
    const MBoxSize& b = s.box;
    return MIntRect(
        s.left - 50, b.ascent() + 50 - s.top, b.width() + 50 - s.right, s.bottom - b.depth() - 50);
}

// ---- Lines ----------------------------------------------------------------------------------

namespace {

bool isLineFeedItem(const MMathObject& item)
{
    return item.kind() == MMathObject::Text && item.textValue().equals("\n");
}

// Text items cut at each line feed into the text before it and a separate "\n" item; empty
// pieces are dropped.
void appendLinePieces(std::deque<std::unique_ptr<MMathObject>>& out, std::unique_ptr<MMathObject> item)
{
    if (item->kind() != MMathObject::Text || item->textValue().find('\n') < 0) {
        out.push_back(std::move(item));
        return;
    }
    const CString text = item->textValue();
    // Each piece copies the item's style, not its whole text: with a copy of the text per line, a
    // text of many lines took time and memory in the square of its length.
    item->setText(CString());
    int start = 0;
    const int n = text.length();
    while (start <= n) {
        int nl = text.find('\n', start);
        const int end = nl < 0 ? n : nl;
        if (end > start) {
            auto piece = std::make_unique<MMathObject>(*item);
            piece->setText(text.substring(start, end - start));
            out.push_back(std::move(piece));
        }
        if (nl < 0)
            break;
        out.push_back(std::make_unique<MMathObject>("\n"));
        start = nl + 1;
    }
}

} // namespace

void MMathList::wrapToWidth(int width, QPainter* painter)
{
    MScratchPainter scratch(painter);
    std::deque<std::unique_ptr<MMathObject>> queue;
    for (std::unique_ptr<MMathObject>& item : takeAllItems())
        appendLinePieces(queue, std::move(item));
    invalidate();

    std::vector<std::unique_ptr<MMathList>> lines;
    MMathList current;
    // Every line takes at least one item or one word of an item, so the queue empties; the bound
    // only stops a measuring fault from spinning.
    constexpr int kMaxLines = 100000;
    while (!queue.empty() && int(lines.size()) < kMaxLines) {
        int remaining = width;
        bool lineIsEmpty = true;
        bool lineEnded = false;
        do {
            std::unique_ptr<MMathObject> item = std::move(queue.front());
            queue.pop_front();
            if (isLineFeedItem(*item)) {
                lineEnded = true;
                continue;
            }
            // A wrapped line does not start with the blank that parted it from the line before.
            if (lineIsEmpty && !lines.empty() && item->kind() == MMathObject::Text) {
                const CString t = item->text();
                int start = 0;
                while (start < t.length() && t.charAt(start) == ' ')
                    ++start;
                if (start > 0 && start < t.length())
                    item->setText(t.substringFrom(start));
            }
            // A long paragraph is cut without measuring all that is left of it.
            const int itemWidth
                = item->startAtLeastAsWideAs(remaining) ? remaining : item->measure(painter).width();
            if (itemWidth < remaining) {
                remaining -= itemWidth;
                current.appendOwned(item.release());
                lineIsEmpty = false;
                continue;
            }
            std::unique_ptr<MMathObject> first;
            std::unique_ptr<MMathObject> rest;
            if (item->splitToWidth(remaining, first, rest, lineIsEmpty)) {
                current.appendOwned(first.release());
                if (rest)
                    queue.push_front(std::move(rest));
                lineIsEmpty = false;
            } else if (lineIsEmpty) {
                // Too wide and unbreakable: it overflows a line of its own.
                current.appendOwned(item.release());
            } else {
                queue.push_front(std::move(item));
            }
            lineEnded = true;
        } while (!lineEnded && remaining > 0 && !queue.empty());
        if (queue.empty() && lines.empty())
            break;
        auto line = std::make_unique<MMathList>(std::move(current));
        if (line->isEmpty())
            line->append(MMathObject(" "));
        lines.push_back(std::move(line));
        current.clear();
    }
    // Only after the bound: whatever is left joins the last line rather than being lost.
    while (!queue.empty()) {
        current.appendOwned(queue.front().release());
        queue.pop_front();
    }
    if (lines.empty()) {
        takeOver(current);
    } else {
        if (!current.isEmpty())
            lines.push_back(std::make_unique<MMathList>(std::move(current)));
        auto stack = std::make_unique<MVerticalList>();
        for (auto& line : lines)
            stack->addOwnedLine(line.release());
        appendItem(std::make_unique<MMathObject>(stack.release()));
    }
    invalidate();
}

MMathList flowPieces(const MVerticalList& pieces, int width)
{
    std::vector<MMathList> lines;
    MMathList current;
    for (int i = 0; i < pieces.lineCount(); ++i) {
        MMathList piece(*pieces.lineAt(i));
        piece.invalidateLayout(false);
        if (!current.isEmpty()) {
            MMathList trial(current);
            trial.appendCopies(piece);
            if (trial.measure().width() > width) {
                lines.push_back(std::move(current));
                current = MMathList();
            }
        }
        if (current.isEmpty())
            piece.trimLeadingSpaces();
        current.appendCopies(piece);
    }
    if (lines.empty())
        return current;
    lines.push_back(std::move(current));
    auto stack = std::make_unique<MVerticalList>();
    for (MMathList& line : lines)
        stack->addLine(line);
    MMathList out;
    out.appendOwned(new MMathObject(stack.release()));
    return out;
}

MMathList joinWithAnd(const MVerticalList& items, int width)
{
    const int n = items.lineCount();
    if (n == 0)
        return MMathList();
    MVerticalList pieces;
    if (n == 1) {
        pieces.addLine(*items.lineAt(0));
    } else {
        for (int i = 0; i < n - 1; ++i) {
            MMathList piece(*items.lineAt(i));
            piece.append(MMathObject(i < n - 2 ? ", " : " "));
            pieces.addLine(piece);
        }
        pieces.addLine(MMathObject("and "));
        pieces.addLine(*items.lineAt(n - 1));
    }
    return flowPieces(pieces, width);
}
