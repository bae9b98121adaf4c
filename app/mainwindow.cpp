/*
 * Builds and runs the main window of an assignment editor: actions, menus, toolbar, a dock with
 * the topic and question set lists, and a scrolling page view over one MDocument. Shared state and
 * callbacks travel in m_shell, which is filled before the command objects that take it are made;
 * the form comes after them because it connects to them. A document change is recorded for undo,
 * then flows into the action states, labels and set list. Settings load in a later event loop turn
 * than construction, and applicationStartup reads a flag they set. Closing stores the settings and
 * then empties the document.
 */
#include "mainwindow.h"
#include "app/commands/mactionnames.h"

#include "mprograminfo.h"
#include "mstandardicons.h"
#include "muserprompts.h"
#include "pageview/mscreenassignment.h"
#include "pageview/mscreenpage.h"

#include "document/dialogs/mreadonlygeneratorwarningdlg.h"
#include "document/mdocument.h"
#include "foundation/program/mlogfile.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "online/service/mdividointerface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFileOpenEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The document is dereferenced here without a null check, so it must not be null, and the
// destructor does not delete it. Most steps below depend on an earlier one, so moving a line means
// checking which members it reads.
MainWindow::MainWindow(MDocument* document, QWidget* parent)
    : MUndoRedoWindow(parent)
    , m_document(document)
{
    // The document's own messages (a damaged or newer file) reach the teacher through the prompts.
    MDocument::setMessageSink([this](const QString& title, const QString& text) {
        // The flag is raised before the prompt opens, so code that looks at it during or after the
        // prompt already sees that the document has reported something itself.
        m_shell.documentSpoke = true;
        m_shell.ask().inform(this, title, text);
    });
    setObjectName(QStringLiteral("MainWindow"));
    resize(1020, 650);
    setUndoDocument(m_document);
    // Questions measure against this document's columns and paper, not the one-column stand-in.
    m_document->installPageContext();
    MGenerator::setDialogParent(this);
    // The hook captures no window. It asks for the dialog parent when the notice is shown, so it
    // still works after the destructor has set that parent to null.
    setReadOnlyNoticeHook([] {
        MReadOnlyGeneratorWarningDlg notice(MGenerator::dialogParent());
        notice.exec();
    });
    // The shell must hold the window and document before the commands below receive it. Its page
    // view and set list pointers are filled in later, by buildForm and buildDock.
    fillShell();
    m_fileCommands = new MFileCommands(m_shell);
    m_editCommands = new MEditCommands(m_shell);
    m_viewCommands = new MViewCommands(m_shell);
    m_modifyCommands = new MModifyCommands(m_shell);
    m_setListCommands = new MSetListCommands(m_shell);
    m_serviceCommands = new MServiceCommands(m_shell);
    m_helpCommands = new MHelpCommands(m_shell);
    // Needs all seven command objects: the toolbar and dock connect signals to them, and the end
    // of buildForm calls wire on six of them.
    buildForm();
    updateStatusLabels();
    resetUndo();
    // Takes the list, filter and order widgets by pointer, so it can only be made once buildDock
    // has created them.
    m_topics = std::make_unique<MTopicList>(m_shell, m_listWidget, m_searchFilter, m_listOrder);
    connect(m_searchFilter, &QLineEdit::textChanged, this, &MainWindow::updateTopicList);
    connect(
        m_listOrder, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::updateTopicList);
    // Connected after the form is built, so a change the document reports during building does not
    // reach onDocumentChanged and is not recorded as an undo step there.
    connect(m_document, &MDocument::changed, this, &MainWindow::onDocumentChanged);
    connect(m_pageView, &MScreenAssignment::generatorChosen, this, &MainWindow::selectGenerator);
    // An application-wide filter sees the events of every object in this thread, not just the
    // window's own. It goes in after the widgets and actions that eventFilter dereferences exist.
    qApp->installEventFilter(this);
    m_fileCommands->setCurrentFile(QString());
    // A zero timer runs once control is back in the event loop, so the constructor and whatever
    // its caller does in the same turn come before the settings are applied.
    QTimer::singleShot(0, this, &MainWindow::loadSettings);
    updateCurrentGenerators();
    updateActionStates();
}

// Undoes the registrations that outlive the window: the application's event filter, the dialog
// parent and the message sink, whose lambda holds this pointer.
MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // Released here in the destructor body, while the list, filter and combo box it was given
    // still exist; Qt deletes child widgets later, in the base class destructor.
    m_topics.reset();
    if (MGenerator::dialogParent() == this)
        MGenerator::setDialogParent(nullptr);
    MDocument::setMessageSink(nullptr);
}

// The callbacks look up their members when they are called, not when they are stored. That is why
// maybeSave can name m_fileCommands here although the constructor creates it only after this call.
void MainWindow::fillShell()
{
    m_shell.window = this;
    m_shell.document = m_document;
    // Code that replaces the document's contents gets the refresh without the undo step that
    // onDocumentChanged would add.
    m_shell.refresh = [this] { refreshAfterReplace(); };
    m_shell.updateActionStates = [this] { updateActionStates(); };
    m_shell.maybeSave = [this] { return m_fileCommands->maybeSave(); };
    m_shell.resetLayout = [this] { resetLayout(); };
    m_shell.updateToolbarIconSize = [this] { updateToolbarIconSize(); };
}

