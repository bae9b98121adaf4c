// The topic catalogue: both orders' rows, the filter and adding sets from a row.
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/mtopiccatalogue.h"

#include "framework/dialogs/mfixedsizedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace test_topiccatalogue {

using shelltest::ShellTest;

namespace {

// Reads the texts from the list widget as it stands, top to bottom, with the indent of sub-rows
// kept. Comparing these texts therefore checks order, nesting and blank rows at once.
QStringList shownRows(const MainWindow& w)
{
    QStringList rows;
    for (int i = 0; i < w.topicList()->count(); ++i)
        rows << w.topicList()->item(i)->text();
    return rows;
}

// These four rows close the list whenever it shows topics; the "+ 4" in the row counts below
// stands for them. The no-match view has only the last of them, after its notice.
const QStringList kTrailer
    = {"", "- - - - - - - - - - - - - - - - - - - - - - -", "", "Enter your own question"};

QStringList withTrailer(QStringList rows)
{
    return rows + kTrailer;
}

// Returns -1 when the text is absent. Passing a heading's position as from skips rows of the same
// text under earlier headings, since one sub-row title can occur in several places.
int indexOfRow(const QList<QListWidgetItem*>& rows, const QString& text, int from = 0)
{
    for (int i = from; i < rows.size(); ++i)
        if (rows[i]->text() == text)
            return i;
    return -1;
}

} // namespace

// Pins the size of both tables, so adding or removing a topic means changing these counts and the
// row counts in the next test. The 81 entries split into 48 headings without a class, 29 topics
// without sub-entries and 4 with both a class and sub-entries.
TEST(TopicCatalogue, TablesHoldEveryTopicOnceInChapterOrderAndAllInTheIndex)
{
    QList<MTopicEntry*> entries;
    buildTopicIndex(entries);
    ASSERT_EQ(entries.size(), 81);
    int headings = 0, singles = 0, topicsWithSubs = 0, subs = 0;
    QSet<QString> classes;
    for (const MTopicEntry* e : entries) {
        if (e->className().isEmpty())
            ++headings;
        else if (e->subEntries().isEmpty())
            ++singles;
        else
            ++topicsWithSubs;
        // Class names go into a set because a topic may be listed in several places: 29 + 4 + 185
        // = 218 places name a class, but only 140 names differ.
        if (!e->className().isEmpty())
            classes.insert(e->className().toQString());
        for (const MTopicSubEntry* s : e->subEntries()) {
            ++subs;
            EXPECT_FALSE(s->className().isEmpty()) << s->title().toStdString();
            classes.insert(s->className().toQString());
        }
    }
    EXPECT_EQ(headings, 48);
    EXPECT_EQ(singles, 29);
    EXPECT_EQ(topicsWithSubs, 4);
    EXPECT_EQ(subs, 185);
    EXPECT_EQ(classes.size(), 140);

    int topics = 0;
    QSet<QString> chapterClasses;
    for (const MChapter& c : chapterTable()) {
        topics += c.topics.size();
        for (const MChapterTopic& t : c.topics) {
            chapterClasses.insert(QString::fromLatin1(t.className));
            // The check runs one way: a chapter topic must be in the index, while the index holds
            // classes that no chapter lists (140 against 62).
            EXPECT_TRUE(classes.contains(QString::fromLatin1(t.className))) << t.className;
        }
    }
    EXPECT_EQ(chapterTable().size(), 13);
    EXPECT_EQ(topics, 62);
    // As many distinct classes as topics means that no class appears twice in the chapter order.
    EXPECT_EQ(chapterClasses.size(), 62);
    // The list holds plain pointers that this test has to free.
    qDeleteAll(entries);
}

