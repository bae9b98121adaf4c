/*
 * Runs the form where a teacher types a question, its answer and up to four wrong choices, with a
 * live example. exchangeData moves values between controls and the settings members. A keystroke
 * goes through textEdited to a timer, then to optionsChanged, which checks the texts, redraws the
 * example and sets the next delay from the time that took; done repeats the check before
 * accepting. The Symbol and Math menus are built at the first show and write into the field that
 * last lost focus. Field 0 is the question, and field n + 1 belongs to slot n.
 */
#include "mcustomquestionoptions.h"

#include "custom/maddgraphdialogs.h"
#include "custom/mgraphicons.h"
#include "custom/mmathtextwidgets.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/mhelp.h"
#include "notation/mmathlist.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cmath>

namespace {

constexpr int kMenuIconSide = 32;
// A refresh slower than this makes the next one wait for a pause in the typing: while it runs no
// keystroke is taken, and most of them would only start another.  The slower the refresh, the
// longer the pause it waits for, up to a second.
constexpr qint64 kQuickRefreshMs = 40;
constexpr qint64 kShortestPauseMs = 250;
constexpr qint64 kLongestPauseMs = 1000;

// The last two samples shown, for the whole run: the next one differs from both.
int g_lastExample = 0;
int g_exampleBefore = 0;

struct Sample
{
    const char* question;
    const char* answer;
    const char* choices[4];
};

// Number r of the Example button is entry r - 1. The tenth entry must stay last, because
// showExample adds its graph when r is 10, and the array size must agree with the range drawn in
// on_example_clicked.
const Sample kSamples[10] = {
    {"If today were Friday, then what day would it be in 100 days?", "Sunday",
        {"Monday", "Tuesday", "Wednesday", "Thursday"}},
    {"A group of friends goes to a baseball game.  They sit in seats 57 through 70.  How many are in the "
     "group?",
        "14", {"11", "12", "13", "15"}},
    {"[-2] is an example of a whole number.", "False", {"True", "", "", ""}},
    {"Mr. Varne's old-fashioned clock is broken and the hands don't move at all.  How many times does it "
     "show the correct time each day?",
        "2", {"0", "1", "3", "4"}},
    {"When rounding to the nearest whole number, what is the smallest number that rounds to 82?", "81.5",
        {"81", "82.4", "82.49999", "81.9"}},
    {"What are the odd coefficients of [2xxx + 9y + 7 + x]", "9, 1", {"2, 9, 7, 1", "9, 7, 1", "3", "9, 3"}},
    {"Is the following an expression, equation, or inequality: [2x-8 >= 0]", "Inequality",
        {"Expression", "Equation", "", ""}},
    {"[4] is between [-sqrt(9)] and [3^2]", "True", {"False", "", "", ""}},
    {"In what quadrant is [(-2, 10)]?", "Second", {"First", "Third", "Fourth", ""}},
    {"Draw the image of the circle after reflecting it across the line given.", "", {"", "", "", ""}},
};

// Keys of templateTable in the order the menus show them. A key that the table lacks is passed
// over by buildMenus.
const int kSymbolKeys[] = {0, 1, 2, 3, 4, 73, 74, 75, 76, 77};
const int kRelationKeys[] = {17, 18, 19, 51, 52};

bool isMathsTemplate(const QString& text)
{
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

int roundedSide(double v)
{
    return int(std::lround(v));
}

// Draws a picture larger than the target on a canvas of the target's proportions, then shrinks it.
QPixmap fitted(const QSize& target, const QSizeF& content, const std::function<void(QPainter&, QSize)>& paint)
{
    QSize canvas = target;
    if (content.width() > target.width() || content.height() > target.height()) {
        // For a 32 by 32 target and content of 64 by 16 the larger ratio, 2, counts: the canvas
        // becomes 64 by 64 and is halved at the end, so both directions shrink alike.
        const double scale = qMax(content.width() / target.width(), content.height() / target.height());
        canvas = QSize(roundedSide(target.width() * scale), roundedSide(target.height() * scale));
    }
    QPixmap pixmap(canvas);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is scaled or returned.
        QPainter painter(&pixmap);
        paint(painter, canvas);
    }
    if (canvas != target)
        pixmap = pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

// Makes either kind of graph button: checkable gives the switch that adds a graph, not checkable
// gives the configure button, which starts disabled until its switch is turned on.
QToolButton* graphButton(QWidget* parent, const char* name, const QString& tip, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setCheckable(checkable);
    button->setIcon(checkable ? graphicons::addGraphIcon() : graphicons::configureIcon());
    button->setIconSize(QSize(16, 16));
    if (!checkable) {
        button->setText(QStringLiteral("..."));
        button->setEnabled(false);
    }
    return button;
}

} // namespace

// Maps a key to a menu name and the text it inserts. The table is built at the first call and
// kept, so its names stay in the language in force at that moment.
const QHash<int, QPair<QString, QString>>& MCustomQuestionOptions::templateTable()
{
    static const QHash<int, QPair<QString, QString>> table = [] {
        auto name
            = [](const char* text) { return QCoreApplication::translate("MCustomQuestionOptions", text); };
        QHash<int, QPair<QString, QString>> t;
        t.insert(0, {name("Division"), QString::fromUtf8("\u00F7")});
        t.insert(1, {name("Multiplication"), QString::fromUtf8("\u00D7")});
        t.insert(2, {name("Multiplication"), QString::fromUtf8("\u00B7")});
        t.insert(3, {name("Degrees"), QString::fromUtf8("\u00B0")});
        t.insert(4, {name("Cents"), QString::fromUtf8("\u00A2")});
        t.insert(73, {name("Plus or minus"), QString::fromUtf8("\u00B1")});
        t.insert(74, {name("Right Arrow"), QString::fromUtf8("\u2192")});
        t.insert(75, {name("Left Arrow"), QString::fromUtf8("\u2190")});
        t.insert(76, {name("Up Arrow"), QString::fromUtf8("\u2191")});
        t.insert(77, {name("Down Arrow"), QString::fromUtf8("\u2193")});
        t.insert(17, {name("Equation"), QStringLiteral("[y = x + 1]")});
        t.insert(18, {name("Inequality"), QStringLiteral("[x >= 2]")});
        t.insert(19, {name("Compound inequality"), QStringLiteral("[1 < x and x <= 3]")});
        t.insert(51, {name("Approximation"), QStringLiteral("[x ~= 5]")});
        t.insert(52, {name("Not equal"), QStringLiteral("[x <> y]")});
        t.insert(20, {name("Absolute value"), QStringLiteral("[abs( x )]")});
        t.insert(30, {name("Square root"), QStringLiteral("[sqrt( x )]")});
        t.insert(43, {name("Ordered pair"), QStringLiteral("[( x, y )]")});
        t.insert(46, {name("Blank line"), QStringLiteral("[BLANK]")});
        t.insert(47, {name("Pi"), QStringLiteral("[PI]")});
        return t;
    }();
    return table;
}

// Paints the menu picture in device pixels, so the side is 32 times the ratio; the ratio is set on
// the pixmap at the end so that it still counts as 32 by 32 units.
QIcon MCustomQuestionOptions::templateIcon(const QString& text, int ratio)
{
    const QSize target(kMenuIconSide * ratio, kMenuIconSide * ratio);
    QPixmap pixmap;
    if (isMathsTemplate(text)) {
        MMathList list;
        list.setBracketText(CString(text), 8640, nullptr);
        const MIntRect ink = list.inkRect();
        // Twips to pixels of a 96-dpi picture at the ratio.
        const double perTwip = 96.0 / 1440.0 * ratio;
        const double inkWidth = qAbs(ink.right - ink.left) * perTwip;
        const double inkHeight = qAbs(ink.top - ink.bottom) * perTwip;
        pixmap = fitted(target, QSizeF(inkWidth, inkHeight), [&](QPainter& painter, QSize canvas) {
            setupPainter(&painter, 0, canvas.width() / double(target.width()) * ratio);
            const double twipsPerPixel = 1440.0 / 96.0 / (canvas.width() / double(target.width()) * ratio);
            const int canvasW = roundedSide(canvas.width() * twipsPerPixel);
            const int canvasH = roundedSide(canvas.height() * twipsPerPixel);
            const int inkW = qAbs(ink.right - ink.left);
            const int inkH = qAbs(ink.top - ink.bottom);
            const int inkTop = qMax(ink.top, ink.bottom);
            // Centres the ink, allowing for where it starts. On a canvas of 480 twips, ink 240
            // wide with its left at 20 gets x = 120 - 20 = 100. Heights grow upwards, so with its
            // top at 180 and 240 high, y = -120 - 180 = -300.
            MIntPoint origin(
                (canvasW - inkW) / 2 - qMin(ink.left, ink.right), -(canvasH - inkH) / 2 - inkTop);
            list.draw(&painter, origin, 0);
        });
    } else {
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * ratio);
        const QFontMetrics metrics(font);
        const QSizeF content(metrics.horizontalAdvance(text), metrics.height());
        pixmap = fitted(target, content, [&](QPainter& painter, QSize canvas) {
            painter.setFont(font);
            painter.drawText(QRect(QPoint(0, 0), canvas), Qt::AlignCenter, text);
        });
    }
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

// The order counts: the widgets must exist before anything is sized, filtered or connected, and
// the timer must exist before a handler that stops or starts it can run.
MCustomQuestionOptions::MCustomQuestionOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    setExampleCount(1);
    buildForm();
    const qreal ratio = devicePixelRatioF();
    // A scale of 1.5 rounds to 2 and 1.25 to 1; a ratio that is not positive counts as 1.
    useDevicePixelRatio(ratio > 0 ? qMax(1, int(std::lround(ratio))) : 1);
    m_editors[0]->setMinimumLines(5);
    m_editors[0]->setMaximumLines(8);
    templateTable();
    for (MResizingPlainTextEdit* e : m_editors)
        e->installEventFilter(this);
    if (directionsEdit())
        directionsEdit()->installEventFilter(this);
    // toggled also fires when code changes a switch, so the configure buttons follow loaded
    // settings as well as clicks.
    for (int f = 0; f <= kSlots; ++f)
        connect(m_hasGraph[f], &QToolButton::toggled, m_config[f], &QWidget::setEnabled);
    m_editors[0]->setPlaceholderText(tr("Question"));
    m_editors[1]->setPlaceholderText(tr("Answer"));
    for (int i = 0; i < 4; ++i)
        m_editors[2 + i]->setPlaceholderText(tr("Wrong choice %1").arg(i + 1));
    for (int f = 0; f <= kSlots; ++f)
        m_highlighters[f] = new MMathTextSyntaxHighlighter(m_editors[f]->document());
    initCommonControls();
    // Typing before the first show regenerates nothing; the first show connects the editors.
    disconnectPlainTextEdits();
    // clicked, unlike toggled, does not fire when code sets a switch, so filling the switches from
    // the settings does not start another refresh.
    for (QToolButton* b : m_hasGraph)
        connect(b, &QToolButton::clicked, this, &MCustomQuestionOptions::optionsChanged);
    // Joins slots such as on_example_clicked to child widgets by object name, so it must follow
    // buildForm, and a renamed widget loses its slot.
    QMetaObject::connectSlotsByName(this);
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(0);
    connect(m_refreshTimer, &QTimer::timeout, this, &MCustomQuestionOptions::optionsChanged);
    resize(800, 700);
    m_editors[0]->setFocus();
}

