#include "app/commands/msetlist.h"

#include "document/mdocument.h"
#include "framework/mgenerator.h"

#include <QListWidget>

#include <algorithm>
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
    std::vector<QListWidgetItem*> rows;
    rows.reserve(size_t(qMax(0, m_document->setCount())));
    for (int i = 0; i < m_document->setCount(); ++i) {
        MGenerator* set = m_document->setAt(i);
        QString name = set->description().toQString();
        if (name.isEmpty())
            name = QString::fromLatin1(set->runtimeClass()->name());
        const QString text = tr("%1 \u00D7 %2").arg(set->questionCount()).arg(name);
        QListWidgetItem* row = nullptr;
        for (int r = 0; r < m_list->count(); ++r) {
            QListWidgetItem* candidate = m_list->item(r);
            if (candidate->text() == text && candidate->data(kSetRole).value<MGenerator*>() == set) {
                row = m_list->takeItem(r);
                break;
            }
        }
        if (!row) {
            row = new QListWidgetItem(text);
            row->setData(kSetRole, QVariant::fromValue(set));
            row->setToolTip(text);
        }
        rows.push_back(row);
    }
    m_list->clear();
    for (QListWidgetItem* row : rows)
        m_list->addItem(row);
    m_refreshing = false;
    if (currentItem && std::find(rows.begin(), rows.end(), currentItem) != rows.end())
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
