/*
 * Turns the plane options and the typed command rows into a graph, previews it, and prints one or
 * several copies on a single page. A change reported by m_settings or m_elements leads to
 * redrawPreview, which builds a new graph, draws the rows onto it and passes it to the preview.
 * Printing builds its graph the same way, measures it, and lets placeCopies work out the origins.
 * The examples write straight into the settings and the row elements, so they must end in
 * finishExample, which brings the controls and the preview up to date. The recent example numbers
 * and the printer chooser are shared by all windows of the run.
 */
#include "mgraphdialog.h"

#include "custom/maddgraphdialogs.h"
#include "custom/mgraphelementwidgets.h"
#include "custom/mgraphicons.h"
#include "custom/musergraphs.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/mhelp.h"
#include "foundation/program/mlogfile.h"
#include "framework/widgets/mprintablewidget.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>

#include <cmath>

// The header gives the values; this definition gives the array storage, which a run-time index
// into it needs before C++17.
constexpr int MGraphDialog::kRowColors[4];

namespace {

// Newest first. 0 means none yet and cannot clash with a drawn number, since those start at 1.
int g_simple[2] = {0, 0};
int g_advanced[2] = {0, 0};

// A static inside a function is built at its first use, so a chooser can be set however early the
// call comes. It starts empty, which selects the print dialog.
MGraphDialog::PrinterChooser& chooserSlot()
{
    static MGraphDialog::PrinterChooser chooser;
    return chooser;
}

// A null command marks an unused row. Colours hold red in the low byte, so 0xAA0000 is a blue and
// 0x0000FF a red.
struct Row
{
    const char* command;
    int color;
    double width;
};

// In inches. An empty or negative rectangle fails as well as one that is merely too small.
bool goodRect(const QRectF& r)
{
    return r.width() >= 3.0 && r.height() >= 3.0;
}

int roundHalfAway(double v)
{
    return int(std::lround(v));
}

} // namespace

// Twips with y growing upwards, so places down the page are negative, and an origin lies ascent
// below the top of its copy. One graph of 5760 by 5760 with ascent 5000 on 11520 by 14400 gets
// (2880, -9320): its top is at -4320 and its bottom at -10080, which leaves 4320 on either side.
MGraphDialog::Placement MGraphDialog::placeCopies(
    int pageWidth, int pageHeight, int width, int height, int ascent, bool asManyAsPossible)
{
    Placement p;
    if (!asManyAsPossible) {
        p.origins.append(QPoint(pageWidth / 2 - width / 2, height / 2 - pageHeight / 2 - ascent));
        return p;
    }
    // n copies with 200 twips between them need n * width + (n - 1) * 200, hence the 200 added to
    // both sides of the division. Width 3456 on 11520 gives 11720 / 3656 = 3. The inner qMax keeps
    // the divisor positive; the outer one still places a single copy when the graph is larger than
    // the page.
    p.columns = qMax(1, (pageWidth + 200) / qMax(1, width + 200));
    p.rows = qMax(1, (pageHeight + 200) / qMax(1, height + 200));
    // The page is cut into equal cells and each copy is centred in its own, so the 200 only
    // decides the count. Two copies of 5660 on 11520 get cells of 5760 and end up 100 apart.
    const int cellW = pageWidth / p.columns;
    const int cellH = pageHeight / p.rows;
    for (int c = 0; c < p.columns; ++c) {
        const int x0 = c * cellW;
        for (int r = 0; r < p.rows; ++r) {
            const int y0 = r * cellH;
            p.origins.append(QPoint((cellW - width) / 2 + x0, -y0 - (cellH - height) / 2 - ascent));
        }
    }
    return p;
}

// 11520 twips are 8 inches. Only a graph that is too wide but still low enough turns the page:
// 12000 by 6000 does, 12000 by 12000 does not, and exactly 11520 either way stays portrait.
bool MGraphDialog::wantsLandscape(int width, int height)
{
    return width > 11520 && height < 11520;
}

void MGraphDialog::setPrinterChooser(PrinterChooser chooser)
{
    chooserSlot() = std::move(chooser);
}

