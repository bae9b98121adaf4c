#pragma once
// The developer window of the print test: a printable-object widget, a choice of what to print
// (the widget's content, one test page, all of them, or the font style-strategy series) and a
// button that prints it.  Nothing in the program opens it.
#include <QWidget>

#include <functional>

class MPrintableWidget;
class QComboBox;
class QPagedPaintDevice;
class QToolButton;

class MPrintableWidgetGroup : public QWidget
{
    Q_OBJECT
public:
    explicit MPrintableWidgetGroup(QWidget* parent = nullptr);

    MPrintableWidget* printableWidget() const { return m_widget; }
    QComboBox* pageCombo() const { return m_combo; }
    // Paints the current choice onto a paged device that is ready to print; false when no painter
    // could be opened on it.
    bool printChoiceOn(QPagedPaintDevice* device);

    // Asks for the printer (the platform print dialog by default) and prints on it; tests hand
    // over their own device instead.
    using PrinterRunner
        = std::function<bool(MPrintableWidgetGroup*, const std::function<bool(QPagedPaintDevice*)>&)>;
    void setPrinterRunner(PrinterRunner runner) { m_printerRunner = std::move(runner); }

public slots:
    void on_toolButton_clicked();

private:
    MPrintableWidget* m_widget = nullptr;
    QComboBox* m_combo = nullptr;
    QToolButton* m_button = nullptr;
    PrinterRunner m_printerRunner;
};
