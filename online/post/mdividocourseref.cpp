/*
 * Lets the teacher pick courses and hands them back as plain copies, either from a three-column
 * table the caller fills or from the list widget tied to the service client. Both pickers pass the
 * selection change of their inner widget on as their own signal, and the selection is read afresh
 * at every request. In the table, rows and m_courses run in parallel, so a row number is also an
 * index into the list.
 */
#include "online/post/mdividocourseref.h"

#include "online/service/mdividocourselistwidget.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QVBoxLayout>

MDividoCourseTable::MDividoCourseTable(QWidget* parent)
    : MDividoCoursePicker(parent)
    , m_table(new QTableWidget(0, 3, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setHorizontalHeaderLabels({tr("Course"), tr("Starts"), tr("Ends")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &MDividoCoursePicker::selectionChanged);
}

void MDividoCourseTable::setCourses(const QList<MDividoCourseRef>& courses)
{
    // The list is replaced before the table is touched: clearing the selection can emit
    // selectionChanged at once, and a receiver may then ask for the selected courses.
    m_courses = courses;
    m_table->clearSelection();
    // The rows must exist before setItem can fill them; a shorter list also drops its surplus rows
    // here.
    m_table->setRowCount(courses.size());
    for (int row = 0; row < courses.size(); ++row) {
        const MDividoCourseRef& c = courses[row];
        m_table->setItem(row, 0, new QTableWidgetItem(c.title));
        m_table->setItem(
            row, 1, new QTableWidgetItem(QLocale().toString(c.startDate.date(), QLocale::ShortFormat)));
        m_table->setItem(
            row, 2, new QTableWidgetItem(QLocale().toString(c.expirationDate.date(), QLocale::ShortFormat)));
    }
}

QList<MDividoCourseRef> MDividoCourseTable::selectedCourses() const
{
    // Rows, not cells: a course selected in every column is still one course.
    QList<MDividoCourseRef> out;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        if (index.row() >= 0 && index.row() < m_courses.size())
            out.append(m_courses[index.row()]);
    return out;
}

MDividoCourseListPicker::MDividoCourseListPicker(MDividoInterface* client, QWidget* parent)
    : MDividoCoursePicker(parent)
    , m_list(new MDividoCourseListWidget(client, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &MDividoCourseListWidget::selectionChanged, this, &MDividoCoursePicker::selectionChanged);
}

// Copies the fields, so the answer does not depend on the course objects, which MDividoCourseList
// deletes when it is refilled.
QList<MDividoCourseRef> MDividoCourseListPicker::selectedCourses() const
{
    QList<MDividoCourseRef> out;
    for (const MDividoCourse* c : m_list->selectedCourses())
        out.append({c->courseId(), c->title(), c->startDate(), c->expirationDate()});
    return out;
}
