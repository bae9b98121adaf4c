#pragma once
// The "Graphing and Graph Paper Utility": a window of its own in which the teacher sets up a plane,
// types command lines, sees the graph at once and prints it, one graph centred on the page or as
// many copies as fit (graph paper).  Nothing in it is stored but the units choice.
#include "custom/mgraphsettings.h"

#include <QMainWindow>
#include <QPageSize>

#include <functional>

class MPrintableWidget;
class MUserGraphElementListWidget;
class QPrinter;

class MGraphDialog : public QMainWindow
{
    Q_OBJECT
public:
    // Row colours of the example start: rows 1 to 4, then every later row.
    static constexpr int kRowColors[4] = {0xAA0000, 0x00AA00, 0xBF197F, 0x0505F0};
    static constexpr int kLaterRowColor = 0x323232;
    static constexpr int kSimpleExamples = 11;
    static constexpr int kAdvancedExamples = 9;

    // Where the copies go on the paintable area (twips): the grid and each copy's baseline origin.
    struct Placement
    {
        int columns = 1;
        int rows = 1;
        QList<QPoint> origins;
    };
    // One graph centred, or as many as fit; the box is the graph's measured width, height and ascent.
    static Placement placeCopies(
        int pageWidth, int pageHeight, int width, int height, int ascent, bool asManyAsPossible);
    // The portrait or landscape choice made before the print dialog.
    static bool wantsLandscape(int width, int height);

    explicit MGraphDialog(QWidget* parent = nullptr);
    ~MGraphDialog() override;

    MGraphSettings& settings() { return m_settings; }
    MUserGraphElementListWidget* graphElements() const { return m_elements; }
    MPrintableWidget* preview() const { return m_preview; }

    // The paper the print dialog starts with: the assignment's (Letter until told).
    void setPaper(const QPageSize& paper) { m_paper = paper; }
    const QPageSize& paper() const { return m_paper; }

    void printGraphs(bool asManyAsPossible);
    // The example start: the plane reset and every row emptied in its position's colour.
    void resetForExample();
    // Loads an example by number (simple 1 to 11, advanced 1 to 9).
    void showSimpleExample(int number);
    void showAdvancedExample(int number);
    // The two examples of each kind shown last (0 = none yet), for the whole run.
    static QPair<int, int> recentSimpleExamples();
    static QPair<int, int> recentAdvancedExamples();

    // Replaces the print dialog: it gets the printer and says whether to print.  An empty function
    // puts the dialog back.  Lets tests print to a file.
    using PrinterChooser = std::function<bool(QPrinter&)>;
    static void setPrinterChooser(PrinterChooser chooser);

public slots:
    void redrawPreview();
    void on_actionPrint_one_graph_triggered();
    void on_actionPrint_as_many_as_possible_triggered();
    void on_actionSimple_example_triggered();
    void on_actionAdvanced_example_triggered();
    void on_actionHelp_triggered();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ensureRows(int count);
    void finishExample();

    MGraphSettings m_settings;
    MGraphSettings::Controls m_controls;
    MUserGraphElementListWidget* m_elements = nullptr;
    MPrintableWidget* m_preview = nullptr;
    QPageSize m_paper {QPageSize::Letter};
};