// Takes ownership. A null argument installs the default prompts instead, so m_shell.prompts is not
// left empty. Code that asks through the shell picks up the replacement at its next question.
void MainWindow::setPrompts(std::unique_ptr<MUserPrompts> prompts)
{
    m_shell.prompts = prompts ? std::move(prompts) : std::make_unique<MUserPrompts>();
}

// Searches the window's descendants by object name and returns null when none matches. Several
// callers use the result unchecked, so a renamed action must be renamed everywhere it is looked
// up.
QAction* MainWindow::findAction(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// ---- Form ----

QAction* MainWindow::addAction(const QString& objectName, const QString& text, const QString& tip)
{
    // The window is the parent, which lets findAction reach the action and ties its lifetime to
    // the window. It is not added to a widget here: Qt activates a shortcut only once a menu,
    // toolbar or other widget holds the action.
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    return a;
}

// Works in dependency order: page view, actions, then the menus, toolbar and dock that look those
// actions up by name, and last the icons and connections that need all of them.
void MainWindow::buildForm()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(central);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Created without a parent; setWidget below hands ownership to the scroll area. The shell gets
    // its pointer at once, before any command is wired.
    m_pageView = new MScreenAssignment(m_document);
    m_pageView->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_shell.pageView = m_pageView;
    // Through the prompts installed at the time of asking, which tests replace.
    m_pageView->setSetEditor(
        [this](MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText) {
            return m_shell.ask().editSet(set, editing, showContinue, quantity, continueText);
        });
    m_scrollArea->setWidget(m_pageView);
    layout->addWidget(m_scrollArea);
    setCentralWidget(central);

    QStyle* s = style();
    auto icon = [s](QStyle::StandardPixmap p) { return standardicons::styleIcon(p, s); };
    QAction* a = nullptr;
    a = addAction(actionname::New, tr("New"), tr("New"));
    a->setShortcut(QKeySequence::New);
    a->setIcon(icon(QStyle::SP_FileIcon));
    a = addAction(actionname::Open, tr("Open..."), tr("Open"));
    a->setShortcut(QKeySequence::Open);
    a->setIcon(icon(QStyle::SP_DialogOpenButton));
    a = addAction(actionname::Merge, tr("Merge..."), tr("Merge assignments into this one"));
    a->setShortcut(QKeySequence(tr("Ctrl+M")));
    a = addAction(actionname::Save, tr("Save"), tr("Save"));
    a->setShortcut(QKeySequence::Save);
    a->setIcon(icon(QStyle::SP_DialogSaveButton));
    a = addAction(actionname::SaveAs, tr("Save As..."), tr("Save as..."));
    // Some platforms bind no key to the standard Save As.
    if (QKeySequence::keyBindings(QKeySequence::SaveAs).isEmpty())
        a->setShortcut(QKeySequence(tr("Ctrl+Shift+S")));
    else
        a->setShortcut(QKeySequence::SaveAs);
    a = addAction(actionname::Print, tr("Print..."));
    a->setShortcut(QKeySequence::Print);
    addAction(actionname::PrintToPDF, tr("Print to PDF..."));
    addAction(actionname::PageSetup, tr("Page setup..."), tr("Choose the paper size and set the margins"))
        ->setShortcut(QKeySequence(tr("Ctrl+Shift+P")));
    a = addAction(actionname::Exit, tr("E&xit"));
    a->setShortcut(QKeySequence::Quit);
    // Exit goes through close, so it gets the same save question and settings storage in
    // closeEvent as the window's own close button.
    connect(a, &QAction::triggered, this, &QWidget::close);
    a = addAction(actionname::Undo, tr("Undo"), tr("Undo"));
    a->setShortcut(QKeySequence::Undo);
    a->setIcon(icon(QStyle::SP_ArrowBack));
    a = addAction(actionname::Redo, tr("Redo"), tr("Redo"));
    a->setShortcut(QKeySequence::Redo);
    a->setIcon(icon(QStyle::SP_ArrowForward));
    addAction(actionname::ToggleAnswers, tr("Show/hide answers"), tr("Show/hide the answers"))
        ->setShortcut(QKeySequence(tr("Ctrl+A")));
    addAction(actionname::PunchHoles, tr("Show/hide punch holes"), tr("Show/hide punch hole locations"));
    addAction(actionname::PresentationView, tr("Presentation View"))->setShortcut(QKeySequence(Qt::Key_F11));
    addAction(actionname::LargeToolbarIcons, tr("Large toolbar icons"), tr("Use large toolbar icons"))
        ->setCheckable(true);
    addAction(actionname::ResetLayout, tr("Reset window layout"));
    addAction(actionname::ModifyHeading, tr("Heading..."), tr("Modify the heading"))
        ->setShortcut(QKeySequence(tr("Ctrl+H")));
    addAction(actionname::Scale, tr("Scale assignment..."),
        tr("Proportionally make the assignment longer or shorter"))
        ->setShortcut(QKeySequence(tr("Ctrl+L")));
    addAction(
        actionname::StartingNumber, tr("Starting number..."), tr("Change the number of the first question"))
        ->setShortcut(QKeySequence(tr("Ctrl+T")));
    a = addAction(actionname::RegenerateAll, tr("Regenerate all questions"), tr("Regenerate all"));
    a->setShortcut(QKeySequence(tr("Alt+Shift+Space")));
    a->setIcon(icon(QStyle::SP_BrowserReload));
    addAction(actionname::AllFreeResponse, tr("Change all to free response"), tr("Change to free response"))
        ->setShortcut(QKeySequence(tr("Alt+Shift+F")));
    addAction(
        actionname::AllMultipleChoice, tr("Change all to multiple choice"), tr("Change to multiple-choice"))
        ->setShortcut(QKeySequence(tr("Alt+Shift+M")));
    addAction(actionname::ScrambleQuestions, tr("Scramble questions"));
    addAction(actionname::ScrambleChoices, tr("Scramble all choices"), tr("Scramble all choices"))
        ->setShortcut(QKeySequence(tr("Alt+Shift+C")));
    addAction(actionname::ScrambleQuestionsBySet, tr("Scramble questions within each set"),
        tr("Scramble the questions within each question set"))
        ->setShortcut(QKeySequence(tr("Alt+Shift+Q")));
    addAction(actionname::ScrambleQuestionsAll, tr("Scramble all questions in assignment"),
        tr("Scramble all questions in the assignment"));
    addAction(actionname::ScrambleQuestionsByDirections, tr("Scramble questions by directions"),
        tr("Scramble questions with the same directions"));
    addAction(actionname::ConsolidateQuestionSets, tr("Consolidate identical question sets"),
        tr("Merge equivalent question sets"));
    addAction(actionname::RegroupByDirections, tr("Regroup by directions"),
        tr("Reorder question sets by their directions"));
    addAction(actionname::Respace, tr("Respace within each page"),
        tr("Distribute dead space at bottom of each page to questions"));
    addAction(actionname::Preferences, tr("Preferences..."));
    addAction(actionname::GraphAndGraphPaper, tr("Graph and graph paper..."), tr("Create and print graphs"));
    addAction(actionname::DividoSignIn, tr("Sign in..."));
    addAction(actionname::DividoPostAssignment, tr("Post assignment..."));
    addAction(actionname::DividoSignOut, tr("Sign out"));
    addAction(actionname::AboutWexaWorks, tr("About Duro Revoz..."), tr("About Duro Revoz"));
    a = addAction(actionname::Help, tr("Help"));
    a->setShortcut(QKeySequence::HelpContents);
    addAction(actionname::CustomerAccountManager, tr("My account..."));
    addAction(actionname::CheckForUpdates, tr("Check for updates..."));
    addAction(actionname::Feedback, tr("Send feedback..."));
    addAction(actionname::About, tr("About %1...").arg(programinfo::displayName()),
        tr("About %1").arg(programinfo::displayName()));

    // The menus come before the toolbar because the scramble button there reuses m_scrambleMenu,
    // which buildMenus creates.
    buildMenus();
    buildToolbar();
    buildDock();
    standardicons::fillMissingIcons(this);
    // The button is a separate widget and does not follow the action's icon, so it copies it, and
    // only after the missing icons have been filled in.
    m_scrambleButton->setIcon(findAction(actionname::ScrambleQuestions)->icon());
    updateToolbarIconSize();
    m_fileCommands->wire();
    m_editCommands->wire();
    m_viewCommands->wire();
    m_modifyCommands->wire();
    m_serviceCommands->wire();
    m_helpCommands->wire();
    // Qt connects slots named on_object_signal to children with that object name. The objects must
    // therefore exist and be named by now; for example, activating a row of listWidget reaches
    // on_listWidget_itemActivated this way.
    QMetaObject::connectSlotsByName(this);
    updateDividoSignedInStatus();
}

