/*
 * Fills the dock's list widget from row items that are made once, at construction, and afterwards
 * handed in and out of it. build() turns the two catalogue orders into two row lists and stores a
 * class record in the rows; update() empties the widget and refills it from the chosen list
 * through the filter; activate() reads the record back and creates the sets. A row's text ties
 * these together: update() tells a sub-row from a heading by its leading space, and a gap between
 * chapters by its empty text.
 */
#include "app/mtopiclist.h"

#include "app/commands/mshellcontext.h"
#include "app/mtopiccatalogue.h"
#include "app/muserprompts.h"

#include "document/mdocument.h"
#include "foundation/objects/cobject.h"
#include "foundation/objects/mobjectcopy.h"
#include "framework/dialogs/mfixedsizedialog.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace {

constexpr int kItemRole = Qt::UserRole;
// Rows that are neither a topic nor a heading (blanks, the separator, the no-match notice):
// activating them says nothing.
constexpr int kInertRole = Qt::UserRole + 1;
const char* const kSeparatorRow = "- - - - - - - - - - - - - - - - - - - - - - -";

// Gives null both for a row that carries no pointer and for one whose stored pointer is null, so
// activate() needs one test for headings and for topics that cannot be made.
const CRuntimeClass* rowClass(const QListWidgetItem* item)
{
    const QVariant v = item->data(kItemRole);
    if (v.userType() != QMetaType::VoidStar)
        return nullptr;
    return static_cast<const CRuntimeClass*>(v.value<void*>());
}

} // namespace

MTopicList::MTopicList(MShellContext& shell, QListWidget* list, QLineEdit* filter, QComboBox* order)
    : m_shell(shell)
    , m_list(list)
    , m_filter(filter)
    , m_order(order)
{
    build();
    update();
}

// The list widget has to outlive this object, since the rows are taken out of it here.
MTopicList::~MTopicList()
{
    // The list widget shows rows it does not own: take them back before deleting.
    while (m_list->count() > 0)
        m_list->takeItem(0);
    qDeleteAll(m_indexItems);
    qDeleteAll(m_chapterItems);
    qDeleteAll(m_noMatchItems);
    qDeleteAll(m_trailerItems);
}

QListWidgetItem* MTopicList::makeTopicItem(const QString& title, const CString& className)
{
    CRuntimeClass* record = className.isEmpty() ? nullptr : findRuntimeClass(className);
    // A registered class that cannot create objects is treated like an unknown one: the row turns
    // italic and activate() gets no record.
    if (record && !record->canCreate())
        record = nullptr;
    auto* item = new QListWidgetItem(title);
    item->setData(kItemRole, QVariant::fromValue(static_cast<void*>(record)));
    if (title.trimmed().isEmpty() || title == QLatin1String(kSeparatorRow))
        item->setData(kInertRole, true);
    // Trimmed, because makeTopicSubItem() puts three spaces before the title.
    item->setToolTip(title.trimmed());
    if (!record) {
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    }
    return item;
}

// The leading spaces are the mark of a sub-row: update() looks for a first space to put the row
// under the heading before it, so a heading's title must not begin with one.
QListWidgetItem* MTopicList::makeTopicSubItem(const QString& title, const CString& className)
{
    return makeTopicItem(QStringLiteral("   ") + title, className);
}

void MTopicList::build()
{
    QList<MTopicEntry*> entries;
    buildTopicIndex(entries);
    // Translated titles can sort differently from the source ones, so the order is made here;
    // entries with equal titles keep the order they were built in.
    std::stable_sort(entries.begin(), entries.end(),
        [](const MTopicEntry* a, const MTopicEntry* b) { return topicTitleLess(a->title(), b->title()); });
    while (!entries.isEmpty()) {
        MTopicEntry* entry = entries.takeFirst();
        entry->sortSubEntries();
        m_indexItems.append(makeTopicItem(entry->title(), entry->className()));
        for (const MTopicSubEntry* sub : entry->subEntries())
            m_indexItems.append(makeTopicSubItem(sub->title(), sub->className()));
        delete entry;
    }
    bool first = true;
    // An empty row goes before each chapter but the first, so three chapters get two blanks
    // between them.
    for (const MChapter& chapter : chapterTable()) {
        if (!first)
            m_chapterItems.append(makeTopicItem(QString(), CString()));
        first = false;
        m_chapterItems.append(
            makeTopicItem(QCoreApplication::translate("MainWindow", chapter.title), CString()));
        for (const MChapterTopic& topic : chapter.topics)
            m_chapterItems.append(makeTopicSubItem(
                QCoreApplication::translate("MainWindow", topic.title), CString(topic.className)));
    }
    QListWidgetItem* notice = makeTopicItem(tr("No topics match your search terms"), CString());
    notice->setForeground(Qt::red);
    // Its text is not blank, so makeTopicItem() left it as an ordinary heading; without this flag
    // a click on it could bring up the heading notice.
    notice->setData(kInertRole, true);
    m_noMatchItems.append(notice);
    m_noMatchItems.append(makeTopicItem(tr("Enter your own question"), CString("MCustomQuestionGenerator")));
    m_trailerItems.append(makeTopicItem(QString(), CString()));
    m_trailerItems.append(makeTopicItem(QString::fromLatin1(kSeparatorRow), CString()));
    m_trailerItems.append(makeTopicItem(QString(), CString()));
    m_trailerItems.append(makeTopicItem(tr("Enter your own question"), CString("MCustomQuestionGenerator")));
}