TEST_F(ShellTest, BothOrdersHaveTheirRowsSortedAndNoBlankNextToAnother)
{
    const QList<QListWidgetItem*>& index = window->indexItems();
    const QList<QListWidgetItem*>& chapters = window->chapterItems();
    // The index order has 81 entries + 185 sub-entries = 266 rows and no blanks. The chapter order
    // has 13 headings + 62 topics + 12 blank rows between chapters = 87.
    ASSERT_EQ(index.size(), 266);
    ASSERT_EQ(chapters.size(), 87);
    EXPECT_EQ(chapters.first()->text(), "Integers, Decimals, and Fractions");
    EXPECT_EQ(chapters.last()->text(), "   Using statistical models");
    EXPECT_EQ(index.first()->text(), "Adding and subtracting");
    // Sub-entries are sorted under their entry.
    const int classifying = indexOfRow(index, "Classifying");
    EXPECT_EQ(index[classifying + 1]->text(), "   Quadrilaterals");
    EXPECT_EQ(index[classifying + 2]->text(), "   Triangles");
    // The search for both sub-rows starts at their heading, so rows of the same text further up
    // cannot be taken for them.
    const int percents = indexOfRow(index, "Percents");
    EXPECT_LT(indexOfRow(index, "   Questions involving percent", percents),
        indexOfRow(index, "   Simple and compound interest", percents));
    // Index entries (rows without the indent) are in title order.
    QStringList entries;
    for (QListWidgetItem* item : index)
        if (!item->text().startsWith(' '))
            entries << item->text();
    // Equal neighbours pass. The comparison follows the locale, so the order is not plain
    // character order.
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_LE(QString::localeAwareCompare(entries[i - 1], entries[i]), 0) << entries[i].toStdString();
    // Tool tips are the trimmed text; rows of classes not registered are italic and carry nothing.
    for (QListWidgetItem* item : index + chapters) {
        EXPECT_EQ(item->toolTip(), item->text().trimmed());
        // The row's user data is a pointer, null where there is no registered class. Headings and
        // blank rows have none either, so they must be italic too.
        const bool hasClass = item->data(Qt::UserRole).value<void*>() != nullptr;
        EXPECT_EQ(item->font().italic(), !hasClass) << item->text().toStdString();
    }
    // The first view is the index order, with the trailer.
    EXPECT_EQ(window->topicList()->count(), 266 + 4);
}

// One filter run: order 0 is the index and 1 the chapters. Empty rows mean that the full list is
// not compared, only that "Order of operations" is among the rows.
struct FilterCase
{
    int order;
    const char* search;
    QStringList rows;
    const char* background; // "" for none
};

TEST_F(ShellTest, FilterShowsMatchingRowsWithTheirParentsAndTheTail)
{
    // The cases show the matching rules. "word problems" keeps only the matching rows and their
    // headings, while "percents" matches a heading and so brings all its rows, even "Markup,
    // discount, and tax". "OF ORDER" finds "Order of operations", so neither case nor word order
    // counts.
    const FilterCase cases[] = {
        {1, "word problems",
            withTrailer({"Equations", "   One-step equations, word problems",
                "   Two-step equations word problems", "", "Proportions and Similarity",
                "   Proportions word problems", "   Similar figures word problems", "",
                "Linear Equations and Inequalities", "   Systems of equations word problems"}),
            "#f5f5ff"},
        {1, "percents",
            withTrailer({"Percents", "   Fractions, decimals, and percents", "   Percents",
                "   Percent of change", "   Markup, discount, and tax", "   Simple and compound interest"}),
            "#f5f5ff"},
        {1, "volume", withTrailer({"Solid Figures", "   Classifying, volume, and surface area"}), "#f5f5ff"},
        {0, "polynomials",
            withTrailer({"Adding and subtracting", "   Polynomials", "Multiplying", "   Polynomials",
                "Polynomials", "   Adding and subtracting", "   Multiplying"}),
            "#f5f5ff"},
        {0, "OF ORDER", {}, "#f5f5ff"},
        // Words split between a heading and its row find the row.
        {0, "greatest monomials",
            withTrailer({"Greatest common factor", "   Monomials", "Monomials", "   Greatest common factor"}),
            "#f5f5ff"},
        {0, "zzzqqq", {"No topics match your search terms", "Enter your own question"}, "#fff5f5"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.search);
        window->listOrder()->setCurrentIndex(c.order);
        window->searchFilter()->setText(QString::fromLatin1(c.search));
        const QStringList rows = shownRows(*window);
        if (!c.rows.isEmpty())
            EXPECT_EQ(rows, c.rows);
        else
            EXPECT_TRUE(rows.contains("Order of operations"));
        // The list and the filter box must carry the same colour, each in a sheet for its own
        // widget class.
        const QString sheet = window->topicList()->styleSheet();
        EXPECT_EQ(sheet, QStringLiteral("QListWidget{background:%1;}").arg(c.background));
        EXPECT_EQ(window->searchFilter()->styleSheet(),
            QStringLiteral("QLineEdit{background:%1;}").arg(c.background));
    }
    // Empty text and spaces only: every row of the order, the trailer and no colour.
    for (const char* text : {"", "   "}) {
        window->listOrder()->setCurrentIndex(1);
        window->searchFilter()->setText(QString::fromLatin1(text));
        EXPECT_EQ(window->topicList()->count(), 87 + 4);
        EXPECT_TRUE(window->topicList()->styleSheet().isEmpty());
        EXPECT_TRUE(window->searchFilter()->styleSheet().isEmpty());
    }
}

