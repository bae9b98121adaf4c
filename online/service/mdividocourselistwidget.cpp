/*
 * Shows the client's current courses in a filtered, sortable table, reloads them and starts the
 * creation of new ones. Course pointers run from the client's list through the model and a sort
 * and filter proxy to the view, so a selection in the view has to be mapped back before it names a
 * course. A reload or a new course saves the selected ids, asks the client and returns; the answer
 * comes later through courseListGotUpdated. That slot refreshes the model first, because a reload
 * destroys the courses the old pointers named, and only then restores the selection.
 */
#include "online/service/mdividocourselistwidget.h"

#include "online/service/mdividoaddcoursedlg.h"
#include "online/service/mdividointerface.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFont labelFont()
{
    return QApplication::font("QLabel");
}

Qt::Alignment columnAlignment(int column)
{
    return column == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter);
}

} // namespace

// Starts with the courses the list already holds, so an earlier load shows at once. The list is
// kept by reference and has to live as long as the model.
MDividoCourseListModel::MDividoCourseListModel(MDividoCourseList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_courses(list.currentCourses())
    , m_headers({QStringLiteral("Title"), QStringLiteral("Start Date"), QStringLiteral("Last Day"),
          QStringLiteral("Status")})
{
}

int MDividoCourseListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would ask for the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : m_courses.size();
}

int MDividoCourseListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant MDividoCourseListModel::data(const QModelIndex& index, int role) const
{
    // The column has no upper check here; the default branches below answer an unknown one with an
    // empty value.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= m_courses.size())
        return QVariant();
    const MDividoCourse* course = m_courses.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return course->title();
        case 1:
            return QLocale::system().toString(course->startDate().date(), QLocale::ShortFormat);
        case 2:
            // Shows the day before the expiration, while the sort value for the same column is the
            // expiration itself; both give the same order of days.
            return QLocale::system().toString(course->lastDay(), QLocale::ShortFormat);
        case 3:
            return course->statusText();
        default:
            return QVariant();
        }
    case Qt::FontRole:
        return labelFont();
    case Qt::TextAlignmentRole:
        return int(columnAlignment(column));
    // The proxy sorts by this role. It gives real dates and the status code, since the displayed
    // text would sort 10/1 before 9/1.
    case Qt::UserRole:
        switch (column) {
        case 0:
            return course->title();
        case 1:
            return course->startDate();
        case 2:
            return course->expirationDate();
        case 3:
            return int(course->status());
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant MDividoCourseListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row header gets nothing here; the widget hides it.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_headers.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(columnAlignment(section));
    return QVariant();
}

void MDividoCourseListModel::refresh()
{
    // The pointers are swapped between the two reset calls, so that the proxy drops its row
    // mapping and the view its selection. Whoever wants the selection back has to have saved it as
    // ids.
    beginResetModel();
    m_courses = m_list.currentCourses();
    endResetModel();
}

// Gives a row of this model, not of the sorted view; the caller maps it through the proxy. An id
// that is not in the list gives an invalid index.
QModelIndex MDividoCourseListModel::rowOfCourse(const QString& id) const
{
    for (int row = 0; row < m_courses.size(); ++row)
        if (m_courses.at(row)->courseId() == id)
            return index(row, 0);
    return QModelIndex();
}

