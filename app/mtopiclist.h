#pragma once
// The dock's topic catalogue: its rows in index or chapter order, filtered by the words typed, and
// a row activated, which adds the topic's question sets to the assignment.  The rows are made once
// and move between their lists and the widget.
#include "foundation/text/cstring.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class MShellContext;
class MTopicEntry;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class MTopicList
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    MTopicList(MShellContext& shell, QListWidget* list, QLineEdit* filter, QComboBox* order);
    ~MTopicList();
    MTopicList(const MTopicList&) = delete;
    MTopicList& operator=(const MTopicList&) = delete;

    // A row for the class of that registered name; italic, and only explaining itself, when no
    // such class can be made.
    static QListWidgetItem* makeTopicItem(const QString& title, const CString& className);
    static QListWidgetItem* makeTopicSubItem(const QString& title, const CString& className);
    const QList<QListWidgetItem*>& indexItems() const { return m_indexItems; }
    const QList<QListWidgetItem*>& chapterItems() const { return m_chapterItems; }

    // The rows of the chosen order that match the filter, or the notice that none does.
    void update();
    // A topic's options dialog, and its sets into the assignment for as long as the teacher adds
    // and continues; a heading's row only says what it is.
    void activate(QListWidgetItem* item);

private:
    void build();

    MShellContext& m_shell;
    QListWidget* m_list;
    QLineEdit* m_filter;
    QComboBox* m_order;
    QList<QListWidgetItem*> m_noMatchItems;
    QList<QListWidgetItem*> m_trailerItems;
    QList<QListWidgetItem*> m_indexItems;
    QList<QListWidgetItem*> m_chapterItems;
};
