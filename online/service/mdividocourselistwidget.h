/*
 * Declares a table model over the client's courses and the widget that puts it on screen through a
 * sorting and filtering proxy. Rows of the model follow the client's list and rows of the table
 * follow the proxy, so indexes have to be mapped between the two. The widget owns the model and
 * the proxy but neither the client nor the courses.
 */
#pragma once
// The course chooser of the posting options: a filter, buttons to create a course and to reload
// the list, and a sortable table of the teacher's current courses.
#include "online/service/mdividocourse.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>

class MDividoInterface;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;

class MDividoCourseListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MDividoCourseListModel(MDividoCourseList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes the list's current courses anew.
    void refresh();
    // Null when the row is out of range, -1 included.
    MDividoCourse* courseAt(int row) const { return m_courses.value(row); }
    QModelIndex rowOfCourse(const QString& id) const;

private:
    MDividoCourseList& m_list;
    // Owned by m_list. They dangle once that list is replaced or cleared, until refresh() takes
    // new ones.
    QList<MDividoCourse*> m_courses;
    QStringList m_headers;
};

class MDividoCourseListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int noticeMs = 8000;
    // 24 hours of 60 minutes.
    static constexpr double refreshAfterMinutes = 1440;

    explicit MDividoCourseListWidget(MDividoInterface* client, QWidget* parent = nullptr);
    ~MDividoCourseListWidget() override;

    QList<MDividoCourse*> selectedCourses() const;
    QStringList selectedCourseIds() const;

    QTableView* tableView() const { return m_table; }
    QLineEdit* filterEdit() const { return m_filter; }
    QLabel* notice() const { return m_notice; }
    QLabel* addFirstClassLabel() const { return m_addFirstClassLabel; }
    QSortFilterProxyModel* proxy() { return &m_proxy; }

signals:
    // Also sent when the filter text changes, so a listener should read the selection anew and not
    // assume it differs.
    void selectionChanged();

protected:
    void changeEvent(QEvent* event) override;

protected slots:
    void courseListGotUpdated(bool success);

public slots:
    void on_refreshButton_clicked();
    void on_newCourseButton_clicked();
    void on_filter_textChanged(const QString& text);
    void updateTopControls();

private:
    void updateSelectionStyle();

    MDividoInterface* m_client;
    // Declared before m_proxy and so destroyed after it, as the proxy reads from this model.
    MDividoCourseListModel m_model;
    QSortFilterProxyModel m_proxy;
    // Ids and not pointers, because a reload destroys the course objects.
    QStringList m_savedSelection;
    QString m_failureText;
    QString m_selectionStyle;

    // Children of this widget, deleted by Qt along with it.
    QLineEdit* m_filter = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_addFirstClassLabel = nullptr;
    QToolButton* m_newCourseButton = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QTableView* m_table = nullptr;
    QTimer* m_noticeTimer = nullptr;
};