TEST_F(ShellTest, FilterNeverShowsABlankRowFirstLastOrTwice)
{
    for (int order : {0, 1}) {
        window->listOrder()->setCurrentIndex(order);
        for (const char* text : {"a", "e", "in", "ing", "s", "graph", "x", "the", "s i"}) {
            window->searchFilter()->setText(QString::fromLatin1(text));
            QStringList rows = shownRows(*window);
            // A match gives at least one row and the four of the trailer. The no-match view has
            // just two rows and no full trailer, so it is left uncut.
            if (rows.size() > 2)
                rows = rows.mid(0, rows.size() - kTrailer.size());
            ASSERT_FALSE(rows.isEmpty());
            EXPECT_FALSE(rows.first().isEmpty()) << text;
            EXPECT_FALSE(rows.last().isEmpty()) << text;
            // Starts at 1 because each row is compared with the one before it.
            for (int i = 1; i < rows.size(); ++i)
                EXPECT_FALSE(rows[i].isEmpty() && rows[i - 1].isEmpty()) << text;
        }
    }
}

// Expects one save for each real change of order and none for typing in the filter. The first
// switch counts only because the box starts at 0: a combo box does not signal a change when it is
// set to the index it already has.
TEST_F(ShellTest, OrderBoxKeepsTheSortPreferenceAndSavesOnlyOnChange)
{
    const int saves = preferences().saveCount();
    window->listOrder()->setCurrentIndex(1);
    EXPECT_EQ(QSettings().value("Defaults/Sort By").toInt(), 1);
    EXPECT_EQ(preferences().saveCount(), saves + 1);
    window->searchFilter()->setText("x");
    EXPECT_EQ(preferences().saveCount(), saves + 1);
    window->listOrder()->setCurrentIndex(0);
    EXPECT_EQ(QSettings().value("Defaults/Sort By").toInt(), 0);
    EXPECT_EQ(preferences().saveCount(), saves + 2);
}

TEST_F(ShellTest, ActivatingARowWithoutATopicChangesNothing)
{
    // A heading, a blank row and a topic that is not built yet.
    std::unique_ptr<QListWidgetItem> unbuilt(
        MTopicList::makeTopicItem("Not built", CString("MNoSuchGenerator")));
    EXPECT_TRUE(unbuilt->font().italic());
    // Row 11 of the chapter order is the blank after the first chapter.
    for (QListWidgetItem* item : {window->indexItems().first(), window->chapterItems()[11], unbuilt.get()}) {
        window->on_listWidget_itemActivated(item);
        EXPECT_EQ(document->setCount(), 0);
        EXPECT_FALSE(document->isModified());
    }
}

