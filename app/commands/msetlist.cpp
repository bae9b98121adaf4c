/*
 * Keeps a list widget's rows in step with the document's question sets. refresh() compares what
 * each row was written from with the sets as they are now, leaves matching rows at both ends alone
 * and rebuilds only the stretch between. The other methods translate between rows and sets through
 * the pointer stored in each row.
 */
#include "app/commands/msetlist.h"

#include "document/mdocument.h"
#include "framework/mgenerator.h"

#include <QListWidget>

#include <unordered_map>
#include <utility>
#include <vector>

MSetList::MSetList(QListWidget* list, MDocument* document)
    : m_list(list)
    , m_document(document)
{
    qRegisterMetaType<MGenerator*>("MGenerator*");
}

namespace {

// What a row shows follows from its set's settings (its description among them) and its count:
// rows are compared by these, and only new rows are written.
struct RowKey
{
    MGenerator* set;
    quint64 revision;
    int count;
};

// Only compares the stored pointer and never follows it, since the set of an old row may already
// be gone.
bool rowSays(const QListWidgetItem* row, const RowKey& key)
{
    return row->data(MSetList::kSetRole).value<MGenerator*>() == key.set
        && row->data(MSetList::kRevisionRole).toULongLong() == key.revision
        && row->data(MSetList::kCountRole).toInt() == key.count;
}

} // namespace

void MSetList::refresh()
{
    m_refreshing = true;
    QListWidgetItem* currentItem = m_list->currentItem();
    MGenerator* current = selectedSet();
    std::vector<RowKey> wanted;
    // A negative count would become a huge size_t, hence the floor of zero.
    wanted.reserve(size_t(qMax(0, m_document->setCount())));
    const CObList& sets = m_document->sets();
    for (ListPosition pos = sets.headPosition(); pos;) {
        auto* set = static_cast<MGenerator*>(sets.nextValue(pos));
        wanted.push_back(RowKey {set, set->settingsRevision(), set->questionCount()});
    }
    // One edit changes a few rows: those before and after them stay where they are.
    const int have = m_list->count();
    const int want = int(wanted.size());
    int head = 0;
    while (head < have && head < want && rowSays(m_list->item(head), wanted[size_t(head)]))
        ++head;
    // Bounded by what the head left over, so no row is counted twice. With rows A B C D and sets A
    // X C D, head is 1 and tail is 2: only B is taken out and only X is written.
    int tail = 0;
    while (tail < have - head && tail < want - head
        && rowSays(m_list->item(have - 1 - tail), wanted[size_t(want - 1 - tail)]))
        ++tail;
    std::unordered_multimap<MGenerator*, QListWidgetItem*> spare;
    // Goes from the back, so taking a row does not shift those still to come. A taken row belongs
    // to this function until it is inserted again or deleted below.
    for (int r = have - tail; r-- > head;) {
        QListWidgetItem* row = m_list->takeItem(r);
        spare.emplace(row->data(kSetRole).value<MGenerator*>(), row);
    }
    // The current row may be among those taken out; row() then gives -1, and the flag turns true
    // again only if that same item is put back.
    bool currentKept = currentItem && (m_list->row(currentItem) >= 0);
    // Looked up once: a refresh after opening a file writes a row for each of thousands of sets.
    const QString pattern = tr("%1 \u00D7 %2");
    for (int w = head; w < want - tail; ++w) {
        const RowKey& key = wanted[size_t(w)];
        QListWidgetItem* row = nullptr;
        // A set that only moved finds its old row here and keeps it. If its revision or count
        // changed, the row does not match and a new one is written.
        const auto range = spare.equal_range(key.set);
        for (auto it = range.first; it != range.second; ++it) {
            if (rowSays(it->second, key)) {
                row = it->second;
                spare.erase(it);
                break;
            }
        }
        if (!row) {
            QString name = key.set->description().toQString();
            if (name.isEmpty())
                name = QString::fromLatin1(key.set->runtimeClass()->name());
            // A row is one line, as tall as every other.
            for (QChar& c : name)
                if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
                    || c == QChar::ParagraphSeparator)
                    c = QLatin1Char(' ');
            // Both values go in with one call, so a %1 in a description stays plain text. A count
            // of 12 and the name Fractions give "12 × Fractions".
            const QString text = pattern.arg(QString::number(key.count), name);
            row = new QListWidgetItem(text);
            row->setData(kSetRole, QVariant::fromValue(key.set));
            row->setData(kRevisionRole, QVariant::fromValue(key.revision));
            row->setData(kCountRole, key.count);
            row->setToolTip(text);
        }
        currentKept = currentKept || row == currentItem;
        m_list->insertItem(w, row);
    }
    for (auto& left : spare)
        delete left.second;
    m_refreshing = false;
    // currentItem may be used only when it was kept, as otherwise it has just been deleted. In
    // that case the selection follows the set to its new row.
    if (currentKept)
        m_list->setCurrentItem(currentItem);
    else if (current)
        select(current);
}

MGenerator* MSetList::setOfRow(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    return item ? item->data(kSetRole).value<MGenerator*>() : nullptr;
}

MGenerator* MSetList::selectedSet() const
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return nullptr;
    MGenerator* set = item->data(kSetRole).value<MGenerator*>();
    // The row can be older than the document's last change, so the pointer is looked up there
    // before it is handed out. setOfRow() makes no such check.
    return m_document->indexOfSet(set) >= 0 ? set : nullptr;
}

void MSetList::select(MGenerator* set)
{
    // Picks the first row that carries the set; with no match the current row stays.
    for (int i = 0; i < m_list->count(); ++i) {
        if (setOfRow(i) == set) {
            m_list->setCurrentRow(i);
            return;
        }
    }
}