// The two menus have no parent and setMenu does not take them over, so they are freed here. The
// Relations submenu belongs to the dialog.
MCustomQuestionOptions::~MCustomQuestionOptions()
{
    delete m_symbolMenu;
    delete m_mathMenu;
}

// Creates the controls and lays them out. The object names are more than labels:
// connectSlotsByName finds the matching clicked slots through them.
void MCustomQuestionOptions::buildForm()
{
    setWindowTitle(tr("Custom Question"));
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 10);
    columns->addLayout(right, 11);

    auto* buttonFrame = new QFrame(this);
    auto* buttons = new QHBoxLayout(buttonFrame);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto button = [this, buttons, buttonFrame](const char* name, const QString& text) {
        auto* b = new QPushButton(text, buttonFrame);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_example = button("example", tr("Example"));
    button("help", tr("Help"));
    buttons->addStretch();
    button("ok", tr("OK"));
    button("addContinue", tr("Add && Continue"));
    button("cancel", tr("Cancel"));
    left->addWidget(buttonFrame);

    auto* type = new QGroupBox(tr("Question Type"), this);
    type->setObjectName(QStringLiteral("typeGroup"));
    auto* typeLayout = new QHBoxLayout(type);
    m_freeResponse = new QRadioButton(tr("&Free response"), type);
    m_freeResponse->setObjectName(QStringLiteral("freeResponse"));
    m_freeResponse->setChecked(true);
    auto* multiple = new QRadioButton(tr("Multiple &choice"), type);
    multiple->setObjectName(QStringLiteral("multipleChoice"));
    typeLayout->addWidget(m_freeResponse);
    typeLayout->addWidget(multiple);
    left->addWidget(type);

    auto* commands = new QHBoxLayout;
    m_insertSymbol = new QPushButton(tr("Symbol"), this);
    m_insertSymbol->setObjectName(QStringLiteral("insertSymbol"));
    m_insertMath = new QPushButton(tr("Math"), this);
    m_insertMath->setObjectName(QStringLiteral("insertMath"));
    m_wrapping = new QComboBox(this);
    m_wrapping->setObjectName(QStringLiteral("wrapping"));
    // The index is the value of wrapWholePage, 0 for half and 1 for whole, so the two entries must
    // keep this order.
    m_wrapping->addItems({tr("Wrap to half-page"), tr("Wrap to whole page")});
    m_hasGraph[0] = graphButton(this, "addGraph", tr("Add/remove a graph to the question"), true);
    m_config[0] = graphButton(this, "configGraph", tr("Configure the graph that's in the question"), false);
    commands->addWidget(m_insertSymbol);
    commands->addWidget(m_insertMath);
    commands->addStretch();
    commands->addWidget(m_wrapping);
    commands->addStretch();
    commands->addWidget(m_hasGraph[0]);
    commands->addWidget(m_config[0]);
    left->addLayout(commands);

    auto editor = [this](const char* name) {
        auto* e = new MResizingPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxBytes(kMaxTextBytes);
        e->setTabChangesFocus(true);
        return e;
    };
    m_editors[0] = editor("questionText");
    left->addWidget(m_editors[0]);
    left->addStretch();

    // Builds the line of one answer or choice: text, graph switch and configure button, stored
    // under the same field number so that the loops over fields reach all three.
    auto row = [this](QGroupBox* group, QVBoxLayout* layout, int field, const char* text, const char* has,
                   const char* config, const QString& hasTip, const QString& configTip) {
        auto* line = new QHBoxLayout;
        m_editors[field] = new MResizingPlainTextEdit(group);
        m_editors[field]->setObjectName(QString::fromLatin1(text));
        m_editors[field]->setMaxBytes(kMaxTextBytes);
        m_editors[field]->setTabChangesFocus(true);
        m_hasGraph[field] = graphButton(group, has, hasTip, true);
        m_config[field] = graphButton(group, config, configTip, false);
        line->addWidget(m_editors[field]);
        line->addWidget(m_hasGraph[field], 0, Qt::AlignTop);
        line->addWidget(m_config[field], 0, Qt::AlignTop);
        layout->addLayout(line);
    };
    auto* answer = new QGroupBox(tr("Answer"), this);
    auto* answerLayout = new QVBoxLayout(answer);
    row(answer, answerLayout, 1, "answerText", "answerHasGraph", "answerConfigGraph",
        tr("Add/remove a graph to the answer"), tr("Configure the graph that's in this choice"));
    right->addWidget(answer);
    auto* choices = new QGroupBox(tr("Choices"), this);
    auto* choicesLayout = new QVBoxLayout(choices);
    const char* names[4][3] = {{"choiceAText", "choiceAHasGraph", "choiceAConfigGraph"},
        {"choiceBText", "choiceBHasGraph", "choiceBConfigGraph"},
        {"choiceCText", "choiceCHasGraph", "choiceCConfigGraph"},
        {"choiceDText", "choiceDHasGraph", "choiceDConfigGraph"}};
    // Choice i goes to field 2 + i, after the question and the answer, so choice D is field 5.
    for (int i = 0; i < 4; ++i)
        row(choices, choicesLayout, 2 + i, names[i][0], names[i][1], names[i][2],
            tr("Add/remove a graph to this choice"), tr("Configure the graph that's in this choice"));
    right->addWidget(choices);
    right->addStretch();

    auto* problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("problem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("QLabel{color:#b00000;}"));
    problem->hide();
    m_problemLabel = problem;
    outer->addWidget(problem);
    auto* directions = new QLineEdit(this);
    directions->setObjectName(QStringLiteral("directions"));
    directions->setPlaceholderText(tr("Directions"));
    outer->addWidget(directions);
    auto* preview = new QScrollArea(this);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setMinimumWidth(450);
    outer->addWidget(preview, 1);
}

QToolButton* MCustomQuestionOptions::hasGraphButton(int field) const
{
    return field >= 0 && field <= kSlots ? m_hasGraph[field] : nullptr;
}

// buildMenus uses the stored ratio when it draws the menu pictures, so a change after the first
// show does not reach them.
void MCustomQuestionOptions::useDevicePixelRatio(int ratio)
{
    m_devicePixelRatio = qMax(1, ratio);
    // All twelve graph buttons, the switches and the configure buttons alike.
    const QSize side = m_devicePixelRatio == 2 ? QSize(15, 15) : QSize(16, 16);
    for (int f = 0; f <= kSlots; ++f) {
        m_hasGraph[f]->setIconSize(side);
        m_config[f]->setIconSize(side);
    }
}

QToolButton* MCustomQuestionOptions::configButton(int field) const
{
    return field >= 0 && field <= kSlots ? m_config[field] : nullptr;
}

// With fromControls true the controls are read into the members; with false the members fill the
// controls. The graphs themselves are not exchanged here, just their switches; the handlers of the
// configure buttons write the graphs to the members directly.
void MCustomQuestionOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, multipleChoice);
    exchangeComboIndex(fromControls, m_wrapping, wrapWholePage);
    exchangePlainTextCString(fromControls, m_editors[0], questionText);
    for (int slot = 0; slot < kSlots; ++slot)
        exchangePlainTextCString(fromControls, m_editors[slot + 1], slotText(slot));
    exchangeCheckBoxInt(fromControls, m_hasGraph[0], questionHasGraph);
    for (int slot = 0; slot < kSlots; ++slot)
        exchangeCheckBoxInt(fromControls, m_hasGraph[slot + 1], slotHasGraph(slot));
}