// Places the actions made in buildForm. The lookups are not checked for null, so each name used
// here must have been passed to addAction first.
void MainWindow::buildMenus()
{
    auto act = [this](const char* name) { return findAction(QString::fromLatin1(name)); };
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menu_File"));
    file->addActions({act(actionname::New), act(actionname::Open), act(actionname::Merge),
        act(actionname::Save), act(actionname::SaveAs)});
    file->addSeparator();
    file->addActions({act(actionname::Print), act(actionname::PrintToPDF), act(actionname::PageSetup)});
    file->addSeparator();
    // The recent file entries are added at this point so that they sit between the separator and
    // Exit.
    m_fileCommands->addRecentFileActions(file);
    file->addAction(act(actionname::Exit));

    QMenu* edit = bar->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addActions({act(actionname::Undo), act(actionname::Redo)});

    QMenu* view = bar->addMenu(tr("View"));
    view->setObjectName(QStringLiteral("menuView"));
    view->addActions({act(actionname::ToggleAnswers), act(actionname::PunchHoles)});
    view->addSeparator();
    view->addAction(act(actionname::PresentationView));
    view->addSeparator();
    view->addActions({act(actionname::LargeToolbarIcons), act(actionname::ResetLayout)});

    m_scrambleMenu = new QMenu(tr("Scramble Menu"), this);
    m_scrambleMenu->addActions({act(actionname::ScrambleQuestionsByDirections),
        act(actionname::ScrambleQuestionsBySet), act(actionname::ScrambleQuestionsAll),
        act(actionname::ConsolidateQuestionSets), act(actionname::RegroupByDirections)});
    // The default entry matches what a click on the toolbar's scramble button does: scrambling
    // within each set. Change both together.
    m_scrambleMenu->setDefaultAction(act(actionname::ScrambleQuestionsBySet));
    // Giving the action a menu turns it into a submenu wherever it is shown, so choosing it under
    // Modify opens the list of ways to scramble instead of running one.
    act(actionname::ScrambleQuestions)->setMenu(m_scrambleMenu);

    QMenu* modify = bar->addMenu(tr("Modify"));
    modify->setObjectName(QStringLiteral("menuModify"));
    modify->addActions(
        {act(actionname::ModifyHeading), act(actionname::Scale), act(actionname::StartingNumber)});
    modify->addSeparator();
    modify->addActions(
        {act(actionname::RegenerateAll), act(actionname::AllFreeResponse), act(actionname::AllMultipleChoice),
            act(actionname::ScrambleQuestions), act(actionname::ScrambleChoices)});
    modify->addSeparator();
    modify->addAction(act(actionname::Preferences));

    QMenu* utilities = bar->addMenu(tr("Utilities"));
    utilities->setObjectName(QStringLiteral("menuUtilities"));
    utilities->addAction(act(actionname::GraphAndGraphPaper));

    QMenu* service = bar->addMenu(tr("Duro Revoz"));
    service->setObjectName(QStringLiteral("menuMath_Divido_2"));
    service->addActions({act(actionname::DividoSignIn), act(actionname::DividoPostAssignment),
        act(actionname::DividoSignOut), act(actionname::AboutWexaWorks)});

    QMenu* help = bar->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(act(actionname::Help));
    help->addSeparator();
    help->addActions({act(actionname::CustomerAccountManager), act(actionname::CheckForUpdates),
        act(actionname::Feedback)});
    help->addSeparator();
    help->addAction(act(actionname::About));
}

