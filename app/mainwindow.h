#pragma once
// MainWindow: the program's one top-level window.  The page view in the middle, the topic
// catalogue and the list of the assignment's question sets in the dock, the menus and toolbar,
// and the window's remembered layout.  Each menu's commands run in a class of app/commands named
// for it (MFileCommands, MEditCommands, MViewCommands, MModifyCommands, MSetListCommands,
// MServiceCommands, MHelpCommands), which stand on the shell's context (MShellContext) the window
// fills in; the window makes them and wires them to its actions.
//
// Commands of subsystems that are not built yet (the online assessment service) are present and
// disabled.
#include "app/commands/meditcommands.h"
#include "app/commands/mfilecommands.h"
#include "app/commands/mhelpcommands.h"
#include "app/commands/mmodifycommands.h"
#include "app/commands/mservicecommands.h"
#include "app/commands/msetlist.h"
#include "app/commands/msetlistcommands.h"
#include "app/commands/mshellcontext.h"
#include "app/commands/mviewcommands.h"
#include "app/minstallerlauncher.h"
#include "app/mtopiclist.h"

#include "document/dialogs/mundoredowindow.h"
#include "foundation/text/cstring.h"
#include "framework/mgenerator.h"

#include <QCoreApplication>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class MDividoInterface;
class MDocument;
class MScreenAssignment;
class MUserPrompts;
class MWinUpdateCheckTask;
class QAction;
class QComboBox;
class QDialog;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QToolButton;

class MainWindow : public MUndoRedoWindow
{
    Q_OBJECT
public:
    // See setStartupServices().
    using StartupServices = std::function<void(std::function<void()> ready)>;
    using SetCommand = MSetListCommands::SetCommand;

    explicit MainWindow(MDocument* document, QWidget* parent = nullptr);
    ~MainWindow() override;

    MDocument* document() const { return m_document; }
    MScreenAssignment* pageView() const { return m_pageView; }
    // Takes ownership; null restores the interactive prompts.
    void setPrompts(std::unique_ptr<MUserPrompts> prompts);
    // What starts a downloaded installer (the platform's by default; tests hand in a fake).
    void setInstallerLauncher(std::unique_ptr<MInstallerLauncher> launcher)
    {
        m_helpCommands->setInstallerLauncher(std::move(launcher));
    }
    // The assessment service's client, not owned; without one its commands stay disabled.
    void setServiceClient(MDividoInterface* client) { m_serviceCommands->setServiceClient(client); }
    MDividoInterface* serviceClient() const { return m_serviceCommands->serviceClient(); }

    // The menus' commands.
    MFileCommands& files() const { return *m_fileCommands; }
    MEditCommands& edits() const { return *m_editCommands; }
    MViewCommands& views() const { return *m_viewCommands; }
    MModifyCommands& modifications() const { return *m_modifyCommands; }
    MSetListCommands& setCommands() const { return *m_setListCommands; }
    MHelpCommands& helpCommands() const { return *m_helpCommands; }
    const MShellContext& shell() const { return m_shell; }

    // ---- Topic catalogue ----
    const QList<QListWidgetItem*>& indexItems() const { return m_topics->indexItems(); }
    const QList<QListWidgetItem*>& chapterItems() const { return m_topics->chapterItems(); }
    QListWidget* topicList() const { return m_listWidget; }
    QLineEdit* searchFilter() const { return m_searchFilter; }
    QComboBox* listOrder() const { return m_listOrder; }
    QListWidget* currentGenerators() const { return m_currentGenerators; }
    QComboBox* zoomCombo() const { return m_zoomCombo; }
    QComboBox* columnsCombo() const { return m_columnsCombo; }
    QAction* findAction(const QString& objectName) const;

    // ---- Question-set commands (they run in MSetListCommands) ----
    QAction* setAction(SetCommand command) const { return m_setListCommands->action(command); }
    QMenu* setContextMenu() const { return m_setListCommands->contextMenu(); }
    // The worker controllers' clock for set regeneration; tests drive the stall rule with it.
    void setGenerationClock(std::function<qint64()> clock) { m_shell.generationClock = std::move(clock); }

    // ---- Settings ----
    void saveSettings();
    // Runs a modal dialog of the window (preferences, About); exec() unless a test answers.
    static std::function<int(QDialog&)>& dialogRunner() { return MShellContext::dialogRunner(); }

