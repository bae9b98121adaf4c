/*
 * Builds the two dialogs in which a user composes a graph, one for a question with an optional
 * answer part and one for a single answer choice, each with a live preview. The option controls
 * come from graphform::build and are handed to the settings inside the dialog's own graph object,
 * while the element lists hold what is drawn on it. A change in either redraws the previews from a
 * fresh graph, and graph() gathers the elements from the lists when the caller asks. Both dialogs
 * share one stored choice of size units, read when the controls are built and written when a
 * dialog is destroyed.
 */
#include "maddgraphdialogs.h"

#include "custom/mgraphelementwidgets.h"
#include "foundation/program/mhelp.h"
#include "framework/widgets/mprintablewidget.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

namespace graphform {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QSpinBox* spin(QWidget* parent, const char* name, const QString& tip, int lo, int hi, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setToolTip(tip);
    // The range has to come before the value: a new QSpinBox spans 0 to 99 and clamps what it is
    // given, so a start of -8 would become 0.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QComboBox* unitsBox(QWidget* parent, const char* name, const QString& tip)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(tip);
    c->addItems({QObject::tr("Decimal"), QObject::tr("Degrees"), QObject::tr("Radians")});
    return c;
}

QToolButton* tool(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

// Makes the size, window and axis controls and returns them with the widget that holds them. The
// box is the Qt parent of every control, so they live as long as it does, and the caller only has
// to place it in a layout. With utility set, the box is a plain widget without a frame, the limits
// are wider and the presets button sits elsewhere; both dialogs below pass false.
Options build(QWidget* parent, bool utility)
{
    Options o;
    QWidget* box = utility ? new QWidget(parent) : new QGroupBox(QObject::tr("Graph options"), parent);
    box->setObjectName(QStringLiteral("groupBox_2"));
    o.box = box;
    MGraphSettings::Controls& c = o.controls;
    auto* grid = new QGridLayout;
    const double maxInches = utility ? 90.0 : 12.0;
    // The size fields share one recipe: 0.2 up to 12, or 90 with utility set, in steps of 0.1,
    // starting at 2.
    auto size = [&](const char* name, const QString& tip) {
        auto* s = new QDoubleSpinBox(box);
        s->setObjectName(QString::fromLatin1(name));
        s->setToolTip(tip);
        // Three decimals hold a standard size in centimetres (1.3 inches is 3.302 cm).
        s->setDecimals(3);
        s->setRange(0.2, maxInches);
        s->setSingleStep(0.1);
        s->setValue(2.0);
        return s;
    };
    c.physicalWidth = size("physicalWidth", QObject::tr("The width of the graph"));
    c.physicalHeight = size("physicalHeight", QObject::tr("The height of the graph"));
    c.physicalUnits = new QComboBox(box);
    c.physicalUnits->setObjectName(QStringLiteral("physicalUnits"));
    c.physicalUnits->addItems({QObject::tr("inches"), QObject::tr("cm")});
    c.bigger = tool(box, "bigger", QStringLiteral("+"), QObject::tr("Enlarge by 10%"));
    c.smaller = tool(box, "smaller", QString::fromUtf8("\u2212"), QObject::tr("Shrink by 10%"));
    c.resetPhysicalSize
        = tool(box, "resetPhysicalSize", QObject::tr("Reset"), QObject::tr("Reset to the standard size"));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(box, "sizeLabel", QObject::tr("W")));
    sizeRow->addWidget(c.physicalWidth);
    sizeRow->addWidget(label(box, "label", QString::fromUtf8("\u00D7 H")));
    // The casts give the list a single element type; with the different widget classes the
    // compiler could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(c.physicalHeight), static_cast<QWidget*>(c.physicalUnits),
             static_cast<QWidget*>(c.bigger), static_cast<QWidget*>(c.smaller),
             static_cast<QWidget*>(c.resetPhysicalSize)})
        sizeRow->addWidget(w);
    grid->addLayout(sizeRow, 0, 0, 1, 6);
    // The dividing line takes grid row 1. With utility set that row stays empty, so the row
    // numbers below hold in both forms.
    if (!utility) {
        auto* line = new QFrame(box);
        line->setObjectName(QStringLiteral("frame"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, 1, 0, 1, 6);
    }
    const int limit = utility ? 100000 : MGraphSettings::kWindowLimit;
    // The minimum ends at 0 and the maximum starts there, so the window always contains 0 and its
    // minimum can't pass its maximum. The same holds for y.
    c.xMin = spin(box, "xMin", QObject::tr("The minimum value of x"), -limit, 0, -8);
    c.xMax = spin(box, "xMax", QObject::tr("The maximum value of x"), 0, limit, 8);
    c.xUnits = unitsBox(box, "xUnits", QObject::tr("The units of the x-axis"));
    c.yMin = spin(box, "yMin", QObject::tr("The minimum value of y"), -limit, 0, -8);
    c.yMax = spin(box, "yMax", QObject::tr("The maximum value of y"), 0, limit, 8);
    c.yUnits = unitsBox(box, "yUnits", QObject::tr("The units of the y-axis"));
    c.presets = new QPushButton(utility ? QObject::tr("Presets") : QObject::tr("Preset ranges"), box);
    c.presets->setObjectName(QStringLiteral("logicalSizePresets"));
    c.presets->setToolTip(QObject::tr("Common settings for the x-axis and y-axis"));
    grid->addWidget(label(box, "label_2", QObject::tr("X")), 2, 0);
    grid->addWidget(c.xMin, 2, 1);
    grid->addWidget(label(box, "label_3", QObject::tr("to")), 2, 2);
    grid->addWidget(c.xMax, 2, 3);
    grid->addWidget(c.xUnits, 2, 4);
    grid->addWidget(label(box, "label_4", QObject::tr("Y")), 3, 0);
    grid->addWidget(c.yMin, 3, 1);
    grid->addWidget(label(box, "label_5", QObject::tr("to")), 3, 2);
    grid->addWidget(c.yMax, 3, 3);
    grid->addWidget(c.yUnits, 3, 4);
    // The arguments are row, column, row span and column span. With utility set the button goes
    // beside the x row, at row 2 and column 5; otherwise it gets row 4 to itself and stretches
    // over columns 1 to 4.
    grid->addWidget(c.presets, utility ? 2 : 4, utility ? 5 : 1, 1, utility ? 1 : 4);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    c.labelAxes = check(box, "labelAxes", QObject::tr("Label axes x && y"));
    c.labelScale = check(box, "labelScale", QObject::tr("Label scales on axes"));
    c.drawGrid = check(box, "drawGrid", QObject::tr("Draw grid"));
    c.fractionalGridlines = check(box, "fractionalGridlines", QObject::tr("Fractional gridlines"));
    c.squareAspectRatio = check(box, "squareAspectRatio", QObject::tr("Force 1:1 aspect ratio"));
    auto* checks = new QVBoxLayout;
    for (QCheckBox* b : {c.labelAxes, c.labelScale, c.drawGrid, c.fractionalGridlines, c.squareAspectRatio})
        checks->addWidget(b);
    auto* outer = new QHBoxLayout(box);
    outer->addLayout(grid);
    outer->addLayout(checks);
    // The stored unit is selected before the caller passes the controls to its MGraphSettings, so
    // the settings start out with this choice in the box.
    c.physicalUnits->setCurrentIndex(storedUnits());
    return o;
}