QPair<int, int> MGraphDialog::recentSimpleExamples()
{
    return {g_simple[0], g_simple[1]};
}

QPair<int, int> MGraphDialog::recentAdvancedExamples()
{
    return {g_advanced[0], g_advanced[1]};
}

// The signals are connected after the starting values are in place, so setting these causes no
// redraw; the single call at the end draws the first preview.
MGraphDialog::MGraphDialog(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Graphing and Graph Paper Utility"));
    resize(800, 665);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    graphform::Options options = graphform::build(central, true);
    m_controls = options.controls;
    top->addWidget(options.box);
    m_elements = new MUserGraphElementListWidget(central);
    m_elements->setObjectName(QStringLiteral("graphElements"));
    top->addWidget(m_elements, 1);
    outer->addLayout(top);
    auto* area = new QScrollArea(central);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    m_preview = new MPrintableWidget;
    m_preview->setObjectName(QStringLiteral("graphPreview"));
    area->setWidget(m_preview);
    outer->addWidget(area, 1);
    // Wider than the usual 800 when the options and whole command rows need it, within the screen.
    int wide = qMax(width(), central->minimumSizeHint().width());
    // The cap is not allowed below the present width. If 1100 pixels are needed, a 1024 pixel
    // screen gives 1024, a 1920 pixel one gives 1100, and a 640 pixel one keeps 800.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wide = qMin(wide, qMax(width(), screen->availableGeometry().width()));
    resize(wide, height());

    QMenu* print = menuBar()->addMenu(tr("Print"));
    print->setObjectName(QStringLiteral("menuPrint"));
    QMenu* help = menuBar()->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    // The object names are not just labels: connectSlotsByName below pairs each with the slot
    // on_<name>_triggered. Renaming one side alone leaves the menu entry without effect.
    auto action = [this](QMenu* menu, const char* name, const QString& text, bool icon) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (icon)
            a->setIcon(graphicons::printIcon());
        return a;
    };
    action(print, "actionPrint_one_graph", tr("Print one graph..."), true);
    action(print, "actionPrint_as_many_as_possible", tr("Print as many as possible..."), true);
    action(help, "actionSimple_example", tr("Simple example"), false);
    action(help, "actionAdvanced_example", tr("Advanced example"), false);
    action(help, "actionHelp", tr("Help"), false);

    m_settings.setStandardSize(4.0, 4.0);
    m_settings.setControls(m_controls);
    m_settings.setSize(5760, 5760);
    m_settings.setWindow(-10, 10, -10, 10);
    // The list starts with two rows, so this call makes a third. All three are then recoloured
    // below, and the colour set here remains for rows added later.
    m_elements->setNewElementColor(0x0505F0);
    m_elements->addElementWidget();
    const QList<MUserGraphElementWidget*> rows = m_elements->rowWidgets();
    for (int i = 0; i < rows.size() && i < 3; ++i)
        rows[i]->element().setColor(kRowColors[i]);
    // The loop above changed only the elements; the swatches follow when redrawPreview calls
    // updateControls.
    connect(&m_settings, &MGraphSettings::changedByUser, this, &MGraphDialog::redrawPreview);
    connect(m_elements, &MUserGraphElementListWidget::changedByUser, this, &MGraphDialog::redrawPreview);
    QMetaObject::connectSlotsByName(this);
    m_settings.updateControls();
    // Adding the third row moved the focus there. The list's focus proxy takes it back to the
    // first row.
    m_elements->setFocus(Qt::OtherFocusReason);
    redrawPreview();
}

// The units combo can still be read here, because child widgets are deleted later, by the base
// class destructor.
MGraphDialog::~MGraphDialog()
{
    graphform::storeUnits(m_controls.physicalUnits->currentIndex());
}

// The rows are refreshed after drawing, so that their warnings are read once the commands have
// been handled.
void MGraphDialog::redrawPreview()
{
    MGeometryGraph* graph = m_settings.makeGraph();
    m_elements->drawOnto(*graph);
    m_preview->setMathList(graphLine(graph));
    m_elements->updateControls();
}

