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

void MSetList::refresh()
{
    m_refreshing = true;
    QListWidgetItem* currentItem = m_list->currentItem();
    MGenerator* current = selectedSet();
    std::vector<std::pair<MGenerator*, QString>> wanted;
    wanted.reserve(size_t(qMax(0, m_document->setCount())));
    const CObList& sets = m_document->sets();
    // Looked up once: a row of each of thousands of sets is made at every edit.
    const QString pattern = tr("%1 \u00D7 %2");
    for (ListPosition pos = sets.headPosition(); pos;) {
        auto* set = static_cast<MGenerator*>(sets.nextValue(pos));
        QString name = set->description().toQString();
        if (name.isEmpty())
            name = QString::fromLatin1(set->runtimeClass()->name());
        // A row is one line, as tall as every other.
        for (QChar& c : name)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        wanted.emplace_back(set, pattern.arg(QString::number(set->questionCount()), name));
    }
    // One edit changes a few rows: those before and after them stay where they are.
    const int have = m_list->count();
    const int want = int(wanted.size());
    auto says = [this, &wanted](QListWidgetItem* row, int w) {
        return row->data(kSetRole).value<MGenerator*>() == wanted[size_t(w)].first
            && row->text() == wanted[size_t(w)].second;
    };
    int head = 0;
    while (head < have && head < want && says(m_list->item(head), head))
        ++head;
    int tail = 0;
    while (tail < have - head && tail < want - head && says(m_list->item(have - 1 - tail), want - 1 - tail))
        ++tail;
    std::unordered_multimap<MGenerator*, QListWidgetItem*> spare;
    for (int r = have - tail; r-- > head;) {
        QListWidgetItem* row = m_list->takeItem(r);
        spare.emplace(row->data(kSetRole).value<MGenerator*>(), row);
    }
    bool currentKept = currentItem && (m_list->row(currentItem) >= 0);
    for (int w = head; w < want - tail; ++w) {
        QListWidgetItem* row = nullptr;
        const auto range = spare.equal_range(wanted[size_t(w)].first);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second->text() == wanted[size_t(w)].second) {
                row = it->second;
                spare.erase(it);
                break;
            }
        }
        if (!row) {
            row = new QListWidgetItem(wanted[size_t(w)].second);
            row->setData(kSetRole, QVariant::fromValue(wanted[size_t(w)].first));
            row->setToolTip(wanted[size_t(w)].second);
        }
        currentKept = currentKept || row == currentItem;
        m_list->insertItem(w, row);
    }
    for (auto& left : spare)
        delete left.second;
    m_refreshing = false;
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
    return m_document->indexOfSet(set) >= 0 ? set : nullptr;
}

void MSetList::select(MGenerator* set)
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (setOfRow(i) == set) {
            m_list->setCurrentRow(i);
            return;
        }
    }
}
