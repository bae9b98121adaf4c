#pragma once
// The window that shows one to four questions of the assignment large to a class, with toggles
// for numbers, directions, lines and answers, a zoom slider, navigation by question number, and
// freshly generated candidates that replace the questions shown, join the assignment or go.
// The document's answers flag is put back when the window closes.
#include <QMainWindow>

#include <array>
#include <memory>

class MDocument;
class MPresentationViewWidget;
class MQuestion;
class QAction;
class QFrame;
class QSlider;
class QSplitter;
class QToolBar;

class MPresentationView : public QMainWindow
{
    Q_OBJECT
public:
    // firstNumber 0 starts at question 1.
    MPresentationView(MDocument* document, QWidget* parent, int firstNumber);
    ~MPresentationView() override;

    int firstNumber() const { return m_firstNumber; }
    int problemSetup() const { return m_layout; }
    // Slots in use for the layout (1 to 4).
    int slotsInUse() const;
    MPresentationViewWidget* paneOfSlot(int slot) const;
    MQuestion* candidate(int slot) const;
    bool showingCandidates() const;
    QSlider* zoomSlider() const { return m_slider; }
    QFrame* frame(int index) const { return m_frames[size_t(index)]; }
    QAction* action(const char* objectName) const;

    // Where the view's settings are kept (tests point it at a file of their own); empty: the program's.
    static void setSettingsFile(const QString& path);

public slots:
    void onZoomChanged(int value);
    void setProblemSetup(int setup);
    void on_splitterMoved();
    void on_actionPrevious_triggered();
    void on_actionNext_triggered();
    void on_actionShowNumbers_toggled(bool checked);
    void on_actionShowDirections_toggled(bool checked);
    void on_actionShowLines_toggled(bool checked);
    void on_actionJump_triggered();
    void on_actionRegenerate_triggered();
    void on_actionDiscard_triggered();
    void on_actionReplace_triggered();
    void on_actionAdd_triggered();
    void on_actionShowAnswers_toggled(bool checked);
    void onToolbarOrientationChanged(Qt::Orientation orientation);
    // Goes to the question with the number when there is one, as Next does.
    void jumpTo(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& text, const QString& tip, const QKeySequence& key,
        bool checkable, const char* icon);
    void loadSettings();
    void saveSettings();
    void showQuestions();
    void updateNavigationActions();
    void updateRegenerateAction();
    void setCandidateState(bool candidates);
    void clearCandidates();
    bool canRegenerate(MQuestion* q) const;
    void moveTo(int target);

    MDocument* m_document;
    bool m_answersAtOpening = false;
    int m_firstNumber = 1;
    int m_layout = 0;
    std::array<std::unique_ptr<MQuestion>, 4> m_candidates;
    QSlider* m_slider = nullptr;
    QToolBar* m_toolBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QSplitter* m_splitter2 = nullptr;
    QSplitter* m_splitter3 = nullptr;
    // TL, TR, BL, BR.
    std::array<QFrame*, 4> m_frames {};
    std::array<MPresentationViewWidget*, 4> m_panes {};
    bool m_closed = false;
};