void MCustomQuestionOptions::showEvent(QShowEvent* event)
{
    buildMenus();
    if (lastModified.isValid())
        setWindowTitle(tr("%1 (Modified)").arg(QGuiApplication::applicationDisplayName()));
    if (!m_textsConnected) {
        for (MResizingPlainTextEdit* e : m_editors)
            connect(e, &QPlainTextEdit::textChanged, this, &MCustomQuestionOptions::textEdited,
                Qt::UniqueConnection);
        m_textsConnected = true;
    }
    MQueryOptions::showEvent(event);
}

void MCustomQuestionOptions::hideEvent(QHideEvent* event)
{
    // Nobody sees an example of a closed editor; the next show makes a new one.
    m_refreshTimer->stop();
    MQueryOptions::hideEvent(event);
}

// Edit mode hides the example button, the directions, the wrapping and the graph buttons, in line
// with canEditQuestion, which refuses a question with a graph.
void MCustomQuestionOptions::refreshOnShow()
{
    setQuantity(1);
    m_editors[0]->setFocus();
    const bool shown = !m_editMode;
    if (m_editMode)
        m_wrapping->setCurrentIndex(1);
    QWidget* hidden[] = {m_example, directionsEdit(), m_wrapping};
    for (QWidget* w : hidden)
        if (w)
            w->setVisible(shown);
    for (int f = 0; f <= kSlots; ++f) {
        m_hasGraph[f]->setVisible(shown);
        m_config[f]->setVisible(shown);
    }
    optionsChanged();
}

