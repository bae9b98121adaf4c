/*
 * Builds a modal window whose panes show consecutive questions of a document from m_firstNumber
 * on, and handles toggles, zoom, navigation and regeneration. A slot is a place in that run;
 * m_layout maps it to a pane, and showQuestions fills it from m_candidates first, else from the
 * document, then reapplies the toggles. Regenerate fills m_candidates and enters the candidate
 * state, which Discard, Replace and Add leave. Panes hold plain pointers, so a candidate must
 * leave its pane before it is deleted or handed over. Settings are read late in construction and
 * written at the first close.
 */
#include "document/presentation/mpresentationview.h"

#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "document/presentation/mpresentationviewwidget.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The questions a regeneration may try before it keeps one equal to the current question.
constexpr int kRegenerateAttempts = 20;

// The path is looked up again by each openSettings call, so a change affects the next load or
// save, even of an open window.
QString& settingsFile()
{
    static QString path;
    return path;
}

// An empty path gives the default store of QSettings, any other path an INI file. The group is
// left open on return, so callers' keys land under Isolate and their own groups nest in it, as in
// Isolate/Window/Geometry.
std::unique_ptr<QSettings> openSettings()
{
    auto settings = settingsFile().isEmpty()
        ? std::make_unique<QSettings>()
        : std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    settings->beginGroup(QStringLiteral("Isolate"));
    return settings;
}

// Pane index (TL, TR, BL, BR) of each slot for each layout; layouts past 4 behave as 4.
int paneIndex(int layout, int slot)
{
    // The panes of a column are two indexes apart, so slot 1 goes to pane 2, below slot 0, instead
    // of pane 1 beside it.
    if (layout == 2)
        return slot == 0 ? 0 : 2;
    return slot;
}

// Turns a slider step into a percentage: 0 gives 100, the default 7 gives 219 and the top step 24
// gives 508.
int zoomOf(int value)
{
    return 100 + 17 * value;
}

} // namespace