// The client and its course list are held by address, so both have to outlive the widget's use of
// them. The order below matters: children get their names before the slots are connected by name,
// and the first reload comes last, when the table it disables and the slot for its answer are
// ready.
MDividoCourseListWidget::MDividoCourseListWidget(MDividoInterface* client, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
    , m_model(client->courses())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MDividoCourseListWidget"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(tr("Filter"));
    row->addWidget(m_filter);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setMinimumWidth(90);
    m_notice->setAlignment(Qt::AlignCenter);
    row->addWidget(m_notice);
    m_addFirstClassLabel = new QLabel(
        tr("<a href=\"1\">Create your first course</a>&nbsp;&nbsp;&nbsp;\u2192&nbsp;&nbsp;"), this);
    m_addFirstClassLabel->setObjectName(QStringLiteral("addFirstClassLabel"));
    m_addFirstClassLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_addFirstClassLabel->setTextFormat(Qt::RichText);
    row->addWidget(m_addFirstClassLabel);
    // The style's own pictures, or a short text where it has none.
    m_newCourseButton = new QToolButton(this);
    m_newCourseButton->setObjectName(QStringLiteral("newCourseButton"));
    m_newCourseButton->setText(QStringLiteral("+"));
    m_newCourseButton->setToolTip(tr("Create a new course..."));
    row->addWidget(m_newCourseButton);
    m_refreshButton = new QToolButton(this);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refreshButton->setToolTip(tr("Refresh"));
    row->addWidget(m_refreshButton);
    layout->addLayout(row);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->horizontalHeader()->setHighlightSections(false);
    layout->addWidget(m_table);

    // The model and the sort role are in place before the first sort, which is by start date with
    // the earliest on top.
    m_proxy.setSourceModel(&m_model);
    m_proxy.setSortRole(Qt::UserRole);
    m_table->setModel(&m_proxy);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(1, Qt::AscendingOrder);
    m_table->setCornerButtonEnabled(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    m_table->verticalHeader()->setDefaultSectionSize(metrics.height() + 7);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setFont(font);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int w1 = metrics.horizontalAdvance(QStringLiteral("12/22/2020"));
    const int w2 = metrics.horizontalAdvance(QStringLiteral("Expiration Date"));
    const int w3 = metrics.horizontalAdvance(QStringLiteral("Future"));
    // The title takes what the three sample widths and 10 pixels of padding for each leave over:
    // with a header length of 400 and samples of 70, 100 and 40 it gets 400 - 240 = 160, and never
    // less than 40. It is worked out before the other columns change, since length() is the sum of
    // all sections.
    m_table->setColumnWidth(0, qMax(40, m_table->horizontalHeader()->length() - (w1 + w2 + w3 + 30)));
    // Never narrower than the heading with its sort arrow, which a short date alone would cut off.
    QHeaderView* header = m_table->horizontalHeader();
    m_table->setColumnWidth(1, qMax(w1 + 10, header->sectionSizeHint(1)));
    m_table->setColumnWidth(2, qMax(w2 + 10, header->sectionSizeHint(2)));
    m_table->setColumnWidth(3, qMax(w3 + 10, header->sectionSizeHint(3)));

    m_notice->setStyleSheet(QStringLiteral("color:red"));
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    // The text goes first, because updateTopControls decides what to show by whether the notice is
    // empty.
    connect(m_noticeTimer, &QTimer::timeout, this, [this] {
        m_notice->clear();
        updateTopControls();
    });
    // A reload that another part of the program started is a reload too.
    m_failureText = tr("Refresh failed");
    // Connects the on_<name>_<signal> slots to the children with those object names: filter,
    // newCourseButton and refreshButton. Renaming a child or a slot breaks its connection without
    // a compile error.
    QMetaObject::connectSlotsByName(this);
    updateSelectionStyle();
    updateTopControls();

    connect(client, &MDividoInterface::doneUpdateCourseList, this,
        &MDividoCourseListWidget::courseListGotUpdated);
    connect(client, &MDividoInterface::doneAddCourse, this, &MDividoCourseListWidget::courseListGotUpdated);
    // The selection model was created by setModel above. Giving the table another model later
    // would create a new one, and this connection would no longer report anything.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &MDividoCourseListWidget::selectionChanged);
    // Filtering can hide selected rows, so a change of text is reported as a change of selection.
    // This connection comes after the one made by name, so listeners hear of it once the filter
    // has been applied.
    connect(m_filter, &QLineEdit::textChanged, this, &MDividoCourseListWidget::selectionChanged);
    connect(m_addFirstClassLabel, &QLabel::linkActivated, this,
        &MDividoCourseListWidget::on_newCourseButton_clicked);

    // A list never filled counts as very old, so the first widget of a run loads it; a later one
    // reuses what is there for up to a day.
    if (client->courses().minutesSinceUpdate() > refreshAfterMinutes)
        on_refreshButton_clicked();
}

MDividoCourseListWidget::~MDividoCourseListWidget() = default;

// Picks blue for an enabled widget and grey for a disabled one, then runs the filter slot again,
// since that is where the table's style sheet is put together.
void MDividoCourseListWidget::updateSelectionStyle()
{
    m_selectionStyle = isEnabled()
        ? QStringLiteral("QTableView::item:selected{background-color:#39f;color:white}")
        : QStringLiteral("QTableView::item:selected{background-color:#f0f0f0;color:black}");
    on_filter_textChanged(m_filter->text());
}

void MDividoCourseListWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a change to the whole widget arrives here. Disabling the table alone during a reload
    // does not change the selection style.
    if (event->type() == QEvent::EnabledChange)
        updateSelectionStyle();
}