// Needs m_scrambleMenu from buildMenus and the modify commands. It creates the zoom and columns
// boxes that loadSettings, resetLayout and refreshAfterReplace later set.
void MainWindow::buildToolbar()
{
    auto act = [this](const char* name) { return findAction(QString::fromLatin1(name)); };
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    // Stops a right click here from reaching the main window, whose standard popup would offer to
    // hide the toolbar or the dock.
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->addActions({act(actionname::New), act(actionname::Open), act(actionname::Save),
        act(actionname::Merge), act(actionname::Print)});
    m_toolBar->addSeparator();
    m_toolBar->addActions({act(actionname::Undo), act(actionname::Redo)});
    m_toolBar->addSeparator();
    m_toolBar->addActions(
        {act(actionname::Scale), act(actionname::ModifyHeading), act(actionname::StartingNumber)});
    m_toolBar->addSeparator();
    m_toolBar->addAction(act(actionname::ToggleAnswers));
    m_scrambleButton = new QToolButton(this);
    m_scrambleButton->setText(tr("Scramble questions"));
    m_scrambleButton->setMenu(m_scrambleMenu);
    // Splits the button in two: the arrow opens the menu, while the body emits clicked, which
    // triggers scrambling by set. A disabled action ignores the trigger.
    m_scrambleButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(
        m_scrambleButton, &QToolButton::clicked, act(actionname::ScrambleQuestionsBySet), &QAction::trigger);
    m_toolBar->addWidget(m_scrambleButton);
    m_toolBar->addActions({act(actionname::ScrambleChoices), act(actionname::RegenerateAll),
        act(actionname::AllMultipleChoice), act(actionname::AllFreeResponse),
        act(actionname::PresentationView), act(actionname::PunchHoles)});
    m_toolBar->addSeparator();
    m_toolBar->addAction(act(actionname::Help));
    m_toolBar->addSeparator();
    m_toolBar->addWidget(new QLabel(tr("Zoom:") + QLatin1Char(' '), this));
    m_zoomCombo = new QComboBox(this);
    for (int zoom : {25, 50, 80, 100, 120, 150, 200})
        m_zoomCombo->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    // Connected after the items are added, since adding the first one moves the current index from
    // -1 to 0 and would send 25 % to the view. The box rests on 25 % until loadSettings picks a
    // value.
    connect(m_zoomCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &MainWindow::onZoomComboChanged);
    m_toolBar->addWidget(m_zoomCombo);
    m_toolBar->addSeparator();
    m_desiredLengthButton = new QPushButton(tr("Desired Length"), this);
    auto* lengths = new QMenu(m_desiredLengthButton);
    for (int pages = 1; pages <= 10; ++pages) {
        QAction* a = lengths->addAction(pages == 1 ? tr("1 page") : tr("%1 pages").arg(pages));
        // The page count is kept in the action's data, so the one handler connected to the menu
        // can tell the ten entries apart without reading their translated text.
        a->setData(pages);
    }
    m_desiredLengthButton->setMenu(lengths);
    connect(lengths, &QMenu::triggered, m_modifyCommands, &MModifyCommands::desiredLength);
    m_toolBar->addWidget(m_desiredLengthButton);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(new QLabel(tr("Columns:") + QLatin1Char(' '), this));
    m_columnsCombo = new QComboBox(this);
    m_columnsCombo->addItem(QStringLiteral("1"), 1);
    m_columnsCombo->addItem(QStringLiteral("2"), 2);
    connect(m_columnsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), m_modifyCommands,
        [this](int index) { m_modifyCommands->columnsChosen(m_columnsCombo->itemData(index).toInt()); });
    // Index is columns minus one, kept within the two entries: 1 column gives index 0, 2 gives 1,
    // and a document with 3 would also show 1.
    m_columnsCombo->setCurrentIndex(qBound(0, m_document->numColumns() - 1, 1));
    m_toolBar->addWidget(m_columnsCombo);
}