int storedUnits()
{
    const int index = QSettings().value(QStringLiteral("Defaults/MarginUnits"), 0).toInt();
    // Anything but 1, such as a missing entry, text or 2, counts as 0. The numbers are the
    // positions in the units box: 0 for inches and 1 for cm.
    return index == 1 ? 1 : 0;
}

void storeUnits(int index)
{
    QSettings().setValue(QStringLiteral("Defaults/MarginUnits"), index);
}

} // namespace graphform

namespace {

// The name has a function beyond lookup: connectSlotsByName ties a button called "above" to the
// slot on_above_toggled or on_above_clicked. Changing one without the other silently loses the
// connection.
QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// A fixed gap of 20 pixels sets an option below its parent option. The row has no owner until the
// caller adds it to a layout.
QHBoxLayout* indented(QWidget* w)
{
    auto* row = new QHBoxLayout;
    row->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(w);
    return row;
}

// Returns the preview, which is what gets redrawn, and passes the scroll area back through out, as
// that is what goes into a layout. out must not be null.
MPrintableWidget* previewIn(QWidget* parent, const char* areaName, const char* previewName, QScrollArea** out)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QString::fromLatin1(areaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* preview = new MPrintableWidget;
    preview->setObjectName(QString::fromLatin1(previewName));
    // The scroll area takes ownership of the preview, which is why that was made without a parent.
    area->setWidget(preview);
    *out = area;
    return preview;
}

MMathList textLine(const QString& text)
{
    return MMathList(MMathObject(CString(text)));
}

// Three lines: the text, a blank line and the graph, or the graph first.
MMathList previewList(MGeometryGraph* graph, const QString& text, bool graphBelow)
{
    auto* stack = new MVerticalList;
    // The graph is packed into its line once, before the order is chosen, and nothing here deletes
    // it: the callers make a new one for every redraw and give it up to this list.
    const MMathList graphLineList = graphLine(graph);
    const MMathList blank = textLine(QStringLiteral(" "));
    if (graphBelow) {
        stack->addLine(textLine(text));
        stack->addLine(blank);
        stack->addLine(graphLineList);
    } else {
        stack->addLine(graphLineList);
        stack->addLine(blank);
        stack->addLine(textLine(text));
    }
    MMathList list;
    list.appendOwned(new MMathObject(stack));
    return list;
}

QDialogButtonBox* buttonBox(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    // Only OK and Cancel are connected here. Help reaches on_buttonBox_helpRequested through
    // connectSlotsByName, so the box must keep the name buttonBox.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace

// ---- Question graph ----

MAddGraphToQuestionDlg::MAddGraphToQuestionDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Insert Graph"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(795, 690);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* mode = new QGroupBox(tr("Mode"), this);
    mode->setObjectName(QStringLiteral("groupBox"));
    auto* modeLayout = new QVBoxLayout(mode);
    m_workShape = radio(mode, "workShape", tr("The answer to the question goes on the graph"));
    m_freeResponseOnly = radio(mode, "freeResponseOnly", tr("Only show the graph in free response mode"));
    m_always = radio(mode, "always", tr("Always show the graph"));
    m_partOfQuestion = radio(mode, "partOfQuestion", tr("The graph is just part of the question"));
    m_above = radio(mode, "above", tr("Place it above the question text"));
    m_below = radio(mode, "below", tr("Place it below the question text"));
    // All six buttons share one parent, where Qt would let only one of them be checked. The three
    // groups split them into independent pairs: the mode, when to show the graph, and where to
    // place it.
    auto* primary = new QButtonGroup(this);
    primary->setObjectName(QStringLiteral("primaryMode"));
    primary->addButton(m_workShape);
    primary->addButton(m_partOfQuestion);
    auto* sub = new QButtonGroup(this);
    sub->setObjectName(QStringLiteral("workShapeMode"));
    sub->addButton(m_freeResponseOnly);
    sub->addButton(m_always);
    auto* place = new QButtonGroup(this);
    place->addButton(m_above);
    place->addButton(m_below);
    // These starting states come before any connection, so no slot runs on half-built widgets. It
    // also means that the options under the unchecked mode have to be disabled by hand.
    m_freeResponseOnly->setChecked(true);
    m_freeResponseOnly->setEnabled(false);
    m_always->setEnabled(false);
    m_partOfQuestion->setChecked(true);
    m_below->setChecked(true);
    modeLayout->addWidget(m_workShape);
    modeLayout->addLayout(indented(m_freeResponseOnly));
    modeLayout->addLayout(indented(m_always));
    modeLayout->addWidget(m_partOfQuestion);
    modeLayout->addLayout(indented(m_above));
    modeLayout->addLayout(indented(m_below));
    top->addWidget(mode);
    m_options = graphform::build(this, false);
    top->addWidget(m_options.box);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    auto* questionColumn = new QVBoxLayout;
    questionColumn->addWidget(new QLabel(tr("Add to graph as part of the question:"), this));
    m_questionElements = new MUserGraphElementListWidget(this);
    m_questionElements->setObjectName(QStringLiteral("questionElements"));
    questionColumn->addWidget(m_questionElements);
    // One variable serves both preview areas in turn; each is placed in its column before the next
    // call overwrites it.
    QScrollArea* area = nullptr;
    m_questionPreview = previewIn(this, "scrollArea", "questionPartPreview", &area);
    questionColumn->addWidget(area, 1);
    auto* answerColumn = new QVBoxLayout;
    m_answerLabel = new QLabel(tr("Add to graph as the answer:"), this);
    m_answerLabel->setObjectName(QStringLiteral("answerElementsLabel"));
    m_answerLabel->setEnabled(false);
    answerColumn->addWidget(m_answerLabel);
    m_answerElements = new MUserGraphElementListWidget(this);
    m_answerElements->setObjectName(QStringLiteral("answerElements"));
    m_answerElements->setEnabled(false);
    answerColumn->addWidget(m_answerElements);
    m_answerPreview = previewIn(this, "scrollArea_2", "answerPartPreview", &area);
    answerColumn->addWidget(area, 1);
    columns->addLayout(questionColumn);
    columns->addLayout(answerColumn);
    outer->addLayout(columns, 1);
    outer->addWidget(buttonBox(this));

    // toggled passes the new state, so one connection both enables the sub-options when their mode
    // is chosen and disables them when it is left.
    connect(m_workShape, &QRadioButton::toggled, m_freeResponseOnly, &QWidget::setEnabled);
    connect(m_workShape, &QRadioButton::toggled, m_always, &QWidget::setEnabled);
    connect(m_partOfQuestion, &QRadioButton::toggled, m_above, &QWidget::setEnabled);
    connect(m_partOfQuestion, &QRadioButton::toggled, m_below, &QWidget::setEnabled);
    // The size and the controls are set before changedByUser is connected, so this preparation
    // cannot start a redraw.
    m_graph.settings.setStandardSize(2.0, 2.0);
    m_graph.settings.setControls(m_options.controls);
    m_questionElements->setNewElementColor(MUserGraphElement::kDefaultColor);
    m_questionElements->setAllColors(MUserGraphElement::kDefaultColor);
    m_answerElements->setNewElementColor(MUserQuestionGraph::kAnswerColor);
    m_answerElements->setAllColors(MUserQuestionGraph::kAnswerColor);
    connect(
        &m_graph.settings, &MGraphSettings::changedByUser, this, &MAddGraphToQuestionDlg::redrawBothPreviews);
    // Question elements appear in both previews, so a change to them redraws both; answer elements
    // appear only in the second.
    connect(m_questionElements, &MUserGraphElementListWidget::changedByUser, this,
        &MAddGraphToQuestionDlg::redrawBothPreviews);
    connect(m_answerElements, &MUserGraphElementListWidget::changedByUser, this,
        &MAddGraphToQuestionDlg::redrawAnswerPreview);
    connect(m_workShape, &QRadioButton::toggled, m_answerElements, &QWidget::setEnabled);
    connect(m_workShape, &QRadioButton::toggled, m_answerLabel, &QWidget::setEnabled);
    // This has to follow the creation of all named children, as it connects only those it finds.
    // From here on, checking a mode button in code runs its slot too.
    QMetaObject::connectSlotsByName(this);
    updateControls();
    m_questionElements->setFocus(Qt::OtherFocusReason);
    // Drawn explicitly, because updateControls leads to a redraw only if it changes the state of a
    // button.
    redrawQuestionPreview();
    redrawAnswerPreview();
}

MAddGraphToQuestionDlg::~MAddGraphToQuestionDlg()
{
    // The units are kept however the dialog was closed, Cancel included. The box can still be read
    // here, since child widgets are destroyed only after this body, by the base class.
    graphform::storeUnits(m_options.controls.physicalUnits->currentIndex());
}

void MAddGraphToQuestionDlg::setGraph(const MUserQuestionGraph& graph)
{
    // The graph is taken over first because updateControls reads the modes from it. The closing
    // redraw is needed since a button already in the right state emits nothing.
    m_graph = graph;
    m_questionElements->setElements(graph.questionElements);
    m_answerElements->setElements(graph.answerElements);
    updateControls();
    redrawBothPreviews();
}

MUserQuestionGraph MAddGraphToQuestionDlg::graph()
{
    // The lists are read only now: edits by the user stay in the widgets and do not reach m_graph
    // by themselves. The modes, by contrast, are written to it as soon as they change.
    m_graph.questionElements = m_questionElements->elements();
    m_graph.answerElements = m_answerElements->elements();
    return m_graph;
}

// Checking a button here can run its slot, which writes back the value it was chosen from: with
// alwaysShow at 1, m_always is checked and its slot stores 1 again. So the stored modes stay as
// they were, at the cost of extra redraws.
void MAddGraphToQuestionDlg::updateControls()
{
    m_graph.settings.updateControls();
    (m_graph.partOfQuestion ? m_partOfQuestion : m_workShape)->setChecked(true);
    (m_graph.graphBelowText ? m_below : m_above)->setChecked(true);
    (m_graph.alwaysShow ? m_always : m_freeResponseOnly)->setChecked(true);
}

void MAddGraphToQuestionDlg::redrawQuestionPreview()
{
    ++m_questionRedraws;
    MGeometryGraph* graph = m_graph.settings.makeGraph();
    m_questionElements->drawOnto(*graph);
    // The placement counts only while the graph is part of the question. In the answer mode the
    // text always comes first, even if "above" is still checked from before.
    const bool below = m_workShape->isChecked() || m_below->isChecked();
    m_questionPreview->setMathList(previewList(graph, tr("<Question Text>"), below));
    m_questionElements->updateControls();
}

void MAddGraphToQuestionDlg::redrawAnswerPreview()
{
    // Counts calls and not drawings: it also rises when the preview is merely blanked below.
    ++m_answerRedraws;
    // A graph that is just part of the question has no answer part, so the second preview shows an
    // empty line.
    if (!m_workShape->isChecked()) {
        m_answerPreview->setMathList(textLine(QStringLiteral(" ")));
        return;
    }
    MGeometryGraph* graph = m_graph.settings.makeGraph();
    // The question elements go on first and the answer is drawn over them, so the preview shows
    // the completed graph.
    m_questionElements->drawOnto(*graph);
    m_answerElements->drawOnto(*graph);
    m_answerPreview->setMathList(graphLine(graph));
    m_answerElements->updateControls();
}

void MAddGraphToQuestionDlg::redrawBothPreviews()
{
    redrawQuestionPreview();
    redrawAnswerPreview();
}

// A switch of mode sends toggled to both buttons of the pair. Ignoring the one that went off
// leaves one redraw per switch and keeps it from storing a wrong value; the other toggled slots
// work the same way.
void MAddGraphToQuestionDlg::on_workShape_toggled(bool on)
{
    if (!on)
        return;
    m_graph.partOfQuestion = 0;
    redrawBothPreviews();
}

void MAddGraphToQuestionDlg::on_partOfQuestion_toggled(bool on)
{
    if (!on)
        return;
    m_graph.partOfQuestion = 1;
    redrawBothPreviews();
}

void MAddGraphToQuestionDlg::on_freeResponseOnly_toggled(bool on)
{
    if (!on)
        return;
    m_graph.alwaysShow = 0;
    redrawBothPreviews();
}

void MAddGraphToQuestionDlg::on_always_toggled(bool on)
{
    if (!on)
        return;
    m_graph.alwaysShow = 1;
    redrawBothPreviews();
}

// The redraw reads the buttons and not graphBelowText. That works because Qt unchecks the other
// button of the group before it emits toggled for the new one, so m_below is already off here.
void MAddGraphToQuestionDlg::on_above_toggled(bool on)
{
    if (!on)
        return;
    m_graph.graphBelowText = 0;
    redrawBothPreviews();
}

void MAddGraphToQuestionDlg::on_below_toggled(bool on)
{
    if (!on)
        return;
    m_graph.graphBelowText = 1;
    redrawBothPreviews();
}

void MAddGraphToQuestionDlg::on_buttonBox_helpRequested()
{
    openHelpPage(HelpConfigureQuestionGraph);
}

// ---- Choice graph ----

MAddGraphToChoiceDlg::MAddGraphToChoiceDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Insert Graph"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(915, 385);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* mode = new QGroupBox(tr("Mode"), this);
    mode->setObjectName(QStringLiteral("groupBox"));
    auto* modeLayout = new QVBoxLayout(mode);
    m_above = radio(mode, "above", tr("Place the graph above the text for the choice"));
    m_below = radio(mode, "below", tr("Place the graph below the text for the choice"));
    // Two buttons alone in one parent exclude each other by default, so this dialog needs no
    // button groups.
    m_below->setChecked(true);
    modeLayout->addWidget(m_above);
    modeLayout->addWidget(m_below);
    left->addWidget(mode);
    m_options = graphform::build(this, false);
    left->addWidget(m_options.box);
    auto* label7 = new QLabel(tr("Add to the graph"), this);
    label7->setObjectName(QStringLiteral("label_7"));
    left->addWidget(label7);
    m_elements = new MUserGraphElementListWidget(this);
    m_elements->setObjectName(QStringLiteral("graphElements"));
    left->addWidget(m_elements);
    left->addStretch();
    body->addLayout(left);
    QScrollArea* area = nullptr;
    m_preview = previewIn(this, "scrollArea", "preview", &area);
    body->addWidget(area, 1);
    outer->addLayout(body, 1);
    outer->addWidget(buttonBox(this));

