#pragma once
// MainWindow: the program's one top-level window.  The page view in the middle, the topic
// catalogue and the list of the assignment's question sets in the dock, the menus and toolbar,
// and the window's remembered layout.  Each menu's commands run in a class of app/commands named
// for it (MFileCommands, MEditCommands, MViewCommands, MModifyCommands, MSetListCommands,
// MServiceCommands, MHelpCommands), which the window makes and wires to its actions.
//
// Commands of subsystems that are not built yet (the online assessment service) are present and
// disabled.
#include "document/mundoredowindow.h"
#include "document/operations/mprintversions.h"
#include "foundation/text/cstring.h"
#include "framework/mgenerator.h"

#include <QCoreApplication>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CRuntimeClass;
class MDividoInterface;
class MEditCommands;
class MFileCommands;
class MHelpCommands;
class MServiceCommands;
class MSetListCommands;
class MModifyCommands;
class MViewCommands;
class MDocument;
class MGenerator;
class MScreenAssignment;
class MTopicEntry;
class MInstallerLauncher;
class MWinUpdateCheckTask;
class MNotificationsTask;
class MUserPrompts;
class MProgressFlow;
class QPainter;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPrinter;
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

    explicit MainWindow(MDocument* document, QWidget* parent = nullptr);
    ~MainWindow() override;

    MDocument* document() const { return m_document; }
    MScreenAssignment* pageView() const { return m_pageView; }
    // Takes ownership; null restores the interactive prompts.
    void setPrompts(std::unique_ptr<MUserPrompts> prompts);
    // What starts a downloaded installer (the platform's by default; tests hand in a fake).
    void setInstallerLauncher(std::unique_ptr<MInstallerLauncher> launcher);
    // The assessment service's client, not owned; without one its commands stay disabled.  The
    // service menu's commands run in MServiceCommands.
    void setServiceClient(MDividoInterface* client);
    MDividoInterface* serviceClient() const;

    // ---- Topic catalogue ----
    static QListWidgetItem* makeTopicItem(const QString& title, const CString& className);
    static QListWidgetItem* makeTopicSubItem(const QString& title, const CString& className);
    const QList<QListWidgetItem*>& indexItems() const { return m_indexItems; }
    const QList<QListWidgetItem*>& chapterItems() const { return m_chapterItems; }
    QListWidget* topicList() const { return m_listWidget; }
    QLineEdit* searchFilter() const { return m_searchFilter; }
    QComboBox* listOrder() const { return m_listOrder; }
    QListWidget* currentGenerators() const { return m_currentGenerators; }
    QComboBox* zoomCombo() const { return m_zoomCombo; }
    QComboBox* columnsCombo() const { return m_columnsCombo; }
    QAction* findAction(const QString& objectName) const;

    // ---- Question-set commands ----
    enum SetCommand {
        SetModify,
        SetRegenerate,
        SetDelete,
        SetChangeDirections,
        SetToFreeResponse,
        SetToMultipleChoice,
        SetScrambleQuestions,
        SetScrambleChoices,
        SetIncreaseSpace,
        SetDecreaseSpace,
        SetMoveUp,
        SetMoveDown,
        SetHighlight,
        SetCommandCount
    };
    // The set list's commands run in MSetListCommands.
    QAction* setAction(SetCommand command) const;
    QMenu* setContextMenu() const;
    void onSetRegenerate();
    void onSetDelete();
    void onSetToFreeResponse();
    void onSetToMultipleChoice();
    void onSetScrambleQuestions();
    void onSetIncreaseSpace();
    void onSetDecreaseSpace();
    void onSetMoveUp();
    void onSetMoveDown();
    // The worker controllers' clock for set regeneration; tests drive the stall rule with it.
    void setGenerationClock(std::function<qint64()> clock) { m_generationClock = std::move(clock); }

    // ---- Files (the File menu's commands run in MFileCommands) ----
    bool maybeSave();
    bool loadFile(const QString& path);
    bool saveFile(QString path);
    void setCurrentFile(const QString& path);
    const QString& currentFile() const;
    const QStringList& recentFiles() const { return m_recentFiles; }
    QString suggestedFileName() const;
    QString startFolder() const;
    // Writes the assignment (and its answers, per the MAnswerLayout whatToPrint) to a PDF file.
    bool writePdf(const QString& path, int whatToPrint = AnswerSheet, bool includeAssignment = true);
    // Every version of the choices to a PDF file; report gets the saved files and the errors.
    bool writePdf(const QString& path, const docops::MPrintChoices& choices, docops::MPrintReport* report);
    // Told at every progress report of a print run of several versions; tests press Cancel here.
    void setPrintObserver(std::function<void(MProgressFlow&)> observer);
    // The next "<base> <n>.<suffix>" in folder that names no existing file (n from 1).
    static QString freeVersionName(const QString& folder, const QString& base, const QString& suffix);
    // "Changing file name" rule: a name whose suffix does not start with "zt-" gets the edition's.
    static QString withDocumentExtension(const QString& path);
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionMerge_triggered();
    bool on_actionSave_triggered();
    bool on_actionSaveAs_triggered();
    // The Edit menu's commands run in MEditCommands.
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    // The View menu's commands run in MViewCommands.
    void on_actionResetLayout_triggered();
    // The Modify menu's commands, and the page length's, run in MModifyCommands.
    void on_actionStartingNumber_triggered();

    // ---- Settings ----
    void saveSettings();

    // ---- Page length ----
    // The page count to fit for one page shorter (longer) of an assignment of pages pages.
    static int pagesAfterShorter(double pages);
    static int pagesAfterLonger(double pages);
    // Runs the page-setup dialog on the printer; true when accepted.  Tests put their own answer.
    static std::function<bool(QPrinter&, QWidget*)>& pageSetupRunner();
    // Runs a modal dialog of the window (preferences, About); exec() unless a test answers.
    static std::function<int(QDialog&)>& dialogRunner();

    void updateStatusLabels();
    void updateCurrentGenerators();
    void updateActionStates();
    QLabel* pagesLabel() const { return m_pagesLabel; }
    QLabel* questionsLabel() const { return m_questionsLabel; }
    QLabel* setsLabel() const { return m_setsLabel; }