// Keeps the courses whose title contains the text, without regard to case: "alg" finds both
// "Algebra 1" and "Linear Algebra". Empty text shows them all.
void MDividoCourseListWidget::on_filter_textChanged(const QString& text)
{
    m_proxy.setFilterKeyColumn(0);
    m_proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy.setFilterFixedString(text);
    QString colour;
    // The row count is read after the filter is set, so it tells whether this text matches: white
    // for no filter, reddish for no match, bluish for some.
    if (text.isEmpty())
        colour = QStringLiteral("white");
    else if (m_proxy.rowCount() == 0)
        colour = QStringLiteral("#fff5f5");
    else
        colour = QStringLiteral("#f5f5ff");
    // A style sheet replaces the one before it, so the selection style has to be joined in each
    // time.
    m_table->setStyleSheet(
        m_selectionStyle + QStringLiteral("QTableView{background-color:") + colour + QStringLiteral("}"));
    m_filter->setStyleSheet(QStringLiteral("QLineEdit{background:") + colour + QStringLiteral("}"));
}

void MDividoCourseListWidget::updateTopControls()
{
    // Asks the model and not the proxy: a filter that hides all rows must not bring up the offer
    // to create a first course.
    const bool none = m_model.rowCount() == 0;
    // A failed first load is no empty list: the teacher is told so, not offered a first course.
    const bool failing = !m_notice->text().isEmpty();
    m_addFirstClassLabel->setVisible(none && !failing);
    m_filter->setVisible(!none);
    m_notice->setVisible(!none || failing);
}

// The pointers belong to the client's list and go bad with its next replace or clear; keep
// selectedCourseIds() for anything that has to last longer.
QList<MDividoCourse*> MDividoCourseListWidget::selectedCourses() const
{
    // One entry per row, not per selected cell.
    QList<MDividoCourse*> out;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        const QModelIndex source = m_proxy.mapToSource(index);
        // courseAt gives null for a row outside the model, which also covers an index the proxy
        // could not map.
        if (MDividoCourse* course = m_model.courseAt(source.row()))
            out << course;
    }
    return out;
}

QStringList MDividoCourseListWidget::selectedCourseIds() const
{
    QStringList ids;
    for (const MDividoCourse* course : selectedCourses())
        ids << course->courseId();
    return ids;
}

void MDividoCourseListWidget::on_refreshButton_clicked()
{
    // Disabled until courseListGotUpdated enables it again. The client reports a failure by the
    // same signal, even without a network, so the table does not stay locked.
    m_table->setEnabled(false);
    m_savedSelection = selectedCourseIds();
    m_client->updateCourseList();
    // Setting the text after the request is soon enough, since the answer arrives from the event
    // loop and not within the call.
    m_failureText = tr("Refresh failed");
    m_notice->clear();
}

void MDividoCourseListWidget::on_newCourseButton_clicked()
{
    MDividoAddCourseDlg dialog(m_client->courses(), this, m_client->now().date());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Saved after the dialog has closed, because its event loop may have let a reload finish and
    // change the table meanwhile.
    m_savedSelection = selectedCourseIds();
    m_client->addCourse(dialog.courseTitle(), dialog.startDate(), dialog.cloneFrom(), dialog.numSemesters());
    m_failureText = tr("Add course failed");
    m_notice->clear();
}

// Ends both a reload and an added course. On failure the client has kept its old list, so the
// model and the selection stay as they are and only the notice changes.
void MDividoCourseListWidget::courseListGotUpdated(bool success)
{
    m_table->setEnabled(true);
    if (success) {
        m_model.refresh();
        QItemSelection selection;
        for (const QString& id : m_savedSelection) {
            const QModelIndex source = m_model.rowOfCourse(id);
            const QModelIndex shown = m_proxy.mapFromSource(source);
            // A course that is gone has no source row, and one hidden by the filter has no shown
            // row; both drop out of the selection.
            if (source.isValid() && shown.isValid())
                selection.select(shown, shown);
        }
        // Each range holds only the cell in column 0; the Rows flag widens it to the whole row,
        // which selectedRows() needs to count it.
        m_table->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->setFocus();
    } else {
        // The notice keeps its short text; why the answer was refused goes beside it.
        m_notice->setText(m_failureText);
        m_notice->setToolTip(m_client->lastFailure());
        // Starting a running timer begins its time anew, so a second failure is also shown for the
        // full eight seconds.
        m_noticeTimer->start(noticeMs);
    }
    updateTopControls();
}