// Lays out the topic list above the counts and the current sets, separated by a splitter. It also
// creates the MSetList, so the set list commands have their widget before their actions are made.
void MainWindow::buildDock()
{
    m_dock = new QDockWidget(this);
    m_dock->setObjectName(QStringLiteral("dockWidget"));
    // Leaves out the closable feature, so the dock has no close button; eventFilter also refuses
    // close events that reach it in other ways.
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_dock->setContextMenuPolicy(Qt::PreventContextMenu);
    // An empty widget replaces the title bar, which Qt would otherwise draw above the search row.
    m_dock->setTitleBarWidget(new QWidget(m_dock));
    auto* contents = new QWidget(m_dock);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* outer = new QVBoxLayout(contents);
    m_splitter = new QSplitter(Qt::Vertical, contents);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    // Keeps a drag of the handle from squeezing the topic list or the set list down to nothing.
    m_splitter->setChildrenCollapsible(false);

    auto* top = new QWidget(m_splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    m_searchFilter = new QLineEdit(top);
    m_searchFilter->setObjectName(QStringLiteral("searchFilter"));
    m_searchFilter->setPlaceholderText(tr("Filter"));
    row->addWidget(m_searchFilter, 1);
    m_listOrder = new QComboBox(top);
    m_listOrder->setObjectName(QStringLiteral("listOrder"));
    m_listOrder->addItems({tr("Index Order"), tr("Suggested Order")});
    row->addWidget(m_listOrder);
    topLayout->addLayout(row);
    m_listWidget = new QListWidget(top);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setLayoutMode(QListView::Batched);
    topLayout->addWidget(m_listWidget);

    auto* bottom = new QWidget(m_splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(bottom);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupRow = new QHBoxLayout(group);
    groupRow->addStretch();
    auto* counts = new QVBoxLayout;
    auto* pagesRow = new QHBoxLayout;
    pagesRow->setSpacing(0);
    m_pagesLabel = new QLabel(group);
    m_pagesLabel->setObjectName(QStringLiteral("statusNumPagesLabel"));
    m_pagesLabel->setAlignment(Qt::AlignCenter);
    pagesRow->addWidget(m_pagesLabel);
    pagesRow->addSpacing(10);
    // These buttons are not kept in members. updateActionStates and updateToolbarIconSize find
    // them again by object name, so the strings passed here must match the ones used there.
    auto toolButton = [group](const char* name, const QString& tip, const QString& text) {
        auto* b = new QToolButton(group);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setText(text);
        return b;
    };
    pagesRow->addWidget(toolButton("onePageShorter", tr("Shorten the assignment"), QStringLiteral("-")));
    pagesRow->addWidget(toolButton("onePageLonger", tr("Lengthen the assignment"), QStringLiteral("+")));
    QToolButton* respace = toolButton(
        "respaceWithinEachPage", tr("Distribute space at bottom of each page"), QStringLiteral("="));
    pagesRow->addWidget(respace);
    counts->addLayout(pagesRow);
    m_questionsLabel = new QLabel(group);
    m_questionsLabel->setObjectName(QStringLiteral("statusNumQuestionsLabel"));
    m_questionsLabel->setAlignment(Qt::AlignCenter);
    counts->addWidget(m_questionsLabel);
    groupRow->addLayout(counts);
    groupRow->addStretch();
    bottomLayout->addWidget(group);
    m_setsLabel = new QLabel(bottom);
    m_setsLabel->setObjectName(QStringLiteral("statusNumSetsLabel"));
    bottomLayout->addWidget(m_setsLabel);
    m_currentGenerators = new QListWidget(bottom);
    m_currentGenerators->setObjectName(QStringLiteral("currentGenerators"));
    // Every row is one line of plain text: the list measures one row, not thousands after each edit.
    m_currentGenerators->setUniformItemSizes(true);
    m_currentGenerators->setDragEnabled(true);
    m_currentGenerators->setAcceptDrops(true);
    m_currentGenerators->setDragDropMode(QAbstractItemView::InternalMove);
    m_currentGenerators->setDefaultDropAction(Qt::MoveAction);
    m_currentGenerators->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window owns the set list through the unique pointer; the shell only borrows it, so the
    // raw pointer must not be deleted or kept beyond the window.
    m_setList = std::make_unique<MSetList>(m_currentGenerators, m_document);
    m_shell.setList = m_setList.get();
    // This signal is emitted only because the context menu policy above is CustomContextMenu.
    connect(m_currentGenerators, &QWidget::customContextMenuRequested, m_setListCommands,
        &MSetListCommands::showContextMenu);
    // A drop inside the list moves rows in the widget's model. The handler learns of the move from
    // there and can carry the new order over to the document.
    connect(m_currentGenerators->model(), &QAbstractItemModel::rowsMoved, m_setListCommands,
        &MSetListCommands::dragAndDrop);
    bottomLayout->addWidget(m_currentGenerators);

    outer->addWidget(m_splitter);
    m_dock->setWidget(contents);
    addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    setTabOrder(m_searchFilter, m_listOrder);
    setTabOrder(m_listOrder, m_currentGenerators);
    setTabOrder(m_currentGenerators, m_scrollArea);

    m_setListCommands->createActions();
}

// ---- Status and refresh ----

void MainWindow::updateStatusLabels()
{
    // The page view's pass of this change has counted them.
    const double pages = m_document->keptQuestionPageCount();
    // Fixed to two decimals, so two and a half pages read 2.50.
    m_pagesLabel->setText(tr("%1 pages").arg(pages, 0, 'f', 2));
    const MDocument::Summary summary = m_document->summary();
    m_questionsLabel->setText(tr("%n question(s)", nullptr, summary.questions));
    m_setsLabel->setText(tr("Current question sets (%1):").arg(summary.nonEmptySets));
}

// Derives the state of the actions from one summary plus the undo history, the posting state and
// the paper size. With a single question, printing and scrambling choices are enabled, while
// scrambling questions and regrouping sets are not.
void MainWindow::updateActionStates()
{
    // One walk of the sets: a long assignment's sets are far apart in memory.
    const MDocument::Summary summary = m_document->summary();
    const bool hasQuestions = summary.questions > 0;
    // Tolerates a name without an action, unlike the menu and toolbar builders, which use the
    // lookup result directly.
    auto enable = [this](const char* name, bool on) {
        QAction* a = findAction(QString::fromLatin1(name));
        if (a)
            a->setEnabled(on);
    };
    enable(actionname::Undo, canUndo());
    enable(actionname::Redo, canRedo());
    enable(actionname::RegenerateAll, hasQuestions && !summary.onlyCustomOrReadOnlySets);
    enable(actionname::AllFreeResponse, hasQuestions && !summary.allFreeResponse);
    enable(actionname::AllMultipleChoice, hasQuestions && !summary.allMultipleChoice);
    enable(actionname::ToggleAnswers, hasQuestions);
    enable(actionname::ScrambleChoices, hasQuestions);
    // One question has no order to scramble.
    const bool severalQuestions = summary.questions > 1;
    // Consolidating and regrouping work on whole sets, so they count sets that hold questions; ten
    // questions in one set leave both disabled.
    const bool severalSets = summary.nonEmptySets > 1;
    enable(actionname::ScrambleQuestionsBySet, severalQuestions);
    enable(actionname::ScrambleQuestionsAll, severalQuestions);
    enable(actionname::ScrambleQuestionsByDirections, severalQuestions);
    enable(actionname::ConsolidateQuestionSets, severalSets);
    enable(actionname::RegroupByDirections, severalSets);
    enable(actionname::Scale, hasQuestions && !summary.onlyCustomOrReadOnlySets);
    enable(actionname::PresentationView, hasQuestions);
    // One posting at a time: the client's replies belong to the task that asked.
    enable(actionname::DividoPostAssignment, hasQuestions && !m_serviceCommands->isPosting());
    enable(actionname::ScrambleQuestions, severalQuestions);
    enable(actionname::Print, hasQuestions);
    enable(actionname::PrintToPDF, hasQuestions);
    enable(actionname::Respace, hasQuestions);
    // Only paper a common punch fits has holes to show.
    enable(
        actionname::PunchHoles, !MScreenPage::punchHoles(m_document->pageSize(), false, 1).centres.isEmpty());
    m_scrambleButton->setEnabled(severalQuestions);
    m_desiredLengthButton->setEnabled(hasQuestions);
    for (const char* name : {"onePageLonger", "respaceWithinEachPage"}) {
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name)))
            b->setEnabled(hasQuestions);
    }
    // Shorter needs some added space to take away.
    if (auto* b = findChild<QToolButton*>(QStringLiteral("onePageShorter")))
        b->setEnabled(hasQuestions && summary.commonQuestionSpace != 0);
}