// Actions and connections must exist before loadSettings, which looks actions up by name and
// relies on the connected slots. m_firstNumber has to be set by then too, because loadSettings
// already shows questions. A null document is allowed and leaves the panes empty.
MPresentationView::MPresentationView(MDocument* document, QWidget* parent, int firstNumber)
    : QMainWindow(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("MPresentationView"));
    setWindowModality(Qt::ApplicationModal);
    resize(1204, 586);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* layout = new QVBoxLayout(central);
    m_splitter3 = new QSplitter(Qt::Horizontal, central);
    m_splitter3->setObjectName(QStringLiteral("splitter_3"));
    m_splitter3->setChildrenCollapsible(false);
    m_splitter = new QSplitter(Qt::Vertical, m_splitter3);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter2 = new QSplitter(Qt::Vertical, m_splitter3);
    m_splitter2->setObjectName(QStringLiteral("splitter_2"));
    m_splitter2->setChildrenCollapsible(false);
    const char* frameNames[] = {"frameTL", "frameTR", "frameBL", "frameBR"};
    const char* paneNames[]
        = {"questionWidgetTL", "questionWidgetTR", "questionWidgetBL", "questionWidgetBR"};
    // Even indexes go to the left column and odd ones to the right, so 0 and 2 stack on the left,
    // 1 and 3 on the right.
    for (int i = 0; i < 4; ++i) {
        QSplitter* column = i % 2 == 0 ? m_splitter : m_splitter2;
        auto* frame = new QFrame(column);
        frame->setObjectName(QString::fromLatin1(frameNames[i]));
        frame->setFrameShape(QFrame::Box);
        frame->setPalette(QPalette(Qt::white));
        frame->setAutoFillBackground(true);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(
            20, frameLayout->contentsMargins().top(), 20, frameLayout->contentsMargins().bottom());
        auto* pane = new MPresentationViewWidget(frame);
        pane->setObjectName(QString::fromLatin1(paneNames[i]));
        pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        frameLayout->addWidget(pane);
        m_frames[size_t(i)] = frame;
        m_panes[size_t(i)] = pane;
    }
    layout->addWidget(m_splitter3);
    setCentralWidget(central);

    m_toolBar = new QToolBar(tr("Tool Bar"), this);
    // saveState and restoreState identify the toolbar by this object name, so renaming it loses
    // the saved position.
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(MPreferences::instance().toolbarIconSize(devicePixelRatioF()));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    QMenu* show = menuBar()->addMenu(tr("Show"));
    menuBar()->installEventFilter(this);

    const QKeySequence none;
    QAction* numbers = makeAction("actionShowNumbers", tr("Question numbers"), tr("Display question numbers"),
        none, true, "office-show-number.ico");
    QAction* directions = makeAction("actionShowDirections", tr("Directions"), tr("Display directions"), none,
        true, "office-show-directions.ico");
    QAction* lines = makeAction("actionShowLines", tr("Lines"), tr("Draw lines for showing work"), none, true,
        "office-show-lines.ico");
    QAction* answers = makeAction("actionShowAnswers", tr("Answers"), tr("Reveal the answers"),
        QKeySequence(Qt::Key_A), true, "office-reveal.ico");
    QAction* autoHide = makeAction("actionAutoHide", tr("Hide answers when questions change"),
        tr("Hide answers when the questions change"), none, true, "office-invisible.ico");
    QAction* regenerate = makeAction("actionRegenerate", tr("regenerate"),
        tr("Generate new questions like these"), none, false, "office-regenerate.ico");
    QAction* discard = makeAction("actionDiscard", tr("Discard"), tr("Discard"), QKeySequence(Qt::Key_Delete),
        false, "office-cancel.ico");
    QAction* replace = makeAction("actionReplace", tr("Replace"), tr("Replace old questions with these"),
        none, false, "office-replace.ico");
    QAction* add = makeAction(
        "actionAdd", tr("Add"), tr("Add these questions to the worksheet"), none, false, "office-plus.ico");
    QAction* previous = makeAction("actionPrevious", tr("Previous"), tr("Previous"),
        QKeySequence(Qt::Key_Left), false, "office-left-arrow.ico");
    QAction* next = makeAction(
        "actionNext", tr("Next"), tr("Next"), QKeySequence(Qt::Key_Right), false, "office-right-arrow.ico");
    QAction* jump = makeAction("actionJump", tr("Jump to question..."), tr("Jump to..."),
        QKeySequence(Qt::Key_Up), false, "office-jump.ico");
    QAction* one = makeAction("actionShowOneQuestion", tr("One question"),
        tr("Display one question at a time"), QKeySequence(Qt::Key_1), true, "office-show-1.ico");
    QAction* twoLR = makeAction("actionShowTwoQuestionsLeftRight", tr("Two questions (left/right)"),
        tr("Display two questions at a time (left/right)"), QKeySequence(Qt::Key_2), true,
        "office-show-2-left-right.ico");
    QAction* twoTB = makeAction("actionShowTwoQuestionsTopBottom", tr("Two questions (top/bottom)"),
        tr("Display two questions at a time (top/bottom)"), none, true, "office-show-2-top-bottom.ico");
    QAction* three = makeAction("actionShowThreeQuestions", tr("Three questions"),
        tr("Display three questions at a time"), QKeySequence(Qt::Key_3), true, "office-show-3.ico");
    QAction* four = makeAction("actionShowFourQuestions", tr("Four questions"),
        tr("Display four questions at a time"), QKeySequence(Qt::Key_4), true, "office-show-4.ico");

    for (QAction* a : {numbers, directions, lines, answers, autoHide}) {
        m_toolBar->addAction(a);
        show->addAction(a);
    }
    m_toolBar->addWidget(new QLabel(QStringLiteral("  "), m_toolBar));
    m_slider = new QSlider(Qt::Horizontal, m_toolBar);
    m_slider->setRange(0, 24);
    m_slider->setMaximumSize(120, 120);
    m_slider->setMinimumWidth(50);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setToolTip(tr("Zoom"));
    m_toolBar->addWidget(m_slider);
    m_toolBar->addSeparator();
    m_toolBar->addAction(regenerate);
    m_toolBar->addSeparator();
    for (QAction* a : {discard, replace, add, previous, jump, next})
        m_toolBar->addAction(a);
    m_toolBar->addSeparator();
    for (QAction* a : {one, twoLR, twoTB, three, four})
        m_toolBar->addAction(a);

    connect(m_slider, &QSlider::valueChanged, this, &MPresentationView::onZoomChanged);
    connect(m_toolBar, &QToolBar::orientationChanged, this, &MPresentationView::onToolbarOrientationChanged);
    connect(numbers, &QAction::toggled, this, &MPresentationView::on_actionShowNumbers_toggled);
    connect(directions, &QAction::toggled, this, &MPresentationView::on_actionShowDirections_toggled);
    connect(lines, &QAction::toggled, this, &MPresentationView::on_actionShowLines_toggled);
    connect(answers, &QAction::toggled, this, &MPresentationView::on_actionShowAnswers_toggled);
    connect(regenerate, &QAction::triggered, this, &MPresentationView::on_actionRegenerate_triggered);
    connect(discard, &QAction::triggered, this, &MPresentationView::on_actionDiscard_triggered);
    connect(replace, &QAction::triggered, this, &MPresentationView::on_actionReplace_triggered);
    connect(add, &QAction::triggered, this, &MPresentationView::on_actionAdd_triggered);
    connect(previous, &QAction::triggered, this, &MPresentationView::on_actionPrevious_triggered);
    connect(next, &QAction::triggered, this, &MPresentationView::on_actionNext_triggered);
    connect(jump, &QAction::triggered, this, &MPresentationView::on_actionJump_triggered);
    // Connected to triggered, not toggled, because setProblemSetup calls setChecked on these
    // actions and toggled would run it again from within. The array order is the layout number.
    const QAction* setups[] = {one, twoLR, twoTB, three, four};
    for (int i = 0; i < 5; ++i)
        connect(setups[i], &QAction::triggered, this, [this, i] { setProblemSetup(i); });

    // Panes write the answers flag into the document's own questions as they paint, so the value
    // found here is kept for closeEvent or the destructor to restore.
    m_answersAtOpening = m_document && m_document->answersRevealed();
    setWindowTitle(QCoreApplication::applicationName());
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    connect(m_splitter, &QSplitter::splitterMoved, this, &MPresentationView::on_splitterMoved);
    connect(m_splitter2, &QSplitter::splitterMoved, this, &MPresentationView::on_splitterMoved);
    m_firstNumber = firstNumber == 0 ? 1 : firstNumber;
    setCandidateState(false);
    loadSettings();
    // The slider emits nothing when the stored step equals its current one, such as 0, so the zoom
    // is passed on once by hand.
    onZoomChanged(m_slider->value());
    updateNavigationActions();
    updateRegenerateAction();
}