void MCustomQuestionOptions::textEdited()
{
    // The members follow every keystroke (the menus and OK read them); the checks and the example,
    // which lay the whole text out, wait for the event loop.
    syncData(true);
    // Starting a running timer begins its wait again, so keystrokes closer together than the delay
    // lead to one refresh after the last of them.
    m_refreshTimer->start();
}

bool MCustomQuestionOptions::exampleRefreshPending() const
{
    return m_refreshTimer->isActive();
}

void MCustomQuestionOptions::refreshPendingExample()
{
    if (m_refreshTimer->isActive())
        optionsChanged();
}

void MCustomQuestionOptions::optionsChanged()
{
    m_refreshTimer->stop();
    syncData(true);
    QElapsedTimer clock;
    clock.start();
    // A text past the limits is not laid out for the example: that is where the time would go.
    if (checkTexts(false) || !m_overlong)
        updateExamples();
    const qint64 took = clock.elapsed();
    // The delay is for the next keystroke. A refresh of 30 ms gives 0, one of 120 ms gives 250,
    // one of 600 ms gives 600 and one of 3000 ms gives 1000.
    m_refreshTimer->setInterval(
        took < kQuickRefreshMs ? 0 : int(qBound(kShortestPauseMs, took, kLongestPauseMs)));
}