TEST_F(ShellTest, TheNoMatchNoticeAndBlankRowsAreNoHeadings)
{
    // The heading notice has to be switched on here, or its absence would prove nothing.
    preferences().setWarnOnHeadingClick(1);
    window->searchFilter()->setText("zzzqqq");
    // The pointer is used again after the filter is cleared, so this test depends on the item
    // outliving its time in the list.
    QListWidgetItem* notice = window->topicList()->item(0);
    ASSERT_EQ(notice->text(), "No topics match your search terms");
    window->searchFilter()->clear();
    std::unique_ptr<QListWidgetItem> blank(MTopicList::makeTopicItem(QString(), CString()));
    std::unique_ptr<QListWidgetItem> separator(
        MTopicList::makeTopicItem("- - - - - - - - - - - - - - - - - - - - - - -", CString()));
    for (QListWidgetItem* item : {notice, blank.get(), separator.get()}) {
        SCOPED_TRACE(item->text().toStdString());
        QString shown;
        // A notice that comes anyway is recorded and closed, so the test goes on.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->metaObject()->className();
                modal->close();
            }
        });
        window->on_listWidget_itemActivated(item);
        // With no dialog, the timer is still pending. It must fire now, while the shown variable
        // it refers to is alive.
        QApplication::processEvents();
        EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    }
    EXPECT_EQ(document->setCount(), 0);
}

// Goes through the three ways out of the options dialog. The answers are queued before each
// activation, because the call returns only after the last dialog has closed.
TEST_F(ShellTest, ActivatingATopicRunsItsDialogAndAddsTheSet)
{
    std::unique_ptr<QListWidgetItem> row(
        MTopicList::makeTopicItem("Shell topic", CString("MShellTestTopic")));
    ASSERT_FALSE(row->font().italic());

    // Cancel: nothing added.
    shelltest::answerOptionsDialogs({{"4", "cancel"}});
    window->on_listWidget_itemActivated(row.get());
    EXPECT_EQ(document->setCount(), 0);
    EXPECT_FALSE(document->isModified());

    // OK with 3: one set of three.
    QString seen;
    shelltest::answerOptionsDialogs({{"3", "ok", &seen}});
    window->on_listWidget_itemActivated(row.get());
    ASSERT_EQ(document->setCount(), 1);
    // The quantity typed into the cancelled dialog must not be offered again.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(document->setAt(0)->questionCount(), 3);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(window->currentGenerators()->count(), 1);

    // Add && Continue twice, then Cancel: two more sets, each dialog after the first offering the
    // previous set's quantity.
    QString second, third;
    // The third answer cancels, but the quantity it was offered is read before the empty text
    // replaces it.
    shelltest::answerOptionsDialogs(
        {{"2", "addContinue"}, {"5", "addContinue", &second}, {"", "cancel", &third}});
    window->on_listWidget_itemActivated(row.get());
    ASSERT_EQ(document->setCount(), 3);
    EXPECT_EQ(document->setAt(1)->questionCount(), 2);
    EXPECT_EQ(document->setAt(2)->questionCount(), 5);
    EXPECT_EQ(second, "2");
    EXPECT_EQ(third, "5");
    // The sets hold 3, 2 and 5 questions. Numbering runs on through them as 1 to 3, 4 to 5 and 6
    // to 10, so question 10 is the last of the third set, at index 4.
    EXPECT_EQ(document->totalQuestionCount(), 10);
    EXPECT_EQ(document->questionByNumber(10), document->setAt(2)->questionAt(4));
    EXPECT_EQ(window->questionsLabel()->text(), "10 questions");
    EXPECT_EQ(window->setsLabel()->text(), "Current question sets (3):");
}