void MTopicList::update()
{
    const int order = m_order->currentIndex();
    const QList<QListWidgetItem*>& rows = order == 1 ? m_chapterItems : m_indexItems;
    const int sortBy = order == 1 ? 1 : 0;
    // Compared first, so a new filter word under the same order does not write the preferences
    // again.
    if (preferences().SortBy != sortBy) {
        preferences().SortBy = sortBy;
        preferences().save();
    }

    // Rows move between the lists and the widget; they are never made again.
    m_list->setUpdatesEnabled(false);
    // takeItem() hands the row back without deleting it; clear() would destroy items that the row
    // lists still point to.
    while (m_list->count() > 0)
        m_list->takeItem(0);

    const QStringList words = m_filter->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A row under a heading is read with its heading, so "greatest monomials" finds
    // "Greatest common factor" > "Monomials".
    auto matches = [&words](const QListWidgetItem* item, const QListWidgetItem* heading) {
        const QString text = heading ? heading->text() + QLatin1Char(' ') + item->text() : item->text();
        for (const QString& w : words) {
            if (!text.contains(w, Qt::CaseInsensitive))
                return false;
        }
        return true;
    };
    // lastBlank starts true so that the rows shown cannot begin with an empty one.
    bool lastBlank = true, parentMatched = false, parentShown = false;
    QListWidgetItem* parent = nullptr;
    auto append = [this, &lastBlank](QListWidgetItem* item) {
        m_list->addItem(item);
        lastBlank = false;
    };
    for (QListWidgetItem* item : rows) {
        const QString text = item->text();
        if (text.isEmpty()) {
            parentMatched = false;
            if (!lastBlank) {
                m_list->addItem(item);
                lastBlank = true;
            }
        } else if (text.startsWith(QLatin1Char(' '))) {
            // A matching heading brings in its sub-rows unfiltered. Otherwise a sub-row must match
            // by itself or with its heading, and the first that does pulls the heading in above
            // it, once.
            if (parentMatched) {
                append(item);
            } else if (matches(item, parent)) {
                if (!parentShown && parent)
                    append(parent);
                parentShown = true;
                append(item);
            }
        } else {
            parent = item;
            parentMatched = parentShown = matches(item, nullptr);
            if (parentMatched)
                append(item);
        }
    }
    // A trailing blank is dropped because the trailer rows begin with their own. If only a topic
    // in the first of three chapters matches, the widget holds heading, topic, blank at this
    // point, and the blank goes.
    if (lastBlank && m_list->count() > 0)
        m_list->takeItem(m_list->count() - 1);

    QColor colour(Qt::white);
    if (m_list->count() == 0) {
        colour = QColor(255, 245, 245);
        for (QListWidgetItem* item : m_noMatchItems)
            m_list->addItem(item);
    } else {
        for (QListWidgetItem* item : m_trailerItems)
            m_list->addItem(item);
        if (!words.isEmpty())
            colour = QColor(245, 245, 255);
    }
    if (colour == QColor(Qt::white)) {
        m_filter->setStyleSheet(QString());
        m_list->setStyleSheet(QString());
    } else {
        m_filter->setStyleSheet(QStringLiteral("QLineEdit{background:%1;}").arg(colour.name()));
        m_list->setStyleSheet(QStringLiteral("QListWidget{background:%1;}").arg(colour.name()));
    }
    m_list->setUpdatesEnabled(true);
}

void MTopicList::activate(QListWidgetItem* item)
{
    const CRuntimeClass* record = item ? rowClass(item) : nullptr;
    if (!record) {
        if (item && !item->data(kInertRole).toBool() && preferences().warnOnHeadingClick()) {
            MJustAHeadingDlg notice(m_shell.window);
            // One OK must not silence every later heading for good: the teacher ticks it.
            notice.dontShowAgain()->setChecked(false);
            notice.exec();
        }
        return;
    }
    CObject* made = record->createObject();
    auto* set = dynamic_cast<MGenerator*>(made);
    if (!set) {
        delete made;
        return;
    }
    MDocument& document = *m_shell.document;
    int quantity = 0;
    while (set) {
        // Asked on each pass, since an accepted set has used up a place; with none left, the copy
        // made for the next round is deleted.
        if (document.roomForSets() == 0) {
            m_shell.ask().inform(m_shell.window, MDocument::tooManySetsTitle(),
                MDocument::tooManySetsText(document.setCount() + 1));
            delete set;
            break;
        }
        set->setAnswersRevealed(document.answersRevealed());
        const int result = m_shell.ask().editSet(*set, false, true, quantity, CString("Add && Continue"));
        if (!setediting::accepted(result)) {
            delete set;
            break;
        }
        // From here the set is the document's, so the loop no longer deletes it.
        document.appendSet(set);
        document.renumberQuestions();
        document.setModified(true);
        if (result != setediting::AcceptedAndContinue)
            break;
        // The next round starts from the options just accepted: the clone passes on its question
        // count as the quantity, then gives up its questions. After a set of 12 the dialog is
        // handed an empty set and quantity 12.
        auto* copy = static_cast<MGenerator*>(cloneObject(set));
        quantity = copy->questionCount();
        copy->deleteAllQuestions();
        set = copy;
    }
    QCoreApplication::processEvents();
}