QString MCustomQuestionOptions::problemText() const
{
    return static_cast<QLabel*>(m_problemLabel)->text();
}

// Looks at the members, so the caller must have read the controls first. Overlong texts are looked
// for before unread parts, and the first fault found is shown in the label; true means none was
// found. moveCursor is for a refused OK and not for typing, where it would pull the cursor away.
bool MCustomQuestionOptions::checkTexts(bool moveCursor)
{
    auto* label = static_cast<QLabel*>(m_problemLabel);
    QString message;
    int field = firstOverlongText(&message, moveCursor);
    m_overlong = field >= 0;
    if (!m_overlong)
        field = firstUnreadText(&message);
    if (field < 0) {
        label->clear();
        label->hide();
        return true;
    }
    label->setText(message);
    label->show();
    if (moveCursor && m_overlong) {
        m_editors[field]->setFocus();
    } else if (moveCursor) {
        const CString& text = field == 0 ? questionText : slotText(field - 1);
        int line = 1, column = 1;
        findUnreadBracketPart(text, &line, &column, nullptr);
        MResizingPlainTextEdit* e = m_editors[field];
        const QTextBlock block = e->document()->findBlockByNumber(line - 1);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column - 1);
        e->setTextCursor(cursor);
        e->setFocus();
    }
    return false;
}