void MainWindow::onDocumentChanged()
{
    // Comes before the refresh because updateActionStates asks canUndo and canRedo; in the other
    // order Undo would show the state from before this change.
    saveUndoState();
    refreshAfterReplace();
}

// Brings the widgets in line with the document without adding to the undo history, which is why
// the shell offers it as its refresh callback.
void MainWindow::refreshAfterReplace()
{
    setWindowModified(m_document->isModified());
    updateActionStates();
    updateStatusLabels();
    updateCurrentGenerators();
    // Setting the box by code would otherwise call columnsChosen, sending the document's own
    // column count back as if the teacher had picked it. The block lasts until the function
    // returns.
    const QSignalBlocker block(m_columnsCombo);
    m_columnsCombo->setCurrentIndex(qBound(0, m_document->numColumns() - 1, 1));
}

void MainWindow::resetLayout()
{
    // Docks a floating panel first, then puts it back on the left and shows it, so the result is
    // the same wherever it had been moved.
    m_dock->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_dock->show();
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->show();
    // Through the combo, so the view follows.
    m_zoomCombo->setCurrentIndex(m_zoomCombo->findData(100));
}

// Depends on the screen's pixel ratio and the icon preference, so it runs after the toolbar is
// built, after the settings are loaded, and on request through the shell.
void MainWindow::updateToolbarIconSize()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = preferences().toolbarIconSize(ratio);
    m_toolBar->setIconSize(size);
    m_scrambleButton->setIconSize(size);
    if (qFuzzyCompare(ratio, 2.0)) {
        for (const char* name : {"onePageLonger", "onePageShorter", "respaceWithinEachPage"}) {
            if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name)))
                b->setIconSize(QSize(15, 15));
        }
    }
}

void MainWindow::onZoomComboChanged(int index)
{
    // An index of -1, meaning no current entry, has no data and converts to 0, so the test below
    // leaves the view's zoom alone.
    const int zoom = m_zoomCombo->itemData(index).toInt();
    // Zoom below 1 % is refused by the view.
    if (zoom >= 1)
        m_pageView->setZoom(zoom);
}

// ---- Settings, start-up and closing ----