    // A choice starts from a smaller standard size than a question, 1.3 against 2.0.
    m_graph.settings.setStandardSize(1.3, 1.3);
    m_graph.settings.setControls(m_options.controls);
    m_elements->setNewElementColor(MUserGraphElement::kDefaultColor);
    m_elements->setAllColors(MUserGraphElement::kDefaultColor);
    connect(&m_graph.settings, &MGraphSettings::changedByUser, this, &MAddGraphToChoiceDlg::redrawPreview);
    connect(
        m_elements, &MUserGraphElementListWidget::changedByUser, this, &MAddGraphToChoiceDlg::redrawPreview);
    QMetaObject::connectSlotsByName(this);
    updateControls();
    m_elements->setFocus(Qt::OtherFocusReason);
    redrawPreview();
}

MAddGraphToChoiceDlg::~MAddGraphToChoiceDlg()
{
    // Writes the same entry as the question dialog, so the unit last used in either is offered by
    // both.
    graphform::storeUnits(m_options.controls.physicalUnits->currentIndex());
}

void MAddGraphToChoiceDlg::setGraph(const MUserChoiceGraph& graph)
{
    m_graph = graph;
    // The elements are passed on separately, as the list widget keeps its own set and the preview
    // draws from that.
    m_elements->setElements(graph.elements);
    updateControls();
    redrawPreview();
}