// The candidates are members and die before the base class deletes the child panes, so each pane
// has to let go of its question here.
MPresentationView::~MPresentationView()
{
    // The panes must not paint questions that go with the candidates.
    for (MPresentationViewWidget* pane : m_panes)
        pane->setQuestion(nullptr);
    // A window destroyed without closing still gives the document its flag back.
    if (!m_closed && m_document)
        m_document->setAnswersRevealed(m_answersAtOpening);
}

QAction* MPresentationView::makeAction(const char* name, const QString& text, const QString& tip,
    const QKeySequence& key, bool checkable, const char* icon)
{
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(tip);
    a->setShortcut(key);
    a->setCheckable(checkable);
    a->setIcon(QIcon(QStringLiteral(":/res/Toolbar/") + QString::fromLatin1(icon)));
    return a;
}

// Searches the window's children by object name. Callers use the result without a check, so the
// name has to match one given to makeAction exactly.
QAction* MPresentationView::action(const char* objectName) const
{
    return findChild<QAction*>(QString::fromLatin1(objectName));
}

void MPresentationView::setSettingsFile(const QString& path)
{
    settingsFile() = path;
}

// Layouts 1 and 2 both use two slots and differ only in paneIndex. The default also takes any
// other number found in the settings, even a negative one.
int MPresentationView::slotsInUse() const
{
    switch (m_layout) {
    case 0:
        return 1;
    case 1:
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 4;
    }
}

MPresentationViewWidget* MPresentationView::paneOfSlot(int slot) const
{
    return m_panes[size_t(paneIndex(m_layout, slot))];
}

