#pragma once
// The editor of a custom question: six bracket-text editors (question, answer, choices A to D)
// with highlighting, the question type and wrapping, teacher-graph buttons, the Symbol and Math
// template menus and an Example button, over one live example.  It also edits a question of the
// page in place (edit mode), with the graph controls, directions, wrapping and example hidden.
//
// Text that does not read as bracket text is never accepted: OK and "Add && Continue" show where
// it fails and put the cursor there instead.
#include "custom/mcustomquestionsettings.h"
#include "framework/dialogs/mqueryoptions.h"

#include <QHash>
#include <QPair>

class MMathTextSyntaxHighlighter;
class MResizingPlainTextEdit;
class QAction;
class QComboBox;
class QIcon;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

class MCustomQuestionOptions : public MQueryOptions, public MCustomQuestionSettings
{
    Q_OBJECT
public:
    explicit MCustomQuestionOptions(QWidget* parent = nullptr);
    ~MCustomQuestionOptions() override;

    void exchangeData(const bool& fromControls) override;
    void refreshOnShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

    void setEditMode(bool edit) { m_editMode = edit; }
    bool editMode() const { return m_editMode; }

    // The six editors in field order: question, answer, choices A to D.
    MResizingPlainTextEdit* editor(int field) const { return m_editors[field]; }
    QToolButton* hasGraphButton(int slotOrQuestion) const;
    // The whole-number ratio the graph buttons' icons and the template menus are drawn for; the
    // constructor gives it the dialog's own.
    void useDevicePixelRatio(int ratio);
    int devicePixelRatioUsed() const { return m_devicePixelRatio; }
    QToolButton* configButton(int slotOrQuestion) const;
    QMenu* symbolMenu() const { return m_symbolMenu; }
    QMenu* mathMenu() const { return m_mathMenu; }
    QWidget* insertionTarget() const { return m_insertionTarget; }
    // The message of the last refusal, empty while every text reads.
    QString problemText() const;
    // Chooses the sample r (1 to 10) and shows it, as the Example button does with a drawn r.
    void showExample(int r);
    // Typing keeps the members current at once but checks the texts and remakes the example only
    // once the keystrokes pause (the event loop idle, or a little longer after a slow example), so
    // a burst of them costs one layout of the question, however long it is.
    bool exampleRefreshPending() const;
    // Makes a refresh that typing left waiting now, for whoever needs the example at once.
    void refreshPendingExample();

    // Key to (name, text inserted); filled once for the process.
    static const QHash<int, QPair<QString, QString>>& templateTable();
    // The picture of a template: maths when the text is "[...]", else the text itself.
    static QIcon templateIcon(const QString& text, int devicePixelRatio);

public slots:
    void insertMathAction(QAction* action);
    void optionsChanged() override;
    void on_configGraph_clicked();
    void on_answerConfigGraph_clicked();
    void on_choiceAConfigGraph_clicked();
    void on_choiceBConfigGraph_clicked();
    void on_choiceCConfigGraph_clicked();
    void on_choiceDConfigGraph_clicked();
    void on_example_clicked();
    void on_help_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void buildMenus();
    void configureChoiceGraph(int slot);
    // Shows in the problem line whether every text reads; false with the first failure marked.
    bool checkTexts(bool moveCursor);
    void textEdited();

    bool m_editMode = false;
    int m_devicePixelRatio = 1;
    MResizingPlainTextEdit* m_editors[kSlots + 1] = {};
    MMathTextSyntaxHighlighter* m_highlighters[kSlots + 1] = {};
    QToolButton* m_hasGraph[kSlots + 1] = {};
    QToolButton* m_config[kSlots + 1] = {};
    QRadioButton* m_freeResponse = nullptr;
    QComboBox* m_wrapping = nullptr;
    QPushButton* m_example = nullptr;
    QPushButton* m_insertSymbol = nullptr;
    QPushButton* m_insertMath = nullptr;
    QWidget* m_problemLabel = nullptr;
    QMenu* m_symbolMenu = nullptr;
    QMenu* m_mathMenu = nullptr;
    QWidget* m_insertionTarget = nullptr;
    bool m_textsConnected = false;
    QTimer* m_refreshTimer = nullptr;
    // The last check found a text past the limits.
    bool m_overlong = false;
};