MUserChoiceGraph MAddGraphToChoiceDlg::graph()
{
    // Refreshes the stored elements from the list before the copy is returned; until then m_graph
    // may hold an older set.
    m_graph.elements = m_elements->elements();
    return m_graph;
}

void MAddGraphToChoiceDlg::updateControls()
{
    m_graph.settings.updateControls();
    (m_graph.graphBelowText ? m_below : m_above)->setChecked(true);
}

void MAddGraphToChoiceDlg::redrawPreview()
{
    MGeometryGraph* graph = m_graph.settings.makeGraph();
    m_elements->drawOnto(*graph);
    // The placement comes from m_graph here and not from the buttons, so a slot has to store
    // graphBelowText before it redraws.
    m_preview->setMathList(previewList(graph, tr("<Choice Text>"), m_graph.graphBelowText != 0));
    m_elements->updateControls();
}

// clicked comes only from the user, unlike toggled, so the setChecked call in updateControls never
// gets here. That is why the constructor and setGraph redraw on their own.
void MAddGraphToChoiceDlg::on_above_clicked(bool checked)
{
    if (!checked)
        return;
    m_graph.graphBelowText = 0;
    redrawPreview();
}

void MAddGraphToChoiceDlg::on_below_clicked(bool checked)
{
    if (!checked)
        return;
    m_graph.graphBelowText = 1;
    redrawPreview();
}

void MAddGraphToChoiceDlg::on_buttonBox_helpRequested()
{
    openHelpPage(HelpConfigureChoiceGraph);
}