namespace {

// A widget reports focus only in an active window, so the focus tests call this first. A failed
// ASSERT leaves just this helper, and the calling test goes on with the failure recorded.
void activate(MainWindow& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST_F(ShellTest, UpDownAndEnterInTheFilterWorkTheTopicList)
{
    activate(*window);
    QLineEdit* filter = window->searchFilter();
    QListWidget* list = window->topicList();
    filter->setFocus();
    QTest::keyClicks(filter, "multiple");
    ASSERT_GT(list->count(), 5);
    // Filtering selects no row, which is the state the first Enter and the first Up need.
    ASSERT_EQ(list->currentRow(), -1);
    // Enter with no current row leaves everything as it was.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(document->setCount(), 0);

    // From no current row, Up goes to the first row; two Downs then reach row 2.
    QTest::keyClick(filter, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(filter, Qt::Key_Down);
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    // Three presses more than there are rows show that the selection stops at the end and does not
    // wrap round. The next loop does the same at the top.
    for (int i = 0; i < list->count() + 3; ++i)
        QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), list->count() - 1);
    for (int i = 0; i < list->count() + 3; ++i)
        QTest::keyClick(filter, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);
    // The keys moved the row, not the cursor in the text.
    EXPECT_EQ(filter->text(), "multiple");
    EXPECT_TRUE(filter->hasFocus());

    // Enter activates the current row as a double click would.
    int row = -1;
    // Stops at the first match; trimming lets an indented sub-row match as well.
    for (int i = 0; i < list->count() && row < 0; ++i)
        if (list->item(i)->text().trimmed() == QLatin1String("Least common multiple"))
            row = i;
    ASSERT_GE(row, 0);
    list->setCurrentRow(row);
    shelltest::answerOptionsDialogs({{"2", "ok"}});
    // This is the keypad's Enter; the earlier press used Return, so both keys are covered.
    QTest::keyClick(filter, Qt::Key_Enter);
    shelltest::waitForNoModal();
    ASSERT_EQ(document->setCount(), 1);
    EXPECT_EQ(document->setAt(0)->questionCount(), 2);
}

// A line edit has its own undo for Ctrl+Z, which would take the key while the filter has the
// focus. The set count shows that the keys reach the document instead.
TEST_F(ShellTest, UndoAndRedoWorkWhileTheFilterHasTheFocus)
{
    activate(*window);
    auto* set = new MShellTestTopic;
    set->acceptQuestion(set->generateQuestion());
    document->appendSet(set);
    document->renumberQuestions();
    document->setModified(true);
    ASSERT_EQ(document->setCount(), 1);
    QLineEdit* filter = window->searchFilter();
    filter->setFocus();
    ASSERT_TRUE(filter->hasFocus());
    QTest::keyClick(filter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->setCount(), 0);
    QTest::keyClick(filter, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->setCount(), 1);
}

TEST_F(ShellTest, AnUnbuiltRowsNoticeLeavesDontShowAgainForTheTeacherToTick)
{
    preferences().setWarnOnHeadingClick(1);
    std::unique_ptr<QListWidgetItem> unbuilt(
        MTopicList::makeTopicItem("Not built", CString("MNoSuchGenerator")));
    // The order matters: ticking the box turns the notice off, so a pass after it would have no
    // dialog to answer.
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        // Starts as true, so the later check fails unless the box was really read and found clear.
        bool ticked = true, shown = false;
        QTimer::singleShot(0, [&] {
            auto* notice = qobject_cast<MJustAHeadingDlg*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda; shown then stays false and the check after
            // the call reports it too.
            ASSERT_TRUE(notice);
            shown = true;
            ticked = notice->dontShowAgain()->isChecked();
            notice->dontShowAgain()->setChecked(tick);
            notice->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        window->on_listWidget_itemActivated(unbuilt.get());
        EXPECT_TRUE(shown);
        EXPECT_FALSE(ticked);
        // A plain OK keeps the notice; ticking the box silences it.
        EXPECT_EQ(preferences().warnOnHeadingClick(), tick ? 0 : 1);
    }
    EXPECT_EQ(document->setCount(), 0);
}

} // namespace test_topiccatalogue