MQuestion* MPresentationView::candidate(int slot) const
{
    return m_candidates[size_t(slot)].get();
}

bool MPresentationView::showingCandidates() const
{
    return action("actionDiscard")->isVisible();
}

// Each setChecked call reaches the panes through a toggled slot, but only when the state changes,
// so showQuestions at the end applies the four pane toggles regardless.
void MPresentationView::loadSettings()
{
    const auto s = openSettings();
    const bool autoHide = s->value(QStringLiteral("AutoHideAnswer"), 1).toInt() != 0;
    // With auto-hide on, answers start hidden whatever was stored: AutoHideAnswer 1 and
    // PrintAnswer 1 give false.
    const bool answers = !autoHide && s->value(QStringLiteral("PrintAnswer"), 0).toInt() != 0;
    setProblemSetup(s->value(QStringLiteral("N-up"), 0).toInt());
    m_slider->setValue(s->value(QStringLiteral("Size"), 7).toInt());
    action("actionShowNumbers")->setChecked(s->value(QStringLiteral("PrintNumber"), 1).toInt() != 0);
    action("actionShowDirections")->setChecked(s->value(QStringLiteral("PrintDirections"), 1).toInt() != 0);
    action("actionShowAnswers")->setChecked(answers);
    action("actionAutoHide")->setChecked(autoHide);
    action("actionShowLines")->setChecked(s->value(QStringLiteral("DrawLines"), 1).toInt() != 0);
    s->beginGroup(QStringLiteral("Window"));
    restoreGeometry(s->value(QStringLiteral("Geometry")).toByteArray());
    restoreState(s->value(QStringLiteral("State")).toByteArray(), 0);
    s->endGroup();
    // A restored state may leave the toolbar hidden, yet navigation, layouts and regeneration have
    // no menu entry. The test is isHidden because isVisible stays false for a child until the
    // window itself is shown.
    if (m_toolBar->isHidden())
        m_toolBar->show();
    if (toolBarArea(m_toolBar) == Qt::NoToolBarArea)
        addToolBar(Qt::TopToolBarArea, m_toolBar);
    showQuestions();
}

// The keys mirror loadSettings, and the version given to saveState must equal the one given to
// restoreState, or the stored state is refused.
void MPresentationView::saveSettings()
{
    const auto s = openSettings();
    const auto flag = [this](const char* name) { return action(name)->isChecked() ? 1 : 0; };
    s->setValue(QStringLiteral("PrintNumber"), flag("actionShowNumbers"));
    s->setValue(QStringLiteral("PrintDirections"), flag("actionShowDirections"));
    s->setValue(QStringLiteral("PrintAnswer"), flag("actionShowAnswers"));
    s->setValue(QStringLiteral("AutoHideAnswer"), flag("actionAutoHide"));
    s->setValue(QStringLiteral("DrawLines"), flag("actionShowLines"));
    s->setValue(QStringLiteral("Size"), m_slider->value());
    s->setValue(QStringLiteral("N-up"), m_layout);
    s->beginGroup(QStringLiteral("Window"));
    s->setValue(QStringLiteral("Geometry"), saveGeometry());
    s->setValue(QStringLiteral("State"), saveState(0));
    s->endGroup();
}

void MPresentationView::onZoomChanged(int value)
{
    for (MPresentationViewWidget* pane : m_panes)
        pane->setZoom(zoomOf(value));
}

// Equal sizes act as proportions, so each splitter shares its room in halves. For setup 2 the
// slots map to panes 0 and 2, so frames 1 and 3 are hidden; frame 0 is used by every layout and is
// not touched.
void MPresentationView::setProblemSetup(int setup)
{
    m_layout = setup;
    for (QSplitter* s : {m_splitter, m_splitter2, m_splitter3})
        s->setSizes({2000, 2000});
    const int used = slotsInUse();
    bool inUse[4] = {false, false, false, false};
    for (int slot = 0; slot < used; ++slot)
        inUse[paneIndex(m_layout, slot)] = true;
    for (int i = 1; i < 4; ++i)
        m_frames[size_t(i)]->setVisible(inUse[i]);
    const char* setups[] = {"actionShowOneQuestion", "actionShowTwoQuestionsLeftRight",
        "actionShowTwoQuestionsTopBottom", "actionShowThreeQuestions", "actionShowFourQuestions"};
    // Keeps the five actions exclusive without an action group, and checks the current one again
    // after a click on it has unchecked it.
    for (int i = 0; i < 5; ++i)
        action(setups[i])->setChecked(i == setup);
    showQuestions();
    updateRegenerateAction();
}