    void updateStatusLabels();
    void updateCurrentGenerators() { m_setList->refresh(); }
    void updateActionStates();
    QLabel* pagesLabel() const { return m_pagesLabel; }
    QLabel* questionsLabel() const { return m_questionsLabel; }
    QLabel* setsLabel() const { return m_setsLabel; }

public slots:
    void selectGenerator(MGenerator* set) { m_setList->select(set); }
    void updateTopicList() { m_topics->update(); }
    void on_listWidget_itemActivated(QListWidgetItem* item) { m_topics->activate(item); }
    void loadSettings();
    // Runs once from the event loop after loadSettings(): shows the window, opens the assignment
    // named on the command line, then checks for updates or for notifications when one is due.
    // With services set, they start once the window has painted, before the rest.
    void applicationStartup();
    // What may be slow to start (the credential store, the sign-in): started after the first paint,
    // without waiting for their answers.  They call ready once the network may be used (the proxy
    // is set); the start-up checks wait for it, the window answering all along.
    void setStartupServices(StartupServices services) { m_startupServices = std::move(services); }
    void startUpdateCheck() { m_helpCommands->startUpdateCheck(); }
    void startNotificationsCheck() { m_helpCommands->startNotificationsCheck(); }
    // The automatic check found a newer version: the notice, then the wizard when asked.
    void updateAvailable() { m_helpCommands->updateAvailable(); }

    // Ends the program and starts the downloaded installer: only a verified installer, and only
    // once the teacher has saved or dropped the changes.
    void closeAndRunInstaller(const QString& msiFileName)
    {
        m_helpCommands->closeAndRunInstaller(msiFileName);
    }
    // Sign in only while signed out, sign out only while signed in.
    void updateDividoSignedInStatus() { m_serviceCommands->updateSignedInStatus(); }
    void updateToolbarIconSize();
    void onZoomComboChanged(int index);
    void onDocumentChanged();

    bool noSavedGeometry() const { return m_noSavedGeometry; }
    // The start-up's update check; null when none was started.
    MWinUpdateCheckTask* updateCheckTask() const { return m_helpCommands->updateCheckTask(); }
    bool updateCheckStarted() const { return m_helpCommands->updateCheckStarted(); }
    // The program's arguments as the start-up reads them (the program's own options taken out);
    // QCoreApplication::arguments() until set.
    void setCommandLine(const QStringList& arguments) { m_commandLine = arguments; }
    // What the first paint does not need.
    void finishAfterFirstPaint();
    void openCommandLineFile();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files handed over by the operating system arrive here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildMenus();
    void buildToolbar();
    void buildDock();
    void fillShell();
    QAction* addAction(const QString& objectName, const QString& text, const QString& tip = QString());
    void refreshAfterReplace();
    void resetLayout();

    MDocument* m_document;
    MShellContext m_shell;
    std::unique_ptr<MSetList> m_setList;
    std::unique_ptr<MTopicList> m_topics;
    MFileCommands* m_fileCommands = nullptr;
    MEditCommands* m_editCommands = nullptr;
    MViewCommands* m_viewCommands = nullptr;
    MModifyCommands* m_modifyCommands = nullptr;
    MSetListCommands* m_setListCommands = nullptr;
    MServiceCommands* m_serviceCommands = nullptr;
    MHelpCommands* m_helpCommands = nullptr;
    bool m_noSavedGeometry = false;
    QStringList m_commandLine = QCoreApplication::arguments();

    MScreenAssignment* m_pageView = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QDockWidget* m_dock = nullptr;
    QSplitter* m_splitter = nullptr;
    QLineEdit* m_searchFilter = nullptr;
    QComboBox* m_listOrder = nullptr;
    QListWidget* m_listWidget = nullptr;
    QListWidget* m_currentGenerators = nullptr;
    QLabel* m_pagesLabel = nullptr;
    QLabel* m_questionsLabel = nullptr;
    QLabel* m_setsLabel = nullptr;
    QComboBox* m_zoomCombo = nullptr;
    QComboBox* m_columnsCombo = nullptr;
    QPushButton* m_desiredLengthButton = nullptr;
    QToolButton* m_scrambleButton = nullptr;
    QMenu* m_scrambleMenu = nullptr;
    StartupServices m_startupServices;
};
