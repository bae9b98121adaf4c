#pragma once
// The dock's list of the assignment's question sets, a row for each, in the document's order.
// Each row carries its set; the current row is the set the set list's commands act on.
#include "framework/mgenerator.h"

#include <QCoreApplication>
#include <QMetaType>

class MDocument;
class QListWidget;

class MSetList
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // The rows carry their set under this role.
    static constexpr int kSetRole = 256; // Qt::UserRole
    // And what the row was written from: the set's settings revision and its question count.
    static constexpr int kRevisionRole = 257;
    static constexpr int kCountRole = 258;

    MSetList(QListWidget* list, MDocument* document);

    QListWidget* widget() const { return m_list; }
    // Rows for the document's sets; rows that still say the same of the same set are kept, with
    // their selection and scroll place.
    void refresh();
    // True while refresh() moves rows, which is no drag of the teacher's.
    bool isRefreshing() const { return m_refreshing; }
    // The current row's set, null when none or when it left the document.
    MGenerator* selectedSet() const;
    MGenerator* setOfRow(int row) const;
    void select(MGenerator* set);

private:
    QListWidget* m_list;
    MDocument* m_document;
    bool m_refreshing = false;
};

Q_DECLARE_METATYPE(MGenerator*)