// Keeps the dividers of the two columns level by copying the sizes of the moved one. The column
// comes from sender(), so a direct call, with no sender, does nothing.
void MPresentationView::on_splitterMoved()
{
    auto* from = qobject_cast<QSplitter*>(sender());
    QSplitter* other = from == m_splitter ? m_splitter2 : m_splitter;
    if (!from)
        return;
    const bool blocked = other->blockSignals(true);
    other->setSizes(from->sizes());
    other->blockSignals(blocked);
}

// A number without a question is ignored, which stops the view at either end. The view moves by
// single questions, not by screenfuls: with four panes showing 5 to 8, Next shows 6 to 9.
void MPresentationView::moveTo(int target)
{
    if (!m_document || !m_document->questionByNumber(target))
        return;
    if (action("actionAutoHide")->isChecked() && action("actionShowAnswers")->isChecked())
        action("actionShowAnswers")->setChecked(false);
    m_firstNumber = target;
    showQuestions();
    updateNavigationActions();
    updateRegenerateAction();
}

void MPresentationView::on_actionPrevious_triggered()
{
    moveTo(m_firstNumber - 1);
}

void MPresentationView::on_actionNext_triggered()
{
    moveTo(m_firstNumber + 1);
}

void MPresentationView::jumpTo(int number)
{
    if (number != 0)
        moveTo(number);
}