// OK and Add & Continue are held back until the texts pass; other results, such as Cancel, close
// without a check. Returning before the base class's done is what keeps the form open.
void MCustomQuestionOptions::done(int result)
{
    if (result == QDialog::Accepted || result == AddAndContinueResult) {
        syncData(true);
        if (!checkTexts(true)) {
            // The editor stays open on the refusal, so what the typing left waiting is shown.
            refreshPendingExample();
            return;
        }
    }
    // A refresh still waiting must not run on a form that has closed.
    m_refreshTimer->stop();
    MQueryOptions::done(result);
}

// Going to another control, such as a menu button, takes the focus away from the text, so the
// field is noted as it loses it. Returning false lets the event go on to the widget.
bool MCustomQuestionOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (MResizingPlainTextEdit* e : m_editors)
            if (watched == e)
                m_insertionTarget = e;
        if (directionsEdit() && watched == directionsEdit())
            m_insertionTarget = directionsEdit();
    }
    return false;
}

void MCustomQuestionOptions::buildMenus()
{
    if (m_mathMenu)
        return;
    const auto& table = templateTable();
    auto add = [&](QMenu* menu, int key) {
        const auto it = table.constFind(key);
        if (it == table.constEnd())
            return;
        const QString& text = it->second;
        QAction* action = menu->addAction(it->first);
        // insertMathAction reads the text back from here, so one slot serves all the entries.
        action->setData(text);
        action->setIcon(templateIcon(text, m_devicePixelRatio));
    };
    m_symbolMenu = new QMenu;
    m_symbolMenu->setStyle(MBiggerIconProxyStyle::shared());
    for (int key : kSymbolKeys)
        add(m_symbolMenu, key);
    m_mathMenu = new QMenu;
    m_mathMenu->setStyle(MBiggerIconProxyStyle::shared());
    auto* relations = new QMenu(tr("Relations"), this);
    relations->setStyle(MBiggerIconProxyStyle::shared());
    for (int key : kRelationKeys)
        add(relations, key);
    m_mathMenu->addMenu(relations);
    m_mathMenu->addSeparator();
    add(m_mathMenu, 20);
    add(m_mathMenu, 30);
    m_mathMenu->addSeparator();
    add(m_mathMenu, 43);
    m_mathMenu->addSeparator();
    add(m_mathMenu, 46);
    add(m_mathMenu, 47);
    m_insertSymbol->setMenu(m_symbolMenu);
    m_insertMath->setMenu(m_mathMenu);
    connect(m_symbolMenu, &QMenu::triggered, this, &MCustomQuestionOptions::insertMathAction);
    // QMenu passes a submenu's choice up to the menu above it, so the Relations entries arrive
    // here as well; connecting that submenu too would insert their text twice.
    connect(m_mathMenu, &QMenu::triggered, this, &MCustomQuestionOptions::insertMathAction);
}