public slots:
    void selectGenerator(MGenerator* set);
    void updateTopicList();
    void on_listWidget_itemActivated(QListWidgetItem* item);
    void loadSettings();
    // Runs once from the event loop after loadSettings(): shows the window, opens the assignment
    // named on the command line, then checks for updates or for notifications when one is due.
    // With services set, they start once the window has painted, before the rest.
    void applicationStartup();
    // What may be slow to start (the credential store, the sign-in): started after the first paint,
    // without waiting for their answers.  They call ready once the network may be used (the proxy
    // is set); the start-up checks wait for it, the window answering all along.
    void setStartupServices(StartupServices services) { m_startupServices = std::move(services); }
    void startUpdateCheck();
    void startNotificationsCheck();
    // The automatic check found a newer version: the notice, then the wizard when asked.
    void updateAvailable();

    // Ends the program and starts the downloaded installer: only a verified installer, and only
    // once the teacher has saved or dropped the changes.
    void closeAndRunInstaller(const QString& msiFileName);
    // Sign in only while signed out, sign out only while signed in.
    void updateDividoSignedInStatus();
    void updateToolbarIconSize();
    void onZoomComboChanged(int index);
    void onDocumentChanged();

    bool noSavedGeometry() const { return m_noSavedGeometry; }
    // The start-up's update check; null when none was started.
    MWinUpdateCheckTask* updateCheckTask() const;
    bool updateCheckStarted() const { return m_updateCheckStarted; }
    // The program's arguments as the start-up reads them (the program's own options taken out);
    // QCoreApplication::arguments() until set.
    void setCommandLine(const QStringList& arguments) { m_commandLine = arguments; }
    void openCommandLineFile();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files handed over by the operating system arrive here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MEditCommands;
    friend class MFileCommands;
    friend class MHelpCommands;
    friend class MModifyCommands;
    friend class MServiceCommands;
    friend class MSetListCommands;
    friend class MViewCommands;

    void buildForm();
    void buildMenus();
    void buildToolbar();
    void buildDock();
    QAction* addAction(const QString& objectName, const QString& text, const QString& tip = QString());
    void disableLater(const QStringList& objectNames);
    void buildTopicLists();
    void updateRecentFileActions();
    MGenerator* selectedSet() const;
    void refreshAfterReplace();
    int pageCountToFit(bool longer) const;
    // The notifications task of the start-up, once it is built: made with this window as parent,
    // kept in a member and started.
    void startNotificationsTask();

    MDocument* m_document;
    MFileCommands* m_fileCommands = nullptr;
    MEditCommands* m_editCommands = nullptr;
    MViewCommands* m_viewCommands = nullptr;
    MModifyCommands* m_modifyCommands = nullptr;
    MSetListCommands* m_setListCommands = nullptr;
    MServiceCommands* m_serviceCommands = nullptr;
    MHelpCommands* m_helpCommands = nullptr;
    bool m_askToSaveOnClose = true;
    QList<QListWidgetItem*> m_noMatchItems;
    QList<QListWidgetItem*> m_trailerItems;
    QList<QListWidgetItem*> m_indexItems;
    QList<QListWidgetItem*> m_chapterItems;
    QList<MTopicEntry*> m_topicEntries;
    QStringList m_recentFiles;
    QString m_lastDir;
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
    std::function<qint64()> m_generationClock;
    std::unique_ptr<MUserPrompts> m_prompts;
    bool m_updateCheckStarted = false;
    QPointer<MWinUpdateCheckTask> m_updateCheckTask;
    QPointer<MNotificationsTask> m_notificationsTask;
    QPointer<MDividoInterface> m_service;
    bool m_refreshing = false;
    bool m_documentSpoke = false;
    StartupServices m_startupServices;
};

Q_DECLARE_METATYPE(MGenerator*)