void MPresentationView::on_actionJump_triggered()
{
    if (!m_document)
        return;
    const int s = m_document->startNumber();
    const int n = m_document->totalQuestionCount();
    // When the dialog is cancelled, getInt returns its initial value, m_firstNumber, so the view
    // stays on the same question.
    const int number = QInputDialog::getInt(this, QCoreApplication::applicationName(),
        tr("Jump to problem # (%1-%2):").arg(s).arg(s + n - 1), m_firstNumber, s, s + n - 1, 1, nullptr,
        Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    jumpTo(number);
}

void MPresentationView::on_actionShowNumbers_toggled(bool checked)
{
    for (MPresentationViewWidget* pane : m_panes)
        pane->setPrintNumber(checked ? 1 : 0);
}

void MPresentationView::on_actionShowLines_toggled(bool checked)
{
    for (MPresentationViewWidget* pane : m_panes)
        pane->showLines(checked ? 1 : 0);
}

void MPresentationView::on_actionShowAnswers_toggled(bool checked)
{
    for (MPresentationViewWidget* pane : m_panes)
        pane->showAnswers(checked ? 1 : 0);
}

// Clears all panes first, so an unused pane or a slot past the last question keeps no old text.
// Directions depend on the question's set, so showQuestions calls this after each change of
// question. The document's question is asked even while a candidate is shown, since both come from
// the same set.
void MPresentationView::on_actionShowDirections_toggled(bool checked)
{
    for (MPresentationViewWidget* pane : m_panes)
        pane->setDirections(CString());
    if (!checked || !m_document)
        return;
    for (int slot = 0; slot < slotsInUse(); ++slot) {
        MQuestion* q = m_document->questionByNumber(m_firstNumber + slot);
        if (MGenerator* set = q ? m_document->generatorOf(q) : nullptr)
            paneOfSlot(slot)->setDirections(set->effectiveDirections());
    }
}

void MPresentationView::onToolbarOrientationChanged(Qt::Orientation orientation)
{
    m_slider->setOrientation(orientation);
    if (orientation == Qt::Vertical) {
        m_slider->setMaximumSize(19, 120);
        m_slider->setMinimumSize(19, 50);
    } else {
        m_slider->setMaximumSize(120, 19);
        m_slider->setMinimumSize(50, 19);
    }
}

// A slot without a candidate falls back to the document, so a question that cannot be regenerated
// stays beside the new ones. Past the last question the lookup gives null and the pane goes blank.
void MPresentationView::showQuestions()
{
    for (int slot = 0; slot < slotsInUse(); ++slot) {
        MQuestion* shown = candidate(slot);
        if (!shown && m_document)
            shown = m_document->questionByNumber(m_firstNumber + slot);
        paneOfSlot(slot)->setQuestion(shown);
    }
    // Called directly, because setChecked with an unchanged state would emit no signal and newly
    // filled panes would miss the settings.
    on_actionShowNumbers_toggled(action("actionShowNumbers")->isChecked());
    on_actionShowAnswers_toggled(action("actionShowAnswers")->isChecked());
    on_actionShowLines_toggled(action("actionShowLines")->isChecked());
    on_actionShowDirections_toggled(action("actionShowDirections")->isChecked());
}

void MPresentationView::updateNavigationActions()
{
    const auto exists = [this](int n) { return m_document && m_document->questionByNumber(n); };
    action("actionPrevious")->setEnabled(exists(m_firstNumber - 1));
    action("actionNext")->setEnabled(exists(m_firstNumber + 1));
    action("actionJump")->setEnabled(m_document && m_document->totalQuestionCount() > 1);
}

// False without a question, document or set, and for read-only and custom sets. The same test
// enables the action and picks the slots in on_actionRegenerate_triggered.
bool MPresentationView::canRegenerate(MQuestion* q) const
{
    MGenerator* set = q && m_document ? m_document->generatorOf(q) : nullptr;
    return set && !dynamic_cast<MReadOnlyGenerator*>(set) && !docops::isCustomQuestionSet(*set);
}

void MPresentationView::updateRegenerateAction()
{
    bool any = false;
    for (int slot = 0; slot < slotsInUse() && !any; ++slot)
        any = canRegenerate(m_document ? m_document->questionByNumber(m_firstNumber + slot) : nullptr);
    action("actionRegenerate")->setEnabled(any);
}

// Hiding an action also disables its shortcut. With navigation and layout actions hidden, the user
// cannot change m_firstNumber or m_layout, so candidates keep matching the slots they were made
// for.
void MPresentationView::setCandidateState(bool candidates)
{
    for (const char* name : {"actionDiscard", "actionReplace", "actionAdd"})
        action(name)->setVisible(candidates);
    for (const char* name : {"actionPrevious", "actionNext", "actionJump", "actionShowOneQuestion",
             "actionShowTwoQuestionsLeftRight", "actionShowTwoQuestionsTopBottom", "actionShowThreeQuestions",
             "actionShowFourQuestions"})
        action(name)->setVisible(!candidates);
}

// Compares every pane with every candidate, whatever the layout, and empties the panes before a
// question is deleted. Discard follows with showQuestions to fill them again.
void MPresentationView::clearCandidates()
{
    for (MPresentationViewWidget* pane : m_panes)
        for (const auto& c : m_candidates)
            if (c && pane->question() == c.get())
                pane->setQuestion(nullptr);
    for (auto& c : m_candidates)
        c.reset();
}

// Pressed again while candidates are shown, this replaces them. Each new one is still compared
// with the document's question, not with the previous candidate. Slots whose set cannot generate
// are skipped.
void MPresentationView::on_actionRegenerate_triggered()
{
    if (!m_document)
        return;
    setCandidateState(true);
    for (int slot = 0; slot < slotsInUse(); ++slot) {
        MQuestion* current = m_document->questionByNumber(m_firstNumber + slot);
        if (!canRegenerate(current))
            continue;
        MGenerator* set = m_document->generatorOf(current);
        for (int attempt = 0; attempt < kRegenerateAttempts; ++attempt) {
            // The reset below deletes the previous candidate, so the pane has to drop it first.
            if (paneOfSlot(slot)->question() == m_candidates[size_t(slot)].get())
                paneOfSlot(slot)->setQuestion(nullptr);
            m_candidates[size_t(slot)].reset(set->generateOne());
            MQuestion* made = m_candidates[size_t(slot)].get();
            // A failed generation uses up an attempt. If the final one fails, the slot stays empty
            // and showQuestions shows the document's question.
            if (!made)
                continue;
            // The candidate is not in the document, so it gets its slot's number by hand: first
            // number 5 and slot 2 give 7.
            made->setNumber(m_firstNumber + slot);
            if (!made->sameDuplicateKey(*current))
                break;
        }
    }
    if (action("actionAutoHide")->isChecked() && action("actionShowAnswers")->isChecked())
        action("actionShowAnswers")->setChecked(false);
    showQuestions();
}

void MPresentationView::on_actionDiscard_triggered()
{
    setCandidateState(false);
    clearCandidates();
    showQuestions();
}

// Hands each candidate to the set of the question with its number. All four slots are tried and
// empty ones skipped. Unlike Add, this does no renumbering, as each candidate already has the
// number of the question it replaces.
void MPresentationView::on_actionReplace_triggered()
{
    setCandidateState(false);
    if (!m_document)
        return;
    // Read before questions change hands and set on the whole document afterwards, so the new ones
    // get the same flag.
    const bool shown = m_document->answersRevealed();
    for (int slot = 0; slot < 4; ++slot) {
        std::unique_ptr<MQuestion>& c = m_candidates[size_t(slot)];
        if (!c)
            continue;
        if (paneOfSlot(slot)->question() == c.get())
            paneOfSlot(slot)->setQuestion(nullptr);
        MQuestion* old = m_document->questionByNumber(m_firstNumber + slot);
        MGenerator* set = old ? m_document->generatorOf(old) : nullptr;
        // Ownership follows the return value: on true the set keeps the question, so it is
        // released here; on false, or with no set, it is deleted.
        if (set && set->replaceQuestion(old, c.get()))
            c.release();
        else
            c.reset();
    }
    m_document->setAnswersRevealed(shown);
    m_document->setModified(true);
    showQuestions();
}

void MPresentationView::on_actionAdd_triggered()
{
    setCandidateState(false);
    if (!m_document)
        return;
    const bool shown = m_document->answersRevealed();
    for (int slot = 0; slot < 4; ++slot) {
        std::unique_ptr<MQuestion>& c = m_candidates[size_t(slot)];
        if (!c)
            continue;
        if (paneOfSlot(slot)->question() == c.get())
            paneOfSlot(slot)->setQuestion(nullptr);
        // The lookup needs the numbers as they were when the candidates were made, so renumbering
        // waits until the loop is done.
        MQuestion* old = m_document->questionByNumber(m_firstNumber + slot);
        MGenerator* set = old ? m_document->generatorOf(old) : nullptr;
        if (set && set->acceptQuestion(c.get()))
            c.release();
        else
            c.reset();
    }
    m_document->setAnswersRevealed(shown);
    m_document->renumberQuestions();
    m_document->setModified(true);
    showQuestions();
    updateNavigationActions();
}

// A menu bar that keeps focus with no menu active would hold back keys meant for the window, so
// its next paint returns the focus. The event is still passed on, so the bar gets painted.
bool MPresentationView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::Paint && menuBar()->hasFocus()
        && !menuBar()->activeAction())
        setFocus(Qt::OtherFocusReason);
    return QMainWindow::eventFilter(watched, event);
}

// Gets the keys no shortcut has taken; plain arrows belong to Previous and Next, so zooming with
// arrows needs Alt. The slider clamps at 0 and 24, and a step is 17 points, for example 219 to 236
// percent.
void MPresentationView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (key == Qt::Key_Escape)
        close();
    else if (key == Qt::Key_Plus || key == Qt::Key_Equal || (alt && key == Qt::Key_Right))
        m_slider->setValue(m_slider->value() + 1);
    else if (key == Qt::Key_Minus || (alt && key == Qt::Key_Left))
        m_slider->setValue(m_slider->value() - 1);
    QMainWindow::keyPressEvent(event);
}

// The work is done once, however often the window is closed, and m_closed tells the destructor
// that the answers flag is already back.
void MPresentationView::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        saveSettings();
        if (m_document)
            m_document->setAnswersRevealed(m_answersAtOpening);
        clearCandidates();
    }
    event->accept();
}