// Draws from the current settings and rows, not from the preview. Cancelling, or a printer that
// cannot be started, ends it with nothing printed.
void MGraphDialog::printGraphs(bool asManyAsPossible)
{
    MGeometryGraph* graph = m_settings.makeGraph();
    m_elements->drawOnto(*graph);
    const MMathList list = graphLine(graph);
    MIntPoint at(0, 0);
    // Without a painter this call serves only to get the box, which the orientation and the
    // placement both need.
    const MBoxSize box = list.draw(nullptr, at, 1);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(m_paper);
    // Kept as a fallback. It is taken before the orientation and the dialog can change the page.
    const QRectF first = printer.pageLayout().paintRect(QPageLayout::Inch);
    // Must come before the chooser or dialog, so that either starts from this orientation and can
    // still change it.
    if (wantsLandscape(box.width(), box.height()))
        printer.setPageOrientation(QPageLayout::Landscape);
    if (PrinterChooser& chooser = chooserSlot()) {
        if (!chooser(printer))
            return;
    } else {
        QPrintDialog dialog(&printer, nullptr);
        // All copies go on one page, so a page range would have no meaning.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // Declared after the printer and so destroyed before it, as a painter must not outlive its
    // device.
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    setupPainter(&painter, 0, 1.0);
    // Read again because the paper or orientation may have been changed in the dialog.
    QRectF rect = printer.pageLayout().paintRect(QPageLayout::Inch);
    if (!goodRect(rect)) {
        if (goodRect(first)) {
            rect = first;
            MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s",
                "MGraphDialog::printGraphs() - Printer returned a bad paint rect.  Using original value.");
        } else {
            // Only the width and height are used below: 8 by 10 inches, or 11520 by 14400 twips.
            rect = QRectF(0.25, 0.25, 8.0, 10.0);
            MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s",
                "MGraphDialog::printGraphs() - Printer returned two bad paint rects.  Using generic value.");
        }
    }
    const int pageWidth = roundHalfAway(rect.width() * 1440.0);
    const int pageHeight = roundHalfAway(rect.height() * 1440.0);
    const Placement placement
        = placeCopies(pageWidth, pageHeight, box.width(), box.height(), box.ascent(), asManyAsPossible);
    for (const QPoint& origin : placement.origins) {
        MIntPoint p(origin.x(), origin.y());
        list.draw(&painter, p, 0);
    }
    painter.end();
}

void MGraphDialog::on_actionPrint_one_graph_triggered()
{
    printGraphs(false);
}

void MGraphDialog::on_actionPrint_as_many_as_possible_triggered()
{
    printGraphs(true);
}

// Changes the data only, so the caller has to go on to finishExample. Rows are emptied, not
// removed: after an example with four rows, a shorter one leaves blank rows below it.
void MGraphDialog::resetForExample()
{
    m_settings.setSize(5760, 5760);
    m_settings.setWindow(-10, 10, -10, 10);
    m_settings.setAxisUnits(1, 1);
    m_settings.setOptions(true, true, false, true, false);
    const QList<MUserGraphElementWidget*> rows = m_elements->rowWidgets();
    for (int i = 0; i < rows.size(); ++i) {
        MUserGraphElement& e = rows[i]->element();
        e.setText(CString());
        e.setWidth(1.0);
        e.setColor(i < 4 ? kRowColors[i] : kLaterRowColor);
    }
}

// Each pass adds one row, so the loop ends. A row list fetched before this call lacks the new
// rows; fetch it afterwards.
void MGraphDialog::ensureRows(int count)
{
    while (m_elements->rowWidgets().size() < count)
        m_elements->addElementWidget();
}

void MGraphDialog::finishExample()
{
    m_settings.updateControls();
    m_elements->updateControls();
    redrawPreview();
}