namespace {

// Runs its work once, in the turn after the window's first paint (its children and the flush to the
// screen are part of that same paint); a window that is not painted (shown minimised) gets it after a
// short while all the same.
class AfterFirstPaint : public QObject
{
public:
    // The window is the parent, so closing down before the work has run deletes this object, and
    // both timers go with it because they use it as their context.
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window)
        , m_window(window)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
        // Whichever comes first wins. A paint after 40 ms runs the work in the next turn and
        // deletes this object, which cancels the timer; without a paint the timer runs it at 500
        // ms.
        QTimer::singleShot(kUnpaintedMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the paint before the window handles it, so the work is queued instead of
        // run here. Removing the filter first keeps further paints from queuing it again.
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    static constexpr int kUnpaintedMs = 500;

    // Can be reached from both the paint and the timer; the empty m_work makes a second call
    // return at once.
    void run()
    {
        if (!m_work)
            return;
        // The work moves to a local so that it does not depend on this object surviving the call.
        // A moved-from std::function has an unspecified state, hence the explicit null after it.
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        m_window->removeEventFilter(this);
        deleteLater();
        work();
    }

    QWidget* m_window;
    std::function<void()> m_work;
};

} // namespace

// Shows the window, opens a file named on the command line and starts the update and notification
// checks. loadSettings must have run before this, because it sets m_noSavedGeometry; until then
// the flag holds its initial value.
void MainWindow::applicationStartup()
{
    // First run: no remembered geometry, so the whole screen.
    if (m_noSavedGeometry)
        showMaximized();
    else
        show();
    auto rest = [this] {
        finishAfterFirstPaint();
        openCommandLineFile();
        startUpdateCheck();
        startNotificationsCheck();
    };
    // Without start-up services there is nothing to wait for, so the rest runs directly within
    // this call: first the file, then the two checks.
    if (!m_startupServices) {
        rest();
        return;
    }
    // Behind the show's own paint (on a windowing system that paints when the window is exposed, a
    // queued call alone comes first): the teacher sees the window while the services answer.
    // The assignment needs none of their answers and opens meanwhile; the checks need the proxy,
    // and start once both are done, so their notices never come up inside the opening.
    new AfterFirstPaint(this, [this] {
        finishAfterFirstPaint();
        // Moved out and cleared, so the services are started once even if this function is called
        // again.
        const StartupServices services = std::move(m_startupServices);
        m_startupServices = nullptr;
        // The services may answer after the window is gone; the guarded pointer then reads null
        // and the checks are skipped.
        QPointer<MainWindow> self(this);
        // Two parties must finish: the services and the opening of the file. If the services
        // answer at once, the count goes from 2 to 1, the file opens, and the last call brings it
        // to 0 and starts the checks; a late answer does the same in reverse order. The services
        // must call back exactly once, since a second call would use up the opening's share.
        auto waiting = std::make_shared<int>(2);
        auto oneDone = [self, waiting] {
            if (--*waiting == 0 && self) {
                self->startUpdateCheck();
                self->startNotificationsCheck();
            }
        };
        services(oneDone);
        openCommandLineFile();
        oneDone();
    });
}

void MainWindow::finishAfterFirstPaint()
{
    standardicons::confirmBuiltInPictures();
    // Its button shows only over a typed filter; made before the first paint, its icon would load
    // the icon theme's index and the image plug-ins there.
    m_searchFilter->setClearButtonEnabled(true);
}

void MainWindow::openCommandLineFile()
{
    // Only entry 1 is considered: a list of three opens the second entry and ignores the third,
    // and an empty name opens nothing.
    if (m_commandLine.size() < 2 || m_commandLine.at(1).isEmpty())
        return;
    MLogFile::addFormatted(
        programLog(), MLogFile::Information, "%s", "Opening assignment passed as command line parameter");
    m_fileCommands->loadFile(m_commandLine.at(1));
}

// Reads the keys that saveSettings writes, so a key changed in one must change in the other.
// Missing window or splitter values give empty byte arrays, which the restore calls reject,
// leaving the built layout in place.
void MainWindow::loadSettings()
{
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("mwGeometry")).toByteArray());
    // The 1 is a layout version and must equal the one given to saveState, or Qt restores nothing.
    // Toolbars and docks are matched by object name, so renaming one loses its saved place.
    restoreState(settings.value(QStringLiteral("mwState")).toByteArray(), 1);
    m_splitter->restoreGeometry(settings.value(QStringLiteral("dwSplitterGeometry")).toByteArray());
    m_splitter->restoreState(settings.value(QStringLiteral("dwSplitterState")).toByteArray());
    // Clamped to the two entries, so a stored 5 selects index 1. A changed index also reaches
    // updateTopicList, which the constructor has already connected.
    m_listOrder->setCurrentIndex(qBound(0, settings.value(QStringLiteral("topicOrder"), 0).toInt(), 1));
    m_noSavedGeometry = !settings.allKeys().contains(QStringLiteral("mwGeometry"));
    // Overrides a saved layout in which the dock was hidden, since it has no title bar or context
    // menu to bring it back.
    m_dock->setVisible(true);
    m_shell.recentFiles.load(settings);
    m_fileCommands->updateRecentFileActions();
    bool isNumber = false;
    int zoom = settings.value(QStringLiteral("zoom")).toInt(&isNumber);
    if (!isNumber)
        zoom = 100;
    // Only the listed steps can be chosen: a stored 130 is not found, so the box falls back to the
    // entry for 100.
    int index = m_zoomCombo->findData(zoom);
    if (index < 0)
        index = m_zoomCombo->findData(100);
    {
        const QSignalBlocker block(m_zoomCombo);
        m_zoomCombo->setCurrentIndex(index);
    }
    // Called directly, with the box's signal blocked, so the view gets the zoom exactly once.
    // Relying on the signal would miss a stored 25, because the box already stands on that entry
    // and would report no change.
    onZoomComboChanged(index);
    findAction(actionname::LargeToolbarIcons)->setChecked(preferences().LargeToolbarIcons != 0);
    updateToolbarIconSize();
}