// Does nothing until a field has lost the focus once. The text goes in at the cursor, in place of
// a selection if there is one, and the focus returns to the field so that typing can go on.
void MCustomQuestionOptions::insertMathAction(QAction* action)
{
    if (!m_insertionTarget || !action)
        return;
    const QString text = action->data().toString();
    if (auto* line = qobject_cast<QLineEdit*>(m_insertionTarget))
        line->insert(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(m_insertionTarget))
        edit->insertPlainText(text);
    m_insertionTarget->setFocus(Qt::OtherFocusReason);
}

void MCustomQuestionOptions::on_configGraph_clicked()
{
    MAddGraphToQuestionDlg dialog(this);
    dialog.setGraph(questionGraph);
    if (dialog.exec() == QDialog::Accepted) {
        // The graph has no control that syncData could read, so it is put straight into the member
        // and the example is redrawn. That redraw covers a refresh still waiting, so the timer is
        // stopped.
        questionGraph = dialog.graph();
        m_refreshTimer->stop();
        updateExamples();
    }
}

// Slot 0 is the answer and 1 to 4 are choices A to D; the five handlers below pass these numbers.
// Cancelling leaves the stored graph alone.
void MCustomQuestionOptions::configureChoiceGraph(int slot)
{
    MAddGraphToChoiceDlg dialog(this);
    dialog.setGraph(slotGraph(slot));
    if (dialog.exec() == QDialog::Accepted) {
        slotGraph(slot) = dialog.graph();
        m_refreshTimer->stop();
        updateExamples();
    }
}

void MCustomQuestionOptions::on_answerConfigGraph_clicked()
{
    configureChoiceGraph(0);
}

void MCustomQuestionOptions::on_choiceAConfigGraph_clicked()
{
    configureChoiceGraph(1);
}

void MCustomQuestionOptions::on_choiceBConfigGraph_clicked()
{
    configureChoiceGraph(2);
}

void MCustomQuestionOptions::on_choiceCConfigGraph_clicked()
{
    configureChoiceGraph(3);
}

void MCustomQuestionOptions::on_choiceDConfigGraph_clicked()
{
    configureChoiceGraph(4);
}

// Draws until the number differs from the last two, which rule out at most two of the ten.
void MCustomQuestionOptions::on_example_clicked()
{
    int r = 0;
    do
        r = randomInt(1, 10);
    while (r == g_lastExample || r == g_exampleBefore);
    // The older value must be moved first. After 7 and then 3, a draw of 5 leaves 3 as the one
    // before and 5 as the last, so 7 may come again.
    g_exampleBefore = g_lastExample;
    g_lastExample = r;
    showExample(r);
}

// Replaces the texts and switches with those of sample r; a number outside 1 to 10 changes
// nothing. Graph contents are kept, though switched off, except for sample 10, which resets them.
void MCustomQuestionOptions::showExample(int r)
{
    if (r < 1 || r > 10)
        return;
    questionHasGraph = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        slotHasGraph(slot) = 0;
        slotText(slot) = CString();
    }
    if (directionsEdit())
        directionsEdit()->clear();
    const Sample& s = kSamples[r - 1];
    questionText = CString(s.question);
    answerText = CString(s.answer);
    for (int i = 0; i < 4; ++i)
        choiceText[i] = CString(s.choices[i]);
    if (r == 10) {
        questionGraph.reset();
        for (int slot = 0; slot < kSlots; ++slot)
            slotGraph(slot).reset();
        MGraphSettings& frame = questionGraph.settings;
        frame.setOptions(false, frame.drawGrid(), frame.squareAspectRatio(), frame.labelScale(),
            frame.noFractionalGridlines());
        questionGraph.partOfQuestion = 0;
        questionGraph.alwaysShow = 1;
        questionHasGraph = 1;
        questionGraph.questionElements.at(0)->setText(CString("circle(-1, 4, 3)"));
        questionGraph.questionElements.at(1)->setText(CString("x/4"));
        questionGraph.answerElements.at(0)->setText(CString("circle(1, -4, 3)"));
    }
    // The members must fill the controls first: optionsChanged begins by reading the controls and
    // would otherwise put the old texts back.
    syncData(false);
    optionsChanged();
}

void MCustomQuestionOptions::on_help_clicked()
{
    openHelpPage(HelpCustomQuestion);
}
