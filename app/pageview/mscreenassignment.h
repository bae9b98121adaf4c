#pragma once
// MScreenAssignment: the page view.  The assignment as a column of sheets (one MScreenPage per
// page) at a zoom, the ordered selection of questions the teacher works on (the last one anchors
// range selection), mouse editing (select, drag within a set, hover outlines) and the question
// actions of its context menu.  It lives in the shell rather than the document library because it
// is the only widget of its kind and the main window drives it; what goes back up is a signal.
#include "foundation/painting/mintrect.h"
#include "framework/msetediting.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class MDocument;
class MGenerator;
class MQuestion;
class MScreenPage;
class QAction;
class QMenu;
class QVBoxLayout;

struct MPagePosition
{
    int page = -1;
    MIntPoint point;
};

class MScreenAssignment : public QWidget
{
    Q_OBJECT
public:
    explicit MScreenAssignment(MDocument* document, QWidget* parent = nullptr);
    ~MScreenAssignment() override;

    MDocument* document() const { return m_document; }
    int zoom() const { return m_zoom; }
    QList<MQuestion*> selectedQuestions() const { return m_selection; }
    int pageWidgetCount() const;
    MScreenPage* pageWidget(int page) const;

    // Who holds a set's options with the teacher; the options dialog until the shell says.
    void setSetEditor(SetOptionsEditor editor) { m_setEditor = std::move(editor); }

    void syncPageCount();
    void pruneSelection();
    // Empties the selection without reading the questions: for a document about to be replaced.
    void forgetSelection() { m_selection.clear(); }
    // The first page to the top of the scroll area the view sits in.
    void scrollToTop();
    // Repaints the sheet when it is on screen; it renders again only if what it shows changed.
    void redrawPage(int page);
    // One sheet's size in logical pixels with its shadow, at the zoom and paper shown.
    QSize sheetSize() const;
    // A sheet rendered: sheets off screen beyond the few kept give their images back.
    void noteRendered(MScreenPage* page);
    static constexpr int kKeptImages = 8;
    MPagePosition pagePositionAt(const QPoint& point) const;
    QPoint pagePointToView(int page, const MIntPoint& point) const;

    // The menu for the current selection; rebuilt on every call.
    QMenu* buildContextMenu();
    enum ActionIndex {
        ChangeOptions,
        Edit,
        Regenerate,
        Delete,
        ToFreeResponse,
        ToMultipleChoice,
        ScrambleChoices,
        IncreaseSpace,
        DecreaseSpace,
        PresentationMode,
        ExportImage,
        ActionCount
    };
    QAction* action(ActionIndex index) const { return m_actions[index]; }
    // What the export action copies: the question inked at 384 dots per inch with a 10-pixel border.
    static QImage questionImage(MQuestion* question);

signals:
    void changed();
    // The teacher clicked a question of this set: the set list follows.
    void generatorChosen(MGenerator* set);

public slots:
    void clearSelectedQuestions();
    void selectQuestionAdditional(MQuestion* question);
    void selectQuestionExclusive(MQuestion* question);
    void selectQuestionsExclusive(const QList<MQuestion*>& selection, MQuestion* putLast = nullptr);
    void selectSetAdditional(MGenerator* set);
    void selectSetExclusive(MGenerator* set);
    void selectFromLastToGivenExclusive(MQuestion* question);
    void selectFromLastToGivenAdditional(MQuestion* question);
    void selectPageAdditional(int page);
    void selectPageExclusive(int page);
    void deselectQuestion(MQuestion* question);
    void toggleSelection(MQuestion* question);
    void ensureVisible(MGenerator* set);
    void ensureVisibleQuestion(MQuestion* question);
    void ensureVisibleRect(const QRect& rect);
    void clearAllOutlineRects();
    void clearAllDragDropIndicatorRects();
    void redrawAllPages();
    void setZoom(int zoom);
    void docChanged();

    void onActionQuestionChangeOptions();
    void onActionQuestionEdit();
    void onActionQuestionRegen();
    void onActionQuestionDelete();
    void onActionQuestionToFreeResponse();
    void onActionQuestionToMultipleChoice();
    void onActionQuestionScrambleChoices();
    void onActionQuestionIncreaseSpace();
    void onActionQuestionDecreaseSpace();
    void onActionQuestionPresentationMode();
    void onActionQuestionExport();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SetOptionsEditor m_setEditor;
    void createActions();
    void handleLeftPress(QMouseEvent* event);
    void handleRightPress(QMouseEvent* event);
    void redrawPages(const QSet<int>& pages);
    void setOverrideCursorShape(Qt::CursorShape shape);
    // The index of the first set a selected question belongs to (0 with none).
    int firstSelectedSet() const;
    void reportChange();
    void applyFormat(int format);
    void questionBox(MQuestion* q, int& minX, int& minY, int& maxX, int& maxY) const;

    QVBoxLayout* m_column = nullptr;
    MDocument* m_document = nullptr;
    QList<MQuestion*> m_selection;
    int m_zoom = 100;
    bool m_dragging = false;
    MQuestion* m_dragSource = nullptr;
    QAction* m_actions[ActionCount] = {};
    QMenu* m_contextMenu = nullptr;
    // Most recently rendered first.
    QList<MScreenPage*> m_rendered;
    mutable QSize m_sheetSize;
    mutable int m_sheetZoom = -1;
    mutable MIntPoint m_sheetPaper;
};