void MGraphDialog::showSimpleExample(int number)
{
    // Entry 6 is a placeholder that keeps number - 1 pointing at the right row; that example fills
    // four rows by itself. The colours here are not read, as the rows keep those from
    // resetForExample.
    static const Row kRows[kSimpleExamples] = {
        {"xx - 2", 0, 1.0},
        {"x = (y+2)(y-1)(y-3)/2", 0, 1.0},
        {"y < -x/2 + 1", 0, 1.0},
        {"circle(2, 1, 3)", 0, 1.5},
        {"triangle(4, 4, 5, -5, -3, 3)", 0, 1.5},
        {nullptr, 0, 1.0},
        {"line(-5, -4, 7, 3)", 0, 1.0},
        {"rectangle(-1, -1, 3, 5)", 0, 1.5},
        {"ellipse(2, 2, 4, 2)", 0, 1.0},
        {"system(y < x+1, y >= -2x)", 0, 1.0},
        {"arc(2, 2, 5, 180, 270)", 0, 1.0},
    };
    // A number out of range leaves the window as it was, since the reset comes after this test.
    if (number < 1 || number > kSimpleExamples)
        return;
    resetForExample();
    if (number == 6) {
        ensureRows(4);
        const char* points[4] = {"(1, 1)", "(2, 1)", "(3, 2)", "(4, 2)"};
        const QList<MUserGraphElementWidget*> rows = m_elements->rowWidgets();
        for (int i = 0; i < 4; ++i)
            rows[i]->element().setText(CString(points[i]));
    } else {
        const Row& row = kRows[number - 1];
        MUserGraphElement& e = m_elements->rowWidgets().first()->element();
        e.setText(CString(row.command));
        e.setWidth(row.width);
    }
    finishExample();
}