// Called from closeEvent once the close is certain, while the widgets still hold their final sizes
// and positions.
void MainWindow::saveSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("mwGeometry"), saveGeometry());
    settings.setValue(QStringLiteral("mwState"), saveState(1));
    settings.setValue(QStringLiteral("dwSplitterGeometry"), m_splitter->saveGeometry());
    settings.setValue(QStringLiteral("dwSplitterState"), m_splitter->saveState());
    // Stores the percentage, not the index, so the setting keeps its meaning if entries are added
    // to the box.
    settings.setValue(QStringLiteral("zoom"), m_zoomCombo->currentData().toInt());
    settings.setValue(QStringLiteral("topicOrder"), m_listOrder->currentIndex());
    m_shell.recentFiles.save(settings);
}

// The save question comes first, because a refusal must leave everything as it was: the event is
// ignored and nothing is stored or cleared. With askToSaveOnClose off, the question is skipped and
// the window closes directly.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_shell.askToSaveOnClose && !m_fileCommands->maybeSave()) {
        event->ignore();
        return;
    }
    saveSettings();
    if (MDividoInterface* service = serviceClient())
        service->storeSignIn();
    preferences().save();
    // The page view drops its selection before the document is emptied, so it does not hold on to
    // questions that are about to go.
    m_pageView->forgetSelection();
    m_document->resetToNew();
    event->accept();
    MLogFile::addFormatted(programLog(), MLogFile::Information, "Program ending normally.");
}

// Runs for the events of all objects in the application, so each branch tests the event type and
// the watched object early. Returning true swallows the event; what no branch claims goes on to
// the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && watched == m_searchFilter) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            // Moves through the topic list while the focus stays in the filter field. With no
            // current row (-1), Down gives 0 and Up gives -2, clamped to 0; at either end the row
            // stays put. The key is swallowed even when the list is empty.
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            const int last = m_listWidget->count() - 1;
            if (last >= 0)
                m_listWidget->setCurrentRow(qBound(0, m_listWidget->currentRow() + step, last));
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the filter takes the same path as activating the row in the list. With no
            // current row the key is passed on to the field.
            QListWidgetItem* item = m_listWidget->currentItem();
            if (!item)
                return false;
            on_listWidget_itemActivated(item);
            return true;
        }
        // The field takes these keys for its own text; the teacher means the assignment's history.
        const std::pair<QKeySequence::StandardKey, const char*> history[]
            = {{QKeySequence::Undo, actionname::Undo}, {QKeySequence::Redo, actionname::Redo}};
        for (const auto& [keys, name] : history) {
            if (key->matches(keys)) {
                QAction* a = findAction(QString::fromLatin1(name));
                if (a->isEnabled())
                    a->trigger();
                return true;
            }
        }
    }
    // Scrolls to the top or bottom of the whole assignment, whether the scroll area or the page
    // view has the focus.
    if (type == QEvent::KeyPress && (watched == m_scrollArea || watched == m_pageView)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            QScrollBar* bar = m_scrollArea->verticalScrollBar();
            bar->setValue(key->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
            return true;
        }
    }
    // The system sends this event, on macOS for instance, when a document is opened from outside
    // the application. Unsaved work is asked about first, and if maybeSave returns false nothing
    // is loaded. The event is consumed in every case; one without a file name is only logged, with
    // its URL.
    if (type == QEvent::FileOpen) {
        auto* open = static_cast<QFileOpenEvent*>(event);
        const QString file = open->file();
        MLogFile* log = programLog();
        if (file.isEmpty()) {
            if (log) {
                log->add(MLogFile::Information, CString("File open event, file name is empty"), false);
                log->add(MLogFile::Information,
                    CString(QStringLiteral("File open event, url = ") + open->url().toString()), false);
            }
        } else if (m_fileCommands->maybeSave()) {
            if (log)
                log->add(MLogFile::Information,
                    CString(QStringLiteral("File open event, file name = ") + file), false);
            m_fileCommands->loadFile(file);
        }
        return true;
    }
    if (type == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        QAction* freeResponse = setAction(MSetListCommands::SetToFreeResponse);
        // The File menu's mnemonic shares the key: the set command wins.
        if (shortcut->key() == freeResponse->shortcut()
            && (watched == freeResponse || watched == menuBar())) {
            freeResponse->trigger();
            return true;
        }
        QAction* increase = setAction(MSetListCommands::SetIncreaseSpace);
        QAction* questionIncrease = m_pageView->action(MScreenAssignment::IncreaseSpace);
        // Only the first shortcut of each action counts. The key must also have been delivered to
        // that same action, so other shortcuts of either one pass through untouched.
        const bool setKey = watched == increase && shortcut->key() == increase->shortcuts().value(0);
        const bool viewKey
            = watched == questionIncrease && shortcut->key() == questionIncrease->shortcuts().value(0);
        // Without selected questions the page view's key widens the current set instead.
        if ((setKey || viewKey) && m_pageView->selectedQuestions().isEmpty()) {
            increase->trigger();
            return true;
        }
    }
    // Refuses to close the dock, for example by the system's close key while it floats, because
    // the set list and counts have no other place in the window.
    if (type == QEvent::Close && watched == m_dock) {
        event->ignore();
        return true;
    }
    // Events not claimed above still pass through the base window's own filter, so its handling
    // must not be cut off by returning false here.
    return MUndoRedoWindow::eventFilter(watched, event);
}