void MGraphDialog::showAdvancedExample(int number)
{
    struct Example
    {
        Row rows[4];
        int width, height, xMin, xMax, yMin, yMax, xUnits;
        bool square, noFractions, allOff;
    };
    // Sizes are in twips. The first example maps 6 units to 10368 and 2 units to 3456, so both
    // axes get 1728 twips per unit.
    static const Example kExamples[kAdvancedExamples] = {
        {{{"e^-xx", 0xAA0000, 1.0}, {"shadebetween(e^-xx, 0, -3, 0)", 0x0000FF, 1.0},
             {"shadebetween(e^-xx, 0, 0, 1)", 0x03F2FD, 1.0},
             {"shadebetween(e^-xx, 0, 1, 3)", 0x00AA00, 1.0}},
            10368, 3456, -3, 3, 0, 2, 1, false, false, false},
        {{{"x(x+1)(x-2)", 0xAA0000, 1.5}, {"circle(11/4, -5/4, 10^(3/2)/8)", 0x00AA00, 0.65},
             {"3(x+1)", 0x0000FF, 1.0}, {"(-1, 0)", 0xAA0000, 1.5}},
            5760, 5760, -4, 8, -7, 6, 1, true, true, false},
        {{{"arc(0, 0, 8, 45, 135)", 0xAA0000, 1.0}, {"line(0, 0, 4sqrt(2), 4sqrt(2))", 0xAA0000, 1.0},
             {"line(0, 0, -4sqrt(2), 4sqrt(2))", 0xAA0000, 1.0},
             {"shadebetween(sqrt(64-xx), abs(x), -4sqrt(2), 4sqrt(2))", 0x03F2FD, 1.0}},
            5760, 5760, -10, 10, -10, 10, 1, true, true, false},
        {{{"system(y <= sqrt(64-xx), y >= sqrt(36 -xx), y > 7x/8, y > -7x/8)", 0xAA0000, 1.0},
             {"system(y >= -sqrt(64-xx), y <= -sqrt(36 -xx), y < 7x/8, y < -7x/8)", 0xAA0000, 1.0},
             {nullptr, 0, 1.0}, {nullptr, 0, 1.0}},
            5760, 5760, -10, 10, -10, 10, 1, false, false, false},
        {{{"sin(2x)/x", 0xAA0000, 1.0}, {nullptr, 0, 1.0}, {nullptr, 0, 1.0}, {nullptr, 0, 1.0}}, 8640, 5760,
            -12, 12, -1, 3, 3, false, false, false},
        {{{"ellipse(50, 60, 40, 50)", 0x00AA00, 1.5}, {"circle(35, 70, 7)", 0x00AA00, 1.5},
             {"circle(65, 70, 7)", 0x00AA00, 1.5}, {"arc(50, 50, 20, 235, 330)", 0x00AA00, 1.5}},
            5760, 6336, 0, 100, 0, 110, 1, false, true, true},
        {{{"1/(1+e^-1.9x)", 0x0000FF, 1.5}, {"1/(1+e^-2.0x)", 0x8000FF, 1.5},
             {"1/(1+e^-2.1x)", 0xFF00FF, 1.5}, {"1/(1+e^-2.2x)", 0xFF0080, 1.5}},
            8640, 5760, -4, 4, 0, 1, 1, false, false, false},
        {{{"sin(x)", 0x000000, 1.5}, {"x - (x^3)/6 + (x^5)/120", 0xAA0000, 1.0},
             {"x - (x^3)/6 + (x^5)/120 - (x^7)/5040", 0x00AA00, 1.0},
             {"x - (x^3)/6 + (x^5)/120 - (x^7)/5040 + (x^9)/362880", 0x0505F0, 1.0}},
            8640, 5760, -8, 8, -3, 3, 3, false, false, false},
        {{{"triangle(1, 0, 1, 2,   4, 2)", 0x0505F0, 1.5}, {"triangle(4, 2, 4, 4,   7, 4)", 0x0505F0, 1.5},
             {"triangle(7, 4, 7, 6, 10, 6)", 0x0505F0, 1.5}, {"(2/3)(x-1)", 0xAA0000, 1.5}},
            7200, 6192, -2, 12, -4, 8, 1, true, true, false},
    };
    if (number < 1 || number > kAdvancedExamples)
        return;
    resetForExample();
    const Example& ex = kExamples[number - 1];
    int used = 0;
    // Rows are filled from the front, so the first null command ends the count.
    while (used < 4 && ex.rows[used].command)
        ++used;
    ensureRows(used);
    const QList<MUserGraphElementWidget*> rows = m_elements->rowWidgets();
    for (int i = 0; i < used; ++i) {
        MUserGraphElement& e = rows[i]->element();
        e.setText(CString(ex.rows[i].command));
        e.setColor(ex.rows[i].color);
        e.setWidth(ex.rows[i].width);
    }
    m_settings.setSize(ex.width, ex.height);
    m_settings.setWindow(ex.xMin, ex.xMax, ex.yMin, ex.yMax);
    m_settings.setAxisUnits(ex.xUnits, 1);
    // allOff decides all five options by itself, the last one being on; square and noFractions are
    // then ignored.
    if (ex.allOff)
        m_settings.setOptions(false, false, false, false, true);
    else
        m_settings.setOptions(true, true, ex.square, true, ex.noFractions);
    finishExample();
}

// Draws again until the number differs from the last two. At least 9 of the 11 remain possible, so
// the loop ends, and an example can return after two others at the earliest.
void MGraphDialog::on_actionSimple_example_triggered()
{
    int r = 0;
    do
        r = randomInt(1, kSimpleExamples);
    while (r == g_simple[0] || r == g_simple[1]);
    // The older slot must be filled first, or the previous number would be lost.
    g_simple[1] = g_simple[0];
    g_simple[0] = r;
    showSimpleExample(r);
}

void MGraphDialog::on_actionAdvanced_example_triggered()
{
    // Read before the history changes. The first advanced example of a run is not number 6, the
    // one with allOff set.
    const bool first = g_advanced[0] == 0;
    int r = 0;
    do
        r = randomInt(1, kAdvancedExamples);
    while (r == g_advanced[0] || r == g_advanced[1] || (first && r == 6));
    g_advanced[1] = g_advanced[0];
    g_advanced[0] = r;
    showAdvancedExample(r);
}

void MGraphDialog::on_actionHelp_triggered()
{
    openHelpPage(HelpGraph);
}

// A main window does not close on Escape by itself as a dialog does. Accepting every key that gets
// here keeps it from passing on to a parent widget.
void MGraphDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    event->accept();
}
